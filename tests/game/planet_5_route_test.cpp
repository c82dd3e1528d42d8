// Rii-Gosa (rm_planet_5) played by keys alone: from the title's slot 1,
// holding the tools of planets 1-4, through the hub into the room
// (route_setup.h), the route of routes/planet_5.route from the ship
// collects the Invisibility Cloak, the Electric Shield, the Vertical Pipe
// (in the wind cave, past a weight, a spinning fire and a wind blower, which
// the Speed Boots outrun) and the Teleporter, scans every species of the room on the way, starts
// the machine with a pipe and scans the great tree it grows, and boards the ship again; the slot file then holds the
// four tools. The keys of each step are written as the replay the Xvfb test
// plays in the real program (window/planet_5_window_test.cpp). And the
// room's layout: every species, acorn and tool pickup lies where the hero
// can get, by the reachability model, stage by stage as the route opens the
// way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "room_reach.h"
#include "route_driver.h"
#include "route_setup.h"

namespace planet_5_route_test {

namespace {

using game_test::GameHost;

constexpr int kPlanet5 = 7;
const char* const kSlot = "Voidtrekker_Save_1";
// The tools of planets 1 to 4 and those of planet 5.
const std::vector<int> kEarlierTools = {0, 1, 2, 4, 9, 3, 8, 11, 13, 15, 6, 14, 16, 17, 10, 18};
const std::vector<int> kPlanet5Tools = {5, 7, 12, 19};

// For a sweep by hand, ZIVUZO_ROUTE_CLOAK=held gives the whole route's slot
// the cloak as well, as the whole game's journey holds it (found on the grove
// stretch).
bool CloakHeld() {
    const char* cloak = std::getenv("ZIVUZO_ROUTE_CLOAK");
    return cloak != nullptr && std::string(cloak) == "held";
}

// Slot 1 as a player's after planets 1-4: their tools, the Glow Fish found.
game_test::PlanetEntry Planet5Entry(bool cloak = false) {
    std::vector<int> tools = kEarlierTools;
    if (cloak) tools.push_back(5);
    game_test::PlanetEntry entry;
    entry.planet = 5;
    entry.slotIni = "[species]\r\ntotal=\"1\"\r\n1=\"1\"\r\n[tools]\r\ntotal=\"" +
                    std::to_string(tools.size()) + "\"\r\n";
    for (int t : tools) entry.slotIni += std::to_string(t) + "=\"1\"\r\n";
    entry.logDraws = false;
    entry.draw = false;  // read by the game's state alone: no pixels filled
    return entry;
}

class Planet5RouteTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
        ASSERT_EQ(host.Room(), kPlanet5);
    }
    void TearDown() override { host.Stop(); }

    GameHost host;
    const bool cloak = CloakHeld() && std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) ==
                                          "TheRouteCollectsTheFourToolsAndReturnsToTheShip";
    const game_test::PlanetEntry entry = Planet5Entry(cloak);
};

TEST_F(Planet5RouteTest, TheRouteCollectsTheFourToolsAndReturnsToTheShip) {
    for (int t : kEarlierTools) ASSERT_EQ(host.Global("gear", t), 1) << "tool " << t << " loaded from the slot";
    for (int t : kPlanet5Tools) ASSERT_EQ(host.Global("gear", t), t == 5 && cloak) << "tool " << t;
    ASSERT_EQ(host.Instances(game_idx::obj_tool).size(), kPlanet5Tools.size());
    // The title put every tool away; the route counts its gear keys from none.
    ASSERT_EQ(host.Global("equip"), -1);
    const game_test::RouteRun run = game_test::RunRouteFile(host, "planet_5.route");
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_TRUE(game_test::WriteInputReplay(run, game_test::RouteReplayPath(5), entry.seed));
    EXPECT_EQ(host.Room(), game_idx::rm_space);
    for (int t : kPlanet5Tools) EXPECT_EQ(host.Global("gear", t), 1) << "tool " << t;
    const game_test::IniKeys slot = GameHost::DecodeSaveFile(host.GameSaveFolder() / kSlot);
    ASSERT_TRUE(slot.count("tools"));
    for (int t : kPlanet5Tools) EXPECT_EQ(std::stod(slot.at("tools").at(std::to_string(t))), 1) << "tool " << t;
    EXPECT_EQ(std::stod(slot.at("tools").at("total")), 20);
    // The machine, started with a pipe, grew the great tree (species 31),
    // and the hero's scan of it is saved.
    ASSERT_TRUE(slot.count("species"));
    EXPECT_EQ(std::stod(slot.at("species").at("32")), 1);
    // And every other species of the room on the way: the Bush, the Tree,
    // the Brachiosaurus, the Fruit Tree, the Giant Chicken its fruit brings
    // out of the hay, the Stink Bomb, the Jelly Tree and the Sharanarc.
    for (int flag : {15, 30, 11, 26, 24, 12, 14, 31}) {
        EXPECT_EQ(host.Global("species_got", flag), 1) << "species flag " << flag;
        EXPECT_EQ(slot.at("species").count(std::to_string(flag)) ? slot.at("species").at(std::to_string(flag)) : "",
                  "1")
            << "species flag " << flag;
    }
    // The wind cave's spinning fire, passed while its jets lie flat, never
    // burnt the hero (nor did anything else on the way).
    EXPECT_EQ(host.Global("death_count"), 0);
    // The walk through the lava pits picked up the acorns over the lava,
    // which the reachability model leaves to the route.
    ASSERT_TRUE(slot.count("acorns"));
    EXPECT_GE(std::stod(slot.at("acorns").at("total")), 13);
}

// The first stretch, which needs no tool switched: the cloak is found and
// saved, the camera keeps its door shut before the uncloaked hero, and the
// hero boards again.
TEST_F(Planet5RouteTest, TheGroveStretchFindsTheCloakAndBoardsAgain) {
    ASSERT_EQ(host.Global("equip"), -1);
    const game_test::RouteRun run = game_test::RunRouteFile(host, "planet_5_grove.route");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(host.Room(), game_idx::rm_space);
    const game_test::IniKeys slot = GameHost::DecodeSaveFile(host.GameSaveFolder() / kSlot);
    ASSERT_TRUE(slot.count("tools"));
    EXPECT_EQ(std::stod(slot.at("tools").at("5")), 1);
    EXPECT_EQ(std::stod(slot.at("tools").at("total")), 17);
}

// The reachability model over the room's layout, in the stages the route
// opens: from the ship with the earlier tools (the Jetpack among them);
// past the fire tubes, where the Electric Shield takes the hero through the
// flames; past the lava tunnel, which the shield wades. The blue doors of
// the three huts open with the Electric Key at their nodes, so they are
// left out. The acorns in the lava pits are the route's (the model ends a
// path in lava), checked above.
TEST(Planet5ReachTest, EverySpeciesAcornAndToolIsReachable) {
    game_test::ReachRoom room = game_test::LoadGameRoom(kPlanet5);
    std::vector<game_test::ReachInstance> kept;
    for (const auto& inst : room.instances)
        if (inst.object != "obj_door_blue") kept.push_back(inst);
    room.instances = kept;

    // The earlier tools that move the hero or break the way; the Shrinking
    // Device's small hero (searched in the gate tests of planets 2 and 4)
    // would only add states here.
    game_test::ReachOptions tools;
    for (int t : kEarlierTools)
        if (t != 11) tools.tools.insert(t);
    std::vector<bool> reached(room.instances.size(), false);
    auto stage = [&](double x, double y) {
        game_test::ReachOptions o = tools;
        o.startX = x;
        o.startY = y;
        const game_test::ReachResult r = game_test::ComputeReach(room, o);
        EXPECT_FALSE(r.truncated);
        for (size_t i = 0; i < reached.size(); ++i) reached[i] = reached[i] || r.reached[i];
    };
    stage(-1, -1);      // the ship
    stage(1232, 248);   // past the fire tubes
    stage(1808, 280);   // past the lava tunnel

    std::vector<std::string> missed;
    int acornsInLava = 0;
    for (size_t i = 0; i < room.instances.size(); ++i) {
        const auto& inst = room.instances[i];
        if (inst.object != "obj_species" && inst.object != "obj_space_achorn" && inst.object != "obj_tool") continue;
        if (reached[i]) continue;
        // In a lava pit: an acorn in the cells under the lava's top (y 304-335) of the tunnel.
        if (inst.object == "obj_space_achorn" && inst.y == 304 && inst.x >= 1472 && inst.x < 1792) {
            ++acornsInLava;
            continue;
        }
        missed.push_back(inst.object + " " + std::to_string(inst.x) + " " + std::to_string(inst.y));
    }
    EXPECT_TRUE(missed.empty()) << ::testing::PrintToString(missed);
    EXPECT_EQ(acornsInLava, 13);
}

// The room's share of the game's 535 acorns.
// The huts' blue doors shut: from outside each (its outer face) no tool
// family reaches an acorn inside any hut (flight with the pad, the mask,
// the shield and the breaking tools; the Teleporter with the Fan, whose
// teleporter neither fits under a hut's low ceiling nor arrives in a door),
// and with the doors gone the flight family does. The shrunk hero neither:
// every roof reaches over its door, so he cannot fall into a door (which
// is solid but not ground) and grow there to walk out inside.
TEST(Planet5ReachTest, TheHutDoorsHoldAgainstEveryTool) {
    const game_test::ReachRoom room = game_test::LoadGameRoom(kPlanet5);
    const std::vector<std::string> huts = {
        "obj_space_achorn 640 272",  "obj_space_achorn 656 272",  "obj_space_achorn 672 272",
        "obj_space_achorn 688 272",  "obj_space_achorn 640 288",  "obj_space_achorn 656 288",
        "obj_space_achorn 672 288",  "obj_space_achorn 688 288",  "obj_space_achorn 1360 240",
        "obj_space_achorn 1376 240", "obj_space_achorn 1392 240", "obj_space_achorn 1952 272",
        "obj_space_achorn 1968 272", "obj_space_achorn 1952 288", "obj_space_achorn 1968 288"};
    const auto inside = [&](const game_test::ReachRoom& r, const game_test::ReachResult& res) {
        std::vector<std::string> missed = res.Unreached(r, {"obj_space_achorn"}), out;
        for (const std::string& a : huts)
            if (std::find(missed.begin(), missed.end(), a) == missed.end()) out.push_back(a);
        return out;  // reached
    };
    const std::pair<double, double> starts[] = {{717, 280}, {1329, 248}, {1905, 280}};
    const std::set<int32_t> families[] = {{0, 1, 2, 3, 6, 7, 9}, {2, 12, 17}, {2, 11}};
    for (const std::set<int32_t>& tools : families) {
        for (const auto& [x, y] : starts) {
            SCOPED_TRACE("tools " + std::to_string(*tools.rbegin()) + " from " + std::to_string(x));
            game_test::ReachOptions options;
            options.tools = tools;
            options.startX = x, options.startY = y;
            options.maxStates = 60000000;
            const game_test::ReachResult r = game_test::ComputeReach(room, options);
            EXPECT_FALSE(r.truncated) << r.states;
            EXPECT_TRUE(inside(room, r).empty()) << ::testing::PrintToString(inside(room, r));
        }
    }
    game_test::ReachRoom open = room;
    std::erase_if(open.instances, [](const game_test::ReachInstance& i) { return i.object == "obj_door_blue"; });
    std::vector<std::string> reached;
    for (const auto& [x, y] : starts) {
        game_test::ReachOptions options;
        options.tools = {0, 2, 6};
        options.startX = x, options.startY = y;
        for (const std::string& a : inside(open, game_test::ComputeReach(open, options))) reached.push_back(a);
    }
    std::sort(reached.begin(), reached.end());
    reached.erase(std::unique(reached.begin(), reached.end()), reached.end());
    EXPECT_EQ(reached.size(), huts.size()) << ::testing::PrintToString(reached);
}

TEST(Planet5ReachTest, TheRoomHoldsItsShareOfAcorns) {
    const game_test::ReachRoom room = game_test::LoadGameRoom(kPlanet5);
    int acorns = 0;
    for (const auto& inst : room.instances) acorns += inst.object == "obj_space_achorn";
    EXPECT_EQ(acorns, 120);
}

}  // namespace

}  // namespace planet_5_route_test
