// A still screen: an empty game (one 1280x720 room with a background colour,
// no instances) run by the shell in its window at 60 frames a second, its
// own wait pacing the frames, against a floor that clears and swaps the same
// window at 60 Hz and sleeps to each frame's deadline. Then a title screen:
// the same room with one object whose Draw event writes a title and a menu of
// text (as a game's title room does), against a floor that clears a surface
// of the window's size, draws the same text into it with the engine's text
// drawing, copies the surface to the window and swaps. Each side runs 120
// frames on the real clock; the figure is the share of a core the process
// used (processor time over wall time, GL's threads included). The game sides
// also give the spread of their frame times (standard deviation and the
// worst frame, milliseconds). The ratios are printed after the runs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_runner.h"
#include "bench_turns.h"
#include "base/timing.h"
#include "graphics/render_state.h"
#include "graphics/surfaces.h"
#include "graphics/text_state.h"
#include "graphics/vertex_batch.h"
#include "graphics/graphics_backend.h"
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
#include "script/vm/compiled_game.h"
#include "world/game_api.h"

namespace still_title {

LWL_REGISTRATION_SET(still_title);

LWL_FUNC(draw_text);

// The title screen's text: where each line goes and what it says.
struct TitleLine {
    float x, y;
    const char* text;
};
constexpr TitleLine kTitleLines[] = {
    {520, 160, "ZIVUZO"},
    {480, 200, "a journey between the planets"},
    {560, 360, "New game"},
    {560, 400, "Continue"},
    {560, 440, "Settings"},
    {560, 480, "Quit"},
    {40, 680, "Press a key or click to start.   v1.0"},
};

LWL_OBJECT_EVENT(obj_title, Draw, 0) {
    for (const TitleLine& line : kTitleLines) draw_text(line.x, line.y, line.text);
}

}  // namespace still_title

namespace {

namespace fs = std::filesystem;
using still_title::kTitleLines;

constexpr int kFrames = 120;

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// The empty game, or with `title` the title screen's room.
std::string PackGame(const fs::path& dir, bool title) {
    const fs::path src = dir / (title ? "title_src" : "src");
    fs::create_directories(src);
    WriteText(src / "general.json",
              R"({"name": "still", "window": {"width": 1280, "height": 720}, "room_order": [0], "game_speed": 60})");
    if (title)
        WriteText(src / "objects.json", R"({"objects": [{"name": "obj_title", "events": [
                   {"kind": "draw", "code": "lwl_Object_obj_title_Draw_0"}]}]})");
    // The room's instances, and the instance layer's list of their ids.
    const std::string instances = title ? R"([{"object": "obj_title", "x": 0, "y": 0, "id": 100001}])" : "[]";
    const std::string ids = title ? "[100001]" : "[]";
    WriteText(src / "rooms.json",
              R"({"rooms": [{"name": "rm_still", "width": 1280, "height": 720, "speed": 60, "instances": )" +
                  instances + R"(,
                   "layers": [{"name": "Instances", "id": 2, "type": "instances", "depth": 0, "instances": )" +
                  ids + R"(},
                              {"name": "Background", "id": 1, "type": "background", "depth": 100,
                               "background": {"sprite": -1, "colour": "#204060"}}]}]})");
    const std::string game = (dir / (title ? "title.ios" : "still.ios")).string();
    std::string error;
    if (!gamepack::PackFolder(src.string(), game, error)) {
        std::fprintf(stderr, "still_screen: packing failed: %s\n", error.c_str());
        std::exit(1);
    }
    return game;
}

fs::path g_Dir;
std::string g_Game, g_TitleGame;
int64_t g_fakeNow = 1000000;

bool (*g_gameFrame)() = nullptr;
int64_t g_frames = 0;
// Start times of the frames while recording (microseconds, real clock).
std::vector<int64_t> g_frameStarts;
bool g_recording = false;
bool CountingFrame() {
    ++g_frames;
    if (g_recording) g_frameStarts.push_back(Timing_Time());
    return g_gameFrame();
}

// Starts the runner on a game; the splash passes on a clock that jumps, then
// the shell runs on the real clock.
bool StartGame(const std::string& game) {
    CompiledGame_SelectRegistrations("still_title");
    Runner_InstallModules();
    Runner_InstallShellHooks();
    Runner_InstallGraphicsHooks();
    ShellSDL_Install();
    g_gameFrame = g_RunnerHooks.frame;
    g_RunnerHooks.frame = CountingFrame;
    g_RunnerStartup.commandLine = {"-game", game};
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

void StopGame() { bench_runner::StopRunner(g_gameFrame); }

// The game now running: none, the empty game or the title screen.
enum class Running { None, Empty, Title };
Running g_Running = Running::None;
bool g_Started = false;

// Makes `want` the running game; false when it did not start.
bool Ensure(Running want) {
    if (g_Running == want) return g_Started;
    if (g_Running != Running::None) StopGame();
    g_Started = StartGame(want == Running::Title ? g_TitleGame : g_Game);
    g_Running = want;
    return g_Started;
}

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

// The spread of the recorded frame times: their standard deviation and the
// one farthest from the mean, in milliseconds.
void ReportSpread(benchmark::State& state) {
    std::vector<double> times;
    for (size_t k = 1; k < g_frameStarts.size(); ++k)
        times.push_back(static_cast<double>(g_frameStarts[k] - g_frameStarts[k - 1]) / 1000.0);
    if (times.empty()) return;
    double mean = 0;
    for (double t : times) mean += t;
    mean /= static_cast<double>(times.size());
    double sq = 0, worst = 0;
    for (double t : times) {
        sq += (t - mean) * (t - mean);
        worst = std::max(worst, std::fabs(t - mean));
    }
    state.counters["spread_ms"] = std::sqrt(sq / static_cast<double>(times.size()));
    state.counters["worst_ms"] = worst;
}

// What one side used over a block of frames.
struct Block {
    double cpu = 0, wall = 0;
    int64_t frames = 0;
    void Add(const Block& b) {
        cpu += b.cpu;
        wall += b.wall;
        frames += b.frames;
    }
    double Share() const { return wall > 0 ? cpu / wall : 0; }
};

// Settles the running game's pacing: a few frames untimed.
void SettleGame() {
    g_MainLoop.waitEnabled = true;
    GR_SetSwapInterval(0);
    for (int64_t until = g_frames + 10; g_frames < until && g_Shell.engineState == kStateRun;) Shell_TimerTick();
}

// The game on its own clock and wait: 120 frames, their start times kept.
Block GameBlock() {
    Block b;
    const double c0 = CpuSeconds();
    const auto t0 = Clock::now();
    const int64_t start = g_frames;
    g_recording = true;
    while (g_frames < start + kFrames && g_Shell.engineState == kStateRun) Shell_TimerTick();
    g_recording = false;
    b.wall = std::chrono::duration<double>(Clock::now() - t0).count();
    b.cpu = CpuSeconds() - c0;
    b.frames = g_frames - start;
    return b;
}

// A floor's 120 frames at 60 Hz: `frame` draws one, then a sleep to the
// frame's deadline.
template <typename F>
Block FloorBlock(F&& frame) {
    constexpr int64_t kPeriod = 1000000 / 60;
    Block b;
    const double c0 = CpuSeconds();
    const auto t0 = Clock::now();
    int64_t deadline = Timing_Time();
    for (int f = 0; f < kFrames; ++f) {
        frame();
        deadline += kPeriod;
        Timing_Sleep(deadline - Timing_Time());
    }
    b.wall = std::chrono::duration<double>(Clock::now() - t0).count();
    b.cpu = CpuSeconds() - c0;
    b.frames = kFrames;
    return b;
}

// The still floor's frame: in the runner's window and context, a clear and
// a swap.
void StillFloorFrame(SDL_Window* window) {
    g_GL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g_GL.glViewport(0, 0, 1280, 720);
    g_GL.glDisable(GL_SCISSOR_TEST);
    g_GL.glClearColor(0.125f, 0.25f, 0.375f, 1.0f);
    g_GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
}

// The title floor's frame: a surface of the window's size is cleared, the
// title's text drawn into it through the engine's text drawing (with
// blending, as the game draws it), the surface copied to the window
// unblended and the window swapped.
void TitleFloorFrame(SDL_Window* window, int32_t surface) {
    GR_Surface_SetTarget(0, surface);
    GR_Clear(0xFF604020u, 0, 7, 1.0f);
    RenderStateManager::SetRenderState(RS_BLENDENABLE, 1);
    for (const auto& line : kTitleLines) {
        std::string copy = line.text;
        Text_Draw(copy.data(), -1, -1, line.x, line.y);
    }
    GR_Surface_ResetTarget();
    RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
    GR_Surface_DrawStretched(surface, 0xFFFFFF, 0, 0, 1280, 720, 1.0f);
    FlushVerts();
    RenderStateManager::SetRenderState(RS_BLENDENABLE, 1);
    SDL_GL_SwapWindow(window);
}

// The game running on its own clock and wait: 120 frames per iteration.
void RunGame(benchmark::State& state, Running which) {
    if (!Ensure(which)) {
        state.SkipWithError("the runner did not start");
        return;
    }
    SettleGame();
    Block all;
    g_frameStarts.clear();
    for (auto _ : state) {
        const Block b = GameBlock();
        all.Add(b);
        state.SetIterationTime(b.wall);
    }
    Report(state, all.cpu, all.wall, all.frames);
    ReportSpread(state);
}

void BM_StillGame(benchmark::State& state) { RunGame(state, Running::Empty); }

// The floor: in the runner's window and context, clear and swap at 60 Hz,
// sleeping to each frame's deadline.
void BM_StillFloor(benchmark::State& state) {
    if (!Ensure(Running::Empty) || g_ShellView.windowHandle == nullptr) {
        state.SkipWithError("the runner did not start");
        return;
    }
    auto* window = static_cast<SDL_Window*>(g_ShellView.windowHandle());
    Block all;
    for (auto _ : state) {
        const Block b = FloorBlock([&] { StillFloorFrame(window); });
        all.Add(b);
        state.SetIterationTime(b.wall);
    }
    Report(state, all.cpu, all.wall, all.frames);
}

void BM_TitleGame(benchmark::State& state) { RunGame(state, Running::Title); }

// The title floor at 60 Hz, sleeping to each frame's deadline.
void BM_TitleFloor(benchmark::State& state) {
    if (!Ensure(Running::Title) || g_ShellView.windowHandle == nullptr) {
        state.SkipWithError("the runner did not start");
        return;
    }
    auto* window = static_cast<SDL_Window*>(g_ShellView.windowHandle());
    const int32_t surface = GR_Surface_Create(1280, 720, -1);
    Block all;
    for (auto _ : state) {
        const Block b = FloorBlock([&] { TitleFloorFrame(window, surface); });
        all.Add(b);
        state.SetIterationTime(b.wall);
    }
    GR_Surface_Free(surface, true);
    Report(state, all.cpu, all.wall, all.frames);
}

// Game and floor in turn, the order reversed every turn: counters give each
// side's share of a core over all turns and the median turn's ratio.
void Turns(benchmark::State& state, Running which) {
    if (!Ensure(which) || g_ShellView.windowHandle == nullptr) {
        state.SkipWithError("the runner did not start");
        return;
    }
    auto* window = static_cast<SDL_Window*>(g_ShellView.windowHandle());
    const int32_t surface = which == Running::Title ? GR_Surface_Create(1280, 720, -1) : -1;
    Block game, floor;
    std::vector<double> ratios;
    int turn = 0;
    for (auto _ : state) {
        Block g, f;
        bench_turns::InTurn(
            turn++,
            [&] {
                SettleGame();
                g = GameBlock();
            },
            [&] {
                f = which == Running::Title ? FloorBlock([&] { TitleFloorFrame(window, surface); })
                                            : FloorBlock([&] { StillFloorFrame(window); });
            });
        game.Add(g);
        floor.Add(f);
        if (f.Share() > 0) ratios.push_back(g.Share() / f.Share());
        state.SetIterationTime(g.wall + f.wall);
    }
    if (surface >= 0) GR_Surface_Free(surface, true);
    state.counters["game_share"] = game.Share();
    state.counters["floor_share"] = floor.Share();
    state.counters["ratio"] = bench_turns::Median(ratios);
}

void BM_StillTurns(benchmark::State& state) { Turns(state, Running::Empty); }
void BM_TitleTurns(benchmark::State& state) { Turns(state, Running::Title); }

BENCHMARK(BM_StillGame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_StillFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_StillTurns)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK(BM_TitleGame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_TitleFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_TitleTurns)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

class ShareReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> share;
    std::map<std::string, std::map<std::string, double>> turns;  // by run name
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            auto it = r.counters.find("core_share");
            if (it != r.counters.end()) share[r.benchmark_name()] = it->second;
            if (r.counters.count("ratio") != 0)
                for (const auto& [name, counter] : r.counters) turns[r.benchmark_name()][name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Find(const std::string& front) const {
        auto it = share.lower_bound(front);
        return it != share.end() && it->first.compare(0, front.size(), front) == 0 ? it->second : 0;
    }
    // A turns case's verdict line: each side's share and the median turn.
    void PrintTurns(const std::string& front, const char* label, double target) const {
        auto it = turns.lower_bound(front);
        if (it == turns.end() || it->first.compare(0, front.size(), front) != 0) return;
        const std::map<std::string, double>& c = it->second;
        const double ratio = c.at("ratio");
        std::printf("%s, in turn: %.1f%% / %.1f%%, median turn %.2fx (target %.2fx: %s)\n", label,
                    c.at("game_share") * 100, c.at("floor_share") * 100, ratio, target,
                    ratio <= target ? "met" : "not met");
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    g_Dir = fs::temp_directory_path() / ("zivuzo_still_" + std::to_string(::getpid()));
    fs::remove_all(g_Dir);
    g_Game = PackGame(g_Dir, false);
    g_TitleGame = PackGame(g_Dir, true);
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_Running != Running::None) StopGame();
    const double game = reporter.Find("BM_StillGame"), floor = reporter.Find("BM_StillFloor");
    if (game > 0 && floor > 0) {
        const double ratio = game / floor;
        std::printf("\nstill screen, share of a core (apart): empty game %.1f%% / clear-and-swap floor %.1f%% = "
                    "%.2fx\n",
                    game * 100, floor * 100, ratio);
    }
    reporter.PrintTurns("BM_StillTurns", "still screen, empty game / clear-and-swap floor", 2.0);
    const double title = reporter.Find("BM_TitleGame"), titleFloor = reporter.Find("BM_TitleFloor");
    if (title > 0 && titleFloor > 0) {
        const double ratio = title / titleFloor;
        std::printf("title screen, share of a core (apart): title room %.1f%% / clear, text and surface-copy floor "
                    "%.1f%% = %.2fx\n",
                    title * 100, titleFloor * 100, ratio);
    }
    reporter.PrintTurns("BM_TitleTurns", "title screen, title room / clear, text and surface-copy floor", 4.0);
    benchmark::Shutdown();
    fs::remove_all(g_Dir);
    return 0;
}
