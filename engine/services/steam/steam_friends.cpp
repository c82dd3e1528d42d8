// The friends sub-system (overlay notices) and the overlay, persona and user
// queries.
#include "base/console.h"
#include "base/mutex.h"
#include "data/ds_builders.h"
#include "data/event_maps.h"
#include "platform/http_requests.h"
#include "services/steam/steam.h"
#include "services/steam/steam_callbacks.h"
#include "services/steam/steam_services.h"

namespace steam_friends_detail {

// Indexed by the script's dialog number, 0 "Friends" to 5 "Achievements". Steam_ActivateOverlay
// tests against the last index, so both must change together.
const char* const kOverlayDialogs[] = {"Friends", "Community", "Players", "Settings", "OfficialGameGroup",
                                       "Achievements"};

// Remembers the overlay state from the client's latest notice. The callback is the last member, so
// it registers after m_active is set and unregisters before the rest of the object goes.
class CSteamFriendsCallbacks {
public:
    CSteamFriendsCallbacks() : m_overlay(this, &CSteamFriendsCallbacks::OnOverlay) {}
    void OnOverlay(GameOverlayActivated_t* notice) {
        m_active = notice->m_bActive != 0;
        g_pDebugConsole->Output(m_active ? "Steam overlay now active\n" : "Steam overlay now inactive\n");
    }
    bool m_active = false;
    CCallback<GameOverlayActivated_t, CSteamFriendsCallbacks> m_overlay;
};

CSteamFriendsCallbacks* g_holder = nullptr;

}  // namespace steam_friends_detail

void Steam_Friends_Init() {
    namespace d = steam_friends_detail;
    // Deleting any earlier holder first keeps a repeated start-up from leaving two callbacks
    // registered; on the first run the pointer is null and nothing happens.
    delete d::g_holder;
    d::g_holder = new d::CSteamFriendsCallbacks();
}

void Steam_Friends_Shutdown() {
    namespace d = steam_friends_detail;
    delete d::g_holder;  // its callback unregisters itself
    // With null here, Steam_IsOverlayActivated answers false and a second shutdown does nothing.
    d::g_holder = nullptr;
}

bool Steam_ActivateOverlay(int32_t dialog) {
    SteamApi* friends = Steam_Interfaces().friends;
    // The unsigned cast covers both ends in one comparison: -1 becomes 4294967295 and is refused
    // like 6.
    if (static_cast<uint32_t>(dialog) > 5u || friends == nullptr) return false;
    friends->ActivateGameOverlay(steam_friends_detail::kOverlayDialogs[dialog]);
    return true;
}

bool Steam_IsOverlayEnabled() {
    SteamApi* utils = Steam_Interfaces().utils;
    return utils != nullptr && utils->IsOverlayEnabled();
}

// Reports the stored notice without asking the client, so the answer changes only when callbacks
// are delivered.
bool Steam_IsOverlayActivated() {
    return steam_friends_detail::g_holder != nullptr && steam_friends_detail::g_holder->m_active;
}

const char* Steam_GetPersonaName() {
    SteamApi* friends = Steam_Interfaces().friends;
    return friends != nullptr ? friends->GetPersonaName() : "Unknown";
}

int32_t Steam_GetUserPersonaName(uint64_t steamId) {
    SteamApi* friends = Steam_Interfaces().friends;
    // The caller must have checked friends. True means the name is not at hand yet, so no map is
    // posted on this path and the id comes straight from the shared counter.
    if (friends->RequestUserInformation(steamId, true)) return Steam_NextRequestId();
    const char* name = friends->GetFriendPersonaName(steamId);
    // The posted record takes the id from the shared counter; holding the
    // list's mutex keeps any other producer from taking it first, so the
    // map's "id" is the record's id and the one returned.
    Mutex& http = HttpRequests_Mutex();
    http.Lock();
    const int32_t id = HttpRequests_PeekNextId();
    const char* none = nullptr;
    const int32_t map = CreateDsMap(3, "id", static_cast<double>(id), none, "event_type", 0.0, "user_persona_name",
                                    "persona_name", 0.0, name != nullptr ? name : "");
    // Added apart from the other keys because those numbers are doubles, which cannot hold every
    // 64-bit Steam id exactly.
    DsMapAddInt64(map, "steamid", steamId);
    Steam_PostMap(map);
    http.Unlock();
    return id;
}
