// The typed operations behind the steam_ built-ins. Each runs only while
// Steam is started and the interfaces it names exist (the built-ins check
// that first and otherwise give their not-started answers).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Overlay, persona and user queries (friends, utils).
bool Steam_ActivateOverlay(int32_t dialog);
bool Steam_IsOverlayEnabled();
bool Steam_IsOverlayActivated();
const char* Steam_GetPersonaName();
// A request id; the "user_persona_name" answer follows when the name is at hand.
int32_t Steam_GetUserPersonaName(uint64_t steamId);

// Cloud files, sharing, publishing (remote storage, user, utils).
// The local file of a name: its save-area path, else its game-folder path, else "".
std::string Steam_FindLocalFile(const char* name);
// Refuses a size beyond the text's length (or below 0).
bool Steam_FileWrite(const char* name, const char* data, int32_t size);
bool Steam_FileWriteFile(const char* cloudName, const char* localName);
std::string Steam_FileRead(const char* name);
double Steam_GetQuota(bool total);
bool Steam_FileShare(const char* name);
bool Steam_PublishWorkshopFile(const char* file, const char* preview, const char* title, const char* description);

// Screenshots.
bool Steam_IsScreenshotRequested();
double Steam_SendScreenshot(const char* file, int32_t width, int32_t height);

// Workshop items (UGC). Request built-ins answer the request id.
void Steam_UGC_WhitelistItem(uint64_t item);
// -1 when the destination leaves the save folder.
int32_t Steam_UGCDownload(uint64_t handle, const char* destination);
int32_t Steam_UGCCreateItem(uint32_t consumerAppId, int32_t fileType);
int32_t Steam_UGCSubmitItemUpdate(uint64_t update, const char* changeNote);
int32_t Steam_UGCSubscribeItem(uint64_t item);
int32_t Steam_UGCUnsubscribeItem(uint64_t item);
int32_t Steam_UGCRequestItemDetails(uint64_t item, uint32_t maxAge);
int32_t Steam_UGCSendQuery(uint64_t query);
bool Steam_UGCSetItemTags(uint64_t update, const std::vector<std::string>& tags);
bool Steam_UGCSetItemContent(uint64_t update, const char* folder);
bool Steam_UGCSetItemPreview(uint64_t update, const char* file);
void Steam_UGCGetItemUpdateProgress(uint64_t update, int32_t map);
int32_t Steam_UGCGetSubscribedItems(int32_t list);
bool Steam_UGCGetItemInstallInfo(uint64_t item, int32_t map);
bool Steam_UGCGetItemUpdateInfo(uint64_t item, int32_t map);
uint64_t Steam_UGCCreateQueryUser(int32_t listType, int32_t matchingType, int32_t sortOrder, int32_t page);
uint64_t Steam_UGCCreateQueryAll(int32_t queryType, int32_t matchingType, int32_t page);

// Statistics and achievements (user stats): 0 answers until Steam has sent them.
bool Steam_StatsReady();
bool Steam_SetAchievement(const char* name);
bool Steam_GetAchievement(const char* name);
bool Steam_ClearAchievement(const char* name);
bool Steam_SetStatInt(const char* name, int32_t value);
bool Steam_SetStatFloat(const char* name, double value);
bool Steam_SetStatAvgRate(const char* name, double count, double seconds);
double Steam_GetStatInt(const char* name);
double Steam_GetStatFloat(const char* name);
bool Steam_ResetAllStats(bool achievementsToo);

// Leaderboards.
void Steam_Leaderboards_Init();
void Steam_Leaderboards_Shutdown();
bool Steam_CreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType);
// The post id, or -1 when the user is not logged on. bufferIndex -1: no details.
int32_t Steam_UploadScore(const char* name, int32_t bufferIndex, bool force, int32_t score);
// The request id, or -1. type: 0 global, 1 around the user, 2 friends.
int32_t Steam_DownloadScores(const char* name, int32_t type, int32_t start, int32_t end);
