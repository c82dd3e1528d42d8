// Every platform-service name is registered once with its argument count,
// the console-platform names answer -1, and the constants and variables.
#include <set>
#include <string>

#include "gamedata/game_constants.h"
#include "runner/app/builtin_variables_global.h"
#include "runner/app/prepare_sequence.h"
#include "script/vm/builtin_families.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/constants.h"
#include "services_test_support.h"

namespace {

using RegistrationTest = ServicesTest;

// The library's own list is walked and each entry looked up in the function table, so the two
// can't drift apart. The fixture has put only this library into the table.
TEST_F(RegistrationTest, EveryNameIsRegisteredWithItsArgumentCount) {
    // Adding or removing a name changes this count, and with it the last index, 463, that is
    // checked at the end of this test.
    ASSERT_EQ(Zoko_RegistrationCount(), 464);
    std::set<std::string> seen;
    for (int32_t i = 0; i < Zoko_RegistrationCount(); ++i) {
        const ZokoRegistration r = Zoko_RegistrationAt(i);
        // insert() reports false in second when the name is already in the set, which is how a
        // repeated entry is caught.
        EXPECT_TRUE(seen.insert(r.name).second) << "registered twice: " << r.name;
        int32_t id = -1;
        // The test stops here on an unknown name, because id would still be -1 in the argument
        // count query below.
        ASSERT_TRUE(Function_Find(r.name, &id)) << r.name;
        EXPECT_EQ(Function_GetArgCount(id), r.argCount) << r.name;
    }
    // Spot checks against the published list, the mended short ones and the
    // console names that take any number included.
    struct Row {
        const char* name;
        int32_t argCount;
    };
    const Row rows[] = {
        {"Zoko_AddVirtualKey", 5},       {"virtual_key_hide", 1},          {"Zoko_DisableAds", 0},
        {"achievement_show", 2},         {"achievement_load_leaderboard", 4}, {"cloud_synchronise", 0},
        {"url_open", 1},                 {"url_open_full", 3},             {"os_get_info", 0},
        {"display_set_gui_maximize", 2}, {"device_mouse_x_to_gui", 1},     {"facebook_post_message", 7},
        {"analytics_event_ext", -1},     {"winphone_tile_cycle_images", -1}, {"zkw_player_run", 4},
        {"extension_stubfunc_string", 0}, {"ps4_share_screenshot_enable", 1}, {"xboxone_fire_event", -1},
        {"xboxlive_gamertag_for_user", -1}, {"xboxlive_matchmaking_create", -1},
        {"switch_bnvib_get_sampling_rate", 1},
    };
    for (const Row& row : rows) {
        int32_t id = -1;
        ASSERT_TRUE(Function_Find(row.name, &id)) << row.name;
        EXPECT_EQ(Function_GetArgCount(id), row.argCount) << row.name;
    }
    // The first and the last entry pin the order of the list as well as its ends.
    EXPECT_STREQ(Zoko_RegistrationAt(0).name, "Zoko_AddVirtualKey");
    EXPECT_STREQ(Zoko_RegistrationAt(463).name, "switch_bnvib_get_sampling_rate");
}

// The names are not listed here: a console name is any entry whose handler in the function table
// is Zoko_Unsupported. A name that gets a real handler drops out of this test by itself and lowers
// the count at the end.
TEST_F(RegistrationTest, ConsoleNamesAnswerMinusOneWhateverTheArguments) {
    int32_t console = 0;
    for (int32_t i = 0; i < Zoko_RegistrationCount(); ++i) {
        const char* name = Zoko_RegistrationAt(i).name;
        int32_t id = -1;
        ASSERT_TRUE(Function_Find(name, &id));
        BuiltinFunction* record = nullptr;
        TBuiltinFunction fn = nullptr;
        int32_t argc = 0;
        uint8_t flag = 0;
        Function_GetInfo(id, &record, &fn, &argc, &flag);
        if (fn != Zoko_Unsupported) continue;
        ++console;
        EXPECT_EQ(flag, 1) << name;
        // Each name is called twice, with no arguments and with three of different kinds, so the
        // answer can't depend on the number or the type of what is passed.
        EXPECT_EQ(CallBuiltin(name, {}).raw().val, -1.0) << name;
        EXPECT_EQ(CallBuiltin(name, {Val("x"), Val(3.0), Val()}).raw().val, -1.0) << name;
    }
    // Without this count the test would also pass if no handler matched and the loop skipped every
    // entry. 276 of the 464 registered names are expected to share the handler.
    EXPECT_EQ(console, 276);
    EXPECT_EQ(TakeError(), "");
}

// With every family of the runner registered, the platform-service names
// (url_open among them, which the dialogs once registered too) stand in the
// table exactly once.
TEST_F(RegistrationTest, NoNameIsRegisteredTwiceAcrossTheFamilies) {
    // The fixture has already registered the services library, so the table is emptied before the
    // whole runner registers its families. The modules are installed and the registration state
    // reset before InitLWLFunctions fills the table again.
    Function_Free();
    Runner_InstallModules();
    Runner_ResetBuiltinRegistration();
    InitLWLFunctions();
    // A multiset keeps repeated names, so count() below tells one registration from two; a plain
    // set would hide the second.
    std::multiset<std::string> names;
    for (int32_t i = 0; i < Function_Count(); ++i) {
        BuiltinFunction* record = nullptr;
        TBuiltinFunction fn = nullptr;
        int32_t argc = 0;
        uint8_t flag = 0;
        Function_GetInfo(i, &record, &fn, &argc, &flag);
        names.insert(record->name);
    }
    for (int32_t i = 0; i < Zoko_RegistrationCount(); ++i) {
        const char* name = Zoko_RegistrationAt(i).name;
        // Exactly one is asked for: 0 means that a family pushed the name out or never registered
        // it, 2 that two families claim it.
        EXPECT_EQ(names.count(name), 1u) << name;
    }
    for (const char* push : {"push_local_notification", "push_get_first_local_notification",
                             "push_get_next_local_notification", "push_cancel_local_notification"})
        EXPECT_EQ(names.count(push), 1u) << push;
    // The fixture's TearDown frees the function table but does not reset the runner's registration
    // state, so the test does that itself.
    Runner_ResetBuiltinRegistration();
}

TEST_F(RegistrationTest, OsTypeIsTheMacPlatformAndTheVariablesHaveNoSetter) {
    struct Row {
        const char* name;
        double value;
    };
    // The variable table may already have been filled in this process, so it is set up only when
    // os_type can't be found.
    if (BuiltInVariable_Find("os_type") < 0) BuiltInVariable_Init();
    const Row rows[] = {{"os_type", 1}, {"os_device", -1}, {"os_browser", -1}};
    for (const Row& row : rows) {
        const int32_t id = BuiltInVariable_Find(row.name);
        // A negative id would index outside the rows of the table, so the test stops before using
        // it.
        ASSERT_GE(id, 0) << row.name;
        const BuiltinVariable& v = g_VariableTable.rows[id];
        EXPECT_EQ(v.setter, nullptr) << row.name;
        EXPECT_FALSE(v.writable) << row.name;
        RValue out = RValue_MakeUndefined();
        ASSERT_TRUE(v.getter(nullptr, 0, &out));
        EXPECT_EQ(out.val, row.value) << row.name;
    }
    const int32_t version = BuiltInVariable_Find("os_version");
    ASSERT_GE(version, 0);
    RValue out = RValue_MakeUndefined();
    ASSERT_TRUE(g_VariableTable.rows[version].getter(nullptr, 0, &out));
    // The number is a packed version: 10 * 16777216 + 6 * 4096 + 8 = 167796744. The major number
    // weighs most, so versions can be compared as plain numbers.
    EXPECT_GT(out.val, 167796744.0);  // later than 10.6.8: the game's windowed mode
    EXPECT_EQ(Zoko_GetOSType(), 1.0);
}

TEST_F(RegistrationTest, ConstantsKeepOlderPlatformsAndLeaveKeyboardOptionsOut) {
    // Starting from an empty table means that the lookups below see only what the two init calls
    // add, the built-in constants first and the library's after them.
    Constant_Free();
    Constant_InitBuiltIn();
    Zoko_InitConstants();
    struct Row {
        const char* name;
        double value;
    };
    const Row rows[] = {{"os_psp", 2},         {"os_macosx", 1},          {"os_amazon", 19},
                        {"os_llvm_linux", 65542}, {"device_emulator", 256}, {"browser_ie_mobile", 10},
                        {"achievement_stat_event", 1015}, {"asset_timeline", 8}, {"ds_type_priority", 6},
                        {"fb_login_forcing_safari", 5}};
    for (const Row& row : rows) {
        const RValue* v = Constant_Find(row.name);
        ASSERT_NE(v, nullptr) << row.name;
        EXPECT_EQ(v->val, row.value) << row.name;
    }
    // A null result is the proof here: these names must be absent from both sets of constants, not
    // present with some default value.
    EXPECT_EQ(Constant_Find("kbv_type_default"), nullptr);
    EXPECT_EQ(Constant_Find("kbv_returnkey_done"), nullptr);
    // The fixture does not touch the constants, so the table filled by this test is emptied here.
    Constant_Free();
}

}  // namespace
