// The asynchronous request list and "HttpMutex".
#include "platform/http_requests.h"

#include "base/memory_manager.h"
#include "base/mutex.h"
#include "data/buffer_table.h"

HTTP_REQ_CONTEXT* g_pHttpRequestHead = nullptr;

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT() { MemFree(m_pURL); }

Mutex& HttpRequests_Mutex() {
    // Thread-safe construction on first use from any thread.
    static Mutex mutex("HttpMutex");
    return mutex;
}

void HttpRequests_Queue(HTTP_REQ_CONTEXT* record) {
    if (record == nullptr) return;
    Mutex& m = HttpRequests_Mutex();
    m.Lock();
    record->m_pNext = nullptr;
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
        g_pHttpRequestHead = r->m_pNext;
        if (r->m_pCleanup != nullptr) r->m_pCleanup(r);
        delete r;
    }
    m.Unlock();
}

namespace http_requests_detail {

// A posted map result: its process step hands over the map and the sub-kind.
int32_t ProcessPostedMap(HTTP_REQ_CONTEXT* record, void* /*userData*/, int32_t* asyncLoad) {
    *asyncLoad = record->m_id;
    return record->m_received;
}

}  // namespace http_requests_detail

int32_t Async_PostMapEvent(int32_t mapId, int32_t sub) {
    if (mapId < 0) return -1;
    auto* record = new HTTP_REQ_CONTEXT();
    record->m_state = HTTP_REQ_COMPLETE;
    record->m_pProcess = http_requests_detail::ProcessPostedMap;
    // A posted result carries its map id and sub-kind in the id and count fields.
    record->m_id = mapId;
    record->m_received = sub;
    HttpRequests_Queue(record);
    return 0;
}

int32_t Async_PostMapEventWithBuffer(int32_t mapId, int32_t sub, int32_t bufferId) {
    if (mapId < 0) return -1;
    auto* record = new HTTP_REQ_CONTEXT();
    record->m_state = HTTP_REQ_COMPLETE;
    record->m_pProcess = http_requests_detail::ProcessPostedMap;
    record->m_id = mapId;
    record->m_received = sub;
    // The buffer id rides in the length field; the cleanup frees the buffer.
    record->m_contentLength = bufferId;
    record->m_pCleanup = [](HTTP_REQ_CONTEXT* r) { Buffer_Free(r->m_contentLength); };
    HttpRequests_Queue(record);
    return 0;
}
