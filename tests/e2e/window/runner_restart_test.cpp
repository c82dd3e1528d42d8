// The runner started again in one process after a shutdown, as main() starts
// it: each run plays a few frames in its window, shows the title and stops;
// the next starts from the state the previous one left behind (its own
// arguments, a fresh shell, a new GL context with its own surfaces).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shell.h"
#include "runner/app/main_loop.h"
#include "runner/app/prepare_sequence.h"
#include "runner/app/runner_startup.h"
#include "window_capture.h"

namespace runner_restart_test {

namespace {

using namespace window_test;

constexpr int kFramesPerGame = 5;
const Rgb kTitleBack{0x10, 0x18, 0x30};

struct Hooks {
    bool (*frame)() = nullptr;
    bool (*initModules)() = nullptr;
};
Hooks g_real;

// What one run did.
struct RunRecord {
    int frames = 0;
    int inits = 0;  // runner initialisations (one per game started)
    bool relaunch = false;  // ask for the same game again after the first
    gamepack::RgbaImage shot;
};
RunRecord g_run;

bool CountingInit() {
    ++g_run.inits;
    return g_real.initModules();
}

// Plays kFramesPerGame frames of each game, capturing the last, then reports
// the game stopped, as the game's end does: the shell shuts the runner down
// and relaunches it when a game is pending, else leaves its loop.
bool FramesThenStop() {
    g_MainLoop.waitEnabled = false;
    if (!g_real.frame()) return false;
    if (++g_run.frames % kFramesPerGame != 0) return true;
    g_run.shot = Capture("restart_" + std::to_string(g_run.frames));
    if (g_run.relaunch && g_run.frames == kFramesPerGame) Runner_SetPendingGame(ZIVUZO_DEMO_GAME, nullptr);
    return false;
}

// The splash waits on the shell clock: each reading moves it on a tenth of a
// second, so a run spends no real time there.
int64_t FastClock() {
    static int64_t now = 0;
    return now += 100000;
}

int StartRunner(const std::string& game, bool relaunch = false) {
    std::vector<std::string> args = {"zivuzo", "-game", game};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Runner_InstallModules();
    if (g_RunnerHooks.frame != FramesThenStop) {
        g_real = {g_RunnerHooks.frame, g_RunnerHooks.initModules};
        g_RunnerHooks.frame = FramesThenStop;
        g_RunnerHooks.initModules = CountingInit;
    }
    g_Shell.clock = FastClock;
    g_run = RunRecord{};
    g_run.relaunch = relaunch;
    return Runner_Main(static_cast<int>(args.size()), argv.data());
}

void ExpectTitle(const gamepack::RgbaImage& shot) {
    ASSERT_EQ(shot.width, 1280);
    EXPECT_TRUE(Near(At(shot, 4, 4), kTitleBack));
    EXPECT_TRUE(Near(At(shot, 1275, 715), kTitleBack));
    EXPECT_GT(CountNot(shot, 0, 0, 1280, 720, kTitleBack), 500);
}

TEST(RunnerRestart, StartsAgainAfterAShutdown) {
    // A run that relaunches its game once before it stops.
    ASSERT_EQ(StartRunner(ZIVUZO_DEMO_GAME, true), 0);
    EXPECT_EQ(g_run.inits, 2);
    EXPECT_EQ(g_run.frames, 2 * kFramesPerGame);
    ExpectTitle(g_run.shot);
    EXPECT_EQ(g_Shell.engineState, kStateTerminate);

    // The next start reads its own arguments: a missing game fails.
    EXPECT_NE(StartRunner(ZIVUZO_DEMO_GAME ".missing"), 0);
    EXPECT_EQ(g_run.frames, 0);

    for (int run = 3; run <= 4; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_EQ(StartRunner(ZIVUZO_DEMO_GAME), 0);
        EXPECT_EQ(g_run.inits, 1);
        EXPECT_EQ(g_run.frames, kFramesPerGame);
        ExpectTitle(g_run.shot);
    }
    g_RunnerHooks.frame = g_real.frame;
    g_RunnerHooks.initModules = g_real.initModules;
}

}  // namespace

}  // namespace runner_restart_test
