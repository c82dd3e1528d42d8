// Start-up to the first frame: the runner started in-process through the SDL
// shell (offscreen video, dummy audio) on a realistic game data file
// (bench_game_file.h: code, object kinds, scripts, 100 rooms, and sprites on
// texture sheets), timed from the start until the end of the first frame;
// the shutdown follows untimed. The splash states only watch the clock: the
// shell's clock jumps ahead so they pass in one pass each, and their idle
// sleep is left out (the passes are run without the timer's sleep).
//
// The floor does the work no start can avoid: read the file, create the SDL
// window and GL context the same way, clear once and swap. A third case runs
// both in turn (the machine's load moves both alike); the ratios are printed
// after the runs.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/memory_manager.h"
#include "bench_game_file.h"
#include "bench_runner.h"
#include "bench_turns.h"
#include "plain_gl_window.h"
#include "gamedata/command_line.h"
#include "gamedata/game_load.h"
#include "graphics/frame.h"
#include "graphics/opengl/gl_functions.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/shell.h"
#include "runner/app/graphics_install.h"
#include "runner/app/main_loop.h"
#include "runner/app/prepare_sequence.h"
#include "runner/app/runner_startup.h"
#include "runner/app/shell_install.h"
#include "world/game_api.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kSprites = 300;   // 1,200 frames of 64x64: two 2048x2048 sheets
constexpr int kWindowW = 1024, kWindowH = 768;  // the game's window

std::string g_Game;

// The FUNC chunk links built-ins the runner registers itself.
std::vector<std::string> FunctionNames() {
    return {"abs", "sign", "round", "floor", "ceil", "frac", "sqrt", "sqr",
            "power", "exp", "ln", "sin", "cos", "tan", "min", "max"};
}

// The runner's console writes to standard output: sent to /dev/null while a
// game runs, so the reports stay readable.
struct QuietStdout {
    int saved = -1;
    QuietStdout() {
        std::fflush(stdout);
        saved = ::dup(1);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::close(null);
        }
    }
    ~QuietStdout() {
        std::fflush(stdout);
        if (saved >= 0) {
            ::dup2(saved, 1);
            ::close(saved);
        }
    }
};

// Frames run by the shell, counted by wrapping the runner's frame hook.
bool (*g_gameFrame)() = nullptr;
int64_t g_frames = 0;
bool CountingFrame() {
    ++g_frames;
    return g_gameFrame();
}
int64_t g_now = 1000000;

// Wall time of the shell's passes by the state they ran in: runner init (the
// window, the first load phase), splash, start-up (graphics, the chunks, the
// first room) and the first frame.
struct PhaseTimes {
    double init = 0, splash = 0, startup = 0, frame = 0;
};
PhaseTimes g_phases;

// Starts the runner on the game and runs the shell's passes until the first
// frame has ended. False when the game did not reach its first frame.
bool StartToFirstFrame() {
    Runner_InstallModules();
    Runner_InstallShellHooks();
    Runner_InstallGraphicsHooks();
    ShellSDL_Install();
    g_gameFrame = g_RunnerHooks.frame;
    g_RunnerHooks.frame = CountingFrame;
    g_frames = 0;
    g_RunnerStartup.commandLine = {"-game", g_Game};
    g_RunnerStartup.haveCommandLine = true;
    g_Shell.clock = [] { return g_now; };
    Shell_StartGame();
    for (int i = 0; i < 20 && g_frames == 0 && g_Shell.engineState != kStateTerminate; ++i) {
        // A timer tick without the splash states' idle sleep.
        if (g_ShellView.pumpEvents) g_ShellView.pumpEvents();
        const int32_t before = g_Shell.engineState;
        const Clock::time_point t0 = Clock::now();
        Shell_PerformGameStep();
        const double spent = std::chrono::duration<double>(Clock::now() - t0).count();
        if (before == kStateRunnerInit) g_phases.init += spent;
        else if (before == kStateStartup) g_phases.startup += spent;
        else if (before == kStateRun) g_phases.frame += spent;
        else g_phases.splash += spent;
        g_now += 10000000;
    }
    return g_frames > 0 && g_Shell.engineState == kStateRun;
}

void Shutdown() { bench_runner::StopRunner(g_gameFrame); }

void BM_StartToFirstFrame(benchmark::State& state) {
    QuietStdout quiet;
    g_phases = PhaseTimes{};
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        const bool ok = StartToFirstFrame();
        const Clock::time_point t1 = Clock::now();
        Shutdown();
        if (!ok) {
            state.SkipWithError("the runner did not reach its first frame");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    // Milliseconds per start in each state of the shell.
    const double n = static_cast<double>(state.iterations()) / 1000.0;
    if (n > 0) {
        state.counters["init_ms"] = g_phases.init / n;
        state.counters["splash_ms"] = g_phases.splash / n;
        state.counters["startup_ms"] = g_phases.startup / n;
        state.counters["frame_ms"] = g_phases.frame / n;
    }
}

// ---- The floor: read the file, SDL window and GL context, clear, swap ----

// One plain start: answers its time in seconds, or a negative number with
// `why` when SDL or GL failed.
double FloorStartOnce(const char*& why) {
    why = nullptr;
    const Clock::time_point t0 = Clock::now();
    uint8_t* image = nullptr;
    int32_t size = 0;
    if (!Runner_ReadWholeFile(g_Game.c_str(), image, size)) {
        why = "cannot read the file";
        return -1;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        MemFree(image);
        return -1;
    }
    plain_gl_window::Window window;
    if (plain_gl_window::Open(window, "floor", kWindowW, kWindowH)) plain_gl_window::ClearAndSwap(window);
    else why = SDL_GetError();
    const Clock::time_point t1 = Clock::now();
    plain_gl_window::Close(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    MemFree(image);
    return why != nullptr ? -1 : std::chrono::duration<double>(t1 - t0).count();
}

void BM_FloorStart(benchmark::State& state) {
    for (auto _ : state) {
        const char* why = nullptr;
        const double spent = FloorStartOnce(why);
        if (spent < 0) {
            state.SkipWithError(why);
            break;
        }
        state.SetIterationTime(spent);
    }
}

// Both starts in turn, the order reversed every turn, so that a change of
// the machine's load touches both alike: the time is the runner's, the
// counters give both, the median turn's ratio and the median turn's time
// above the floor.
void BM_StartAgainstFloor(benchmark::State& state) {
    QuietStdout quiet;
    double starts = 0, floors = 0;
    std::vector<double> ratios, above;
    int turn = 0;
    for (auto _ : state) {
        const char* why = nullptr;
        double floor = -1, start = -1;
        bench_turns::InTurn(
            turn++, [&] { floor = FloorStartOnce(why); },
            [&] {
                const Clock::time_point t0 = Clock::now();
                const bool ok = StartToFirstFrame();
                const Clock::time_point t1 = Clock::now();
                Shutdown();
                if (ok) start = std::chrono::duration<double>(t1 - t0).count();
            });
        if (floor < 0) {
            state.SkipWithError(why != nullptr ? why : "the floor failed");
            break;
        }
        if (start < 0) {
            state.SkipWithError("the runner did not reach its first frame");
            break;
        }
        starts += start;
        floors += floor;
        ratios.push_back(start / floor);
        above.push_back(1000.0 * (start - floor));
        state.SetIterationTime(start);
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && floors > 0) {
        state.counters["start_ms"] = 1000.0 * starts / n;
        state.counters["floor_ms"] = 1000.0 * floors / n;
        state.counters["ratio"] = bench_turns::Median(ratios);
        state.counters["above_ms"] = bench_turns::Median(above);
    }
}

// ---- Whole processes: exec to the splash's first frame and to the game's ----
// The runner (zivuzo) on a game file against the plain SDL and GL program
// (plain_window) opening the same window, each started as a process of its
// own, in turn, the order reversed every turn. Each writes the monotonic
// clock at its swap to a report file and ends there (the runner through
// ZIVUZO_FIRST_SWAP_REPORT, at the end of the game's first frame: on
// game.ios the title's, since the set-up room's frame ends in a room change
// and is not shown). Two times of the runner against the same floor:
// - to the splash's first frame: exec to the splash's first swap, less the
//   0.2 s the splash delay only watches the clock before drawing it;
// - to the game's first frame: exec to its swap, less the splash states'
//   whole span (3.4 s of clock watching, their frames swapping too), as the
//   in-process cases leave it out. What the runner does ahead during that
//   span (texture pages decoded on a thread of their own) is free time for
//   a player, so it counts in CPU only: the whole-process CPU to the game's
//   frame is the process's CPU less the splash span's, plus the CPU of that
//   work ahead.

long long MonotonicMicros() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// Starts `args` with `extraEnv` added to this process's environment, output
// to /dev/null, and waits for it. Answers the spawn time (monotonic
// microseconds) and the report's numbers, or an empty list on failure.
std::vector<long long> RunReporting(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                                    const std::string& report, long long& spawned) {
    std::remove(report.c_str());
    std::vector<std::string> env = extraEnv;
    env.push_back("ZIVUZO_FIRST_SWAP_REPORT=" + report);
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "ZIVUZO_FIRST_SWAP_REPORT=", 25) != 0) env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    spawned = MonotonicMicros();
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return {};
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::vector<long long> numbers;
    std::ifstream in(report);
    std::string word;
    while (in >> word)
        if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) != 0))
            numbers.push_back(std::stoll(word));
    return numbers;
}

struct ProcessGame {
    std::string file;
    int width = 0, height = 0;
};

// One fresh start of the runner, in milliseconds from exec (negative times
// when it did not reach its first frame).
struct RunnerStart {
    double splash = -1, splashCpu = 0;  // to the splash's first frame (its delay left out)
    double game = -1, gameCpu = 0;      // to the game's first frame (the splash span left out)
};

RunnerStart RunnerProcess(const ProcessGame& game, const std::string& report) {
    long long spawned = 0;
    // ZIVUZO_BENCH_RUNNER names another build's runner to time in its place.
    const char* other = std::getenv("ZIVUZO_BENCH_RUNNER");
    const std::string runner = other != nullptr && *other != '\0' ? other : ZIVUZO_RUNNER;
    const std::vector<long long> r = RunReporting({runner, "-game", game.file},
                                                  {"ZIVUZO_SAVE_FOLDER=" + report + ".saves"}, report, spawned);
    // The game's first swap; the splash's start and end; the process's first
    // swap; CPU at the game's swap, at the splash's start and end; the end of
    // the splash delay; CPU at the first swap; CPU of the work done ahead.
    RunnerStart out;
    if (r.size() != 10) return out;
    const long long splashSpan = r[1] > 0 && r[2] >= r[1] ? r[2] - r[1] : 0;
    const long long delay = r[1] > 0 && r[7] >= r[1] ? r[7] - r[1] : 0;
    out.game = static_cast<double>(r[0] - spawned - splashSpan) / 1000.0;
    out.gameCpu = static_cast<double>(r[4] - (r[6] - r[5]) + r[9]) / 1000.0;
    if (r[3] > 0) {
        out.splash = static_cast<double>(r[3] - spawned - delay) / 1000.0;
        out.splashCpu = static_cast<double>(r[8]) / 1000.0;
    }
    return out;
}

double FloorProcessMs(const ProcessGame& game, const std::string& report, double& cpuMs) {
    long long spawned = 0;
    const std::vector<long long> r = RunReporting(
        {ZIVUZO_PLAIN_WINDOW, game.file, std::to_string(game.width), std::to_string(game.height)}, {}, report,
        spawned);
    if (r.size() != 2) return -1;  // the swap, the CPU time at the swap
    cpuMs = static_cast<double>(r[1]) / 1000.0;
    return static_cast<double>(r[0] - spawned) / 1000.0;
}

// The real game's window size, from its source data ("window": {"width",
// "height"}); 0 when not found.
int RealGameWindow(const char* key) {
    std::ifstream in(std::string(ZIVUZO_SOURCE_DIR) + "/game/data/assets.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t window = text.find("\"window\"");
    const size_t at = window == std::string::npos ? window : text.find(std::string("\"") + key + "\"", window);
    const size_t colon = at == std::string::npos ? at : text.find(':', at);
    return colon == std::string::npos ? 0 : std::atoi(text.c_str() + colon + 1);
}

// Argument 0: the bench's game file; 1: the real game. The iteration time is
// the runner's to the game's first frame; the counters give, for the splash
// (`splash_`) and the game's frame (`game_`), the median turn's time above the
// floor, and the means of both sides in real and CPU time.
void BM_ProcessStart(benchmark::State& state, int which) {
    ProcessGame game;
    if (which == 0) {
        game = {g_Game, kWindowW, kWindowH};
    } else {
        game = {ZIVUZO_REAL_GAME, RealGameWindow("width"), RealGameWindow("height")};
        if (!std::ifstream(game.file) || game.width <= 0 || game.height <= 0) {
            state.SkipWithError("no real game data file (build the game_data target)");
            return;
        }
    }
    const std::string report = g_Game + ".first_swap";
    std::vector<double> floors, floorCpu, splash, splashCpu, splashAbove, frame, frameCpu, frameAbove, cpuRatio;
    int turn = 0;
    for (auto _ : state) {
        RunnerStart start;
        double floor = -1, fc = 0;
        bench_turns::InTurn(
            turn++, [&] { start = RunnerProcess(game, report); }, [&] { floor = FloorProcessMs(game, report, fc); });
        if (start.game < 0 || start.splash < 0 || floor <= 0) {
            state.SkipWithError(floor <= 0 ? "the floor did not swap" : "the runner did not reach its first frame");
            break;
        }
        floors.push_back(floor);
        floorCpu.push_back(fc);
        splash.push_back(start.splash);
        splashCpu.push_back(start.splashCpu);
        splashAbove.push_back(start.splash - floor);
        frame.push_back(start.game);
        frameCpu.push_back(start.gameCpu);
        frameAbove.push_back(start.game - floor);
        if (fc > 0) cpuRatio.push_back(start.gameCpu / fc);
        state.SetIterationTime(start.game / 1000.0);
    }
    std::remove(report.c_str());
    std::filesystem::remove_all(report + ".saves");
    if (!floors.empty()) {
        auto mean = [](const std::vector<double>& v) {
            double sum = 0;
            for (double x : v) sum += x;
            return sum / static_cast<double>(v.size());
        };
        state.counters["floor_ms"] = mean(floors);
        state.counters["floor_cpu_ms"] = mean(floorCpu);
        state.counters["splash_ms"] = mean(splash);
        state.counters["splash_cpu_ms"] = mean(splashCpu);
        state.counters["splash_above_ms"] = bench_turns::Median(splashAbove);
        state.counters["game_ms"] = mean(frame);
        state.counters["game_cpu_ms"] = mean(frameCpu);
        state.counters["game_above_ms"] = bench_turns::Median(frameAbove);
        state.counters["game_cpu_ratio"] = bench_turns::Median(cpuRatio);
    }
}

// ---- The title's first frame after the splash, in a real window ----
// The real game in an X window (an Xvfb server of the bench's own, no window
// manager, 1600 x 1000: the game's 1280 x 720 window fits), started as a new
// player starts it (an empty save folder: the title's first frame asks for
// full screen, which no window manager carries out here). The time is the
// splash's end (the shell leaving its splash states) to the swap of the
// title's first frame, both on the runner's clock: the start-up pass and the
// title's first frame with its size request. The runner takes turns with
// the previous build's when ZIVUZO_BENCH_PREVIOUS names its zivuzo (its
// game.ios beside it when there is one), else with plain_window, the plain
// SDL and GL program, whose exec to its swap is the floor the runner's exec
// to the title (the splash span left out) stands above.

struct XServer {
    pid_t pid = -1;
    std::string display;
};

// Xvfb on the first free display number from 300 up; false when it did not start.
bool StartXServer(XServer& x) {
    for (int n = 300 + static_cast<int>(::getpid() % 500); n < 1300; ++n) {
        const std::string num = std::to_string(n);
        if (::access(("/tmp/.X" + num + "-lock").c_str(), F_OK) == 0 ||
            ::access(("/tmp/.X11-unix/X" + num).c_str(), F_OK) == 0)
            continue;
        std::vector<std::string> args = {"Xvfb", ":" + num, "-screen", "0", "1600x1000x24", "-noreset", "-nolisten",
                                         "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawnp(&x.pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) return false;
        // Ready once its socket is there (a few seconds at most).
        for (int i = 0; i < 500; ++i) {
            if (::access(("/tmp/.X11-unix/X" + num).c_str(), F_OK) == 0) {
                x.display = ":" + num;
                return true;
            }
            int status = 0;
            if (::waitpid(x.pid, &status, WNOHANG) == x.pid) break;  // that number was taken after all
            ::usleep(10000);
        }
        ::kill(x.pid, SIGTERM);
        ::waitpid(x.pid, nullptr, 0);
        x.pid = -1;
    }
    return false;
}

void StopXServer(XServer& x) {
    if (x.pid <= 0) return;
    ::kill(x.pid, SIGTERM);
    ::waitpid(x.pid, nullptr, 0);
    x.pid = -1;
}

struct TitleStart {
    double afterSplash = -1;  // ms from the splash's end to the title's first frame
    double fromExec = -1;     // ms from exec to it, the splash span left out
    double secondAfter = -1;  // ms from it to the title's second frame (a build that reports it)
};

TitleStart TitleProcess(const std::string& runner, const std::string& game, const std::vector<std::string>& env,
                        const std::string& report) {
    std::filesystem::remove_all(report + ".saves");
    long long spawned = 0;
    std::vector<std::string> all = env;
    all.push_back("ZIVUZO_SAVE_FOLDER=" + report + ".saves");
    // The run goes on to the title's second frame (a build before that
    // report ends at the first).
    all.push_back("ZIVUZO_FIRST_SWAP_REPORT_NEXT=1");
    const std::vector<long long> r = RunReporting({runner, "-game", game}, all, report, spawned);
    TitleStart out;
    if (r.size() < 10 || r[2] <= 0 || r[0] < r[2]) return out;
    out.afterSplash = static_cast<double>(r[0] - r[2]) / 1000.0;
    out.fromExec = static_cast<double>(r[0] - spawned - (r[2] - r[1])) / 1000.0;
    if (r.size() == 11 && r[10] >= r[0]) out.secondAfter = static_cast<double>(r[10] - r[0]) / 1000.0;
    return out;
}

void BM_TitleAfterSplash(benchmark::State& state) {
    if (!std::ifstream(ZIVUZO_REAL_GAME)) {
        state.SkipWithError("no real game data file (build the game_data target)");
        return;
    }
    XServer x;
    if (!StartXServer(x)) {
        state.SkipWithError("no Xvfb to open a window on");
        return;
    }
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + x.display};
    const char* previous = std::getenv("ZIVUZO_BENCH_PREVIOUS");
    const std::string before = previous != nullptr ? previous : "";
    std::string beforeGame = ZIVUZO_REAL_GAME;
    if (!before.empty()) {
        const std::filesystem::path beside = std::filesystem::path(before).parent_path() / "game.ios";
        if (std::filesystem::exists(beside)) beforeGame = beside.string();
    }
    // ZIVUZO_BENCH_RUNNER names another build's runner to time in this one's place.
    const char* other = std::getenv("ZIVUZO_BENCH_RUNNER");
    const std::string runner = other != nullptr && *other != '\0' ? other : ZIVUZO_RUNNER;
    const std::string report = g_Game + ".title_swap";
    std::vector<double> now, then, delta, ratio, floors, above, gap, gapThen;
    int turn = 0;
    for (auto _ : state) {
        TitleStart mine, theirs;
        double floor = -1;
        bench_turns::InTurn(
            turn++, [&] { mine = TitleProcess(runner, ZIVUZO_REAL_GAME, env, report); },
            [&] {
                if (!before.empty()) {
                    theirs = TitleProcess(before, beforeGame, env, report);
                } else {
                    long long spawned = 0;
                    const std::vector<long long> r = RunReporting(
                        {ZIVUZO_PLAIN_WINDOW, ZIVUZO_REAL_GAME, std::to_string(RealGameWindow("width")),
                         std::to_string(RealGameWindow("height"))},
                        env, report, spawned);
                    if (r.size() == 2) floor = static_cast<double>(r[0] - spawned) / 1000.0;
                }
            });
        if (mine.afterSplash < 0 || (!before.empty() && theirs.afterSplash < 0) || (before.empty() && floor <= 0)) {
            state.SkipWithError("a start did not reach the title's first frame in the window");
            break;
        }
        now.push_back(mine.afterSplash);
        if (mine.secondAfter >= 0) gap.push_back(mine.secondAfter);
        if (theirs.secondAfter >= 0) gapThen.push_back(theirs.secondAfter);
        if (!before.empty()) {
            then.push_back(theirs.afterSplash);
            delta.push_back(mine.afterSplash - theirs.afterSplash);
            if (theirs.afterSplash > 0) ratio.push_back(mine.afterSplash / theirs.afterSplash);
        } else {
            floors.push_back(floor);
            above.push_back(mine.fromExec - floor);
        }
        state.SetIterationTime(mine.afterSplash / 1000.0);
    }
    StopXServer(x);
    std::remove(report.c_str());
    std::filesystem::remove_all(report + ".saves");
    if (now.empty()) return;
    state.counters["title_after_splash_ms"] = bench_turns::Median(now);
    if (!gap.empty()) state.counters["second_frame_gap_ms"] = bench_turns::Median(gap);
    if (!gapThen.empty()) state.counters["previous_gap_ms"] = bench_turns::Median(gapThen);
    // Two frames' time at the game's 60 frames a second (its rooms' speed).
    if (!gap.empty()) state.counters["two_frames_ms"] = 2000.0 / 60.0;
    if (!then.empty()) {
        state.counters["previous_ms"] = bench_turns::Median(then);
        state.counters["delta_ms"] = bench_turns::Median(delta);
        state.counters["ratio"] = bench_turns::Median(ratio);
    } else {
        state.counters["floor_ms"] = bench_turns::Median(floors);
        state.counters["title_above_floor_ms"] = bench_turns::Median(above);
    }
}

BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_FloorStart)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_StartAgainstFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(4.0);
BENCHMARK_CAPTURE(BM_ProcessStart, bench_file, 0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
BENCHMARK_CAPTURE(BM_ProcessStart, real_game, 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
BENCHMARK(BM_TitleAfterSplash)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Keeps each run's time per iteration (milliseconds) by name.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    std::map<std::string, std::map<std::string, double>> turns;  // the cases in turn, by name
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations == 0) continue;
            ms[r.benchmark_name()] = r.GetAdjustedRealTime();
            if (r.counters.count("above_ms") != 0 || r.counters.count("game_above_ms") != 0 ||
                r.counters.count("title_after_splash_ms") != 0)
                for (const auto& [name, counter] : r.counters) turns[r.benchmark_name()][name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    const std::map<std::string, double>* Counters(const std::string& front) const {
        auto it = turns.lower_bound(front);
        return it == turns.end() || it->first.compare(0, front.size(), front) != 0 ? nullptr : &it->second;
    }
    // The in-process case in turn: both sides' means, the median turn's
    // ratio and time above the floor.
    void PrintTurns(const std::string& front, const char* label) const {
        const std::map<std::string, double>* c = Counters(front);
        if (c == nullptr) return;
        std::printf("%-58s %8.2f ms / %8.2f ms, median turn %.2fx, %.2f ms above\n", label, c->at("start_ms"),
                    c->at("floor_ms"), c->at("ratio"), c->at("above_ms"));
    }
    // A whole-process case: the splash's first frame and the game's, each
    // above the floor (median turn) against its target when there is one.
    void PrintProcesses(const std::string& front, const char* label, double splashTarget, double gameTarget) const {
        const std::map<std::string, double>* c = Counters(front);
        if (c == nullptr) return;
        auto verdict = [](double above, double target) {
            if (target > 0) std::printf(" (target under %.0f ms: %s)", target, above < target ? "met" : "not met");
        };
        std::printf("%s\n  floor (plain_window: exec to its swap) %.1f ms, CPU %.1f ms\n", label, c->at("floor_ms"),
                    c->at("floor_cpu_ms"));
        std::printf("  exec to the splash's first frame %.1f ms (CPU %.1f ms), median turn %.1f ms above",
                    c->at("splash_ms"), c->at("splash_cpu_ms"), c->at("splash_above_ms"));
        verdict(c->at("splash_above_ms"), splashTarget);
        std::printf("\n  exec to the game's first frame, splash span left out, %.1f ms (CPU %.1f ms, median turn "
                    "%.2fx the floor's), median turn %.1f ms above",
                    c->at("game_ms"), c->at("game_cpu_ms"), c->at("game_cpu_ratio"), c->at("game_above_ms"));
        verdict(c->at("game_above_ms"), gameTarget);
        std::printf("\n");
    }
    // The title's first frame after the splash in a real window, against
    // the previous build (median turn difference and ratio, within 20 ms of
    // it) or above plain_window's exec to its swap.
    void PrintTitle(const std::string& front) const {
        const std::map<std::string, double>* c = Counters(front);
        if (c == nullptr) return;
        std::printf("the title's first frame after the splash, real window on Xvfb (no window manager), median of "
                    "turns:\n  this build %.1f ms",
                    c->at("title_after_splash_ms"));
        if (c->count("previous_ms") != 0) {
            const double delta = c->at("delta_ms");
            std::printf(", the previous build %.1f ms: %+.1f ms a turn, %.2fx (target within 20 ms: %s)\n",
                        c->at("previous_ms"), delta, c->at("ratio"), delta <= 20.0 ? "met" : "not met");
        } else {
            std::printf("; exec to it (splash span left out) %.1f ms above plain_window's %.1f ms exec to its swap "
                        "(ZIVUZO_BENCH_PREVIOUS names the previous build's zivuzo to take turns with it)\n",
                        c->at("title_above_floor_ms"), c->at("floor_ms"));
        }
        if (c->count("second_frame_gap_ms") != 0) {
            const double gap = c->at("second_frame_gap_ms"), two = c->at("two_frames_ms");
            std::printf("  the title's second frame %.1f ms after its first", gap);
            if (c->count("previous_gap_ms") != 0) std::printf(" (the previous build %.1f ms)", c->at("previous_gap_ms"));
            std::printf(" (target within two frames' time, %.1f ms: %s)\n", two, gap <= two ? "met" : "not met");
        }
    }
    // Run names carry their options after the name: match the front.
    double Find(const std::string& front) const {
        auto it = ms.lower_bound(front);
        return it != ms.end() && it->first.compare(0, front.size(), front) == 0 ? it->second : 0.0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The shell's window and audio without hardware, as `make test` runs.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    bench_game::Options options;
    options.tag = "bench_startup";
    options.functions = FunctionNames();
    options.sprites = kSprites;
    options.windowWidth = kWindowW;
    options.windowHeight = kWindowH;
    g_Game = bench_game::Write(options);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double start = reporter.Find("BM_StartToFirstFrame"), floor = reporter.Find("BM_FloorStart");
    if (start > 0 && floor > 0)
        std::printf("\nstart to first frame / floor (read + window + context + clear + swap): "
                    "%.2f ms / %.2f ms = %.2fx\n",
                    start, floor, start / floor);
    reporter.PrintTurns("BM_StartAgainstFloor", "in process, splash skipped, in turn:");
    reporter.PrintProcesses("BM_ProcessStart/bench_file", "whole processes on this file:", 0.0, 0.0);
    reporter.PrintProcesses("BM_ProcessStart/real_game", "whole processes on build/game.ios (the title):", 15.0, 150.0);
    reporter.PrintTitle("BM_TitleAfterSplash");
    benchmark::Shutdown();
    std::remove(g_Game.c_str());
    return 0;
}
