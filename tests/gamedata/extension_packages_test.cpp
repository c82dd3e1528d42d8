// Extension packages: binding to a native library, calls by id, the dropped
// "ZokoGames" package, init and final runs, id and argument-count lookups.
#include "gamedata/extension_packages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "script/extension_calls.h"
#include "script/vm/host.h"
#include "gamedata/scripts.h"
#include "script/vm/compiled_game.h"
#include "script/vm/runtime_error.h"
#include "script/script_test_support.h"

namespace {

namespace fs = std::filesystem;

// The small test library of the extension-call tests, built beside this
// program's area (tests/base).
fs::path TestLibrary() {
#ifdef ZIVUZO_EXT_TEST_LIB
    return fs::path(ZIVUZO_EXT_TEST_LIB);
#else
    // Without a path from the build, the library is looked for relative to the running program: a
    // program in tests/gamedata leads to tests/base. If the link cannot be read the path is empty,
    // which HaveLibrary treats as not built.
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return self.parent_path().parent_path() / "base" / "libzivuzo_ext_test.so";
#endif
}

// Grows the file's function list by one and fills the new last item. At most 16 types are stored,
// though m_argCount takes the full number. In these tests type 1 goes with text and type 2 with
// real numbers. The returned pointer lets a test change a field before Extension_Prepare.
CExtensionFunction* AddFunction(CExtensionFile* file, const char* name, const char* external, int32_t id,
                                std::vector<int32_t> types, int32_t returnType = 2) {
    const int32_t k = file->m_functions.m_count;
    file->m_functions.SetCount(k + 1);
    CExtensionFunction* f = file->m_functions.m_pItems[k];
    f->SetName(name);
    f->SetExternalName(external);
    f->m_id = id;
    f->m_kind = 12;
    f->m_argCount = static_cast<int32_t>(types.size());
    for (size_t i = 0; i < types.size() && i < 16; ++i) f->m_argTypes[i] = types[i];
    f->m_returnType = returnType;
    return f;
}

// There is no delete here: the package is handed to the extension table, which the fixture empties
// with Extension_FreeAll. The returned file is part of the package, so it must not be used after
// that call.
CExtensionFile* AddPackage(const char* name, const char* library) {
    auto* p = new CExtensionPackage();
    p->SetName(name);
    p->m_files.SetCount(1);
    p->m_files.m_pItems[0]->SetFileName(library);
    Extension_AddPackage(p);
    return p->m_files.m_pItems[0];
}

int g_scriptRuns = 0;
RValue* ScrInit(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    EXPECT_NE(self, nullptr);  // a temporary instance serves as self and other
    EXPECT_EQ(self, other);
    ++g_scriptRuns;
    return result;
}
// The compiled name carries the prefix lwl_Script_, while the tests define and look up the script
// as plain ext_init.
CompiledCodeEntry g_init = {"lwl_Script_ext_init", nullptr, ScrInit};

class ExtensionPackagesTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        Extension_FreeAll();
        m_library = TestLibrary();
        // Packages name the library without a folder, so the folder has to be set before any of
        // them is prepared.
        if (!m_library.empty() && fs::exists(m_library)) DLL_SetLibraryFolder(m_library.parent_path().c_str());
    }
    // The packages go before the libraries they are bound to, and the base class is torn down
    // last. The script table, the library folder and New_Room are global too and would carry over
    // into the next test.
    void TearDown() override {
        Extension_FreeAll();
        Script_FreeAll();
        DLL_FreeAll();
        DLL_ClearTable();
        DLL_SetLibraryFolder(nullptr);
        New_Room = -1;
        ScriptErrorTest::TearDown();
    }
    bool HaveLibrary() const { return !m_library.empty() && fs::exists(m_library); }
    fs::path m_library;
};

TEST_F(ExtensionPackagesTest, BindsToTheLibraryAndCallsById) {
    if (!HaveLibrary()) GTEST_SKIP() << "the test library zivuzo_ext_test is not built";
    const std::string lib = m_library.filename().string();
    CExtensionFile* file = AddPackage("pkg_math", lib.c_str());
    AddFunction(file, "ext_add", "ext_add", 3, {2, 2});
    AddFunction(file, "ext_greet", "ext_greet", 1, {1}, 1);
    AddFunction(file, "ext_missing", "no_such_symbol", 0, {});
    // Id 9 is the highest of all, so the later checks also show that a dropped package no longer
    // counts towards the maximum id, which becomes 3.
    CExtensionFile* zoko = AddPackage("ZokoGames", lib.c_str());
    AddFunction(zoko, "zk_add", "ext_add", 9, {2, 2});
    // A path instead of a bare name is refused by the call layer.
    CExtensionFile* outside = AddPackage("pkg_path", ("../base/" + lib).c_str());
    AddFunction(outside, "ext_add_path", "ext_add", 2, {2, 2});

    EXPECT_EQ(Extension_FindFunction("zk_add"), 9);
    EXPECT_TRUE(Extension_Prepare());
    // The dropped package leaves an empty place in the table: pkg_path does not move up from index
    // 2 to 1.
    EXPECT_EQ(Extension_GetPackage(1), nullptr);  // ZokoGames dropped
    EXPECT_EQ(Extension_FindFunction("zk_add"), -1);
    EXPECT_EQ(Extension_GetMaxId(), 3);
    EXPECT_EQ(Extension_FindFunction("ext_add"), 3);
    EXPECT_EQ(Extension_GetArgCount(3), 2);
    EXPECT_EQ(Extension_GetArgCount(9), -100);

    Val args[2] = {Val(2.5), Val(4.0)};
    Val result;
    EXPECT_TRUE(Extension_CallFunction(3, 2, &args[0], &result));
    EXPECT_DOUBLE_EQ(result.raw().val, 6.5);
    Val name("zivuzo");
    // Extension_CallById takes the id plus 500000, so 500001 is ext_greet with id 1.
    EXPECT_TRUE(Extension_CallById(500001, 1, &name, &result));
    EXPECT_EQ(result.text(), "hello zivuzo");

    // Bound ids whose library or symbol did not resolve do nothing: real 0.
    for (int32_t id : {0, 2}) {
        // The result starts as text, so a call that left it untouched would not pass for a real 0.
        Val r("old");
        EXPECT_TRUE(Extension_CallFunction(id, id == 0 ? 0 : 2, &args[0], &r)) << id;
        EXPECT_EQ(r.kind(), VALUE_REAL);
        EXPECT_EQ(r.raw().val, 0.0);
    }
    // Ids outside 0..max, or without a function, call nothing.
    for (int32_t id : {-1, 4, 9, 1000}) EXPECT_FALSE(Extension_CallFunction(id, 2, &args[0], &result)) << id;
}

// Id 4 is given twice, with 3 arguments in the first package and 1 in the second, and fn_b has id
// -1 in the first but 5 in the second. The expected 3 and 5 show that the first match wins for an
// id, while a name with a negative id is passed over.
TEST_F(ExtensionPackagesTest, LookupsFollowTableOrder) {
    CExtensionFile* first = AddPackage("pkg_one", "libnothing.so");
    AddFunction(first, "fn_a", "fn_a", 4, {2, 2, 2});
    AddFunction(first, "fn_b", "fn_b", -1, {});
    CExtensionFile* second = AddPackage("pkg_two", "libnothing.so");
    AddFunction(second, "fn_b", "fn_b", 5, {2});
    AddFunction(second, "fn_a2", "fn_a", 4, {2});
    CExtensionFunction* unknown = AddFunction(second, "fn_c", "fn_c", 6, {});
    unknown->m_argCount = -1;

    EXPECT_EQ(Extension_FindFunction("fn_b"), 5);  // a negative id lets the search go on
    EXPECT_EQ(Extension_FindFunction("FN_B"), -1);
    EXPECT_EQ(Extension_GetArgCount(4), 3);        // the first package in table order
    EXPECT_EQ(Extension_GetArgCount(6), -1);       // the last negative count
    EXPECT_EQ(Extension_GetArgCount(7), -100);
    EXPECT_TRUE(Extension_Prepare());
    EXPECT_EQ(Extension_GetMaxId(), 6);
    // Bound means that a function has the id, whether or not its library can be loaded. Ids may
    // have gaps: 3 lies below the maximum of 6 but belongs to no function.
    EXPECT_TRUE(Extension_IsBound(4));
    EXPECT_FALSE(Extension_IsBound(3));
}

TEST_F(ExtensionPackagesTest, InitAndFinalRuns) {
    struct Case {
        const char* initName;
        bool defineScript;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {"ext_init", true, true, ""},
        {"missing_init", false, false, "Could not locate initialization function missing_init"},
        {"", false, true, ""},  // no name: nothing to run
    };
    for (const Case& c : cases) {
        // Both tables are emptied for each case; otherwise the earlier package would run its init
        // name again and ext_init would stay defined.
        Extension_FreeAll();
        Script_FreeAll();
        CExtensionFile* file = AddPackage("pkg", "libnothing.so");
        file->SetInitName(c.initName);
        // A function of the same name does not hide the script.
        AddFunction(file, "ext_init", "ext_init", 0, {});
        if (c.defineScript) Script_Define(0, "ext_init", &g_init);
        ASSERT_TRUE(Extension_Prepare());
        g_scriptRuns = 0;
        EXPECT_EQ(Extension_RunInitFunctions(), c.ok) << c.initName;
        // The script has to run exactly once, and in the case without a name the run succeeds
        // without calling anything.
        EXPECT_EQ(g_scriptRuns, c.defineScript ? 1 : 0);
        EXPECT_EQ(TakeError(), c.error);
        New_Room = -1;
    }
    Extension_FreeAll();
    CExtensionFile* file = AddPackage("pkg", "libnothing.so");
    // No script has this name, so the final run must fail with its own message, which says
    // finalization instead of initialization.
    file->SetFinalName("gone_final");
    ASSERT_TRUE(Extension_Prepare());
    EXPECT_FALSE(Extension_RunFinalFunctions());
    EXPECT_EQ(TakeError(), "Could not locate finalization function gone_final");
}

}  // namespace
