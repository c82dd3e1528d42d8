// The engine's gamepad mapping database: for a device GUID and a platform,
// which raw axis, button or hat plays each of the 21 controller roles. Entries
// come from SDL-style mapping strings ("GUID,name,role:binding,..."), newest
// first; the database can be exported back as text.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t kGamepadRoleCount = 21;

// Platform values (those of os_windows, os_macosx and os_linux).
constexpr int32_t kGamepadPlatformNone = -1;
constexpr int32_t kGamepadPlatformWindows = 0;
constexpr int32_t kGamepadPlatformMac = 1;
constexpr int32_t kGamepadPlatformLinux = 6;

struct SGamepadEntry {
    enum Kind : int32_t { kNone = 0, kAxis = 1, kButton = 2, kHat = 3 };
    int32_t kind = kNone;
    int32_t index = -1;
    int32_t hatMask = -1;

    // Reads "a<n>", "b<n>" or "h<d>.<mask>". The half-axis forms "+a<n>" and
    // "-a<n>" of SDL's mapping strings leave the binding as it was, silently:
    // the engine's table has no half axes, and SDL, which is handed the whole
    // string, reads them. Anything else prints the parse message and leaves
    // the binding as it was.
    void FromString(const char* value);
};

struct SGamepadMapping {
    SGamepadMapping(const char* guid, const char* name);
    ~SGamepadMapping();
    SGamepadMapping(const SGamepadMapping&) = delete;
    SGamepadMapping& operator=(const SGamepadMapping&) = delete;

    // Parses one mapping string and adds it at the head of the database; null
    // (nothing added) when the string has fewer than two commas.
    static SGamepadMapping* CreateFromString(const char* text);
    // Parses a database text (lines, "#" comments); answers the entries added.
    static int32_t CreateFromFileAsString(const char* bytes, int32_t size);
    // Reads the named file from the save area, else the game folder, and
    // parses it; 0 when it is in neither.
    static int32_t CreateFromFile(const char* name);
    // The newest entry for the running platform with that GUID (16 bytes).
    static SGamepadMapping* FindFromGUID(const uint8_t* guid);
    // One line per entry, newest first.
    static std::string Export();
    // Deletes every entry.
    static void FreeAll();
    // The role number of a name (any case), or -1.
    static int32_t RoleFromName(const char* name);

    static SGamepadMapping* s_pGPDatabaseEntries;

    SGamepadMapping* next = nullptr;
    char* GUID = nullptr;
    char* name = nullptr;
    int32_t platform = kGamepadPlatformNone;
    SGamepadEntry bindings[kGamepadRoleCount];
    std::string source;   // the mapping string as given
};

// Where every mapping string goes as it is added (the SDL back end hands it
// to SDL's game controller mappings); null: nowhere. Setting it with
// GamepadMappings_SetSink also hands it every entry already in the database,
// oldest first, so that newer ones win there too.
using GamepadMappingSink = void (*)(const char* mapping);
void GamepadMappings_SetSink(GamepadMappingSink sink);
// Whether an entry is meant for this machine's controller library: no
// platform named, or Linux. Entries for another platform describe that
// platform's drivers (other button numbers for the same GUID) and are kept
// out of SDL, as SDL's own database loader does.
bool GamepadMappings_ForThisMachine(const SGamepadMapping& entry);

// The text compiled into the program that the database starts from.
extern const char* const g_GamepadMappingsBuiltin;

// Start-up filling, in order: the compiled-in text, "gamecontrollerdb.txt"
// and the environment variable "SDL_GAMECONTROLLERCONFIG".
void GamepadMappings_LoadAll();
