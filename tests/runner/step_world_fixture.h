// A running room for the game-step tests: object kinds whose events all run
// one compiled handler that appends "object:kind:sub:id" to a trace (and runs
// a test's action for that object and event), and a current room to put
// instances in.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "world/instance.h"
#include "room/room.h"
#include "room/room_table.h"
#include "world/event_tables.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"
#include "world/game_state.h"
#include "script/vm/host.h"
#include "script/vm/code.h"
#include "script/vm/compiled_game.h"
#include "script/vm/game_value.h"
#include "world/events.h"
#include "world/event_walk.h"
#include "script/vm/runtime_error.h"

namespace step_world {

using Action = std::function<void(CInstance* self, CInstance* other)>;

inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

inline std::map<std::tuple<int32_t, int32_t, int32_t>, Action>& Actions() {
    static std::map<std::tuple<int32_t, int32_t, int32_t>, Action> actions;
    return actions;
}

inline void Handler(CInstance* self, CInstance* other) {
    const char* name = Object_GetName(self->i_objindex);
    const int32_t kind = g_CurrentEvent.m_type, sub = g_CurrentEvent.m_number;
    Trace().push_back(std::string(name != nullptr ? name : "?") + ":" + std::to_string(kind) + ":" +
                      std::to_string(sub) + ":" + std::to_string(self->i_id));
    auto it = Actions().find({self->i_objindex, kind, sub});
    if (it != Actions().end()) it->second(self, other);
}

// The handler as the value wrapper's code macros make it: in a frame of its
// own (the code name linked, its instances the call context).
inline void FramedHandler(CInstance* self, CInstance* other) {
    lwl::Frame frame("step_world_handler", self, other);
    Handler(self, other);
}

// The handler's walk form, as the value wrapper makes it for a Step handler.
inline void WalkHandler(CompiledWalk& walk) {
    EventWalk_Run<true>(walk, [](CInstance* self) { Handler(self, self); });
}

}  // namespace step_world

class StepWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Object_ClearAll();
        New_Room = -1;
        m_entry = {"step_world_handler", step_world::FramedHandler, nullptr, step_world::Handler};
        m_code.m_pCompiled = &m_entry;
        step_world::Trace().clear();
        step_world::Actions().clear();
        // Instance ids start where a game's do, above the object indices.
        if (Room_GetLastInstanceId() < 100000) Room_SetLastInstanceId(100000);
        m_room = new CRoom();
        Room_SetCurrent(0, m_room);
    }
    void TearDown() override {
        Room_SetCurrent(0, nullptr);
        delete m_room;
        PendingObjectChanges.Clear();
        PendingDepthChanges.Clear();
        PendingActivations.Clear();
        PendingDepthChanges.Clear();
        Object_FreeEventLists();
        Object_ClearAll();
        step_world::Actions().clear();
        New_Room = -1;
    }

    // An object kind at an index with events (kind, sub) that run the handler.
    void Kind(int32_t index, const char* name, const std::vector<std::pair<int32_t, int32_t>>& events,
              int32_t parent = -1) {
        Object_Define(index, name, parent);
        for (const auto& e : events) {
            CEvent* event = Object_Get(index)->GetOrAddEvent(e.first, e.second);
            event->m_pCode = &m_code;
            event->m_pDefined = event;
        }
        Object_BuildEventLists();
    }
    // Only the handler's framed form, as code registered without the other.
    void FramedFormOnly() { m_entry.pEventInFrame = nullptr; }
    // The handler's walk form too, as a Step handler of the value wrapper's.
    void WithWalkForm() { m_entry.pEventWalk = step_world::WalkHandler; }
    void On(int32_t object, int32_t kind, int32_t sub, step_world::Action action) {
        step_world::Actions()[{object, kind, sub}] = std::move(action);
    }
    CInstance* Spawn(int32_t object, float x = 0, float y = 0) { return m_room->AddInstance(object, x, y); }
    std::vector<std::string> Take() {
        std::vector<std::string> t;
        t.swap(step_world::Trace());
        return t;
    }
    // Ids of the current room's active list, head to tail.
    std::vector<int32_t> ActiveIds() const {
        std::vector<int32_t> ids;
        for (CInstance* i = g_RunRoom != nullptr ? g_RunRoom->m_pActiveFirst : nullptr; i != nullptr; i = i->m_pNext())
            ids.push_back(i->i_id);
        return ids;
    }

    CompiledCodeEntry m_entry{};
    CCode m_code;
    CRoom* m_room = nullptr;
};
