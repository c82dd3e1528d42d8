// HTTP starters, result maps and the typed forms of the http_* built-ins.
#include "platform/http_load_save.h"

#include <cstdint>
#include <cstring>

#include "base/file_locations.h"
#include "base/memory_manager.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/event_maps.h"
#include "platform/http_bridge.h"

namespace http_load_save_detail {

// Starts HTTP requests for the game and, once a reply is in, turns the request record into a
// result map for the event. The typed forms check the url, choose one of the three Http_Result
// functions and pass it to a LoadSave starter, which creates the record and gives its id to the
// bridge. The user data must match the chosen function: nothing for text, an allocated path for a
// file, a buffer id for a buffer. This constant is each record's initial data block in bytes.
constexpr int32_t kCapacity = 0x20000;

// The copy comes from MemAlloc because Http_ResultFile releases it with MemFree. The text must not
// be null.
char* CopyText(const char* text) {
    const size_t n = std::strlen(text);
    char* copy = static_cast<char*>(MemAlloc(n + 1));
    std::memcpy(copy, text, n + 1);
    return copy;
}

// The received bytes up to the data length or the first zero byte.
std::string ReceivedText(const HTTP_REQ_CONTEXT* r) {
    if (r->m_pData == nullptr || r->m_received <= 0) return std::string();
    // HttpRequest_Progress raises the count on its own, so the count can exceed the block; the
    // smaller of the two bounds the read.
    const int32_t n = r->m_received < r->m_dataCapacity ? r->m_received : r->m_dataCapacity;
    const auto* bytes = reinterpret_cast<const char*>(r->m_pData);
    const void* zero = std::memchr(bytes, 0, static_cast<size_t>(n));
    return std::string(bytes, zero != nullptr ? static_cast<const char*>(zero) - bytes : n);
}

const char* Url(const HTTP_REQ_CONTEXT* r) { return r->m_pURL != nullptr ? r->m_pURL : ""; }

void AddReal(int32_t map, const char* key, double value) { DS_MapAddRealChecked(map, key, value); }

// The keys every result map shares.
int32_t CommonMap(const HTTP_REQ_CONTEXT* r) {
    // Each of the three entries is a key, a number and a text; a null text marks the entry as a
    // number.
    const int32_t map = CreateDsMap(3, "id", static_cast<double>(r->m_id), static_cast<const char*>(nullptr), "url",
                                    0.0, Url(r), "http_status", static_cast<double>(r->m_httpStatus),
                                    static_cast<const char*>(nullptr));
    // Only the id of the header map is stored. The record still owns that map and destroys it in
    // its destructor.
    AddReal(map, "response_headers", r->m_headerMap);
    return map;
}

bool HasCrLf(const char* text) { return std::strpbrk(text, "\r\n") != nullptr; }

}  // namespace http_load_save_detail

// The constructor puts the record into the request list, which keeps it from then on, so the
// pointer is not kept here. The bridge finds the record by id alone, which is why the record must
// exist before the transfer starts.
int32_t LoadSave_HttpGet(const char* url, THttpProcess process, THttpCallback cleanup, void* userData) {
    auto* r = new HTTP_REQ_CONTEXT(url, http_load_save_detail::kCapacity, process, cleanup, userData, false);
    const int32_t id = r->m_id;
    Mac_HttpGet(url, id);
    return id;
}

int32_t LoadSave_HttpPost(const char* url, const char* body, THttpProcess process, THttpCallback cleanup,
                          void* userData) {
    auto* r = new HTTP_REQ_CONTEXT(url, http_load_save_detail::kCapacity, process, cleanup, userData, false);
    const int32_t id = r->m_id;
    Mac_HttpPost(url, body, id);
    return id;
}

int32_t LoadSave_HttpRequest(const char* url, const char* method, const char* headers, const char* body,
                             THttpProcess process, THttpCallback cleanup, void* userData) {
    auto* r = new HTTP_REQ_CONTEXT(url, http_load_save_detail::kCapacity, process, cleanup, userData, false);
    const int32_t id = r->m_id;
    Mac_HttpRequest(url, method, headers, body, id);
    return id;
}

// Status depends on received bytes, not on the HTTP code: a 204 reply without a body gives status
// -1 with http_status 204, and a 404 with an error page gives status 0. The return value is the
// event's sub-kind, and the map goes out through asyncLoad.
int32_t Http_ResultText(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad) {
    namespace d = http_load_save_detail;
    const int32_t map = d::CommonMap(record);
    DS_MapAddTextChecked(map, "result", d::ReceivedText(record).c_str());
    d::AddReal(map, "status", record->m_received > 0 ? 0 : -1);
    *asyncLoad = map;
    if (userData != nullptr) {
        MemFree(userData);
        record->m_pUserData = nullptr;
    }
    return HTTP_EVENT;
}

// An empty reply still writes an empty file and gives status 0 if that succeeds. Status is -1 when
// the path is empty or the write fails.
int32_t Http_ResultFile(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad) {
    namespace d = http_load_save_detail;
    const char* path = userData != nullptr ? static_cast<const char*>(userData) : "";
    const size_t length = record->m_pData != nullptr && record->m_received > 0 ? static_cast<size_t>(record->m_received) : 0;
    const bool written = path[0] != '\0' && LoadSave_WriteFile(path, record->m_pData, length);
    const int32_t map = d::CommonMap(record);
    DS_MapAddTextChecked(map, "result", path);
    d::AddReal(map, "status", written ? 0 : -1);
    *asyncLoad = map;
    // path points into userData, so the release has to follow its last use above.
    MemFree(userData);
    record->m_pUserData = nullptr;
    return HTTP_EVENT;
}

// The id travels in the pointer value itself, so userData is never an address here and must not be
// passed to MemFree. When the buffer is gone, "result" is -1 while "status" still reports whether
// bytes arrived.
int32_t Http_ResultBuffer(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad) {
    namespace d = http_load_save_detail;
    // The buffer is found by id now: it may have been deleted since the start.
    const auto bufferId = static_cast<int32_t>(reinterpret_cast<intptr_t>(userData));
    IBuffer* buffer = Buffer_Get(bufferId);
    int32_t position = -1;
    if (buffer != nullptr) {
        if (record->m_received > 0 && record->m_pData != nullptr) {
            const int32_t end = buffer->CopyMemory(record->m_pData, record->m_received, 0, record->m_received,
                                                   buffer->m_position, true, false, false);
            // A negative answer from the copy leaves the position where it was.
            if (end >= 0) buffer->m_position = end;
        }
        position = buffer->m_position;
    }
    const int32_t map = d::CommonMap(record);
    d::AddReal(map, "result", position);
    d::AddReal(map, "contentLength", record->m_received);
    d::AddReal(map, "sizeDownloaded", record->m_received);
    d::AddReal(map, "status", record->m_received > 0 ? 0 : -1);
    *asyncLoad = map;
    record->m_pUserData = nullptr;
    return HTTP_EVENT;
}

bool Http_IsWebUrl(const char* url) {
    return url != nullptr && (std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0);
}

std::string Http_HeaderTextFromMap(int32_t mapId) {
    std::string text;
    // Held for the whole walk, since each step continues from the key of the current entry.
    DsMutexGuard lock;
    CDS_Map* map = DS_GetMap(mapId);
    if (map == nullptr) return text;
    for (const CDS_MapEntry* e = map->FindFirst(); e != nullptr; e = map->FindNext(&e->m_key)) {
        const char* key = RValue_GetString(&e->m_key);
        const char* value = RValue_GetString(&e->m_value);
        if (key == nullptr || value == nullptr) continue;
        if (http_load_save_detail::HasCrLf(key) || http_load_save_detail::HasCrLf(value)) continue;
        text += key;
        text += ": ";
        text += value;
        text += "\r\n";
    }
    return text;
}

// A refused url returns before any record exists, so no event follows an answer of -1.
int32_t Http_Get(const char* url) {
    if (!Http_IsWebUrl(url)) return -1;
    return LoadSave_HttpGet(url, Http_ResultText, nullptr, nullptr);
}

int32_t Http_PostString(const char* url, const char* body) {
    if (!Http_IsWebUrl(url)) return -1;
    return LoadSave_HttpPost(url, body != nullptr ? body : "", Http_ResultText, nullptr, nullptr);
}

int32_t Http_GetFile(const char* url, const char* localName) {
    if (!Http_IsWebUrl(url)) return -1;
    const std::string path = LoadSave_GetSavePath(localName != nullptr ? localName : "");
    // The directories are made before the transfer starts, so they are there when Http_ResultFile
    // writes. The url check comes first, so a refused url creates none.
    if (!path.empty()) File_CreateDirectoriesFor(path.c_str());
    return LoadSave_HttpGet(url, Http_ResultFile, nullptr, http_load_save_detail::CopyText(path.c_str()));
}

// Chooses one of three requests. A non-empty body is sent as it is; failing that, a buffer whose
// position is not 0 supplies the body, and in both cases the reply comes back as text. Otherwise
// no body is sent and the reply goes into the buffer.
int32_t Http_Request(const char* url, const char* method, int32_t headerMap, const char* body, int32_t bufferId) {
    const std::string headers = Http_HeaderTextFromMap(headerMap);
    if (!Http_IsWebUrl(url)) return -1;
    if (body != nullptr && body[0] != '\0')
        return LoadSave_HttpRequest(url, method, headers.c_str(), body, Http_ResultText, nullptr, nullptr);
    IBuffer* buffer = Buffer_Get(bufferId);
    if (buffer != nullptr && buffer->m_position != 0) {
        const auto* bytes = reinterpret_cast<const char*>(buffer->m_pData);
        std::string text;
        if (bytes != nullptr) {
            const void* zero = std::memchr(bytes, 0, static_cast<size_t>(buffer->m_size));
            // The position only selects this case. The text runs from the buffer's start to its
            // first zero byte, or through m_size when there is none.
            text.assign(bytes, zero != nullptr ? static_cast<const char*>(zero) - bytes : buffer->m_size);
        }
        return LoadSave_HttpRequest(url, method, headers.c_str(), text.c_str(), Http_ResultText, nullptr, nullptr);
    }
    // An id that names no buffer also ends up here; the request is still sent, and
    // Http_ResultBuffer then reports position -1.
    return LoadSave_HttpRequest(url, method, headers.c_str(), nullptr, Http_ResultBuffer, nullptr,
                                reinterpret_cast<void*>(static_cast<intptr_t>(bufferId)));
}
