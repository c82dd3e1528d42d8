// The game's soak run (`make soak`): the real game played by script through
// every room, cycle after cycle, for an hour of frames, with the process's
// own memory and each frame's time sampled. It fails when memory keeps
// growing after the first cycle, or when a frame stalls past 100 ms once the
// first cycle has warmed up (the first use of each drawing state compiles
// the software GL driver's shaders; that cycle's worst frame is reported).
//
//   game_soak [--frames N] [--report FILE]
//
// A cycle: the title, the hub, each planet (its route from tests/game/routes
// when there is one, else a walk to and fro with jumps), the store, the
// settings, the statistics screen and the story room.
#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/memory_manager.h"
#include "game/indices.h"
#include "game_host.h"
#include "route_driver.h"

namespace {

using game_test::GameHost;
using Clock = std::chrono::steady_clock;

constexpr double kStallMs = 100;
// Growth allowed after the first cycle (the larger of this and 1%): the
// allocator's pools settle in steps of a few pages.
constexpr double kGrowthSlackKiB = 4096;

double ResidentKiB() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

class Soak {
public:
    explicit Soak(int64_t frames) : m_budget(frames) {}

    bool Start() {
        GameHost::Options o;
        o.width = 1280;
        o.height = 720;
        o.logDraws = false;  // the runner's own frame, not the host's bookkeeping
        if (!m_host.Start(o)) return false;
        Step(2);
        return true;
    }

    // One frame, timed.
    void Step() {
        const auto t0 = Clock::now();
        m_host.Step();
        Timed(Clock::now() - t0, m_host.Room(), "");
    }
    void Timed(Clock::duration d, int room, const char* what) {
        const double ms = std::chrono::duration<double, std::milli>(d).count();
        m_frameMs.push_back(static_cast<float>(ms));
        if (ms > kStallMs)
            std::printf("stall: %.1f ms in room %d%s (cycle %zu, frame %zu)\n", ms, room, what,
                        m_residentKiB.size() + 1, m_frameMs.size());
        double& worst = m_residentKiB.empty() ? m_warmUpWorstMs : m_worstMs;
        if (ms > worst) {
            worst = ms;
            if (!m_residentKiB.empty()) m_worstRoom = room;
        }
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    bool Done() const { return static_cast<int64_t>(m_frameMs.size()) >= m_budget; }

    void Enter(int room) {
        m_host.ClearLogs();  // the host's own logs are not the runner's memory
        const auto t0 = Clock::now();
        m_host.GotoRoom(room);
        Timed(Clock::now() - t0, room, " on entry");
        Prepare();
    }

    // What a slot in play holds: every tool found (so the controller opens
    // no instructions pop-up), sounds on.
    void Prepare() {
        m_host.SetGlobal("total_tools", 20);
        m_host.SetGlobal("fx_volume", 1);
        m_host.SetGlobal("music", 0.7);
    }

    void Hold(int key, int frames) {
        m_host.KeyDown(key);
        Step(frames);
        m_host.KeyUp(key);
    }

    void Planet(int k) {
        Enter(game_idx::rm_planet_1 + k - 1);
        const auto route = game_test::RoutesFolder() / ("planet_" + std::to_string(k) + ".route");
        if (std::filesystem::exists(route)) {
            const game_test::RouteRun run = game_test::RunRouteFile(m_host, route, [this] { Step(); });
            if (!run.ok) ++m_routeFailures;
        }
        // A walk to and fro with jumps, then a rest.
        for (int i = 0; i < 4 && !Done(); ++i) {
            Hold(i % 2 == 0 ? 39 : 37, 90);
            Hold(38, 12);
            Step(30);
        }
        Step(60);
    }

    // False when the frame budget ran out before the cycle's end.
    bool Cycle() {
        Enter(game_idx::rm_title);
        Step(120);
        Enter(game_idx::rm_space);
        Step(120);
        for (int k = 1; k <= 5 && !Done(); ++k) Planet(k);
        const int menus[] = {game_idx::rm_store, game_idx::rm_settings, game_idx::rm_statistics, game_idx::rm_story};
        for (int r : menus) {
            if (Done()) break;
            Enter(r);
            Step(60);
            Hold(40, 2);  // down and up through the menu
            Step(30);
            Hold(38, 2);
            Step(120);
        }
        if (Done()) return false;
        m_residentKiB.push_back(ResidentKiB());
        return true;
    }

    int Run() {
        const auto t0 = Clock::now();
        while (!Done()) {
            if (!Cycle()) break;
            std::printf("cycle %zu: %zu frames, resident %.0f KiB\n", m_residentKiB.size(), m_frameMs.size(),
                        m_residentKiB.back());
            std::fflush(stdout);
        }
        m_seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        return Verdict();
    }

    int Verdict() {
        std::vector<float> sorted = m_frameMs;
        std::sort(sorted.begin(), sorted.end());
        auto pct = [&](double p) { return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(p * (sorted.size() - 1))]; };
        // Growth: the median of the later half of the cycles against the
        // first cycle's end (single samples swing with the GL driver's
        // buffers; a leak moves the median).
        const double first = m_residentKiB.empty() ? 0 : m_residentKiB.front();
        std::vector<double> later(m_residentKiB.begin() + static_cast<long>(m_residentKiB.size() / 2),
                                  m_residentKiB.end());
        if (m_residentKiB.size() > 1 && later.front() == first) later.erase(later.begin());
        std::sort(later.begin(), later.end());
        const double peakLater = later.empty() ? first : later[later.size() / 2];
        const double slack = std::max(kGrowthSlackKiB, first / 100);
        const bool grew = !later.empty() && peakLater - first > slack;
        const bool stalled = m_worstMs > kStallMs;
        char text[1024];
        std::snprintf(text, sizeof text,
                      "soak: %zu frames in %zu cycles, %.0f s\n"
                      "memory: %.0f KiB after the first cycle, %.0f KiB at the end, %.0f KiB the later half's median "
                      "(growth %+.0f KiB, allowed %.0f)\n"
                      "frame time: median %.2f ms, 99th %.2f ms, worst after the first cycle %.2f ms (room %d), "
                      "limit %.0f ms; worst in the first cycle %.2f ms\n"
                      "routes that failed: %d\n"
                      "%s\n",
                      m_frameMs.size(), m_residentKiB.size(), m_seconds, first,
                      m_residentKiB.empty() ? 0 : m_residentKiB.back(), peakLater, peakLater - first, slack,
                      pct(0.5), pct(0.99), m_worstMs, m_worstRoom, kStallMs, m_warmUpWorstMs, m_routeFailures,
                      grew ? "FAILED: memory grew after the first cycle"
                           : stalled ? "FAILED: a frame stalled" : "passed");
        std::fputs(text, stdout);
        if (!m_report.empty()) std::ofstream(m_report) << text;
        m_host.Stop();
        return grew || stalled ? 1 : 0;
    }

    std::string m_report;

private:
    GameHost m_host;
    int64_t m_budget;
    std::vector<float> m_frameMs;
    std::vector<double> m_residentKiB;
    double m_worstMs = 0, m_warmUpWorstMs = 0, m_seconds = 0;
    int m_worstRoom = -1;
    int m_routeFailures = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int64_t frames = 60 * 60 * 60;  // an hour at the game's 60 frames a second
    std::string report;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--frames") frames = std::atoll(argv[i + 1]);
        else if (a == "--report") report = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: game_soak [--frames N] [--report FILE]\n");
            return 2;
        }
    }
    MemoryManager::Init();  // the cell pools on, as the game runs
    Soak soak(frames);
    soak.m_report = report;
    if (!soak.Start()) {
        std::fprintf(stderr, "game_soak: the game did not start\n");
        return 1;
    }
    return soak.Run();
}
