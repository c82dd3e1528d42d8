// The compiled-game link: the test game's descriptor, its records bound by
// name, code objects calling the right functions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/vm/builtin_functions.h"
#include "script/vm/code.h"
#include "script/vm/compiled_game.h"
#include "script/test_game/test_game.h"
#include "script/test_game/world_fixture.h"

namespace {

// Walks the list up to its null end marker and returns null when the name is absent. Some callers
// use the result unchecked, so the name has to be one the test game declares.
const CompiledVariable* FindRecord(const CompiledCodeDescriptor& d, const char* name) {
    for (CompiledVariable** v = d.ppVariables; *v != nullptr; ++v) {
        if (std::strcmp((*v)->pName, name) == 0) return *v;
    }
    return nullptr;
}

}  // namespace

// The descriptor is filled anew for each test, but linking is left to the tests, since they check
// different outcomes of it.
class CompiledGameTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The function table is emptied and refilled with the test game's built-ins, because
        // linking looks names up in it.
        Function_Free();
        TestGame_RegisterBuiltins();
        CompiledGame_Describe(&m_d);
    }
    void TearDown() override {
        // Code objects, the descriptor pointer and the frame chain are global. The chain head goes
        // back to the runner's own, as the game keeps its frames on g_TestGameFrameHead.
        Code_DeleteAll();
        g_pCodeDescriptor = nullptr;
        g_ppCallFrameHead = &g_CallFrameHead;
        Function_Free();
        WorldTest::TearDown();
    }
    CompiledCodeDescriptor m_d{};
};

TEST_F(CompiledGameTest, DescriptorListsTheRegisteredGameSortedByName) {
    EXPECT_EQ(m_d.pEmbeddedData, nullptr);
    EXPECT_EQ(m_d.globalNameCount, 2u);
    EXPECT_EQ(m_d.instanceNameCount, 3u);
    // Fatal, because the loop below indexes five entries of the table.
    ASSERT_EQ(m_d.codeCount, 5u);
    const char* expected[] = {"lwl_Object_obj_hero_Create_0", "lwl_Object_obj_hero_Step_0",
                              "lwl_RoomCC_rm_start_100001_Create", "lwl_Script_scr_self_hp", "lwl_Script_scr_total"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(m_d.pCodeTable[i].pName, expected[i]);
        EXPECT_EQ(CompiledGame_FindCode(&m_d, expected[i]), i);
        // 11 is the length of the prefix. An entry has either a script pointer or an event
        // pointer, and the prefix tells which.
        const bool isScript = std::strncmp(expected[i], "lwl_Script_", 11) == 0;
        EXPECT_EQ(m_d.pCodeTable[i].pScript != nullptr, isScript);
        EXPECT_EQ(m_d.pCodeTable[i].pEvent != nullptr, !isScript);
    }
    EXPECT_EQ(CompiledGame_FindCode(&m_d, "lwl_Script_missing"), -1);
    EXPECT_EQ(m_d.ppFrameChainHead, &g_TestGameFrameHead);
    int functions = 0;
    for (CompiledFunctionRef** f = m_d.ppFunctions; *f != nullptr; ++f) ++functions;
    EXPECT_EQ(functions, 2);
}

TEST_F(CompiledGameTest, LinkGivesBuiltinIdsUserIdsAndFunctionIndices) {
    EXPECT_EQ(CompiledGame_Link(&m_d), 0);
    struct Case {
        const char* name;
        int32_t id;
    };
    // Records in name order; "x" is a built-in, the rest user variables in order.
    const Case cases[] = {{"armour", 100000}, {"hp", 100001}, {"name_tag", 100002}, {"x", kX}, {"zz_score", 100003}};
    for (const Case& c : cases) {
        const CompiledVariable* record = FindRecord(m_d, c.name);
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->id, c.id) << c.name;
    }
    // The first names became instance and global names at slots 0, 1, ...
    EXPECT_EQ(Variable_FindInstanceName("hp"), 1);
    EXPECT_EQ(Variable_FindInstanceName("name_tag"), 2);
    EXPECT_EQ(Variable_FindGlobalName("hp"), 1);
    // The game has three instance names but two global names, so the third user name gets an
    // instance slot and no global one.
    EXPECT_EQ(Variable_FindGlobalName("name_tag"), -1);
    for (CompiledFunctionRef** f = m_d.ppFunctions; *f != nullptr; ++f) {
        // Preset to -1 and looked up again, so the linked index is compared with what the table
        // gives now.
        int32_t id = -1;
        ASSERT_TRUE(Function_Find((*f)->pName, &id));
        EXPECT_EQ((*f)->index, id);
    }
}

TEST_F(CompiledGameTest, UnknownFunctionIsReportedAndLeftUnresolved) {
    Function_Free();  // nothing registered: both records fail
    // The result is the number of unresolved function records, and the link runs through all of
    // them rather than stopping at the first.
    EXPECT_EQ(CompiledGame_Link(&m_d), 2);
    for (CompiledFunctionRef** f = m_d.ppFunctions; *f != nullptr; ++f) EXPECT_EQ((*f)->index, -1);
    EXPECT_NE(std::string(m_console->Text()).find("Unable to find function test_sum"), std::string::npos);
}

TEST_F(CompiledGameTest, CodeObjectsRunTheirCompiledFunctions) {
    ASSERT_EQ(CompiledGame_Link(&m_d), 0);
    CInstance* hero = Spawn(100001, -1);
    CInstance* other = Spawn(100002, -1);
    int32_t create = Code_Create(CompiledGame_FindCode(&m_d, "lwl_Object_obj_hero_Create_0"), 0);
    int32_t step = Code_Create(CompiledGame_FindCode(&m_d, "lwl_Object_obj_hero_Step_0"), 0);
    // An index of -1, which is also what CompiledGame_FindCode gives for a missing name, still
    // yields a handle; looking that handle up gives null.
    int32_t empty = Code_Create(-1, 0);
    int32_t total = Code_Create(CompiledGame_FindCode(&m_d, "lwl_Script_scr_total"), 0);
    EXPECT_EQ(Code_GetByIndex(empty), nullptr);
    EXPECT_EQ(Code_GetByIndex(99), nullptr);
    EXPECT_EQ(Code_GetByIndex(-1), nullptr);
    CCode* createCode = Code_GetByIndex(create);
    ASSERT_NE(createCode, nullptr);
    EXPECT_STREQ(createCode->m_pName, "lwl_Object_obj_hero_Create_0");
    EXPECT_EQ(createCode->m_kind, CODE_KIND_CODE);
    EXPECT_STREQ(CCode_GetText(createCode), "");

    Val result;
    // The Create code writes its variables on the first instance, hero, so the three reads below
    // name hero.
    EXPECT_TRUE(Code_Execute(hero, other, createCode, &result));
    Val hp, armour, x;
    EXPECT_TRUE(Variable_GetValue(hero, FindRecord(m_d, "hp")->id, kNoIndex, &hp));
    EXPECT_TRUE(Variable_GetValue(hero, FindRecord(m_d, "armour")->id, kNoIndex, &armour));
    EXPECT_TRUE(Variable_GetValue(hero, FindRecord(m_d, "x")->id, kNoIndex, &x));
    EXPECT_EQ(hp.raw().val, 10.0);
    EXPECT_EQ(armour.raw().val, 20.0);
    EXPECT_EQ(hero->i_x(), 5.0f);  // the built-in variable's setter ran
    EXPECT_STREQ(g_TestGameLastFrameName, "lwl_Object_obj_hero_Create_0");  // the game's own frame chain

    // The counter belongs to the test game and survives between tests, so it is zeroed before the
    // run.
    g_TestGameStepRuns = 0;
    Code_Execute(hero, other, Code_GetByIndex(step), &result);
    EXPECT_EQ(g_TestGameStepRuns, 1);
    Val score;
    // Read from other, not hero: Step stores its score on the second instance.
    EXPECT_TRUE(Variable_GetValue(other, FindRecord(m_d, "zz_score")->id, kNoIndex, &score));
    EXPECT_EQ(score.raw().val, 1.0);

    // A script run as a code object answers through the result.
    EXPECT_TRUE(Code_Execute(hero, other, Code_GetByIndex(total), &result));
    EXPECT_EQ(result.raw().val, 0.0);  // no arguments: twice(sum()) = 0
    Val a(3.0), b(4.5);
    RValue* args[2] = {&a, &b};
    Val direct;
    // The function is called straight from the table, with no code object, because the arguments
    // are passed by hand: 3 + 4.5 = 7.5, doubled to 15.
    m_d.pCodeTable[CompiledGame_FindCode(&m_d, "lwl_Script_scr_total")].pScript(hero, other, &direct, 2, args);
    EXPECT_EQ(direct.raw().val, 15.0);
}
