// The Steam wrapper: start-up with the game's app id, the per-step callback
// delivery, shutdown, and the helpers its sub-systems share (the interface
// table, request ids, posting answers as Steam asynchronous events).
#pragma once
#include <cstdint>
#include <string>

#include "services/steam/steam_api.h"

// Set only while Steam is started.
extern bool g_bSteamInitialised;

// The interfaces obtained from the client at start-up (null: not offered).
struct SteamInterfaceContext {
    SteamApi* user = nullptr;
    SteamApi* friends = nullptr;
    SteamApi* utils = nullptr;
    SteamApi* matchmaking = nullptr;
    SteamApi* userStats = nullptr;
    SteamApi* apps = nullptr;
    SteamApi* matchmakingServers = nullptr;
    SteamApi* networking = nullptr;
    SteamApi* remoteStorage = nullptr;
    SteamApi* screenshots = nullptr;
    SteamApi* http = nullptr;
    SteamApi* unifiedMessages = nullptr;
    SteamApi* controller = nullptr;
    SteamApi* ugc = nullptr;
    SteamApi* appList = nullptr;
    SteamApi* music = nullptr;
    SteamApi* musicRemote = nullptr;
    SteamApi* htmlSurface = nullptr;
    SteamApi* inventory = nullptr;
    SteamApi* video = nullptr;
    // Asks the client for every interface in order; stops at the first one
    // missing. True when the last one (video) was obtained.
    bool Fill(SteamApi* client);
};
// The table of the current start-up (every field null before the first).
SteamInterfaceContext& Steam_Interfaces();

// The app id: 0 none; negative when it came from the bundle key.
void Steam_SetAppId(int32_t appId);
int32_t Steam_GetAppId();

// Start-up, in the fixed order: app id file, client library, InitSafe,
// interfaces, sub-systems. Logs and stays not started on any failure.
void Steam_Init();
// Starts Steam with the app id in the bundle key's text.
void MacAppSteamInit(const char* text);
// Per step: delivers due callbacks and results, then stores changed statistics.
void Steam_Process();
// Shuts the sub-systems and the client down; a later Steam_Init starts again.
void Steam_Shutdown();
// Runs Steam_Init (app id from the game data unless the bundle gave one),
// then registers every steam_ built-in.
void InitSteamFunctions();

// The registered names, in order (tests).
int32_t Steam_RegistrationCount();
const char* Steam_RegistrationName(int32_t index);

// The client to use in place of the client library (tests: the double);
// null goes back to loading the library. Takes effect at the next start-up.
void Steam_UseApi(SteamApi* api);
// The folder holding the program (trailing '/'): where steam_appid.txt is
// written and the client library is looked for. Empty: the executable's.
void Steam_SetProgramFolder(const char* folder);
std::string Steam_GetProgramFolder();
// Forgets a failed start-up attempt and the library (tests).
void Steam_ResetForTests();
// The last start-up error text ("" none).
const std::string& Steam_ErrorText();

// The next id of the shared asynchronous request counter (advances it).
int32_t Steam_NextRequestId();
// Posts a finished answer map as the Steam asynchronous event (other, 69).
constexpr int32_t kSteamAsyncEvent = 69;
void Steam_PostMap(int32_t map);

// Request handlers still waiting for their result: each registers itself
// while alive so that shutdown deletes the ones that never got an answer.
void Steam_TrackHandler(void* handler, void (*destroy)(void*));
void Steam_UntrackHandler(void* handler);

// Sub-system start-ups and shutdowns.
void Steam_UserStats_Init();
void Steam_UserStats_Shutdown();
void Steam_UserStats_Process();
void Steam_RemoteStorage_Init();
void Steam_RemoteStorage_Shutdown();
void Steam_Screenshots_Init();
void Steam_Screenshots_Shutdown();
void Steam_Friends_Init();
void Steam_Friends_Shutdown();
void Steam_UGC_Init();
void Steam_UGC_Shutdown();
