// Planet 2 (rm_planet_2) played by keys alone: the slot holds planet 1's five
// tools; the route in routes/planet_2.route collects the planet's five tools,
// works the lever of the yellow doors and returns to the ship. A second route
// comes back with the Electric Key of planet 3 and opens the red and blue
// doors of the vault room.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <fstream>
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "room_reach.h"
#include "route_driver.h"
#include "route_setup.h"

namespace planet_2_route_test {

namespace {

namespace fs = std::filesystem;
using game_test::GameHost;
using game_test::RouteRun;

// Slot 1 after planet 1: its five tools.
const char* const kPlanetOneTools =
    "[tools]\r\ntotal=\"5\"\r\n0=\"1\"\r\n1=\"1\"\r\n2=\"1\"\r\n4=\"1\"\r\n9=\"1\"\r\n";

class Planet2RouteTest : public ::testing::Test {
protected:
    void TearDown() override { host.Stop(); }

    // Slot 1 holds planet 1's tools; the title's slot and the hub's planet 2
    // are chosen by mouse clicks, as in the real program's replay.
    void Enter() {
        entry.planet = 2;
        entry.slotIni = kPlanetOneTools;
        entry.logDraws = false;
        entry.draw = false;  // read by the game's state alone: no pixels filled
        std::string error;
        ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
        ASSERT_EQ(host.Room(), game_idx::rm_planet_2);
        for (int t : {0, 1, 2, 4, 9}) ASSERT_EQ(host.Global("gear", t), 1) << "tool " << t;
    }
    fs::path SlotPath() const { return host.GameSaveFolder() / "Voidtrekker_Save_1"; }
    std::string SlotKey(const std::string& section, const std::string& key) const {
        auto keys = GameHost::DecodeSaveFile(SlotPath());
        return keys[section][key];
    }
    GameHost host;
    game_test::PlanetEntry entry;
};

TEST_F(Planet2RouteTest, PlanetOneToolsReachEveryToolWorkTheLeverAndBringTheHeroBackToTheShip) {
    Enter();
    const fs::path file = game_test::RoutesFolder() / "planet_2.route";
    const RouteRun run = game_test::RunRouteFile(host, file);
    ASSERT_TRUE(run.ok) << run.error;
    // The keys of every step, for the real program's replay under Xvfb.
    ASSERT_TRUE(game_test::WriteInputReplay(run, game_test::RouteReplayPath(2), entry.seed));
    // Every tool of the planet is in the slot and in `gear`.
    for (int t : {3, 13, 8, 15, 11}) {
        EXPECT_EQ(host.Global("gear", t) == 0, false) << "tool " << t;
        EXPECT_EQ(SlotKey("tools", std::to_string(t)), "1") << "tool " << t;
    }
    EXPECT_EQ(SlotKey("tools", "total"), "10");
    // The species scanned on the way: the Palm Tree, the Electric Eel, a
    // Glow Fish, the Sea Woodlouse, the Fat Lip (female) and a Balloon Squid
    // (flag = species + 1).
    for (int flag : {16, 21, 1, 13, 8, 18, 5}) {
        EXPECT_EQ(host.Global("species_got", flag), 1) << "species flag " << flag;
        EXPECT_EQ(SlotKey("species", std::to_string(flag)), "1") << "species flag " << flag;
    }
    // Boarding the ship took the hero to the hub.
    EXPECT_EQ(host.Room(), game_idx::rm_space);
}

}  // namespace

namespace {

const std::set<std::string> kKinds = {"obj_species", "obj_space_achorn", "obj_tool", "obj_pipe_connector"};

std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += l + "\n";
    return s;
}

// Every tool pickup, species and acorn is reachable with planet 1's Levitation
// Pad and Oxygen Mask: from the ship, and from the parts the route opens with
// this planet's tools, which the check does not model: the lava hall behind
// door 706 (open until the lever is pulled) and the laser's rocks, the lower
// gallery behind door 705 (opened by the lever), and the vault room behind
// the one-row tunnel (the Shrinking Device) with the red and blue doors (the
// Electric Key of planet 3 opens them on a later visit); and the sky island,
// its ledge with the pipe connector (the Jetpack of planet 3 flies there) and
// the chamber behind its black door (opened by a pipe of planet 4).
TEST(Planet2Reach, EveryAcornSpeciesAndToolFromTheShipAndWhatTheRouteOpens) {
    const game_test::ReachRoom room = game_test::LoadGameRoom(4);
    const struct Start {
        const char* part;
        double x, y;
    } starts[] = {{"the ship", -1, -1},       {"the lava hall", 1816, 440}, {"the lower gallery", 2100, 648},
                  {"the vault room", 1600, 552}, {"behind the blue door", 1464, 552},
                  {"behind the red door", 1400, 552}, {"the sky island's ledge", 1848, 72},
                  {"behind the black door", 1700, 72}};
    std::vector<bool> reached(room.instances.size(), false);
    for (const Start& s : starts) {
        SCOPED_TRACE(s.part);
        game_test::ReachOptions options;
        options.tools = {0, 2};
        options.startX = s.x;
        options.startY = s.y;
        const game_test::ReachResult r = game_test::ComputeReach(room, options);
        EXPECT_FALSE(r.truncated);
        for (size_t i = 0; i < reached.size(); ++i) reached[i] = reached[i] || r.reached[i];
    }
    std::vector<std::string> unreached;
    size_t acorns = 0;
    for (size_t i = 0; i < room.instances.size(); ++i) {
        const game_test::ReachInstance& in = room.instances[i];
        acorns += in.object == "obj_space_achorn";
        if (kKinds.count(in.object) && !reached[i])
            unreached.push_back(in.object + " " + std::to_string(in.x) + " " + std::to_string(in.y));
    }
    EXPECT_TRUE(unreached.empty()) << Lines(unreached);
    EXPECT_EQ(acorns, 90u);
}

// The black door shut, from the sky island's ledge before it, against every
// tool by family (flight with the pad, mask, shield and breaking tools; the
// Teleporter with the Fan; the Shrinking Device): the
// four acorns of the chamber behind it stay out of reach; with the door
// gone the flight family reaches them.
TEST(Planet2Reach, TheBlackDoorHoldsAgainstEveryTool) {
    const game_test::ReachRoom room = game_test::LoadGameRoom(4);
    const std::set<std::string> acorns = {"obj_space_achorn"};
    const auto inside = [](const std::vector<std::string>& missed) {
        std::vector<std::string> out;
        for (const char* a : {"obj_space_achorn 1680 80", "obj_space_achorn 1712 80", "obj_space_achorn 1744 80",
                              "obj_space_achorn 1776 80"})
            if (std::find(missed.begin(), missed.end(), a) != missed.end()) out.push_back(a);
        return out;
    };
    const std::set<int32_t> families[] = {{0, 1, 2, 3, 6, 7, 9}, {2, 12, 17}, {2, 11}};
    for (const std::set<int32_t>& tools : families) {
        SCOPED_TRACE("tools " + std::to_string(*tools.rbegin()));
        game_test::ReachOptions options;
        options.tools = tools;
        options.startX = 1848;
        options.startY = 72;
        options.maxStates = tools.count(6) ? 6000000 : 60000000;
        const game_test::ReachResult r = game_test::ComputeReach(room, options);
        EXPECT_FALSE(r.truncated) << r.states;
        EXPECT_EQ(inside(r.Unreached(room, acorns)).size(), 4u) << Lines(r.Unreached(room, acorns));
    }
    game_test::ReachRoom open = room;
    std::erase_if(open.instances, [](const game_test::ReachInstance& i) { return i.object == "obj_door_black"; });
    game_test::ReachOptions options;
    options.tools = {0, 2, 6};
    options.startX = 1848;
    options.startY = 72;
    EXPECT_TRUE(inside(game_test::ComputeReach(open, options).Unreached(open, acorns)).empty());
}

}  // namespace

namespace {

// Slot 1 as planets 1 to 4 leave it: their seventeen tools, the Jetpack and
// the Horizontal Pipe among them.
game_test::PlanetEntry ReturnEntry() {
    game_test::PlanetEntry entry;
    entry.planet = 2;
    entry.slotIni = game_test::ToolsIni({0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18}) +
                    "[species]\r\ntotal=\"1\"\r\n";
    entry.logDraws = false;
    entry.draw = false;  // read by the game's state alone: no pixels filled
    return entry;
}

// Planet 2 visited again with the later planets' tools (routes/
// planet_2_return.route): the Jetpack up to the sky island, a Horizontal Pipe
// fitted to its connector opens the black door, the four acorns inside are
// saved under their own keys, and the hero flies back aboard.
TEST(Planet2Return, APipeOpensTheSkyIslandsBlackDoor) {
    GameHost host;
    const game_test::PlanetEntry entry = ReturnEntry();
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
    const RouteRun run = game_test::RunRouteFile(host, "planet_2_return.route");
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_TRUE(game_test::WriteInputReplay(run, game_test::RouteReplayPath(2, "planet_2_return"), entry.seed));
    EXPECT_EQ(host.Room(), game_idx::rm_space);
    const game_test::IniKeys slot = GameHost::DecodeSaveFile(host.GameSaveFolder() / "Voidtrekker_Save_1");
    ASSERT_TRUE(slot.count("acorns"));
    // The island's acorns are the room's seventh to tenth.
    for (const char* key : {"n_2_6", "n_2_7", "n_2_8", "n_2_9"})
        EXPECT_EQ(slot.at("acorns").count(key) ? slot.at("acorns").at(key) : "", "1") << key;
    host.Stop();
}

// The tour of routes/planet_2_tour.route, entered through the title and the
// hub: no tool switched, the hills' acorns saved on the way.
TEST(Planet2Tour, FromTheShipOverTheHillsDownTheRamp) {
    GameHost host;
    game_test::PlanetEntry entry;
    entry.planet = 2;
    entry.slotIni = kPlanetOneTools;
    entry.logDraws = false;
    entry.draw = false;  // read by the game's state alone: no pixels filled
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
    const RouteRun run = game_test::RunRouteFile(host, "planet_2_tour.route");
    ASSERT_TRUE(run.ok) << run.error;
    const game_test::IniKeys slot = GameHost::DecodeSaveFile(host.GameSaveFolder() / "Voidtrekker_Save_1");
    ASSERT_TRUE(slot.count("acorns"));
    EXPECT_EQ(slot.at("acorns").at("current"), std::to_string(static_cast<int>(host.Global("achorn"))));
    EXPECT_GE(host.Global("achorn"), 10);
    host.Stop();
}

}  // namespace

}  // namespace planet_2_route_test
