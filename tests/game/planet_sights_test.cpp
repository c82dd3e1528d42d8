// The scenery, hazards and puzzles the planet rooms place, seen in play on
// the real game (1280 x 720), each planet entered by the menus from a slot
// holding every tool: for each, the hero is put near an instance of its
// kind, the view follows him there and the screen is kept as
// screenshots/sight_<name>.png for a person to look at. The checks: the
// instance lies inside the view, the kind animates or acts as it should
// there (shafts and ripples turn their frames, spawners let leaves fall, a
// web holds the hero at its height, the block trigger clears the hard dirt,
// planet 5's weight moves and its spinning fire blows flames, its wind
// blower blows streaks); planet 4's ball, blue door, key, lock (from the step
// before the blue door's vault), green door and mine cart and planet 2's black door are looked at where the routes
// meet them, planet 3's light puzzle from the lava lake's far bank, and
// planet 5's camera, blind behind its door (its door open before the hero
// there, shut before him west of it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "route_setup.h"
#include "graphics/pixel_transfer.h"

namespace planet_sights_test {

namespace {

using game_test::GameHost;

// Slot 1 with all twenty tools found: every planet open in the hub, no
// instructions pop-up in the rooms.
game_test::PlanetEntry EveryToolEntry(int planet) {
    game_test::PlanetEntry entry;
    entry.planet = planet;
    entry.logDraws = false;  // the sights are read from the instances
    entry.draw = true;       // and kept as screenshots
    entry.slotIni = "[tools]\r\ntotal=\"20\"\r\n";
    for (int t = 0; t < 20; ++t) entry.slotIni += std::to_string(t) + "=\"1\"\r\n";
    return entry;
}

struct Sight {
    const char* name;
    int room, kind;
    double hx, hy;  // where the hero is put; the instance looked at is the nearest
};

TEST(PlanetSights, EachNewSceneryHazardAndPuzzleKindInPlay) {
    const Sight sights[] = {
        {"sun_shafts_planet_1", game_idx::rm_planet_1, game_idx::obj_sun_shaft, 264, 712},
        {"ripples_planet_1", game_idx::rm_planet_1, game_idx::obj_water_ripple, 340, 712},
        {"ripples_planet_2", game_idx::rm_planet_2, game_idx::obj_water_ripple, 560, 152},
        {"leaves_planet_5", game_idx::rm_planet_5, game_idx::obj_leaf_spawner, 240, 280},
        {"web_planet_3", game_idx::rm_planet_3, game_idx::obj_spider_web, 1416, 64},
        {"ball_and_blue_door_planet_4", game_idx::rm_planet_4, game_idx::obj_ball, 296, 744},
        {"green_door_planet_4", game_idx::rm_planet_4, game_idx::obj_door_green, 1795, 856},
        {"block_trigger_planet_1", game_idx::rm_planet_1, game_idx::obj_block_destroy, 952, 920},
        {"blue_door_vault_planet_4", game_idx::rm_planet_4, game_idx::obj_lock, 456, 648},
        {"mine_cart_planet_4", game_idx::rm_planet_4, game_idx::obj_mine_cart, 2300, 440},
        {"black_door_planet_2", game_idx::rm_planet_2, game_idx::obj_door_black, 1848, 72},
        {"weight_and_spinning_fire_planet_5", game_idx::rm_planet_5, game_idx::obj_weight, 1064, 440},
        {"wind_blower_planet_5", game_idx::rm_planet_5, game_idx::obj_puzzle, 1400, 440},
        {"light_puzzle_planet_3", game_idx::rm_planet_3, game_idx::obj_orb, 1620, 232},
        {"blind_zone_planet_5", game_idx::rm_planet_5, game_idx::obj_blind_zone, 896, 280},
    };
    for (const Sight& s : sights) {
        SCOPED_TRACE(s.name);
        GameHost host;
        std::string error;
        ASSERT_TRUE(game_test::EnterPlanetByMenus(host, EveryToolEntry(s.room - game_idx::rm_planet_1 + 1), &error))
            << error;
        ASSERT_EQ(host.Room(), s.room);
        host.Step(2);
        CInstance* hero = host.Instances(game_idx::obj_hero).front();
        GameHost::SetVar(hero, "x", s.hx);
        GameHost::SetVar(hero, "y", s.hy);
        GameHost::SetVar(hero, "vspeed", 0);
        CInstance* it = nullptr;
        double best = 1e18;
        for (CInstance* i : host.Instances(s.kind)) {
            const double d = std::hypot(GameHost::Var(i, "x") - s.hx, GameHost::Var(i, "y") - s.hy);
            if (d < best) best = d, it = i;
        }
        ASSERT_NE(it, nullptr);
        const double ix = GameHost::Var(it, "x"), iy0 = GameHost::Var(it, "y");
        // Between the weight and the spinning fire, the Electric Shield in hand.
        if (s.kind == game_idx::obj_weight) host.SetGlobal("equip", 7);
        const double frame = GameHost::Var(it, "image_index");
        if (s.kind == game_idx::obj_spider_web) {
            host.Step();
            EXPECT_EQ(GameHost::Var(hero, "y"), iy0 + 5);  // held at the web's height
            EXPECT_EQ(GameHost::Var(hero, "gravity"), 0);
        }
        host.Step(s.kind == game_idx::obj_leaf_spawner ? 240 : 20);
        const double iy = GameHost::Var(it, "y");
        const double vx = host.Global("view_xview", 0), vy = host.Global("view_yview", 0);
        const double vw = host.Global("view_wview", 0), vh = host.Global("view_hview", 0);
        EXPECT_TRUE(ix >= vx && ix < vx + vw && iy >= vy && iy < vy + vh) << ix << "," << iy << " out of the view";
        if (s.kind == game_idx::obj_sun_shaft || s.kind == game_idx::obj_water_ripple) {
            EXPECT_EQ(GameHost::Var(it, "image_speed"), 0.5);
            EXPECT_NE(GameHost::Var(it, "image_index"), frame);
        }
        if (s.kind == game_idx::obj_leaf_spawner) { EXPECT_FALSE(host.Instances(game_idx::obj_leaf).empty()); }
        if (s.kind == game_idx::obj_spider_web) { EXPECT_EQ(GameHost::Var(hero, "y"), iy + 5); }
        if (s.kind == game_idx::obj_block_destroy) { EXPECT_TRUE(host.Instances(game_idx::obj_hard_dirt).empty()); }
        if (s.kind == game_idx::obj_weight) {
            EXPECT_NE(iy, iy0);  // on its way
            EXPECT_FALSE(host.Instances(game_idx::obj_fire).empty());  // the spinning fire's jets
        }
        if (s.kind == game_idx::obj_puzzle) {
            EXPECT_FALSE(host.Instances(game_idx::obj_wind).empty());  // its streaks
            EXPECT_GE(GameHost::Var(hero, "x"), ix);  // the hero past it, never pushed
        }
        if (s.kind == game_idx::obj_orb) {
            // The whole puzzle in one view: the diamond, its wheel and the hatch.
            for (int kind : {game_idx::obj_diamond, game_idx::obj_paddle_wheele, game_idx::obj_trap_door}) {
                ASSERT_EQ(host.Instances(kind).size(), 1u) << kind;
                const double kx = GameHost::Var(host.Instances(kind).front(), "x");
                const double ky = GameHost::Var(host.Instances(kind).front(), "y");
                EXPECT_TRUE(kx >= vx && kx < vx + vw && ky >= vy && ky < vy + vh) << kind << " out of the view";
            }
        }
        if (s.kind == game_idx::obj_blind_zone) {
            // Behind its door, within its reach, the plain hero goes unseen:
            // the camera rests and the door stays open; west of the door he
            // is seen and it shuts (then the hero goes back for the picture).
            ASSERT_EQ(host.Instances(game_idx::obj_camera).size(), 1u);
            CInstance* camera = host.Instances(game_idx::obj_camera).front();
            CInstance* door = host.Instances(game_idx::obj_door).front();
            EXPECT_LT(std::abs(GameHost::Var(hero, "x") - GameHost::Var(camera, "x")), 100);
            EXPECT_EQ(GameHost::Var(hero, "image_alpha"), 1);
            EXPECT_EQ(GameHost::Var(camera, "scan"), 0);
            EXPECT_EQ(GameHost::Var(door, "lock"), 0);
            GameHost::SetVar(hero, "x", 800);
            host.Step(2);
            EXPECT_EQ(GameHost::Var(camera, "scan"), 1);
            EXPECT_EQ(GameHost::Var(door, "lock"), 1);
            GameHost::SetVar(hero, "x", s.hx);
            host.Step(20);
            EXPECT_EQ(GameHost::Var(camera, "scan"), 0);
            EXPECT_EQ(GameHost::Var(door, "lock"), 0);
        }
        const int W = host.WindowWidth(), H = host.WindowHeight();
        uint8_t* px = GR_ReadBackbufferPixels(0, 0, W, H);
        ASSERT_NE(px, nullptr);
        game_test::KeepScreenshot(std::string("sight_") + s.name, px, W, H);
        std::free(px);
        host.Stop();
    }
}

}  // namespace

}  // namespace planet_sights_test
