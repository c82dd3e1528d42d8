// Leaderboard download answers: the result block and the entries text.
#include "services/steam/steam_leaderboard_entries.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/base64.h"
#include "base/console.h"
#include "data/event_maps.h"
#include "platform/http_requests.h"
#include "services/steam/steam.h"

namespace steam_leaderboard_entries_detail {

// Returns a copy, so the text does not depend on the client's buffer. Without a started Steam, a
// friends interface or a name, the result is empty.
std::string PersonaName(uint64_t steamId) {
    SteamApi* friends = Steam_Interfaces().friends;
    const char* name = friends != nullptr && g_bSteamInitialised ? friends->GetFriendPersonaName(steamId) : nullptr;
    return name != nullptr ? name : "";
}

// The block of a record, or null when the record holds none of that size.
LeaderboardScoresBlock* BlockOf(HTTP_REQ_CONTEXT* record) {
    // The size test comes before the cast because the record's data is a plain buffer; one too
    // small would be read or written past its end.
    if (record->m_pData == nullptr || record->m_dataCapacity < static_cast<int32_t>(sizeof(LeaderboardScoresBlock)))
        return nullptr;
    return reinterpret_cast<LeaderboardScoresBlock*>(record->m_pData);
}

}  // namespace steam_leaderboard_entries_detail

// Appends to what is already there and adds no surrounding quotes; null text appends nothing.
void Steam_AppendJsonEscaped(std::string* out, const char* text) {
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        // As a signed char, a UTF-8 byte such as 0xC3 would be negative and fall under the 0x20
        // test below; unsigned, it is 195 and passes through unchanged.
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
            case '"': *out += "\\\""; break;
            case '\\': *out += "\\\\"; break;
            case '\b': *out += "\\b"; break;
            case '\f': *out += "\\f"; break;
            case '\n': *out += "\\n"; break;
            case '\r': *out += "\\r"; break;
            case '\t': *out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04x", c);
                    *out += code;
                } else {
                    *out += static_cast<char>(c);
                }
        }
    }
}

// Copies what the client holds for the result into the record, so that the later process step
// works from the block alone, apart from persona names. Without a block or a stats interface the
// record stays as it was.
void Steam_FillScoresBlock(HTTP_REQ_CONTEXT* record, const LeaderboardScoresDownloaded_t* result) {
    LeaderboardScoresBlock* block = steam_leaderboard_entries_detail::BlockOf(record);
    SteamApi* stats = Steam_Interfaces().userStats;
    if (block == nullptr || stats == nullptr) return;
    // Limits the loop below to the array: 250 reported entries become 100, and a negative count
    // becomes 0.
    block->count = std::clamp(result->m_cEntryCount, 0, kLeaderboardMaxEntries);
    block->board = result->m_hSteamLeaderboard;
    std::memset(block->name, 0, sizeof block->name);
    const char* name = stats->GetLeaderboardName(result->m_hSteamLeaderboard);
    // Copies at most 127 characters into the zeroed array, so a longer name is cut but still
    // terminated.
    std::strncpy(block->name, name != nullptr ? name : "", sizeof block->name - 1);
    g_pDebugConsole->Output("got scores for lb:%s %d entries\n", block->name, block->count);
    for (int32_t i = 0; i < block->count; ++i) {
        LeaderboardEntry_t& entry = block->entries[i];
        // Clears the slot first, so values of an earlier result do not remain if the client writes
        // nothing.
        entry = LeaderboardEntry_t{};
        stats->GetDownloadedLeaderboardEntry(result->m_hSteamLeaderboardEntries, i, &entry,
                                             block->details[i].values, kLeaderboardMaxDetails);
        // The entry may report more details than the 64 there is room for; 70 is stored as 64.
        block->details[i].count = std::clamp(entry.m_cDetails, 0, kLeaderboardMaxDetails);
    }
}

// Builds the text by hand from the block and the lookup. With no entries it is still a complete
// object with an empty array.
std::string Steam_LeaderboardEntriesText(const LeaderboardScoresBlock& block,
                                         std::string (*personaName)(uint64_t steamId)) {
    std::string text = "{\n\"entries\": [\n";
    const int32_t count = std::clamp(block.count, 0, kLeaderboardMaxEntries);
    for (int32_t i = 0; i < count; ++i) {
        const LeaderboardEntry_t& entry = block.entries[i];
        text += "{ \"name\":\"";
        Steam_AppendJsonEscaped(&text, personaName(entry.m_steamIDUser).c_str());
        char numbers[64];
        // Begins by closing the name's quote. Two 11-character integers bring the text to 44
        // characters at most, within the buffer.
        std::snprintf(numbers, sizeof numbers, "\" , \"score\":%d , \"rank\":%d", entry.m_nScore, entry.m_nGlobalRank);
        text += numbers;
        const int32_t details = std::clamp(block.details[i].count, 0, kLeaderboardMaxDetails);
        if (details > 0) {
            const int32_t bytes = details * 4;
            // Base64 turns every 3 bytes, rounded up, into 4 characters, plus a terminator: 2
            // details are 8 bytes, so 3 groups and 13 chars; 64 details need 345.
            std::vector<char> encoded(static_cast<size_t>((bytes + 2) / 3) * 4 + 1);
            Base64_Encode(block.details[i].values, bytes, encoded.data());
            text += ", \"data\":\"";
            text += encoded.data();
            text += "\"";
        }
        text += " }";
        // The last entry gets no comma, since JSON does not allow a trailing one.
        text += i + 1 < count ? ",\n" : "\n";
    }
    text += "]}";
    return text;
}

int32_t Steam_LeaderboardDownload_Process(HTTP_REQ_CONTEXT* record, void*, int32_t* asyncLoad) {
    const char* none = nullptr;
    const LeaderboardScoresBlock* block = steam_leaderboard_entries_detail::BlockOf(record);
    int32_t map = -1;
    // Failure gives a map with the same six keys, so scripts can read them either way; status is
    // -1 and the name, count and entries are the number 0.
    if (record->m_httpStatus < 0 || block == nullptr) {
        map = CreateDsMap(6, "event_type", 0.0, "leaderboard_download", "id", static_cast<double>(record->m_id), none,
                          "status", -1.0, none, "lb_name", 0.0, none, "num_entries", 0.0, none, "entries", 0.0, none);
    } else {
        const std::string entries =
            Steam_LeaderboardEntriesText(*block, steam_leaderboard_entries_detail::PersonaName);
        // The length is bounded by the array, so the copy stays inside it even without a
        // terminator.
        const std::string name(block->name, strnlen(block->name, sizeof block->name));
        map = CreateDsMap(6, "event_type", 0.0, "leaderboard_download", "id", static_cast<double>(record->m_id), none,
                          "status", 0.0, none, "lb_name", 0.0, name.c_str(), "num_entries",
                          static_cast<double>(std::clamp(block->count, 0, kLeaderboardMaxEntries)), none, "entries",
                          0.0, entries.c_str());
    }
    // The map goes out through the pointer, while the return value names the event kind it belongs
    // to.
    if (asyncLoad != nullptr) *asyncLoad = map;
    return kSteamAsyncEvent;
}
