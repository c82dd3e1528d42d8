// A colour background layer drawn as a clear: a room of 320 x 240 in a
// window of the same size (offscreen on Mesa), its colour background over a
// deeper asset layer (whose sprite it must hide), a sprite in front, a GUI
// square; drawn once through the whole window and once through two view
// ports. Every window pixel read back after the frame is the same with the
// clear as with the colour strip it stands for.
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

namespace fill_clear_fixture {

LWL_REGISTRATION_SET(fill_clear);

LWL_OBJECT_EVENT(obj_gui, Draw, 64) {
    GR_SetDrawColour(0xFF00FF);
    GR_DrawRectangle(false, 280, 200, 299, 219);
}

}  // namespace fill_clear_fixture

namespace {

using namespace shell_fixture;
constexpr int kW = 320, kH = 240;

void WriteSource(const fs::path& dir, bool withViews) {
    WriteText(dir / "general.json", R"({"name": "fill", "version": [2, 0, 0, 0],
        "window": {"width": 320, "height": 240}, "flags": {"other_bits": 18}, "room_order": [0]})");
    WriteText(dir / "options.json", R"({"layout": "new", "window_colour": "#000000"})");
    WriteText(dir / "objects.json", R"({"objects": [{"name": "obj_gui", "visible": true,
        "events": [{"kind": "draw", "sub": 64, "code": "lwl_Object_obj_gui_Draw_64"}]}]})");
    WriteText(dir / "sprites.json", R"({"sprites": [{"name": "spr_block", "strip": "block.png"}]})");
    WritePng(dir / "block.png", Solid(32, 32, {255, 255, 0, 255}));
    const std::string views = withViews ? R"("views_enabled": true,
        "views": [{"visible": true, "view": [0, 0, 160, 240], "port": [0, 0, 160, 240]},
                  {"visible": true, "view": [160, 0, 160, 240], "port": [160, 0, 160, 240]}],)"
                                        : "";
    WriteText(dir / "rooms.json", R"({"rooms": [{"name": "rm_fill", "width": 320, "height": 240, "speed": 60, )" +
                                      views + R"(
        "instances": [{"object": "obj_gui", "x": 0, "y": 0, "id": 100001}],
        "layers": [
          {"name": "Instances", "id": 1, "type": "instances", "depth": 0, "instances": [100001]},
          {"name": "Assets", "id": 2, "type": "assets", "depth": 100, "sprites": [{"sprite": 0, "x": 8, "y": 8}]},
          {"name": "Background", "id": 3, "type": "background", "depth": 300,
           "background": {"sprite": -1, "colour": 8405024}},
          {"name": "Hidden", "id": 4, "type": "assets", "depth": 400, "sprites": [{"sprite": 0, "x": 200, "y": 40}]}]}]})");
}

std::vector<uint8_t> g_window;  // the last frame's window, bottom row first

bool ReadingFrame() {
    const bool running = GameFrame();
    g_window = ReadWindow(kW, kH);
    return running;
}

std::array<uint8_t, 4> At(int x, int y) { return PixelOf(g_window, kW, kH, x, y); }

class FillClearFrame : public ShellFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        MakeFolder("fill");
        WriteSource(dir / "src", GetParam());
        ASSERT_TRUE(PackGame(dir / "src", "fill.ios"));
        CompiledGame_SelectRegistrations("fill_clear");
    }
    void TearDown() override {
        g_RoomFillByClear = true;
        ShellFixture::TearDown();
    }
};

TEST_P(FillClearFrame, TheClearShowsWhatTheStripShows) {
    StartShell(ReadingFrame);
    ASSERT_EQ(g_Shell.engineState, kStateRun);
    g_MainLoop.waitEnabled = false;

    // Clears per frame: the layer's fill is one more with the clear.
    int32_t clears = g_GraphicsBackEnd.clearCount;
    Shell_TimerTick();
    const int32_t withClear = g_GraphicsBackEnd.clearCount - clears;
    Shell_TimerTick();
    const std::vector<uint8_t> cleared = g_window;
    EXPECT_EQ(At(20, 20), (std::array<uint8_t, 4>{255, 255, 0, 255}));        // the sprite in front
    EXPECT_EQ(At(290, 210), (std::array<uint8_t, 4>{255, 0, 255, 255}));      // the GUI square
    EXPECT_EQ(At(210, 50), (std::array<uint8_t, 4>{0x20, 0x40, 0x80, 255}));  // the hidden sprite stays hidden

    g_RoomFillByClear = false;
    clears = g_GraphicsBackEnd.clearCount;
    Shell_TimerTick();
    EXPECT_EQ(g_GraphicsBackEnd.clearCount - clears, withClear - (GetParam() ? 2 : 1));
    Shell_TimerTick();
    ASSERT_EQ(g_window.size(), cleared.size());
    EXPECT_TRUE(g_window == cleared) << "the clear and the colour strip differ";

    Shell_RequestQuit();
}

INSTANTIATE_TEST_SUITE_P(WindowAndPorts, FillClearFrame, ::testing::Bool(), ::testing::PrintToStringParamName());

}  // namespace
