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
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/memory_manager.h"
#include "bench_game_file.h"
#include "bench_runner.h"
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

using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned);
using FinishFn = void (*)();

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
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        why = SDL_GetError();
    } else {
        SDL_GL_MakeCurrent(window, context);
        auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
        auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
        clearColor(0.0f, 0.0f, 0.0f, 1.0f);
        clear(0x00004000u | 0x00000100u);  // colour and depth
        SDL_GL_SwapWindow(window);
    }
    const Clock::time_point t1 = Clock::now();
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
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

// Both starts in turn, so that a change of the machine's load touches both
// alike: the time is the runner's, the counters give both and their ratio.
void BM_StartAgainstFloor(benchmark::State& state) {
    QuietStdout quiet;
    double starts = 0, floors = 0;
    for (auto _ : state) {
        const char* why = nullptr;
        const double floor = FloorStartOnce(why);
        if (floor < 0) {
            state.SkipWithError(why);
            break;
        }
        const Clock::time_point t0 = Clock::now();
        const bool ok = StartToFirstFrame();
        const Clock::time_point t1 = Clock::now();
        Shutdown();
        if (!ok) {
            state.SkipWithError("the runner did not reach its first frame");
            break;
        }
        const double start = std::chrono::duration<double>(t1 - t0).count();
        starts += start;
        floors += floor;
        state.SetIterationTime(start);
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && floors > 0) {
        state.counters["start_ms"] = 1000.0 * starts / n;
        state.counters["floor_ms"] = 1000.0 * floors / n;
        state.counters["ratio"] = starts / floors;
    }
}

BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_FloorStart)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_StartAgainstFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(4.0);

// Keeps each run's time per iteration (milliseconds) by name.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    double pairedStart = 0, pairedFloor = 0, pairedRatio = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations == 0) continue;
            ms[r.benchmark_name()] = r.GetAdjustedRealTime();
            auto ratio = r.counters.find("ratio");
            if (ratio != r.counters.end()) {
                pairedRatio = ratio->second;
                pairedStart = r.counters.at("start_ms");
                pairedFloor = r.counters.at("floor_ms");
            }
        }
        ConsoleReporter::ReportRuns(runs);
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
    options.windowWidth = 1024;
    options.windowHeight = 768;
    g_Game = bench_game::Write(options);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double start = reporter.Find("BM_StartToFirstFrame"), floor = reporter.Find("BM_FloorStart");
    if (start > 0 && floor > 0)
        std::printf("\nstart to first frame / floor (read + window + context + clear + swap): "
                    "%.2f ms / %.2f ms = %.2fx\n",
                    start, floor, start / floor);
    if (reporter.pairedRatio > 0) {
        std::printf("the same, taken in turn in one run:                                       "
                    "%.2f ms / %.2f ms = %.2fx\n",
                    reporter.pairedStart, reporter.pairedFloor, reporter.pairedRatio);
        const double above = reporter.pairedStart - reporter.pairedFloor;
        std::printf("the runner's own start-up above the floor (taken in turn): %.2f ms (target under 15 ms: %s)\n",
                    above, above < 15.0 ? "met" : "not met");
    }
    benchmark::Shutdown();
    std::remove(g_Game.c_str());
    return 0;
}
