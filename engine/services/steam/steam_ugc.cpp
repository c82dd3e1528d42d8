// Workshop items: start-up and notices, the allow-listing of installed item
// folders, and the requests that create, update, subscribe and download.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/memory_manager.h"
#include "data/ds_builders.h"
#include "data/event_maps.h"
#include "services/steam/steam_services.h"
#include "services/steam/steam_ugc_requests.h"

namespace steam_ugc_detail {

constexpr uint32_t kStateLegacy = 2;
constexpr uint32_t kStateInstalled = 4;
constexpr uint32_t kStateNeedsUpdate = 8;
constexpr uint32_t kStateDownloading = 16;
constexpr uint32_t kStateDownloadPending = 32;

const char* const kUpdateStatus[] = {"Invalid",         "PreparingConfig",      "PreparingContent",
                                     "UploadingContent", "UploadingPreviewFile", "CommittingChanges"};

SteamApi* Ugc() { return Steam_Interfaces().ugc; }

bool ForThisApp(uint32_t appId) {
    SteamApi* utils = Steam_Interfaces().utils;
    return utils != nullptr && appId == utils->GetAppID();
}

void PostNotice(const char* eventType, uint64_t item) {
    const int32_t map = CreateDsMap(1, "event_type", 0.0, eventType);
    DsMapAddInt64(map, "published_file_id", item);
    Steam_PostMap(map);
}

class CUGCCallbacks {
public:
    CUGCCallbacks()
        : m_subscribed(this, &CUGCCallbacks::OnSubscribed),
          m_unsubscribed(this, &CUGCCallbacks::OnUnsubscribed),
          m_installed(this, &CUGCCallbacks::OnInstalled) {}
    void OnSubscribed(RemoteStoragePublishedFileSubscribed_t* n) {
        if (!ForThisApp(n->m_nAppID)) return;
        g_pDebugConsole->Output("Steam UGC - an item was subscribed (%ld)\n", static_cast<long>(n->m_nPublishedFileId));
        PostNotice("ugc_item_subscribed", n->m_nPublishedFileId);
    }
    void OnUnsubscribed(RemoteStoragePublishedFileUnsubscribed_t* n) {
        if (!ForThisApp(n->m_nAppID)) return;
        g_pDebugConsole->Output("Steam UGC - an item was unsubscribed (%ld)\n",
                                static_cast<long>(n->m_nPublishedFileId));
        PostNotice("ugc_item_unsubscribed", n->m_nPublishedFileId);
    }
    void OnInstalled(ItemInstalled_t* n) {
        if (!ForThisApp(n->m_unAppID)) return;
        g_pDebugConsole->Output("SteamUGC - an item was installed (%x)\n",
                                static_cast<unsigned>(n->m_nPublishedFileId));
        Steam_UGC_WhitelistItem(n->m_nPublishedFileId);
        PostNotice("ugc_item_installed", n->m_nPublishedFileId);
    }
    CCallback<RemoteStoragePublishedFileSubscribed_t, CUGCCallbacks> m_subscribed;
    CCallback<RemoteStoragePublishedFileUnsubscribed_t, CUGCCallbacks> m_unsubscribed;
    CCallback<ItemInstalled_t, CUGCCallbacks> m_installed;
};

CUGCCallbacks* g_holder = nullptr;

bool IsFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A new map with "id", "event_type" and "result".
int32_t AnswerMap(int32_t id, const char* eventType, double result) {
    const char* none = nullptr;
    return CreateDsMap(3, "id", static_cast<double>(id), none, "event_type", 0.0, eventType, "result", result, none);
}

void AnswerDownload(const CUGCDownloadResultHandler& h, const RemoteStorageDownloadUGCResult_t* r, bool io) {
    const int32_t map = AnswerMap(h.m_id, "ugc_download", Steam_ResultCode(r->m_eResult, io));
    const std::string original(r->m_pchFileName, strnlen(r->m_pchFileName, sizeof r->m_pchFileName));
    DsMapAddString(map, "original_filename", original.c_str());
    DsMapAddString(map, "dest_filename", h.m_extra.c_str());
    DsMapAddInt64(map, "ugc_handle", r->m_hFile);
    Steam_PostMap(map);
}

void AnswerCreate(const CCreateItemResultHandler& h, const CreateItemResult_t* r, bool io) {
    const int32_t map = AnswerMap(h.m_id, "ugc_create_item", Steam_ResultCode(r->m_eResult, io));
    DsMapAddDouble(map, "legal_agreement_required", r->m_bUserNeedsToAcceptWorkshopLegalAgreement ? 1.0 : 0.0);
    DsMapAddInt64(map, "published_file_id", r->m_nPublishedFileId);
    Steam_PostMap(map);
}

void AnswerSubmit(const CSubmitItemUpdateResultHandler& h, const SubmitItemUpdateResult_t* r, bool io) {
    const int32_t map = AnswerMap(h.m_id, "ugc_update_item", Steam_ResultCode(r->m_eResult, io));
    DsMapAddDouble(map, "legal_agreement_required", r->m_bUserNeedsToAcceptWorkshopLegalAgreement ? 1.0 : 0.0);
    Steam_PostMap(map);
}

void AnswerSubscribe(const CSubscribeItemResultHandler& h, const RemoteStorageSubscribePublishedFileResult_t* r,
                     bool io) {
    const int32_t map = AnswerMap(h.m_id, "ugc_subscribe_item", Steam_ResultCode(r->m_eResult, io));
    DsMapAddInt64(map, "published_file_id", r->m_nPublishedFileId);
    Steam_PostMap(map);
}

void AnswerUnsubscribe(const CUnsubscribeItemResultHandler& h,
                       const RemoteStorageUnsubscribePublishedFileResult_t* r, bool io) {
    const int32_t map = AnswerMap(h.m_id, "ugc_unsubscribe_item", Steam_ResultCode(r->m_eResult, io));
    DsMapAddInt64(map, "published_file_id", r->m_nPublishedFileId);
    Steam_PostMap(map);
}

}  // namespace steam_ugc_detail

void Steam_UGC_WhitelistItem(uint64_t item) {
    SteamApi* ugc = steam_ugc_detail::Ugc();
    const uint32_t state = ugc->GetItemState(item);
    uint64_t size = 0;
    uint32_t stamp = 0;
    char folder[1024] = {};
    if (!ugc->GetItemInstallInfo(item, &size, folder, sizeof folder, &stamp)) return;
    folder[sizeof folder - 1] = '\0';
    std::string path = folder;
    if (state & steam_ugc_detail::kStateLegacy) {
        char* parent = File_GetPath(folder);
        path = parent != nullptr ? parent : "";
        MemFree(parent);
    }
    // Only a real folder below the root: a root or empty entry would admit
    // every path on the disk.
    const std::string full = LoadSave_GetFullPath(path.c_str());
    if (path.empty() || path[0] != '/' || full == "/") return;
    // Readable through the game-folder rule; the game never writes there.
    if (FilePathList_MatchPrefix(&g_FileReadList, full.c_str())) return;
    g_pDebugConsole->Output("Adding Workshop Item to whitelist: %s\n", path.c_str());
    FilePathList_Add(&g_FileReadList, path.c_str(), true);
}

void Steam_UGC_Init() {
    namespace d = steam_ugc_detail;
    delete d::g_holder;
    d::g_holder = new d::CUGCCallbacks();
    SteamApi* user = Steam_Interfaces().user;
    if (user != nullptr && user->BLoggedOn())
        g_pDebugConsole->Output("Logged in steam user id %ld\n", static_cast<long>(user->GetSteamID()));
    SteamApi* ugc = d::Ugc();
    if (ugc == nullptr) {
        g_pDebugConsole->Output("SteamUGC is NULL, stopping init\n");
        return;
    }
    const uint32_t n = ugc->GetNumSubscribedItems();
    g_pDebugConsole->Output("Found %d subscribed items\n", static_cast<int32_t>(n));
    if (n == 0) return;
    std::vector<uint64_t> ids(n);
    const uint32_t got = ugc->GetSubscribedItems(ids.data(), n);
    for (uint32_t i = 0; i < got && i < n; ++i) Steam_UGC_WhitelistItem(ids[i]);
}

void Steam_UGC_Shutdown() {
    namespace d = steam_ugc_detail;
    delete d::g_holder;
    d::g_holder = nullptr;
}

int32_t Steam_UGCDownload(uint64_t handle, const char* destination) {
    namespace d = steam_ugc_detail;
    // The name may come from another user's item: it must stay inside the
    // save folder.
    const std::string path = File_ResolveIn(File_GetSaveArea(), destination);
    if (path.empty() || path.size() > 2047) {
        g_pDebugConsole->Output("steam_ugc_download: destination %s is outside the save folder\n",
                                destination != nullptr ? destination : "");
        return -1;
    }
    auto* h = new CUGCDownloadResultHandler(Steam_NextRequestId(), d::AnswerDownload, destination);
    SteamApi* storage = Steam_Interfaces().remoteStorage;
    return CUGCDownloadResultHandler::Start(h, storage->UGCDownloadToLocation(handle, path.c_str(), 0));
}

int32_t Steam_UGCCreateItem(uint32_t consumerAppId, int32_t fileType) {
    auto* h = new CCreateItemResultHandler(Steam_NextRequestId(), steam_ugc_detail::AnswerCreate);
    return CCreateItemResultHandler::Start(h, steam_ugc_detail::Ugc()->CreateItem(consumerAppId, fileType));
}

int32_t Steam_UGCSubmitItemUpdate(uint64_t update, const char* changeNote) {
    auto* h = new CSubmitItemUpdateResultHandler(Steam_NextRequestId(), steam_ugc_detail::AnswerSubmit);
    return CSubmitItemUpdateResultHandler::Start(h, steam_ugc_detail::Ugc()->SubmitItemUpdate(update, changeNote));
}

int32_t Steam_UGCSubscribeItem(uint64_t item) {
    auto* h = new CSubscribeItemResultHandler(Steam_NextRequestId(), steam_ugc_detail::AnswerSubscribe);
    return CSubscribeItemResultHandler::Start(h, steam_ugc_detail::Ugc()->SubscribeItem(item));
}

int32_t Steam_UGCUnsubscribeItem(uint64_t item) {
    auto* h = new CUnsubscribeItemResultHandler(Steam_NextRequestId(), steam_ugc_detail::AnswerUnsubscribe);
    return CUnsubscribeItemResultHandler::Start(h, steam_ugc_detail::Ugc()->UnsubscribeItem(item));
}

bool Steam_UGCSetItemTags(uint64_t update, const std::vector<std::string>& tags) {
    if (tags.empty()) return false;
    std::vector<const char*> texts;
    for (const std::string& t : tags) texts.push_back(t.c_str());
    return steam_ugc_detail::Ugc()->SetItemTags(update, texts.data(), static_cast<int32_t>(texts.size()));
}

bool Steam_UGCSetItemContent(uint64_t update, const char* folder) {
    namespace d = steam_ugc_detail;
    std::string path = LoadSave_GetSavePath(folder);
    if (!d::IsFolder(path) || path.size() > 1023) {
        path = LoadSave_GetBundlePathAsGiven(folder);
        if (!d::IsFolder(path)) path = LoadSave_GetBundlePath(folder);
        if (!d::IsFolder(path) || path.size() > 1023) {
            g_pDebugConsole->Output("ERROR:failed to find content directory %s\n", folder != nullptr ? folder : "");
            return false;
        }
    }
    g_pDebugConsole->Output("Found content directory: %s\n", path.c_str());
    const bool ok = d::Ugc()->SetItemContent(update, path.c_str());
    g_pDebugConsole->Output("SetItemContent result=%d\n", ok ? 1 : 0);
    return ok;
}

bool Steam_UGCSetItemPreview(uint64_t update, const char* file) {
    const std::string path = Steam_FindLocalFile(file);
    if (path.empty()) {
        g_pDebugConsole->Output("ERROR:failed to find preview file %s\n", file != nullptr ? file : "");
        return false;
    }
    g_pDebugConsole->Output("found preview file: %s\n", path.c_str());
    const bool ok = steam_ugc_detail::Ugc()->SetItemPreview(update, path.c_str());
    g_pDebugConsole->Output("SetItemPreview result=%d\n", ok ? 1 : 0);
    return ok;
}

void Steam_UGCGetItemUpdateProgress(uint64_t update, int32_t map) {
    uint64_t processed = 0;
    uint64_t total = 0;
    const int32_t status = steam_ugc_detail::Ugc()->GetItemUpdateProgress(update, &processed, &total);
    if (map < 0) return;
    DsMapClear(map);
    DsMapAddDouble(map, "status_code", status);
    DsMapAddString(map, "status_string",
                   status >= 0 && status <= 5 ? steam_ugc_detail::kUpdateStatus[status] : "unknown");
    DsMapAddDouble(map, "bytes_processed", static_cast<double>(processed));
    DsMapAddDouble(map, "bytes_total", static_cast<double>(total));
}

int32_t Steam_UGCGetSubscribedItems(int32_t list) {
    SteamApi* ugc = steam_ugc_detail::Ugc();
    const uint32_t n = ugc->GetNumSubscribedItems();
    if (list < 0) return 0;
    DsListClear(list);
    if (n == 0) return 0;
    std::vector<uint64_t> ids(n);
    const uint32_t got = ugc->GetSubscribedItems(ids.data(), n);
    const uint32_t kept = got < n ? got : n;
    for (uint32_t i = 0; i < kept; ++i) DsListAddInt64(list, ids[i]);
    return static_cast<int32_t>(kept);
}

bool Steam_UGCGetItemInstallInfo(uint64_t item, int32_t map) {
    SteamApi* ugc = steam_ugc_detail::Ugc();
    const uint32_t state = ugc->GetItemState(item);
    uint64_t size = 0;
    uint32_t stamp = 0;
    char folder[512] = {};
    const bool ok = ugc->GetItemInstallInfo(item, &size, folder, sizeof folder, &stamp);
    folder[sizeof folder - 1] = '\0';
    if (map >= 0) {
        DsMapClear(map);
        if (ok) {
            DsMapAddDouble(map, "size_on_disk", static_cast<double>(size));
            DsMapAddDouble(map, "legacy_item", (state & steam_ugc_detail::kStateLegacy) ? 1.0 : 0.0);
            DsMapAddString(map, "folder", folder);
        }
    }
    if (ok) Steam_UGC_WhitelistItem(item);
    return ok;
}

bool Steam_UGCGetItemUpdateInfo(uint64_t item, int32_t map) {
    namespace d = steam_ugc_detail;
    SteamApi* ugc = d::Ugc();
    uint64_t downloaded = 0;
    uint64_t total = 0;
    const bool ok = ugc->GetItemDownloadInfo(item, &downloaded, &total);
    const uint32_t state = ugc->GetItemState(item);
    if (map < 0) return ok;
    DsMapClear(map);
    if (ok) {
        auto bit = [state](uint32_t b) { return (state & b) ? 1.0 : 0.0; };
        DsMapAddDouble(map, "needs_update", bit(d::kStateNeedsUpdate));
        DsMapAddDouble(map, "is_downloading", bit(d::kStateDownloading));
        DsMapAddDouble(map, "bytes_downloaded", static_cast<double>(downloaded));
        DsMapAddDouble(map, "bytes_total", static_cast<double>(total));
        DsMapAddDouble(map, "is_legacy", bit(d::kStateLegacy));
        DsMapAddDouble(map, "is_download_pending", bit(d::kStateDownloadPending));
        DsMapAddDouble(map, "is_installed", bit(d::kStateInstalled));
    }
    return ok;
}
