// The platform shell's asynchronous request records: the record, the one list
// of requests under "HttpMutex", and queueing. The HTTP bridge, dialogs,
// buffer saves and loads and other producers fill this list; the game step's
// asynchronous phase empties it.
#pragma once
#include <cstdint>

class Mutex;

// Request states.
constexpr int32_t HTTP_REQ_PENDING = 1;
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
    int32_t m_httpStatus = 200;
    int32_t m_headerMap = -1;  // response header lines; destroyed with the record
    int32_t m_dialog = 0;
    uint8_t* m_pData = nullptr;  // memory manager, owned
    int32_t m_dataCapacity = 0;
    int32_t m_received = 0;  // data length: bytes received so far
    int32_t m_contentLength = -1;

    // A bare record, not linked (the caller queues it).
    HTTP_REQ_CONTEXT() = default;
    // A request: takes the next id, makes its header map and a data block of
    // the capacity filled with 0xFF, and links it into the list (at the end
    // when append is set, else at the head). Status pending.
    HTTP_REQ_CONTEXT(const char* url, int32_t capacity, THttpProcess process, THttpCallback cleanup, void* userData,
                     bool append);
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
// The id the next record will take (the counter is shared by every producer).
int32_t HttpRequests_PeekNextId();
// Takes the next id for a request that keeps no record here (advances the counter).
int32_t HttpRequests_TakeNextId();

// Queues a finished result carrying a map: the next asynchronous phase sets
// async_load to the map, raises (7, sub) and then destroys the map. Any
// thread. Answers 0 (queued), -1 for a map id below 0.
int32_t Async_PostMapEvent(int32_t mapId, int32_t sub);
// The same, and the buffer with that id is freed once the event has run.
int32_t Async_PostMapEventWithBuffer(int32_t mapId, int32_t sub, int32_t bufferId);

// Finishes every listed record with that id: status, header lines, final url
// and the body bytes (copied). An id no longer listed changes nothing.
void HttpRequest_Complete(const void* body, int32_t httpStatus, const char* headers, int32_t id, int32_t length,
                          const char* finalUrl);
// Adds "Key: value" lines (CR or LF separated) to the record's header map;
// the first value of a repeated key is kept.
void HttpRequest_ParseHeaders(HTTP_REQ_CONTEXT* record, const char* headers);
// Received bytes of a download: the record becomes "receiving", its data
// length grows by count, and a known content length (-1 unknown) is taken
// over, the data block growing to it with the bytes it holds kept.
void HttpRequest_Progress(int32_t id, int32_t count, int32_t contentLength);
