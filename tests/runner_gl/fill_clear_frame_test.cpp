// A colour background layer drawn as a clear: a room of 320 x 240 in a
// window of the same size (offscreen on Mesa), its colour background over a
// deeper asset layer (whose sprite it must hide), a sprite in front, a GUI
// square; drawn once through the whole window and once through two view
// ports. Every window pixel read back after the frame is the same with the
// clear as with the colour strip it stands for.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gamedata/command_line.h"
#include "gamepack/source_folder.h"
#include "gamepack/texture_pages.h"
#include "graphics/primitives.h"
#include "graphics/graphics_backend.h"
#include "room/room_draw.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/sdl/shell_gl.h"
#include "platform/shell.h"
#include "runner/app/graphics_install.h"
#include "runner/app/main_loop.h"
#include "runner/app/prepare_sequence.h"
#include "runner/app/runner_startup.h"
#include "runner/app/shell_install.h"
#include "script/vm/compiled_game.h"
#include "world/game_api.h"

namespace fill_clear_fixture {

LWL_REGISTRATION_SET(fill_clear);

LWL_OBJECT_EVENT(obj_gui, Draw, 64) {
    GR_SetDrawColour(0xFF00FF);
    GR_DrawRectangle(false, 280, 200, 299, 219);
}

}  // namespace fill_clear_fixture

namespace {

namespace fs = std::filesystem;
constexpr int kW = 320, kH = 240;

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

void WriteSource(const fs::path& dir, bool withViews) {
    WriteText(dir / "general.json", R"({"name": "fill", "version": [2, 0, 0, 0],
        "window": {"width": 320, "height": 240}, "flags": {"other_bits": 18}, "room_order": [0]})");
    WriteText(dir / "options.json", R"({"layout": "new", "window_colour": "#000000"})");
    WriteText(dir / "objects.json", R"({"objects": [{"name": "obj_gui", "visible": true,
        "events": [{"kind": "draw", "sub": 64, "code": "lwl_Object_obj_gui_Draw_64"}]}]})");
    WriteText(dir / "sprites.json", R"({"sprites": [{"name": "spr_block", "strip": "block.png"}]})");
    gamepack::RgbaImage image;
    image.width = image.height = 32;
    for (int i = 0; i < 32 * 32; ++i) image.pixels.insert(image.pixels.end(), {255, 255, 0, 255});
    const auto png = gamepack::EncodePng(image);
    std::ofstream(dir / "block.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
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

bool (*g_gameFrame)() = nullptr;
std::vector<uint8_t> g_window;  // the last frame's window, bottom row first

bool ReadingFrame() {
    const bool running = g_gameFrame();
    g_window.assign(static_cast<size_t>(kW) * kH * 4, 0);
    g_ShellGL.glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, g_window.data());
    return running;
}

std::array<uint8_t, 4> At(int x, int y) {
    const size_t at = (static_cast<size_t>(kH - 1 - y) * kW + x) * 4;
    return {g_window[at], g_window[at + 1], g_window[at + 2], g_window[at + 3]};
}

class FillClearFrame : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        dir = fs::temp_directory_path() / ("zivuzo_fill_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "src");
        WriteSource(dir / "src", GetParam());
        game = dir / "fill.ios";
        gamepack::GameFileWriter writer;
        std::string error;
        ASSERT_TRUE(gamepack::BuildFromFolder((dir / "src").string(), writer, error)) << error;
        ASSERT_TRUE(writer.WriteFile(game.string(), error)) << error;
        CompiledGame_SelectRegistrations("fill_clear");
    }
    void TearDown() override {
        g_RoomFillByClear = true;
        CompiledGame_SelectRegistrations(nullptr);
        if (g_ShellView.destroyWindow) g_ShellView.destroyWindow();
        g_ShellView = ShellView{};
        g_ShellHooks = ShellHooks{};
        g_Shell = ShellState{};
        g_RunnerSettings = RunnerSettings{};
        fs::remove_all(dir);
    }
    fs::path dir, game;
};

TEST_P(FillClearFrame, TheClearShowsWhatTheStripShows) {
    Runner_InstallModules();
    Runner_InstallShellHooks();
    Runner_InstallGraphicsHooks();
    ShellSDL_Install();
    g_gameFrame = g_RunnerHooks.frame;
    g_RunnerHooks.frame = ReadingFrame;
    g_RunnerStartup.commandLine = {"-game", game.string()};
    g_RunnerStartup.haveCommandLine = true;
    static int64_t now = 1000000;
    g_Shell.clock = [] { return now; };
    Shell_StartGame();
    for (int i = 0; i < 20 && g_Shell.engineState != kStateRun; ++i) {
        Shell_TimerTick();
        now += 1000000;
    }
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
    g_RunnerHooks.frame = g_gameFrame;
}

INSTANTIATE_TEST_SUITE_P(WindowAndPorts, FillClearFrame, ::testing::Bool());

}  // namespace
