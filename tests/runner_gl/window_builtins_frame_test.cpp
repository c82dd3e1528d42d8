// The window built-ins in the running program (offscreen window): caption,
// size, cursor and full screen asked for during one frame show in the window
// by the next frame; window_get_width follows the drawable at that frame.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gamedata/command_line.h"
#include "gamepack/source_folder.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/shell.h"
#include "runner/app/graphics_install.h"
#include "runner/app/main_loop.h"
#include "runner/app/prepare_sequence.h"
#include "runner/app/runner_startup.h"
#include "runner/app/shell_install.h"
#include "script/script_test_support.h"

namespace {

namespace fs = std::filesystem;

class WindowBuiltinsFrame : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        dir = fs::temp_directory_path() / ("zivuzo_window_frame_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        game = dir / "window.ios";
        gamepack::GameFileWriter writer;
        std::string error;
        ASSERT_TRUE(gamepack::BuildFromFolder(std::string(ZIVUZO_E2E_SOURCE) + "/fixtures/startup", writer, error))
            << error;
        ASSERT_TRUE(writer.WriteFile(game.string(), error)) << error;
    }
    void TearDown() override {
        if (g_ShellView.destroyWindow) g_ShellView.destroyWindow();
        g_ShellView = ShellView{};
        g_ShellHooks = ShellHooks{};
        g_Shell = ShellState{};
        g_RunnerSettings = RunnerSettings{};
        fs::remove_all(dir);
    }
    fs::path dir, game;
};

TEST_F(WindowBuiltinsFrame, ChangesShowAtTheNextFrame) {
    Runner_InstallModules();
    Runner_InstallShellHooks();
    Runner_InstallGraphicsHooks();
    ShellSDL_Install();
    RunnerStartupState& st = g_RunnerStartup;
    st.commandLine = {"-game", game.string()};
    st.haveCommandLine = true;
    static int64_t now = 1000000;
    g_Shell.clock = [] { return now; };
    Shell_StartGame();
    for (int i = 0; i < 20 && g_Shell.engineState != kStateRun; ++i) {
        Shell_TimerTick();
        now += 1000000;
    }
    ASSERT_EQ(g_Shell.engineState, kStateRun);
    g_MainLoop.waitEnabled = false;
    Shell_TimerTick();
    auto* window = static_cast<SDL_Window*>(g_ShellView.windowHandle());
    ASSERT_NE(window, nullptr);

    CallBuiltin("window_set_caption", {Val("Next frame")});
    CallBuiltin("window_set_size", {Val(320.0), Val(200.0)});
    CallBuiltin("window_set_cursor", {Val(-1.0)});
    EXPECT_EQ(CallBuiltin("window_get_width", {}).raw().val, 640.0);   // the drawable of this frame
    Shell_TimerTick();
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Next frame");
    EXPECT_EQ(CallBuiltin("window_get_caption", {}).text(), "Next frame");
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(CallBuiltin("window_get_cursor", {}).raw().val, -1.0);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(CallBuiltin("window_get_width", {}).raw().val, 320.0);
    EXPECT_EQ(CallBuiltin("window_get_height", {}).raw().val, 200.0);

    CallBuiltin("window_set_fullscreen", {Val(1.0)});
    EXPECT_EQ(CallBuiltin("window_get_fullscreen", {}).raw().val, 1.0);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);   // the wish only
    Shell_TimerTick();
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    CallBuiltin("window_set_fullscreen", {Val(0.0)});
    CallBuiltin("window_set_cursor", {Val(0.0)});
    Shell_TimerTick();
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    Shell_RequestQuit();
    EXPECT_EQ(g_Shell.engineState, kStateTerminate);
}

}  // namespace
