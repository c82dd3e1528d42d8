// The general information chunk (GEN8, and the older GEN7/GENL): the game's
// header with its version, identity, window size, feature flags, first ids,
// room order and game speed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Info flag bits that the runner itself reads.
enum : uint32_t {
    kInfoFlagFullScreen = 1u << 0,
    kInfoFlagNoExternalCalls = 1u << 12,
    kInfoFlagScriptObjects = 1u << 15,
    kInfoFlagShowSplash = 1u << 16,
};

struct GeneralInfo {
    bool read = false;                 // a header has been read
    uint8_t debugByte = 1;             // 0 enables the profiler at run start
    uint8_t version = 0;               // format version (byte 1)
    std::string fileName;
    std::string gameName;
    std::string displayName = "Made with Loomwright: Atelier";
    uint32_t lastInstanceId = 0;
    uint32_t lastTileId = 0;
    uint32_t gameId = 0;
    uint8_t guid[16] = {};
    uint32_t versionNumbers[4] = {};   // major, minor, release, build as stored
    uint32_t windowWidth = 800;
    uint32_t windowHeight = 480;
    uint32_t infoFlags = 2;
    uint32_t kept72 = 0;
    uint8_t identifier[16] = {};
    uint64_t timeStamp = 0;
    uint64_t kept104 = 0;
    uint64_t featureMask = ~0ull;
    uint32_t steamAppId = 0;
    uint32_t debuggerPort = 6502;
    std::vector<uint32_t> roomOrder;
    bool newFormat = false;            // version number 1 above 1 (signed)
    bool newBytecode = false;          // format version above 14
    bool scriptObjects = false;        // info flag bit 15
    bool hasGameBlock = false;         // version 14+ in new-format data
    float gameSpeed = 0.0f;            // game block: frames per second
    bool sendUsageReport = false;
    uint8_t usageIdentifier[16] = {};
};

extern GeneralInfo g_GeneralInfo;

// Byte offset of the room order's count for a format version.
uint32_t GeneralInfo_RoomOrderOffset(uint32_t version);

// The first read, from the first pass: identity, window size and feature
// flags, then "InitLWLFunctions\n" and the built-in registration. False (with
// the reason in the game data error) when the body is too short for its
// version.
bool GameData_ReadHeaderFirst(const uint8_t* data, uint32_t size);

// The second read, from the chunk loop: ids, window settings, room order and
// game block. Same failure rule.
bool GameData_ReadGeneral(const uint8_t* data, uint32_t size, const uint8_t* base);

// Hooks for the subsystems that take the header's values as they are read
// (room ids and order, the game-speed timer, the script-object globals).
struct GeneralInfoHooks {
    void (*setLastInstanceId)(uint32_t) = nullptr;
    void (*setLastTileId)(uint32_t) = nullptr;
    void (*readRoomOrder)(const std::vector<uint32_t>&) = nullptr;
    void (*initScriptObjectGlobals)() = nullptr;
    void (*setGameSpeed)(double fps) = nullptr;
};
extern GeneralInfoHooks g_GeneralInfoHooks;

void GeneralInfo_Reset();
