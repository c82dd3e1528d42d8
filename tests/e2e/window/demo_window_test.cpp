// The demo played as a person plays it, in its window: the title shows its
// two fonts, Enter (or the gamepad's start) starts the play room, arrows and
// the gamepad move the player, touching a coin beeps and counts it, and
// Escape returns to the title. States are checked on screen_save captures
// and on the game's own instances and variables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/audio_engine.h"
#include "gamedata/command_line.h"
#include "platform/gamepad.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/shell.h"
#include "platform/view_input.h"
#include "runner/app/graphics_install.h"
#include "runner/app/main_loop.h"
#include "runner/app/prepare_sequence.h"
#include "runner/app/runner_startup.h"
#include "runner/app/shell_install.h"
#include "script/vm/game_value.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"
#include "support/runner_shell.h"
#include "window_capture.h"
#include "world/instance.h"

namespace {

using namespace window_test;

constexpr int kEnter = 13, kEscape = 27, kRight = 39, kDown = 40;
constexpr int kPlayerId = 100003, kCoinId = 100004;
constexpr int kBeep = 0;  // snd_beep

const Rgb kTitleBack{0x10, 0x18, 0x30};  // the title room's "#101830"
const Rgb kPlayBack{0x20, 0x20, 0x40};
const Rgb kWhite{255, 255, 255};
const Rgb kGold{255, 200, 64};  // the title font's colour
const Rgb kDirt{120, 80, 40};

// Frames run by the shell, counted by wrapping the runner's frame hook.
bool (*g_gameFrame)() = nullptr;
int g_frames = 0;
bool CountingFrame() {
    ++g_frames;
    return g_gameFrame();
}

// One extended controller whose reading the test sets.
GamePadReading g_pad;
bool g_padAttached = false;
GamepadFeed FakePadFeed() {
    GamepadFeed f;
    f.start = [] { return true; };
    f.poll = [] {};
    f.count = [] { return g_padAttached ? 1 : 0; };
    f.read = [](int32_t i, GamePadReading* out) {
        if (i != 0 || !g_padAttached) return false;
        *out = g_pad;
        g_pad.pause = false;  // start is a press: seen by one read
        return true;
    };
    return f;
}

class DemoWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_pad = GamePadReading{};
        g_pad.profile = kGamePadProfileExtended;
        g_padAttached = true;
        g_GamepadFeed = FakePadFeed();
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
        test_support::ResetRunnerShell();
        g_GamepadFeed = GamepadFeed{};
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
    // Keys held for n frames (pressed again each frame: a window without
    // focus lets go of held keys).
    void Hold(std::initializer_list<int> keys, int n) {
        for (int i = 0; i < n; ++i) {
            for (int k : keys) View_KeyDown(k);
            Frames(1);
        }
        for (int k : keys) View_KeyUp(k);
        Frames(1);
    }
    void StartPlay() {
        Frames(2);
        Tap(kEnter);
        ASSERT_NE(InstanceIdMap::Find(kPlayerId), nullptr) << "the play room did not start";
    }
    // The game's count of coins taken (global coins).
    static double Coins() {
        const int32_t id = Variable_FindUser("coins");
        RValue v = RValue_MakeUndefined();
        if (id < 0 || !Variable_GetGlobal(id, lwl::NO_INDEX, &v)) return -1;
        const double d = RValue_ToReal(&v);
        RValue_Release(&v);
        return d;
    }
};

// Rows of the capture that hold pixels of `colour` inside the columns.
int RowsWith(const gamepack::RgbaImage& im, int x0, int x1, Rgb colour) {
    int rows = 0;
    for (int y = 0; y < im.height; ++y) rows += Count(im, x0, y, x1, y + 1, colour) > 0 ? 1 : 0;
    return rows;
}

// The title: the name in the TrueType font (gold, large), the keys in the
// built-in font (white and light blue, small), each where it belongs.
void ExpectTitle(const gamepack::RgbaImage& im) {
    ASSERT_EQ(im.width, 1280);
    ASSERT_EQ(im.height, 720);
    EXPECT_TRUE(Near(At(im, 4, 4), kTitleBack));
    EXPECT_TRUE(Near(At(im, 1275, 715), kTitleBack));
    // Room y 100 is window y 200: the gold name, centred, and nothing white there.
    EXPECT_GT(Count(im, 340, 190, 940, 290, kGold), 400);
    EXPECT_EQ(Count(im, 0, 0, 1280, 380, kWhite), 0);
    // Room y 200 is window y 400: the white line of the built-in font, no gold.
    EXPECT_GT(Count(im, 440, 395, 840, 440, kWhite), 100);
    EXPECT_EQ(Count(im, 0, 380, 1280, 720, kGold), 0);
    // The TrueType face is the larger: its letters stand taller.
    EXPECT_GT(RowsWith(im, 0, 1280, kGold), 2 * RowsWith(im, 0, 1280, kWhite));
}

TEST_F(DemoWindowTest, TitleDrawsBothFonts) {
    Frames(3);
    const gamepack::RgbaImage title = Capture("title");
    ExpectTitle(title);
    // Two small reviewed goldens: the first letters of each font.
    const std::string golden = std::string(ZIVUZO_WINDOW_SOURCE) + "/golden/";
    EXPECT_TRUE(MatchesGolden(title, 326, 206, 136, 76, golden + "title_truetype.png"));
    EXPECT_TRUE(MatchesGolden(title, 496, 396, 96, 32, golden + "title_builtin.png"));
}

TEST_F(DemoWindowTest, TitleThenPlayThenBackToTitle) {
    Frames(3);
    ExpectTitle(Capture("title"));

    Tap(kEnter);
    const gamepack::RgbaImage play = Capture("play");
    EXPECT_TRUE(Near(At(play, 1275, 715), kPlayBack));
    EXPECT_EQ(Count(play, 0, 0, 1280, 720, kTitleBack), 0);

    // Walking down-right brings the ground tiles into the followed view.
    Hold({kRight, kDown}, 60);
    const gamepack::RgbaImage moved = Capture("moved");
    EXPECT_GT(Count(moved, 0, 0, 1280, 720, kDirt), 1000);

    Tap(kEscape);
    ExpectTitle(Capture("back"));
    EXPECT_EQ(InstanceIdMap::Find(kPlayerId), nullptr);
}

TEST_F(DemoWindowTest, ArrowsAndGamepadMoveThePlayer) {
    StartPlay();
    CInstance* player = InstanceIdMap::Find(kPlayerId);
    const float x0 = player->i_x(), y0 = player->i_y();
    Hold({kRight}, 10);
    EXPECT_GT(player->i_x(), x0 + 25);
    EXPECT_FLOAT_EQ(player->i_y(), y0);

    // A stick inside the dead zone leaves the player where it is.
    const float x1 = player->i_x();
    g_pad.leftX = 0.2f;
    g_pad.leftY = -0.2f;
    Frames(10);
    EXPECT_FLOAT_EQ(player->i_x(), x1);
    EXPECT_FLOAT_EQ(player->i_y(), y0);

    // Pushed fully left, it walks left; the d-pad walks it down.
    g_pad.leftX = -1.0f;
    g_pad.leftY = 0.0f;
    Frames(10);
    EXPECT_LT(player->i_x(), x1 - 25);
    g_pad.leftX = 0.0f;
    g_pad.padDown = 1.0f;
    Frames(10);
    g_pad.padDown = 0.0f;
    EXPECT_GT(player->i_y(), y0 + 25);
}

TEST_F(DemoWindowTest, TouchingACoinBeepsAndCountsIt) {
    StartPlay();
    CInstance* player = InstanceIdMap::Find(kPlayerId);
    CInstance* coin = InstanceIdMap::Find(kCoinId);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(Audio_IsPlaying(kBeep));

    // The coin wanders: it is put just right of the player, who walks into it.
    coin->SetPosition(player->i_x() + 40, player->i_y());
    for (int i = 0; i < 10 && Coins() < 1; ++i) Hold({kRight}, 1);
    EXPECT_EQ(Coins(), 1);
    EXPECT_TRUE(Audio_IsPlaying(kBeep));
    // The touched coin went on elsewhere, out of the player's reach.
    const float dx = coin->i_x() - player->i_x(), dy = coin->i_y() - player->i_y();
    EXPECT_GT(dx * dx + dy * dy, 80.0f * 80.0f);
}

TEST_F(DemoWindowTest, GamepadStartPlaysAndEscapeReturns) {
    Frames(3);
    g_pad.pause = true;
    Frames(3);
    ASSERT_NE(InstanceIdMap::Find(kPlayerId), nullptr);
    EXPECT_TRUE(Near(At(Capture("pad_play"), 1275, 715), kPlayBack));
    Tap(kEscape);
    ExpectTitle(Capture("pad_back"));
}

}  // namespace
