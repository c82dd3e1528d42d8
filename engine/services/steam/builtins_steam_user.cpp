// steam_ built-ins of the overlay, persona and user queries, the started
// test they all share, and the registration of every steam_ built-in.
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "services/steam/builtins_steam.h"
#include "services/steam/steam.h"
#include "services/steam/steam_services.h"

// Answers script calls about the overlay, persona and user by passing them to the Steam client,
// either directly through the interface table or through the Steam_ helpers. Apart from the query
// for the started flag, each built-in first runs this shared test with the interfaces it needs. On
// failure the test has already written the chosen fallback to the result, so the built-in just
// returns. On success the result is untouched and the built-in must set it.
bool SteamBuiltinReady(RValue* r, uint32_t needs, SteamNotStarted answer) {
    const SteamInterfaceContext& c = Steam_Interfaces();
    // The order is the contract with the needs mask: bit i stands for fields[i], so a mask of 2
    // tests only friends and a mask of 0 tests only the started flag.
    const SteamApi* fields[] = {c.user, c.friends, c.utils, c.apps, c.remoteStorage, c.screenshots, c.ugc, c.userStats};
    bool ready = g_bSteamInitialised;
    for (uint32_t i = 0; ready && i < sizeof fields / sizeof fields[0]; ++i)
        if ((needs & (1u << i)) != 0 && fields[i] == nullptr) ready = false;
    if (ready) return true;
    switch (answer) {
        case SteamNotStarted::MinusOne: RValue_SetReal(r, -1.0); break;
        case SteamNotStarted::Zero: RValue_SetReal(r, 0.0); break;
        case SteamNotStarted::EmptyText: RValue_SetString(r, ""); break;
        case SteamNotStarted::Int64MinusOne: RValue_SetInt64(r, -1); break;
    }
    return false;
}

// A null text becomes "", so the client methods called with it never receive a null pointer.
const char* SteamText(const RValue* args, int32_t index) {
    const char* text = ZoGetString(args, index);
    return text != nullptr ? text : "";
}

// Reads the flag directly, since not being started is a regular answer here and not a failure.
STEAM_BUILTIN(F_SteamInitialised) { RValue_SetReal(r, g_bSteamInitialised ? 1.0 : 0.0); }

STEAM_BUILTIN(F_SteamActivateOverlay) {
    if (!SteamBuiltinReady(r, kSteamNeedsNothing)) return;
    // No interface is demanded above because the helper tests friends itself; that case and a
    // dialog outside 0 to 5 both answer 0.
    RValue_SetReal(r, Steam_ActivateOverlay(ZoGetInt32(a, 0)) ? 1.0 : 0.0);
}

STEAM_BUILTIN(F_SteamIsOverlayEnabled) {
    if (!SteamBuiltinReady(r, kSteamNeedsNothing)) return;
    RValue_SetReal(r, Steam_IsOverlayEnabled() ? 1.0 : 0.0);
}

STEAM_BUILTIN(F_SteamIsOverlayActivated) {
    if (!SteamBuiltinReady(r, kSteamNeedsNothing)) return;
    RValue_SetReal(r, Steam_IsOverlayActivated() ? 1.0 : 0.0);
}

STEAM_BUILTIN(F_SteamGetPersonaName) {
    if (!SteamBuiltinReady(r, kSteamNeedsNothing, SteamNotStarted::EmptyText)) return;
    // If Steam is started but offers no friends interface, this gives "Unknown", not the empty
    // text used when it is not started.
    RValue_SetString(r, Steam_GetPersonaName());
}

STEAM_BUILTIN(F_SteamGetUserPersonaName) {
    RValue_SetReal(r, 0.0);
    // The friends test is required: Steam_GetUserPersonaName uses that pointer without checking
    // it.
    if (!SteamBuiltinReady(r, kSteamNeedsFriends, SteamNotStarted::Zero)) return;
    RValue_SetReal(r, Steam_GetUserPersonaName(static_cast<uint64_t>(ZoGetInt64(a, 0))));
}

STEAM_BUILTIN(F_SteamActivateOverlayBrowser) {
    RValue_SetReal(r, 0.0);
    if (!SteamBuiltinReady(r, kSteamNeedsFriends, SteamNotStarted::Zero)) return;
    Steam_Interfaces().friends->ActivateGameOverlayToWebPage(SteamText(a, 0));
    // The client call returns nothing, so 1 means the request was handed over, not that the
    // overlay opened.
    RValue_SetReal(r, 1.0);
}

STEAM_BUILTIN(F_SteamActivateOverlayUser) {
    RValue_SetReal(r, 0.0);
    if (!SteamBuiltinReady(r, kSteamNeedsFriends, SteamNotStarted::Zero)) return;
    const char* dialog = SteamText(a, 0);
    Steam_Interfaces().friends->ActivateGameOverlayToUser(dialog, static_cast<uint64_t>(ZoGetInt64(a, 1)));
    RValue_SetReal(r, 1.0);
}

STEAM_BUILTIN(F_SteamActivateOverlayStore) {
    RValue_SetReal(r, 0.0);
    if (!SteamBuiltinReady(r, kSteamNeedsFriends, SteamNotStarted::Zero)) return;
    // The app id passes through a real and is truncated.
    const double appId = ZoGetReal(a, 0);
    // Going through int64_t keeps negative values defined: -1.0 wraps to 4294967295, whereas a
    // direct cast from a negative double to unsigned is undefined.
    Steam_Interfaces().friends->ActivateGameOverlayToStore(static_cast<uint32_t>(static_cast<int64_t>(appId)), 0);
    RValue_SetReal(r, 1.0);
}

STEAM_BUILTIN(F_SteamCurrentGameLanguage) {
    if (!SteamBuiltinReady(r, kSteamNeedsApps, SteamNotStarted::EmptyText)) return;
    RValue_SetString(r, Steam_Interfaces().apps->GetCurrentGameLanguage());
}

STEAM_BUILTIN(F_SteamAvailableLanguages) {
    if (!SteamBuiltinReady(r, kSteamNeedsApps, SteamNotStarted::EmptyText)) return;
    RValue_SetString(r, Steam_Interfaces().apps->GetAvailableGameLanguages());
}

STEAM_BUILTIN(F_SteamIsUserLoggedOn) {
    if (!SteamBuiltinReady(r, kSteamNeedsUser)) return;
    RValue_SetReal(r, Steam_Interfaces().user->BLoggedOn() ? 1.0 : 0.0);
}

STEAM_BUILTIN(F_SteamGetUserSteamId) {
    // Steam ids exceed 2^53 and would lose digits in a real, so both the answer and its fallback
    // are 64-bit integers.
    if (!SteamBuiltinReady(r, kSteamNeedsUser, SteamNotStarted::Int64MinusOne)) return;
    RValue_SetInt64(r, static_cast<int64_t>(Steam_Interfaces().user->GetSteamID()));
}

STEAM_BUILTIN(F_SteamGetUserAccountId) {
    if (!SteamBuiltinReady(r, kSteamNeedsUser)) return;
    // The cast keeps the low 32 bits, the account number: 0x0110000100000005 gives 5. A real holds
    // any 32-bit value exactly.
    RValue_SetReal(r, static_cast<uint32_t>(Steam_Interfaces().user->GetSteamID()));
}

STEAM_BUILTIN(F_SteamGetAppId) {
    if (!SteamBuiltinReady(r, kSteamNeedsUtils)) return;
    RValue_SetReal(r, Steam_Interfaces().utils->GetAppID());
}
