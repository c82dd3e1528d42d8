// Reading the general information chunk, twice: early for the window and the
// feature flags, then in the chunk loop for ids, room order and game speed.
#include "gamedata/general_info.h"

#include <cstring>

#include "base/console.h"
#include "script/vm/builtin_families.h"
#include "gamedata/command_line.h"
#include "gamedata/game_file.h"

// Decodes the game's header chunk into g_GeneralInfo in two passes. GameData_ReadHeaderFirst takes
// the names, window and feature flags and then registers the built-ins; GameData_ReadGeneral later
// takes the ids, room order and game block and passes values to the installed hooks. The second
// pass relies on scriptObjects and newFormat as the first one left them, so the order matters.
// Both check the body against the minimum size for its version before reading the fixed fields.
GeneralInfo g_GeneralInfo;
GeneralInfoHooks g_GeneralInfoHooks;

namespace general_info_detail {

// The smallest body a version needs, up to and including the room count.
uint32_t MinimumSize(uint32_t version) {
    // The room count is a 4-byte word at r, so version 14 needs 128 + 4 = 132 bytes. That also
    // covers the fixed fields, which lie before the count.
    uint32_t r = GeneralInfo_RoomOrderOffset(version);
    return (r + 4 > 48) ? r + 4 : 48;
}

bool CheckSize(const ChunkView& v, uint32_t version) {
    uint32_t need = MinimumSize(version);
    if (v.size < need) {
        GameData_Fail("the general information chunk holds %u bytes but version %u needs at least %u",
                      v.size, version, need);
        return false;
    }
    return true;
}

bool Text(const ChunkView& v, uint32_t offset, const char* field, std::string& out) {
    const char* text = nullptr;
    if (!GameData_TextAt(v.U32(offset), text)) {
        GameData_Fail("the general information chunk's %s names offset %u, outside the file", field,
                      v.U32(offset));
        return false;
    }
    // A null text becomes an empty string, so callers never see a null.
    out = text ? text : "";
    return true;
}

void ReadWindow(const ChunkView& v, GeneralInfo& g) {
    g.windowWidth = v.U32(60);
    g.windowHeight = v.U32(64);
    g.infoFlags = v.U32(68);
    // Both passes come through here, so the window setting is applied each time; otherwise the
    // second read would bring the full-screen bit back.
    if (g_RunnerSettings.inAWindow) g.infoFlags &= ~kInfoFlagFullScreen;
}

}  // namespace general_info_detail

// The count moves back as versions add fields before it: version 10 adds a word at 100, 11 eight
// bytes at 104, 12 the feature mask at 112, 13 a word at 120 and 14 one at 124. The size check and
// the room order read both build on this offset.
uint32_t GeneralInfo_RoomOrderOffset(uint32_t version) {
    if (version < 8) return 44;
    if (version < 10) return 100;
    if (version == 10) return 104;
    if (version == 11) return 112;
    if (version == 12) return 120;
    if (version == 13) return 124;
    return 128;
}

void GeneralInfo_Reset() { g_GeneralInfo = GeneralInfo{}; }

bool GameData_ReadHeaderFirst(const uint8_t* data, uint32_t size) {
    using namespace general_info_detail;
    ChunkView v{data, size};
    // The version in byte 1 decides how much more the body must hold, so these two bytes are
    // checked first.
    if (!v.Has(0, 2)) {
        GameData_Fail("the general information chunk is empty");
        return false;
    }
    GeneralInfo& g = g_GeneralInfo;
    uint32_t version = v.U8(1);
    if (!CheckSize(v, version)) return false;
    g.debugByte = v.U8(0);
    if (!Text(v, 8, "file name", g.fileName) || !Text(v, 40, "game name", g.gameName)) return false;
    g.gameId = v.U32(20);
    g.version = static_cast<uint8_t>(version);
    if (version >= 8) ReadWindow(v, g);
    // A launched runner has external calls turned off whatever the header says. The setting is
    // only ever switched on here, so a header without the flag does not clear it.
    if ((version >= 8 && (g.infoFlags & kInfoFlagNoExternalCalls)) || g_RunnerSettings.launched)
        g_RunnerSettings.noExternalCalls = true;
    if (version >= 10) {
        std::string display;
        if (!Text(v, 100, "display name", display)) return false;
        // Offset 0 means the game gives no display name, and the default text stays.
        if (v.U32(100) != 0) g.displayName = display;
    }
    // Versions before 12 carry no mask; all 64 bits are set for them.
    g.featureMask = version >= 12 ? v.U64(112) : ~0ull;
    if (version >= 11) g.kept104 = v.U64(104);
    if (version >= 13) g.steamAppId = v.U32(120);
    if (version >= 14) g.debuggerPort = v.U32(124);
    if (version >= 8) g.scriptObjects = (g.infoFlags & kInfoFlagScriptObjects) != 0;
    g.newBytecode = version > 14;
    g_GameData.formatGeneration = 800;
    g_pTraceConsole->Output("InitLWLFunctions\n");
    g.newFormat = v.I32(44) > 1;
    g.read = true;
    // Registration comes last, once the flags and format fields above hold this game's values.
    InitLWLFunctions();
    return true;
}

bool GameData_ReadGeneral(const uint8_t* data, uint32_t size, const uint8_t* base) {
    using namespace general_info_detail;
    (void)base;
    ChunkView v{data, size};
    if (!v.Has(0, 2)) {
        GameData_Fail("the general information chunk is empty");
        return false;
    }
    GeneralInfo& g = g_GeneralInfo;
    uint32_t version = v.U8(1);
    if (!CheckSize(v, version)) return false;
    g.version = static_cast<uint8_t>(version);
    g.gameId = v.U32(20);
    std::memcpy(g.guid, data + 24, 16);
    g.lastInstanceId = v.U32(12);
    g.lastTileId = v.U32(16);
    // The ids reach their hooks before the room order is checked, so a later failure does not take
    // them back.
    if (g_GeneralInfoHooks.setLastInstanceId) g_GeneralInfoHooks.setLastInstanceId(g.lastInstanceId);
    if (g_GeneralInfoHooks.setLastTileId) g_GeneralInfoHooks.setLastTileId(g.lastTileId);
    for (int i = 0; i < 4; ++i)
        if (v.Has(44 + 4u * i, 4)) g.versionNumbers[i] = v.U32(44 + 4u * i);
    if (version >= 8) {
        ReadWindow(v, g);
        g.kept72 = v.U32(72);
        std::memcpy(g.identifier, data + 76, 16);
        g.timeStamp = v.U64(92);
    }

    uint32_t r = GeneralInfo_RoomOrderOffset(version);
    uint32_t count = v.U32(r);
    // The product is computed in 64 bits: a count of 0x40000000 would wrap to 0 in 32 bits and
    // pass. The check also comes before the resize, so a false count cannot cause a huge
    // allocation.
    if (!v.Has(r + 4ull, 4ull * count)) {
        GameData_Fail("the general information chunk's room order lists %u rooms but the chunk holds %u bytes",
                      count, v.size);
        return false;
    }
    g.roomOrder.resize(count);
    for (uint32_t i = 0; i < count; ++i) g.roomOrder[i] = v.U32(r + 4 + 4 * i);
    if (g_GeneralInfoHooks.readRoomOrder) g_GeneralInfoHooks.readRoomOrder(g.roomOrder);

    if (g.scriptObjects && g_GeneralInfoHooks.initScriptObjectGlobals) g_GeneralInfoHooks.initScriptObjectGlobals();

    g.hasGameBlock = false;
    if (version >= 14 && g.newFormat) {
        // The block follows the last room id and 40 more bytes. In version 14 with 3 rooms that is
        // 128 + 4 + 12 + 40 = 184, and the chunk must reach 208.
        uint64_t block = r + 4ull + 4ull * count + 40;
        if (!v.Has(block, 24)) {
            GameData_Fail("the general information chunk ends before its game block (offset %llu)",
                          static_cast<unsigned long long>(block));
            return false;
        }
        // The narrowing loses nothing, because the check above placed the block inside a chunk
        // whose size is 32 bits.
        uint32_t b = static_cast<uint32_t>(block);
        g.hasGameBlock = true;
        g.gameSpeed = v.F32(b);
        g.sendUsageReport = v.U32(b + 4) != 0;
        std::memcpy(g.usageIdentifier, data + b + 8, 16);
        if (g_GeneralInfoHooks.setGameSpeed) g_GeneralInfoHooks.setGameSpeed(static_cast<double>(g.gameSpeed));
    }
    g.read = true;
    return true;
}
