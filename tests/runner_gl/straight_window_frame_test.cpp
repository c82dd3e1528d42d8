// The room drawn straight into the window: a room of 320 x 240 whose
// application surface has the window's size (offscreen on Mesa), with a
// colour background, a sprite, a half-transparent rectangle over it, a
// pre-draw square the room's clear covers and a GUI
// square; drawn once through the whole room and once through a view that
// scales it by two. The frame writes nothing into a surface, and every window
// pixel read back is the same as when the room goes through the surface and
// the surface is copied onto the window.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/graphics_backend.h"
#include "graphics/primitives.h"
#include "platform/shell.h"
#include "room/room_draw.h"
#include "runner/app/main_loop.h"
#include "script/vm/compiled_game.h"
#include "shell_fixture.h"
#include "world/game_api.h"

namespace straight_window_fixture {

LWL_REGISTRATION_SET(straight_window);

LWL_OBJECT_EVENT(obj_art, Draw, 76) {
    GR_SetDrawColour(0x00FFFF);
    GR_DrawRectangle(false, 100, 100, 139, 139);
}

LWL_OBJECT_EVENT(obj_art, Draw, 0) {
    GR_SetDrawColour(0x3080FF);
    GR_SetDrawAlpha(0.5f);
    GR_DrawRectangle(false, 20, 30, 140, 90);
    GR_SetDrawAlpha(1.0f);
}

LWL_OBJECT_EVENT(obj_art, Draw, 64) {
    GR_SetDrawColour(0xFF00FF);
    GR_DrawRectangle(false, 280, 200, 299, 219);
}

}  // namespace straight_window_fixture

namespace {

using namespace shell_fixture;
constexpr int kW = 320, kH = 240;

void WriteSource(const fs::path& dir, bool withView) {
    WriteText(dir / "general.json", R"({"name": "straight", "version": [2, 0, 0, 0],
        "window": {"width": 320, "height": 240}, "flags": {"other_bits": 18}, "room_order": [0]})");
    WriteText(dir / "options.json", R"({"layout": "new", "window_colour": "#000000"})");
    WriteText(dir / "objects.json", R"({"objects": [{"name": "obj_art", "visible": true, "events": [
        {"kind": "draw", "sub": 76, "code": "lwl_Object_obj_art_Draw_76"},
        {"kind": "draw", "sub": 0, "code": "lwl_Object_obj_art_Draw_0"},
        {"kind": "draw", "sub": 64, "code": "lwl_Object_obj_art_Draw_64"}]}]})");
    WriteText(dir / "sprites.json", R"({"sprites": [{"name": "spr_block", "strip": "block.png"}]})");
    WritePng(dir / "block.png", Solid(24, 24, {255, 255, 0, 255}));
    const std::string views = withView ? R"("views_enabled": true,
        "views": [{"visible": true, "view": [0, 0, 160, 120], "port": [0, 0, 320, 240]}],)"
                                       : "";
    WriteText(dir / "rooms.json", R"({"rooms": [{"name": "rm_straight", "width": 320, "height": 240, "speed": 60, )" +
                                      views + R"(
        "instances": [{"object": "obj_art", "x": 0, "y": 0, "id": 100001}],
        "layers": [
          {"name": "Instances", "id": 1, "type": "instances", "depth": 0, "instances": [100001]},
          {"name": "Assets", "id": 2, "type": "assets", "depth": 100, "sprites": [{"sprite": 0, "x": 41, "y": 51}]},
          {"name": "Background", "id": 3, "type": "background", "depth": 300,
           "background": {"sprite": -1, "colour": "#7f3c17"}}]}]})");
}

std::vector<uint8_t> g_window;  // the last frame's window, bottom row first

bool ReadingFrame() {
    const bool running = GameFrame();
    g_window = ReadWindow(kW, kH);
    return running;
}

class StraightWindowFrame : public ShellFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        MakeFolder("straight_window");
        WriteSource(dir / "src", GetParam());
        ASSERT_TRUE(PackGame(dir / "src", "straight.ios"));
        CompiledGame_SelectRegistrations("straight_window");
    }
    void TearDown() override {
        g_RoomDrawStraightToWindow = false;
        ShellFixture::TearDown();
    }
};

TEST_P(StraightWindowFrame, TheWindowShowsWhatTheSurfaceCopyShows) {
    StartShell(ReadingFrame);
    ASSERT_EQ(g_Shell.engineState, kStateRun);
    g_MainLoop.waitEnabled = false;

    g_RoomDrawStraightToWindow = false;
    Shell_TimerTick();
    Shell_TimerTick();
    const std::vector<uint8_t> copied = g_window;
    ASSERT_EQ(copied.size(), static_cast<size_t>(kW) * kH * 4);
    EXPECT_EQ(PixelOf(copied, kW, kH, 290, 210), (std::array<uint8_t, 4>{255, 0, 255, 255}));

    g_RoomDrawStraightToWindow = true;
    for (int frame = 0; frame < 3; ++frame) {
        const uint64_t writes = g_GraphicsBackEnd.targetWrites;
        Shell_TimerTick();
        EXPECT_EQ(g_GraphicsBackEnd.targetWrites, writes) << "frame " << frame << " wrote into a surface";
        ASSERT_EQ(g_window.size(), copied.size());
        int differ = 0, first = -1;
        for (size_t k = 0; k < copied.size(); ++k)
            if (g_window[k] != copied[k]) {
                ++differ;
                if (first < 0) first = static_cast<int>(k);
            }
        EXPECT_EQ(differ, 0) << "frame " << frame << " differs from the surface's copy; first byte " << first
                             << " (" << (first / 4) % kW << ", " << kH - 1 - (first / 4) / kW << ") channel "
                             << first % 4 << ": " << (first >= 0 ? int(g_window[first]) : 0) << " against "
                             << (first >= 0 ? int(copied[first]) : 0);
    }
    Shell_RequestQuit();
}

INSTANTIATE_TEST_SUITE_P(RoomAndView, StraightWindowFrame, ::testing::Bool());

}  // namespace
