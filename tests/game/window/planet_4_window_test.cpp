// Planet 4's route in the real program under Xvfb (route_replay.h): the keys
// of the in-process route test (Planet4Route) played as SDL key events from
// the room's first step; slot 1 then holds the Speed Boots and the
// Horizontal Pipe. Screenshots along the way are kept
// (screenshots/planet_4_*.png): the landing by the ship, the blue door's
// vault in the laser tunnel's rock with its lock gone, the fire walk on the
// high shelf, the green door's vault under the hill, the fan set down behind the mine cart, the ride over the
// ridge's chasm and the cart at its east stop, the lava lake before the red
// door.
#include <gtest/gtest.h>

#include <string>

#include "route_replay.h"

namespace {

class Planet4Window : public route_replay::RouteWindowTest {};

TEST_F(Planet4Window, TheRoutePlaysInTheRealProgram) {
    route_replay::RouteWindow w;
    w.entry.planet = 4;
    // As the route test's slot: the tools of planets 1 to 3 and the cloak.
    std::string tools = "[tools]\r\ntotal=\"15\"\r\n";
    for (int t : {0, 1, 2, 3, 4, 5, 6, 8, 9, 11, 13, 14, 15, 16, 17}) tools += std::to_string(t) + "=\"1\"\r\n";
    w.entry.slotIni = tools + "[species]\r\ntotal=\"1\"\r\n";
    w.routeTest = "Planet4Route.*";
    w.shots = {{60, "planet_4_ship"},         {190, "planet_4_blue_vault"},      {900, "planet_4_fire_walk"},
               {1330, "planet_4_green_vault"}, {1660, "planet_4_cart_fan"},       {1780, "planet_4_cart_ride"},
               {1860, "planet_4_cart_east_stop"}, {2250, "planet_4_lava_lake"}};
    const route_replay::IniKeys slot = Play(w);
    ASSERT_FALSE(slot.empty());
    ASSERT_TRUE(slot.count("tools"));
    for (const char* tool : {"10", "18"}) {
        ASSERT_EQ(slot.at("tools").count(tool), 1u) << tool;
        EXPECT_EQ(slot.at("tools").at(tool), "1") << tool;
    }
}

}  // namespace
