// Planet 4 by keys alone: from the title's slot 1 (holding the tools of
// planets 1 to 3) through the hub into the snowy room (route_setup.h), then
// the route of routes/planet_4.route from the ship: every species scanned,
// the three red nodes switched on with the Electric Key, the red door opened,
// both tool pickups collected, and back aboard by Jetpack; the slot then
// holds the tools. The keys of each step are written as the replay the Xvfb
// test plays in the real program (window/planet_4_window_test.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/indices.h"
#include "game_host.h"
#include "route_driver.h"
#include "route_setup.h"

namespace {

using game_test::GameHost;

// Slot 1 as planets 1 to 3 leave it: their fourteen tools, and one species
// found (the opening story seen); and the Invisibility Cloak (5), without
// which the hub keeps planet 4 locked.
game_test::PlanetEntry Planet4Entry() {
    game_test::PlanetEntry entry;
    entry.planet = 4;
    std::string tools = "[tools]\r\ntotal=\"15\"\r\n";
    for (int t : {0, 1, 2, 3, 4, 5, 6, 8, 9, 11, 13, 14, 15, 16, 17}) tools += std::to_string(t) + "=\"1\"\r\n";
    entry.slotIni = tools + "[species]\r\ntotal=\"1\"\r\n";
    return entry;
}

TEST(Planet4Route, FromTheShipThroughTheRedDoorToBothToolsAndBack) {
    GameHost host;
    const game_test::PlanetEntry entry = Planet4Entry();
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
    const game_test::RouteRun run = game_test::RunRouteFile(host, "planet_4.route");
    if (!run.ok)
        for (CInstance* sp : host.Instances(game_idx::obj_species))
            std::printf("DBG species %g at %g,%g\n", GameHost::Var(sp, "species"), GameHost::Var(sp, "x"), GameHost::Var(sp, "y"));
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_TRUE(game_test::WriteInputReplay(run, game_test::RouteReplayPath(4), entry.seed));
    host.Stop();
}

}  // namespace
