// Steam start-up, per-step processing and shutdown, the interface table,
// request ids and answers posted as asynchronous events.
#include <cstdio>
#include <cstdlib>
#include <map>

#include "base/console.h"
#include "base/file_names.h"
#include "platform/http_requests.h"
#include "services/services_step.h"
#include "services/steam/steam.h"
#include "services/steam/steam_callbacks.h"
#include "services/steam/steam_library.h"

bool g_bSteamInitialised = false;

namespace steam_startup_detail {

struct SteamState {
    bool attempted = false;  // a start-up failed after an app id was known
    std::string error;
    int32_t appId = 0;
    std::string programFolder;
    SteamApi* override = nullptr;  // used in place of the library
    SteamApi* active = nullptr;    // the client of the current start-up
    SteamInterfaceContext interfaces;
};

SteamState g_state;
std::map<void*, void (*)(void*)> g_handlers;
SteamApi g_notStarted;

void SteamWarningHook(int32_t, const char* text) { g_pDebugConsole->Output("%s", text != nullptr ? text : ""); }

// The program folder without its final '/'.
std::string FolderWithoutSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

void WriteAppIdFile(const std::string& path, int32_t appId) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d", appId);
    if (!File_WriteWholeAtomic(path.c_str(), text, static_cast<size_t>(n)))
        g_pDebugConsole->Output("Failed to open %s\n", path.c_str());
}

// The client for this start-up: the one set for tests, else the library.
SteamApi* LoadClient() {
    if (g_state.override != nullptr) return g_state.override;
    if (!LoadSteamLib(Steam_GetProgramFolder())) {
        g_state.error = std::string("Error loading ") + kSteamLibraryName;
        return nullptr;
    }
    return SteamLibrary_Api();
}

void FailEnd() {
    g_state.attempted = true;
    if (!g_state.error.empty()) g_pDebugConsole->Output("SteamInit failed: %s\n", g_state.error.c_str());
    else g_pDebugConsole->Output("SteamInit failed with no msg\n");
}

}  // namespace steam_startup_detail

SteamApi* Steam_Api() {
    namespace d = steam_startup_detail;
    return d::g_state.active != nullptr ? d::g_state.active : &d::g_notStarted;
}

bool SteamInterfaceContext::Fill(SteamApi* client) {
    if (client == nullptr || !client->HasClient()) return false;
    struct Row {
        SteamApi** field;
        const char* version;
    };
    const Row rows[] = {
        {&user, "SteamUser018"},
        {&friends, "SteamFriends015"},
        {&utils, "SteamUtils007"},
        {&matchmaking, "SteamMatchMaking009"},
        {&matchmakingServers, "SteamMatchMakingServers002"},
        {&userStats, "STEAMUSERSTATS_INTERFACE_VERSION011"},
        {&apps, "STEAMAPPS_INTERFACE_VERSION007"},
        {&networking, "SteamNetworking005"},
        {&remoteStorage, "STEAMREMOTESTORAGE_INTERFACE_VERSION013"},
        {&screenshots, "STEAMSCREENSHOTS_INTERFACE_VERSION002"},
        {&http, "STEAMHTTP_INTERFACE_VERSION002"},
        {&unifiedMessages, "STEAMUNIFIEDMESSAGES_INTERFACE_VERSION001"},
        {&controller, "SteamController003"},
        {&ugc, "STEAMUGC_INTERFACE_VERSION007"},
        {&appList, "STEAMAPPLIST_INTERFACE_VERSION001"},
        {&music, "STEAMMUSIC_INTERFACE_VERSION001"},
        {&musicRemote, "STEAMMUSICREMOTE_INTERFACE_VERSION001"},
        {&htmlSurface, "STEAMHTMLSURFACE_INTERFACE_VERSION_003"},
        {&inventory, "STEAMINVENTORY_INTERFACE_V001"},
        {&video, "STEAMVIDEO_INTERFACE_V001"},
    };
    for (const Row& row : rows) {
        *row.field = client->GetInterface(row.version);
        if (*row.field == nullptr) return false;
    }
    return video != nullptr;
}

SteamInterfaceContext& Steam_Interfaces() { return steam_startup_detail::g_state.interfaces; }

void Steam_SetAppId(int32_t appId) { steam_startup_detail::g_state.appId = appId; }
int32_t Steam_GetAppId() { return steam_startup_detail::g_state.appId; }

void Steam_UseApi(SteamApi* api) { steam_startup_detail::g_state.override = api; }

void Steam_SetProgramFolder(const char* folder) {
    std::string f = folder != nullptr ? folder : "";
    if (!f.empty() && f.back() != '/') f += '/';
    steam_startup_detail::g_state.programFolder = f;
}

std::string Steam_GetProgramFolder() {
    const std::string& f = steam_startup_detail::g_state.programFolder;
    return f.empty() ? std::string(File_GetExecutableFolder()) : f;
}

const std::string& Steam_ErrorText() { return steam_startup_detail::g_state.error; }

void Steam_ResetForTests() {
    namespace d = steam_startup_detail;
    Steam_Shutdown();
    d::g_state.attempted = false;
    d::g_state.error.clear();
    d::g_state.active = nullptr;
    d::g_state.interfaces = SteamInterfaceContext{};
    SteamLibrary_Unload();
}

void Steam_Init() {
    namespace d = steam_startup_detail;
    d::SteamState& s = d::g_state;
    if (g_bSteamInitialised || s.attempted) {
        g_pDebugConsole->Output("Steam already initialised\n");
        return;
    }
    if (s.appId == 0) return;
    const std::string appIdFile = d::FolderWithoutSlash(Steam_GetProgramFolder()) + "/steam_appid.txt";
    g_pDebugConsole->Output("steamfile:%s\n", appIdFile.c_str());
    if (s.appId < 0) {
        g_pDebugConsole->Output("Steam being initialised with appId %d\n", -s.appId);
    } else {
        d::WriteAppIdFile(appIdFile, s.appId);
    }
    g_pDebugConsole->Output("Steam_Init\n");
    SteamApi* client = d::LoadClient();
    if (client == nullptr) {
        g_pDebugConsole->Output("Failed LoadSteamLib() call: %s\n", s.error.c_str());
        d::FailEnd();
        return;
    }
    g_pDebugConsole->Output("Steam - SteamAPI_InitSafe\n");
    if (!client->InitSafe()) {
        g_pDebugConsole->Output("SteamAPI_InitSafe() failed\n");
        s.error = "Steam must be running to play this game (SteamAPI_InitSafe() failed)";
        g_pDebugConsole->Output("Steam_Init\n");
        d::FailEnd();
        return;
    }
    s.active = client;
    s.interfaces = SteamInterfaceContext{};
    s.interfaces.Fill(client);
    g_pDebugConsole->Output("Steam - SteamClient()->SetWarningMessageHook()\n");
    client->SetWarningMessageHook(d::SteamWarningHook);
    g_pDebugConsole->Output("Steam - Steam_UserStats_Init()\n");
    Steam_UserStats_Init();
    g_pDebugConsole->Output("Steam - Steam_RemoteStorage_Init()\n");
    Steam_RemoteStorage_Init();
    g_pDebugConsole->Output("Steam - Steam_Screenshots_Init()\n");
    Steam_Screenshots_Init();
    g_pDebugConsole->Output("Steam - Steam_Friends_Init()\n");
    Steam_Friends_Init();
    g_pDebugConsole->Output("Steam - Steam_UGC_Init()\n");
    Steam_UGC_Init();
    g_bSteamInitialised = true;
    g_pDebugConsole->Output("g_bSteamInitialised being set to true");
    g_pDebugConsole->Output("Steam_Init\n");
    g_pDebugConsole->Output("LoadSteamLib and _steamInit both ok\n");
}

void MacAppSteamInit(const char* text) {
    const int32_t id = text != nullptr ? std::atoi(text) : 0;
    g_pDebugConsole->Output("MacAppSteamInit %d\n", id);
    if (id == 0) return;
    Steam_SetAppId(id >= 1 ? -id : id);
    Steam_Init();
}

void Steam_Process() {
    if (!g_bSteamInitialised) return;
    Steam_Api()->RunCallbacks();
    Steam_UserStats_Process();
}

void Steam_Shutdown() {
    if (!g_bSteamInitialised) return;
    g_pDebugConsole->Output("Steam_Shutdown\n");
    Steam_UserStats_Shutdown();
    Steam_RemoteStorage_Shutdown();
    Steam_Screenshots_Shutdown();
    Steam_Friends_Shutdown();
    Steam_UGC_Shutdown();
    // Requests that never got an answer: their call results unregister.
    while (!steam_startup_detail::g_handlers.empty()) {
        auto it = steam_startup_detail::g_handlers.begin();
        auto destroy = it->second;
        void* handler = it->first;
        steam_startup_detail::g_handlers.erase(it);
        destroy(handler);
    }
    Steam_Api()->Shutdown();
    g_bSteamInitialised = false;
}

int32_t Steam_NextRequestId() { return HttpRequests_TakeNextId(); }

void Steam_PostMap(int32_t map) { Async_PostMapEvent(map, kSteamAsyncEvent); }

void Steam_TrackHandler(void* handler, void (*destroy)(void*)) { steam_startup_detail::g_handlers[handler] = destroy; }
void Steam_UntrackHandler(void* handler) { steam_startup_detail::g_handlers.erase(handler); }
