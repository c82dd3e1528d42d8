// The constant table: each built-in family, the conditional entries, lookups
// by name (case-blind) and by asset name (exact), and the game's constants.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/game_constants.h"
#include "assets/asset_tables.h"
#include "gamedata/command_line.h"
#include "gamedata/general_info.h"
#include "gamedata/options_chunk.h"
#include "script/vm/constants.h"
#include "script/script_test_support.h"

namespace {

// The table is global and built once in SetUp, from flags that are off at that point. A test that
// changes a flag has to free the table and build it again.
class ConstantsTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        Constant_Free();
        Constant_InitBuiltIn();
    }
    void TearDown() override {
        Constant_Free();
        Assets_ClearTables();
        // The flags and the game's constants are put back as well, because the next SetUp builds
        // its table from the flags.
        g_Options.constants.clear();
        g_GeneralInfo.newFormat = false;
        g_RunnerSettings.noExternalCalls = false;
        ScriptErrorTest::TearDown();
    }
    static double Value(const char* name) {
        const RValue* v = Constant_Find(name);
        EXPECT_NE(v, nullptr) << name;
        // After a failed lookup this number, which no test expects, lets the loop go on to the
        // remaining names.
        return v != nullptr ? v->val : -12345;
    }
};

TEST_F(ConstantsTest, OneEntryOfEachFamilyHasItsValue) {
    // The numbers are compared exactly. The value of pi is the float nearest to pi, widened to
    // double, so the usual double constant would fail. Colours keep red in the low byte: c_orange
    // is 64 * 65536 + 160 * 256 + 255 = 4235519. The key codes have a gap, 121 for vk_f10 but 128
    // for vk_f11.
    const std::pair<const char*, double> cases[] = {
        {"self", -1}, {"local", -7}, {"true", 1}, {"pi", 3.1415927410125732}, {"pr_trianglefan", 6},
        {"c_orange", 4235519}, {"c_silver", 12632256}, {"bm_subtract", 3}, {"bm_inv_dest_colour", 10},
        {"bm_src_alpha_sat", 11}, {"audio_falloff_exponent_distance_clamped", 6}, {"audio_3d", 2},
        {"fa_bottom", 2}, {"mb_any", -1}, {"vk_f10", 121}, {"vk_f11", 128}, {"vk_f12", 129},
        {"vk_numpad9", 105}, {"vk_ralt", 165}, {"gp_face1", 32769}, {"gp_axisrv", 32788},
        {"ev_clean_up", 12}, {"ev_trigger", 11}, {"ev_global_release", 13}, {"ev_joystick1_button8", 28},
        {"ev_joystick2_down", 34}, {"ev_global_middle_release", 58}, {"ev_mouse_wheel_down", 61},
        {"ev_no_more_health", 9}, {"ev_user15", 25}, {"ev_close_button", 30}, {"ev_step_end", 2},
        {"ev_system_event", 75}, {"ty_string", 1}, {"fa_archive", 32}, {"cr_size_nesw", -6},
        {"cr_size_all", -22}, {"pt_shape_snow", 13}, {"ps_change_motion", 2}, {"ef_snow", 11},
        {"display_portrait_flipped", 3}, {"os_macosx", 1}, {"os_tvos", 20}, {"phy_joint_angle", 8},
        {"phy_joint_motor_speed", 7}, {"phy_joint_frequency", 18}, {"phy_debug_render_collision_pairs", 64},
        {"matrix_world", 2}, {"ov_achievements", 5}, {"lb_disp_time_ms", 3}, {"ugc_result_success", 1},
        {"ugc_query_RankedByTextSearch", 11}, {"ugc_sortorder_ForModeration", 6}, {"ugc_list_Followed", 8},
        {"ugc_match_ControllerBindings", 11}, {"timezone_utc", 1}, {"buffer_network", 5},
        {"buffer_text", 13}, {"buffer_seek_end", 2}, {"buffer_surface_copy", 0},
    };
    for (const auto& [name, value] : cases) EXPECT_EQ(Value(name), value) << name;
    // This entry exists only with the "colour" spelling.
    EXPECT_EQ(Constant_Find("bm_inv_dest_color"), nullptr);
    EXPECT_EQ(Constant_Find("cr_size_missing"), nullptr);
}

TEST_F(ConstantsTest, FormatAndSteamFlagsChooseTheConditionalEntries) {
    // Old format, external calls available (the fixture's start).
    EXPECT_NE(Constant_Find("os_psp"), nullptr);
    EXPECT_NE(Constant_Find("dll_cdecl"), nullptr);
    // Entries that appear only after the rebuild with the new format on.
    for (const char* name : {"ev_pre_create", "ev_gesture", "ev_cleanup", "tf_linear", "mip_on", "ev_gesture_tap",
                             "ev_global_gesture_rotate_end"}) {
        EXPECT_EQ(Constant_Find(name), nullptr) << name;
    }
    // The flags take effect while the table is being built, so it is emptied first, then they are
    // set, then it is filled again.
    Constant_Free();
    g_GeneralInfo.newFormat = true;
    g_RunnerSettings.noExternalCalls = true;
    Constant_InitBuiltIn();
    EXPECT_EQ(Constant_Find("os_psp"), nullptr);
    EXPECT_EQ(Constant_Find("dll_cdecl"), nullptr);
    EXPECT_EQ(Constant_Find("dll_stdcall"), nullptr);
    // The external type entries stay although the calling conventions are gone.
    EXPECT_EQ(Value("ty_real"), 0);
    EXPECT_EQ(Value("ev_pre_create"), 14);
    EXPECT_EQ(Value("tf_anisotropic"), 2);
    EXPECT_EQ(Value("ev_gesture_rotate_end"), 12);
    EXPECT_EQ(Value("ev_global_gesture_tap"), 64);
    // The global gestures repeat the plain ones 64 higher: rotate_end is 12, so its global form is
    // 64 + 12 = 76.
    EXPECT_EQ(Value("ev_global_gesture_rotate_end"), 76);
}

TEST_F(ConstantsTest, FindIsCaseBlindAndAssetIndexIsExact) {
    EXPECT_EQ(Value("VK_LEFT"), 37);
    EXPECT_EQ(Value("Mb_Right"), 2);
    Val out;
    // The exact lookup misses the upper-case spelling, and a miss still writes -1 to the result.
    EXPECT_FALSE(Asset_FindIndex("VK_LEFT", &out));
    EXPECT_EQ(out.raw().val, -1);
    EXPECT_TRUE(Asset_FindIndex("c_red", &out));
    EXPECT_EQ(out.raw().val, 255);
    // A sprite of the same name wins over the constant.
    Sprite_AddRecord("spr_zero", CSprite());
    const int32_t sprite = Sprite_AddRecord("c_red", CSprite());
    // The same name gave 255 a moment ago; now the sprite's index comes back, so assets are
    // searched before constants.
    EXPECT_TRUE(Asset_FindIndex("c_red", &out));
    EXPECT_EQ(out.raw().val, sprite);
    EXPECT_FALSE(Asset_FindIndex("no_such_thing", &out));
    EXPECT_EQ(out.raw().val, -1);
}

TEST_F(ConstantsTest, LaterAdditionWinsAndStringsKeepAReference) {
    Constant_AddReal("twice", 1);
    // A repeated name is accepted, and both lookups return the newer value.
    Constant_AddReal("twice", 2);
    EXPECT_EQ(Value("twice"), 2);
    Val out;
    EXPECT_TRUE(Asset_FindIndex("twice", &out));
    EXPECT_EQ(out.raw().val, 2);
    Constant_AddString("greeting", "hello");
    EXPECT_TRUE(Asset_FindIndex("greeting", &out));
    EXPECT_EQ(out.text(), "hello");
    // One reference belongs to the table and one to out, so this check holds only while out still
    // has the text.
    EXPECT_EQ(Constant_Find("greeting")->pRefString->m_refCount, 2);
}

TEST_F(ConstantsTest, GameConstantsAreTrimmedCheckedAndZero) {
    struct Case {
        const char* text;
        bool valid;
        const char* name;
    };
    const Case cases[] = {
        {"  MAX_HP \t", true, "MAX_HP"}, {"_hidden1", true, "_hidden1"}, {"1st", false, nullptr},
        {"bad-name", false, nullptr},    {"   ", false, nullptr},       {"", false, nullptr},
    };
    for (const Case& c : cases) {
        // The name check does not trim, so "  MAX_HP \t" fails here but passes in the extension
        // call below, which trims first. The test for a leading space encodes that difference; for
        // the empty text it reads the terminator.
        EXPECT_EQ(Constant_IsValidName(c.text), c.valid && c.text[0] != ' ') << c.text;
        EXPECT_EQ(Constant_AddFromExtension(c.text), c.valid) << c.text;
        if (c.valid) {
            // Such a constant is added with the value 0 and under its trimmed name.
            EXPECT_EQ(Value(c.name), 0);
        }
    }
    // The preparation stops at the first invalid name, with the window message.
    g_Options.constants = {{"LEVELS", "12"}, {"bad-name", "1"}, {"NEVER", "3"}};
    EXPECT_FALSE(Code_Constant_Prepare());
    // The entry before the bad one has already been added and stays, so a failed preparation
    // leaves a partly filled table.
    EXPECT_EQ(Value("LEVELS"), 0);  // the value texts are not consulted
    EXPECT_EQ(Constant_Find("NEVER"), nullptr);
    // Fatal, because building a std::string from null is undefined behaviour.
    ASSERT_NE(g_Error.message.m_text, nullptr);
    EXPECT_NE(std::string(g_Error.message.m_text).find("Constant name bad-name  is not valid."), std::string::npos);
    g_Options.constants = {};
    EXPECT_TRUE(Code_Constant_Prepare());
}

}  // namespace
