// The built-in constant families, registered in this order at start-up.
#include <cstdio>
#include <initializer_list>

#include "script/vm/constants.h"

namespace constants_table_detail {

// Fills the constant table with the built-in names by passing each one to Constant_AddReal, so
// every value here is a real. Three helpers do the adding: one takes explicit pairs, one counts
// upwards through a list of names, and one builds numbered names from a prefix. The family
// functions call these helpers, and Constant_AddBuiltInFamilies at the end calls the families in a
// fixed order, with two flags switching some entries on or off. In a counted list the position of
// a name is its value, so inserting or reordering names changes the values of those behind it.
struct Named {
    const char* name;
    double value;
};

void AddList(std::initializer_list<Named> list) {
    for (const Named& c : list) Constant_AddReal(c.name, c.value);
}

// Names with consecutive values from `first`.
void AddRun(std::initializer_list<const char*> names, double first) {
    // The value is passed before it is raised, so the first name gets `first` itself: three names
    // from 0 become 0, 1 and 2.
    double v = first;
    for (const char* name : names) Constant_AddReal(name, v++);
}

// prefix1 .. prefixN with consecutive values from `first`.
void AddNumbered(const char* prefix, int32_t count, double first) {
    // Prefix, number and terminator must fit in 64 bytes, as snprintf would cut a longer name
    // short.
    char name[64];
    for (int32_t i = 1; i <= count; ++i) {
        std::snprintf(name, sizeof(name), "%s%d", prefix, i);
        // Numbering starts at 1 while values start at `first`, hence the - 1: "vk_f" from 112
        // gives vk_f1 = 112 and vk_f10 = 112 + 10 - 1 = 121.
        Constant_AddReal(name, first + i - 1);
    }
}

void AddAudio() {
    AddRun({"audio_falloff_none", "audio_falloff_inverse_distance", "audio_falloff_inverse_distance_clamped",
            "audio_falloff_linear_distance", "audio_falloff_linear_distance_clamped",
            "audio_falloff_exponent_distance", "audio_falloff_exponent_distance_clamped"},
           0);
    AddList({{"audio_old_system", 0}, {"audio_new_system", 1}});
    AddRun({"audio_mono", "audio_stereo", "audio_3d"}, 0);
}

void AddKeys() {
    // Several names may share a code, as vk_enter and vk_return do with 13. The codes up to 46 are
    // the ones FixedKeyName in the event names turns into text, so the two lists have to agree.
    AddList({{"vk_nokey", 0},      {"vk_anykey", 1},      {"vk_enter", 13},     {"vk_return", 13},
             {"vk_shift", 16},     {"vk_control", 17},    {"vk_alt", 18},       {"vk_escape", 27},
             {"vk_space", 32},     {"vk_backspace", 8},   {"vk_tab", 9},        {"vk_pause", 19},
             {"vk_printscreen", 44}, {"vk_left", 37},     {"vk_right", 39},     {"vk_up", 38},
             {"vk_down", 40},      {"vk_home", 36},       {"vk_end", 35},       {"vk_delete", 46},
             {"vk_insert", 45},    {"vk_pageup", 33},     {"vk_pagedown", 34}});
    AddNumbered("vk_f", 10, 112);
    // The keyboard translation gives F11 and F12 these codes.
    AddList({{"vk_f11", 128}, {"vk_f12", 129}});
    // The longest name built here, "vk_numpad9", takes 10 characters and a terminator.
    char name[16];
    for (int32_t i = 0; i <= 9; ++i) {
        std::snprintf(name, sizeof(name), "vk_numpad%d", i);
        // Gives 96 to 105, the range Event_GetKeyName prints as "Keypad-0" to "Keypad-9".
        Constant_AddReal(name, 96 + i);
    }
    // The left and right variants have codes of their own, 160 to 165, apart from the general
    // vk_shift, vk_control and vk_alt at 16 to 18.
    AddList({{"vk_divide", 111}, {"vk_multiply", 106}, {"vk_subtract", 109}, {"vk_add", 107},
             {"vk_decimal", 110}, {"vk_lshift", 160}, {"vk_lcontrol", 162}, {"vk_lalt", 164},
             {"vk_rshift", 161}, {"vk_rcontrol", 163}, {"vk_ralt", 165}});
}

void AddEvents(bool newFormat) {
    // These values are the numbers of the EventKind enumeration, for example ev_collision = 4 =
    // EVENT_COLLISION, so a change on one side needs the same change on the other.
    AddList({{"ev_create", 0}, {"ev_destroy", 1}, {"ev_clean_up", 12}, {"ev_step", 3}, {"ev_alarm", 2},
             {"ev_keyboard", 5}, {"ev_mouse", 6}, {"ev_collision", 4}, {"ev_other", 7}, {"ev_draw", 8},
             {"ev_keypress", 9}, {"ev_keyrelease", 10}, {"ev_trigger", 11}});
    // ev_cleanup is a second name for kind 12, which ev_clean_up already has in both formats.
    if (newFormat) AddList({{"ev_cleanup", 12}, {"ev_gesture", 13}, {"ev_pre_create", 14}});
    // From here on the values are sub-kinds, which count separately within each event kind; the
    // same number can therefore appear again in a later list. This run covers 0 to 13, and
    // positions 0 to 11 line up with kMouseNames.
    AddRun({"ev_left_button", "ev_right_button", "ev_middle_button", "ev_no_button", "ev_left_press",
            "ev_right_press", "ev_middle_press", "ev_left_release", "ev_right_release", "ev_middle_release",
            "ev_mouse_enter", "ev_mouse_leave", "ev_global_press", "ev_global_release"},
           0);
    // The joystick sub-kinds have gaps, so each group is its own run: directions 16 to 19, buttons
    // 21 to 28. The second joystick repeats the pattern 15 higher, at 31 to 34 and 36 to 43.
    AddRun({"ev_joystick1_left", "ev_joystick1_right", "ev_joystick1_up", "ev_joystick1_down"}, 16);
    AddNumbered("ev_joystick1_button", 8, 21);
    AddRun({"ev_joystick2_left", "ev_joystick2_right", "ev_joystick2_up", "ev_joystick2_down"}, 31);
    AddNumbered("ev_joystick2_button", 8, 36);
    // Nine names from 50 to 58, in the order button, press, release with left, right, middle
    // inside each; kMouseNames holds its "Glob" texts at the same indexes.
    AddRun({"ev_global_left_button", "ev_global_right_button", "ev_global_middle_button", "ev_global_left_press",
            "ev_global_right_press", "ev_global_middle_press", "ev_global_left_release",
            "ev_global_right_release", "ev_global_middle_release"},
           50);
    AddList({{"ev_mouse_wheel_up", 60}, {"ev_mouse_wheel_down", 61}});
    // Sub-kinds 0 to 9 of the other event. ev_no_more_lives must stay at 6 and ev_no_more_health
    // at 9 to match the constants in event_kinds.h.
    AddRun({"ev_outside", "ev_boundary", "ev_game_start", "ev_game_end", "ev_room_start", "ev_room_end",
            "ev_no_more_lives", "ev_animation_end", "ev_end_of_path", "ev_no_more_health"},
           0);
    char name[32];
    for (int32_t i = 0; i <= 15; ++i) {
        std::snprintf(name, sizeof(name), "ev_user%d", i);
        // User event i is sub-kind 10 + i, as EVENT_OTHER_USER0 states, so ev_user0 = 10 and
        // ev_user15 = 25.
        Constant_AddReal(name, 10 + i);
    }
    AddList({{"ev_close_button", 30}});
    // Same numbers as EVENT_STEP_NORMAL, EVENT_STEP_BEGIN and EVENT_STEP_END.
    AddRun({"ev_step_normal", "ev_step_begin", "ev_step_end"}, 0);
    if (newFormat) {
        // The index in this array is the gesture's sub-kind and serves both loops below; a changed
        // length must also be carried into their limit of 13.
        static const char* const kGestures[13] = {"tap", "double_tap", "drag_start", "dragging", "drag_end",
                                                  "flick", "pinch_start", "pinch_in", "pinch_out", "pinch_end",
                                                  "rotate_start", "rotating", "rotate_end"};
        char gesture[64];
        for (int32_t i = 0; i < 13; ++i) {
            std::snprintf(gesture, sizeof(gesture), "ev_gesture_%s", kGestures[i]);
            Constant_AddReal(gesture, i);
        }
        for (int32_t i = 0; i < 13; ++i) {
            std::snprintf(gesture, sizeof(gesture), "ev_global_gesture_%s", kGestures[i]);
            // The global variants lie 64 above the plain ones: "drag_start" at index 2 gives
            // ev_gesture_drag_start = 2 and ev_global_gesture_drag_start = 66.
            Constant_AddReal(gesture, 64 + i);
        }
    }
    // Explicit pairs because 65 and 66 get no name here. Event_GetAsyncName subtracts 60 from such
    // a number, so ev_networking = 68 reads entry 8, "Networking".
    AddList({{"ev_async", 62}, {"ev_dialog", 63}, {"ev_gui", 64}, {"ev_cloud", 67}, {"ev_networking", 68},
             {"ev_steam", 69}, {"ev_social", 70}, {"ev_push_notification", 71}, {"ev_save_load", 72},
             {"ev_audio_recording", 73}, {"ev_audio_playback", 74}, {"ev_system_event", 75}});
}

void AddCursorsAndParticles() {
    // Cursor values run downwards from 0 to -22 and leave out -5, which the upward-counting AddRun
    // cannot express.
    AddList({{"cr_default", 0},      {"cr_none", -1},       {"cr_arrow", -2},      {"cr_cross", -3},
             {"cr_beam", -4},        {"cr_size_nesw", -6},  {"cr_size_ns", -7},    {"cr_size_nwse", -8},
             {"cr_size_we", -9},     {"cr_uparrow", -10},   {"cr_hourglass", -11}, {"cr_drag", -12},
             {"cr_nodrop", -13},     {"cr_hsplit", -14},    {"cr_vsplit", -15},    {"cr_multidrag", -16},
             {"cr_sqlwait", -17},    {"cr_no", -18},        {"cr_appstart", -19},  {"cr_help", -20},
             {"cr_handpoint", -21},  {"cr_size_all", -22}});
    AddRun({"pt_shape_pixel", "pt_shape_disk", "pt_shape_square", "pt_shape_line", "pt_shape_star",
            "pt_shape_circle", "pt_shape_ring", "pt_shape_sphere", "pt_shape_flare", "pt_shape_spark",
            "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke", "pt_shape_snow"},
           0);
    AddRun({"ps_distr_linear", "ps_distr_gaussian", "ps_distr_invgaussian"}, 0);
    AddRun({"ps_shape_rectangle", "ps_shape_ellipse", "ps_shape_diamond", "ps_shape_line"}, 0);
    AddRun({"ps_force_constant", "ps_force_linear", "ps_force_quadratic"}, 0);
    AddList({{"ps_deflect_vertical", 0}, {"ps_deflect_horizontal", 1}});
    AddRun({"ps_change_all", "ps_change_shape", "ps_change_motion"}, 0);
    AddRun({"ef_explosion", "ef_ring", "ef_ellipse", "ef_firework", "ef_smoke", "ef_smokeup", "ef_star", "ef_spark",
            "ef_flare", "ef_cloud", "ef_rain", "ef_snow"},
           0);
    AddRun({"display_landscape", "display_portrait", "display_landscape_flipped", "display_portrait_flipped"}, 0);
}

void AddSystemsAndPhysics(bool newFormat) {
    // os_win32 and os_windows are two names for 0, while -1 stands apart from all the numbered
    // systems.
    AddList({{"os_unknown", -1}, {"os_win32", 0}, {"os_windows", 0}, {"os_macosx", 1}});
    // With the new format the value 2 stays without a name; the systems after it keep their
    // numbers.
    if (!newFormat) AddList({{"os_psp", 2}});
    // The value 19 is left out, so os_tvos is 20 and not the successor of os_uwp = 18.
    AddList({{"os_ios", 3},      {"os_android", 4},     {"os_symbian", 5}, {"os_linux", 6},   {"os_winphone", 7},
             {"os_tizen", 8},    {"os_win8native", 9},  {"os_wiiu", 10},   {"os_3ds", 11},    {"os_psvita", 12},
             {"os_bb10", 13},    {"os_ps4", 14},        {"os_xboxone", 15}, {"os_ps3", 16},   {"os_xbox360", 17},
             {"os_uwp", 18},     {"os_tvos", 20}});
    AddRun({"phy_joint_anchor_1_x", "phy_joint_anchor_1_y", "phy_joint_anchor_2_x", "phy_joint_anchor_2_y",
            "phy_joint_reaction_force_x", "phy_joint_reaction_force_y", "phy_joint_reaction_torque"},
           0);
    // The run above ends at 6 and the one below starts at 9; these two fill 7 and 8, listed with
    // the higher value first.
    AddList({{"phy_joint_angle", 8}, {"phy_joint_motor_speed", 7}});
    AddRun({"phy_joint_motor_torque", "phy_joint_max_motor_torque", "phy_joint_translation", "phy_joint_speed",
            "phy_joint_motor_force", "phy_joint_max_motor_force", "phy_joint_length_1", "phy_joint_length_2",
            "phy_joint_damping_ratio", "phy_joint_frequency"},
           9);
    // Each value is a single bit, so they can be combined: shapes and joints together are 1 + 2 =
    // 3. A further flag would have to be 128.
    AddList({{"phy_debug_render_shapes", 1}, {"phy_debug_render_joints", 2}, {"phy_debug_render_coms", 4},
             {"phy_debug_render_aabb", 8}, {"phy_debug_render_obb", 16}, {"phy_debug_render_core_shapes", 32},
             {"phy_debug_render_collision_pairs", 64}});
}

void AddServices() {
    AddRun({"matrix_view", "matrix_projection", "matrix_world"}, 0);
    AddRun({"ov_friends", "ov_community", "ov_players", "ov_settings", "ov_gamegroup", "ov_achievements"}, 0);
    AddRun({"lb_sort_none", "lb_sort_ascending", "lb_sort_descending"}, 0);
    AddRun({"lb_disp_none", "lb_disp_numeric", "lb_disp_time_sec", "lb_disp_time_ms"}, 0);
    AddList({{"ugc_result_success", 1}, {"ugc_filetype_community", 0}, {"ugc_filetype_microtrans", 1}});
    AddRun({"ugc_visibility_public", "ugc_visibility_friends_only", "ugc_visibility_private"}, 0);
    AddRun({"ugc_query_RankedByVote", "ugc_query_RankedByPublicationDate",
            "ugc_query_AcceptedForGameRankedByAcceptanceDate", "ugc_query_RankedByTrend",
            "ugc_query_FavoritedByFriendsRankedByPublicationDate", "ugc_query_CreatedByFriendsRankedByPublicationDate",
            "ugc_query_RankedByNumTimesReported", "ugc_query_CreatedByFollowedUsersRankedByPublicationDate",
            "ugc_query_NotYetRated", "ugc_query_RankedByTotalVotesAsc", "ugc_query_RankedByVotesUp",
            "ugc_query_RankedByTextSearch"},
           0);
    AddRun({"ugc_sortorder_CreationOrderDesc", "ugc_sortorder_CreationOrderAsc", "ugc_sortorder_TitleAsc",
            "ugc_sortorder_LastUpdatedDesc", "ugc_sortorder_SubscriptionDateDesc", "ugc_sortorder_VoteScoreDesc",
            "ugc_sortorder_ForModeration"},
           0);
    AddRun({"ugc_list_Published", "ugc_list_VotedOn", "ugc_list_VotedUp", "ugc_list_VotedDown",
            "ugc_list_WillVoteLater", "ugc_list_Favorited", "ugc_list_Subscribed", "ugc_list_UsedOrPlayed",
            "ugc_list_Followed"},
           0);
    AddRun({"ugc_match_Items", "ugc_match_Items_Mtx", "ugc_match_Items_ReadyToUse", "ugc_match_Collections",
            "ugc_match_Artwork", "ugc_match_Videos", "ugc_match_Screenshots", "ugc_match_AllGuides",
            "ugc_match_WebGuides", "ugc_match_IntegratedGuides", "ugc_match_UsableInGame",
            "ugc_match_ControllerBindings"},
           0);
    AddList({{"timezone_local", 0}, {"timezone_utc", 1}});
    AddRun({"buffer_fixed", "buffer_grow", "buffer_wrap", "buffer_fast", "buffer_vbuffer", "buffer_network"}, 0);
    // Types count from 1, so buffer_u8 = 1 and buffer_text = 13, and 0 names no type. The order
    // does not follow size: buffer_u64 = 12 comes after buffer_string = 11.
    AddRun({"buffer_u8", "buffer_s8", "buffer_u16", "buffer_s16", "buffer_u32", "buffer_s32", "buffer_f16",
            "buffer_f32", "buffer_f64", "buffer_bool", "buffer_string", "buffer_u64", "buffer_text"},
           1);
    AddRun({"buffer_seek_start", "buffer_seek_relative", "buffer_seek_end"}, 0);
    AddList({{"buffer_surface_copy", 0}});
}

}  // namespace constants_table_detail

// Entries are appended to whatever the table already holds, so a second call without Constant_Free
// would add each name again. Constants added after this call hide built-in ones of the same name,
// because lookups start at the newest entry.
void Constant_AddBuiltInFamilies(bool newFormat, bool externalCalls) {
    using namespace constants_table_detail;
    // The designators are negative, which keeps them apart from indexes of 0 and up; -6 has no
    // name here.
    AddList({{"self", -1}, {"other", -2}, {"all", -3}, {"noone", -4}, {"global", -5}, {"local", -7}});
    // pi as a single-precision number, widened.
    AddList({{"true", 1}, {"false", 0}, {"pi", static_cast<double>(3.14159265358979323846f)}});
    AddRun({"pr_pointlist", "pr_linelist", "pr_linestrip", "pr_trianglelist", "pr_trianglestrip", "pr_trianglefan"}, 1);
    // Red is the lowest byte and blue the highest: c_red = 255, c_blue = 255 * 65536 = 16711680.
    // c_orange = 4235519 is red 255, green 160, blue 64.
    AddList({{"c_aqua", 16776960}, {"c_black", 0},        {"c_blue", 16711680},  {"c_dkgray", 4210752},
             {"c_fuchsia", 16711935}, {"c_gray", 8421504}, {"c_green", 32768},   {"c_lime", 65280},
             {"c_ltgray", 12632256}, {"c_maroon", 128},    {"c_navy", 8388608},  {"c_olive", 32896},
             {"c_purple", 8388736},  {"c_red", 255},       {"c_silver", 12632256}, {"c_teal", 8421376},
             {"c_white", 16777215},  {"c_yellow", 65535},  {"c_orange", 4235519}});
    AddRun({"bm_normal", "bm_add", "bm_max", "bm_subtract"}, 0);
    // Blend factors number from 1 separately from the modes above, so bm_zero and bm_add are both
    // 1. Where both spellings of color are listed they share a value.
    AddList({{"bm_zero", 1},           {"bm_one", 2},            {"bm_src_color", 3},    {"bm_src_colour", 3},
             {"bm_inv_src_color", 4},  {"bm_inv_src_colour", 4}, {"bm_src_alpha", 5},    {"bm_inv_src_alpha", 6},
             {"bm_dest_alpha", 7},     {"bm_inv_dest_alpha", 8}, {"bm_dest_color", 9},   {"bm_dest_colour", 9},
             {"bm_inv_dest_colour", 10}, {"bm_src_alpha_sat", 11}});
    if (newFormat) {
        AddRun({"tf_point", "tf_linear", "tf_anisotropic"}, 0);
        AddRun({"mip_off", "mip_on", "mip_markedonly"}, 0);
    }
    AddAudio();
    AddRun({"fa_left", "fa_center", "fa_right"}, 0);
    AddRun({"fa_top", "fa_middle", "fa_bottom"}, 0);
    // Buttons count from 1 here, unlike the mouse event sub-kinds, where ev_left_button is 0.
    AddList({{"mb_any", -1}, {"mb_none", 0}, {"mb_left", 1}, {"mb_right", 2}, {"mb_middle", 3}});
    AddKeys();
    // Twenty names from 32769 to 32788, well above the key and mouse button values added here.
    AddRun({"gp_face1", "gp_face2", "gp_face3", "gp_face4", "gp_shoulderl", "gp_shoulderr", "gp_shoulderlb",
            "gp_shoulderrb", "gp_select", "gp_start", "gp_stickl", "gp_stickr", "gp_padu", "gp_padd", "gp_padl",
            "gp_padr", "gp_axislh", "gp_axislv", "gp_axisrh", "gp_axisrv"},
           32769);
    AddEvents(newFormat);
    AddList({{"ty_real", 0}, {"ty_string", 1}});
    if (externalCalls) AddList({{"dll_cdecl", 0}, {"dll_stdcall", 1}});
    // File attributes share the fa_ prefix with the alignments above but are single bits to be
    // combined: read-only and archive give 1 + 32 = 33.
    AddList({{"fa_readonly", 1}, {"fa_hidden", 2}, {"fa_sysfile", 4}, {"fa_volumeid", 8}, {"fa_directory", 16},
             {"fa_archive", 32}});
    AddCursorsAndParticles();
    AddSystemsAndPhysics(newFormat);
    AddAudio();
    AddServices();
}
