// rooms.json layers: each type's fields reach the room source (a room with
// layers becomes a version 2 entry); an unknown type or too many cells is an
// error naming the field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gamepack/source_rooms.h"

namespace {

namespace fs = std::filesystem;

// Feeds rooms.json text with layers to ReadRoomsSource and checks the room source it returns, or
// the message of the SourceError it throws. Each text goes through one temp file per process,
// which JsonDocument opens by path; the file is overwritten by the next text and removed after the
// read. Nothing is packed or loaded here, so the checks stop at the source structures.
std::string WriteRooms(const std::string& text) {
    const fs::path path = fs::temp_directory_path() / ("zivuzo_room_layers_" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << text;
    return path.string();
}

TEST(RoomLayersSource, EveryLayerTypeIsRead) {
    const std::string path = WriteRooms(R"({"rooms": [{"name": "rm", "layers": [
        {"name": "Bg", "id": 4, "type": "background", "depth": 300, "x": 2, "speed": [1, 0],
         "background": {"sprite": 3, "colour": 255, "alpha": 128, "tile": [true, false], "stretch": true}},
        {"name": "Inst", "type": "instances", "instances": [100001, 100002]},
        {"name": "Assets", "type": "assets", "sprites": [{"sprite": 1, "x": 8, "y": 9, "angle": 90}],
         "tiles": [{"background": 0, "source": [0, 0, 16, 16]}]},
        {"name": "Tiles", "type": "tiles", "visible": false, "tileset": 2, "size": [3, 2], "cells": [1, 268435458]}]}]})");
    gamepack::JsonDocument doc(path, "rooms.json");
    const auto rooms = gamepack::ReadRoomsSource(doc, {}, 100001);
    // Removed ahead of the checks, so that a failing ASSERT does not leave the file behind.
    fs::remove(path);
    // A room slot is optional and may be empty, so it is tested before it is dereferenced.
    ASSERT_TRUE(rooms[0].has_value());
    const gamepack::RoomSource& r = *rooms[0];
    EXPECT_EQ(r.entryVersion, 2u);
    ASSERT_EQ(r.layers.size(), 4u);
    const gamepack::RoomLayerSource& bg = r.layers[0];
    EXPECT_EQ(bg.type, 1u);
    EXPECT_EQ(bg.id, 4);
    EXPECT_EQ(bg.depth, 300);
    EXPECT_FLOAT_EQ(bg.x, 2.0f);
    EXPECT_FLOAT_EQ(bg.hspeed, 1.0f);
    EXPECT_EQ(bg.bgSprite, 3);
    // The alpha goes into the top byte above the colour: 128 is 0x80 and 255 is 0x0000FF, which
    // makes 0x800000FF.
    EXPECT_EQ(bg.bgColour, 0x800000FFu);
    // The "tile" pair is horizontal first, then vertical.
    EXPECT_TRUE(bg.bgHtiled);
    EXPECT_FALSE(bg.bgVtiled);
    EXPECT_TRUE(bg.bgStretch);
    EXPECT_EQ(r.layers[1].instances, (std::vector<int32_t>{100001, 100002}));
    ASSERT_EQ(r.layers[2].sprites.size(), 1u);
    EXPECT_FLOAT_EQ(r.layers[2].sprites[0].angle, 90.0f);
    EXPECT_EQ(r.layers[2].tiles.size(), 1u);
    const gamepack::RoomLayerSource& tiles = r.layers[3];
    EXPECT_FALSE(tiles.visible);
    EXPECT_EQ(tiles.tileset, 2);
    EXPECT_EQ(tiles.mapWidth, 3);
    // 268435458 is 0x10000002, a 2 with a high bit set, and has to arrive with that bit intact.
    // Two cells for a 3 by 2 map are accepted: a short list is no error, unlike one that is too
    // long.
    EXPECT_EQ(tiles.cells, (std::vector<uint32_t>{1, 0x10000002u}));
}

TEST(RoomLayersSource, BadLayersNameTheField) {
    struct Case {
        const char* layer;
        const char* field;
    } cases[] = {
        {R"({"type": "sky"})", "rooms[0].layers[0].type"},
        {R"({"type": "tiles", "size": [1, 1], "cells": [1, 2]})", "rooms[0].layers[0].cells"},
        {R"({"type": "tiles", "size": [-1, 1]})", "rooms[0].layers[0].size"},
    };
    for (const Case& c : cases) {
        // The layer is the sole one of the sole room, which is why the expected fields all start
        // with rooms[0].layers[0].
        const std::string path = WriteRooms(std::string(R"({"rooms": [{"name": "rm", "layers": [)") + c.layer + "]}]}");
        gamepack::JsonDocument doc(path, "rooms.json");
        try {
            gamepack::ReadRoomsSource(doc, {}, 100001);
            // Records the failure without leaving the loop, so the file is still removed and the
            // remaining cases run.
            ADD_FAILURE() << c.layer;
        } catch (const gamepack::SourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
        fs::remove(path);
    }
}

}  // namespace
