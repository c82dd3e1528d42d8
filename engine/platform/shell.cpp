// The engine-state machine and the frame driving of the application shell.
#include "platform/shell.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "base/console.h"
#include "gamedata/general_info.h"
#include "platform/http_bridge.h"
#include "platform/input_replay.h"
#include "platform/input_state.h"
#include "platform/view_input.h"
#include "platform/window_layer.h"
#include "platform/window_options.h"

ShellHooks g_ShellHooks;
ShellView g_ShellView;
ShellState g_Shell;

namespace shell_detail {

int64_t SteadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepMicros(int64_t us) {
    if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
}

bool Call(bool (*f)()) { return f != nullptr && f(); }

// SIGTERM, SIGINT and SIGHUP (a closed terminal) ask the application to
// quit, as closing the window does, in every mode: under -headless nothing
// reads SDL's events, and before the window exists SDL has no handler yet.
// The handler only raises the flag; the machine's next pass, or the wait of a
// box the game is held in, carries the request out. A second signal while
// the first is being carried out raises it again and changes nothing.
volatile sig_atomic_t g_quitSignal = 0;
void OnQuitSignal(int) { g_quitSignal = 1; }

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kQuitSignalCount = sizeof(kQuitSignals) / sizeof(kQuitSignals[0]);
struct sigaction g_savedActions[kQuitSignalCount];

// Installed for the run of Shell_Main; the handlers found there (the default,
// or SDL's when it was started earlier) come back after it. A signal found
// ignored stays ignored, as the starter wanted (`nohup`, a shell's
// background job): the run goes on through it.
void InstallQuitSignals() {
    g_quitSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the other threads' calls go on undisturbed
    for (int i = 0; i < kQuitSignalCount; ++i) {
        sigaction(kQuitSignals[i], nullptr, &g_savedActions[i]);
        if (g_savedActions[i].sa_handler != SIG_IGN) sigaction(kQuitSignals[i], &action, nullptr);
    }
}

// A signal that came while the run was ending is spent with it.
void RestoreQuitSignals() {
    for (int i = 0; i < kQuitSignalCount; ++i) sigaction(kQuitSignals[i], &g_savedActions[i], nullptr);
    g_quitSignal = 0;
}

// Start-up timing (Shell_NoteSwap): the report file, taken from the
// environment when the machine starts, the splash's start and end (on the
// shell clock and in the process's CPU time) and the process's first swap.
std::string g_firstSwapReport;
int64_t g_splashStart = 0, g_splashEnd = 0, g_firstSwap = 0, g_splashStartCpu = 0, g_splashEndCpu = 0;
int64_t g_splashDrawn = 0, g_firstSwapCpu = 0;
// With ZIVUZO_FIRST_SWAP_REPORT_NEXT set the run goes on to the game's
// second frame, whose swap (on the shell clock) is added to the report.
bool g_reportNext = false;
int64_t g_gameSwap = 0;
std::atomic<int64_t> g_workAheadCpu{0};

int64_t ProcessCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

bool ContextCreated() { return Call(g_ShellView.contextCreated); }

void BeginRender(bool splash) {
    if (g_ShellView.beginRender) g_ShellView.beginRender(splash);
}

void EndRender(bool flip) {
    if (g_ShellView.endRender) g_ShellView.endRender(flip);
}

// The splash states draw without a flip request.
void DrawSplash(bool splash) {
    BeginRender(splash);
    EndRender(false);
}

void RunnerShutdown() {
    if (g_ShellHooks.runnerShutdown) g_ShellHooks.runnerShutdown();
}

bool RelaunchWanted() {
    return Call(g_ShellHooks.startPending) || Call(g_ShellHooks.returnToLauncher);
}

void StateRunnerInit() {
    ShellState& s = g_Shell;
    if (!Call(g_ShellHooks.runnerInit)) {
        s.startFailed = true;
        RunnerShutdown();
        Shell_EnterState(kStateTerminate);
        return;
    }
    const uint32_t flags = g_GeneralInfo.infoFlags;
    if (g_ShellView.createWindow != nullptr &&
        !g_ShellView.createWindow(static_cast<int32_t>(g_GeneralInfo.windowWidth),
                                  static_cast<int32_t>(g_GeneralInfo.windowHeight))) {
        Console_ReportFailure("Could not create the window\n");
        s.startFailed = true;
        RunnerShutdown();
        Shell_EnterState(kStateTerminate);
        return;
    }
    g_WindowLayer.gameWidth = g_WindowLayer.platformWidth = static_cast<int32_t>(g_GeneralInfo.windowWidth);
    g_WindowLayer.gameHeight = g_WindowLayer.platformHeight = static_cast<int32_t>(g_GeneralInfo.windowHeight);
    // A window larger than the screen's usable area is made to fit it.
    g_WindowShell.gameWidth = g_WindowLayer.gameWidth;
    g_WindowShell.gameHeight = g_WindowLayer.gameHeight;
    Shell_FitWindowToScreen();
    // The title: the name from the game's options, else the game's display name.
    const std::string name =
        !g_WindowShell.gameDisplayName.empty() ? g_WindowShell.gameDisplayName : g_GeneralInfo.displayName;
    Shell_PropagateGameName(name.empty() ? nullptr : name.c_str());
    Shell_SetWindowOptions();
    if ((flags & 0x1u) != 0) {
        Shell_ToggleFullScreen();
        g_WindowShell.fullScreen = true;
    }
    // Without a window there is nothing to show a splash in.
    Shell_EnterState(g_ShellView.createWindow != nullptr ? kStateSplashDelay : kStateStartup);
}

void StateStartup() {
    ShellState& s = g_Shell;
    s.startPending = false;
    Shell_EnterState(kStateRun);
    // The first start keeps the splash on the screen while the game loads:
    // the first room's first frame replaces it. A relaunch clears the
    // window of the game before.
    if (!s.firstRun && ContextCreated()) {
        BeginRender(false);
        if (g_ShellView.clearBlack) g_ShellView.clearBlack();
        EndRender(false);
    }
    // A relaunch parses its new command line and loads its game first.
    bool ok = s.firstRun || Call(g_ShellHooks.runnerInit);
    ok = ok && Call(g_ShellHooks.startupSequence);
    s.gameRunning = ok;
    // There is no about panel: with a window, its text goes to the log.
    if (ok && g_ShellView.createWindow != nullptr) Shell_ShowAboutWindow();
    if (!ok) {
        s.startFailed = true;
        RunnerShutdown();
        Shell_EnterState(kStateTerminate);
    }
}

void StateRun() {
    ShellState& s = g_Shell;
    s.flipRequested = false;
    const bool paused = s.gamePaused;
    const bool single = s.singleStep;
    if (single) s.gamePaused = false;
    View_UpdateEvents();
    // Transfers advance also while the game is paused (the step then does not run).
    HttpBridge_Poll();
    s.inRunnerFrame = true;
    const bool running = Call(g_ShellHooks.runnerFrame);
    s.inRunnerFrame = false;
    if (!running) s.gameRunning = false;
    else s.flipRequested = true;
    // A quit that came mid-frame; a game that stopped in that frame ends below anyway.
    if (s.quitDeferred) {
        s.quitDeferred = false;
        if (running) {
            Shell_RequestQuit();
            return;
        }
    }
    if (!s.gameRunning) {
        RunnerShutdown();
        if (Call(g_ShellHooks.startPending)) {
            s.firstRun = false;
            Shell_EnterState(kStateStartup);
        } else {
            Shell_EnterState(kStateTerminate);
        }
    }
    if (single) {
        s.singleStep = false;
        s.gamePaused = paused;
    }
}

void StateClosing() {
    RunnerShutdown();
    if (RelaunchWanted()) {
        g_Shell.firstRun = false;
        Shell_EnterState(kStateStartup);
    }
}

// Without a back end's event queue a replayed key goes to the view at once.
void ReplayKey(int32_t key, bool down) {
    if (down) View_KeyDown(key);
    else View_KeyUp(key);
}
// And a replayed button; with no window there is no pointer place to move.
void ReplayMouse(int32_t, int32_t, int32_t button, bool down) {
    if (button == 1 || button == 2) View_MouseButton(button, down, false);
}

}  // namespace shell_detail

const char* Mac_GetExecutablePath() {
    static char path[2048];
    static bool done = false;
    if (!done) {
        ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
        path[n > 0 ? n : 0] = '\0';
        done = true;
    }
    return path;
}

void* Mac_GetMainWindow() { return g_ShellView.windowHandle ? g_ShellView.windowHandle() : nullptr; }
void* Mac_GetWindowHandle() { return Mac_GetMainWindow(); }
void* Mac_GetGLContext() { return g_ShellView.glContext ? g_ShellView.glContext() : nullptr; }

int64_t Shell_Now() { return g_Shell.clock ? g_Shell.clock() : shell_detail::SteadyMicros(); }

void Shell_EnterState(int32_t state) {
    const int32_t from = g_Shell.engineState;
    g_Shell.engineState = state;
    g_Shell.stateEntered = Shell_Now();
    using namespace shell_detail;
    if (state == kStateSplashDelay) {
        g_splashStart = g_Shell.stateEntered;
        g_splashStartCpu = ProcessCpuMicros();
    }
    if (from == kStateSplashHold && state == kStateStartup) {
        g_splashEnd = g_Shell.stateEntered;
        g_splashEndCpu = ProcessCpuMicros();
    }
}

void Shell_NoteSwap() {
    using namespace shell_detail;
    if (g_firstSwapReport.empty()) return;
    const int64_t now = Shell_Now();
    if (g_firstSwap == 0) {
        g_firstSwap = now;
        g_firstSwapCpu = ProcessCpuMicros();
    }
    // The splash's frames (and a relaunch's black frame) swap too: the
    // report waits for the end of the game's first frame.
    if (g_Shell.engineState != kStateRun || !g_Shell.flipRequested) return;
    if (g_gameSwap != 0) {
        if (FILE* f = std::fopen(g_firstSwapReport.c_str(), "a")) {
            std::fprintf(f, "next %lld\n", static_cast<long long>(now));
            std::fclose(f);
        }
        std::_Exit(0);
    }
    if (FILE* f = std::fopen(g_firstSwapReport.c_str(), "w")) {
        std::fprintf(f, "swap %lld splash %lld %lld first %lld cpu %lld %lld %lld drawn %lld firstcpu %lld ahead %lld\n",
                     static_cast<long long>(now), static_cast<long long>(g_splashStart),
                     static_cast<long long>(g_splashEnd), static_cast<long long>(g_firstSwap),
                     static_cast<long long>(ProcessCpuMicros()), static_cast<long long>(g_splashStartCpu),
                     static_cast<long long>(g_splashEndCpu), static_cast<long long>(g_splashDrawn),
                     static_cast<long long>(g_firstSwapCpu), static_cast<long long>(g_workAheadCpu.load()));
        std::fclose(f);
    }
    if (g_reportNext) {
        g_gameSwap = now;
        return;
    }
    std::_Exit(0);
}

void Shell_NoteWorkAhead(int64_t cpuMicros) { shell_detail::g_workAheadCpu += cpuMicros; }

bool Shell_BeenInStateForSecs(float seconds) {
    // Compared in single precision, so that 0.2 holds at exactly 0.2 s.
    const auto since = static_cast<float>(static_cast<double>(Shell_Now() - g_Shell.stateEntered) / 1000000.0);
    return seconds <= since;
}

void Shell_StartGame() {
    Shell_EnterState(kStateRunnerInit);
    if (g_ShellView.refreshRate) Shell_SetDisplayRefreshRate(static_cast<float>(g_ShellView.refreshRate()));
}

void Shell_PerformGameStep() {
    using namespace shell_detail;
    ShellState& s = g_Shell;
    if (s.engineState == kStateTerminate) return;
    // Only a pass that began a frame ends one: the start-up's pass, which
    // enters the run state, shows nothing.
    const bool framed = s.engineState >= kStateIdle;
    if (framed) {
        s.flipRequested = true;
        BeginRender(false);
    }
    if (!s.messageMode) {
        switch (s.engineState) {
            case kStateRunnerInit: StateRunnerInit(); break;
            case kStateSplashDelay:
                if (Shell_BeenInStateForSecs(0.2f)) {
                    if (g_splashDrawn == 0) g_splashDrawn = Shell_Now();
                    // A hidden window keeps no picture: the splash is drawn
                    // into it as soon as it is on the screen. A shown window
                    // knows its frame: it must fit with it.
                    if (g_ShellView.show) g_ShellView.show();
                    Shell_FitWindowToScreen();
                    DrawSplash(true);
                    Shell_EnterState(kStateSplash);
                    if (g_ShellHooks.splashShown) g_ShellHooks.splashShown();
                }
                break;
            case kStateSplash:
            case kStateSplashHold:
                // The splash stays on the screen as it was drawn, through the
                // start-up until the first room's first frame replaces it (no
                // black frame between); it is drawn again only when the
                // window's size changes or the system asks for it.
                if (Call(g_ShellView.redrawWanted)) DrawSplash(true);
                if (s.engineState == kStateSplash && Shell_BeenInStateForSecs(0.2f))
                    Shell_EnterState(kStateSplashHold);
                else if (s.engineState == kStateSplashHold && Shell_BeenInStateForSecs(3.0f))
                    Shell_EnterState(kStateStartup);
                break;
            case kStateStartup: StateStartup(); break;
            case kStateRun: StateRun(); break;
            case kStateClosing: StateClosing(); break;
            default: break;  // 10 idles; 0..4 (the download path) are not built
        }
    }
    if (framed && s.engineState >= kStateIdle && s.engineState != kStateTerminate && ContextCreated())
        EndRender(s.flipRequested);
}

bool Shell_QuitSignalPending() { return shell_detail::g_quitSignal != 0; }

bool Shell_QuitAsked() {
    const ShellState& s = g_Shell;
    return Shell_QuitSignalPending() || s.quitDeferred || s.quitting || s.engineState == kStateTerminate;
}

void Shell_TakeQuitSignal() {
    if (shell_detail::g_quitSignal == 0) return;
    shell_detail::g_quitSignal = 0;
    Shell_RequestQuit();
}

void Shell_TimerTick() {
    if (Shell_QuitSignalPending()) {
        Shell_TakeQuitSignal();
        if (g_Shell.engineState == kStateTerminate) return;
    }
    // A replayed frame's keys go in ahead of the events this step reads.
    if (g_Shell.engineState == kStateRun && !g_Shell.messageMode && InputReplay_Armed())
        InputReplay_BeforeStep(g_ShellView.queueKey != nullptr ? g_ShellView.queueKey : shell_detail::ReplayKey,
                               g_ShellView.queueMouse != nullptr ? g_ShellView.queueMouse : shell_detail::ReplayMouse);
    if (g_ShellView.pumpEvents) g_ShellView.pumpEvents();
    if (g_ShellView.isMinimised != nullptr && g_ShellView.isMinimised()) {
        // In the Dock nothing runs; wait for the window to come back.
        shell_detail::SleepMicros(10000);
        return;
    }
    Shell_PerformGameStep();
    // The splash states only watch the clock: they draw at the display's
    // rate and rest in between.
    if (g_Shell.engineState >= kStateSplashDelay && g_Shell.engineState <= kStateSplashHold) Shell_SplashWait();
}

void Shell_SplashWait() {
    ShellState& s = g_Shell;
    const auto period = static_cast<int64_t>(1000000.0 / Shell_GetDisplayRefreshRate());
    const int64_t now = Shell_Now();
    // Frames keep to their grid while on time; the first, one a whole frame
    // late or a clock that went back starts the grid again from now.
    int64_t next = s.splashNextFrame;
    if (next <= now - period || next > now + period) next = now + period;
    while (next <= now) next += period;
    s.splashNextFrame = next;
    Shell_Sleep(next - now);
}

int32_t Shell_Main(bool headless) {
    if (headless) g_ShellView = ShellView{};
    // Each run starts the machine afresh (a relaunch of an earlier run in this
    // process must not carry over); only the time source stays.
    ShellState fresh;
    fresh.clock = g_Shell.clock;
    fresh.sleep = g_Shell.sleep;
    g_Shell = fresh;
    const char* report = std::getenv("ZIVUZO_FIRST_SWAP_REPORT");
    shell_detail::g_firstSwapReport = report != nullptr ? report : "";
    const char* next = std::getenv("ZIVUZO_FIRST_SWAP_REPORT_NEXT");
    shell_detail::g_reportNext = next != nullptr && *next != '\0';
    shell_detail::g_gameSwap = 0;
    shell_detail::g_splashStart = shell_detail::g_splashEnd = shell_detail::g_firstSwap = 0;
    shell_detail::g_splashStartCpu = shell_detail::g_splashEndCpu = 0;
    shell_detail::g_splashDrawn = shell_detail::g_firstSwapCpu = 0;
    shell_detail::g_workAheadCpu = 0;
    InputReplay_StartFromEnvironment();
    shell_detail::InstallQuitSignals();
    Shell_StartGame();
    while (g_Shell.engineState != kStateTerminate) Shell_TimerTick();
    if (g_ShellView.destroyWindow) g_ShellView.destroyWindow();
    shell_detail::RestoreQuitSignals();
    return g_ShellHooks.exitStatus ? g_ShellHooks.exitStatus(g_Shell.startFailed) : (g_Shell.startFailed ? 1 : 0);
}

void Shell_RequestQuit() {
    ShellState& s = g_Shell;
    if (s.inRunnerFrame) {
        s.quitDeferred = true;
        return;
    }
    // The game stops: the runner's shutdown then ends it with its events.
    if (s.gameRunning && g_ShellHooks.stopGame != nullptr) g_ShellHooks.stopGame();
    if (shell_detail::RelaunchWanted()) {
        s.gameRunning = false;
        s.engineState = kStateClosing;
        return;
    }
    // From here the run ends: the game's end event and the shutdown show no
    // box that would wait.
    s.quitting = true;
    if (s.gameRunning) {
        s.gameRunning = false;
        shell_detail::RunnerShutdown();
    } else if (s.engineState > kStateRunnerInit && s.engineState <= kStateStartup) {
        // Quit during the splash: the runner was initialised but not started.
        shell_detail::RunnerShutdown();
    }
    s.engineState = kStateTerminate;
}

void Shell_Sleep(int64_t microseconds) {
    if (g_Shell.sleep != nullptr) g_Shell.sleep(microseconds);
    else shell_detail::SleepMicros(microseconds);
}

void Shell_ServiceWhileWaiting() {
    HttpBridge_Poll();
    if (g_ShellHooks.serviceWhileWaiting != nullptr) g_ShellHooks.serviceWhileWaiting();
}

void Shell_SetDisplayRefreshRate(float rate) {
    g_Shell.displayRefreshRate = rate > 0.0f ? rate : 0.0f;
}

double Shell_GetDisplayRefreshRate() {
    return g_Shell.displayRefreshRate > 0.0f ? static_cast<double>(g_Shell.displayRefreshRate) : 60.0;
}

void Shell_BeginFrame() {
    shell_detail::BeginRender(false);
    View_UpdateEvents();
}

void Shell_EndFrame() { shell_detail::EndRender(true); }

void Mac_FakeKeyDown(int32_t key) { View_FakeKeyDown(key); }
void Mac_FakeKeyUp(int32_t key) { View_FakeKeyUp(key); }

void Mac_SetWaitForVBlank(int32_t on) {
    g_Shell.swapInterval = on & 0xFF ? 1 : 0;
    if (g_ShellView.setSwapInterval) g_ShellView.setSwapInterval(g_Shell.swapInterval);
}

void Shell_SetSwapInterval(int32_t interval) {
    if (interval == g_Shell.swapInterval) return;
    g_Shell.swapInterval = interval;
    if (g_ShellView.setSwapInterval) g_ShellView.setSwapInterval(interval);
}

void Shell_DebugRun() { g_Shell.gamePaused = false; }

void Shell_DebugPause() {
    if (!g_Shell.messageMode) g_Shell.gamePaused = true;
}

void Shell_DebugSingleStep() {
    if (g_Shell.messageMode) return;
    g_Shell.gamePaused = true;
    g_Shell.singleStep = true;
}

void Shell_DebugStop() { Shell_EnterState(kStateTerminate); }
