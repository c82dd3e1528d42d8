// Shared by the steam_ built-in wrappers: the started test with the
// interfaces a built-in calls, and the functions of the registration table.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

// Gives the steam_ built-ins one common shape: a result slot to fill and an array of script
// arguments to read. A built-in first passes SteamBuiltinReady a mask of the interfaces it is
// about to use. On false the result already holds the not-started answer, so the built-in has to
// return at once without touching an interface. On true it converts its arguments, calls the Steam
// wrapper or an interface, and stores a number, a text or a 64-bit handle. CInstance is used here
// just as a pointer type, so a forward declaration is enough.
struct CInstance;

// Interfaces a built-in calls through.
enum SteamNeeds : uint32_t {
    // With no bits set only the started test remains, so a missing interface doesn't lead to the
    // not-started answer.
    kSteamNeedsNothing = 0,
    // Each interface has its own bit so that needs can be combined with |. User and Ugc together
    // are 1 | 64 = 65.
    kSteamNeedsUser = 1u << 0,
    kSteamNeedsFriends = 1u << 1,
    kSteamNeedsUtils = 1u << 2,
    kSteamNeedsApps = 1u << 3,
    kSteamNeedsStorage = 1u << 4,
    kSteamNeedsScreenshots = 1u << 5,
    kSteamNeedsUgc = 1u << 6,
    kSteamNeedsStats = 1u << 7,
};

// The answers of a built-in while Steam is not started.
enum class SteamNotStarted { MinusOne, Zero, EmptyText, Int64MinusOne };

// True when Steam is started and offers every needed interface; otherwise
// gives the not-started answer. Reads no argument.
bool SteamBuiltinReady(RValue* result, uint32_t needs, SteamNotStarted answer = SteamNotStarted::MinusOne);

// Serves for both declarations and definitions, which keeps the signature the same everywhere.
// Only r and a have names, so a body can't reach the calling instances or the argument count. The
// array is marked maybe_unused because some built-ins, such as the quota queries, take nothing
// from it.
#define STEAM_BUILTIN(name) \
    void name(RValue* r, CInstance*, CInstance*, int32_t, [[maybe_unused]] RValue* a)

// Overlay, persona and user queries.
STEAM_BUILTIN(F_SteamActivateOverlay);
STEAM_BUILTIN(F_SteamIsOverlayEnabled);
STEAM_BUILTIN(F_SteamIsOverlayActivated);
STEAM_BUILTIN(F_SteamGetPersonaName);
STEAM_BUILTIN(F_SteamInitialised);
STEAM_BUILTIN(F_SteamIsUserLoggedOn);
STEAM_BUILTIN(F_SteamGetUserSteamId);
STEAM_BUILTIN(F_SteamCurrentGameLanguage);
STEAM_BUILTIN(F_SteamAvailableLanguages);
STEAM_BUILTIN(F_SteamActivateOverlayBrowser);
STEAM_BUILTIN(F_SteamActivateOverlayUser);
STEAM_BUILTIN(F_SteamActivateOverlayStore);
STEAM_BUILTIN(F_SteamGetUserPersonaName);
STEAM_BUILTIN(F_SteamGetAppId);
STEAM_BUILTIN(F_SteamGetUserAccountId);

// Cloud files and screenshots.
STEAM_BUILTIN(F_SteamIsCloudEnabledForApp);
STEAM_BUILTIN(F_SteamIsCloudEnabledForAccount);
STEAM_BUILTIN(F_SteamFilePersisted);
STEAM_BUILTIN(F_SteamGetQuotaTotal);
STEAM_BUILTIN(F_SteamGetQuotaFree);
STEAM_BUILTIN(F_SteamFileWrite);
STEAM_BUILTIN(F_SteamFileWriteFile);
STEAM_BUILTIN(F_SteamFileRead);
STEAM_BUILTIN(F_SteamFileDelete);
STEAM_BUILTIN(F_SteamFileExists);
STEAM_BUILTIN(F_SteamFileSize);
STEAM_BUILTIN(F_SteamFileShare);
STEAM_BUILTIN(F_SteamPublishWorkshopFile);
STEAM_BUILTIN(F_SteamIsScreenshotRequested);
STEAM_BUILTIN(F_SteamSendScreenshot);

// Statistics, achievements and leaderboards.
STEAM_BUILTIN(F_SteamSetAchievement);
STEAM_BUILTIN(F_SteamGetAchievement);
STEAM_BUILTIN(F_SteamClearAchievement);
STEAM_BUILTIN(F_SteamSetStatInt);
STEAM_BUILTIN(F_SteamSetStatFloat);
STEAM_BUILTIN(F_SteamSetStatAvgRate);
STEAM_BUILTIN(F_SteamGetStatInt);
STEAM_BUILTIN(F_SteamGetStatFloat);
// Reads through the same float getter as F_SteamGetStatFloat; averages differ only in how they are
// set.
STEAM_BUILTIN(F_SteamGetStatAvgRate);
STEAM_BUILTIN(F_SteamResetAllStats);
STEAM_BUILTIN(F_SteamResetAllStatsAchievements);
STEAM_BUILTIN(F_SteamStatsReady);
STEAM_BUILTIN(F_SteamCreateLeaderboard);
STEAM_BUILTIN(F_SteamUploadScore);
// The Ext forms add a force flag as the last argument: index 2 here, index 3 in the buffer form.
STEAM_BUILTIN(F_SteamUploadScoreExt);
STEAM_BUILTIN(F_SteamUploadScoreBuffer);
STEAM_BUILTIN(F_SteamUploadScoreBufferExt);
STEAM_BUILTIN(F_SteamDownloadScores);
STEAM_BUILTIN(F_SteamDownloadScoresAroundUser);
// Takes only the board name, while the other two downloads also read a start and an end.
STEAM_BUILTIN(F_SteamDownloadFriendsScores);

// Workshop items.
STEAM_BUILTIN(F_SteamUGCDownload);
STEAM_BUILTIN(F_SteamUGCCreateItem);
// Answers an int64 update handle. The item setters and the submit call take it back as their first
// argument.
STEAM_BUILTIN(F_SteamUGCStartItemUpdate);
STEAM_BUILTIN(F_SteamUGCSetItemTitle);
STEAM_BUILTIN(F_SteamUGCSetItemDescription);
STEAM_BUILTIN(F_SteamUGCSetItemVisibility);
STEAM_BUILTIN(F_SteamUGCSetItemTags);
STEAM_BUILTIN(F_SteamUGCSetItemContent);
STEAM_BUILTIN(F_SteamUGCSetItemPreview);
STEAM_BUILTIN(F_SteamUGCSubmitItemUpdate);
STEAM_BUILTIN(F_SteamUGCGetItemUpdateProgress);
STEAM_BUILTIN(F_SteamUGCSubscribeItem);
STEAM_BUILTIN(F_SteamUGCUnsubscribeItem);
STEAM_BUILTIN(F_SteamUGCNumSubscribedItems);
STEAM_BUILTIN(F_SteamUGCGetSubscribedItems);
STEAM_BUILTIN(F_SteamUGCGetItemInstallInfo);
STEAM_BUILTIN(F_SteamUGCGetItemUpdateInfo);
STEAM_BUILTIN(F_SteamUGCRequestItemDetails);
STEAM_BUILTIN(F_SteamUGCCreateQueryUser);
// The Ex form takes the account and both app ids from the script, seven arguments instead of four.
STEAM_BUILTIN(F_SteamUGCCreateQueryUserEx);
STEAM_BUILTIN(F_SteamUGCCreateQueryAll);
// The Ex form adds the creator and consumer app ids, making five arguments instead of three.
STEAM_BUILTIN(F_SteamUGCCreateQueryAllEx);
STEAM_BUILTIN(F_SteamUGCQuerySetCloudFilenameFilter);
STEAM_BUILTIN(F_SteamUGCQuerySetMatchAnyTag);
STEAM_BUILTIN(F_SteamUGCQuerySetSearchText);
STEAM_BUILTIN(F_SteamUGCQuerySetRankedByTrendDays);
STEAM_BUILTIN(F_SteamUGCQueryAddRequiredTag);
STEAM_BUILTIN(F_SteamUGCQueryAddExcludedTag);
STEAM_BUILTIN(F_SteamUGCQuerySetReturnLongDescription);
STEAM_BUILTIN(F_SteamUGCQuerySetReturnTotalOnly);
STEAM_BUILTIN(F_SteamUGCQuerySetAllowCachedResponse);
// Takes the handle from one of the create-query built-ins, after the filters have been set on it.
STEAM_BUILTIN(F_SteamUGCSendQuery);

// A flag as the real 1 or 0.
inline double SteamFlag(bool b) { return b ? 1.0 : 0.0; }
// A text argument; "" when it has none.
const char* SteamText(const RValue* args, int32_t index);
