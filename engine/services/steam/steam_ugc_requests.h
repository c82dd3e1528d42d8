// The workshop's request handlers: one per request, holding the request id
// (and the download's destination name), deleted once its answer is posted.
#pragma once
#include <cstdint>
#include <string>

#include "services/steam/steam.h"
#include "services/steam/steam_callbacks.h"

template <class P>
class UgcRequestHandler {
public:
    // Builds and posts the answer map of one result.
    typedef void (*Answer)(const UgcRequestHandler& handler, const P* result, bool ioFailure);
    UgcRequestHandler(int32_t id, Answer answer, std::string extra = {})
        : m_id(id), m_extra(std::move(extra)), m_answer(answer) {
        Steam_TrackHandler(this, [](void* h) { delete static_cast<UgcRequestHandler*>(h); });
    }
    ~UgcRequestHandler() { Steam_UntrackHandler(this); }
    UgcRequestHandler(const UgcRequestHandler&) = delete;
    UgcRequestHandler& operator=(const UgcRequestHandler&) = delete;
    void OnResult(P* result, bool ioFailure) {
        m_answer(*this, result, ioFailure);
        delete this;
    }
    int32_t m_id;
    std::string m_extra;

    // Registers the call; without a call no answer ever comes and the
    // handler goes at once. Answers the request id.
    static int32_t Start(UgcRequestHandler* handler, SteamAPICall_t call) {
        const int32_t id = handler->m_id;
        if (call == 0) {
            delete handler;
            return id;
        }
        handler->m_result.Set(call, handler, &UgcRequestHandler::OnResult);
        return id;
    }

private:
    Answer m_answer;
    CCallResult<P, UgcRequestHandler> m_result;
};

using CUGCDownloadResultHandler = UgcRequestHandler<RemoteStorageDownloadUGCResult_t>;
using CCreateItemResultHandler = UgcRequestHandler<CreateItemResult_t>;
using CSubmitItemUpdateResultHandler = UgcRequestHandler<SubmitItemUpdateResult_t>;
using CSubscribeItemResultHandler = UgcRequestHandler<RemoteStorageSubscribePublishedFileResult_t>;
using CUnsubscribeItemResultHandler = UgcRequestHandler<RemoteStorageUnsubscribePublishedFileResult_t>;
using CRequestUGCDetailsResultHandler = UgcRequestHandler<SteamUGCRequestUGCDetailsResult_t>;
using CQueryUGCResultHandler = UgcRequestHandler<SteamUGCQueryCompleted_t>;

// The result code of an answer: 0 when it came with the IO-failure flag.
inline double Steam_ResultCode(int32_t result, bool ioFailure) { return ioFailure ? 0.0 : result; }
// Adds one item's keys to a map, in their fixed order.
void Steam_AddItemKeys(int32_t map, const SteamUGCDetails_t& details);
