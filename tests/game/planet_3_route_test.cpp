// Planet 3 (rm_planet_3, Vulcan) by keys alone: slot 1 holds the tools of
// planets 1 and 2 and the cloak; from the title's slot and the hub (route_setup.h) the
// route of routes/planet_3.route rides the three elevators, picks up the
// four tool pickups, scans a species of each kind living there and returns
// to the ship, which takes the hero back to the hub; the slot then holds
// the tools and species found. The keys of each step are written as the
// replay of the Xvfb test (window/planet_3_window_test.cpp). The room's
// acorns, species and pickups are shown reachable (room_reach.h). And the
// hero lands on an elevator as on the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "room_reach.h"
#include "route_driver.h"
#include "route_setup.h"

namespace planet_3_route_test {

namespace {

using game_test::GameHost;
using game_test::RouteRun;

// The tools found on planets 1 and 2, with the Invisibility Cloak of planet 5
// that the hub asks for before it opens planet 3; and those picked up here.
constexpr int kEarlierTools[] = {0, 1, 2, 4, 9, 3, 8, 11, 13, 15, 5};
constexpr int kPlanet3Tools[] = {14, 17, 16, 6};
// The kinds of species living on planet 3.
constexpr int kPlanet3Species[] = {16, 19, 26, 28, 32, 33, 35, 36};

game_test::PlanetEntry Planet3Entry() {
    game_test::PlanetEntry entry;
    entry.planet = 3;
    entry.slotIni = "[species]\r\ntotal=\"1\"\r\n[tools]\r\ntotal=\"" + std::to_string(std::size(kEarlierTools)) + "\"\r\n";
    for (int t : kEarlierTools) entry.slotIni += std::to_string(t) + "=\"1\"\r\n";
    // Thousands of rock cells a step: the checks read the game's state, not its drawing.
    entry.logDraws = false;
    entry.draw = false;  // read by the game's state alone: no pixels filled
    return entry;
}

std::string At(const game_test::IniKeys& keys, const std::string& section, const std::string& key) {
    const auto s = keys.find(section);
    if (s == keys.end()) return "";
    const auto k = s->second.find(key);
    return k == s->second.end() ? "" : k->second;
}

TEST(Planet3Route, FromTheShipThroughTheElevatorsToEveryToolAndBack) {
    GameHost host;
    const game_test::PlanetEntry entry = Planet3Entry();
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
    for (int t : kEarlierTools) ASSERT_EQ(host.Global("gear", t), 1) << "tool " << t;
    const RouteRun run = game_test::RunRouteFile(host, "planet_3.route");
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_TRUE(game_test::WriteInputReplay(run, game_test::RouteReplayPath(3), entry.seed));
    EXPECT_EQ(host.Room(), game_idx::rm_space);
    for (int t : kPlanet3Tools) EXPECT_EQ(host.Global("gear", t), 1) << "tool " << t;
    for (int s : kPlanet3Species) EXPECT_EQ(host.Global("species_got", s + 1), 1) << "species " << s;
    const game_test::IniKeys slot = GameHost::DecodeSaveFile(host.GameSaveFolder() / "Voidtrekker_Save_1");
    for (int t : kPlanet3Tools) EXPECT_EQ(At(slot, "tools", std::to_string(t)), "1") << "tool " << t;
    EXPECT_EQ(At(slot, "tools", "total"), std::to_string(std::size(kEarlierTools) + std::size(kPlanet3Tools)));
    for (int s : kPlanet3Species) EXPECT_EQ(At(slot, "species", std::to_string(s + 1)), "1") << "species " << s;
    host.Stop();
}

// A hero dropped onto a resting elevator stands on its platform, as on the
// ground, instead of sinking into it; it starts the elevator from there.
TEST(Planet3Route, HeroLandsOnAnElevatorsPlatform) {
    GameHost host;
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, Planet3Entry(), &error)) << error;
    host.Step(2);
    CInstance* elevator = nullptr;
    for (CInstance* e : host.Instances(game_idx::obj_elevader))
        if (GameHost::Var(e, "num") == 2) elevator = e;
    ASSERT_NE(elevator, nullptr);
    const double top = GameHost::Var(elevator, "y") + 32;  // the platform is the sprite's bottom 16 rows
    CInstance* hero = host.Instances(game_idx::obj_hero).front();
    GameHost::SetVar(hero, "x", GameHost::Var(elevator, "x") + 8);
    GameHost::SetVar(hero, "y", top - 24 - 90);
    double lowest = 0;
    for (int s = 0; s < 60; ++s) {
        host.Step();
        lowest = std::max(lowest, GameHost::Var(hero, "y"));
    }
    EXPECT_EQ(lowest, top - 24);
    EXPECT_EQ(GameHost::Var(hero, "y"), top - 24);
    EXPECT_EQ(GameHost::Var(hero, "vspeed"), 0);
    const RouteRun run = game_test::RunRoute(host, "press interact\nwait 20\nexpect obj_hero.y < 600\n");
    EXPECT_TRUE(run.ok) << run.error;
    EXPECT_EQ(GameHost::Var(elevator, "speed"), 5);
    EXPECT_EQ(GameHost::Var(hero, "y"), GameHost::Var(elevator, "y") + 8);
    host.Stop();
}

// A hero dropped onto the hatch over the Lava Serpent's pit stands on it as
// on the bank's ground beside it, instead of sinking through it into the pit.
TEST(Planet3Route, HeroLandsOnTheHatchAsOnTheGround) {
    GameHost host;
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, Planet3Entry(), &error)) << error;
    host.Step(2);
    ASSERT_EQ(host.Instances(game_idx::obj_trap_door).size(), 1u);
    CInstance* hatch = host.Instances(game_idx::obj_trap_door).front();
    const double top = GameHost::Var(hatch, "y");  // flush with the bank
    CInstance* hero = host.Instances(game_idx::obj_hero).front();
    double landed[2] = {0, 0}, lowest[2] = {0, 0};
    const double xs[2] = {GameHost::Var(hatch, "x") - 40, GameHost::Var(hatch, "x") + 8};  // bank, hatch
    for (int k = 0; k < 2; ++k) {
        GameHost::SetVar(hero, "x", xs[k]);
        GameHost::SetVar(hero, "y", top - 24 - 60);
        GameHost::SetVar(hero, "vspeed", 0);
        for (int s = 0; s < 60; ++s) {
            host.Step();
            lowest[k] = std::max(lowest[k], GameHost::Var(hero, "y"));
        }
        landed[k] = GameHost::Var(hero, "y");
        EXPECT_EQ(GameHost::Var(hero, "vspeed"), 0) << k;
    }
    EXPECT_LT(landed[0], top - 23);
    EXPECT_EQ(landed[1], landed[0]);
    EXPECT_EQ(lowest[1], lowest[0]);
    host.Stop();
}

}  // namespace

namespace {

std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += l + "\n";
    return s;
}

// Where a placed instance with creation code `code` stands in the room.
size_t IndexOfCode(const game_test::ReachRoom& room, int32_t code) {
    for (size_t i = 0; i < room.instances.size(); ++i)
        if (room.instances[i].code == code) return i;
    return room.instances.size();
}

// Every acorn, species and tool pickup of the room is reachable from the
// ship without a tool (the Jetpack, picked up last, is not needed). The
// model walks and jumps but does not ride, so the elevators join its runs:
// from the ship it reaches elevator 1's call pad; from elevator 1's upper
// landing, elevator 2 at the foot of its shaft; from elevator 2's upper
// landing, elevator 3 at the head of its shaft; and from elevator 3's lower
// landing the rest. The pocket behind the yellow door 811 opens once the
// lever is pulled with the Electric Magnet (planet 2's); the Lava Serpent's
// pit once the light puzzle has broken its hatch. The diamond, the paddle
// wheel and the hatch are reached too. The room holds planet 3's share of
// the acorns.
TEST(Planet3Reach, EveryAcornSpeciesAndToolFromTheShip) {
    const game_test::ReachRoom room = game_test::LoadGameRoom(game_idx::rm_planet_3);
    struct Leg {
        const char* from;
        double x, y;     // start (-1: the ship)
        int32_t leadsTo; // the code of the elevator or pad this run must reach
    } legs[] = {
        {"the ship", -1, -1, 793},
        {"elevator 1's upper landing", 376, 1016, 790},
        {"elevator 2's upper landing", 192, 296, 734},
        {"elevator 3's lower landing", 1184, 712, -1},
    };
    std::vector<bool> reached(room.instances.size(), false);
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.from);
        game_test::ReachOptions o;
        o.startX = leg.x, o.startY = leg.y;
        const game_test::ReachResult r = game_test::ComputeReach(room, o);
        EXPECT_FALSE(r.truncated);
        for (size_t i = 0; i < reached.size(); ++i) reached[i] = reached[i] || r.reached[i];
        if (leg.leadsTo >= 0) {
            const size_t k = IndexOfCode(room, leg.leadsTo);
            ASSERT_LT(k, room.instances.size());
            EXPECT_TRUE(r.reached[k]) << "code " << leg.leadsTo << " not reached";
        }
    }
    // The Lava Serpent sleeps under the hatch: out of reach until the light
    // puzzle drops the hatch onto it, then reached from the bank.
    const size_t serpent = IndexOfCode(room, 826);
    ASSERT_LT(serpent, room.instances.size());
    EXPECT_FALSE(reached[serpent]) << "the serpent reached with the hatch shut";
    {
        SCOPED_TRACE("the far bank, the hatch broken");
        game_test::ReachRoom broken = room;
        for (game_test::ReachInstance& i : broken.instances)
            if (i.object == "obj_trap_door") i.object = "obj_collide_text";  // gone: nothing to stop the hero
        game_test::ReachOptions o;
        o.startX = 1620, o.startY = 232;
        const game_test::ReachResult r = game_test::ComputeReach(broken, o);
        EXPECT_FALSE(r.truncated);
        EXPECT_TRUE(r.reached[serpent]) << "the serpent";
        for (size_t i = 0; i < reached.size(); ++i) reached[i] = reached[i] || r.reached[i];
    }
    {
        SCOPED_TRACE("the ship, the lever pulled");
        game_test::ReachRoom pulled = room;
        const size_t door = IndexOfCode(pulled, 811);
        ASSERT_LT(door, pulled.instances.size());
        pulled.instances[door].object = "obj_collide_text";  // open: nothing to stop the hero
        const game_test::ReachResult r = game_test::ComputeReach(pulled, {});
        EXPECT_FALSE(r.truncated);
        EXPECT_TRUE(r.reached[IndexOfCode(room, 810)]) << "the lever";
        for (size_t i = 0; i < reached.size(); ++i) reached[i] = reached[i] || r.reached[i];
    }
    game_test::ReachResult all;
    all.reached = reached;
    // The orb hangs out of reach: the beam, not the hero, gets to it.
    const std::set<std::string> kinds = {"obj_species",   "obj_space_achorn",  "obj_tool",
                                         "obj_diamond",   "obj_paddle_wheele", "obj_trap_door"};
    EXPECT_TRUE(all.Unreached(room, kinds).empty()) << Lines(all.Unreached(room, kinds));
    size_t acorns = 0, species = 0, tools = 0;
    for (const game_test::ReachInstance& i : room.instances) {
        acorns += i.object == "obj_space_achorn";
        species += i.object == "obj_species";
        tools += i.object == "obj_tool";
    }
    EXPECT_EQ(acorns, 125u);
    EXPECT_EQ(species, 26u);
    EXPECT_EQ(tools, 4u);
}

}  // namespace

}  // namespace planet_3_route_test
