// Planet 1 by keys alone: from the title's slot 1 through the hub into the
// room (route_setup.h), then the route of routes/planet_1.route from the ship
// to every tool pickup and back aboard; the slot then holds the tools. The
// keys of each step are written as the replay the Xvfb test plays in the
// real program (window/planet_1_window_test.cpp). The room's acorns and
// species are shown reachable by the reachability check (room_reach.h) with
// the tools the route has collected by then.
#include <gtest/gtest.h>

#include <string>

#include "game/indices.h"
#include "game_host.h"
#include "route_driver.h"
#include "route_setup.h"

namespace {

using game_test::GameHost;

TEST(Planet1Route, FromTheShipToEveryToolAndBack) {
    GameHost host;
    game_test::PlanetEntry entry;
    entry.planet = 1;
    // A player who has seen the opening story (a species found elsewhere).
    entry.slotIni = "[species]\r\ntotal=\"1\"\r\n";
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
    const game_test::RouteRun run = game_test::RunRouteFile(host, "planet_1.route");
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_TRUE(game_test::WriteInputReplay(run, game_test::RouteReplayPath(1), entry.seed));
    host.Stop();
}

}  // namespace
