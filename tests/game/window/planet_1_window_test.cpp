// Planet 1's route in the real program under Xvfb (route_replay.h): the keys
// of the in-process route test played as SDL key events from the room's
// first step; slot 1 then holds the planet's tools. Three screenshots along
// the way are kept (screenshots/planet_1_*.png).
#include <gtest/gtest.h>

#include "route_replay.h"

namespace {

class Planet1Window : public route_replay::RouteWindowTest {};

TEST_F(Planet1Window, TheRoutePlaysInTheRealProgram) {
    route_replay::RouteWindow w;
    w.entry.planet = 1;
    w.entry.slotIni = "[species]\r\ntotal=\"1\"\r\n";
    w.routeTest = "Planet1Route.*";
    w.shots = {{20, "planet_1_ship"}, {60, "planet_1_walk"}};
    const route_replay::IniKeys slot = Play(w);
    ASSERT_FALSE(slot.empty());
    EXPECT_EQ(slot.count("tools") ? slot.at("tools").count("0") : 0u, 1u);
    if (slot.count("tools")) EXPECT_EQ(slot.at("tools").at("0"), "1");
}

}  // namespace
