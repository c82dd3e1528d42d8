// The compiled game's globals take the slots the game data file gives them:
// the file names its globals by slot (VARI), the compiled game's variable
// records are sorted by name, and the global object is sized from the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata/code_linking.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "script/value/script_object.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/compiled_game.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"
#include "world/misc_functions.h"

namespace {

struct FileGlobal {
    const char* name;
    int32_t slot;
};

class CompiledGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedGlobals_ = g_pGlobalVariables;
        savedScope_ = g_pScopeHead;
        Variable_ResetNames();
    }
    void TearDown() override {
        CodeLinking_Reset();
        Variable_ResetNames();
        g_pGlobalVariables = savedGlobals_;
        g_pScopeHead = savedScope_;
    }
    // What the file's VARI chunk leaves behind: the counts and the global
    // names at their slots.
    static void NameFileGlobals(const FileGlobal* globals, uint32_t count) {
        g_VariableCounts = {count, 2, 0};
        Variable_InitTables(static_cast<int32_t>(count), 2);
        for (uint32_t i = 0; i < count; ++i) Variable_AddName(globals[i].name, VARIABLE_KIND_GLOBAL, globals[i].slot);
    }
    // Binds and links like the runner's start: bind, global object, link.
    static void BindAndLink(CompiledCodeDescriptor& compiled) {
        const CompiledCodeDescriptor* bound = CodeLinking_BindDescriptor(&compiled);
        ASSERT_NE(bound, nullptr);
        Variable_CreateGlobalObject(static_cast<int32_t>(bound->globalNameCount),
                                    static_cast<int32_t>(bound->instanceNameCount));
        CompiledGame_Link(bound);
    }

private:
    ZoObjectBase* savedGlobals_ = nullptr;
    ZoObjectBase* savedScope_ = nullptr;
};

// The file's slots run against the names' sorted order; the compiled game
// names one instance variable the file does not know, and counts (or does not
// count) its globals.
TEST_F(CompiledGlobalsTest, CompiledGlobalsTakeTheFileSlots) {
    static const FileGlobal kFile[] = {{"zeta", 0}, {"achorn", 1}, {"width", 2}};
    for (uint32_t compiledCount : {0u, 3u, 7u}) {
        SCOPED_TRACE("compiled global count " + std::to_string(compiledCount));
        Variable_ResetNames();
        NameFileGlobals(kFile, 3);
        CompiledVariable achorn{"achorn", -1}, mid{"mid_value", -1}, width{"width", -1}, zeta{"zeta", -1};
        CompiledVariable* vars[] = {&achorn, &mid, &width, &zeta, nullptr};
        CompiledCodeDescriptor compiled{};
        compiled.globalNameCount = compiledCount;
        compiled.ppVariables = vars;
        BindAndLink(compiled);

        EXPECT_EQ(zeta.id, USER_VARIABLE_BASE + 0);
        EXPECT_EQ(achorn.id, USER_VARIABLE_BASE + 1);
        EXPECT_EQ(width.id, USER_VARIABLE_BASE + 2);
        // A name the file does not know gets an id past the file's globals.
        EXPECT_GE(mid.id, USER_VARIABLE_BASE + 3);
        EXPECT_STREQ(Variable_UserName(width.id), "width");
        EXPECT_STREQ(Variable_UserName(mid.id), "mid_value");
        EXPECT_EQ(Variable_GlobalNameCount(), 3);

        // global.width written by compiled code lands in slot 2 and is read
        // back by name; the other globals keep their own cells.
        RValue v = RValue_MakeReal(1366);
        Variable_SetGlobal(width.id, 0x80000000u, &v);
        RValue z = RValue_MakeReal(7);
        Variable_SetGlobal(zeta.id, 0x80000000u, &z);
        RValue out = RValue_MakeUndefined();
        Misc_VariableGlobalGet("width", &out);
        ASSERT_EQ(out.Kind(), VALUE_REAL);
        EXPECT_EQ(out.val, 1366);
        Misc_VariableGlobalGet("zeta", &out);
        ASSERT_EQ(out.Kind(), VALUE_REAL);
        EXPECT_EQ(out.val, 7);
        RValue read = RValue_MakeUndefined();
        ASSERT_TRUE(Variable_GetGlobal(width.id, 0x80000000u, &read));
        EXPECT_EQ(read.val, 1366);
        ASSERT_NE(g_pGlobalVariables, nullptr);
        EXPECT_GE(g_pGlobalVariables->m_numSlots, 3);
        CodeLinking_Reset();
    }
}

// The old form of VARI lists names without kinds or slots: each counts as a
// global at its id's slot (file order), so the global object holds them and
// a global is found by name; the compiled records, sorted otherwise, agree.
TEST_F(CompiledGlobalsTest, OldFormNamesAreGlobalsInFileOrder) {
    const char* const order[] = {"zeta", "achorn", "width"};
    std::vector<uint8_t> image(4, 0);
    std::vector<uint32_t> nameAt;
    for (const char* n : order) {
        nameAt.push_back(static_cast<uint32_t>(image.size()));
        image.insert(image.end(), n, n + std::strlen(n) + 1);
    }
    const size_t chunk = image.size();
    for (uint32_t offset : nameAt) {
        const uint32_t entry[3] = {offset, 0, 0};  // name, no references
        const auto* bytes = reinterpret_cast<const uint8_t*>(entry);
        image.insert(image.end(), bytes, bytes + sizeof entry);
    }
    GameData_Forget();
    g_GameData.base = image.data();
    g_GameData.size = static_cast<uint32_t>(image.size());
    const bool newBytecode = g_GeneralInfo.newBytecode;
    g_GeneralInfo.newBytecode = false;
    ASSERT_TRUE(VARI_Load(image.data() + chunk, static_cast<uint32_t>(image.size() - chunk), image.data()));
    g_GeneralInfo.newBytecode = newBytecode;
    EXPECT_EQ(g_VariableCounts.globals, 3u);

    CompiledVariable achorn{"achorn", -1}, width{"width", -1}, zeta{"zeta", -1};
    CompiledVariable* vars[] = {&achorn, &width, &zeta, nullptr};
    CompiledCodeDescriptor compiled{};
    compiled.ppVariables = vars;
    BindAndLink(compiled);
    GameData_Forget();
    EXPECT_EQ(zeta.id, USER_VARIABLE_BASE + 0);
    EXPECT_EQ(achorn.id, USER_VARIABLE_BASE + 1);
    EXPECT_EQ(width.id, USER_VARIABLE_BASE + 2);
    RValue v = RValue_MakeReal(768);
    Variable_SetGlobal(width.id, 0x80000000u, &v);
    RValue out = RValue_MakeUndefined();
    Misc_VariableGlobalGet("width", &out);
    ASSERT_EQ(out.Kind(), VALUE_REAL);
    EXPECT_EQ(out.val, 768);
}

// Without globals named by the file the compiled game's own count still sizes
// the tables: the first names, sorted, are the globals.
TEST_F(CompiledGlobalsTest, WithoutFileGlobalsTheCompiledCountNamesTheFirstNames) {
    CompiledVariable alpha{"alpha", -1}, beta{"beta", -1};
    CompiledVariable* vars[] = {&alpha, &beta, nullptr};
    CompiledCodeDescriptor compiled{};
    compiled.globalNameCount = 2;
    compiled.instanceNameCount = 2;
    compiled.ppVariables = vars;
    BindAndLink(compiled);
    EXPECT_EQ(alpha.id, USER_VARIABLE_BASE + 0);
    EXPECT_EQ(beta.id, USER_VARIABLE_BASE + 1);
    RValue v = RValue_MakeReal(5);
    Variable_SetGlobal(beta.id, 0x80000000u, &v);
    RValue out = RValue_MakeUndefined();
    Misc_VariableGlobalGet("beta", &out);
    ASSERT_EQ(out.Kind(), VALUE_REAL);
    EXPECT_EQ(out.val, 5);
}

}  // namespace
