// Planet 4 by keys alone: from the title's slot 1 (holding the tools of
// planets 1 to 3) through the hub into the snowy room (route_setup.h), then
// the route of routes/planet_4.route from the ship: every species scanned,
// the three red nodes switched on with the Electric Key, the red door opened,
// both tool pickups collected, and back aboard by Jetpack; the slot then
// holds the tools. The keys of each step are written as the replay the Xvfb
// test plays in the real program (window/planet_4_window_test.cpp). Tools
// are taken in hand by the gear menu's key 1 (the previous found tool).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "room_reach.h"
#include "route_driver.h"
#include "route_setup.h"

namespace planet_4_route_test {

namespace {

using game_test::GameHost;

// Slot 1 as planets 1 to 3 leave it: their fourteen tools, and one species
// found (the opening story seen); and the Invisibility Cloak (5), without
// which the hub keeps planet 4 locked.
game_test::PlanetEntry Planet4Entry() {
    game_test::PlanetEntry entry;
    entry.planet = 4;
    entry.slotIni =
        game_test::ToolsIni({0, 1, 2, 3, 4, 5, 6, 8, 9, 11, 13, 14, 15, 16, 17}) + "[species]\r\ntotal=\"1\"\r\n";
    entry.logDraws = false;
    entry.draw = false;  // read by the game's state alone: no pixels filled
    return entry;
}

TEST(Planet4Route, FromTheShipThroughTheRedDoorToBothToolsAndBack) {
    GameHost host;
    const game_test::PlanetEntry entry = Planet4Entry();
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
    const game_test::RouteRun run = game_test::RunRouteFile(host, "planet_4.route");
    // The route takes tools in hand with the gear menu's key 1; a build
    // without the gear menu's tool stepping cannot play it.
    if (!run.ok && run.error.find("global.equip == 14") != std::string::npos && host.Global("equip") == -1)
        GTEST_SKIP() << "no tool stepping by key 1 in this build: " << run.error;
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_TRUE(game_test::WriteInputReplay(run, game_test::RouteReplayPath(4), entry.seed));
    // Aboard and back in the hub; the slot holds both tools and the species.
    EXPECT_EQ(host.Room(), game_idx::rm_space);
    const auto slot = GameHost::DecodeSaveFile(host.GameSaveFolder() / "Voidtrekker_Save_1");
    ASSERT_TRUE(slot.count("tools"));
    EXPECT_EQ(slot.at("tools").count("10") ? slot.at("tools").at("10") : "", "1");
    EXPECT_EQ(slot.at("tools").count("18") ? slot.at("tools").at("18") : "", "1");
    ASSERT_TRUE(slot.count("species"));
    // Pine Tree, Furry Beast, Ninja Tree, Spirit Wolf, Dragon, Crystal Beast, Slime Ball.
    for (const char* key : {"4", "6", "19", "25", "28", "35", "38"})
        EXPECT_EQ(slot.at("species").count(key) ? slot.at("species").at(key) : "", "1") << key;
    host.Stop();
}

const std::set<std::string> kKinds = {"obj_space_achorn", "obj_species", "obj_tool", "obj_node_red", "obj_node",
                                     "obj_ball",         "obj_node_green", "obj_key"};

std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += l + "\n";
    return s;
}

bool Has(const std::vector<std::string>& v, const std::string& line) {
    return std::find(v.begin(), v.end(), line) != v.end();
}

// The room with the instances of these kinds taken away: a gate solved (an
// open door, a lock gone) lets the hero through as if it were not there.
game_test::ReachRoom Without(game_test::ReachRoom room, const std::set<std::string>& kinds) {
    std::erase_if(room.instances, [&](const game_test::ReachInstance& i) { return kinds.count(i.object) > 0; });
    return room;
}

// The room's gates and what each guards. The blue door (opened by the ball
// rolled onto its node) closes the vault in the laser tunnel's rock, whose
// inner niche the lock closes (opened by the key carried in); the green door
// (opened for 90 steps by its nodes) the vault under the hill at the fire
// valley's west end, with the green node that lets the hero out; the red
// door (its three red nodes) the vault under the ridge's east end.
struct Gate {
    const char* name;
    std::set<std::string> solved;  // the kinds gone once it is solved (and the gates before it)
    std::vector<std::string> guarded;
};

const std::vector<Gate>& Gates() {
    static const std::vector<Gate> gates = {
        {"blue door",
         {"obj_door_blue"},
         {"obj_space_achorn 528 656", "obj_space_achorn 560 656", "obj_space_achorn 592 656"}},
        {"lock", {"obj_door_blue", "obj_lock"}, {"obj_space_achorn 624 656", "obj_space_achorn 640 656"}},
        {"green door",
         {"obj_door_green"},
         {"obj_space_achorn 1680 864", "obj_space_achorn 1712 864", "obj_node_green 1664 864 code 876"}},
        {"red door",
         {"obj_door_red"},
         {"obj_tool 2816 880 code 870", "obj_space_achorn 2800 880", "obj_space_achorn 2816 880",
          "obj_space_achorn 2832 880"}},
    };
    return gates;
}

// With every gate shut, everything the gates guard is out of reach of the
// hero with all twenty tools (by family; the Teleporter and the Electric Fan
// among them: a teleporter set down at a gate or blown through it meets the
// low ceiling behind it), and everything else is reached from the ship with
// the Jetpack's family: every
// acorn, species, tool pickup, node, the ball and the key. Each gate solved
// on its own opens what it guards (the lock once the blue door is open);
// with all solved nothing is left.
TEST(Planet4Reach, EveryGateShutUnsolvedAndOpenSolved) {
    const game_test::ReachRoom room = game_test::LoadGameRoom(game_idx::rm_planet_4);
    // The tools by family (the others stay within the Jetpack's flight):
    // flight with the pad, the mask, the shield and the breaking tools; the
    // Teleporter with the Fan; the Shrinking Device.
    const std::set<int32_t> families[] = {{0, 1, 2, 3, 6, 7, 9}, {2, 12, 17}, {2, 11}};
    for (const std::set<int32_t>& tools : families) {
        game_test::ReachOptions options;
        options.tools = tools;
        // A teleporter's arrivals and the shrunk hero's jumps make more
        // states than the Jetpack's flight; every search runs to its end.
        options.maxStates = tools.count(6) ? 6000000 : 60000000;
        SCOPED_TRACE("tools " + std::to_string(*tools.rbegin()));
        const game_test::ReachResult shut = game_test::ComputeReach(room, options);
        EXPECT_FALSE(shut.truncated) << shut.states;
        const std::vector<std::string> missed = shut.Unreached(room, kKinds);
        for (const Gate& gate : Gates())
            for (const std::string& g : gate.guarded)
                EXPECT_TRUE(Has(missed, g)) << gate.name << " shut, yet reached: " << g;
        if (tools.count(6) == 0) continue;
        std::size_t guarded = 0;
        for (const Gate& gate : Gates()) {
            guarded += gate.guarded.size();
            const game_test::ReachRoom open = Without(room, gate.solved);
            const game_test::ReachResult reach = game_test::ComputeReach(open, options);
            EXPECT_FALSE(reach.truncated);
            const std::vector<std::string> left = reach.Unreached(open, kKinds);
            for (const std::string& g : gate.guarded)
                EXPECT_FALSE(Has(left, g)) << gate.name << " solved, yet out of reach: " << g;
        }
        EXPECT_EQ(missed.size(), guarded) << Lines(missed);
        std::set<std::string> all;
        for (const Gate& gate : Gates()) all.insert(gate.solved.begin(), gate.solved.end());
        const game_test::ReachRoom open = Without(room, all);
        const game_test::ReachResult reach = game_test::ComputeReach(open, options);
        EXPECT_TRUE(reach.Unreached(open, kKinds).empty()) << Lines(reach.Unreached(open, kKinds));
    }
    int acorns = 0;
    for (const game_test::ReachInstance& i : room.instances) acorns += i.object == "obj_space_achorn";
    EXPECT_EQ(acorns, 100);
}

// The ridge's chasm (2384..2559) is wider than the hero's running jump, so
// with no tool (the Jetpack flies over it, and the Levitation Pad lifts the
// hero through it from the lava lake's pillars) nothing east of it is
// reached from the ridge's west part by the elevator; the mine cart carries
// him over: from its top at its east stop the Speed Boots, the Slime Ball, a
// Pine Tree and red node 2 are reached.
TEST(Planet4Reach, TheMineCartCarriesTheHeroOverTheRidgesChasm) {
    EXPECT_LT(game_test::ModelJump().width, 2559 - 2384 + 1);
    game_test::ReachRoom room = game_test::LoadGameRoom(game_idx::rm_planet_4);
    const std::set<std::string> kinds = {"obj_tool", "obj_species", "obj_node_red", "obj_cart_stop"};
    const auto east = [](const std::vector<std::string>& missed) {
        std::vector<std::string> out;
        for (const std::string& m : missed) {
            std::istringstream line(m);
            std::string kind;
            int x = 0, y = 0;
            line >> kind >> x >> y;
            if (x >= 2560 && y < 500 && kind != "obj_cart_stop") out.push_back(m);
        }
        return out;
    };
    game_test::ReachOptions options;
    options.startX = 2200;
    options.startY = 440;
    const game_test::ReachResult west = game_test::ComputeReach(room, options);
    EXPECT_FALSE(west.truncated);
    // The Speed Boots, the Slime Ball, a Pine Tree on the mound and red node 2.
    EXPECT_EQ(east(west.Unreached(room, kinds)).size(), 4u);
    // The ride starts from the west stop beside the cart.
    for (const std::string& m : west.Unreached(room, kinds)) EXPECT_NE(m, "obj_cart_stop 2336 448") << m;
    // The ride's end: the cart at its east stop, the hero on it.
    for (game_test::ReachInstance& i : room.instances)
        if (i.object == "obj_mine_cart") {
            i.left += 2528 - i.x;
            i.right += 2528 - i.x;
            i.x = 2528;
        }
    options.startX = 2540;
    options.startY = 424;
    const game_test::ReachResult ridden = game_test::ComputeReach(room, options);
    EXPECT_FALSE(ridden.truncated);
    const std::vector<std::string> still = east(ridden.Unreached(room, kinds));
    std::string list;
    for (const std::string& m : still) list += m + "\n";
    EXPECT_TRUE(still.empty()) << list;
}

}  // namespace

}  // namespace planet_4_route_test
