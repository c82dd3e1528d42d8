// The platform shell's asynchronous request records: the record, the one list
// of requests under "HttpMutex", and queueing. The HTTP bridge, dialogs and
// file loads of the shell fill this list; the game step's asynchronous phase
// empties it.
#pragma once
#include <cstdint>

class Mutex;

// Request states.
constexpr int32_t HTTP_REQ_IN_PROGRESS = 3;
constexpr int32_t HTTP_REQ_COMPLETE = 7;

struct HTTP_REQ_CONTEXT;
// Turns a finished request into its event: may set *asyncLoad to a map id;
// answers the event sub-kind (values below 60 raise nothing).
typedef int32_t (*THttpProcess)(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);
typedef void (*THttpCallback)(HTTP_REQ_CONTEXT* record);

struct HTTP_REQ_CONTEXT {
    HTTP_REQ_CONTEXT* m_pNext = nullptr;
    uint8_t m_active = 1;
    int32_t m_state = HTTP_REQ_IN_PROGRESS;
    THttpProcess m_pProcess = nullptr;
    THttpCallback m_pCleanup = nullptr;
    THttpCallback m_pPoll = nullptr;
    void* m_pUserData = nullptr;
    char* m_pURL = nullptr;  // memory manager, owned
    int32_t m_id = 0;
    int32_t m_received = 0;
    int32_t m_contentLength = -1;

    HTTP_REQ_CONTEXT() = default;
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;
};

// Head of the request list; read and changed only under HttpRequests_Mutex().
extern HTTP_REQ_CONTEXT* g_pHttpRequestHead;
// "HttpMutex", made on first use (any thread).
Mutex& HttpRequests_Mutex();
// Appends a record at the end of the list, under the mutex (any thread).
void HttpRequests_Queue(HTTP_REQ_CONTEXT* record);
// Destroys every record (shutdown), under the mutex.
void HttpRequests_FreeAll();

// Queues a finished result carrying a map: the next asynchronous phase sets
// async_load to the map, raises (7, sub) and then destroys the map. Any
// thread. Answers 0 (queued), -1 for a map id below 0.
int32_t Async_PostMapEvent(int32_t mapId, int32_t sub);
// The same, and the buffer with that id is freed once the event has run.
int32_t Async_PostMapEventWithBuffer(int32_t mapId, int32_t sub, int32_t bufferId);
