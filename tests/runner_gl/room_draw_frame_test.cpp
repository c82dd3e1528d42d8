// A room drawn by the running program in an SDL window (offscreen on Mesa):
// a layer-era room of 320 x 240 packed with tools/gamepack shows through two
// view ports into the application surface, which is letterboxed into the
// 640 x 360 window (drawn 480 x 360 at x 80). Probe pixels of the window read
// back: the colour background layer, a tilemap whose four cells show one
// tile plain, mirrored, flipped and rotated, a sprite on an asset layer, the
// second port showing the same room area, the bar beside the letterbox and
// the GUI drawn on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/background_table.h"
#include "graphics/primitives.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "platform/shell.h"
#include "runner/app/main_loop.h"
#include "script/vm/compiled_game.h"
#include "shell_fixture.h"
#include "world/game_api.h"

namespace room_draw_frame_fixture {

LWL_REGISTRATION_SET(room_draw_frame);

// The GUI event: a magenta square over the sprite's top-left quarter, in GUI
// coordinates (the GUI follows the application surface's size).
LWL_OBJECT_EVENT(obj_gui, Draw, 64) {
    GR_SetDrawColour(0xFF00FF);
    GR_DrawRectangle(false, 96, 96, 111, 111);
}

}  // namespace room_draw_frame_fixture

namespace {

using namespace shell_fixture;

constexpr uint32_t kTileMirror = 0x10000000u, kTileFlip = 0x20000000u, kTileRotate = 0x40000000u;

// The source folder of the fixture game: one room with four layers and two
// views, one object with a GUI event, one 32 x 32 yellow sprite.
void WriteSource(const fs::path& dir) {
    WriteText(dir / "general.json", R"({"name": "roomdraw", "version": [2, 0, 0, 0],
        "window": {"width": 640, "height": 360}, "flags": {"other_bits": 18}, "room_order": [0]})");
    WriteText(dir / "options.json", R"({"layout": "new", "window_colour": "#000000"})");
    WriteText(dir / "objects.json", R"({"objects": [{"name": "obj_gui", "visible": true,
        "events": [{"kind": "draw", "sub": 64, "code": "lwl_Object_obj_gui_Draw_64"}]}]})");
    WriteText(dir / "sprites.json", R"({"sprites": [{"name": "spr_block", "strip": "block.png"}]})");
    WritePng(dir / "block.png", Solid(32, 32, {255, 255, 0, 255}));
    const std::string cells = std::to_string(1) + ", " + std::to_string(1 | kTileMirror) + ", " +
                              std::to_string(1 | kTileFlip) + ", " + std::to_string(1 | kTileRotate);
    WriteText(dir / "rooms.json", R"({"rooms": [{"name": "rm_draw", "width": 320, "height": 240, "speed": 60,
        "views_enabled": true,
        "views": [{"visible": true, "view": [0, 0, 160, 240], "port": [0, 0, 160, 240]},
                  {"visible": true, "view": [0, 0, 160, 240], "port": [160, 0, 160, 240]}],
        "instances": [{"object": "obj_gui", "x": 0, "y": 0, "id": 100001}],
        "layers": [
          {"name": "Instances", "id": 1, "type": "instances", "depth": 0, "instances": [100001]},
          {"name": "Assets", "id": 2, "type": "assets", "depth": 100, "sprites": [{"sprite": 0, "x": 96, "y": 96}]},
          {"name": "Tiles", "id": 3, "type": "tiles", "depth": 200, "tileset": 0, "size": [4, 1],
           "cells": [)" + cells + R"(]},
          {"name": "Background", "id": 4, "type": "background", "depth": 300,
           "background": {"sprite": -1, "colour": 8405024}}]}]})");
}

// The tile set (until the game data carries tile sets): a 32 x 16 image of
// two 16 x 16 tiles, tile 1 with red, green, blue and white quarters.
void AddTileSet() {
    std::vector<uint8_t> pixels(32 * 16 * 4, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x) {
            const bool right = x >= 24, bottom = y >= 8;
            const Rgba c = !bottom ? (right ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255})
                                   : (right ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 255, 255});
            std::copy(c.begin(), c.end(), pixels.begin() + (y * 32 + x) * 4);
        }
    static const uint32_t table[2] = {0, 1};
    const int32_t index = Background_AddRecord("ts_quarters", 32, 16);
    CBackground* set = Background_Data(index);
    set->m_textureId = GR_Texture_CreateFromPixels(32, 16, pixels.data(), static_cast<uint32_t>(pixels.size()));
    set->m_tileWidth = set->m_tileHeight = 16;
    set->m_tileColumns = 2;
    set->m_tileFrameCount = 1;
    set->m_tileCount = 2;
    set->m_tileFrameTime = 1000000;
    set->m_pTileData = table;
}

// The room pixel (x, y) of view 0 in the window: port scale 1, the surface
// drawn at 1.5 from x 80.
Rgba RoomPixel(float x, float y) {
    return WindowPixel(static_cast<int>(80 + x * 1.5f), static_cast<int>(y * 1.5f));
}

struct Probes {
    Rgba background, plain, mirrored, flipped, rotatedLeft, rotatedRight, sprite, gui, secondPort, bar;
};
std::vector<Probes> g_seen;

bool ProbingFrame() {
    const bool running = GameFrame();
    Probes p;
    p.background = RoomPixel(60, 60);
    p.plain = RoomPixel(4, 4);
    p.mirrored = RoomPixel(16 + 4, 4);
    p.flipped = RoomPixel(32 + 4, 4);
    p.rotatedLeft = RoomPixel(48 + 4, 4);
    p.rotatedRight = RoomPixel(48 + 12, 4);
    p.sprite = RoomPixel(120, 120);
    p.gui = RoomPixel(100, 100);
    p.secondPort = RoomPixel(160 + 4, 4);
    p.bar = WindowPixel(40, 180);
    g_seen.push_back(p);
    return running;
}

class RoomDrawFrame : public ShellFixture {
protected:
    void SetUp() override {
        MakeFolder("room_draw");
        WriteSource(dir / "src");
        ASSERT_TRUE(PackGame(dir / "src", "room.ios"));
        CompiledGame_SelectRegistrations("room_draw_frame");
        g_seen.clear();
    }
    void TearDown() override {
        ShellFixture::TearDown();
        Background_ClearTable();
    }
};

TEST_F(RoomDrawFrame, LayersViewsLetterboxAndGuiReadBack) {
    StartShell(ProbingFrame);
    ASSERT_EQ(g_Shell.engineState, kStateRun);
    AddTileSet();
    g_MainLoop.waitEnabled = false;
    g_seen.clear();
    Shell_TimerTick();
    Shell_TimerTick();
    ASSERT_GE(g_seen.size(), 2u);
    const Probes& p = g_seen.back();
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    EXPECT_EQ(p.background, (Rgba{0x20, 0x40, 0x80, 255}));
    EXPECT_EQ(p.plain, red);
    EXPECT_EQ(p.mirrored, green);
    EXPECT_EQ(p.flipped, blue);
    EXPECT_EQ(p.rotatedLeft, blue);
    EXPECT_EQ(p.rotatedRight, red);
    EXPECT_EQ(p.sprite, (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(p.gui, (Rgba{255, 0, 255, 255}));
    EXPECT_EQ(p.secondPort, red);
    EXPECT_EQ(p.bar, (Rgba{0, 0, 0, 255}));

    Shell_RequestQuit();
    EXPECT_EQ(g_Shell.engineState, kStateTerminate);
}

}  // namespace
