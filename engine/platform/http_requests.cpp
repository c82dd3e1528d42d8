// The asynchronous request list and "HttpMutex".
#include "platform/http_requests.h"

#include "base/memory_manager.h"
#include "base/mutex.h"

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
