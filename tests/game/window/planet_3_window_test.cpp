// Planet 3's route in the real program under Xvfb (route_replay.h): the keys
// of the in-process route test played as SDL key events from the room's
// first step; slot 1 then holds the planet's tools and the species scanned.
// Screenshots along the way are kept (screenshots/planet_3_*.png).
#include <gtest/gtest.h>

#include <string>

#include "route_replay.h"

namespace {

class Planet3Window : public route_replay::RouteWindowTest {};

TEST_F(Planet3Window, TheRoutePlaysInTheRealProgram) {
    route_replay::RouteWindow w;
    w.entry.planet = 3;
    // As the route test's slot: the tools of planets 1 and 2 and the cloak.
    w.entry.slotIni = "[species]\r\ntotal=\"1\"\r\n[tools]\r\ntotal=\"11\"\r\n";
    for (const char* t : {"0", "1", "2", "4", "9", "3", "8", "11", "13", "15", "5"})
        w.entry.slotIni += std::string(t) + "=\"1\"\r\n";
    w.routeTest = "Planet3Route.FromTheShip*";
    // The ship's cave, the lava lake with its crab; at the lake's far end the
    // Flashlight's beam off the diamond missing the orb, the hatch broken on
    // the Lava Serpent once the raised diamond's beam has filled the orb, the
    // serpent's fire, the hero in its pit; the laser hall.
    w.shots = {{60, "planet_3_ship"},           {1995, "planet_3_lava_lake"},    {2100, "planet_3_beam_misses"},
               {2222, "planet_3_hatch_broken"}, {2270, "planet_3_serpent_fire"}, {2440, "planet_3_serpent_pit"},
               {3419, "planet_3_laser_hall"}};
    const route_replay::IniKeys slot = Play(w);
    ASSERT_TRUE(slot.count("tools")) << "no tools in slot 1";
    for (const char* tool : {"14", "17", "16", "6"})
        EXPECT_EQ(slot.at("tools").count(tool) ? slot.at("tools").at(tool) : "", "1") << "tool " << tool;
    EXPECT_EQ(slot.at("tools").count("total") ? slot.at("tools").at("total") : "", "15");
    ASSERT_TRUE(slot.count("species")) << "no species in slot 1";
    for (const char* s : {"17", "20", "27", "29", "33", "34", "36", "37"})
        EXPECT_EQ(slot.at("species").count(s) ? slot.at("species").at(s) : "", "1") << "species " << s;
}

}  // namespace
