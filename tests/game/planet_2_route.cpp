/*
 * Splits a route file at its `equip N` lines and plays the stretches between through RunRoute on
 * one host, so the game's state carries over. Their frames and those of the switching presses join
 * in play order into one run, which ends at the first failure.
 */
#include "planet_2_route.h"

#include <fstream>
#include <sstream>

#include "game_host.h"

namespace game_test {
namespace {

void Append(RouteRun& into, const RouteRun& part) {
    into.frames.insert(into.frames.end(), part.frames.begin(), part.frames.end());
    // An earlier error is kept; the frames of a failed part are added all the same.
    if (!part.ok && into.ok) {
        into.ok = false;
        into.error = part.error;
    }
}

// Presses the next-tool key until `equip` is `tool` (at most once round the
// twenty tools).
bool EquipByKeys(GameHost& host, int tool, RouteRun& run) {
    for (int k = 0; k < 21; ++k) {
        if (host.Global("equip") == tool) return true;
        const double before = host.Global("equip");
        Append(run, RunRoute(host, "press 2\n", "equip"));
        if (!run.ok) return false;
        // False with run.ok still true tells the caller to set the global instead.
        if (k == 0 && host.Global("equip") == before) return false;
    }
    return host.Global("equip") == tool;
}

}  // namespace

Planet2Run RunPlanet2Route(GameHost& host, const std::filesystem::path& file) {
    Planet2Run result;
    std::ifstream in(file);
    if (!in) {
        result.route.ok = false;
        result.route.error = "cannot read " + file.string();
        return result;
    }
    const std::string name = file.filename().string();
    std::string segment;
    int first = 1, line = 0;
    // A segment keeps its line numbers: blank lines stand in for the lines before it.
    auto flush = [&]() {
        Append(result.route, RunRoute(host, std::string(first - 1, '\n') + segment, name));
        segment.clear();
    };
    for (std::string raw; std::getline(in, raw) && result.route.ok;) {
        ++line;
        std::istringstream words(raw.substr(0, raw.find('#')));
        std::string command;
        int tool = -1;
        // An `equip` without a number stays in the segment, for RunRoute to judge.
        if (words >> command && command == "equip" && words >> tool) {
            flush();
            if (!result.route.ok) break;
            if (!EquipByKeys(host, tool, result.route) && result.route.ok) {
                host.SetGlobal("equip", tool);
                result.equipFallback = true;
            }
            first = line + 1;
            continue;
        }
        segment += raw + "\n";
    }
    if (result.route.ok) flush();
    return result;
}

}  // namespace game_test
