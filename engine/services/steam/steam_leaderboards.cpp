// Leaderboards: a table of the boards looked up by name, requests waiting
// for a board's handle, score uploads and entry downloads. Uploads answer
// with a post id; downloads keep a request record in the shared request list
// whose process step builds the answer.
#include <algorithm>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/mutex.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/event_maps.h"
#include "platform/http_requests.h"
#include "services/steam/steam.h"
#include "services/steam/steam_callbacks.h"
#include "services/steam/steam_leaderboard_entries.h"
#include "services/steam/steam_services.h"

namespace steam_leaderboards_detail {

// Turns a board's name into a Steam handle and sends score uploads and entry downloads to that
// board. When the handle is known a request goes out at once; otherwise the name gets a record in
// g_boards, a search starts and the request waits in g_pending. The search result either stores
// the handle and sends what waits, or drops the waiting requests together with the record. Each
// answer comes back to a heap handler that deletes itself when its work is over. Handlers and
// waiting requests refer to boards by name and to request records by id, since both can vanish
// before the answer arrives.
constexpr size_t kNameMax = 127;
// Both method values go straight to Steam as its upload method, so they must keep Steam's own
// numbering: 1 keeps the better score, 2 replaces it.
constexpr int32_t kMethodKeepBest = 1;
constexpr int32_t kMethodForceUpdate = 2;

struct LeaderboardRecord {
    // Meaningful only once found is true; until then it stays 0.
    uint64_t handle = 0;
    std::string name;
    bool found = false;
    // Tells a record made by Steam_CreateLeaderboard from one made by Find. A record from a plain
    // search still lets one create request through; a second create for the same name is answered
    // without another call.
    bool createRequested = false;
};

struct PendingLeaderboardRequest {
    std::string name;
    bool upload = false;
    int32_t type = 0;
    int32_t score = 0;
    int32_t start = 0;
    int32_t end = 0;
    int32_t recordId = -1;  // the download's request record, looked up when needed
    int32_t postId = 0;
    std::vector<int32_t> details;
};

std::vector<LeaderboardRecord> g_boards;
// SendPending walks from the front, so of two uploads queued with post ids 1 and 2 for one board,
// 2 is sent first.
std::list<PendingLeaderboardRequest> g_pending;  // newest first
int32_t g_nextPostId = 1;

// Every name passes through here before it is stored or compared, so a 200-byte name is cut to 127
// bytes and later finds its record under the same cut form. A null name becomes the empty name.
std::string BoardName(const char* name) {
    std::string s = name != nullptr ? name : "";
    if (s.size() > kNameMax) s.resize(kNameMax);
    return s;
}

// The pointer is good only until g_boards changes: push_back may move the records, and a failed
// search moves the last one into the gap.
LeaderboardRecord* FindRecord(const std::string& name) {
    for (LeaderboardRecord& r : g_boards)
        if (r.name == name) return &r;
    return nullptr;
}

SteamApi* Stats() { return Steam_Interfaces().userStats; }

// Runs with the request list held; answers false when the record is gone.
template <typename F>
bool WithRecord(int32_t id, F change) {
    // The change runs with the mutex held, so a return inside it leaves only the lambda and the
    // unlock below still happens.
    Mutex& http = HttpRequests_Mutex();
    http.Lock();
    bool found = false;
    for (HTTP_REQ_CONTEXT* r = g_pHttpRequestHead; r != nullptr; r = r->m_pNext) {
        if (r->m_id != id) continue;
        change(r);
        found = true;
        break;
    }
    http.Unlock();
    return found;
}

class CLeaderboardUploadHandler {
public:
    explicit CLeaderboardUploadHandler(int32_t postId) : m_postId(postId) {
        // The handler registers itself with a function that casts the untyped pointer back to this
        // class, so that deleting it runs the right destructor, which also takes it off the list
        // again.
        Steam_TrackHandler(this, [](void* h) { delete static_cast<CLeaderboardUploadHandler*>(h); });
    }
    ~CLeaderboardUploadHandler() { Steam_UntrackHandler(this); }
    static void Start(int32_t postId, SteamAPICall_t call) {
        // Zero is Steam's invalid call handle. No result would follow, so a handler made for it
        // would never reach its own delete.
        if (call == 0) return;
        auto* h = new CLeaderboardUploadHandler(postId);
        h->m_result.Set(call, h, &CLeaderboardUploadHandler::OnResult);
    }
    void OnResult(LeaderboardScoreUploaded_t* r, bool ioFailure) {
        const std::string name = Stats() != nullptr ? Stats()->GetLeaderboardName(r->m_hSteamLeaderboard) : "";
        double success = 0.0;
        double updated = 0.0;
        // Both numbers stay 0 unless Steam reports success; updated is 1 only when the stored
        // score really changed, so success 1 with updated 0 means a better score was already
        // there.
        if (ioFailure) {
            g_pDebugConsole->Output("IO Error uploading score %d to \"%s\"\n", r->m_nScore, name.c_str());
        } else if (r->m_bSuccess) {
            success = 1.0;
            updated = r->m_bScoreChanged ? 1.0 : 0.0;
            g_pDebugConsole->Output(updated != 0.0 ? "uploaded score %d to lb %s - score was updated\n"
                                                   : "uploaded score %d to lb %s - score was not updated\n",
                                    r->m_nScore, name.c_str());
        } else {
            g_pDebugConsole->Output("Failed to upload score %d to \"%s\"\n", r->m_nScore, name.c_str());
        }
        const char* none = nullptr;
        // Each entry is a key, a number and a text, and numeric entries pass a null text. The
        // count of 6 must match the entries that follow.
        const int32_t map = CreateDsMap(6, "event_type", 0.0, "leaderboard_upload", "lb_name", 0.0, name.c_str(),
                                        "success", success, none, "updated", updated, none, "post_id",
                                        static_cast<double>(m_postId), none, "score",
                                        static_cast<double>(r->m_nScore), none);
        Steam_PostMap(map);
        // Must stay the last statement, because m_postId and m_result are gone after it.
        delete this;
    }

private:
    int32_t m_postId;
    CCallResult<LeaderboardScoreUploaded_t, CLeaderboardUploadHandler> m_result;
};

class CLeaderboardDownloadHandler {
public:
    explicit CLeaderboardDownloadHandler(int32_t id) : m_id(id) {
        Steam_TrackHandler(this, [](void* h) { delete static_cast<CLeaderboardDownloadHandler*>(h); });
    }
    ~CLeaderboardDownloadHandler() { Steam_UntrackHandler(this); }
    static void Start(int32_t id, SteamAPICall_t call) {
        if (call == 0) return;
        auto* h = new CLeaderboardDownloadHandler(id);
        h->m_result.Set(call, h, &CLeaderboardDownloadHandler::OnResult);
    }
    void OnResult(LeaderboardScoresDownloaded_t* r, bool ioFailure) {
        // The record is looked up by id at this point because it may have been removed while the
        // download ran. The state is set before the block is filled; holding the mutex across both
        // keeps other code that takes it from seeing one without the other.
        const bool found = WithRecord(m_id, [&](HTTP_REQ_CONTEXT* record) {
            record->m_state = HTTP_REQ_COMPLETE;
            record->m_httpStatus = 1;
            if (ioFailure) {
                // A failed transfer still completes the record, with status -1 in place of 1, and
                // leaves the block unfilled.
                record->m_httpStatus = -1;
                g_pDebugConsole->Output("Download leaderboard scores: IO Failure\n");
                return;
            }
            Steam_FillScoresBlock(record, r);
        });
        if (!found) g_pDebugConsole->Output("ERROR: failed to identify context for leaderboard download result\n");
        delete this;
    }

private:
    int32_t m_id;
    CCallResult<LeaderboardScoresDownloaded_t, CLeaderboardDownloadHandler> m_result;
};

// Sends each waiting request whose board has a handle, not just those of the board found last.
// Entries of boards still being searched stay in the list.
void SendPending() {
    for (auto it = g_pending.begin(); it != g_pending.end();) {
        const LeaderboardRecord* board = FindRecord(it->name);
        if (board == nullptr || !board->found) {
            ++it;
            continue;
        }
        const uint64_t handle = board->handle;
        if (it->upload) {
            g_pDebugConsole->Output("Sending queued LB post: %s, %d \n", Stats()->GetLeaderboardName(handle),
                                    it->score);
            CLeaderboardUploadHandler::Start(
                it->postId, Stats()->UploadLeaderboardScore(handle, kMethodKeepBest, it->score, it->details.data(),
                                                            static_cast<int32_t>(it->details.size())));
        } else {
            g_pDebugConsole->Output("Sending queued LB get: %s, %d, %d, %d, %d \n", it->name.c_str(), it->recordId,
                                    it->type, it->start, it->end);
            CLeaderboardDownloadHandler::Start(
                it->recordId, Stats()->DownloadLeaderboardEntries(handle, it->type, it->start, it->end));
        }
        // The entry leaves the list only after its call was made, since the upload reads the
        // details out of it. Erase hands back the next entry, so the loop does not advance by
        // itself here.
        it = g_pending.erase(it);
    }
}

// Ends the wait for a board that Steam does not know. Downloads are completed with status -1 so
// that their records do not stay open; uploads have no record and are dropped without an event.
void FailPending(const std::string& name) {
    for (auto it = g_pending.begin(); it != g_pending.end();) {
        if (it->name != name) {
            ++it;
            continue;
        }
        if (!it->upload) {
            WithRecord(it->recordId, [](HTTP_REQ_CONTEXT* record) {
                record->m_httpStatus = -1;
                record->m_state = HTTP_REQ_COMPLETE;
            });
        }
        it = g_pending.erase(it);
    }
}

class CLeaderboardFindHandler {
public:
    CLeaderboardFindHandler(std::string name, bool create, int32_t sortMethod, int32_t displayType)
        : m_name(std::move(name)), m_create(create), m_sortMethod(sortMethod), m_displayType(displayType) {
        Steam_TrackHandler(this, [](void* h) { delete static_cast<CLeaderboardFindHandler*>(h); });
    }
    ~CLeaderboardFindHandler() { Steam_UntrackHandler(this); }
    // A handler without a call is dropped: no answer would come.
    static void Start(const std::string& name, bool create, int32_t sortMethod, int32_t displayType) {
        auto* h = new CLeaderboardFindHandler(name, create, sortMethod, displayType);
        // Call has already tied m_result to the handler, so a refused search is undone by deleting
        // the whole handler.
        if (!h->Call()) delete h;
    }
    bool Call() {
        const SteamAPICall_t call = m_create
                                        ? Stats()->FindOrCreateLeaderboard(m_name.c_str(), m_sortMethod, m_displayType)
                                        : Stats()->FindLeaderboard(m_name.c_str());
        m_result.Set(call, this, &CLeaderboardFindHandler::OnResult);
        return call != 0;
    }
    void OnResult(LeaderboardFindResult_t* r, bool ioFailure) {
        // The record is searched for again by name, as it may have moved in g_boards since the
        // search began.
        LeaderboardRecord* board = FindRecord(m_name);
        if (board == nullptr) {
            g_pDebugConsole->Output("ERROR: failed to find entry for leaderboard: %s\n", m_name.c_str());
        } else if (ioFailure) {
            g_pDebugConsole->Output("IO Error finding leaderboard \"%s\" - retrying\n", m_name.c_str());
            // Each IO failure starts the same search again, with no limit on the number of tries;
            // the return keeps the handler alive for the next answer.
            if (Call()) return;  // the same handler waits for the repeated search
        } else if (r->m_bLeaderboardFound) {
            g_pDebugConsole->Output("found leaderboard: %s\n", m_name.c_str());
            board->handle = r->m_hSteamLeaderboard;
            // Must be set before SendPending, which skips boards that are not marked as found.
            board->found = true;
            SendPending();
        } else {
            g_pDebugConsole->Output("Failed to find leaderboard \"%s\"\n", m_name.c_str());
            FailPending(m_name);
            // The last record takes its place.
            *board = g_boards.back();
            // With boards A, B, C a failed A leaves C, B. Once the record is gone, the next
            // request for that name starts a new search.
            g_boards.pop_back();
        }
        delete this;
    }

private:
    std::string m_name;
    bool m_create;
    int32_t m_sortMethod;
    int32_t m_displayType;
    CCallResult<LeaderboardFindResult_t, CLeaderboardFindHandler> m_result;
};

// The board's handle, or false while it is being looked up.
bool Find(const std::string& name, uint64_t* handle) {
    if (LeaderboardRecord* board = FindRecord(name)) {
        *handle = board->handle;
        return board->found;
    }
    // The record is added along with the search: OnResult needs it to store the handle, and its
    // presence keeps a second request from starting another search. The two zeros are not used by
    // a plain search.
    g_boards.push_back(LeaderboardRecord{0, name, false, false});
    CLeaderboardFindHandler::Start(name, false, 0, 0);
    return false;
}

// Up to 256 bytes from the start of the buffer to its position, as 4-byte values.
std::vector<int32_t> ScoreDetails(int32_t bufferIndex) {
    std::vector<int32_t> details;
    if (bufferIndex < 0) return details;
    IBuffer* buffer = Buffer_Get(bufferIndex);
    if (buffer == nullptr) {
        g_pDebugConsole->Output("buffer index %d does not exist - no data will be uploaded\n", bufferIndex);
        return details;
    }
    // The position marks how much was written; the size caps it so the copy stays inside the
    // buffer.
    int32_t n = std::min(buffer->m_position, buffer->m_size);
    if (n <= 0 || buffer->m_pData == nullptr) return details;
    if (n > 256) {
        g_pDebugConsole->Output(
            "steam_upload_score_buffer: requested upload of %d bytes was truncated to max of 256 bytes\n", n);
        n = 256;
    }
    // Rounds up to whole values: 10 bytes give (10 + 3) / 4 = 3 values, and the last two bytes
    // stay 0. The maximum of 256 bytes gives 64 values.
    details.assign(static_cast<size_t>(n + 3) / 4, 0);
    std::memcpy(details.data(), buffer->m_pData, static_cast<size_t>(n));
    return details;
}

}  // namespace steam_leaderboards_detail

void Steam_Leaderboards_Init() {
    namespace d = steam_leaderboards_detail;
    d::g_boards.clear();
    // Room for 64 boards up front; more are allowed, at the cost of moving the records.
    d::g_boards.reserve(64);
    d::g_pending.clear();
    d::g_nextPostId = 1;
}

void Steam_Leaderboards_Shutdown() {
    namespace d = steam_leaderboards_detail;
    d::g_boards.clear();
    d::g_pending.clear();  // pending downloads get no answer
}

bool Steam_CreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType) {
    namespace d = steam_leaderboards_detail;
    if (!Steam_Interfaces().user->BLoggedOn()) {
        g_pDebugConsole->Output("Create leaderboard failed: must be logged on\n");
        return false;
    }
    const std::string board = d::BoardName(name);
    d::LeaderboardRecord* record = d::FindRecord(board);
    // True means the board is known or a create request was already made, not that Steam has
    // confirmed it.
    if (record != nullptr && (record->found || record->createRequested)) return true;
    if (record != nullptr) record->createRequested = true;
    else d::g_boards.push_back(d::LeaderboardRecord{0, board, false, true});
    d::CLeaderboardFindHandler::Start(board, true, sortMethod, displayType);
    return true;
}

int32_t Steam_UploadScore(const char* name, int32_t bufferIndex, bool force, int32_t score) {
    namespace d = steam_leaderboards_detail;
    if (!Steam_Interfaces().user->BLoggedOn()) {
        g_pDebugConsole->Output("Upload score failed: must be logged on\n");
        return -1;
    }
    std::vector<int32_t> details = d::ScoreDetails(bufferIndex);
    // The id is the same whether the upload goes out now or waits. An upload refused for a missing
    // logon returns -1 and uses up no id.
    const int32_t postId = d::g_nextPostId;
    const std::string board = d::BoardName(name);
    uint64_t handle = 0;
    if (d::Find(board, &handle)) {
        d::CLeaderboardUploadHandler::Start(
            postId, d::Stats()->UploadLeaderboardScore(handle, force ? d::kMethodForceUpdate : d::kMethodKeepBest,
                                                       score, details.data(), static_cast<int32_t>(details.size())));
    } else {
        d::PendingLeaderboardRequest p;
        p.name = board;
        p.upload = true;
        p.score = score;
        p.postId = postId;
        p.details = std::move(details);
        d::g_pending.push_front(std::move(p));
    }
    ++d::g_nextPostId;
    return postId;
}

int32_t Steam_DownloadScores(const char* name, int32_t type, int32_t start, int32_t end) {
    namespace d = steam_leaderboards_detail;
    if (!Steam_Interfaces().user->BLoggedOn()) {
        g_pDebugConsole->Output("Download scores failed: must be logged on\n");
        return -1;
    }
    // The record is made before the search so that its id exists for the handler or the waiting
    // request. The pointer is not kept: later access goes through WithRecord.
    auto* record = new HTTP_REQ_CONTEXT(nullptr, static_cast<int32_t>(sizeof(LeaderboardScoresBlock)),
                                        Steam_LeaderboardDownload_Process, nullptr, nullptr, false);
    const int32_t id = record->m_id;
    const std::string board = d::BoardName(name);
    uint64_t handle = 0;
    if (d::Find(board, &handle)) {
        d::CLeaderboardDownloadHandler::Start(id, d::Stats()->DownloadLeaderboardEntries(handle, type, start, end));
    } else {
        d::PendingLeaderboardRequest p;
        p.name = board;
        p.type = type;
        p.start = start;
        p.end = end;
        p.recordId = id;
        d::g_pending.push_front(std::move(p));
    }
    return id;
}
