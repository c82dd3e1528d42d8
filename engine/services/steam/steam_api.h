// The narrow interface through which the Steam wrapper reaches the Steam
// client: the client's entry points (start-up, callback delivery, shutdown,
// callback and call-result registration) and the methods of the interfaces
// the wrapper calls (user, friends, utils, apps, remote storage, screenshots,
// UGC, user stats).
//
// The base class is the "not started" client: every method answers nothing
// (false, 0, an empty text, call handle 0) and no interface is offered. A
// client library adapter and the test double derive from it.
//
// Asynchronous methods answer a call handle (0: the call did not start); the
// result arrives later through the call result registered for that handle.
// Notices arrive through callbacks registered for their callback id. Both
// arrive only inside RunCallbacks, on the thread that calls it.
#pragma once
#include <cstdint>

#include "services/steam/steam_structs.h"

class CCallbackBase;

typedef void (*SteamWarningHook)(int32_t severity, const char* text);

class SteamApi {
public:
    virtual ~SteamApi() = default;

    // ---- Entry points ----
    virtual bool InitSafe() { return false; }
    virtual void RunCallbacks() {}
    virtual void Shutdown() {}
    virtual void RegisterCallback(CCallbackBase*, int32_t /*callbackId*/) {}
    virtual void UnregisterCallback(CCallbackBase*) {}
    virtual void RegisterCallResult(CCallbackBase*, SteamAPICall_t) {}
    virtual void UnregisterCallResult(CCallbackBase*, SteamAPICall_t) {}
    // The client interface: false when there is none.
    virtual bool HasClient() { return false; }
    // The interface with that version string, or null when the client does
    // not offer it. The wrapper calls the methods below through the pointer.
    virtual SteamApi* GetInterface(const char* /*version*/) { return nullptr; }
    virtual void SetWarningMessageHook(SteamWarningHook) {}

    // ---- User ----
    virtual bool BLoggedOn() { return false; }
    virtual uint64_t GetSteamID() { return 0; }

    // ---- Friends ----
    virtual void ActivateGameOverlay(const char*) {}
    virtual const char* GetPersonaName() { return ""; }
    // True when the name has to be fetched; false when it is at hand.
    virtual bool RequestUserInformation(uint64_t, bool /*namesOnly*/) { return false; }
    virtual const char* GetFriendPersonaName(uint64_t) { return ""; }
    virtual void ActivateGameOverlayToWebPage(const char*) {}
    virtual void ActivateGameOverlayToUser(const char*, uint64_t) {}
    virtual void ActivateGameOverlayToStore(uint32_t /*appId*/, int32_t /*flag*/) {}

    // ---- Utils ----
    virtual bool IsOverlayEnabled() { return false; }
    virtual uint32_t GetAppID() { return 0; }

    // ---- Apps ----
    virtual const char* GetCurrentGameLanguage() { return ""; }
    virtual const char* GetAvailableGameLanguages() { return ""; }

    // ---- Remote storage ----
    virtual bool IsCloudEnabledForApp() { return false; }
    virtual bool IsCloudEnabledForAccount() { return false; }
    virtual bool FilePersisted(const char*) { return false; }
    virtual bool GetQuota(int32_t* /*total*/, int32_t* /*available*/) { return false; }
    virtual bool FileForget(const char*) { return false; }
    virtual bool FileWrite(const char*, const void*, int32_t) { return false; }
    virtual bool SetSyncPlatforms(const char*, uint32_t /*platforms*/) { return false; }
    // Bytes read into data (at most size).
    virtual int32_t FileRead(const char*, void*, int32_t) { return 0; }
    virtual bool FileDelete(const char*) { return false; }
    virtual bool FileExists(const char*) { return false; }
    virtual int32_t GetFileSize(const char*) { return 0; }
    virtual SteamAPICall_t FileShare(const char*) { return 0; }
    virtual SteamAPICall_t PublishWorkshopFile(const char* /*file*/, const char* /*preview*/, uint32_t /*appId*/,
                                               const char* /*title*/, const char* /*description*/,
                                               int32_t /*visibility*/, const char* const* /*tags*/,
                                               int32_t /*tagCount*/, int32_t /*fileType*/) {
        return 0;
    }
    virtual SteamAPICall_t UGCDownloadToLocation(uint64_t /*ugcHandle*/, const char* /*path*/, uint32_t /*priority*/) {
        return 0;
    }

    // ---- Screenshots ----
    virtual void HookScreenshots(bool) {}
    virtual uint32_t AddScreenshotToLibrary(const char* /*path*/, const char* /*thumbnail*/, int32_t, int32_t) {
        return 0;
    }

    // ---- UGC ----
    virtual SteamAPICall_t CreateItem(uint32_t /*consumerAppId*/, int32_t /*fileType*/) { return 0; }
    virtual uint64_t StartItemUpdate(uint32_t /*appId*/, uint64_t /*item*/) { return 0; }
    virtual bool SetItemTitle(uint64_t, const char*) { return false; }
    virtual bool SetItemDescription(uint64_t, const char*) { return false; }
    virtual bool SetItemVisibility(uint64_t, int32_t) { return false; }
    virtual bool SetItemTags(uint64_t, const char* const* /*tags*/, int32_t /*count*/) { return false; }
    virtual bool SetItemContent(uint64_t, const char*) { return false; }
    virtual bool SetItemPreview(uint64_t, const char*) { return false; }
    virtual SteamAPICall_t SubmitItemUpdate(uint64_t, const char* /*changeNote*/) { return 0; }
    virtual int32_t GetItemUpdateProgress(uint64_t, uint64_t* processed, uint64_t* total) {
        *processed = *total = 0;
        return 0;
    }
    virtual SteamAPICall_t SubscribeItem(uint64_t) { return 0; }
    virtual SteamAPICall_t UnsubscribeItem(uint64_t) { return 0; }
    virtual uint32_t GetNumSubscribedItems() { return 0; }
    virtual uint32_t GetSubscribedItems(uint64_t* /*ids*/, uint32_t /*max*/) { return 0; }
    virtual uint32_t GetItemState(uint64_t) { return 0; }
    virtual bool GetItemInstallInfo(uint64_t, uint64_t* /*sizeOnDisk*/, char* /*folder*/, uint32_t /*folderSize*/,
                                    uint32_t* /*timeStamp*/) {
        return false;
    }
    virtual bool GetItemDownloadInfo(uint64_t, uint64_t* /*downloaded*/, uint64_t* /*total*/) { return false; }
    virtual SteamAPICall_t RequestUGCDetails(uint64_t, uint32_t /*maxAgeSeconds*/) { return 0; }
    virtual uint64_t CreateQueryUserUGCRequest(uint32_t /*accountId*/, int32_t /*listType*/, int32_t /*matchingType*/,
                                               int32_t /*sortOrder*/, uint32_t /*creatorAppId*/,
                                               uint32_t /*consumerAppId*/, uint32_t /*page*/) {
        return 0;
    }
    virtual uint64_t CreateQueryAllUGCRequest(int32_t /*queryType*/, int32_t /*matchingType*/,
                                              uint32_t /*creatorAppId*/, uint32_t /*consumerAppId*/,
                                              uint32_t /*page*/) {
        return 0;
    }
    virtual bool SetCloudFileNameFilter(uint64_t, const char*) { return false; }
    virtual bool SetMatchAnyTag(uint64_t, bool) { return false; }
    virtual bool SetSearchText(uint64_t, const char*) { return false; }
    virtual bool SetRankedByTrendDays(uint64_t, uint32_t) { return false; }
    virtual bool AddRequiredTag(uint64_t, const char*) { return false; }
    virtual bool AddExcludedTag(uint64_t, const char*) { return false; }
    virtual bool SetReturnLongDescription(uint64_t, bool) { return false; }
    virtual bool SetReturnTotalOnly(uint64_t, bool) { return false; }
    virtual bool SetAllowCachedResponse(uint64_t, uint32_t) { return false; }
    virtual SteamAPICall_t SendQueryUGCRequest(uint64_t) { return 0; }
    virtual bool GetQueryUGCResult(uint64_t, uint32_t /*index*/, SteamUGCDetails_t*) { return false; }
    virtual bool ReleaseQueryUGCRequest(uint64_t) { return false; }

    // ---- User stats ----
    virtual bool RequestCurrentStats() { return false; }
    virtual bool StoreStats() { return false; }
    virtual bool SetAchievement(const char*) { return false; }
    virtual bool GetAchievement(const char*, bool* achieved) {
        *achieved = false;
        return false;
    }
    virtual bool ClearAchievement(const char*) { return false; }
    virtual bool SetStat(const char*, int32_t) { return false; }
    virtual bool SetStat(const char*, float) { return false; }
    virtual bool UpdateAvgRateStat(const char*, float /*count*/, double /*seconds*/) { return false; }
    virtual bool GetStat(const char*, int32_t* value) {
        *value = 0;
        return false;
    }
    virtual bool GetStat(const char*, float* value) {
        *value = 0.0f;
        return false;
    }
    virtual bool ResetAllStats(bool /*achievementsToo*/) { return false; }
    virtual SteamAPICall_t FindLeaderboard(const char*) { return 0; }
    virtual SteamAPICall_t FindOrCreateLeaderboard(const char*, int32_t /*sortMethod*/, int32_t /*displayType*/) {
        return 0;
    }
    virtual const char* GetLeaderboardName(uint64_t) { return ""; }
    virtual SteamAPICall_t UploadLeaderboardScore(uint64_t /*board*/, int32_t /*method*/, int32_t /*score*/,
                                                  const int32_t* /*details*/, int32_t /*count*/) {
        return 0;
    }
    virtual SteamAPICall_t DownloadLeaderboardEntries(uint64_t /*board*/, int32_t /*type*/, int32_t /*start*/,
                                                      int32_t /*end*/) {
        return 0;
    }
    virtual bool GetDownloadedLeaderboardEntry(uint64_t /*entries*/, int32_t /*index*/, LeaderboardEntry_t*,
                                               int32_t* /*details*/, int32_t /*maxDetails*/) {
        return false;
    }
};
