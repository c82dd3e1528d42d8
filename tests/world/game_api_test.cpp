// The value wrapper in compiled code: self, other and global proxies read and
// write variables through the linked records, built-ins and scripts are
// called by their name records, unresolved names are reported, and two
// fixtures with the same object names live in one program in registration
// sets of their own, and `global` reaches the game-wide built-ins.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/value/script_object.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/code.h"
#include "script/vm/compiled_game.h"
#include "script/vm/host.h"
#include "world/game_api.h"
#include "script/test_game/world_fixture.h"

namespace {

int32_t IdOf(const CompiledCodeDescriptor& d, const char* name) {
    for (CompiledVariable** v = d.ppVariables; *v != nullptr; ++v)
        if (std::strcmp((*v)->pName, name) == 0) return (*v)->id;
    return -1;
}

// The game's script table as the host answers it: one script, scr_sum.
TCompiledScriptFunction g_scrSum = nullptr;
int32_t FindScript(const char* name) { return std::strcmp(name, "scr_sum") == 0 ? 0 : -1; }
CScript* GetScript(int32_t index) { return index == 0 ? reinterpret_cast<CScript*>(&g_scrSum) : nullptr; }
int32_t ScriptCode(const CScript*) { return 0; }
TCompiledScriptFunction ScriptFunction(const CScript*) { return g_scrSum; }

void Builtin_ApiAdd(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    double sum = 0;
    for (int32_t i = 0; i < argc; ++i) sum += ZoGetReal(args, i);
    RValue_SetReal(result, sum);
}

}  // namespace

class GameApiTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Function_Free();
        Function_Add("api_add", Builtin_ApiAdd, -1, 0);
        m_savedHost = g_ScriptHost;
        g_ScriptHost.scriptFind = FindScript;
        g_ScriptHost.scriptGet = GetScript;
        g_ScriptHost.scriptCodeIndex = ScriptCode;
        g_ScriptHost.scriptCompiledFunction = ScriptFunction;
    }
    void TearDown() override {
        if (g_pGlobalVariables != nullptr) {
            FreeObject(g_pGlobalVariables);
            ZoObjectBase_PurgeFreeList();
            g_pGlobalVariables = g_pScopeHead = nullptr;
        }
        CompiledGame_SelectRegistrations(nullptr);
        g_ScriptHost = m_savedHost;
        g_pCodeDescriptor = nullptr;
        g_ppCallFrameHead = &g_CallFrameHead;
        Function_Free();
        WorldTest::TearDown();
    }
    // Describes and links one fixture's set, with its globals object.
    void Use(const char* set) {
        CompiledGame_SelectRegistrations(set);
        m_d = {};
        CompiledGame_Describe(&m_d);
        m_unresolved = CompiledGame_Link(&m_d);
        const int32_t script = CompiledGame_FindCode(&m_d, "lwl_Script_scr_sum");
        g_scrSum = script >= 0 ? m_d.pCodeTable[script].pScript : nullptr;
        if (g_pGlobalVariables == nullptr)
            Variable_CreateGlobalObject(static_cast<int32_t>(m_d.globalNameCount),
                                        static_cast<int32_t>(m_d.instanceNameCount));
    }
    void Run(const char* code, CInstance* self, CInstance* other) {
        const int32_t index = CompiledGame_FindCode(&m_d, code);
        ASSERT_GE(index, 0) << code;
        m_d.pCodeTable[index].pEvent(self, other);
    }
    double Real(CInstance* inst, const char* name) {
        Val v;
        Variable_GetValue(inst, IdOf(m_d, name), kNoIndex, &v);
        return v.raw().val;
    }
    CompiledCodeDescriptor m_d{};
    int32_t m_unresolved = 0;
    ScriptHost m_savedHost{};
};

TEST_F(GameApiTest, ProxiesReadAndWriteInstanceOtherAndGlobalVariables) {
    Use("api_fixture_a");
    EXPECT_EQ(m_unresolved, 1);  // api_missing
    CInstance* hero = Spawn(100001, -1);
    CInstance* other = Spawn(100002, -1);
    Run("lwl_Object_obj_hero_Create_0", hero, other);
    EXPECT_EQ(Real(hero, "hp"), 15.0);
    EXPECT_EQ(Real(other, "hp"), 30.0);
    EXPECT_EQ(hero->i_x(), 7.0f);  // the built-in variable's setter ran
    Val items;
    Variable_GetValue(hero, IdOf(m_d, "items"), kNoIndex, &items);
    EXPECT_EQ(items.text(), "ab");
    Val score;
    Variable_GetGlobal(IdOf(m_d, "score"), kNoIndex, &score);
    EXPECT_EQ(score.raw().val, 1046.0);  // api_add(15, 30, 1), then the comparison branch

    // Elements: slots[1] and slots[1, 0] (flat index 32000).
    Val element;
    Variable_GetValue(hero, IdOf(m_d, "slots"), 1, &element);
    EXPECT_EQ(element.raw().val, 4.0);
    Variable_GetValue(hero, IdOf(m_d, "slots"), 32000, &element);
    EXPECT_EQ(element.raw().val, 5.0);
    EXPECT_EQ(ExitCount(), 0);
}

TEST_F(GameApiTest, BuiltinsAndScriptsAreCalledByTheirNameRecords) {
    Use("api_fixture_a");
    CInstance* hero = Spawn(100001, -1);
    // A script passes its own arguments on to a built-in.
    Val a(2.0), b(3.5), result;
    RValue* args[2] = {&a, &b};
    const int32_t script = CompiledGame_FindCode(&m_d, "lwl_Script_scr_sum");
    ASSERT_GE(script, 0);
    m_d.pCodeTable[script].pScript(hero, hero, &result, 2, args);
    EXPECT_EQ(result.raw().val, 7.5);  // 2 + 3.5 + two arguments

    // A script called by its name record from an event.
    Run("lwl_Object_obj_hero_Draw_0", hero, hero);
    EXPECT_EQ(Real(hero, "hp"), 5.0);  // api_add(1, 2) + two arguments

    // Every event code has its frameless form; a Step handler alone has a
    // walk form too.
    for (const char* code : {"lwl_Object_obj_hero_Create_0", "lwl_Object_obj_hero_Step_0", "lwl_Object_obj_hero_Draw_0"}) {
        const CompiledCodeEntry& entry = m_d.pCodeTable[CompiledGame_FindCode(&m_d, code)];
        EXPECT_NE(entry.pEventInFrame, nullptr) << code;
        EXPECT_EQ(entry.pEventWalk != nullptr, std::string(code).find("_Step_") != std::string::npos) << code;
    }

    // A name the link left unresolved is reported, not called.
    Run("lwl_Object_obj_hero_Step_0", hero, hero);
    EXPECT_NE(TakeError().find("Unable to find function api_missing"), std::string::npos);
    EXPECT_EQ(Real(hero, "hp"), 0.0);  // undefined stored; reads back as no number
}

TEST_F(GameApiTest, TwoFixturesWithTheSameObjectNamesShareOneProgram) {
    CInstance* hero = Spawn(100001, -1);
    Use("api_fixture_b");
    EXPECT_EQ(m_d.codeCount, 1u);
    CInstance* first = Spawn(100003, -1);
    Run("lwl_Object_obj_hero_Create_0", first, first);
    EXPECT_EQ(Real(first, "hp"), -2.0);

    Use("api_fixture_a");
    EXPECT_EQ(m_d.codeCount, 4u);
    CInstance* second = Spawn(100004, -1);
    Run("lwl_Object_obj_hero_Create_0", second, hero);
    EXPECT_EQ(Real(second, "hp"), 15.0);

    // The program's default table holds neither fixture's code.
    CompiledGame_SelectRegistrations(nullptr);
    CompiledCodeDescriptor d{};
    CompiledGame_Describe(&d);
    EXPECT_EQ(CompiledGame_FindCode(&d, "lwl_Object_obj_hero_Create_0"), -1);
}

namespace {

// Game-wide built-ins of the test: a writable room and a read-only fps.
double g_room = 0;
bool GV_Room(CInstance*, uint32_t, RValue* out) {
    *out = RValue_MakeReal(g_room);
    return true;
}
bool SV_Room(CInstance*, uint32_t, RValue* value) {
    g_room = value->val;
    return true;
}
bool GV_Fps(CInstance*, uint32_t, RValue* out) {
    *out = RValue_MakeReal(60);
    return true;
}

}  // namespace

TEST_F(GameApiTest, GlobalReachesTheGameWideBuiltins) {
    g_VariableTable.globalStart = g_VariableTable.count;
    BuiltInVariable_Add("room", GV_Room, SV_Room, true);
    BuiltInVariable_Add("fps", GV_Fps, nullptr, false);
    Use("api_fixture_c");
    EXPECT_EQ(m_unresolved, 0);
    g_room = 6;
    CInstance* hero = Spawn(100001, -1);
    Run("lwl_Object_obj_hero_Create_0", hero, hero);
    EXPECT_EQ(Real(hero, "hp"), 66.0);  // room 6 read, then fps 60 added
    EXPECT_EQ(g_room, 8.0);             // the setter ran
    EXPECT_EQ(ExitCount(), 0);

    // An instance's own built-in has no global form; a read-only one takes no write.
    const struct {
        const char* code;
        const char* error;
    } reported[] = {
        {"lwl_Object_obj_hero_Step_0", "global.x is an instance's built-in variable"},
        {"lwl_Object_obj_hero_Step_1", "global.x is an instance's built-in variable"},
        {"lwl_Object_obj_hero_Step_2", "global.fps is read-only"},
    };
    for (const auto& c : reported) {
        Run(c.code, hero, hero);
        EXPECT_NE(TakeError().find(c.error), std::string::npos) << c.code;
        EXPECT_EQ(hero->i_x(), 0.0f) << c.code;
    }
    EXPECT_EQ(g_room, 8.0);
}
