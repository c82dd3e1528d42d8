// Planet 1's route in the real program under Xvfb (route_replay.h): the keys
// of the in-process route test played as SDL key events from the room's
// first step; slot 1 then holds the planet's tools. Five screenshots along
// the way are kept (screenshots/planet_1_*.png).
#include <gtest/gtest.h>

#include "route_replay.h"

namespace {

class Planet1Window : public route_replay::RouteWindowTest {};

TEST_F(Planet1Window, TheRoutePlaysInTheRealProgram) {
    route_replay::RouteWindow w;
    w.entry.planet = 1;
    w.entry.slotIni = "[species]\r\ntotal=\"1\"\r\n1=\"1\"\r\n";
    w.routeTest = "Planet1Route.*";
    // The plateau's lava pit, the deep cave west of its lava pit, the dirt
    // plug before the hero climbs the trigger's ledge and gone once he stands
    // there, the ship on the way back.
    w.shots = {{312, "planet_1_plateau"},   {1040, "planet_1_deep_cave"}, {1290, "planet_1_dirt_plug"},
               {1335, "planet_1_dirt_plug_cleared"}, {2105, "planet_1_ship"}};
    const route_replay::IniKeys slot = Play(w);
    ASSERT_TRUE(slot.count("tools")) << "no tools in slot 1";
    for (const char* tool : {"0", "1", "2", "4", "9"}) {
        EXPECT_EQ(slot.at("tools").count(tool) ? slot.at("tools").at(tool) : "", "1") << "tool " << tool;
    }
    EXPECT_EQ(slot.at("tools").count("total") ? slot.at("tools").at("total") : "", "5");
}

}  // namespace
