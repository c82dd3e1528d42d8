// The Steam client library, loaded at run time from the program's own folder
// only: a library file that anyone may change (world-writable, or owned by
// another user than the one running the program or root) is refused, and a
// library that lacks one of the entry points the wrapper binds is a failed
// load.
#pragma once
#include <cstdint>
#include <string>

class SteamApi;

constexpr const char* kSteamLibraryName = "libsteam_api.so";

// The entry points, bound by name.
struct SteamEntryPoints {
    bool (*SteamAPI_Init)() = nullptr;
    bool (*SteamAPI_InitSafe)() = nullptr;
    void* (*SteamClient)() = nullptr;
    void (*SteamAPI_RunCallbacks)() = nullptr;
    void (*SteamAPI_Shutdown)() = nullptr;
    int32_t (*SteamAPI_GetHSteamUser)() = nullptr;
    int32_t (*SteamAPI_GetHSteamPipe)() = nullptr;
    void (*SteamAPI_RegisterCallback)(void*, int32_t) = nullptr;
    void (*SteamAPI_UnregisterCallback)(void*) = nullptr;
    void (*SteamAPI_RegisterCallResult)(void*, uint64_t) = nullptr;
    void (*SteamAPI_UnregisterCallResult)(void*, uint64_t) = nullptr;
};

// Loads the library from the folder (ending with '/') and binds every entry
// point. Logs what failed; a library loaded earlier is kept and answers true.
bool LoadSteamLib(const std::string& folder);
// Binds the entry points of the loaded library; false when one is missing.
bool SteamBindEntryPoints();
// True when the file may be loaded: a regular file, owned by this user or
// root, not writable by everyone, in a folder with the same rules. *why
// receives the reason of a refusal.
bool SteamLibrary_Trusted(const std::string& path, std::string* why);
// The client over the loaded library (null when none is loaded).
SteamApi* SteamLibrary_Api();
// Unloads the library (tests).
void SteamLibrary_Unload();
