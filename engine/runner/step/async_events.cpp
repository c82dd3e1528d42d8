// The asynchronous phase and the queueing of map results.
#include "runner/step/async_events.h"

#include <algorithm>
#include <vector>

#include "base/mutex.h"
#include "data/ds_pools.h"
#include "data/event_maps.h"
#include "platform/http_bridge.h"
#include "platform/http_requests.h"
#include "world/game_state.h"
#include "runner/step/step_events.h"
#include "world/events.h"
#include "services/services_step.h"

namespace async_events_detail {

constexpr int32_t kHttpEvent = 62;

void DestroyAsyncMap() {
    if (g_AsyncLoadMap >= 0) DS_DestroyMapSlot(g_AsyncLoadMap);
    g_AsyncLoadMap = -1;
}

void Unlink(HTTP_REQ_CONTEXT* record) {
    for (HTTP_REQ_CONTEXT** at = &g_pHttpRequestHead; *at != nullptr; at = &(*at)->m_pNext) {
        if (*at == record) {
            *at = record->m_pNext;
            record->m_pNext = nullptr;
            return;
        }
    }
}

void Finish(HTTP_REQ_CONTEXT* record) {
    Unlink(record);
    g_AsyncLoadMap = -1;
    if (record->m_pProcess != nullptr) {
        const int32_t sub = record->m_pProcess(record, record->m_pUserData, &g_AsyncLoadMap);
        if (sub >= 60) Run_AsyncDispatch(sub);
    }
    DestroyAsyncMap();
    if (record->m_pCleanup != nullptr) record->m_pCleanup(record);
    delete record;
}

void Progress(HTTP_REQ_CONTEXT* record) {
    g_AsyncLoadMap = -1;
    if (record->m_pProcess == nullptr) return;
    g_AsyncLoadMap = CreateDsMap(5, "id", static_cast<double>(record->m_id), static_cast<const char*>(nullptr),
                                 "status", 1.0, static_cast<const char*>(nullptr), "url", 0.0,
                                 static_cast<const char*>(record->m_pURL != nullptr ? record->m_pURL : ""),
                                 "contentLength", static_cast<double>(record->m_contentLength),
                                 static_cast<const char*>(nullptr), "sizeDownloaded",
                                 static_cast<double>(record->m_received), static_cast<const char*>(nullptr));
    Run_AsyncDispatch(kHttpEvent);
    DestroyAsyncMap();
}

}  // namespace async_events_detail

bool Async_IsDispatchedSubKind(int32_t sub) {
    return (sub >= 60 && sub <= 64) || sub == 67 || (sub >= 69 && sub <= 75);
}

void Run_AsyncDispatch(int32_t sub) {
    if (!Async_IsDispatchedSubKind(sub)) return;
    const uint64_t stamp = EventPhase_Begin();
    EventPhase_ForEachListed(EVENT_OTHER, sub, stamp,
                             [sub](CInstance* i, CObject*) { PerformEventAsync(i, i, i->i_objindex, EVENT_OTHER, sub); });
}

void Run_AsyncEvents() {
    using namespace async_events_detail;
    Push_ProcessEvents();
    Services_RunDeferredScriptCalls();
    // Transfers report here, between passes, on the main thread.
    HttpBridge_Poll();
    Mutex& http = HttpRequests_Mutex();
    http.Lock();
    DS_LockMutex();
    // After each finished record the walk starts again at the head, so that
    // results posted by event code (appended at the end) arrive in this same
    // pass. A record is polled and reports progress only on its first visit
    // of the pass.
    std::vector<HTTP_REQ_CONTEXT*> visited;
    HTTP_REQ_CONTEXT* record = g_pHttpRequestHead;
    while (record != nullptr) {
        if (!record->m_active) {
            record = record->m_pNext;
            continue;
        }
        const bool first = std::find(visited.begin(), visited.end(), record) == visited.end();
        if (first) {
            visited.push_back(record);
            if (record->m_pPoll != nullptr) record->m_pPoll(record);
        }
        if (record->m_state == HTTP_REQ_COMPLETE) {
            // Its address may come back for a record made later in the pass.
            visited.erase(std::find(visited.begin(), visited.end(), record));
            Finish(record);
            record = g_pHttpRequestHead;
            continue;
        }
        if (first && record->m_state == HTTP_REQ_IN_PROGRESS) Progress(record);
        record = record->m_pNext;
    }
    DS_UnlockMutex();
    http.Unlock();
}
