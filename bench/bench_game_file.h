// The game data file of the load and start-up benchmarks, written once with
// the gamepack library. It holds what a game's file holds, with no chunk that
// the runner skips: about 6.5 MB of code (10,000 entries of 640 bytes, new
// form; one instruction in four refers to one of 64 variables or 16
// functions, each name's chain running through its own stretch of the code),
// 500 object kinds with create, step and draw events, 1,000 scripts, 100
// rooms of 300 placed instances and 200 tiles, and the strings chunk with
// every name. Optionally sprites with their frames on texture sheets.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/general_info.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_code.h"
#include "gamepack/chunk_writers_objects.h"
#include "gamepack/chunk_writers_rooms.h"
#include "gamepack/chunk_writers_sprites.h"
#include "gamepack/texture_pages.h"

namespace bench_game {

constexpr uint32_t kEntries = 10000;
constexpr uint32_t kInstructions = 80;   // 8 bytes each: 640 bytes per entry
constexpr uint32_t kReferenceStep = 4;   // every fourth instruction refers to a name
constexpr uint32_t kObjects = 500;
constexpr uint32_t kScripts = 1000;
constexpr uint32_t kRooms = 100;
constexpr uint32_t kRoomInstances = 300;
constexpr uint32_t kRoomTiles = 200;
constexpr int32_t kFirstInstanceId = 100000;
constexpr int32_t kFirstTileId = 10000000;
constexpr uint32_t kVariables = 64;
constexpr uint32_t kFunctions = 16;

struct Options {
    std::string tag = "bench";          // part of the file name
    std::vector<std::string> functions;   // kFunctions names the FUNC chunk links
    uint32_t sprites = 0;                 // sprites of kSpriteFrames frames each
    uint32_t windowWidth = 800, windowHeight = 480;
};

constexpr uint32_t kSpriteFrames = 4;
constexpr int32_t kSpriteSize = 64;

// A frame with some structure, so the sheets compress as real art does.
inline gamepack::RgbaImage SpriteFrame(uint32_t sprite, uint32_t frame) {
    gamepack::RgbaImage im;
    im.width = im.height = kSpriteSize;
    im.pixels.resize(static_cast<size_t>(kSpriteSize) * kSpriteSize * 4);
    for (int32_t y = 0; y < kSpriteSize; ++y)
        for (int32_t x = 0; x < kSpriteSize; ++x) {
            uint8_t* p = &im.pixels[(static_cast<size_t>(y) * kSpriteSize + x) * 4];
            const int32_t dx = x - 32, dy = y - 32;
            const bool inside = dx * dx + dy * dy < static_cast<int32_t>(900 - 40 * frame);
            p[0] = static_cast<uint8_t>(sprite * 37 + x * 3);
            p[1] = static_cast<uint8_t>(sprite * 11 + y * 3);
            p[2] = static_cast<uint8_t>(frame * 60 + (x ^ y));
            p[3] = inside ? 255 : 0;
        }
    return im;
}

inline std::string Write(const Options& opt) {
    gamepack::CodeSource code;
    code.newFormat = true;
    code.globalCount = kVariables;
    code.instanceCount = kVariables;
    code.entries.resize(kEntries);
    for (uint32_t e = 0; e < kEntries; ++e) {
        gamepack::CodeEntrySource& entry = code.entries[e];
        entry.name = "lwl_Object_obj_bench_" + std::to_string(e) + "_Step_0";
        entry.bytecode.reserve(8 * kInstructions);
        for (uint32_t i = 0; i < kInstructions; ++i) {
            gamepack::PutU32(entry.bytecode, 0x45050000u);
            gamepack::PutU32(entry.bytecode, 0);
        }
    }
    code.variables.resize(kVariables);
    code.functions.resize(kFunctions);
    for (uint32_t v = 0; v < kVariables; ++v) {
        code.variables[v].name = "bench_var_" + std::to_string(v);
        code.variables[v].kind = -5;
        code.variables[v].slot = static_cast<int32_t>(v);
    }
    for (uint32_t f = 0; f < kFunctions; ++f) code.functions[f].name = opt.functions.at(f);
    // Each name's references stay in its own stretch of the code, in order.
    const uint32_t names = kVariables + kFunctions;
    for (uint32_t e = 0; e < kEntries; ++e) {
        uint32_t owner = e * names / kEntries;
        for (uint32_t i = 0; i < kInstructions; i += kReferenceStep) {
            gamepack::CodeReference r{e, 8 * i};
            if (owner < kVariables)
                code.variables[owner].refs.push_back(r);
            else
                code.functions[owner - kVariables].refs.push_back(r);
        }
    }
    GeneralInfo info;
    info.gameName = "bench";
    info.version = 15;
    info.versionNumbers[0] = 2;
    info.windowWidth = opt.windowWidth;
    info.windowHeight = opt.windowHeight;
    gamepack::GameFileWriter w;
    for (uint32_t r = 0; r < kRooms; ++r) info.roomOrder.push_back(r);
    info.lastInstanceId = kFirstInstanceId + kRooms * kRoomInstances;
    info.lastTileId = kFirstTileId + kRooms * kRoomTiles;
    gamepack::WriteGeneral(w, info);
    gamepack::CodeChunksWriter writer(code);
    writer.WriteCode(w);
    writer.WriteVariables(w);
    writer.WriteFunctions(w);
    // Object kinds own the first entries (create, step, draw), scripts the next.
    std::vector<std::optional<gamepack::ObjectSource>> objects(kObjects);
    for (uint32_t o = 0; o < kObjects; ++o) {
        gamepack::ObjectSource& kind = objects[o].emplace();
        kind.name = "obj_bench_" + std::to_string(o);
        kind.depth = -static_cast<int32_t>(o % 50);
        kind.parent = o >= 10 ? static_cast<int32_t>(o % 10) : -1;
        if (opt.sprites > 0) kind.sprite = static_cast<int32_t>(o % opt.sprites);
        kind.events[0].push_back({0, static_cast<int32_t>(3 * o)});
        kind.events[3].push_back({0, static_cast<int32_t>(3 * o + 1)});
        kind.events[8].push_back({0, static_cast<int32_t>(3 * o + 2)});
    }
    gamepack::WriteObjects(w, objects, info.version);
    std::vector<std::optional<gamepack::ScriptSource>> scripts(kScripts);
    for (uint32_t k = 0; k < kScripts; ++k) {
        gamepack::ScriptSource& script = scripts[k].emplace();
        script.name = "scr_bench_" + std::to_string(k);
        script.code = static_cast<int32_t>(3 * kObjects + k);
    }
    gamepack::WriteScripts(w, scripts);
    std::vector<std::optional<gamepack::RoomSource>> rooms(kRooms);
    int32_t nextId = kFirstInstanceId, nextTile = kFirstTileId;
    for (uint32_t r = 0; r < kRooms; ++r) {
        gamepack::RoomSource& room = rooms[r].emplace();
        room.name = "rm_bench_" + std::to_string(r);
        room.width = 1920;
        room.height = 1080;
        for (uint32_t i = 0; i < kRoomInstances; ++i) {
            gamepack::RoomInstanceSource placed;
            placed.x = static_cast<int32_t>(i * 37 % 1920);
            placed.y = static_cast<int32_t>(i * 53 % 1080);
            placed.object = static_cast<int32_t>((r * 7 + i) % kObjects);
            placed.id = nextId++;
            room.instances.push_back(placed);
        }
        for (uint32_t t = 0; t < kRoomTiles; ++t) {
            gamepack::RoomTileSource tile;
            tile.x = static_cast<int32_t>(t % 40) * 32;
            tile.y = static_cast<int32_t>(t / 40) * 32;
            tile.width = tile.height = 32;
            tile.depth = 1000;
            tile.id = nextTile++;
            room.tiles.push_back(tile);
        }
    }
    gamepack::WriteRooms(w, rooms);
    if (opt.sprites > 0) {
        std::vector<gamepack::RgbaImage> frames;
        std::vector<std::optional<gamepack::SpriteSource>> sprites(opt.sprites);
        for (uint32_t s = 0; s < opt.sprites; ++s) {
            gamepack::SpriteSource& sprite = sprites[s].emplace();
            sprite.name = "spr_bench_" + std::to_string(s);
            sprite.width = sprite.height = kSpriteSize;
            sprite.bboxRight = sprite.bboxBottom = kSpriteSize - 1;
            sprite.xOrigin = sprite.yOrigin = kSpriteSize / 2;
            sprite.extended = true;
            for (uint32_t f = 0; f < kSpriteFrames; ++f) {
                sprite.frames.push_back(static_cast<int32_t>(frames.size()));
                frames.push_back(SpriteFrame(s, f));
            }
        }
        const gamepack::TexturePages pages = gamepack::BuildTexturePages(frames);
        const gamepack::ChunkBuilder& tpag = gamepack::WriteTexturePages(w, pages.entries);
        gamepack::WriteSprites(w, sprites, tpag, static_cast<uint32_t>(pages.entries.size()), true);
        gamepack::WriteTextureSheets(w, pages.sheets, true);
    }
    w.AddStringsChunk();
    std::string path = "/tmp/zivuzo_" + opt.tag + "_" + std::to_string(::getpid()) + ".ios";
    std::string error;
    if (!w.WriteFile(path, error)) std::fprintf(stderr, "%s\n", error.c_str());
    return path;
}

}  // namespace bench_game
