// Statistics and achievements: usable once Steam has sent the user's current
// values; every change marks them dirty and the step stores them.
#include "base/console.h"
#include "services/steam/steam.h"
#include "services/steam/steam_callbacks.h"
#include "services/steam/steam_services.h"

namespace steam_user_stats_detail {

// Passes the game's statistics and achievements to Steam, governed by two flags. Init registers
// the notices and requests the user's values; until they arrive, setters and getters answer false
// or 0 without calling Steam. After that, an accepted change raises the dirty flag, and
// Steam_UserStats_Process, run once a step, stores everything that is pending. Notices of other
// games are ignored.
constexpr int32_t kResultInvalidParam = 8;

// Raised only by a successful OnReceived for this game and cleared by Init.
bool g_received = false;
// Raised by accepted changes and by a reset; cleared by Init and by a store that Steam accepted.
bool g_dirty = false;

// Compares the full 64-bit game id with the app id. Without the utils interface it answers false,
// so the notice is dropped.
bool ForThisGame(uint64_t gameId) {
    SteamApi* utils = Steam_Interfaces().utils;
    return utils != nullptr && gameId == static_cast<uint64_t>(utils->GetAppID());
}

// The CCallback members register with Steam when the object is built and unregister when it is
// destroyed, so notices arrive only while g_holder lives.
class UserStatCallbacks {
public:
    UserStatCallbacks()
        : m_stored(this, &UserStatCallbacks::OnStored),
          m_achievementStored(this, &UserStatCallbacks::OnAchievementStored),
          m_received(this, &UserStatCallbacks::OnReceived) {}
    void OnReceived(UserStatsReceived_t* n) {
        if (!ForThisGame(n->m_nGameID)) return;
        if (n->m_eResult == kSteamResultOK) {
            g_pDebugConsole->Output("Received stats and achievements from Steam\n");
            g_received = true;
        } else {
            // A failure is only logged: if the first request fails, the ready flag stays false and
            // the setters go on refusing.
            g_pDebugConsole->Output("RequestStats - failed: %d\n", n->m_eResult);
        }
    }
    void OnStored(UserStatsStored_t* n) {
        if (!ForThisGame(n->m_nGameID)) return;
        if (n->m_eResult == kSteamResultOK) g_pDebugConsole->Output("StoreStats - success\n");
        else if (n->m_eResult == kResultInvalidParam) g_pDebugConsole->Output("StoreStats - some failed to validate\n");
        else g_pDebugConsole->Output("Error storing stats\n");
    }
    void OnAchievementStored(UserAchievementStored_t* n) {
        if (!ForThisGame(n->m_nGameID)) return;
        g_pDebugConsole->Output("achievement store SUCCESS\n");
    }
    CCallback<UserStatsStored_t, UserStatCallbacks> m_stored;
    CCallback<UserAchievementStored_t, UserStatCallbacks> m_achievementStored;
    CCallback<UserStatsReceived_t, UserStatCallbacks> m_received;
};

UserStatCallbacks* g_holder = nullptr;

SteamApi* Stats() { return Steam_Interfaces().userStats; }

// A change that the client accepted marks the statistics for storing.
bool Changed(bool accepted) {
    // Only ever raises the flag. A refused change must not clear it, or an earlier accepted change
    // would go unstored.
    if (accepted) g_dirty = true;
    return accepted;
}

}  // namespace steam_user_stats_detail

void Steam_UserStats_Init() {
    namespace d = steam_user_stats_detail;
    // Dropping the old holder first lets Init run again without two sets of callbacks handling
    // each notice.
    delete d::g_holder;
    d::g_holder = new d::UserStatCallbacks();
    Steam_Leaderboards_Init();
    d::g_received = false;
    d::g_dirty = false;
    // Comes last: the holder must already be registered to hear the answer, and clearing the flags
    // afterwards could wipe out what the answer had set.
    if (d::Stats() != nullptr) d::Stats()->RequestCurrentStats();
}

void Steam_UserStats_Shutdown() {
    namespace d = steam_user_stats_detail;
    delete d::g_holder;
    d::g_holder = nullptr;
    Steam_Leaderboards_Shutdown();
}

void Steam_UserStats_Process() {
    namespace d = steam_user_stats_detail;
    // However many changes a step makes, they share one store: three accepted SetStat calls lead
    // to a single StoreStats.
    if (!d::g_dirty || !d::g_received || d::Stats() == nullptr) return;
    g_pDebugConsole->Output("StoreStats called\n");
    // A store that fails is tried again in the next step.
    d::g_dirty = !d::Stats()->StoreStats();
}

bool Steam_StatsReady() { return steam_user_stats_detail::g_received; }

bool Steam_SetAchievement(const char* name) {
    namespace d = steam_user_stats_detail;
    // The ready flag is tested first, so before the values arrive Steam is not called and nothing
    // is marked dirty.
    return d::g_received && d::Changed(d::Stats()->SetAchievement(name));
}

bool Steam_ClearAchievement(const char* name) {
    namespace d = steam_user_stats_detail;
    return d::g_received && d::Changed(d::Stats()->ClearAchievement(name));
}

bool Steam_GetAchievement(const char* name) {
    namespace d = steam_user_stats_detail;
    bool achieved = false;
    // False covers three cases: values not yet received, a name Steam could not read, and an
    // achievement not yet earned.
    return d::g_received && d::Stats()->GetAchievement(name, &achieved) && achieved;
}

bool Steam_SetStatInt(const char* name, int32_t value) {
    namespace d = steam_user_stats_detail;
    return d::g_received && d::Changed(d::Stats()->SetStat(name, value));
}

bool Steam_SetStatFloat(const char* name, double value) {
    namespace d = steam_user_stats_detail;
    // Steam keeps real statistics as 32-bit floats, so a script's 0.1 is stored as about
    // 0.100000001.
    return d::g_received && d::Changed(d::Stats()->SetStat(name, static_cast<float>(value)));
}

bool Steam_SetStatAvgRate(const char* name, double count, double seconds) {
    namespace d = steam_user_stats_detail;
    return d::g_received && d::Changed(d::Stats()->UpdateAvgRateStat(name, static_cast<float>(count), seconds));
}

double Steam_GetStatInt(const char* name) {
    namespace d = steam_user_stats_detail;
    int32_t value = 0;
    // The && binds tighter than the ?:, so the value is used only when both tests hold. A 0 may
    // mean either a failed read or a stored 0.
    return d::g_received && d::Stats()->GetStat(name, &value) ? value : 0.0;
}

double Steam_GetStatFloat(const char* name) {
    namespace d = steam_user_stats_detail;
    float value = 0.0f;
    return d::g_received && d::Stats()->GetStat(name, &value) ? value : 0.0;
}

bool Steam_ResetAllStats(bool achievementsToo) {
    namespace d = steam_user_stats_detail;
    if (!d::g_received || d::Stats() == nullptr) return false;
    d::Stats()->ResetAllStats(achievementsToo);
    // Marked directly instead of through Changed, so the next step stores the reset even if no
    // statistic is set afterwards.
    d::g_dirty = true;
    return true;
}
