// Planet 1 by keys alone: from the title's slot 1 through the hub into the
// room (route_setup.h), then the route of routes/planet_1.route from the ship
// to every tool pickup and species and back aboard; the slot then holds them. The
// keys of each step are written as the replay the Xvfb test plays in the
// real program (window/planet_1_window_test.cpp). The room's acorns and
// species are shown reachable by the reachability check (room_reach.h) with
// the tools the route has collected by then.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "route_driver.h"
#include "room_reach.h"
#include "route_setup.h"

namespace planet_1_route_test {

namespace {

using game_test::GameHost;

TEST(Planet1Route, FromTheShipToEveryToolAndBack) {
    GameHost host;
    game_test::PlanetEntry entry;
    entry.planet = 1;
    // A player who has seen the opening story: the Glow Fish (species 0) found
    // elsewhere, no tool yet.
    entry.slotIni = "[species]\r\ntotal=\"1\"\r\n1=\"1\"\r\n";
    entry.logDraws = false;
    entry.draw = false;  // read by the game's state alone: no pixels filled
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
    const game_test::RouteRun run = game_test::RunRouteFile(host, "planet_1.route");
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_TRUE(game_test::WriteInputReplay(run, game_test::RouteReplayPath(1), entry.seed));
    // Aboard: the hub again, every tool of the planet in the gear and in the slot.
    EXPECT_EQ(host.Room(), game_idx::rm_space);
    const game_test::IniKeys slot = GameHost::DecodeSaveFile(host.GameSaveFolder() / "Voidtrekker_Save_1");
    for (int tool : {0, 1, 2, 4, 9}) {
        EXPECT_EQ(host.Global("gear", tool), 1) << "tool " << tool;
        ASSERT_TRUE(slot.count("tools"));
        EXPECT_EQ(slot.at("tools").count(std::to_string(tool)) ? slot.at("tools").at(std::to_string(tool)) : "",
                  "1")
            << "tool " << tool;
    }
    EXPECT_EQ(slot.at("tools").at("total"), "5");
    // Every species of the planet scanned on the way (flag = species + 1).
    for (int flag : {2, 3, 7, 9, 10, 22, 23}) {
        EXPECT_EQ(host.Global("species_got", flag), 1) << "species flag " << flag;
        EXPECT_EQ(slot.at("species").count(std::to_string(flag)) ? slot.at("species").at(std::to_string(flag)) : "",
                  "1")
            << "species flag " << flag;
    }
    EXPECT_EQ(host.Global("species_got", 0), 8);
    host.Stop();
}

}  // namespace

namespace {

const std::set<std::string> kKinds = {"obj_species", "obj_space_achorn", "obj_tool", "obj_block_destroy"};

std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += l + "\n";
    return s;
}

// The room without its hard dirt, as the block trigger leaves it.
game_test::ReachRoom WithoutHardDirt(game_test::ReachRoom room) {
    std::erase_if(room.instances, [](const game_test::ReachInstance& i) { return i.object == "obj_hard_dirt"; });
    return room;
}

// Every tool pickup, species, acorn and the block trigger is reachable from
// the ship with no tool at all (the pond's bottom too: the hero dips in
// before it floats) but the acorn inside the cracked rock, which the C4
// frees, and the deep cave's west end behind the plug of hard dirt (the Raft,
// the Miner Toad and their neighbours). The trigger, on its ledge off the
// cave's floor, is reached; with the dirt gone (the trigger's doing, or a C4
// charge's) the west end is reached too; the Shovel, digging only under the
// hero's feet, and the Teleporter with the Fan do not open it.
TEST(Planet1Reach, EveryAcornSpeciesAndToolFromTheShip) {
    const game_test::ReachRoom room = game_test::LoadGameRoom(3);
    const game_test::ReachResult bare = game_test::ComputeReach(room, {});
    EXPECT_FALSE(bare.truncated);
    const std::vector<std::string> shut = bare.Unreached(room, kKinds);
    std::vector<std::string> west;
    for (const std::string& m : shut) {
        std::istringstream line(m);
        std::string kind;
        int x = 0, y = 0;
        line >> kind >> x >> y;
        if (x < 832 && y > 896) west.push_back(m);
        else EXPECT_EQ(m, "obj_space_achorn 1216 1032");
    }
    EXPECT_EQ(shut.size(), west.size() + 1) << Lines(shut);
    for (const char* behind : {"obj_tool 777 1014 code 640", "obj_species 816 1016 code 641"})
        EXPECT_NE(std::find(west.begin(), west.end(), behind), west.end()) << behind << "\n" << Lines(shut);

    const game_test::ReachRoom cleared = WithoutHardDirt(room);
    const game_test::ReachResult open = game_test::ComputeReach(cleared, {});
    EXPECT_EQ(open.Unreached(cleared, kKinds), std::vector<std::string>{"obj_space_achorn 1216 1032"})
        << Lines(open.Unreached(cleared, kKinds));
    // The Shovel digs only under the hero's feet: beside the plug it takes a
    // corner block at most, and the way west stays shut.
    const game_test::ReachResult dug = game_test::ComputeReach(room, {{1}});
    EXPECT_EQ(dug.Unreached(room, kKinds), shut) << Lines(dug.Unreached(room, kKinds));
    // A teleporter's probe meets the plug, and one the Fan blows at it is put
    // back at its face: the way west stays shut to them too.
    game_test::ReachOptions teleports;
    teleports.tools = {12, 17};
    teleports.maxStates = 20000000;
    const game_test::ReachResult sent = game_test::ComputeReach(room, teleports);
    EXPECT_FALSE(sent.truncated) << sent.states;
    const std::vector<std::string> unsent = sent.Unreached(room, kKinds);
    for (const std::string& w : west) EXPECT_NE(std::find(unsent.begin(), unsent.end(), w), unsent.end()) << w;
    // One C4 charge beside the plug blasts it, and another the cracked rock.
    const game_test::ReachResult blasted = game_test::ComputeReach(room, {{9}});
    EXPECT_FALSE(blasted.truncated);
    EXPECT_TRUE(blasted.Unreached(room, kKinds).empty()) << Lines(blasted.Unreached(room, kKinds));
    size_t acorns = 0;
    for (const game_test::ReachInstance& i : room.instances) acorns += i.object == "obj_space_achorn";
    EXPECT_EQ(acorns, 100u);
}

}  // namespace

}  // namespace planet_1_route_test
