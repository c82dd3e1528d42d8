// The answer of a leaderboard download: the result block kept in the
// request record, filled by the download result and turned into the
// "leaderboard_download" map with its JSON entries text.
#pragma once
#include <cstdint>
#include <string>

#include "services/steam/steam_structs.h"

struct HTTP_REQ_CONTEXT;

constexpr int32_t kLeaderboardMaxEntries = 100;
constexpr int32_t kLeaderboardMaxDetails = 64;

struct LeaderboardScoresBlock {
    uint64_t board;
    char name[128];
    int32_t count;  // kept entries, at most 100
    LeaderboardEntry_t entries[kLeaderboardMaxEntries];
    struct Details {
        int32_t count;  // at most 64
        int32_t values[kLeaderboardMaxDetails];
    } details[kLeaderboardMaxEntries];
};

// Fills the record's block from a download result (entries read from the client).
void Steam_FillScoresBlock(HTTP_REQ_CONTEXT* record, const LeaderboardScoresDownloaded_t* result);
// The process step of a finished download record: the map, event kind 69.
int32_t Steam_LeaderboardDownload_Process(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad);
// The entries text of a block; names through the lookup (the persona name of a Steam id).
std::string Steam_LeaderboardEntriesText(const LeaderboardScoresBlock& block,
                                         std::string (*personaName)(uint64_t steamId));
// Text as the inside of a JSON string: quote, backslash and control characters escaped.
void Steam_AppendJsonEscaped(std::string* out, const char* text);
