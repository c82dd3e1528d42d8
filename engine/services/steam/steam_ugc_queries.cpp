// Workshop item details and queries: the item keys of an answer map, the
// details request, query creation and the query answer with its result list.
#include <cstring>
#include <string>

#include "data/ds_builders.h"
#include "data/event_maps.h"
#include "services/steam/steam_services.h"
#include "services/steam/steam_ugc_requests.h"

namespace steam_ugc_queries_detail {

// Sends workshop requests to Steam and turns each answer into an event map for the script. A send
// function makes a handler with a fresh request id and an answer function, passes it with Steam's
// call to Start, and returns the id. When the result arrives, the handler calls AnswerDetails or
// AnswerQuery, which posts a map carrying the same id, and then deletes itself. A query first
// needs a handle from one of the create functions; AnswerQuery releases that handle once the
// results are read, so it serves for one answered send.
template <size_t N>
std::string Text(const char (&field)[N]) {
    // strnlen stops at N, so a field that fills its whole array without a 0 byte is still read
    // within its bounds.
    return std::string(field, strnlen(field, N));
}

void AnswerDetails(const CRequestUGCDetailsResultHandler& h, const SteamUGCRequestUGCDetailsResult_t* r, bool io) {
    const char* none = nullptr;
    const double result = Steam_ResultCode(r->m_details.m_eResult, io);
    // Each entry is a key, a number and a text, with a null text for the numeric keys. The leading
    // count has to match the entries that follow.
    const int32_t map = CreateDsMap(4, "id", static_cast<double>(h.m_id), none, "event_type", 0.0,
                                    "ugc_item_details", "result", result, none, "cached_data",
                                    r->m_bCachedData ? 1.0 : 0.0, none);
    // An IO failure gives the code 0, which is not the OK code, so the item keys are then left out
    // and the script sees only the four keys above.
    if (result == kSteamResultOK) Steam_AddItemKeys(map, r->m_details);
    Steam_PostMap(map);
}

void AnswerQuery(const CQueryUGCResultHandler& h, const SteamUGCQueryCompleted_t* r, bool io) {
    const char* none = nullptr;
    const double result = Steam_ResultCode(r->m_eResult, io);
    const int32_t map = CreateDsMap(5, "id", static_cast<double>(h.m_id), none, "event_type", 0.0, "ugc_query",
                                    "result", result, none, "num_results",
                                    static_cast<double>(r->m_unNumResultsReturned), none, "total_matching",
                                    static_cast<double>(r->m_unTotalMatchingResults), none);
    // The handle has 64 bits, and a double holds whole numbers exactly only up to 2^53, so it goes
    // in as an integer.
    DsMapAddInt64(map, "ugc_query_handle", r->m_handle);
    DsMapAddDouble(map, "cached_data", r->m_bCachedData ? 1.0 : 0.0);
    SteamApi* ugc = Steam_Interfaces().ugc;
    // Without a success and at least one result the map has no "results_list" key at all, not an
    // empty list.
    if (result == kSteamResultOK && r->m_unNumResultsReturned > 0) {
        const int32_t list = DsListCreate();
        DsMapAddList(map, "results_list", list);
        // One item at a time: the details are large.
        auto* details = new SteamUGCDetails_t();
        for (uint32_t i = 0; i < r->m_unNumResultsReturned; ++i) {
            *details = SteamUGCDetails_t{};
            // An item that cannot be read is skipped, so the list may be shorter than
            // "num_results": with 3 returned and index 1 failing, it holds items 0 and 2 at
            // positions 0 and 1.
            if (!ugc->GetQueryUGCResult(r->m_handle, i, details)) continue;
            const int32_t item = DsMapCreate();
            Steam_AddItemKeys(item, *details);
            DsListAddMap(list, item);
        }
        delete details;
    }
    // Has to follow the loop, which reads the results through this handle. It also runs for failed
    // answers. The "ugc_query_handle" that the script receives is therefore already released.
    ugc->ReleaseQueryUGCRequest(r->m_handle);
    Steam_PostMap(map);
}

}  // namespace steam_ugc_queries_detail

// Shared by both answers: the details answer adds the keys to its event map, the query answer to a
// separate map for each item.
void Steam_AddItemKeys(int32_t map, const SteamUGCDetails_t& d) {
    using steam_ugc_queries_detail::Text;
    DsMapAddInt64(map, "published_file_id", d.m_nPublishedFileId);
    DsMapAddDouble(map, "result", d.m_eResult);
    DsMapAddDouble(map, "file_type", d.m_eFileType);
    DsMapAddDouble(map, "creator_app_id", d.m_nCreatorAppID);
    DsMapAddDouble(map, "consumer_app_id", d.m_nConsumerAppID);
    DsMapAddString(map, "title", Text(d.m_rgchTitle).c_str());
    DsMapAddString(map, "description", Text(d.m_rgchDescription).c_str());
    DsMapAddInt64(map, "steam_id_owner", d.m_ulSteamIDOwner);
    DsMapAddDouble(map, "time_created", d.m_rtimeCreated);
    DsMapAddDouble(map, "time_updated", d.m_rtimeUpdated);
    DsMapAddDouble(map, "time_added_to_user_list", d.m_rtimeAddedToUserList);
    DsMapAddDouble(map, "visibility", d.m_eVisibility);
    DsMapAddDouble(map, "banned", d.m_bBanned ? 1.0 : 0.0);
    DsMapAddDouble(map, "accepted_for_use", d.m_bAcceptedForUse ? 1.0 : 0.0);
    DsMapAddDouble(map, "tags_truncated", d.m_bTagsTruncated ? 1.0 : 0.0);
    DsMapAddString(map, "tags", Text(d.m_rgchTags).c_str());
    DsMapAddInt64(map, "handle_file", d.m_hFile);
    DsMapAddInt64(map, "handle_preview_file", d.m_hPreviewFile);
    DsMapAddString(map, "filename", Text(d.m_pchFileName).c_str());
    DsMapAddDouble(map, "file_size", d.m_nFileSize);
    DsMapAddDouble(map, "preview_file_size", d.m_nPreviewFileSize);
    DsMapAddString(map, "url", Text(d.m_rgchURL).c_str());
    DsMapAddDouble(map, "votes_up", d.m_unVotesUp);
    DsMapAddDouble(map, "votes_down", d.m_unVotesDown);
    DsMapAddDouble(map, "score", d.m_flScore);
    DsMapAddDouble(map, "num_children", d.m_unNumChildren);
    // The low 32 bits of a Steam id are the account id: 76561197960265729 is 0x0110000100000001
    // and gives 1.
    DsMapAddDouble(map, "account_id_owner", static_cast<uint32_t>(d.m_ulSteamIDOwner));
}

// maxAge is the age in seconds up to which Steam may answer from its cache; "cached_data" in the
// event tells whether it did. The id comes back even when no call was started, so it does not
// prove that an event will follow.
int32_t Steam_UGCRequestItemDetails(uint64_t item, uint32_t maxAge) {
    auto* h = new CRequestUGCDetailsResultHandler(Steam_NextRequestId(), steam_ugc_queries_detail::AnswerDetails);
    return CRequestUGCDetailsResultHandler::Start(h, Steam_Interfaces().ugc->RequestUGCDetails(item, maxAge));
}

int32_t Steam_UGCSendQuery(uint64_t query) {
    auto* h = new CQueryUGCResultHandler(Steam_NextRequestId(), steam_ugc_queries_detail::AnswerQuery);
    return CQueryUGCResultHandler::Start(h, Steam_Interfaces().ugc->SendQueryUGCRequest(query));
}

uint64_t Steam_UGCCreateQueryUser(int32_t listType, int32_t matchingType, int32_t sortOrder, int32_t page) {
    const SteamInterfaceContext& c = Steam_Interfaces();
    // The user query wants the 32-bit account id, not the whole Steam id; the cast keeps the low
    // half.
    const uint32_t account = static_cast<uint32_t>(c.user->GetSteamID());
    // The 0 stands in the creator app's place and the running game's id in the consumer app's.
    // Steam counts pages from 1.
    return c.ugc->CreateQueryUserUGCRequest(account, listType, matchingType, sortOrder, 0, c.utils->GetAppID(),
                                            static_cast<uint32_t>(page));
}

uint64_t Steam_UGCCreateQueryAll(int32_t queryType, int32_t matchingType, int32_t page) {
    const SteamInterfaceContext& c = Steam_Interfaces();
    return c.ugc->CreateQueryAllUGCRequest(queryType, matchingType, 0, c.utils->GetAppID(),
                                           static_cast<uint32_t>(page));
}
