// The engine-state machine over a fake runner, without a window; the close
// and quit rules; the bounded refresh wait.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/general_info.h"
#include "platform/shell.h"
#include "platform/window_options.h"

namespace {

struct FakeRunner {
    int inits = 0, startups = 0, frames = 0, shutdowns = 0;
    int framesUntilEnd = -1;  // -1: runs until closed
    bool initOk = true, startupOk = true, relaunch = false, launcher = false;
};
FakeRunner g_fake;

int64_t g_now = 0;
std::vector<int64_t> g_sleeps;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_fake = FakeRunner{};
        g_now = 1000000;
        g_sleeps.clear();
        g_Shell = ShellState{};
        g_Shell.clock = [] { return g_now; };
        g_Shell.sleep = [](int64_t us) {
            g_sleeps.push_back(us);
            g_now += us;
        };
        g_ShellView = ShellView{};
        ShellHooks& h = g_ShellHooks;
        h = ShellHooks{};
        h.runnerInit = [] { return ++g_fake.inits, g_fake.initOk; };
        h.startupSequence = [] { return ++g_fake.startups, g_fake.startupOk; };
        h.runnerFrame = [] {
            ++g_fake.frames;
            return g_fake.framesUntilEnd < 0 || g_fake.frames < g_fake.framesUntilEnd;
        };
        h.runnerShutdown = [] { ++g_fake.shutdowns; };
        h.startPending = [] { return g_fake.relaunch; };
        h.returnToLauncher = [] { return g_fake.launcher; };
    }
    void TearDown() override {
        g_ShellHooks = ShellHooks{};
        g_Shell = ShellState{};
    }
};

TEST_F(ShellTest, HeadlessRunGoesFromInitToRunAndEndsWithTheGame) {
    g_fake.framesUntilEnd = 3;
    EXPECT_EQ(Shell_Main(true), 0);
    EXPECT_EQ(g_fake.inits, 1);
    EXPECT_EQ(g_fake.startups, 1);
    EXPECT_EQ(g_fake.frames, 3);
    EXPECT_EQ(g_fake.shutdowns, 1);
    EXPECT_EQ(g_Shell.engineState, kStateTerminate);
}

TEST_F(ShellTest, FailedStartShutsDownAndReportsFailure) {
    g_fake.startupOk = false;
    EXPECT_EQ(Shell_Main(true), 1);
    EXPECT_EQ(g_fake.shutdowns, 1);
    EXPECT_EQ(g_fake.frames, 0);
    g_fake = FakeRunner{};
    g_fake.initOk = false;
    EXPECT_EQ(Shell_Main(true), 1);
    EXPECT_EQ(g_fake.startups, 0);
}

// The runner hears once, as the splash's first frame is on the screen, that
// the splash span has begun (its work ahead starts there).
TEST_F(ShellTest, SplashStatesFollowTheClockWithAView) {
    static int begins = 0, ends = 0, shows = 0, splashHooks = 0, endsAtHook = 0;
    begins = ends = shows = splashHooks = endsAtHook = 0;
    g_ShellView.createWindow = [](int32_t, int32_t) { return true; };
    g_ShellView.contextCreated = [] { return true; };
    g_ShellView.beginRender = [](bool) { ++begins; };
    g_ShellView.endRender = [](bool) { ++ends; };
    g_ShellView.show = [] { ++shows; };
    g_ShellHooks.splashShown = [] {
        ++splashHooks;
        endsAtHook = ends;
        EXPECT_EQ(shows, 1);
    };
    Shell_StartGame();
    Shell_PerformGameStep();
    EXPECT_EQ(g_Shell.engineState, kStateSplashDelay);
    Shell_PerformGameStep();
    EXPECT_EQ(g_Shell.engineState, kStateSplashDelay);  // 0.2 s not yet passed
    g_now += 200000;
    EXPECT_EQ(splashHooks, 0);
    Shell_PerformGameStep();
    EXPECT_EQ(g_Shell.engineState, kStateSplash);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(splashHooks, 1);
    EXPECT_EQ(endsAtHook, 1);  // after the splash's first frame was swapped
    g_now += 200000;
    Shell_PerformGameStep();
    EXPECT_EQ(g_Shell.engineState, kStateSplashHold);
    g_now += 3000000;
    Shell_PerformGameStep();
    EXPECT_EQ(g_Shell.engineState, kStateStartup);
    Shell_PerformGameStep();
    EXPECT_EQ(g_Shell.engineState, kStateRun);
    const int endsBefore = ends;
    Shell_PerformGameStep();
    Shell_PerformGameStep();
    EXPECT_EQ(g_fake.frames, 2);
    EXPECT_EQ(ends - endsBefore, 2);  // one swap per run pass
    EXPECT_EQ(splashHooks, 1);
}

// The splash gives way to the game's first frame with nothing between: the
// last frame the view ends before the first run frame is a splash frame
// (each frame the view ends is swapped), and the first start clears nothing
// to black. A relaunch, with no splash, clears the window of the game before.
TEST_F(ShellTest, TheSplashStaysUntilTheFirstRoomsFrame) {
    static std::vector<std::string> frames;
    static bool splashPass = false;
    frames.clear();
    g_ShellView.createWindow = [](int32_t, int32_t) { return true; };
    g_ShellView.contextCreated = [] { return true; };
    g_ShellView.beginRender = [](bool splash) { splashPass = splash; };
    g_ShellView.clearBlack = [] { frames.push_back("black"); };
    g_ShellView.endRender = [](bool flip) {
        frames.push_back(splashPass ? "splash" : g_Shell.engineState == kStateRun && flip ? "game" : "other");
        splashPass = false;
    };
    g_ShellHooks.runnerFrame = [] { return ++g_fake.frames < 2 || !(g_fake.relaunch = true); };
    g_fake.framesUntilEnd = 2;
    Shell_StartGame();
    while (g_fake.frames < 1 && g_now < 60000000) {
        Shell_PerformGameStep();
        g_now += 16000;
    }
    ASSERT_EQ(g_fake.frames, 1);
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames.back(), "game");
    EXPECT_EQ(frames[frames.size() - 2], "splash");
    for (size_t i = 0; i + 1 < frames.size(); ++i) EXPECT_EQ(frames[i], "splash") << "frame " << i;
    // The game ends with a relaunch pending: the new start clears to black.
    frames.clear();
    for (int i = 0; i < 4 && g_fake.startups < 2; ++i) Shell_PerformGameStep();
    EXPECT_EQ(g_fake.startups, 2);
    EXPECT_NE(std::find(frames.begin(), frames.end(), "black"), frames.end());
}

// The window is shown before the splash's first frame is drawn (a hidden
// window keeps no picture), and the splash, once drawn, stays as it is
// through its 3.4 s at the display's rate: it is drawn again only when the
// view asks (its size changed, its contents were lost), once per asking.
TEST_F(ShellTest, TheHeldSplashIsDrawnOnceAndAgainOnlyWhenTheViewAsks) {
    static std::vector<std::string> calls;
    static bool redraw = false;
    calls.clear();
    redraw = false;
    g_ShellView.createWindow = [](int32_t, int32_t) { return true; };
    g_ShellView.contextCreated = [] { return true; };
    g_ShellView.show = [] { calls.push_back("show"); };
    g_ShellView.beginRender = [](bool splash) {
        if (splash) calls.push_back("splash");
    };
    g_ShellView.redrawWanted = [] { return std::exchange(redraw, false); };
    Shell_StartGame();
    int passes = 0;
    while (g_Shell.engineState <= kStateSplashHold && passes < 10000) {
        Shell_TimerTick();
        if (++passes == 50 || passes == 120) redraw = true;
    }
    ASSERT_EQ(g_Shell.engineState, kStateStartup);
    EXPECT_GT(passes, 200);  // some 3.4 s at the display's rate
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "splash", "splash", "splash"}));
}

// The first window is made to fit the screen's usable area when the game's
// size does not: at once, and again once it is shown and its frame is known
// (the fake frame, a 37-pixel title bar, appears with the window).
TEST_F(ShellTest, TheFirstWindowFitsTheScreenWithItsFrame) {
    struct Case {
        int32_t askedW, askedH;
        WindowRect created, shown;  // the window after creation and after it is shown
    };
    const Case cases[] = {
        {1280, 720, {0, 96, 1024, 576}, {0, 114, 1024, 576}},
        {1024, 740, {0, 0, 1024, 740}, {6, 37, 1012, 731}},  // fits until its title bar counts
        {800, 480, {0, 0, 800, 480}, {0, 0, 800, 480}},      // fits: left as created
    };
    static WindowRect window;
    static bool shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.askedW) + "x" + std::to_string(c.askedH));
        g_Shell = ShellState{};
        g_Shell.clock = [] { return g_now; };
        g_WindowShell = WindowShellState{};
        g_GeneralInfo.windowWidth = static_cast<uint32_t>(c.askedW);
        g_GeneralInfo.windowHeight = static_cast<uint32_t>(c.askedH);
        window = WindowRect{};
        shown = false;
        g_ShellView.createWindow = [](int32_t w, int32_t h) { return window = WindowRect{0, 0, w, h}, true; };
        g_ShellView.show = [] { shown = true; };
        g_ShellView.usableArea = [](WindowRect* area, WindowBorders* borders) {
            *area = WindowRect{0, 0, 1024, 768};
            *borders = shown ? WindowBorders{37, 0, 0, 0} : WindowBorders{};
            return true;
        };
        g_ShellView.setContentSize = [](int32_t w, int32_t h) { window.width = w, window.height = h; };
        g_ShellView.setPosition = [](int32_t x, int32_t y) { window.x = x, window.y = y; };
        Shell_StartGame();
        Shell_PerformGameStep();
        ASSERT_EQ(g_Shell.engineState, kStateSplashDelay);
        EXPECT_EQ(window.x, c.created.x);
        EXPECT_EQ(window.y, c.created.y);
        EXPECT_EQ(window.width, c.created.width);
        EXPECT_EQ(window.height, c.created.height);
        g_now += 200000;
        Shell_PerformGameStep();
        ASSERT_TRUE(shown);
        EXPECT_EQ(window.x, c.shown.x);
        EXPECT_EQ(window.y, c.shown.y);
        EXPECT_EQ(window.width, c.shown.width);
        EXPECT_EQ(window.height, c.shown.height);
    }
    g_GeneralInfo = GeneralInfo{};
    g_WindowShell = WindowShellState{};
}

// With ZIVUZO_FIRST_SWAP_REPORT set, the swap that ends the game's first
// frame in a run with a window writes the clock at that swap, the splash's
// start and end, the first (splash) swap and the end of the splash's delay,
// the CPU times and the CPU of the work done ahead, and ends the process
// with status 0; without it the run goes on.
TEST_F(ShellTest, FirstFrameSwapReportsTheStartTimesAndEndsTheProcess) {
    g_ShellView.createWindow = [](int32_t, int32_t) { return true; };
    g_ShellView.contextCreated = [] { return true; };
    g_ShellView.endRender = [](bool) { Shell_NoteSwap(); };  // the view swaps at every frame's end
    g_fake.framesUntilEnd = 3;
    unsetenv("ZIVUZO_FIRST_SWAP_REPORT");
    EXPECT_EQ(Shell_Main(false), 0);
    EXPECT_EQ(g_fake.frames, 3);  // not ended at the first swap

    const std::string path = ::testing::TempDir() + "first_swap_report.txt";
    std::remove(path.c_str());
    setenv("ZIVUZO_FIRST_SWAP_REPORT", path.c_str(), 1);
    g_fake = FakeRunner{};
    g_now = 1000000;
    g_Shell.clock = [] { return g_now; };
    g_Shell.sleep = [](int64_t us) { g_now += us; };
    g_ShellHooks.runnerFrame = [] {
        g_now += 5000;  // the first frame's work
        return ++g_fake.frames, true;
    };
    // The work ahead reports its CPU time: here the clock when it started.
    g_ShellHooks.splashShown = [] { Shell_NoteWorkAhead(g_now); };
    g_ShellView.beginRender = [](bool splash) {
        if (splash) g_now += 700;  // drawing the splash takes time
    };
    EXPECT_EXIT(Shell_Main(false), ::testing::ExitedWithCode(0), "");
    unsetenv("ZIVUZO_FIRST_SWAP_REPORT");
    std::ifstream in(path);
    std::string swapWord, splashWord;
    std::string firstWord, cpuWord, drawnWord, firstCpuWord, aheadWord;
    long long swap = 0, splashStart = 0, splashEnd = 0, first = 0, cpu = 0, splashStartCpu = 0, splashEndCpu = 0;
    long long drawn = 0, firstCpu = 0, ahead = 0;
    in >> swapWord >> swap >> splashWord >> splashStart >> splashEnd >> firstWord >> first >> cpuWord >> cpu >>
        splashStartCpu >> splashEndCpu >> drawnWord >> drawn >> firstCpuWord >> firstCpu >> aheadWord >> ahead;
    EXPECT_EQ(drawnWord, "drawn");
    EXPECT_EQ(firstCpuWord, "firstcpu");
    EXPECT_EQ(aheadWord, "ahead");
    EXPECT_GE(drawn - splashStart, 200000);  // the delay, only watching the clock
    EXPECT_LT(drawn - splashStart, 200000 + 20000);
    EXPECT_EQ(first - drawn, 700);            // drawing the splash's first frame
    EXPECT_EQ(ahead, first);                  // started as that frame was on the screen
    EXPECT_GT(firstCpu, 0);
    EXPECT_LE(firstCpu, splashEndCpu);
    EXPECT_EQ(cpuWord, "cpu");  // the process's own CPU time: only its order is known
    EXPECT_GT(splashStartCpu, 0);
    EXPECT_LE(splashStartCpu, splashEndCpu);
    EXPECT_LE(splashEndCpu, cpu);
    EXPECT_EQ(swapWord, "swap");
    EXPECT_EQ(splashWord, "splash");
    EXPECT_EQ(firstWord, "first");
    EXPECT_GE(first - splashStart, 200000);  // the splash's first frame, after its delay
    EXPECT_LT(first, splashEnd);
    EXPECT_EQ(splashStart, 1000000);  // entered right after the runner's initialisation
    EXPECT_GE(splashEnd - splashStart, 3400000);  // the splash's 0.2 + 0.2 + 3.0 s
    EXPECT_EQ(swap, splashEnd + 5000);           // the start-up, then one frame
    std::remove(path.c_str());
}

// With ZIVUZO_FIRST_SWAP_REPORT_NEXT set as well, the report written at the
// game's first frame gains the clock at the second frame's swap, and the
// process ends there (the start-up bench's gap between the two).
TEST_F(ShellTest, FirstFrameSwapReportCanWaitForTheSecondFrame) {
    const std::string path = ::testing::TempDir() + "first_swap_report_next.txt";
    std::remove(path.c_str());
    setenv("ZIVUZO_FIRST_SWAP_REPORT", path.c_str(), 1);
    setenv("ZIVUZO_FIRST_SWAP_REPORT_NEXT", "1", 1);
    g_ShellView.createWindow = [](int32_t, int32_t) { return true; };
    g_ShellView.contextCreated = [] { return true; };
    g_ShellView.endRender = [](bool) { Shell_NoteSwap(); };
    g_now = 1000000;
    g_Shell.clock = [] { return g_now; };
    g_Shell.sleep = [](int64_t us) { g_now += us; };
    g_ShellHooks.runnerFrame = [] {
        g_now += 7000;  // each frame's work
        return ++g_fake.frames, true;
    };
    EXPECT_EXIT(Shell_Main(false), ::testing::ExitedWithCode(0), "");
    unsetenv("ZIVUZO_FIRST_SWAP_REPORT");
    unsetenv("ZIVUZO_FIRST_SWAP_REPORT_NEXT");
    std::ifstream in(path);
    std::string swapWord, word, nextWord;
    long long swap = 0, next = 0;
    in >> swapWord >> swap;
    for (int i = 0; i < 15 && in >> word;) ++i;  // the rest of the first frame's line
    in >> nextWord >> next;
    EXPECT_EQ(swapWord, "swap");
    EXPECT_EQ(nextWord, "next");
    EXPECT_GE(next - swap, 7000);  // the second frame's work at least
    std::remove(path.c_str());
}

TEST_F(ShellTest, QuitWhileRunningShutsDownOnceAndTerminates) {
    Shell_StartGame();
    Shell_PerformGameStep();
    Shell_PerformGameStep();
    ASSERT_EQ(g_Shell.engineState, kStateRun);
    Shell_PerformGameStep();
    Shell_RequestQuit();
    EXPECT_EQ(g_Shell.engineState, kStateTerminate);
    EXPECT_EQ(g_fake.shutdowns, 1);
    Shell_PerformGameStep();
    EXPECT_EQ(g_fake.frames, 1);
}

// SIGTERM and SIGINT ask the machine to quit, as closing the window does:
// raised while the runner loads, starts or plays the game (once more while the
// shutdown runs in one case), the run ends with a closed window's status, a
// running game is stopped before its one shutdown, and the handlers found
// before the run come back after it.
TEST_F(ShellTest, QuitSignalsEndTheRunInEveryPhase) {
    enum Phase { kInit, kStartup, kSecondFrame };
    static Phase s_phase;
    static int s_signal, s_stops, s_shutdownsAtStop;
    static bool s_againInShutdown;
    const struct {
        const char* name;
        Phase phase;
        int signal;
        bool againInShutdown;
        int startups, frames, stops;
    } cases[] = {{"SIGTERM while loading", kInit, SIGTERM, false, 0, 0, 0},
                 {"SIGINT while starting", kStartup, SIGINT, false, 1, 0, 1},
                 {"SIGTERM while playing", kSecondFrame, SIGTERM, false, 1, 2, 1},
                 {"SIGINT while playing, SIGTERM in the shutdown", kSecondFrame, SIGINT, true, 1, 2, 1}};
    ShellHooks& h = g_ShellHooks;
    h.runnerInit = [] {
        ++g_fake.inits;
        if (s_phase == kInit) raise(s_signal);
        return true;
    };
    h.startupSequence = [] {
        ++g_fake.startups;
        if (s_phase == kStartup) raise(s_signal);
        return true;
    };
    h.runnerFrame = [] {
        if (++g_fake.frames == 2 && s_phase == kSecondFrame) raise(s_signal);
        return true;
    };
    h.runnerShutdown = [] {
        ++g_fake.shutdowns;
        if (s_againInShutdown) raise(SIGTERM);
    };
    h.stopGame = [] {
        ++s_stops;
        s_shutdownsAtStop = g_fake.shutdowns;
    };
    struct sigaction before[2] {}, after[2] {};
    sigaction(SIGTERM, nullptr, &before[0]);
    sigaction(SIGINT, nullptr, &before[1]);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_fake = FakeRunner{};
        s_phase = c.phase;
        s_signal = c.signal;
        s_againInShutdown = c.againInShutdown;
        s_stops = 0;
        s_shutdownsAtStop = -1;
        EXPECT_EQ(Shell_Main(true), 0);
        EXPECT_EQ(g_Shell.engineState, kStateTerminate);
        EXPECT_EQ(g_fake.inits, 1);
        EXPECT_EQ(g_fake.startups, c.startups);
        EXPECT_EQ(g_fake.frames, c.frames);
        EXPECT_EQ(g_fake.shutdowns, 1);
        EXPECT_EQ(s_stops, c.stops);
        if (c.stops > 0) {
            EXPECT_EQ(s_shutdownsAtStop, 0);  // stopped, then shut down
        }
        sigaction(SIGTERM, nullptr, &after[0]);
        sigaction(SIGINT, nullptr, &after[1]);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(after[i].sa_handler, before[i].sa_handler);
    }
}

// A quit signal found ignored when the run starts (the run was started
// under `nohup`, or as a shell's background job) stays ignored through the
// run and after it: the game plays on to its own end. One not ignored still
// quits.
TEST_F(ShellTest, QuitSignalsIgnoredAtTheStartStayIgnored) {
    static int s_signal;
    g_ShellHooks.runnerFrame = [] {
        if (++g_fake.frames == 2) raise(s_signal);
        return g_fake.frames < 5;
    };
    for (int ignored : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE("ignored " + std::to_string(ignored));
        struct sigaction ignore {}, saved {}, after {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(ignored, &ignore, &saved);
        for (int raised : {SIGHUP, SIGINT, SIGTERM}) {
            SCOPED_TRACE("raised " + std::to_string(raised));
            g_fake = FakeRunner{};
            s_signal = raised;
            EXPECT_EQ(Shell_Main(true), 0);
            EXPECT_EQ(g_fake.frames, raised == ignored ? 5 : 2);
            EXPECT_EQ(g_fake.shutdowns, 1);
        }
        sigaction(ignored, &saved, &after);
        EXPECT_EQ(after.sa_handler, SIG_IGN);
    }
}

// A quit asked for mid-frame (a box the signal ended) is seen by what the
// same frame shows next, and by the shutdown that carries it out (the game's
// end event): no box then waits.
TEST_F(ShellTest, AQuitAskedForIsSeenUntilTheRunEnds) {
    static bool s_before, s_after, s_inShutdown;
    s_before = s_after = s_inShutdown = false;
    g_ShellHooks.runnerFrame = [] {
        if (++g_fake.frames == 2) {
            s_before = Shell_QuitAsked();
            Shell_RequestQuit();
            s_after = Shell_QuitAsked();
        }
        return true;
    };
    g_ShellHooks.runnerShutdown = [] {
        ++g_fake.shutdowns;
        s_inShutdown = Shell_QuitAsked();
    };
    EXPECT_EQ(Shell_Main(true), 0);
    EXPECT_EQ(g_fake.frames, 2);
    EXPECT_EQ(g_fake.shutdowns, 1);
    EXPECT_FALSE(s_before);
    EXPECT_TRUE(s_after);
    EXPECT_TRUE(s_inShutdown);
}

TEST_F(ShellTest, QuitWithPendingRelaunchIsRefusedAndRestartsThroughClosing) {
    Shell_StartGame();
    Shell_PerformGameStep();
    Shell_PerformGameStep();
    g_fake.launcher = true;
    Shell_RequestQuit();
    EXPECT_EQ(g_Shell.engineState, kStateClosing);
    Shell_PerformGameStep();
    EXPECT_EQ(g_fake.shutdowns, 1);
    EXPECT_EQ(g_Shell.engineState, kStateStartup);
    g_fake.launcher = false;
    Shell_PerformGameStep();
    EXPECT_EQ(g_Shell.engineState, kStateRun);
    EXPECT_EQ(g_fake.inits, 2);  // the relaunch reads its new command line
    EXPECT_FALSE(g_Shell.firstRun);
}

TEST_F(ShellTest, GameEndWithPendingGameRelaunches) {
    g_fake.framesUntilEnd = 1;
    Shell_StartGame();
    Shell_PerformGameStep();
    Shell_PerformGameStep();
    g_fake.relaunch = true;
    Shell_PerformGameStep();
    EXPECT_EQ(g_Shell.engineState, kStateStartup);
    g_fake.relaunch = false;
    g_fake.framesUntilEnd = -1;
    Shell_PerformGameStep();
    EXPECT_EQ(g_Shell.engineState, kStateRun);
}

TEST_F(ShellTest, SingleStepUnpausesForOnePass) {
    Shell_StartGame();
    Shell_PerformGameStep();
    Shell_PerformGameStep();
    Shell_DebugSingleStep();
    EXPECT_TRUE(g_Shell.gamePaused);
    Shell_PerformGameStep();
    EXPECT_TRUE(g_Shell.gamePaused);
    EXPECT_FALSE(g_Shell.singleStep);
}

TEST_F(ShellTest, BeenInStateIsTrueAtTheBoundary) {
    Shell_EnterState(kStateSplash);
    g_now += 199999;
    EXPECT_FALSE(Shell_BeenInStateForSecs(0.2f));
    g_now += 1;
    EXPECT_TRUE(Shell_BeenInStateForSecs(0.2f));
}

TEST_F(ShellTest, TheFrameTimingAssumes60WhileTheRateIsUnknown) {
    Shell_SetDisplayRefreshRate(0.0f);
    EXPECT_EQ(Shell_GetDisplayRefreshRate(), 60.0);
    Shell_SetDisplayRefreshRate(75.0f);
    EXPECT_EQ(Shell_GetDisplayRefreshRate(), 75.0);
}

}  // namespace

namespace {

// The splash draws at the display's rate: over its 3.4 s on a 60 Hz display
// about 204 frames, each wait a frame's period at most, none spinning in
// small steps.
TEST_F(ShellTest, SplashDrawsAtTheDisplayRate) {
    static int ends = 0;
    ends = 0;
    g_ShellView.createWindow = [](int32_t, int32_t) { return true; };
    g_ShellView.contextCreated = [] { return true; };
    g_ShellView.endRender = [](bool) { ++ends; };
    Shell_SetDisplayRefreshRate(60.0f);
    Shell_StartGame();
    const int64_t start = g_now;
    int ticks = 0;
    while (g_Shell.engineState != kStateStartup && ticks < 10000) {
        Shell_TimerTick();
        ++ticks;
    }
    EXPECT_EQ(g_Shell.engineState, kStateStartup);
    const double seconds = static_cast<double>(g_now - start) / 1e6;
    EXPECT_NEAR(seconds, 3.4, 0.05);
    EXPECT_NEAR(ticks, 3.4 * 60, 4);
    for (int64_t us : g_sleeps) {
        EXPECT_GT(us, 0);
        EXPECT_LE(us, 16667);
    }
    // A frame that runs late starts the grid again instead of catching up.
    g_Shell.engineState = kStateSplashHold;
    g_sleeps.clear();
    g_now += 50000;
    Shell_SplashWait();
    ASSERT_EQ(g_sleeps.size(), 1u);
    EXPECT_EQ(g_sleeps[0], 16666);
}

}  // namespace
