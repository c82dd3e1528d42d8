// Planet 2 in the real program under Xvfb (route_replay.h): the keys of the
// in-process tour (Planet2Tour, routes/planet_2_tour.route) played as SDL key
// events from the room's first step; slot 1 then holds the acorns picked up
// on the hills. Three screenshots along the way are kept
// (screenshots/planet_2_*.png).
#include <gtest/gtest.h>

#include "route_replay.h"

namespace {

class Planet2Window : public route_replay::RouteWindowTest {};

TEST_F(Planet2Window, TheTourPlaysInTheRealProgram) {
    route_replay::RouteWindow w;
    w.entry.planet = 2;
    w.entry.slotIni = "[tools]\r\ntotal=\"5\"\r\n0=\"1\"\r\n1=\"1\"\r\n2=\"1\"\r\n4=\"1\"\r\n9=\"1\"\r\n";
    w.routeTest = "Planet2Tour.*";
    // The ship on the beach by the lake, the hills under the balloon squids,
    // the gallery at the foot of the ramp before the laser wall.
    w.shots = {{40, "planet_2_beach"}, {150, "planet_2_hills"}, {284, "planet_2_laser_wall"}};
    const route_replay::IniKeys slot = Play(w);
    ASSERT_TRUE(slot.count("acorns")) << "no acorns in slot 1";
    EXPECT_GE(std::stoi(slot.at("acorns").at("current")), 10);
}

}  // namespace
