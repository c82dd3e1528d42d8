// A current room of a new-format game with the layer family registered:
// built-ins are called by name, the debug console and the error routine are
// captured (error lines start with "ERROR!!! :: ").
#pragma once
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/console.h"
#include "gamedata/general_info.h"
#include "room/builtins_layer.h"
#include "room/layer_commands.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "script/value/ref_array.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"
#include "world/instance.h"

namespace layer_builtins_test {

struct CaptureConsole : tagIConsole {
    std::string text;
    void Output(const char* format, ...) override {
        char line[1024];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
};

inline RValue N(double v) { return RValue_MakeReal(v); }
inline RValue S(const char* text) {
    RValue v = RValue_MakeUndefined();
    RValue_InitString(&v, text);
    return v;
}

// The values of a one-row array result.
inline std::vector<double> Row(const RValue& v) {
    std::vector<double> out;
    for (int32_t k = 0; k < RefArray_RowLength(&v, 0); ++k)
        out.push_back(RValue_ToReal(RefArray_ElementForRead(&v, k)));
    return out;
}

class LayerBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedFormat = g_GeneralInfo.newFormat;
        g_GeneralInfo.newFormat = true;
        CLayerManager::InitPools();
        CLayerManager::SetTargetRoom(-1);
        m_savedConsole = g_pDebugConsole;
        g_pDebugConsole = &m_console;
        m_savedHeadless = g_Error.headless;
        g_Error.headless = true;
        m_savedRoom = g_RunRoom;
        g_RunRoom = &m_room;
        int32_t id = -1;
        if (!Function_Find("layer_get_id", &id)) InitLayerFunctions();
    }
    void TearDown() override {
        for (CInstance* i : m_instances) {
            CLayerManager::RemoveInstance(&m_room, i);
            InstanceIdMap::Remove(i);
            delete i;
        }
        m_room.Clear();
        g_RunRoom = m_savedRoom;
        g_pDebugConsole = m_savedConsole;
        g_Error.headless = m_savedHeadless;
        g_Error.ending = false;
        g_GeneralInfo.newFormat = m_savedFormat;
        g_TilemapGlobalMask = 0x7FFFFFFFu;
        CLayerManager::SetTargetRoom(-1);
    }

    // Calls a built-in by name; the arguments are released afterwards.
    RValue Call(const char* name, std::initializer_list<RValue> list, CInstance* self = nullptr) {
        std::vector<RValue> args(list);
        int32_t id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        RValue result = RValue_MakeUndefined();
        if (id < 0) return result;
        BuiltinFunction* record = nullptr;
        TBuiltinFunction fn = nullptr;
        int32_t count = 0;
        uint8_t flag = 0;
        Function_GetInfo(id, &record, &fn, &count, &flag);
        {
            ArgumentTextScope scope;
            fn(&result, self, self, static_cast<int32_t>(args.size()), args.data());
        }
        for (RValue& a : args) RValue_Release(&a);
        return result;
    }
    double Num(const char* name, std::initializer_list<RValue> list, CInstance* self = nullptr) {
        RValue v = Call(name, list, self);
        const double d = v.Kind() == VALUE_UNDEFINED ? -12345 : RValue_ToReal(&v);
        RValue_Release(&v);
        return d;
    }
    // What the consoles received since the last call.
    std::string TakeLog() {
        std::string out = m_console.text;
        m_console.text.clear();
        return out;
    }

    CLayer* MakeLayer(int32_t id, int32_t depth, const char* name = nullptr) {
        CLayer* l = Room_AddLayer(&m_room, id, depth, false);
        if (name != nullptr) {
            l->m_pName = String_Duplicate(name);
            l->m_ownsName = 1;
        }
        return l;
    }
    CInstance* MakeInstance(int32_t id, CLayer* layer, bool deactivated = false) {
        auto* i = new CInstance(id, -1, false, 0.0f, 0.0f);
        i->i_deactivated() = deactivated ? 1 : 0;
        InstanceIdMap::Add(i);
        m_instances.push_back(i);
        if (layer != nullptr) CLayerManager::AddInstanceToLayer(&m_room, layer, i);
        return i;
    }
    static std::vector<int32_t> ElementIds(const CLayer* l) {
        std::vector<int32_t> out;
        for (CLayerElement* e = l->m_elements.First(); e != nullptr; e = e->m_pNext) out.push_back(e->m_id);
        return out;
    }

    CRoom m_room;
    std::vector<CInstance*> m_instances;
    CaptureConsole m_console;
    tagIConsole* m_savedConsole = nullptr;
    CRoom* m_savedRoom = nullptr;
    bool m_savedHeadless = false;
    bool m_savedFormat = false;
};

}  // namespace layer_builtins_test
