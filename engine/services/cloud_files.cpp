// Cloud saves: the file or text handed to the platform, and the result map.
#include "services/cloud_files.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/file_locations.h"
#include "base/memory_manager.h"
#include "data/event_maps.h"
#include "platform/http_requests.h"

namespace cloud_files_detail {

// Hands a file's content or a text to replaceable platform hooks and turns the finished request
// into a result map. A save call notes the next request id, runs the hook with Cloud_OnComplete as
// its completion step, and returns the id so that a script can match the later event. The hooks
// installed here do nothing, so the completion step runs only once a platform sets its own.
void SaveNothing(const char*, const char*, TCloudComplete) {}
void SynchroniseNothing(TCloudComplete) {}

}  // namespace cloud_files_detail

// Both hooks start out filled, and the calls below use them without a null test, so a replacement
// must fill both.
CloudPlatform g_CloudPlatform = {cloud_files_detail::SaveNothing, cloud_files_detail::SynchroniseNothing};

void CloudPlatform_Reset() {
    g_CloudPlatform = {cloud_files_detail::SaveNothing, cloud_files_detail::SynchroniseNothing};
}

int32_t Cloud_SaveFile(const char* name, const char* description) {
    // The save area's copy is the one the game changed; else the game's own.
    char* data = nullptr;
    int32_t size = 0;
    if (LoadSave_SaveFileExists(name)) {
        data = LoadSave_ReadPath(LoadSave_GetSavePath(name).c_str(), &size);
    } else if (LoadSave_BundleFileExists(name)) {
        data = LoadSave_ReadPath(LoadSave_GetBundlePath(name).c_str(), &size);
    } else {
        // A null name is replaced by an empty text because %s must not be given a null pointer.
        g_pDebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", name != nullptr ? name : "");
        return 0;
    }
    // The file can exist and still fail to read; the answer is then 0 as well, and the hook isn't
    // called.
    if (data == nullptr) {
        g_pDebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", name != nullptr ? name : "");
        return 0;
    }
    // The read block ends with a 0 byte beyond its size: the file as a text.
    const int32_t id = HttpRequests_PeekNextId();
    g_CloudPlatform.save(data, description, Cloud_OnComplete);
    // The block is released as soon as the hook returns, so a hook that works later must take its
    // own copy.
    MemFree(data);
    return id;
}

int32_t Cloud_SaveString(const char* data, const char* description) {
    // The id is read before the hook runs, since a request started inside the hook could move the
    // next id on.
    const int32_t id = HttpRequests_PeekNextId();
    g_CloudPlatform.save(data, description, Cloud_OnComplete);
    return id;
}

int32_t Cloud_Synchronise() {
    const int32_t id = HttpRequests_PeekNextId();
    g_CloudPlatform.synchronise(Cloud_OnComplete);
    return id;
}

int32_t Cloud_OnComplete(HTTP_REQ_CONTEXT* record, void*, int32_t* asyncLoad) {
    // A missing buffer or a negative count is treated as an empty reply.
    const int32_t received = record->m_pData != nullptr && record->m_received > 0 ? record->m_received : 0;
    // The bytes and two 0 bytes: the first text and the one after it always end.
    std::vector<char> copy(static_cast<size_t>(received) + 2, '\0');
    if (received > 0) std::memcpy(copy.data(), record->m_pData, static_cast<size_t>(received));
    const char* first = copy.data();
    // The reply may hold two texts in a row. For the 7 bytes "ok", 0, "data", second starts at
    // offset 3. For just "ok" the buffer has 4 bytes and offset 3 is the last 0, so second is
    // empty.
    const char* second = first + std::strlen(first) + 1;
    const int32_t status = record->m_httpStatus;
    const double id = record->m_id;
    // A typed null, so that the argument list receives a pointer and not an integer 0.
    const char* none = nullptr;
    int32_t map = -1;
    // The status decides where the texts go. Below 0 the first one is the error; at 0 the first is
    // the description and the second the result; above 0 the first is the result.
    if (status < 0) {
        map = CreateDsMap(5, "id", id, none, "errorString", 0.0, first, "resultString", 0.0, none, "status",
                          static_cast<double>(status), none, "description", 0.0, none);
    } else if (status == 0) {
        map = CreateDsMap(5, "id", id, none, "errorString", 0.0, none, "resultString", 0.0, second, "status", 0.0,
                          none, "description", 0.0, first);
    } else {
        map = CreateDsMap(5, "id", id, none, "errorString", 0.0, none, "resultString", 0.0, first, "status",
                          static_cast<double>(status), none, "description", 0.0, none);
    }
    // The caller may pass null when it doesn't want the map's id.
    if (asyncLoad != nullptr) *asyncLoad = map;
    return kCloudEvent;
}
