// Planet 3 (rm_planet_3, Vulcan) played by keys alone: from the ship with
// the tools of planets 1 and 2 in slot 1, the route rides the three
// elevators, picks up the four tool pickups of the planet, scans a species
// of each kind living there and returns to the ship, which takes the hero
// back to the hub; the slot file then holds the tools found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "route_driver.h"

namespace {

using game_test::GameHost;
using game_test::RouteRun;

// The tools found on planets 1 and 2, and those picked up on planet 3.
constexpr int kEarlierTools[] = {0, 1, 2, 4, 9, 3, 8, 11, 13, 15};
constexpr int kPlanet3Tools[] = {14, 17, 16, 6};
// The kinds of species living on planet 3.
constexpr int kPlanet3Species[] = {16, 19, 26, 28, 32, 33, 35, 36};

class Planet3RouteTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::Options o;
        o.recordDraws = false;  // thousands of rock cells a step: the checks read state, not drawing
        o.width = 320, o.height = 180;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        // Slot 1 as a save of a player who has finished planets 1 and 2.
        const std::string slot = "Voidtrekker_Save_" + std::to_string(static_cast<int>(host.Global("profile")));
        game_script::Run(lwl_Script_open_savefile, {slot.c_str()});
        for (int t : kEarlierTools) game_script::Run(lwl_Script_ini_write_real2, {"tools", std::to_string(t).c_str(), 1});
        game_script::Run(lwl_Script_ini_write_real2, {"tools", "total", static_cast<int>(std::size(kEarlierTools))});
        game_script::Run(lwl_Script_close_savefile, {1});
        slotFile = host.GameSaveFolder() / slot;
        // The title's room end loads the slot; the hub sets the suit colour.
        host.GotoRoom(game_idx::rm_space);
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_space);
        for (int t : kEarlierTools) ASSERT_EQ(host.Global("gear", t), 1) << "tool " << t;
        host.GotoRoom(game_idx::rm_planet_3);
        ASSERT_EQ(host.Room(), game_idx::rm_planet_3);
    }
    void TearDown() override { host.Stop(); }

    GameHost host;
    std::filesystem::path slotFile;
};

TEST_F(Planet3RouteTest, RouteRidesTheElevatorsCollectsTheToolsAndReturnsToTheShip) {
    const RouteRun run = game_test::RunRouteFile(host, "planet_3.route");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(host.Room(), game_idx::rm_space);
    for (int t : kPlanet3Tools) EXPECT_EQ(host.Global("gear", t), 1) << "tool " << t;
    for (int s : kPlanet3Species) EXPECT_EQ(host.Global("species_got", s + 1), 1) << "species " << s;
    game_test::IniKeys keys = GameHost::DecodeSaveFile(slotFile);
    for (int t : kPlanet3Tools) EXPECT_EQ(keys["tools"][std::to_string(t)], "1") << "tool " << t;
    EXPECT_EQ(keys["tools"]["total"], std::to_string(std::size(kEarlierTools) + std::size(kPlanet3Tools)));
    for (int s : kPlanet3Species) EXPECT_EQ(keys["species"][std::to_string(s + 1)], "1") << "species " << s;
}

// A hero dropped onto a resting elevator stands on its platform, as on the
// ground, instead of sinking into it; it starts the elevator from there.
TEST_F(Planet3RouteTest, HeroLandsOnAnElevatorsPlatform) {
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
}

}  // namespace
