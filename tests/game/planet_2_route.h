// Runs a planet 2 route file. Besides the route driver's commands a line
// `equip N` takes the hero's hand to tool N by the tool-switching key (2,
// the next found tool), pressed until `equip` is N. Where the keys do not
// switch tools the helper sets `equip` itself and says so in the result.
#pragma once
#include <filesystem>

#include "route_driver.h"

namespace game_test {

class GameHost;

struct Planet2Run {
    RouteRun route;               // every step's keys, the switching presses included
    bool equipFallback = false;   // an `equip` line was met by setting the global
};

Planet2Run RunPlanet2Route(GameHost& host, const std::filesystem::path& file);

}  // namespace game_test
