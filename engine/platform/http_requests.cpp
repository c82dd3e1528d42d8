// The asynchronous request list, "HttpMutex", posted map events and the
// completion of HTTP requests.
#include "platform/http_requests.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/memory_manager.h"
#include "base/mutex.h"
#include "data/buffer_table.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/event_maps.h"

// Keeps the linked list of asynchronous requests, which carries both HTTP transfers and event maps
// posted by other code. Constructing a record links it into the list and gives it an id; progress
// and completion calls then find it by that id and fill in its data, headers and state. A record's
// process function yields the event's map and sub-kind, and its cleanup function releases what the
// record still holds. Creating, queueing and freeing records happen under "HttpMutex".
HTTP_REQ_CONTEXT* g_pHttpRequestHead = nullptr;

namespace http_requests_detail {

// Shared by every producer; advanced under "HttpMutex".
int32_t g_nextId = 0;

// Null stays null, which posted maps rely on because they have no url. The destructor releases the
// copy with MemFree.
char* CopyText(const char* text) {
    if (text == nullptr) return nullptr;
    const size_t n = std::strlen(text);
    char* copy = static_cast<char*>(MemAlloc(n + 1));
    std::memcpy(copy, text, n + 1);
    return copy;
}

// A posted map: the map, the sub-kind and the buffer to free afterwards.
struct AsyncEventRecord {
    // -1 in map or buffer means there is nothing to release.
    int32_t map = -1;
    int32_t sub = 0;
    int32_t buffer = -1;
};

// The record of a posted map keeps its event record inline, so a record
// dropped without its cleanup leaks nothing.
struct AsyncEventRequest : HTTP_REQ_CONTEXT {
    using HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT;
    // m_pUserData is pointed at this member, so the callbacks can reach it although they receive
    // only the base type.
    AsyncEventRecord event;
};

// The buffer is left in the event record, so it lasts until AsyncEvent_Cleanup frees it.
int32_t AsyncEvent_Process(HTTP_REQ_CONTEXT* record, void* /*userData*/, int32_t* asyncLoad) {
    auto* e = static_cast<AsyncEventRecord*>(record->m_pUserData);
    *asyncLoad = e->map;
    // The taker owns the map from here (the dispatch destroys it after the
    // event), so the cleanup must not destroy a later map given the same id.
    e->map = -1;
    return e->sub;
}

void AsyncEvent_Cleanup(HTTP_REQ_CONTEXT* record) {
    auto* e = static_cast<AsyncEventRecord*>(record->m_pUserData);
    // Only a map never handed over (the record dropped at shutdown) is left.
    if (e->map >= 0) DS_DestroyMapById(e->map);
    e->map = -1;
    if (e->buffer >= 0) Buffer_Free(e->buffer);
    e->buffer = -1;
}

}  // namespace http_requests_detail

// Takes "HttpMutex" first and the data structure mutex second, as the destructor does. Code that
// needs both must keep this order, or two threads could each wait for the other.
HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* url, int32_t capacity, THttpProcess process, THttpCallback cleanup,
                                   void* userData, bool append) {
    Mutex& http = HttpRequests_Mutex();
    http.Lock();
    DS_LockMutex();
    if (capacity > 0) {
        m_pData = static_cast<uint8_t*>(MemAlloc(static_cast<uint64_t>(capacity)));
        // The fill leaves no zero byte in the block, so fresh data has no terminator and readers
        // must go by m_received.
        std::memset(m_pData, 0xFF, static_cast<size_t>(capacity));
        m_dataCapacity = capacity;
    }
    m_state = HTTP_REQ_PENDING;
    // Appended records keep the order in which they were posted, while the others go to the front.
    // With A listed, a new transfer B gives B, A, and a posted map C then gives B, A, C. An empty
    // list takes the second branch either way.
    if (append && g_pHttpRequestHead != nullptr) {
        HTTP_REQ_CONTEXT* last = g_pHttpRequestHead;
        while (last->m_pNext != nullptr) last = last->m_pNext;
        last->m_pNext = this;
    } else {
        m_pNext = g_pHttpRequestHead;
        g_pHttpRequestHead = this;
    }
    m_pProcess = process;
    m_pCleanup = cleanup;
    m_pUserData = userData;
    m_pURL = http_requests_detail::CopyText(url);
    // The number is drawn under the same lock that links the record, so no two records share an
    // id.
    m_id = http_requests_detail::g_nextId++;
    m_headerMap = DS_NewMap(0);
    DS_UnlockMutex();
    http.Unlock();
}

// Neither unlinks the record nor runs its cleanup function; the caller does both first, as
// HttpRequests_FreeAll shows. That function already holds the mutex when it deletes, so the mutex
// must let one thread lock it twice.
HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT() {
    Mutex& http = HttpRequests_Mutex();
    http.Lock();
    MemFree(m_pData);
    MemFree(m_pURL);
    if (m_headerMap >= 0) {
        DS_LockMutex();
        DS_DestroyMapSlot(m_headerMap);
        DS_UnlockMutex();
    }
    http.Unlock();
}

Mutex& HttpRequests_Mutex() {
    // Thread-safe construction on first use from any thread.
    static Mutex mutex("HttpMutex");
    return mutex;
}

// The record must not be in the list at this point: its next link is cleared, which would cut off
// everything behind a record still linked.
void HttpRequests_Queue(HTTP_REQ_CONTEXT* record) {
    if (record == nullptr) return;
    Mutex& m = HttpRequests_Mutex();
    m.Lock();
    record->m_pNext = nullptr;
    // Walking the links themselves rather than the records makes an empty list no special case,
    // since the first link is the head.
    HTTP_REQ_CONTEXT** tail = &g_pHttpRequestHead;
    while (*tail != nullptr) tail = &(*tail)->m_pNext;
    *tail = record;
    m.Unlock();
}

void HttpRequests_FreeAll() {
    Mutex& m = HttpRequests_Mutex();
    m.Lock();
    while (g_pHttpRequestHead != nullptr) {
        HTTP_REQ_CONTEXT* r = g_pHttpRequestHead;
        // The head moves on before the cleanup and the delete, so the list never points at a freed
        // record.
        g_pHttpRequestHead = r->m_pNext;
        if (r->m_pCleanup != nullptr) r->m_pCleanup(r);
        delete r;
    }
    m.Unlock();
}

// Reserves nothing: the same number goes to the next record created or the next
// HttpRequests_TakeNextId call.
int32_t HttpRequests_PeekNextId() { return http_requests_detail::g_nextId; }

// Gives out an id without a record. It comes from the counter the records use, so it cannot match
// the id of one of them.
int32_t HttpRequests_TakeNextId() {
    Mutex& m = HttpRequests_Mutex();
    m.Lock();
    const int32_t id = http_requests_detail::g_nextId++;
    m.Unlock();
    return id;
}

// On success the record takes over the map and the buffer. A negative map id is refused before
// that, so the buffer then remains the caller's.
int32_t Async_PostMapEventWithBuffer(int32_t mapId, int32_t sub, int32_t bufferId) {
    namespace d = http_requests_detail;
    if (mapId < 0) return -1;
    auto* record = new d::AsyncEventRequest(nullptr, 0, d::AsyncEvent_Process, d::AsyncEvent_Cleanup, nullptr, true);
    Mutex& m = HttpRequests_Mutex();
    m.Lock();
    record->event = d::AsyncEventRecord{mapId, sub, bufferId};
    // The address exists only once the record is built, so the constructor was given null.
    record->m_pUserData = &record->event;
    // No transfer will ever complete this record, so it is marked complete here, after the event
    // that AsyncEvent_Process reads is filled in.
    record->m_state = HTTP_REQ_COMPLETE;
    m.Unlock();
    return 0;
}

int32_t Async_PostMapEvent(int32_t mapId, int32_t sub) { return Async_PostMapEventWithBuffer(mapId, sub, -1); }

void HttpRequest_ParseHeaders(HTTP_REQ_CONTEXT* record, const char* headers) {
    if (record == nullptr || headers == nullptr) return;
    DsMutexGuard lock;
    CDS_Map* map = DS_GetMap(record->m_headerMap);
    if (map == nullptr) return;
    const char* p = headers;
    while (*p != '\0') {
        const size_t n = std::strcspn(p, "\r\n");
        const std::string line(p, n);
        p += n;
        while (*p == '\r' || *p == '\n') ++p;
        // Splits at the first ": ", so "Content-Type: text/html" gives "Content-Type" and
        // "text/html", and later colons stay in the value. Lines without the separator, such as
        // the status line, are skipped.
        const size_t sep = line.find(": ");
        if (sep == std::string::npos) continue;
        RValue key = RValue_MakeUndefined();
        RValue value = RValue_MakeUndefined();
        RValue_SetString(&key, line.substr(0, sep).c_str());
        RValue_SetString(&value, line.substr(sep + 2).c_str());
        map->Add(&key, &value);
        RValue_Release(&key);
        RValue_Release(&value);
    }
}

// An id that is not listed changes nothing. A null body or a negative length keeps the data and
// count already there, and a null finalUrl keeps the url.
void HttpRequest_Complete(const void* body, int32_t httpStatus, const char* headers, int32_t id, int32_t length,
                          const char* finalUrl) {
    for (HTTP_REQ_CONTEXT* r = g_pHttpRequestHead; r != nullptr; r = r->m_pNext) {
        if (r->m_id != id) continue;
        r->m_state = HTTP_REQ_COMPLETE;
        r->m_httpStatus = httpStatus;
        HttpRequest_ParseHeaders(r, headers);
        if (finalUrl != nullptr) {
            MemFree(r->m_pURL);
            r->m_pURL = http_requests_detail::CopyText(finalUrl);
        }
        if (body != nullptr && length >= 0) {
            // The block is replaced only when it is too small: a body of 200000 bytes does not fit
            // the starters' 131072, so 200001 are allocated.
            if (r->m_dataCapacity < length || r->m_pData == nullptr) {
                MemFree(r->m_pData);
                r->m_pData = static_cast<uint8_t*>(MemAlloc(static_cast<uint64_t>(length) + 1));
            }
            std::memcpy(r->m_pData, body, static_cast<size_t>(length));
            r->m_dataCapacity = length;
            // Replaces the running total from HttpRequest_Progress rather than adding to it.
            r->m_received = length;
        }
    }
}

// count is the number of bytes since the last call, and a negative contentLength means the length
// is not known. Only the count and the block size change here; the bytes themselves arrive through
// HttpRequest_Complete.
void HttpRequest_Progress(int32_t id, int32_t count, int32_t contentLength) {
    for (HTTP_REQ_CONTEXT* r = g_pHttpRequestHead; r != nullptr; r = r->m_pNext) {
        if (!r->m_active || r->m_id != id) continue;
        // Only a pending record moves on, so a completed one is not set back.
        if (r->m_state == HTTP_REQ_PENDING) r->m_state = HTTP_REQ_IN_PROGRESS;
        r->m_received += count;
        if (contentLength >= 0) r->m_contentLength = contentLength;
        if (r->m_dataCapacity < r->m_contentLength) {
            auto* block = static_cast<uint8_t*>(MemAlloc(static_cast<uint64_t>(r->m_contentLength)));
            // Only what the old block holds can be carried over: the count
            // received may already pass its capacity.
            int32_t keep = r->m_received < r->m_dataCapacity ? r->m_received : r->m_dataCapacity;
            if (keep > 0 && r->m_pData != nullptr) std::memcpy(block, r->m_pData, static_cast<size_t>(keep));
            MemFree(r->m_pData);
            r->m_pData = block;
            r->m_dataCapacity = r->m_contentLength;
        }
    }
}
