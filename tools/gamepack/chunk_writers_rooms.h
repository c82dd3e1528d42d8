// Writer of the room chunk (ROOM): per room its entry with the background,
// view, placed-instance and tile lists, in the byte layout the runner's room
// reader takes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gamepack/writer.h"

namespace gamepack {

struct RoomBackgroundSource {
    bool visible = false, foreground = false;
    int32_t index = -1;  // background asset
    int32_t x = 0, y = 0;
    bool htiled = true, vtiled = true;
    int32_t hspeed = 0, vspeed = 0;
    bool stretch = false;
};

struct RoomViewSource {
    bool visible = false;
    int32_t xview = 0, yview = 0, wview = 640, hview = 480;
    int32_t xport = 0, yport = 0, wport = 640, hport = 480;
    int32_t hborder = 32, vborder = 32;
    int32_t hspeed = -1, vspeed = -1;
    int32_t object = -1;
};

struct RoomInstanceSource {
    int32_t x = 0, y = 0;
    int32_t object = -1;  // negative: a placeholder
    int32_t id = 0;
    int32_t creationCode = -1;  // code entry index, -1 none
    float scaleX = 1.0f, scaleY = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;  // alpha in the top byte
    float angle = 0.0f;
    int32_t preCreationCode = -1;
};

struct RoomTileSource {
    int32_t x = 0, y = 0;
    int32_t background = -1;
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t depth = 0;
    int32_t id = 0;
    float scaleX = 1.0f, scaleY = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
};

// A sprite placed on an asset layer.
struct RoomLayerSpriteSource {
    std::string name;  // empty: none
    int32_t sprite = -1;
    int32_t x = 0, y = 0;
    float scaleX = 1.0f, scaleY = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;  // alpha in the top byte
    float speed = 1.0f;
    int32_t speedType = 0;
    float frame = 0.0f;
    float angle = 0.0f;
};

// A layer of a room entry of version 2 or more. The fields of the layer's
// type are written; type 1 background, 2 instances, 3 assets, 4 tiles (any
// other type: the common part only).
struct RoomLayerSource {
    std::string name;  // empty: none
    int32_t id = 0;
    uint32_t type = 0;
    int32_t depth = 0;
    float x = 0.0f, y = 0.0f, hspeed = 0.0f, vspeed = 0.0f;
    bool visible = true;
    // Background layer.
    bool bgVisible = true, bgForeground = false;
    int32_t bgSprite = -1;
    bool bgHtiled = false, bgVtiled = false, bgStretch = false;
    uint32_t bgColour = 0xFFFFFFFFu;
    float bgFrame = 0.0f, bgSpeed = 0.0f;
    int32_t bgSpeedType = 0;
    // Instance layer: ids of placed instances.
    std::vector<int32_t> instances;
    // Asset layer: legacy-style tile records and sprites (a list left out
    // when its flag is false).
    std::vector<RoomTileSource> tiles;
    std::vector<RoomLayerSpriteSource> sprites;
    bool writeTileList = true, writeSpriteList = true;
    // Tile layer: the tile set and width x height cells row by row.
    int32_t tileset = -1;
    int32_t mapWidth = 0, mapHeight = 0;
    std::vector<uint32_t> cells;
};

struct RoomSource {
    std::string name;
    std::string caption;  // empty: none
    int32_t width = 640, height = 480, speed = 30;
    bool persistent = false;
    uint32_t colour = 0xC0C0C0;
    bool showColour = true;
    int32_t creationCode = -1;
    bool viewsEnabled = false, clearViews = false, clearDisplay = true;
    uint32_t entryVersion = 1;  // 2 or more: the entry carries a layer list word
    std::vector<RoomLayerSource> layers;  // version 2 or more; none: the word is 0
    // Written as given; the runner keeps the first eight of each.
    std::vector<RoomBackgroundSource> backgrounds = std::vector<RoomBackgroundSource>(8);
    std::vector<RoomViewSource> views = std::vector<RoomViewSource>(8);
    std::vector<RoomInstanceSource> instances;
    std::vector<RoomTileSource> tiles;
    bool physics = false;
    float gravityX = 0.0f, gravityY = 10.0f, pixelsToMeters = 0.1f;
};

// One entry per item; a missing item leaves its room index empty.
void WriteRooms(GameFileWriter& w, const std::vector<std::optional<RoomSource>>& rooms);
// Rooms with nothing but their names (every other field at its default).
void WriteRoomTable(GameFileWriter& w, const std::vector<std::optional<std::string>>& roomNames);

}  // namespace gamepack
