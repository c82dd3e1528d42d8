// The demo played as a person plays it: the title shows, Enter starts the play
// room (tiles, player, followed by the view), arrows move the player and
// Escape returns to the title. Each state is checked on a screen_save capture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/file_locations.h"
#include "gamedata/command_line.h"
#include "gamepack/texture_pages.h"
#include "graphics/screenshots.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/shell.h"
#include "platform/view_input.h"
#include "runner/app/main_loop.h"
#include "runner/app/prepare_sequence.h"
#include "runner/app/graphics_install.h"
#include "runner/app/runner_startup.h"
#include "runner/app/shell_install.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEnter = 13, kEscape = 27, kRight = 39, kDown = 40;

struct Rgb {
    int r, g, b;
};

// Frames run by the shell, counted by wrapping the runner's frame hook.
bool (*g_gameFrame)() = nullptr;
int g_frames = 0;
bool CountingFrame() {
    ++g_frames;
    return g_gameFrame();
}

class DemoWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runner_InstallModules();
        Runner_InstallShellHooks();
        Runner_InstallGraphicsHooks();
        ShellSDL_Install();
        g_gameFrame = g_RunnerHooks.frame;
        g_RunnerHooks.frame = CountingFrame;
        RunnerStartupState& st = g_RunnerStartup;
        st.commandLine = {"-game", ZIVUZO_DEMO_GAME};
        st.haveCommandLine = true;
        // The shell's clock moves only when the test moves it: no waits.
        static int64_t now = 1000000;
        g_Shell.clock = [] { return now; };
        Shell_StartGame();
        for (int i = 0; i < 20 && g_Shell.engineState != kStateRun; ++i) {
            Shell_TimerTick();
            now += 1000000;
        }
        ASSERT_EQ(g_Shell.engineState, kStateRun);
        g_MainLoop.waitEnabled = false;
    }
    void TearDown() override {
        Shell_RequestQuit();
        g_RunnerHooks.frame = g_gameFrame;
        if (g_ShellView.destroyWindow) g_ShellView.destroyWindow();
        g_ShellView = ShellView{};
        g_ShellHooks = ShellHooks{};
        g_Shell = ShellState{};
        g_RunnerSettings = RunnerSettings{};
    }

    void Frames(int n) {
        const int until = g_frames + n;
        for (int i = 0; i < 10 * n && g_frames < until; ++i) Shell_TimerTick();
        ASSERT_GE(g_frames, until);
    }
    void Tap(int key) {
        View_KeyDown(key);
        Frames(1);
        View_KeyUp(key);
        Frames(2);
    }
    gamepack::RgbaImage Shot(const std::string& name) {
        // Saved under the game's save area, as a game's own capture is.
        const std::string saved = "window_test_" + std::to_string(::getpid()) + "_" + name + ".png";
        gamepack::RgbaImage image;
        EXPECT_TRUE(GR_ScreenSave(saved.c_str()));
        const fs::path file = LoadSave_GetSavePath(saved.c_str());
        std::ifstream in(file, std::ios::binary);
        gamepack::Bytes bytes(std::istreambuf_iterator<char>(in), {});
        in.close();
        if (std::getenv("ZIVUZO_KEEP_SHOTS") == nullptr) fs::remove(file);
        std::string error;
        EXPECT_TRUE(gamepack::DecodePng(bytes, image, error)) << error;
        return image;
    }
    static Rgb At(const gamepack::RgbaImage& im, int x, int y) {
        const uint8_t* p = &im.pixels[(static_cast<size_t>(y) * im.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; }
    // Pixels of the colour inside a rectangle.
    static int Count(const gamepack::RgbaImage& im, int x0, int y0, int x1, int y1, Rgb c) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Near(At(im, x, y), c) ? 1 : 0;
        return n;
    }

};

const Rgb kTitleBack{0x10, 0x18, 0x30};  // "#301810" is written blue-green-red
const Rgb kPlayBack{0x20, 0x20, 0x40};
const Rgb kWhite{255, 255, 255};
const Rgb kDirt{120, 80, 40};

// One runner start per process, so the whole walk is one test.
TEST_F(DemoWindowTest, TitleThenPlayThenBackToTitle) {
    Frames(3);
    const gamepack::RgbaImage title = Shot("title");
    ASSERT_EQ(title.width, 1280);
    ASSERT_EQ(title.height, 720);
    EXPECT_TRUE(Near(At(title, 4, 4), kTitleBack));
    EXPECT_TRUE(Near(At(title, 1275, 715), kTitleBack));
    // The white title line sits around room y 120 (window y 240), centred.
    EXPECT_GT(Count(title, 440, 220, 840, 280, kWhite), 30);
    EXPECT_EQ(Count(title, 0, 0, 1280, 200, kWhite), 0);

    Tap(kEnter);
    const gamepack::RgbaImage play = Shot("play");
    EXPECT_TRUE(Near(At(play, 4, 4), kPlayBack));
    EXPECT_EQ(Count(play, 0, 0, 1280, 720, kTitleBack), 0);

    // Walking down-right brings the ground tiles into the followed view.
    for (int i = 0; i < 60; ++i) {
        // Pressed again each frame: a window without focus lets go of held keys.
        View_KeyDown(kRight);
        View_KeyDown(kDown);
        Frames(1);
    }
    View_KeyUp(kRight);
    View_KeyUp(kDown);
    Frames(1);
    const gamepack::RgbaImage moved = Shot("moved");
    EXPECT_GT(Count(moved, 0, 0, 1280, 720, kDirt), 1000);

    Tap(kEscape);
    const gamepack::RgbaImage back = Shot("back");
    EXPECT_TRUE(Near(At(back, 4, 4), kTitleBack));
    EXPECT_GT(Count(back, 440, 220, 840, 280, kWhite), 30);
}

}  // namespace
