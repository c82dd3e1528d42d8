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

// ---- Whole processes: from exec to the first swap ----
// The runner (zivuzo) on a game file against the plain SDL and GL program
// (plain_window) opening the same window, each started as a process of its
// own, in turn, the order reversed every turn. Each writes the monotonic
// clock at its first swap to a report file and ends there (the runner
// through ZIVUZO_FIRST_SWAP_REPORT). The runner's splash states only watch
// the clock (3.4 s): their span, which the runner reports too, is left out
// of its time, as the in-process cases leave it out.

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

// The runner's start to the end of its first frame in milliseconds, the
// splash's span left out, in real time and (`cpuMs`) in the process's CPU
// time, and (`toSplash`) from exec to the splash's start (the runner's
// initialisation: the first load phase and the window); negative when it did
// not reach its first frame.
double RunnerProcessMs(const ProcessGame& game, const std::string& report, double& cpuMs, double& toSplash) {
    long long spawned = 0;
    const std::vector<long long> r = RunReporting({ZIVUZO_RUNNER, "-game", game.file},
                                                  {"ZIVUZO_SAVE_FOLDER=" + report + ".saves"}, report, spawned);
    // The first frame's swap, the splash's start and end, the first swap; the
    // CPU time at the first frame's swap and at the splash's start and end.
    if (r.size() != 7) return -1;
    const long long splash = r[1] > 0 && r[2] >= r[1] ? r[2] - r[1] : 0;
    toSplash = r[1] > 0 ? static_cast<double>(r[1] - spawned) / 1000.0 : 0.0;
    cpuMs = static_cast<double>(r[4] - (r[6] - r[5])) / 1000.0;
    return static_cast<double>(r[0] - spawned - splash) / 1000.0;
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

// Argument 0: the bench's game file (the target's case); 1: the real game.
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
    double starts = 0, floors = 0, startCpu = 0, floorCpu = 0, toSplash = 0;
    std::vector<double> ratios, above, cpuRatios;
    int turn = 0;
    for (auto _ : state) {
        double start = -1, floor = -1, sc = 0, fc = 0, ts = 0;
        bench_turns::InTurn(
            turn++, [&] { start = RunnerProcessMs(game, report, sc, ts); },
            [&] { floor = FloorProcessMs(game, report, fc); });
        startCpu += sc;
        floorCpu += fc;
        toSplash += ts;
        if (start < 0 || floor <= 0) {
            state.SkipWithError(start < 0 ? "the runner did not reach its first swap" : "the floor did not swap");
            break;
        }
        starts += start;
        floors += floor;
        ratios.push_back(start / floor);
        above.push_back(start - floor);
        if (fc > 0) cpuRatios.push_back(sc / fc);
        state.SetIterationTime(start / 1000.0);
    }
    std::remove(report.c_str());
    std::filesystem::remove_all(report + ".saves");
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && floors > 0) {
        state.counters["start_ms"] = starts / n;
        state.counters["floor_ms"] = floors / n;
        state.counters["ratio"] = bench_turns::Median(ratios);
        state.counters["above_ms"] = bench_turns::Median(above);
        // Whole-process CPU time to the same swap (the splash's left out).
        state.counters["start_cpu_ms"] = startCpu / n;
        state.counters["floor_cpu_ms"] = floorCpu / n;
        state.counters["cpu_ratio"] = bench_turns::Median(cpuRatios);
        state.counters["to_splash_ms"] = toSplash / n;
    }
}

BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_FloorStart)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_StartAgainstFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(4.0);
BENCHMARK_CAPTURE(BM_ProcessStart, bench_file, 0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
BENCHMARK_CAPTURE(BM_ProcessStart, real_game, 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// Keeps each run's time per iteration (milliseconds) by name.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    std::map<std::string, std::map<std::string, double>> turns;  // the cases in turn, by name
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations == 0) continue;
            ms[r.benchmark_name()] = r.GetAdjustedRealTime();
            if (r.counters.count("above_ms") != 0)
                for (const auto& [name, counter] : r.counters) turns[r.benchmark_name()][name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // A case in turn: both sides' means, the median turn's ratio and time
    // above the floor, against the target when there is one.
    void PrintTurns(const std::string& front, const char* label, double targetMs) const {
        auto it = turns.lower_bound(front);
        if (it == turns.end() || it->first.compare(0, front.size(), front) != 0) return;
        const std::map<std::string, double>& c = it->second;
        std::printf("%-58s %8.2f ms / %8.2f ms, median turn %.2fx, %.2f ms above", label, c.at("start_ms"),
                    c.at("floor_ms"), c.at("ratio"), c.at("above_ms"));
        if (targetMs > 0)
            std::printf(" (target under %.0f ms: %s)", targetMs, c.at("above_ms") < targetMs ? "met" : "not met");
        if (c.count("start_cpu_ms") != 0)
            std::printf("; exec to the splash %.1f ms; whole-process CPU %.1f / %.1f ms, median turn %.2fx",
                        c.at("to_splash_ms"), c.at("start_cpu_ms"), c.at("floor_cpu_ms"), c.at("cpu_ratio"));
        std::printf("\n");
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
    reporter.PrintTurns("BM_StartAgainstFloor", "in process, splash skipped, in turn:", 0.0);
    reporter.PrintTurns("BM_ProcessStart/bench_file", "whole processes, exec to first swap (this file):", 15.0);
    reporter.PrintTurns("BM_ProcessStart/real_game", "whole processes, exec to first swap (build/game.ios):", 0.0);
    benchmark::Shutdown();
    std::remove(g_Game.c_str());
    return 0;
}
