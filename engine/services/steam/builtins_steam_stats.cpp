// steam_ built-ins of statistics, achievements and leaderboards.
#include "script/vm/arguments.h"
#include "services/steam/builtins_steam.h"
#include "services/steam/steam.h"
#include "services/steam/steam_services.h"

namespace builtins_steam_stats_detail {

// Leaderboard calls need both interfaces: 128 | 1 = 129. If either is missing, the built-in
// answers -1.
constexpr uint32_t kBoards = kSteamNeedsStats | kSteamNeedsUser;


// Scores pass through a real and are truncated.
int32_t Score(const RValue* a, int32_t index) { return static_cast<int32_t>(ZoGetReal(a, index)); }

// Common end of the four upload built-ins. The caller has already done the started test and passes
// buffer -1 when the script supplied none. The wrapper's number is stored as it is, not turned
// into a 1 or 0 flag.
void Upload(RValue* r, const RValue* a, int32_t buffer, bool force) {
    const char* name = SteamText(a, 0);
    // A score of 99.9 goes up as 99, and -2.7 as -2, because the cast drops the fraction.
    RValue_SetReal(r, Steam_UploadScore(name, buffer, force, Score(a, 1)));
}

// Common end of the three download built-ins, which pass type 0 for a plain range, 1 for around
// the user and 2 for friends.
void Download(RValue* r, const RValue* a, int32_t type) {
    const char* name = SteamText(a, 0);
    // Type 2 has no range: both ends are 0 and arguments 1 and 2 are never read, as that built-in
    // uses only a name.
    const int32_t start = type == 2 ? 0 : ZoGetInt32(a, 1);
    const int32_t end = type == 2 ? 0 : ZoGetInt32(a, 2);
    RValue_SetReal(r, Steam_DownloadScores(name, type, start, end));
}

}  // namespace builtins_steam_stats_detail

using builtins_steam_stats_detail::kBoards;

STEAM_BUILTIN(F_SteamSetAchievement) {
    // Not started gives -1, while a call that was made gives 1 or 0, so a script can tell a failed
    // call from an absent Steam.
    if (!SteamBuiltinReady(r, kSteamNeedsStats)) return;
    RValue_SetReal(r, SteamFlag(Steam_SetAchievement(SteamText(a, 0))));
}

STEAM_BUILTIN(F_SteamGetAchievement) {
    if (!SteamBuiltinReady(r, kSteamNeedsStats)) return;
    RValue_SetReal(r, SteamFlag(Steam_GetAchievement(SteamText(a, 0))));
}

STEAM_BUILTIN(F_SteamClearAchievement) {
    if (!SteamBuiltinReady(r, kSteamNeedsStats)) return;
    RValue_SetReal(r, SteamFlag(Steam_ClearAchievement(SteamText(a, 0))));
}

STEAM_BUILTIN(F_SteamSetStatInt) {
    if (!SteamBuiltinReady(r, kSteamNeedsStats)) return;
    // Read in its own statement, because C++ leaves the evaluation order of call arguments open.
    // This way argument 0 is converted before argument 1.
    const char* name = SteamText(a, 0);
    RValue_SetReal(r, SteamFlag(Steam_SetStatInt(name, ZoGetInt32(a, 1))));
}

STEAM_BUILTIN(F_SteamSetStatFloat) {
    if (!SteamBuiltinReady(r, kSteamNeedsStats)) return;
    const char* name = SteamText(a, 0);
    RValue_SetReal(r, SteamFlag(Steam_SetStatFloat(name, ZoGetReal(a, 1))));
}

STEAM_BUILTIN(F_SteamSetStatAvgRate) {
    if (!SteamBuiltinReady(r, kSteamNeedsStats)) return;
    const char* name = SteamText(a, 0);
    // Also read on its own, which fixes the order as name, count, then argument 2.
    const double count = ZoGetReal(a, 1);
    RValue_SetReal(r, SteamFlag(Steam_SetStatAvgRate(name, count, ZoGetReal(a, 2))));
}

STEAM_BUILTIN(F_SteamGetStatInt) {
    if (!SteamBuiltinReady(r, kSteamNeedsStats)) return;
    // The stat itself is the answer, so there is no SteamFlag here.
    RValue_SetReal(r, Steam_GetStatInt(SteamText(a, 0)));
}

STEAM_BUILTIN(F_SteamGetStatFloat) {
    if (!SteamBuiltinReady(r, kSteamNeedsStats)) return;
    RValue_SetReal(r, Steam_GetStatFloat(SteamText(a, 0)));
}

STEAM_BUILTIN(F_SteamGetStatAvgRate) {
    if (!SteamBuiltinReady(r, kSteamNeedsStats)) return;
    // Steam returns an average-rate stat as a float, so no getter of its own is needed.
    RValue_SetReal(r, Steam_GetStatFloat(SteamText(a, 0)));
}

STEAM_BUILTIN(F_SteamResetAllStats) {
    // Asks only that Steam is started; a missing stats interface doesn't turn into -1 at this
    // point.
    if (!SteamBuiltinReady(r, kSteamNeedsNothing)) return;
    RValue_SetReal(r, SteamFlag(Steam_ResetAllStats(false)));
}

STEAM_BUILTIN(F_SteamResetAllStatsAchievements) {
    if (!SteamBuiltinReady(r, kSteamNeedsNothing)) return;
    // True extends the reset to achievements; F_SteamResetAllStats passes false and leaves them
    // alone.
    RValue_SetReal(r, SteamFlag(Steam_ResetAllStats(true)));
}

STEAM_BUILTIN(F_SteamStatsReady) {
    if (!SteamBuiltinReady(r, kSteamNeedsNothing)) return;
    RValue_SetReal(r, SteamFlag(Steam_StatsReady()));
}

STEAM_BUILTIN(F_SteamCreateLeaderboard) {
    if (!SteamBuiltinReady(r, kBoards)) return;
    const char* name = SteamText(a, 0);
    // The sort method is read before argument 2, in script order.
    const int32_t sortMethod = ZoGetInt32(a, 1);
    RValue_SetReal(r, SteamFlag(Steam_CreateLeaderboard(name, sortMethod, ZoGetInt32(a, 2))));
}

STEAM_BUILTIN(F_SteamUploadScore) {
    if (!SteamBuiltinReady(r, kBoards)) return;
    // Buffer -1 means no attached data, and false means the upload isn't forced.
    builtins_steam_stats_detail::Upload(r, a, -1, false);
}

STEAM_BUILTIN(F_SteamUploadScoreExt) {
    if (!SteamBuiltinReady(r, kBoards)) return;
    builtins_steam_stats_detail::Upload(r, a, -1, ZoGetBool(a, 2));
}

STEAM_BUILTIN(F_SteamUploadScoreBuffer) {
    if (!SteamBuiltinReady(r, kBoards)) return;
    // The buffer index is converted before Upload starts, so argument 2 is read ahead of the name
    // and the score.
    builtins_steam_stats_detail::Upload(r, a, ZoGetInt32(a, 2), false);
}

STEAM_BUILTIN(F_SteamUploadScoreBufferExt) {
    if (!SteamBuiltinReady(r, kBoards)) return;
    // Arguments 2 and 3 are both read before the name, in an order C++ doesn't fix between the
    // two.
    builtins_steam_stats_detail::Upload(r, a, ZoGetInt32(a, 2), ZoGetBool(a, 3));
}

STEAM_BUILTIN(F_SteamDownloadScores) {
    if (!SteamBuiltinReady(r, kBoards)) return;
    builtins_steam_stats_detail::Download(r, a, 0);
}

STEAM_BUILTIN(F_SteamDownloadScoresAroundUser) {
    if (!SteamBuiltinReady(r, kBoards)) return;
    builtins_steam_stats_detail::Download(r, a, 1);
}

STEAM_BUILTIN(F_SteamDownloadFriendsScores) {
    if (!SteamBuiltinReady(r, kBoards)) return;
    // Type 2 makes Download skip the range arguments.
    builtins_steam_stats_detail::Download(r, a, 2);
}
