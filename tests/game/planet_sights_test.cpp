// The scenery and hazards the planet rooms place, seen in play on the real
// game (1280 x 720): for each, the hero is put near an instance of its
// kind, the view follows him there and the screen is kept as
// screenshots/sight_<name>.png for a person to look at. The checks: the
// instance lies inside the view, the kind animates or acts as it should
// there (shafts and ripples turn their frames, spawners let leaves fall, a
// web holds the hero at its height); planet 4's ball, blue door, key, lock and
// green door are looked at where the route meets them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "graphics/pixel_transfer.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"

namespace planet_sights_test {

namespace {

using game_test::GameHost;

void SetGlobalAt(const char* name, int index, double value) {
    RValue v = RValue_MakeReal(value);
    Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
}

class PlanetSightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::Options o;
        o.width = 1280;
        o.height = 720;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        host.GotoRoom(game_idx::rm_space);
        host.SetGlobal("music", 0);
        host.SetGlobal("fx_volume", 0);
        host.SetGlobal("profile", 3);
        host.SetGlobal("is_spanish", 0);
        host.SetGlobal("touch_cons", 0);
        host.SetGlobal("equip", -1);
        for (int t = 0; t < 20; ++t) SetGlobalAt("gear", t, 1);
        host.SetGlobal("total_tools", 20);  // no instructions pop-up
    }
    void TearDown() override { host.Stop(); }

    GameHost host;
};

struct Sight {
    const char* name;
    int room, kind;
    double hx, hy;  // where the hero is put; the instance looked at is the nearest
};

TEST_F(PlanetSightsTest, EachNewSceneryAndHazardKindInPlay) {
    const Sight sights[] = {
        {"sun_shafts_planet_1", game_idx::rm_planet_1, game_idx::obj_sun_shaft, 264, 712},
        {"ripples_planet_1", game_idx::rm_planet_1, game_idx::obj_water_ripple, 340, 712},
        {"ripples_planet_2", game_idx::rm_planet_2, game_idx::obj_water_ripple, 560, 152},
        {"leaves_planet_5", game_idx::rm_planet_5, game_idx::obj_leaf_spawner, 240, 280},
        {"web_planet_3", game_idx::rm_planet_3, game_idx::obj_spider_web, 1416, 64},
        {"ball_and_blue_door_planet_4", game_idx::rm_planet_4, game_idx::obj_ball, 296, 744},
        {"green_door_planet_4", game_idx::rm_planet_4, game_idx::obj_door_green, 1795, 856},
    };
    for (const Sight& s : sights) {
        SCOPED_TRACE(s.name);
        host.GotoRoom(s.room);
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
        const double ix = GameHost::Var(it, "x"), iy = GameHost::Var(it, "y");
        const double frame = GameHost::Var(it, "image_index");
        if (s.kind == game_idx::obj_spider_web) {
            host.Step();
            EXPECT_EQ(GameHost::Var(hero, "y"), iy + 5);  // held at the web's height
            EXPECT_EQ(GameHost::Var(hero, "gravity"), 0);
        }
        host.Step(s.kind == game_idx::obj_leaf_spawner ? 240 : 20);
        const double vx = host.Global("view_xview", 0), vy = host.Global("view_yview", 0);
        const double vw = host.Global("view_wview", 0), vh = host.Global("view_hview", 0);
        EXPECT_TRUE(ix >= vx && ix < vx + vw && iy >= vy && iy < vy + vh) << ix << "," << iy << " out of the view";
        if (s.kind == game_idx::obj_sun_shaft || s.kind == game_idx::obj_water_ripple) {
            EXPECT_EQ(GameHost::Var(it, "image_speed"), 0.5);
            if (s.kind == game_idx::obj_water_ripple) { EXPECT_NE(GameHost::Var(it, "image_index"), frame); }
        }
        if (s.kind == game_idx::obj_leaf_spawner) { EXPECT_FALSE(host.Instances(game_idx::obj_leaf).empty()); }
        if (s.kind == game_idx::obj_spider_web) { EXPECT_EQ(GameHost::Var(hero, "y"), iy + 5); }
        const int W = host.WindowWidth(), H = host.WindowHeight();
        uint8_t* px = GR_ReadBackbufferPixels(0, 0, W, H);
        ASSERT_NE(px, nullptr);
        game_test::KeepScreenshot(std::string("sight_") + s.name, px, W, H);
        std::free(px);
    }
}

}  // namespace

}  // namespace planet_sights_test
