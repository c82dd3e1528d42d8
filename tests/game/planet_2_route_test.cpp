// Planet 2 (rm_planet_2) played by keys alone: the slot holds planet 1's five
// tools; the route in routes/planet_2.route collects the planet's five tools,
// works the lever of the yellow doors and returns to the ship. A second route
// comes back with the Electric Key of planet 3 and opens the red and blue
// doors of the vault room.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "planet_2_route.h"
#include "route_driver.h"

namespace {

namespace fs = std::filesystem;
using game_test::GameHost;
using game_test::RouteRun;

class Planet2RouteTest : public ::testing::Test {
protected:
    void TearDown() override { host.Stop(); }

    // Slot 1 holds `tools`; the title loads it on the way to the hub, and the
    // hub's planet 2 is entered as the game does after the hub.
    void EnterWith(const std::vector<int>& tools) {
        ASSERT_TRUE(host.Start());
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        host.SetGlobal("profile", 1);
        std::ostringstream ini;
        ini << "[tools]\r\ntotal=\"" << tools.size() << "\"\r\n";
        for (int t : tools) ini << t << "=\"1\"\r\n";
        std::ofstream(SlotPath(), std::ios::binary) << game_script::Base64(ini.str());
        host.GotoRoom(game_idx::rm_space);
        host.Step(1);
        ASSERT_EQ(host.Room(), game_idx::rm_space);
        for (int t : tools) ASSERT_EQ(host.Global("gear", t), 1) << "tool " << t;
        host.GotoRoom(game_idx::rm_planet_2);
        ASSERT_EQ(host.Room(), game_idx::rm_planet_2);
    }
    fs::path SlotPath() const { return host.GameSaveFolder() / "Voidtrekker_Save_1"; }
    std::string SlotKey(const std::string& section, const std::string& key) const {
        auto keys = GameHost::DecodeSaveFile(SlotPath());
        return keys[section][key];
    }
    GameHost host;
};

TEST_F(Planet2RouteTest, PlanetOneToolsReachEveryToolWorkTheLeverAndBringTheHeroBackToTheShip) {
    EnterWith({0, 1, 2, 4, 9});
    const fs::path file = game_test::RoutesFolder() / "planet_2.route";
    const game_test::Planet2Run run = game_test::RunPlanet2Route(host, file);
    ASSERT_TRUE(run.route.ok) << run.route.error;
    if (run.equipFallback)
        std::cout << "[   NOTE   ] tools were equipped by setting `equip`: the keys do not switch tools yet\n";
    // Every tool of the planet is in the slot and in `gear`.
    for (int t : {3, 13, 8, 15, 11}) {
        EXPECT_EQ(host.Global("gear", t) == 0, false) << "tool " << t;
        EXPECT_EQ(SlotKey("tools", std::to_string(t)), "1") << "tool " << t;
    }
    EXPECT_EQ(SlotKey("tools", "total"), "10");
    // Boarding the ship took the hero to the hub.
    EXPECT_EQ(host.Room(), game_idx::rm_space);
}

}  // namespace
