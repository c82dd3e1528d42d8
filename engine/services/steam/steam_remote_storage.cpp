// Cloud files, sharing and the older workshop publish of a cloud file.
#include <cstring>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/file_locations.h"
#include "base/memory_manager.h"
#include "services/steam/steam.h"
#include "services/steam/steam_callbacks.h"
#include "services/steam/steam_services.h"

namespace steam_remote_storage_detail {

// Writes, reads and shares files in Steam's cloud storage and publishes a cloud file to the
// workshop. A publish first shares its file and, if given, its preview; each share has its own
// handler, and the last one to answer makes the publish call. Shared state for this sits in
// g_publish, which has room for one publish, while g_holder receives the publish result.
// Steam_RemoteStorage_Init has to create the holder first, since without it the shares end and no
// publish call follows.
constexpr uint32_t kAllPlatforms = 0xFFFFFFFFu;

class RemoteStorageCallbacks {
public:
    void OnPublished(RemoteStoragePublishFileResult_t* result, bool ioFailure);
    // Lives in the holder and not in a share handler, because the share handler deletes itself
    // right after the publish call is made.
    CCallResult<RemoteStoragePublishFileResult_t, RemoteStorageCallbacks> m_publish;
};

// One publish at a time.
struct PublishState {
    // Set when the shares start; cleared by the publish result, by the last share if one failed,
    // and by Init and Shutdown.
    bool inProgress = false;
    int32_t pendingShares = 0;
    // Stays set until the next publish, so a failed first share still counts when the second one
    // succeeds.
    bool shareFailed = false;
    // Own copies, because the publish call is made long after Steam_PublishWorkshopFile has
    // returned and the caller's texts may be gone.
    std::string file, preview, title, description;
};

RemoteStorageCallbacks* g_holder = nullptr;
PublishState g_publish;

class CFileShareResultHandler {
public:
    // Lets one handler class serve both uses: the caller of Share picks the method that receives
    // the result.
    typedef void (CFileShareResultHandler::*Step)(RemoteStorageFileShareResult_t*, bool);
    CFileShareResultHandler() {
        Steam_TrackHandler(this, [](void* h) { delete static_cast<CFileShareResultHandler*>(h); });
    }
    ~CFileShareResultHandler() { Steam_UntrackHandler(this); }
    void Start(SteamAPICall_t call, Step step) { m_result.Set(call, this, step); }
    // The share of steam_file_share: reported on the console only.
    void OnShared(RemoteStorageFileShareResult_t* result, bool ioFailure) {
        if (ioFailure) g_pDebugConsole->Output("File share failed : IO Failure\n");
        else if (result->m_eResult == kSteamResultOK) g_pDebugConsole->Output("File share success\n");
        else g_pDebugConsole->Output("File share failed with error: %d\n", result->m_eResult);
        delete this;
    }
    // A share of a publish: the publish starts once every share succeeded.
    void OnPublishShared(RemoteStorageFileShareResult_t* result, bool ioFailure) {
        PublishState& p = g_publish;
        if (result->m_eResult == kSteamResultOK && !ioFailure) {
            g_pDebugConsole->Output("File share success\n");
        } else {
            if (ioFailure) g_pDebugConsole->Output("File share failed: IO Failure\n");
            else g_pDebugConsole->Output("File share failed with error: %d\n", result->m_eResult);
            p.shareFailed = true;
        }
        // Holds the count before this answer. With a preview the first answer sees 2 and only
        // lowers the count; the second sees 1 and goes on. Without a preview the single answer
        // sees 1.
        const int32_t before = p.pendingShares--;
        if (before <= 1) {
            if (p.shareFailed) {
                // A failure is acted on only at the last answer. Freeing the state earlier would
                // let a new publish begin while an old share could still lower its count.
                p.inProgress = false;
            } else if (g_holder != nullptr) {
                SteamApi* storage = Steam_Interfaces().remoteStorage;
                SteamApi* utils = Steam_Interfaces().utils;
                const uint32_t appId = utils != nullptr ? utils->GetAppID() : 0;
                const SteamAPICall_t call = storage->PublishWorkshopFile(
                    p.file.c_str(), p.preview.c_str(), appId, p.title.c_str(), p.description.c_str(), 0, nullptr, 0,
                    0);
                g_holder->m_publish.Set(call, g_holder, &RemoteStorageCallbacks::OnPublished);
            }
        }
        delete this;
    }

private:
    CCallResult<RemoteStorageFileShareResult_t, CFileShareResultHandler> m_result;
};

void RemoteStorageCallbacks::OnPublished(RemoteStoragePublishFileResult_t* result, bool ioFailure) {
    if (result->m_eResult == kSteamResultOK && !ioFailure) g_pDebugConsole->Output("workshop publish success\n");
    else g_pDebugConsole->Output("Error publishing to workshop - error code %d\n", result->m_eResult);
    // Cleared on success and failure alike, so another publish can follow.
    g_publish.inProgress = false;
}

// Starts a share; the handler lives until its result (a handle of 0 never answers).
void Share(const char* name, CFileShareResultHandler::Step step) {
    auto* handler = new CFileShareResultHandler();
    const SteamAPICall_t call = Steam_Interfaces().remoteStorage->FileShare(name);
    // With no result to come, the handler would never delete itself, so it is removed here.
    if (call == 0) {
        delete handler;
        return;
    }
    handler->Start(call, step);
}

bool WriteAndSync(const char* name, const void* data, int32_t size) {
    SteamApi* storage = Steam_Interfaces().remoteStorage;
    storage->FileForget(name);
    // The sync platforms are set only after a successful write; a refused write leaves them alone
    // and answers false.
    if (!storage->FileWrite(name, data, size)) return false;
    storage->SetSyncPlatforms(name, kAllPlatforms);
    return true;
}

}  // namespace steam_remote_storage_detail

// A file in the save area wins over one of the same name in the bundle. An empty result means not
// found, and so does a path of 1024 bytes or more.
std::string Steam_FindLocalFile(const char* name) {
    std::string path;
    if (LoadSave_SaveFileExists(name)) path = LoadSave_GetSavePath(name);
    else if (LoadSave_BundleFileExists(name)) path = LoadSave_FindBundleFile(name);
    // Paths beyond the fixed length the client takes are not found.
    return path.size() <= 1023 ? path : std::string();
}

void Steam_RemoteStorage_Init() {
    namespace d = steam_remote_storage_detail;
    delete d::g_holder;
    d::g_holder = new d::RemoteStorageCallbacks();
    // Deleting the old holder drops its pending result, so OnPublished would not come to clear
    // this flag.
    d::g_publish.inProgress = false;
}

void Steam_RemoteStorage_Shutdown() {
    namespace d = steam_remote_storage_detail;
    delete d::g_holder;  // cancels a pending publish
    d::g_holder = nullptr;
    d::g_publish = d::PublishState{};
}

bool Steam_FileWrite(const char* name, const char* data, int32_t size) {
    // The client copies size bytes from the text: never more than it holds.
    const size_t held = data != nullptr ? std::strlen(data) : 0;
    // For the text "hello" a size of 3 writes "hel" and a size of 6 is refused, since the closing
    // 0 byte is not counted. Null data passes only with size 0 and writes an empty file.
    if (size < 0 || static_cast<size_t>(size) > held) {
        g_pDebugConsole->Output("steam_file_write: size %d is larger than the data (%zu bytes)\n", size, held);
        return false;
    }
    return steam_remote_storage_detail::WriteAndSync(name, data != nullptr ? data : "", size);
}

bool Steam_FileWriteFile(const char* cloudName, const char* localName) {
    const std::string path = Steam_FindLocalFile(localName);
    if (path.empty()) {
        g_pDebugConsole->Output("Failed to find local file %s\n", localName != nullptr ? localName : "");
        return false;
    }
    int32_t size = 0;
    char* block = LoadSave_ReadPath(path.c_str(), &size);
    if (block == nullptr) {
        g_pDebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return false;
    }
    const bool ok = steam_remote_storage_detail::WriteAndSync(cloudName, block, size);
    // The block belongs to this function and is freed whether or not the write succeeded.
    MemFree(block);
    return ok;
}

std::string Steam_FileRead(const char* name) {
    SteamApi* storage = Steam_Interfaces().remoteStorage;
    if (!storage->FileExists(name)) {
        g_pDebugConsole->Output("File read failed: file does not exist\n");
        return {};
    }
    const int32_t size = storage->GetFileSize(name);
    if (size <= 0) return {};
    // One byte more than the file, kept 0, so a file of 5 bytes without a 0 still ends as text.
    std::vector<char> block(static_cast<size_t>(size) + 1, '\0');
    // A short read gives an empty text, not a partial one; the caller cannot tell it from an empty
    // or missing file.
    if (storage->FileRead(name, block.data(), size) != size) return {};
    return std::string(block.data());  // a 0 byte inside ends the text
}

double Steam_GetQuota(bool total) {
    int32_t all = 0;
    int32_t available = 0;
    // One call fills both numbers; a failed call gives 0 for either.
    if (!Steam_Interfaces().remoteStorage->GetQuota(&all, &available)) return 0.0;
    return total ? all : available;
}

bool Steam_FileShare(const char* name) {
    namespace d = steam_remote_storage_detail;
    if (!Steam_Interfaces().user->BLoggedOn()) {
        g_pDebugConsole->Output("File share failed: must be logged on\n");
        return false;
    }
    if (!Steam_Interfaces().remoteStorage->FileExists(name)) {
        g_pDebugConsole->Output("File share failed: \"%s\" does not exist, must write first\n", name);
        return false;
    }
    g_pDebugConsole->Output("Uploading %s to cloud...\n", name);
    d::Share(name, &d::CFileShareResultHandler::OnShared);
    // True says the checks passed and the share was asked for; its outcome appears only on the
    // console.
    return true;
}

bool Steam_PublishWorkshopFile(const char* file, const char* preview, const char* title, const char* description) {
    namespace d = steam_remote_storage_detail;
    SteamApi* storage = Steam_Interfaces().remoteStorage;
    d::PublishState& p = d::g_publish;
    if (p.inProgress) {
        g_pDebugConsole->Output("Workshop publish already in progress...\n");
        return false;
    }
    const bool hasPreview = preview != nullptr && *preview != '\0';
    // An absent preview takes part as null and is skipped, so only names that were given must
    // exist in the cloud.
    for (const char* name : {file, hasPreview ? preview : nullptr}) {
        if (name != nullptr && !storage->FileExists(name)) {
            g_pDebugConsole->Output("Write file \"%s\" to remote storage first\n", name);
            return false;
        }
    }
    if (!Steam_Interfaces().user->BLoggedOn()) {
        g_pDebugConsole->Output("Workshop publish error - user must be logged on\n");
        return false;
    }
    g_pDebugConsole->Output("workshop publish - uploading to cloud...\n");
    // The count and flags are set before the first share starts, because the share results work on
    // them.
    p.pendingShares = hasPreview ? 2 : 1;
    p.inProgress = true;
    p.shareFailed = false;
    p.file = file;
    p.preview = hasPreview ? preview : "";
    p.title = title != nullptr ? title : "";
    p.description = description != nullptr ? description : "";
    d::Share(file, &d::CFileShareResultHandler::OnPublishShared);
    if (hasPreview) d::Share(preview, &d::CFileShareResultHandler::OnPublishShared);
    return true;
}
