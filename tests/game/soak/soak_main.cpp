// The game's soak run (`make soak`): the real game played by script through
// every room, cycle after cycle, for an hour of frames, with the process's
// own memory and each frame's time sampled. It fails when memory keeps
// growing after the first cycle, when a frame stalls past 100 ms once the
// first cycle has warmed up (the first use of each drawing state compiles
// the software GL driver's shaders; that cycle's worst frame is reported),
// or when a planet's leg fails (its route stops: a death it did not ask
// for, a condition not met). Each cycle enters the planets with a new seed.
// A failed leg is printed at once with its planet, seed, step, the hero's
// place and the reason, and listed again in the report (soak_report.h).
// Each cycle also plays the tool fuzz (tool_fuzz.h) with a new seed on the
// next route in turn, in a child process of its own (so its hosts and their
// memory are not the soak's): a string that fails is named with its seed,
// route step, place and keys, and fails the soak.
//
//   game_soak [--frames N] [--report FILE] [--fuzz-trials N]
//   game_soak --fuzz-route ROUTE --fuzz-seed S --fuzz-trials N --fuzz-out FILE
//                                   (the child: one fuzz, its findings to FILE)
//
// A cycle: slot 1 written afresh (the story seen, no tool) and loaded as the
// game's start loads it, then the whole game's journey: from the title's slot
// and the hub into each planet in turn, played by its route from
// tests/game/routes (a walk to and fro with jumps after it); then the store,
// the settings, the statistics screen and the story room. Every frame is
// timed, those of the menus' clicks included; a frame that makes a display
// reset (the window's mode change the replayed start applies) is timed apart.
#include <SDL2/SDL.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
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
#include "platform/view_render_hooks.h"
#include "game_host.h"
#include "route_driver.h"
#include "route_setup.h"
#include "soak/soak_report.h"
#include "tool_fuzz.h"

extern char** environ;

namespace {

using game_test::GameHost;
using Clock = std::chrono::steady_clock;

constexpr double kStallMs = 100;
constexpr uint32_t kFirstSeed = 20261214;
// Growth allowed after the first cycle (the larger of this and 1%): the
// allocator's pools settle in steps of a few pages.
constexpr double kGrowthSlackKiB = 4096;

// What a fuzz child writes: "trials N", "error TEXT" when it could not
// play, then each finding's text closed by a line of its own.
constexpr const char* kFindingEnd = "-- end of finding --";

int FuzzChild(const std::string& route, uint32_t seed, int trials, const std::string& out) {
    tool_fuzz::FuzzOptions o;
    o.route = route, o.seed = seed, o.trials = trials;
    const tool_fuzz::FuzzResult r = tool_fuzz::RunToolFuzz(o);
    std::ofstream file(out, std::ios::trunc);
    file << "trials " << r.trials << "\n";
    if (!r.ok) file << "error " << r.error << "\n";
    for (const tool_fuzz::Finding& f : r.findings) {
        const std::string text = tool_fuzz::FindingText(f);
        file << text << (text.empty() || text.back() != '\n' ? "\n" : "") << kFindingEnd << "\n";
    }
    return r.ok && r.findings.empty() ? 0 : 1;
}

double ResidentKiB() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

class Soak {
public:
    // The frame times are kept for the percentiles: their room is taken and
    // touched up front, so the soak's own bookkeeping does not read as growth.
    explicit Soak(int64_t frames) : m_budget(frames) {
        m_frameMs.assign(static_cast<size_t>(std::max<int64_t>(frames, 0)) + 20000, 0.0f);
        m_frameMs.clear();
    }

    bool Start() {
        GameHost::Options o;
        o.width = m_entry.width;
        o.height = m_entry.height;
        o.logDraws = false;  // the runner's own frame, not the host's bookkeeping
        o.draw = true;       // frames timed as the program draws them
        if (!m_host.Start(o)) return false;
        m_host.SetStepObserver([this](double ms, int32_t room) { Timed(ms, room); });
        m_host.Step(2);
        return true;
    }

    void Timed(double ms, int room) {
        m_frameMs.push_back(static_cast<float>(ms));
        // A frame that made a display reset pays for the window's mode change
        // (each cycle replays the game's start, which applies the settings'
        // window mode): timed apart, not a stall of play.
        const int32_t resets = Shell_ResetCount();
        if (resets != m_resets) {
            m_resets = resets;
            ++m_resetFrames;
            m_resetWorstMs = std::max(m_resetWorstMs, ms);
            if (ms > kStallMs)
                std::printf("display reset: %.1f ms in room %d (cycle %zu, frame %zu)\n", ms, room,
                            m_residentKiB.size() + 1, m_frameMs.size());
            return;
        }
        if (ms > kStallMs)
            std::printf("stall: %.1f ms in room %d (cycle %zu, frame %zu)\n", ms, room, m_residentKiB.size() + 1,
                        m_frameMs.size());
        double& worst = m_residentKiB.empty() ? m_warmUpWorstMs : m_worstMs;
        if (ms > worst) {
            worst = ms;
            if (!m_residentKiB.empty()) m_worstRoom = room;
        }
    }
    bool Done() const { return static_cast<int64_t>(m_frameMs.size()) >= m_budget; }

    void Enter(int room) {
        m_host.ClearLogs();  // the host's own logs are not the runner's memory
        m_host.GotoRoom(room);
    }

    void Hold(int key, int frames) {
        m_host.KeyDown(key);
        m_host.Step(frames);
        m_host.KeyUp(key);
    }

    void Fail(int planet, const std::string& route, const std::string& what) {
        m_failures.push_back(
            game_soak::LegFailureNow(m_host, m_residentKiB.size() + 1, planet, route, m_entry.seed, what));
        std::printf("%s\n", game_soak::LegFailureLine(m_failures.back()).c_str());
        std::fflush(stdout);
    }

    // One leg: the planet by the title's slot and the hub (straight to its
    // room when a locked planet or a lost way stops that), its route, a walk.
    void Planet(const game_test::RouteLeg& leg, bool first) {
        m_host.ClearLogs();
        std::string error;
        bool entered = false;
        if (first || game_test::HubToTitle(m_host)) entered = game_test::EnterPlanetFromTitle(m_host, leg.planet, m_entry.seed, &error);
        else error = "no way back to the title";
        if (!entered) {
            Fail(leg.planet, leg.route, "not entered: " + error);
            Enter(game_idx::rm_planet_1 + leg.planet - 1);
        } else {
            const game_test::RouteRun run = game_test::RunRouteFile(m_host, game_test::RoutesFolder() / leg.route);
            if (!run.ok) Fail(leg.planet, leg.route, run.error);
        }
        if (m_host.Room() == game_idx::rm_space) return;
        // Still on the planet: a walk to and fro with jumps, then the hub.
        for (int i = 0; i < 4 && !Done(); ++i) {
            Hold(i % 2 == 0 ? 39 : 37, 90);
            Hold(38, 12);
            m_host.Step(30);
        }
        Enter(game_idx::rm_space);
        m_host.Step(30);
    }

    // False when the frame budget ran out before the cycle's end.
    bool Cycle() {
        // A new seed each cycle: the routes hold for any random stream, so
        // every cycle plays the planets' chances afresh.
        m_entry.seed = kFirstSeed + static_cast<uint32_t>(m_residentKiB.size()) * 7919u;
        std::string error;
        if (!game_test::TitleWithSaves(m_host, m_entry, &error)) {
            Fail(0, "the title with the saves", error);
            return false;
        }
        for (const game_test::RouteLeg& leg : game_test::kWholeGameLegs) {
            if (Done()) return false;
            Planet(leg, &leg == &game_test::kWholeGameLegs.front());
        }
        const int menus[] = {game_idx::rm_store, game_idx::rm_settings, game_idx::rm_statistics, game_idx::rm_story};
        for (int r : menus) {
            if (Done()) break;
            Enter(r);
            m_host.Step(60);
            Hold(40, 2);  // down and up through the menu
            m_host.Step(30);
            Hold(38, 2);
            m_host.Step(120);
        }
        if (Done()) return false;
        // Memory the allocator holds free is given back first, so the sample
        // is what the process keeps live, not the heap's high-water mark.
        malloc_trim(0);
        m_residentKiB.push_back(ResidentKiB());
        m_runnerKiB.push_back(static_cast<double>(MemoryManager::LiveBytes()) / 1024.0);
        Fuzz();
        return true;
    }

    // The cycle's tool fuzz in a child process: the cycle's seed, the next route in turn.
    void Fuzz() {
        if (m_fuzzTrials <= 0) return;
        game_soak::FuzzCycle c;
        c.cycle = m_residentKiB.size();
        const auto& routes = tool_fuzz::FuzzRoutes();
        c.route = routes[(c.cycle - 1) % routes.size()].file;
        c.seed = m_entry.seed;
        const std::string out = "/tmp/game_soak_fuzz_" + std::to_string(getpid()) + ".txt";
        std::filesystem::remove(out);
        const std::string seed = std::to_string(c.seed), trials = std::to_string(m_fuzzTrials);
        const char* args[] = {"game_soak",      "--fuzz-route",  c.route.c_str(), "--fuzz-seed", seed.c_str(),
                              "--fuzz-trials", trials.c_str(), "--fuzz-out",     out.c_str(),  nullptr};
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, const_cast<char**>(args), environ) != 0 ||
            waitpid(pid, &status, 0) != pid)
            c.error = "the fuzz did not start";
        std::ifstream in(out);
        std::string line, block;
        bool heard = false;
        while (std::getline(in, line)) {
            if (line.rfind("trials ", 0) == 0 && block.empty()) {
                c.trials = std::atoi(line.c_str() + 7);
                heard = true;
            } else if (line.rfind("error ", 0) == 0 && block.empty()) {
                c.error = line.substr(6);
            } else if (line == kFindingEnd) {
                m_fuzzFindings.push_back(block);
                std::printf("tool string failed: cycle %zu: %s\n", c.cycle, block.c_str());
                block.clear();
            } else {
                block += line + "\n";
            }
        }
        if (!heard && c.error.empty()) c.error = "the fuzz ended without a word (status " + std::to_string(status) + ")";
        std::filesystem::remove(out);
        std::printf("tool fuzz: cycle %zu, %s, seed %u: %d trials\n", c.cycle, c.route.c_str(), c.seed, c.trials);
        std::fflush(stdout);
        m_fuzz.push_back(c);
    }

    int Run() {
        const auto t0 = Clock::now();
        while (!Done()) {
            if (!Cycle()) break;
            std::printf("cycle %zu: %zu frames, resident %.0f KiB, the runner's blocks %.0f KiB\n",
                        m_residentKiB.size(), m_frameMs.size(), m_residentKiB.back(), m_runnerKiB.back());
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
        char figures[1024];
        std::snprintf(figures, sizeof figures,
                      "soak: %zu frames in %zu cycles, %.0f s\n"
                      "memory: %.0f KiB after the first cycle, %.0f KiB at the end, %.0f KiB the later half's median "
                      "(growth %+.0f KiB, allowed %.0f)\n"
                      "frame time: median %.2f ms, 99th %.2f ms, worst after the first cycle %.2f ms (room %d), "
                      "limit %.0f ms; worst in the first cycle %.2f ms\n"
                      "frames that made a display reset (timed apart): %d, worst %.2f ms\n",
                      m_frameMs.size(), m_residentKiB.size(), m_seconds, first,
                      m_residentKiB.empty() ? 0 : m_residentKiB.back(), peakLater, peakLater - first, slack,
                      pct(0.5), pct(0.99), m_worstMs, m_worstRoom, kStallMs, m_warmUpWorstMs, m_resetFrames,
                      m_resetWorstMs);
        bool fuzzFailed = !m_fuzzFindings.empty();
        for (const game_soak::FuzzCycle& c : m_fuzz) fuzzFailed = fuzzFailed || !c.error.empty();
        const std::string text = figures + game_soak::FailedLegsText(m_failures) +
                                 game_soak::FuzzText(m_fuzz, m_fuzzFindings) +
                                 (grew      ? "FAILED: memory grew after the first cycle"
                                  : stalled ? "FAILED: a frame stalled"
                                  : !m_failures.empty() ? "FAILED: a leg failed"
                                  : fuzzFailed          ? "FAILED: a tool string failed"
                                                        : "passed") +
                                 "\n";
        std::fputs(text.c_str(), stdout);
        if (!m_report.empty()) std::ofstream(m_report) << text;
        m_host.Stop();
        return grew || stalled || !m_failures.empty() || fuzzFailed ? 1 : 0;
    }

    std::string m_report;
    int m_fuzzTrials = 6;

private:
    GameHost m_host;
    // Slot 1 at each cycle's start: the opening story seen, no tool.
    game_test::PlanetEntry m_entry = [] {
        game_test::PlanetEntry e;
        e.slotIni = "[species]\r\ntotal=\"1\"\r\n1=\"1\"\r\n";
        return e;
    }();
    int64_t m_budget;
    std::vector<float> m_frameMs;
    std::vector<double> m_residentKiB, m_runnerKiB;
    double m_worstMs = 0, m_warmUpWorstMs = 0, m_seconds = 0;
    int m_worstRoom = -1;
    std::vector<game_soak::LegFailure> m_failures;
    std::vector<game_soak::FuzzCycle> m_fuzz;
    std::vector<std::string> m_fuzzFindings;
    int32_t m_resets = Shell_ResetCount();
    int m_resetFrames = 0;
    double m_resetWorstMs = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int64_t frames = 60 * 60 * 60;  // an hour at the game's 60 frames a second
    std::string report, fuzzRoute, fuzzOut;
    uint32_t fuzzSeed = 1;
    int fuzzTrials = 6;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--frames") frames = std::atoll(argv[i + 1]);
        else if (a == "--report") report = argv[i + 1];
        else if (a == "--fuzz-trials") fuzzTrials = std::atoi(argv[i + 1]);
        else if (a == "--fuzz-route") fuzzRoute = argv[i + 1];
        else if (a == "--fuzz-seed") fuzzSeed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (a == "--fuzz-out") fuzzOut = argv[i + 1];
        else {
            std::fprintf(stderr,
                         "usage: game_soak [--frames N] [--report FILE] [--fuzz-trials N]\n"
                         "       game_soak --fuzz-route ROUTE --fuzz-seed S --fuzz-trials N --fuzz-out FILE\n");
            return 2;
        }
    }
    MemoryManager::Init();  // the cell pools on, as the game runs
    if (!fuzzRoute.empty()) return FuzzChild(fuzzRoute, fuzzSeed, fuzzTrials, fuzzOut);
    Soak soak(frames);
    soak.m_report = report;
    soak.m_fuzzTrials = fuzzTrials;
    if (!soak.Start()) {
        std::fprintf(stderr, "game_soak: the game did not start\n");
        return 1;
    }
    return soak.Run();
}
