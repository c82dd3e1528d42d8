// InitSteamFunctions: starts Steam, then registers every steam_ built-in in
// its fixed order with its argument count.
#include "gamedata/general_info.h"
#include "script/vm/builtin_functions.h"
#include "services/steam/builtins_steam.h"
#include "services/steam/steam.h"

namespace steam_registration_detail {

// Ties each steam_ name that scripts can call to the C++ function behind it, and hands the whole
// table to the script machine at startup. InitSteamFunctions settles the app id, starts Steam and
// then adds the table, in that order. The count and name functions read the same table, so what
// they report matches what gets registered. A row holds the script name, the function and the
// number of arguments; that number has to agree with what the function reads from its arguments.
// The position of a row is also its index for Steam_RegistrationName, so a row put in the middle
// shifts all later ones.
constexpr BuiltinRegistration kRows[] = {
    {"steam_activate_overlay", F_SteamActivateOverlay, 1, 0},
    {"steam_is_overlay_enabled", F_SteamIsOverlayEnabled, 0, 0},
    {"steam_is_overlay_activated", F_SteamIsOverlayActivated, 0, 0},
    {"steam_get_persona_name", F_SteamGetPersonaName, 0, 0},
    {"steam_initialised", F_SteamInitialised, 0, 0},
    {"steam_is_cloud_enabled_for_app", F_SteamIsCloudEnabledForApp, 0, 0},
    {"steam_is_cloud_enabled_for_account", F_SteamIsCloudEnabledForAccount, 0, 0},
    {"steam_file_persisted", F_SteamFilePersisted, 1, 0},
    {"steam_get_quota_total", F_SteamGetQuotaTotal, 0, 0},
    {"steam_get_quota_free", F_SteamGetQuotaFree, 0, 0},
    {"steam_file_write", F_SteamFileWrite, 3, 0},
    {"steam_file_write_file", F_SteamFileWriteFile, 2, 0},
    {"steam_file_read", F_SteamFileRead, 1, 0},
    {"steam_file_delete", F_SteamFileDelete, 1, 0},
    {"steam_file_exists", F_SteamFileExists, 1, 0},
    {"steam_file_size", F_SteamFileSize, 1, 0},
    {"steam_file_share", F_SteamFileShare, 1, 0},
    {"steam_publish_workshop_file", F_SteamPublishWorkshopFile, 4, 0},
    {"steam_is_screenshot_requested", F_SteamIsScreenshotRequested, 0, 0},
    {"steam_send_screenshot", F_SteamSendScreenshot, 3, 0},
    {"steam_is_user_logged_on", F_SteamIsUserLoggedOn, 0, 0},
    {"steam_get_user_steam_id", F_SteamGetUserSteamId, 0, 0},
    {"steam_current_game_language", F_SteamCurrentGameLanguage, 1, 0},
    {"steam_available_languages", F_SteamAvailableLanguages, 1, 0},
    {"steam_activate_overlay_browser", F_SteamActivateOverlayBrowser, 1, 0},
    {"steam_activate_overlay_user", F_SteamActivateOverlayUser, 2, 0},
    {"steam_activate_overlay_store", F_SteamActivateOverlayStore, 1, 0},
    {"steam_get_user_persona_name", F_SteamGetUserPersonaName, 1, 0},
    {"steam_set_achievement", F_SteamSetAchievement, 1, 0},
    {"steam_get_achievement", F_SteamGetAchievement, 1, 0},
    {"steam_clear_achievement", F_SteamClearAchievement, 1, 0},
    {"steam_set_stat_int", F_SteamSetStatInt, 2, 0},
    {"steam_set_stat_float", F_SteamSetStatFloat, 2, 0},
    {"steam_set_stat_avg_rate", F_SteamSetStatAvgRate, 3, 0},
    {"steam_get_stat_int", F_SteamGetStatInt, 1, 0},
    {"steam_get_stat_float", F_SteamGetStatFloat, 1, 0},
    {"steam_get_stat_avg_rate", F_SteamGetStatAvgRate, 1, 0},
    {"steam_reset_all_stats", F_SteamResetAllStats, 0, 0},
    {"steam_reset_all_stats_achievements", F_SteamResetAllStatsAchievements, 0, 0},
    {"steam_stats_ready", F_SteamStatsReady, 0, 0},
    {"steam_create_leaderboard", F_SteamCreateLeaderboard, 3, 0},
    {"steam_upload_score", F_SteamUploadScore, 2, 0},
    {"steam_download_scores_around_user", F_SteamDownloadScoresAroundUser, 3, 0},
    {"steam_download_scores", F_SteamDownloadScores, 3, 0},
    {"steam_download_friends_scores", F_SteamDownloadFriendsScores, 1, 0},
    {"steam_upload_score_buffer", F_SteamUploadScoreBuffer, 3, 0},
    {"steam_upload_score_ext", F_SteamUploadScoreExt, 3, 0},
    {"steam_upload_score_buffer_ext", F_SteamUploadScoreBufferExt, 4, 0},
    {"steam_get_app_id", F_SteamGetAppId, 0, 0},
    {"steam_get_user_account_id", F_SteamGetUserAccountId, 0, 0},
    {"steam_ugc_download", F_SteamUGCDownload, 2, 0},
    {"steam_ugc_create_item", F_SteamUGCCreateItem, 2, 0},
    {"steam_ugc_start_item_update", F_SteamUGCStartItemUpdate, 2, 0},
    {"steam_ugc_set_item_title", F_SteamUGCSetItemTitle, 2, 0},
    {"steam_ugc_set_item_description", F_SteamUGCSetItemDescription, 2, 0},
    {"steam_ugc_set_item_visibility", F_SteamUGCSetItemVisibility, 2, 0},
    {"steam_ugc_set_item_tags", F_SteamUGCSetItemTags, 2, 0},
    {"steam_ugc_set_item_content", F_SteamUGCSetItemContent, 2, 0},
    {"steam_ugc_set_item_preview", F_SteamUGCSetItemPreview, 2, 0},
    {"steam_ugc_submit_item_update", F_SteamUGCSubmitItemUpdate, 2, 0},
    {"steam_ugc_get_item_update_progress", F_SteamUGCGetItemUpdateProgress, 2, 0},
    {"steam_ugc_subscribe_item", F_SteamUGCSubscribeItem, 1, 0},
    {"steam_ugc_unsubscribe_item", F_SteamUGCUnsubscribeItem, 1, 0},
    {"steam_ugc_num_subscribed_items", F_SteamUGCNumSubscribedItems, 0, 0},
    {"steam_ugc_get_subscribed_items", F_SteamUGCGetSubscribedItems, 1, 0},
    {"steam_ugc_get_item_install_info", F_SteamUGCGetItemInstallInfo, 2, 0},
    {"steam_ugc_get_item_update_info", F_SteamUGCGetItemUpdateInfo, 2, 0},
    {"steam_ugc_request_item_details", F_SteamUGCRequestItemDetails, 2, 0},
    {"steam_ugc_create_query_user", F_SteamUGCCreateQueryUser, 4, 0},
    {"steam_ugc_create_query_user_ex", F_SteamUGCCreateQueryUserEx, 7, 0},
    {"steam_ugc_create_query_all", F_SteamUGCCreateQueryAll, 3, 0},
    {"steam_ugc_create_query_all_ex", F_SteamUGCCreateQueryAllEx, 5, 0},
    {"steam_ugc_query_set_cloud_filename_filter", F_SteamUGCQuerySetCloudFilenameFilter, 2, 0},
    {"steam_ugc_query_set_match_any_tag", F_SteamUGCQuerySetMatchAnyTag, 2, 0},
    {"steam_ugc_query_set_search_text", F_SteamUGCQuerySetSearchText, 2, 0},
    {"steam_ugc_query_set_ranked_by_trend_days", F_SteamUGCQuerySetRankedByTrendDays, 2, 0},
    {"steam_ugc_query_add_required_tag", F_SteamUGCQueryAddRequiredTag, 2, 0},
    {"steam_ugc_query_add_excluded_tag", F_SteamUGCQueryAddExcludedTag, 2, 0},
    {"steam_ugc_query_set_return_long_description", F_SteamUGCQuerySetReturnLongDescription, 2, 0},
    {"steam_ugc_query_set_return_total_only", F_SteamUGCQuerySetReturnTotalOnly, 2, 0},
    {"steam_ugc_query_set_allow_cached_response", F_SteamUGCQuerySetAllowCachedResponse, 2, 0},
    {"steam_ugc_send_query", F_SteamUGCSendQuery, 1, 0},
};

}  // namespace steam_registration_detail

// The count comes from the table itself, so adding or removing a row needs no change here or in
// InitSteamFunctions.
int32_t Steam_RegistrationCount() {
    // Divides the bytes of the whole array by the bytes of one row. This works because kRows is a
    // real array here; on a pointer to the rows the same expression would give a wrong number.
    return static_cast<int32_t>(sizeof steam_registration_detail::kRows / sizeof steam_registration_detail::kRows[0]);
}

// Gives the script name at a position in registration order. Index 0 gives
// "steam_activate_overlay"; the last valid index is the count minus 1, and both -1 and the count
// itself give null. The text is a literal in the table, so the caller must not free it and may
// keep the pointer.
const char* Steam_RegistrationName(int32_t index) {
    // The range test covers both ends before the row is read, as the conditional applies to the
    // whole && expression.
    return index >= 0 && index < Steam_RegistrationCount() ? steam_registration_detail::kRows[index].name : nullptr;
}

// The sign of the current app id decides its source. An id of -5 is left as it is, while 0 or any
// positive id is replaced by the one from the game data, so 0 is treated as not set by the key.
void InitSteamFunctions() {
    // An id from the bundle key (negative) wins over the game data's.
    if (Steam_GetAppId() >= 0) Steam_SetAppId(static_cast<int32_t>(g_GeneralInfo.steamAppId));
    // Runs after the id is settled, so the start already sees the final app id.
    Steam_Init();
    // Nothing here depends on whether Steam started: the table is added either way, so the names
    // are registered on a machine without Steam too. The table has static lifetime, so its rows
    // and name texts stay valid for as long as the program runs.
    Function_AddTable(steam_registration_detail::kRows, Steam_RegistrationCount());
}
