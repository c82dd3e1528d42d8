// The tools drawn beside the hero, seen in play on the real game (1280 x
// 720, the normal 2x view): on planet 1's ground, facing left and right,
// with the Speed Boots, the Electric Magnet and the Electric Key in use and
// the Flashlight. Each screen is kept as screenshots/held_<tool>_<side>.png
// for a person to look at; the check is that the hero drew the tool's
// picture there, facing that way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/indices.h"
#include "game_host.h"
#include "route_setup.h"
#include "graphics/pixel_transfer.h"

namespace held_tool_look_test {

namespace {

using game_test::GameHost;

TEST(HeldToolLook, EachToolBesideTheHeroFacingLeftAndRight) {
    struct Held {
        const char* name;
        int tool;
        bool use;
        int leftSprite, rightSprite;
    };
    const Held held[] = {
        {"speed_boots", 10, false, 92, 93},
        {"electric_magnet", 13, true, 96, 96},
        {"electric_key", 14, true, 98, 98},
        {"flashlight", 15, false, 100, 100},
    };
    GameHost host;
    game_test::PlanetEntry entry;
    entry.planet = 1;
    entry.slotIni = "[tools]\r\ntotal=\"20\"\r\n";
    for (int t = 0; t < 20; ++t) entry.slotIni += std::to_string(t) + "=\"1\"\r\n";
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
    host.Step(2);
    CInstance* hero = host.Instances(game_idx::obj_hero).front();
    const int useKey = static_cast<int>(host.Global("key_use", 0));
    for (const Held& h : held) {
        for (const bool right : {false, true}) {
            const std::string name = std::string("held_") + h.name + (right ? "_right" : "_left");
            SCOPED_TRACE(name);
            host.SetGlobal("equip", h.tool);
            GameHost::SetVar(hero, "x", 264);
            GameHost::SetVar(hero, "y", 712);
            GameHost::SetVar(hero, "vspeed", 0);
            GameHost::SetVar(hero, "sprite_index", right ? game_idx::spr_hero_right : game_idx::spr_hero_left);
            host.Step(10);
            if (h.use) host.KeyDown(useKey);
            host.ClearLogs();
            host.Step();
            if (h.use) host.KeyUp(useKey);
            const int want = right ? h.rightSprite : h.leftSprite;
            bool drawn = false;
            for (const auto& d : host.Draws("draw_sprite_ext")) drawn = drawn || d.sprite == want;
            EXPECT_TRUE(drawn);
            const int W = host.WindowWidth(), H = host.WindowHeight();
            uint8_t* px = GR_ReadBackbufferPixels(0, 0, W, H);
            ASSERT_NE(px, nullptr);
            game_test::KeepScreenshot(name, px, W, H);
            std::free(px);
        }
    }
    host.Stop();
}

}  // namespace

}  // namespace held_tool_look_test
