// What the soak run says of a leg that failed: the cycle, the planet and its
// route, the seed the planet's room started with, the host's step, the room
// and the hero's place, and the reason (the route's own error, or why the
// planet was not entered), so the failure can be played again from the seed.
// Each is printed as it happens and listed again in the report. So is each
// string of the cycle's tool fuzz (tool_fuzz.h) that failed: its seed, route
// step, place and keys.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../game_host.h"

namespace game_soak {

struct LegFailure {
    size_t cycle = 0;   // 1: the first
    int planet = 0;     // 0: not a planet's leg (the cycle's start)
    std::string route;  // the route file, or what was being done
    uint32_t seed = 0;
    int64_t step = 0;   // host steps since the start
    int32_t room = -1;
    bool hero = false;  // a hero in the room
    double heroX = 0, heroY = 0;
    std::string reason;
};

// The failure as the host stands now.
inline LegFailure LegFailureNow(const game_test::GameHost& host, size_t cycle, int planet, const std::string& route,
                                uint32_t seed, const std::string& reason) {
    LegFailure f;
    f.cycle = cycle, f.planet = planet, f.route = route, f.seed = seed, f.reason = reason;
    f.step = host.Steps();
    f.room = host.Room();
    const auto heroes = host.Instances("obj_hero", false, true);  // a pop-up deactivates him
    if (!heroes.empty()) {
        f.hero = true;
        f.heroX = game_test::GameHost::Var(heroes.front(), "x");
        f.heroY = game_test::GameHost::Var(heroes.front(), "y");
    }
    return f;
}

// "leg failed: cycle 2, planet 3 (planet_3.route), seed 20269133, step 51234,
// room 5, hero at (412, 300): planet_3.route:40: the hero died (...)"
inline std::string LegFailureLine(const LegFailure& f) {
    char head[256];
    std::snprintf(head, sizeof head, "leg failed: cycle %zu, planet %d (%s), seed %u, step %lld, room %d, ", f.cycle,
                  f.planet, f.route.c_str(), f.seed, static_cast<long long>(f.step), f.room);
    std::string line = head;
    if (f.hero) {
        char at[96];
        std::snprintf(at, sizeof at, "hero at (%g, %g)", f.heroX, f.heroY);
        line += at;
    } else {
        line += "no hero";
    }
    return line + ": " + f.reason;
}

// The report's part on the legs: their count, then one line for each.
inline std::string FailedLegsText(const std::vector<LegFailure>& failures) {
    std::string text = "legs that failed: " + std::to_string(failures.size()) + "\n";
    for (const LegFailure& f : failures) text += "  " + LegFailureLine(f) + "\n";
    return text;
}

// The report's part on the tool fuzz: the trials played and the cycles'
// seeds, then every failed string as tool_fuzz::FindingText names it (the
// seed, route, trial, route step, place and keys), its lines indented.
// (The soak plays the fuzz in a child process of its own each cycle, which
// hands the texts back.)
struct FuzzCycle {
    size_t cycle = 0;
    std::string route;
    uint32_t seed = 0;
    int trials = 0;
    std::string error;  // the fuzz did not run (its route failed, the child did not report)
};
inline std::string FuzzText(const std::vector<FuzzCycle>& cycles, const std::vector<std::string>& findings) {
    int trials = 0;
    std::string seeds, errors;
    for (const FuzzCycle& c : cycles) {
        trials += c.trials;
        seeds += (seeds.empty() ? "" : ", ") + c.route + " " + std::to_string(c.seed);
        if (!c.error.empty())
            errors += "  cycle " + std::to_string(c.cycle) + ", " + c.route + ", seed " + std::to_string(c.seed) +
                      ": " + c.error + "\n";
    }
    std::string text = "tool fuzz: " + std::to_string(trials) + " trials in " + std::to_string(cycles.size()) +
                       " cycles (" + (seeds.empty() ? "none" : seeds) + "), strings that failed: " +
                       std::to_string(findings.size()) + "\n" + errors;
    for (const std::string& block : findings) {
        size_t from = 0;
        for (size_t nl; (nl = block.find('\n', from)) != std::string::npos; from = nl + 1)
            text += (from == 0 ? "  " : "    ") + block.substr(from, nl - from) + "\n";
        if (from < block.size()) text += (from == 0 ? "  " : "    ") + block.substr(from) + "\n";
    }
    return text;
}

}  // namespace game_soak
