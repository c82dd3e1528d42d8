// The registration table of the platform-service library: every name with
// its argument count and flag, family by family in the order the library
// registers them. Older Zoko_ names share the function of their script-style
// name.
#include "script/vm/builtin_functions.h"
#include "services/zoko_builtins.h"
#include "services/zoko_library.h"

namespace zoko_registration_detail {

// Each row gives the script name, the function, the argument count and a flag, in that order.
// Count and flag belong to the name, not to the function: F_AdsDisable is registered with 0
// arguments as Zoko_DisableAds and with 1 as ads_disable, and F_UrlOpenExt serves names with 2 and
// with 3. A function shared by several rows therefore has to cope with each count listed for it.
// Two rows, analytics_event_ext and winphone_tile_cycle_images, hold -1, which is no real count
// and needs its own treatment by whoever compares counts. Row order is visible outside through
// Zoko_RegistrationAt, so a row inserted in the middle shifts the index of those after it.
constexpr BuiltinRegistration kRows[] = {
    // Virtual keys.
    {"Zoko_AddVirtualKey", F_VirtualKeyAdd, 5, 0},
    {"Zoko_DeleteVirtualKey", F_VirtualKeyDelete, 1, 0},
    {"Zoko_ShowVirtualKey", F_VirtualKeyShow, 1, 0},
    {"Zoko_HideVirtualKey", F_VirtualKeyHide, 1, 0},
    {"virtual_key_add", F_VirtualKeyAdd, 5, 0},
    {"virtual_key_delete", F_VirtualKeyDelete, 1, 0},
    {"virtual_key_show", F_VirtualKeyShow, 1, 0},
    {"virtual_key_hide", F_VirtualKeyHide, 1, 0},
    // Achievements.
    {"Zoko_LoginAchievements", F_AchievementLogin, 0, 0},
    {"Zoko_LogoutAchievements", F_AchievementLogout, 0, 0},
    {"Zoko_PostAchievement", F_AchievementPost, 2, 0},
    {"Zoko_PostScore", F_AchievementPostScore, 2, 0},
    {"Zoko_AchievementsAvailable", F_AchievementAvailable, 0, 0},
    {"achievement_available", F_AchievementAvailable, 0, 0},
    {"achievement_post_score", F_AchievementPostScore, 2, 0},
    {"achievement_post", F_AchievementPost, 2, 0},
    {"achievement_increment", F_AchievementIncrement, 2, 0},
    {"achievement_event", F_AchievementEvent, 1, 0},
    {"achievement_login", F_AchievementLogin, 0, 0},
    {"achievement_logout", F_AchievementLogout, 0, 0},
    {"achievement_reset", F_AchievementReset, 0, 0},
    {"achievement_show_achievements", F_AchievementShowAchievements, 0, 0},
    {"achievement_show", F_AchievementShow, 2, 0},
    {"achievement_show_leaderboards", F_AchievementShowLeaderboards, 0, 0},
    {"achievement_load_friends", F_AchievementLoadFriends, 0, 0},
    {"achievement_load_leaderboard", F_AchievementLoadLeaderboard, 4, 0},
    {"achievement_get_pic", F_AchievementGetPic, 1, 0},
    {"achievement_get_info", F_AchievementGetInfo, 1, 0},
    {"achievement_load_progress", F_AchievementLoadProgress, 0, 0},
    {"achievement_send_challenge", F_AchievementSendChallenge, 5, 0},
    {"achievement_get_challenges", F_AchievementGetChallenges, 0, 0},
    {"achievement_show_challenge_notifications", F_AchievementShowChallengeNotifications, 3, 0},
    // Cloud files.
    {"cloud_file_save", F_CloudFileSave, 2, 1},
    {"cloud_string_save", F_CloudStringSave, 2, 1},
    {"cloud_synchronise", F_CloudSynchronise, 0, 1},
    // URLs.
    {"Zoko_OpenURL", F_UrlOpen, 1, 0},
    {"Zoko_OpenURL_ext", F_UrlOpenExt, 2, 0},
    {"Zoko_OpenURL_full", F_UrlOpenExt, 3, 0},
    {"url_open", F_UrlOpen, 1, 0},
    {"url_open_ext", F_UrlOpenExt, 2, 0},
    {"url_open_full", F_UrlOpenExt, 3, 0},
    {"url_get_domain", F_UrlGetDomain, 1, 0},
    // Advertising, rating and clickables.
    {"Zoko_EnableAds", F_ZokoEnableAds, 5, 0},
    {"Zoko_DisableAds", F_AdsDisable, 0, 0},
    {"Zoko_LeaveRating", F_ShopLeaveRating, 4, 0},
    {"ads_enable", F_AdsEnable, 3, 0},
    {"ads_disable", F_AdsDisable, 1, 0},
    {"ads_event", F_AdsEvent, 1, 0},
    {"ads_event_preload", F_AdsEventPreload, 1, 0},
    {"ads_get_display_width", F_AdsGetDisplayWidth, 1, 0},
    {"ads_get_display_height", F_AdsGetDisplayHeight, 1, 0},
    {"ads_move", F_AdsMove, 3, 0},
    {"ads_interstitial_available", F_ReturnZero, 0, 0},
    {"ads_interstitial_display", F_ReturnZero, 0, 0},
    {"ads_engagement_available", F_ReturnZero, 1, 0},
    {"ads_engagement_launch", F_NoAnswer, 1, 0},
    {"ads_engagement_active", F_ReturnZero, 1, 0},
    {"ads_setup", F_AdsSetup, 2, 0},
    {"ads_set_reward_callback", F_NoAnswer, 1, 0},
    {"clickable_add", F_NoAnswer, 6, 0},
    {"clickable_add_ext", F_NoAnswer, 8, 0},
    {"clickable_change", F_NoAnswer, 4, 0},
    {"clickable_change_ext", F_NoAnswer, 5, 0},
    {"clickable_delete", F_NoAnswer, 1, 0},
    {"clickable_exists", F_NoAnswer, 1, 0},
    {"clickable_set_style", F_NoAnswer, 2, 0},
    {"shop_leave_rating", F_ShopLeaveRating, 4, 0},
    // System information.
    {"Zoko_GetTimer", F_GetTimer, 0, 0},
    {"Zoko_GetPlatform", F_GetPlatform, 0, 0},
    {"Zoko_GetDevice", F_GetDevice, 0, 0},
    {"Zoko_GetCPUDetails", F_GetCPUDetails, 0, 0},
    {"Zoko_GetConfig", F_OsGetConfig, 0, 0},
    {"get_timer", F_GetTimer, 0, 0},
    {"os_get_config", F_OsGetConfig, 0, 0},
    {"os_get_info", F_OsGetInfo, 0, 0},
    {"os_get_language", F_OsGetLanguage, 0, 0},
    {"os_get_region", F_OsGetRegion, 0, 0},
    {"os_request_permission", F_ReturnZero, 1, 0},
    {"os_check_permission", F_ReturnZero, 1, 0},
    {"code_is_compiled", F_ReturnOne, 0, 0},
    // Display.
    {"display_get_dpi_x", F_DisplayGetDpiX, 0, 0},
    {"display_get_dpi_y", F_DisplayGetDpiY, 0, 0},
    {"display_set_gui_size", F_DisplaySetGuiSize, 2, 0},
    {"display_get_gui_width", F_DisplayGetGuiWidth, 0, 0},
    {"display_get_gui_height", F_DisplayGetGuiHeight, 0, 0},
    {"display_set_gui_maximise", F_DisplaySetGuiMaximise, 2, 0},
    {"display_set_gui_maximize", F_DisplaySetGuiMaximise, 2, 0},
    // Social gaming network and achievement mapping.
    {"Zoko_OF_StartDashboard", F_OFStart, 0, 0},
    {"Zoko_OF_AddAchievement", F_AchievementMapAchievement, 2, 0},
    {"Zoko_OF_AddLeaderboard", F_AchievementMapLeaderboard, 3, 0},
    {"Zoko_OF_SendChallenge", F_OFSendChallenge, 3, 0},
    {"Zoko_OF_SendInvite", F_OFSendInvite, 1, 0},
    {"Zoko_OF_SendSocial", F_OFSendSocial, 3, 0},
    {"Zoko_OF_SetURL", F_OFSetURL, 1, 0},
    {"Zoko_OF_AcceptChallenge", F_OFAcceptChallenge, 0, 0},
    {"Zoko_OF_IsOnline", F_AchievementLoginStatus, 0, 0},
    {"Zoko_OF_SendChallengeResult", F_OFSendResult, 2, 0},
    {"openfeint_start", F_OFStart, 0, 0},
    {"achievement_map_achievement", F_AchievementMapAchievement, 2, 0},
    {"achievement_map_leaderboard", F_AchievementMapLeaderboard, 3, 0},
    {"openfeint_send_challenge", F_OFSendChallenge, 3, 0},
    {"openfeint_send_invite", F_OFSendInvite, 1, 0},
    {"openfeint_send_social", F_OFSendSocial, 3, 0},
    {"openfeint_set_url", F_OFSetURL, 1, 0},
    {"openfeint_accept_challenge", F_OFAcceptChallenge, 0, 0},
    {"achievement_login_status", F_AchievementLoginStatus, 0, 0},
    {"openfeint_send_result", F_OFSendResult, 2, 0},
    // Device mouse, tilt and keypad.
    {"Zoko_MouseCheckButton", F_DeviceMouseCheckButton, 2, 0},
    {"Zoko_MouseCheckButtonPressed", F_DeviceMouseCheckButtonPressed, 2, 0},
    {"Zoko_MouseCheckButtonReleased", F_DeviceMouseCheckButtonReleased, 2, 0},
    {"Zoko_MouseX", F_DeviceMouseX, 1, 0},
    {"Zoko_MouseY", F_DeviceMouseY, 1, 0},
    {"Zoko_MouseXRaw", F_DeviceMouseRawX, 1, 0},
    {"Zoko_MouseYRaw", F_DeviceMouseRawY, 1, 0},
    {"Zoko_GetTiltX", F_DeviceGetTiltX, 0, 0},
    {"Zoko_GetTiltY", F_DeviceGetTiltY, 0, 0},
    {"Zoko_GetTiltZ", F_DeviceGetTiltZ, 0, 0},
    {"Zoko_IsKeypadOpen", F_DeviceIsKeypadOpen, 0, 0},
    {"device_mouse_check_button", F_DeviceMouseCheckButton, 2, 0},
    {"device_mouse_check_button_pressed", F_DeviceMouseCheckButtonPressed, 2, 0},
    {"device_mouse_check_button_released", F_DeviceMouseCheckButtonReleased, 2, 0},
    {"device_mouse_x", F_DeviceMouseX, 1, 0},
    {"device_mouse_y", F_DeviceMouseY, 1, 0},
    {"device_mouse_raw_x", F_DeviceMouseRawX, 1, 0},
    {"device_mouse_raw_y", F_DeviceMouseRawY, 1, 0},
    {"device_mouse_x_to_gui", F_DeviceMouseXToGui, 1, 0},
    {"device_mouse_y_to_gui", F_DeviceMouseYToGui, 1, 0},
    {"device_get_tilt_x", F_DeviceGetTiltX, 0, 0},
    {"device_get_tilt_y", F_DeviceGetTiltY, 0, 0},
    {"device_get_tilt_z", F_DeviceGetTiltZ, 0, 0},
    {"device_is_keypad_open", F_DeviceIsKeypadOpen, 0, 0},
    // Social network.
    {"facebook_init", F_FacebookInit, 0, 0},
    {"facebook_login", F_FacebookLogin, 2, 0},
    {"facebook_status", F_FacebookStatus, 0, 0},
    {"facebook_graph_request", F_FacebookGraphRequest, 4, 0},
    {"facebook_dialog", F_FacebookDialog, 3, 0},
    {"facebook_logout", F_FacebookLogout, 0, 0},
    {"facebook_user_id", F_FacebookUserId, 0, 0},
    {"facebook_accesstoken", F_FacebookAccessToken, 0, 0},
    {"facebook_launch_offerwall", F_ReturnZero, 1, 0},
    {"facebook_post_message", F_FacebookPostMessage, 7, 0},
    {"facebook_send_invite", F_FacebookSendInvite, 5, 0},
    {"facebook_check_permission", F_FacebookPermission, 1, 0},
    {"facebook_request_read_permissions", F_FacebookPermission, 1, 0},
    {"facebook_request_publish_permissions", F_FacebookPermission, 1, 0},
    // Pause and focus.
    {"Zoko_OSPauseEvent", F_OsIsPaused, 0, 0},
    {"os_is_paused", F_OsIsPaused, 0, 0},
    {"window_has_focus", F_ReturnOne, 0, 0},
    // Text digests.
    {"base64_encode", F_Base64Encode, 1, 0},
    {"base64_decode", F_Base64Decode, 1, 0},
    {"md5_string_unicode", F_MD5StringUnicode, 1, 0},
    {"md5_string_utf8", F_MD5StringUTF8, 1, 0},
    {"md5_file", F_MD5File, 1, 0},
    {"sha1_string_unicode", F_SHA1StringUnicode, 1, 0},
    {"sha1_string_utf8", F_SHA1StringUTF8, 1, 0},
    {"sha1_file", F_SHA1File, 1, 0},
    // Network, power and orientation.
    {"os_is_network_connected", F_OsIsNetworkConnected, 0, 0},
    {"os_powersave_enable", F_OsPowersaveEnable, 1, 0},
    {"os_lock_orientation", F_OsLockOrientation, 1, 0},
    // Analytics.
    {"analytics_event", F_AnalyticsEvent, 1, 0},
    {"analytics_event_ext", F_AnalyticsEventExt, -1, 0},
    // Windows Phone tiles.
    {"winphone_tile_title", F_WinphoneTileText, 1, 0},
    {"winphone_tile_count", F_WinphoneTileUnset, 1, 0},
    {"winphone_tile_back_title", F_WinphoneTileText, 1, 0},
    {"winphone_tile_back_content", F_WinphoneTileText, 1, 0},
    {"winphone_tile_back_content_wide", F_WinphoneTileText, 1, 0},
    {"winphone_tile_front_image", F_WinphoneTileText, 1, 0},
    {"winphone_tile_front_image_small", F_WinphoneTileText, 1, 0},
    {"winphone_tile_front_image_wide", F_WinphoneTileText, 1, 0},
    {"winphone_tile_back_image", F_WinphoneTileText, 1, 0},
    {"winphone_tile_back_image_wide", F_WinphoneTileText, 1, 0},
    {"winphone_tile_background_color", F_WinphoneTileUnset, 1, 0},
    {"winphone_tile_background_colour", F_WinphoneTileUnset, 1, 0},
    {"winphone_tile_icon_image", F_WinphoneTileText, 1, 0},
    {"winphone_tile_small_icon_image", F_WinphoneTileText, 1, 0},
    {"winphone_tile_wide_content", F_WinphoneTileWideContent, 2, 0},
    {"winphone_tile_cycle_images", F_WinphoneTileCycleImages, -1, 0},
    {"winphone_tile_small_background_image", F_WinphoneTileText, 1, 0},
    // Release mode and application surface.
    {"lwl_release_mode", F_ReleaseMode, 1, 1},
    {"application_surface_draw_enable", F_ApplicationSurfaceDrawEnable, 1, 1},
    {"application_get_position", F_ApplicationGetPosition, 0, 0},
    {"application_surface_enable", F_ApplicationSurfaceEnable, 1, 1},
    {"application_surface_is_enabled", F_ApplicationSurfaceIsEnabled, 0, 1},
    // Player launch.
    {"zkw_player_run", F_PlayerRun, 4, 0},
    {"zkw_player_restarted", F_PlayerRestarted, 0, 0},
    {"zkw_player_launch_args", F_PlayerLaunchArgs, 0, 0},
    // Extension placeholders.
    {"extension_stubfunc_real", F_ExtensionStubReal, 0, 0},
    {"extension_stubfunc_string", F_ExtensionStubString, 0, 0},
};
// Taken from the array itself, so adding or removing a row needs no second edit and the table
// needs no closing null row. The division works only where kRows is visible as an array. On a
// plain pointer, such as the one Zoko_ConsoleNames returns, it would divide the size of a pointer,
// which is why that table comes with a count function. The cast brings the size_t result to the
// int32_t that the index arithmetic below uses.
constexpr int32_t kRowCount = static_cast<int32_t>(sizeof kRows / sizeof kRows[0]);

}  // namespace zoko_registration_detail

// The console-platform names (zoko_console_names.cpp).
int32_t Zoko_ConsoleNameCount();
// Points to the first row of a contiguous table that must hold at least Zoko_ConsoleNameCount()
// rows, because the code below indexes it up to that count minus one. Both functions are declared
// by hand here, so a changed signature at the definition has to be repeated in these lines. The
// rows have the same type as kRows, which lets both tables go through Function_AddTable and lets
// one reference stand for a row of either.
const BuiltinRegistration* Zoko_ConsoleNames();

// Called by InitZokoFunctions after the achievement cache is initialised and availability is set,
// and before the script-object operators are registered. zoko_library.cpp declares this function
// itself instead of taking it from the header, so a change of name or parameters must be made
// there too.
void Zoko_RegisterBuiltins() {
    namespace d = zoko_registration_detail;
    // The library's own names go in first and the console names second. Zoko_RegistrationAt
    // numbers the rows in the same sequence, so swapping these two calls without changing the
    // lookup would break the promise that indexes follow registration order.
    Function_AddTable(d::kRows, d::kRowCount);
    // The console rows arrive as pointer and count, since their array is not visible here. In the
    // numbering of Zoko_RegistrationAt they start directly after the last row of kRows,
    // extension_stubfunc_string.
    Function_AddTable(Zoko_ConsoleNames(), Zoko_ConsoleNameCount());
}

// The sum over both tables, and thus the exclusive upper limit for Zoko_RegistrationAt: valid
// indexes run from 0 to this value minus 1. A third table handed to Function_AddTable would have
// to be added here and in the lookup as well, or its names would be registered but never listed.
int32_t Zoko_RegistrationCount() { return zoko_registration_detail::kRowCount + Zoko_ConsoleNameCount(); }

// Presents the two tables as one list without building a joined copy. Index 0 gives
// Zoko_AddVirtualKey with 5 arguments, index kRowCount - 1 gives extension_stubfunc_string with 0,
// and index kRowCount gives the first console row. A caller can walk from 0 up to
// Zoko_RegistrationCount() and meets the rows in the order they were registered.
ZokoRegistration Zoko_RegistrationAt(int32_t index) {
    namespace d = zoko_registration_detail;
    // An index outside the list, negative ones included, gives a null name. Callers must test the
    // name and not the count, because 0 is also the genuine argument count of many rows, get_timer
    // among them. The check has to come before the next line, which indexes the tables without any
    // test of its own.
    if (index < 0 || index >= Zoko_RegistrationCount()) return {nullptr, 0};
    // The console table has its own numbering from 0, hence the subtraction: index kRowCount + 3
    // reads console row 3. Both arms of the conditional are const rows that already exist in a
    // table, so the reference binds to the row itself and no temporary is made.
    const BuiltinRegistration& r = index < d::kRowCount ? d::kRows[index] : Zoko_ConsoleNames()[index - d::kRowCount];
    // Only the name and the argument count leave this file; the function pointer and the flag stay
    // behind. The name is passed on as a pointer and its text is not copied. For rows of kRows it
    // points to a string literal, which lives as long as the program, so the caller must not free
    // it.
    return {r.name, r.argCount};
}
