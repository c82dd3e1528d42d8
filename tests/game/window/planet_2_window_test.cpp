// Planet 2's route in the real program under Xvfb (route_replay.h): the keys
// of the in-process route test (routes/planet_2.route) played as SDL key
// events from the room's first step; slot 1 then holds the planet's tools.
// Three screenshots along the way are kept (screenshots/planet_2_*.png).
#include <gtest/gtest.h>

#include "route_replay.h"

namespace {

class Planet2Window : public route_replay::RouteWindowTest {};

TEST_F(Planet2Window, TheRoutePlaysInTheRealProgram) {
    route_replay::RouteWindow w;
    w.entry.planet = 2;
    w.entry.slotIni = "[tools]\r\ntotal=\"5\"\r\n0=\"1\"\r\n1=\"1\"\r\n2=\"1\"\r\n4=\"1\"\r\n9=\"1\"\r\n";
    w.routeTest = "Planet2RouteTest.*";
    // The ship on the beach by the lake, the hills under the balloon squids,
    // the lava hall with the lever.
    w.shots = {{40, "planet_2_beach"}, {1400, "planet_2_hills"}, {1700, "planet_2_lava_hall"}};
    const route_replay::IniKeys slot = Play(w);
    ASSERT_TRUE(slot.count("tools")) << "no tools in slot 1";
    for (const char* tool : {"3", "8", "11", "13", "15"})
        EXPECT_EQ(slot.at("tools").count(tool) ? slot.at("tools").at(tool) : "", "1") << "tool " << tool;
    EXPECT_EQ(slot.at("tools").count("total") ? slot.at("tools").at("total") : "", "10");
}

// The return visit's route (routes/planet_2_return.route): the sky island's
// black door opened by a pipe; slot 1 then holds its four acorns' keys.
TEST_F(Planet2Window, TheReturnRoutePlaysInTheRealProgram) {
    route_replay::RouteWindow w;
    w.entry.planet = 2;
    w.entry.slotIni = game_test::ToolsIni({0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18}) +
                      "[species]\r\ntotal=\"1\"\r\n";
    w.routeTest = "Planet2Return.*";
    w.replay = "planet_2_return";
    w.shots = {{350, "planet_2_black_door"}, {510, "planet_2_black_door_open"}};
    const route_replay::IniKeys slot = Play(w);
    ASSERT_TRUE(slot.count("acorns")) << "no acorns in slot 1";
    for (const char* key : {"n_2_6", "n_2_7", "n_2_8", "n_2_9"})
        EXPECT_EQ(slot.at("acorns").count(key) ? slot.at("acorns").at(key) : "", "1") << key;
}

}  // namespace
