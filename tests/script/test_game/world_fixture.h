// A small world for the variable, object and with tests: object kinds, a
// current room with instances in the id map, and a few built-in variables.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "world/instance.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "world/instance_lists.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"
#include "script/vm/builtin_variables.h"
#include "world/variable_access.h"
#include "script/vm/variable_names.h"
#include "script/script_test_support.h"

namespace world_fixture {

// Provides the world that variable and object tests run in. The free functions are getters and
// setters with the signature the built-in variable table takes, and the fixture registers them
// afresh for each test. SetUp also makes m_room the current room, and Spawn places new instances
// in it.
inline bool GV_X(CInstance* self, uint32_t, RValue* out) {
    *out = RValue_MakeReal(self->i_x());
    return true;
}
// Moves x alone by passing the present y back in. The value is narrowed to float, so 0.1 reads
// back as the nearest float.
inline bool SV_X(CInstance* self, uint32_t, RValue* value) {
    self->SetPosition(static_cast<float>(value->val), self->i_y());
    return true;
}
inline bool GV_Id(CInstance* self, uint32_t, RValue* out) {
    *out = RValue_MakeReal(self->i_id);
    return true;
}
inline bool GV_Alarm(CInstance* self, uint32_t index, RValue* out) {
    *out = RValue_MakeReal(self->GetTimer(index));
    return true;
}
inline bool SV_Alarm(CInstance* self, uint32_t index, RValue* value) {
    // The index is unsigned, so this also refuses kNoIndex and negative indices converted to it.
    if (index >= 12) return false;
    self->SetTimer(index, static_cast<int32_t>(value->val));
    return true;
}

}  // namespace world_fixture

class WorldTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        BuiltInVariable_Free();
        BuiltInVariable_Add("x", world_fixture::GV_X, world_fixture::SV_X, true);
        BuiltInVariable_Add("id", world_fixture::GV_Id, nullptr, false);
        BuiltInVariable_Add("alarm", world_fixture::GV_Alarm, world_fixture::SV_Alarm, true);
        Variable_ResetNames();
        Variable_InitTables(0, 0);
        ScriptObjectModelEnabled = 0;
        g_RunRoom = &m_room;
    }
    void TearDown() override {
        InstanceIdMap::DeleteAll();
        // m_room dies with the fixture, so the global pointer must not outlive the test.
        g_RunRoom = nullptr;
        ObjectChangeList.Clear();
        ReactivationList.Clear();
        Object_ClearAll();
        BuiltInVariable_Free();
        Variable_ResetNames();
        ScriptErrorTest::TearDown();
    }
    // A new instance in the room, the id map and its kind's list.
    CInstance* Spawn(int32_t id, int32_t objectIndex, float x = 0, float y = 0) {
        auto* inst = new CInstance(id, objectIndex, true, x, y);
        InstanceIdMap::Add(inst);
        Room_AddActive(&m_room, inst);
        return inst;
    }
    // These follow the order of the BuiltInVariable_Add calls in SetUp; a variable added ahead of
    // them would shift them.
    static constexpr int32_t kX = 0, kId = 1, kAlarm = 2;  // built-in ids registered above
    static constexpr uint32_t kNoIndex = 0x80000000u;
    CRoom m_room;
};
