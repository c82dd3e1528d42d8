// Planet 5's route in the real program under Xvfb (route_replay.h): the keys
// of the in-process route test played as SDL key events from the room's
// first step; slot 1 then holds the planet's four tools and the great tree
// scanned. Five screenshots along the way are kept
// (screenshots/planet_5_*.png).
#include <gtest/gtest.h>

#include <string>

#include "route_replay.h"

namespace {

class Planet5Window : public route_replay::RouteWindowTest {};

TEST_F(Planet5Window, TheRoutePlaysInTheRealProgram) {
    route_replay::RouteWindow w;
    w.entry.planet = 5;
    // As the route test's slot: the tools of planets 1-4, the Glow Fish found.
    w.entry.slotIni = "[species]\r\ntotal=\"1\"\r\n1=\"1\"\r\n[tools]\r\ntotal=\"16\"\r\n";
    for (const char* t : {"0", "1", "2", "4", "9", "3", "8", "11", "13", "15", "6", "14", "16", "17", "10", "18"})
        w.entry.slotIni += std::string(t) + "=\"1\"\r\n";
    w.routeTest = "Planet5RouteTest.TheRouteCollectsTheFourToolsAndReturnsToTheShip";
    // Where the hero stands still (the view too, so the frame is whole):
    // the cloak's rock by the grove, the Electric Shield by the camera door
    // and the hay pile, the wind cave between its weight and its spinning
    // fire, the Vertical Pipe past its blower, the machine started with a pipe.
    w.shots = {{70, "planet_5_grove"},
               {255, "planet_5_camera_door"},
               {505, "planet_5_weight_and_spinning_fire"},
               {575, "planet_5_wind_cave"},
               {1840, "planet_5_machine"}};
    const route_replay::IniKeys slot = Play(w);
    ASSERT_TRUE(slot.count("tools")) << "no tools in slot 1";
    for (const char* tool : {"5", "7", "12", "19"})
        EXPECT_EQ(slot.at("tools").count(tool) ? slot.at("tools").at(tool) : "", "1") << "tool " << tool;
    EXPECT_EQ(slot.at("tools").count("total") ? slot.at("tools").at("total") : "", "20");
    // The great tree the machine grows (species 31), scanned.
    ASSERT_TRUE(slot.count("species")) << "no species in slot 1";
    EXPECT_EQ(slot.at("species").count("32") ? slot.at("species").at("32") : "", "1");
}

}  // namespace
