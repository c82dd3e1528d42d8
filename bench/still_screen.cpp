// A still screen: an empty game (one 1280x720 room with a background colour,
// no instances) run by the shell in its window at 60 frames a second, its
// own wait pacing the frames, against a floor that clears and swaps the same
// window at 60 Hz and sleeps to each frame's deadline. Each side runs 120
// frames on the real clock; the figure is the share of a core the process
// used (processor time over wall time, GL's threads included). The ratio is
// printed after the runs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/timing.h"
#include "gamedata/command_line.h"
#include "gamepack/source_folder.h"
#include "graphics/frame.h"
#include "graphics/opengl/gl_functions.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/shell.h"
#include "runner/app/graphics_install.h"
#include "runner/app/main_loop.h"
#include "runner/app/prepare_sequence.h"
#include "runner/app/runner_startup.h"
#include "runner/app/shell_install.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 120;

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

std::string PackGame(const fs::path& dir) {
    fs::create_directories(dir / "src");
    WriteText(dir / "src" / "general.json",
              R"({"name": "still", "window": {"width": 1280, "height": 720}, "room_order": [0], "game_speed": 60})");
    WriteText(dir / "src" / "rooms.json",
              R"({"rooms": [{"name": "rm_still", "width": 1280, "height": 720, "speed": 60,
                   "layers": [{"name": "Background", "id": 1, "type": "background", "depth": 100,
                               "background": {"sprite": -1, "colour": "#204060"}}]}]})");
    const std::string game = (dir / "still.ios").string();
    std::string error;
    if (!gamepack::PackFolder((dir / "src").string(), game, error)) {
        std::fprintf(stderr, "still_screen: packing failed: %s\n", error.c_str());
        std::exit(1);
    }
    return game;
}

fs::path g_Dir;
std::string g_Game;
int64_t g_fakeNow = 1000000;

bool (*g_gameFrame)() = nullptr;
int64_t g_frames = 0;
bool CountingFrame() {
    ++g_frames;
    return g_gameFrame();
}

// Starts the runner on the empty game; the splash passes on a clock that
// jumps, then the shell runs on the real clock.
bool StartGame() {
    Runner_InstallModules();
    Runner_InstallShellHooks();
    Runner_InstallGraphicsHooks();
    ShellSDL_Install();
    g_gameFrame = g_RunnerHooks.frame;
    g_RunnerHooks.frame = CountingFrame;
    g_RunnerStartup.commandLine = {"-game", g_Game};
    g_RunnerStartup.haveCommandLine = true;
    g_Shell.clock = [] { return g_fakeNow; };
    g_Shell.sleep = [](int64_t) {};
    Shell_StartGame();
    for (int i = 0; i < 20 && g_Shell.engineState != kStateRun; ++i) {
        Shell_TimerTick();
        g_fakeNow += 1000000;
    }
    g_Shell.clock = nullptr;
    g_Shell.sleep = nullptr;
    return g_Shell.engineState == kStateRun;
}

void StopGame() {
    Shell_RequestQuit();
    g_RunnerHooks.frame = g_gameFrame;
    if (g_ShellView.destroyWindow) g_ShellView.destroyWindow();
    g_ShellView = ShellView{};
    g_ShellHooks = ShellHooks{};
    g_Shell = ShellState{};
    g_RunnerSettings = RunnerSettings{};
}

bool g_Started = false;

double CpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

using Clock = std::chrono::steady_clock;

// Reports the share of a core over the timed frames.
void Report(benchmark::State& state, double cpu, double wall, int64_t frames) {
    state.counters["core_share"] = wall > 0 ? cpu / wall : 0;
    state.counters["fps"] = wall > 0 ? static_cast<double>(frames) / wall : 0;
}

void BM_StillGame(benchmark::State& state) {
    if (!g_Started) {
        state.SkipWithError("the runner did not start");
        return;
    }
    g_MainLoop.waitEnabled = true;
    GR_SetSwapInterval(0);
    // A few frames to settle the pacing.
    for (int64_t until = g_frames + 10; g_frames < until && g_Shell.engineState == kStateRun;) Shell_TimerTick();
    double cpu = 0, wall = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const double c0 = CpuSeconds();
        const auto t0 = Clock::now();
        const int64_t start = g_frames;
        while (g_frames < start + kFrames && g_Shell.engineState == kStateRun) Shell_TimerTick();
        const double took = std::chrono::duration<double>(Clock::now() - t0).count();
        cpu += CpuSeconds() - c0;
        wall += took;
        frames += g_frames - start;
        state.SetIterationTime(took);
    }
    Report(state, cpu, wall, frames);
}

// The floor: in the runner's window and context, clear and swap at 60 Hz,
// sleeping to each frame's deadline.
void BM_StillFloor(benchmark::State& state) {
    if (!g_Started || g_ShellView.windowHandle == nullptr) {
        state.SkipWithError("the runner did not start");
        return;
    }
    auto* window = static_cast<SDL_Window*>(g_ShellView.windowHandle());
    constexpr int64_t kPeriod = 1000000 / 60;
    double cpu = 0, wall = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const double c0 = CpuSeconds();
        const auto t0 = Clock::now();
        int64_t deadline = Timing_Time();
        for (int f = 0; f < kFrames; ++f) {
            g_GL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
            g_GL.glViewport(0, 0, 1280, 720);
            g_GL.glDisable(GL_SCISSOR_TEST);
            g_GL.glClearColor(0.125f, 0.25f, 0.375f, 1.0f);
            g_GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            SDL_GL_SwapWindow(window);
            deadline += kPeriod;
            Timing_Sleep(deadline - Timing_Time());
        }
        const double took = std::chrono::duration<double>(Clock::now() - t0).count();
        cpu += CpuSeconds() - c0;
        wall += took;
        frames += kFrames;
        state.SetIterationTime(took);
    }
    Report(state, cpu, wall, frames);
}

BENCHMARK(BM_StillGame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_StillFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

class ShareReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> share;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            auto it = r.counters.find("core_share");
            if (it != r.counters.end()) share[r.benchmark_name()] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Find(const std::string& front) const {
        auto it = share.lower_bound(front);
        return it != share.end() && it->first.compare(0, front.size(), front) == 0 ? it->second : 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    g_Dir = fs::temp_directory_path() / ("zivuzo_still_" + std::to_string(::getpid()));
    fs::remove_all(g_Dir);
    g_Game = PackGame(g_Dir);
    g_Started = StartGame();
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_Started) StopGame();
    const double game = reporter.Find("BM_StillGame"), floor = reporter.Find("BM_StillFloor");
    if (game > 0 && floor > 0) {
        const double ratio = game / floor;
        std::printf("\nstill screen, share of a core: empty game %.1f%% / clear-and-swap floor %.1f%% = %.2fx "
                    "(target 2.00x: %s)\n",
                    game * 100, floor * 100, ratio, ratio <= 2.0 ? "met" : "not met");
    }
    benchmark::Shutdown();
    fs::remove_all(g_Dir);
    return 0;
}
