// The platform-service constants: platforms, devices, browsers, the social
// and achievement event kinds, asset and data-structure kinds, login modes,
// and the on-screen keyboard options of newer game data.
#include <string_view>

#include "gamedata/general_info.h"
#include "script/vm/constants.h"
#include "services/zoko_library.h"

namespace zoko_constants_detail {

// Adds the platform services' named numbers to the script's constant table. Zoko_InitConstants
// walks the main rows and, for version-2 data, the keyboard rows as well, looking up each name
// before adding it. An entry that is already in the table therefore wins, and a second run adds
// nothing new. The newFormat flag is read at the moment of the call, so the place of this call in
// the start-up order decides which names exist.
struct Row {
    const char* name;
    // Held as a double because the constants are added as reals; whole numbers of this size are
    // exact in it.
    double value;
};

// Each value is written out, so inserting or moving a row renumbers nothing. Values are unique
// only within a meaning: os_win32 and os_windows are both 0, and device_tablet equals
// device_ios_ipad at 2. The os_llvm_ names are the plain platform's number plus 65536, so os_ios 3
// gives os_llvm_ios 65539. The achievement events jump from 1011 to 1015.
constexpr Row kRows[] = {
    {"os_unknown", -1}, {"os_win32", 0}, {"os_windows", 0}, {"os_macosx", 1}, {"os_psp", 2}, {"os_ios", 3},
    {"os_android", 4}, {"os_symbian", 5}, {"os_linux", 6}, {"os_winphone", 7}, {"os_tizen", 8},
    {"os_win8native", 9}, {"os_wiiu", 10}, {"os_3ds", 11}, {"os_psvita", 12}, {"os_bb10", 13}, {"os_ps4", 14},
    {"os_xboxone", 15}, {"os_ps3", 16}, {"os_xbox360", 17}, {"os_uwp", 18}, {"os_amazon", 19},
    {"os_llvm_win32", 65536}, {"os_llvm_macosx", 65537}, {"os_llvm_psp", 65538}, {"os_llvm_ios", 65539},
    {"os_llvm_android", 65540}, {"os_llvm_symbian", 65541}, {"os_llvm_linux", 65542},
    {"os_llvm_winphone", 65543}, {"device_ios_unknown", -1}, {"device_ios_iphone", 0},
    {"device_ios_iphone_retina", 1}, {"device_ios_ipad", 2}, {"device_ios_ipad_retina", 3},
    {"device_ios_iphone5", 4}, {"device_emulator", 256}, {"device_tablet", 2}, {"browser_not_a_browser", -1},
    {"browser_unknown", 0}, {"browser_ie", 1}, {"browser_firefox", 2}, {"browser_chrome", 3},
    {"browser_safari", 4}, {"browser_safari_mobile", 5}, {"browser_opera", 6}, {"browser_android_default", 7},
    {"browser_windows_store", 8}, {"browser_tizen", 9}, {"browser_ie_mobile", 10}, {"of_challenge_win", 0},
    {"of_challenge_lose", 1}, {"of_challenge_tie", 2}, {"leaderboard_type_number", 0},
    {"leaderboard_type_time_mins_secs", 1}, {"achievement_our_info", 1002}, {"achievement_friends_info", 1003},
    {"achievement_leaderboard_info", 1004}, {"achievement_achievement_info", 1005},
    {"achievement_pic_loaded", 1006}, {"achievement_challenge_completed", 1007},
    {"achievement_challenge_completed_by_remote", 1008}, {"achievement_challenge_received", 1009},
    {"achievement_challenge_list_received", 1010}, {"achievement_challenge_launched", 1011},
    {"achievement_stat_event", 1015}, {"achievement_filter_all_players", 0},
    {"achievement_filter_friends_only", 1}, {"achievement_filter_favorites_only", 2},
    {"achievement_filter_friends_alt", 3}, {"achievement_type_achievement_challenge", 0},
    {"achievement_type_achievement_score", 1}, {"asset_unknown", -1}, {"asset_object", 0}, {"asset_sprite", 1},
    {"asset_sound", 2}, {"asset_room", 3}, {"asset_background", 4}, {"asset_path", 5}, {"asset_script", 6},
    {"asset_font", 7}, {"asset_timeline", 8}, {"ds_type_map", 1}, {"ds_type_list", 2}, {"ds_type_stack", 3},
    {"ds_type_queue", 4}, {"ds_type_grid", 5}, {"ds_type_priority", 6}, {"fb_login_default", 0},
    {"fb_login_fallback_to_webview", 1}, {"fb_login_no_fallback_to_webview", 2},
    {"fb_login_forcing_webview", 3}, {"fb_login_use_system_account", 4}, {"fb_login_forcing_safari", 5},
};

// Only for version-2 game data; the constants are made before the game data
// is read, so these stay undefined (as the platform defines them).
constexpr Row kKeyboardRows[] = {
    {"kbv_type_default", 0}, {"kbv_type_ascii", 1}, {"kbv_type_url", 2}, {"kbv_type_email", 3},
    {"kbv_type_numbers", 4}, {"kbv_type_phone", 5}, {"kbv_type_phone_name", 6}, {"kbv_returnkey_default", 0},
    {"kbv_returnkey_go", 1}, {"kbv_returnkey_google", 2}, {"kbv_returnkey_join", 3}, {"kbv_returnkey_next", 4},
    {"kbv_returnkey_route", 5}, {"kbv_returnkey_search", 6}, {"kbv_returnkey_send", 7},
    {"kbv_returnkey_yahoo", 8}, {"kbv_returnkey_done", 9}, {"kbv_returnkey_continue", 10},
    {"kbv_returnkey_emergency", 11}, {"kbv_autocapitalize_none", 0}, {"kbv_autocapitalize_words", 1},
    {"kbv_autocapitalize_sentences", 2}, {"kbv_autocapitalize_characters", 3},
};

// Taking the array by reference keeps its length N, which the range loop needs; a plain pointer
// would lose it.
template <size_t N>
void Add(const Row (&rows)[N]) {
    // The constant table already holds the plainer platform names (os_macosx
    // ...); a name is added once.
    for (const Row& r : rows)
        if (Constant_Find(r.name) == nullptr) Constant_AddReal(r.name, r.value);
}

}  // namespace zoko_constants_detail

// Has to run after the plainer platform names are in the table and before the game data is read.
// Called later, with version-2 data loaded, it would leave out os_psp and add the keyboard names.
void Zoko_InitConstants() {
    namespace d = zoko_constants_detail;
    // os_psp only for older data: the version-2 flag is still clear here.
    for (const d::Row& r : d::kRows) {
        // string_view compares the characters, where == on two char pointers would compare
        // addresses. The whole name must match, so os_llvm_psp is still added. The skip only
        // avoids adding: an os_psp already in the table stays.
        if (g_GeneralInfo.newFormat && std::string_view(r.name) == "os_psp") continue;
        // A name found in the table keeps its earlier value, even if the row here holds a
        // different one.
        if (Constant_Find(r.name) == nullptr) Constant_AddReal(r.name, r.value);
    }
    if (g_GeneralInfo.newFormat) d::Add(d::kKeyboardRows);
}
