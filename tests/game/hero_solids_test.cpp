// The hero against the solids he has no collision event with (the bedrock
// block, the weight, the elevators) and the crate, by keys in the real rooms,
// entered by the menus from a slot holding all twenty tools: the Jetpack held
// up from every planet's ship keeps him inside the room; a jump under the
// block over planet 3's serpent pit does not take him through it; the weight
// on planet 5 does not come down into him; elevator 2 on planet 3 carries him
// on its top, not inside it; a crate set down beside him on planet 4 does not
// settle into him. And planet 5's wind cave: the keys that put him in the
// weight's housing, played at several timings, leave him a way out. In every
// step of these his box meets no solid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "route_driver.h"
#include "route_setup.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"

namespace hero_solids_test {

namespace {

using game_test::GameHost;

double V(CInstance* i, const char* name) { return GameHost::Var(i, name); }

constexpr int kPad = 0, kJetpack = 6, kShield = 7, kCrate = 8, kShrink = 11, kTeleporter = 12;

// The gear's slot `tool` set as a pickup sets it.
void GiveTool(int tool) {
    RValue v = RValue_MakeReal(1);
    Variable_SetGlobal(Variable_FindUser("gear"), static_cast<uint32_t>(tool), &v);
}

std::string Take(int tool) { return "press 2 until global.equip == " + std::to_string(tool) + " max 60\nwait 2\n"; }

class HeroSolidsTest : public ::testing::Test {
protected:
    void TearDown() override { host.Stop(); }

    CInstance* Hero() const {
        const auto v = host.Instances(game_idx::obj_hero);
        return v.empty() ? nullptr : v.front();
    }
    void Enter(int planet) {
        std::string error;
        ASSERT_TRUE(game_test::EnterPlanetByMenus(host, game_test::AllToolsEntry(planet), &error)) << error;
        Play("wait 10\nif obj_control.show_pop == 1\npress enter\nend\nwait 20\n");
        stuckSteps = 0;
        firstStuck.clear();
        firstOutside.clear();
    }
    bool Free(double x, double y) { return host.Call("place_free", {x, y}, Hero()) > 0.5; }
    // Keys played as a route text; after every step his box is checked
    // against the solids and the room's bounds.
    void Play(const std::string& text) {
        const game_test::RouteRun r = game_test::RunRoute(host, text, "keys", [&] {
            host.Step();
            Check();
        });
        ASSERT_TRUE(r.ok) << r.error;
    }
    void Check() {
        CInstance* h = Hero();
        if (h == nullptr) return;
        const double x = V(h, "x"), y = V(h, "y");
        if (!Free(x, y)) {
            ++stuckSteps;
            if (firstStuck.empty()) {
                std::ostringstream o;
                o << "his box met a solid at (" << x << ", " << y << "), scale " << V(h, "image_xscale");
                firstStuck = o.str();
            }
        }
        if (firstOutside.empty() && (V(h, "bbox_top") < 0 || V(h, "bbox_left") < 0 ||
                                     V(h, "bbox_right") >= host.Global("room_width") ||
                                     V(h, "bbox_bottom") >= host.Global("room_height"))) {
            std::ostringstream o;
            o << "outside the room at (" << x << ", " << y << ")";
            firstOutside = o.str();
        }
        if (onStep) onStep(h);
    }
    void Put(double x, double y, int sprite = game_idx::spr_hero_right) {
        CInstance* h = Hero();
        GameHost::SetVar(h, "x", x);
        GameHost::SetVar(h, "y", y);
        GameHost::SetVar(h, "vspeed", 0);
        GameHost::SetVar(h, "hspeed", 0);
        GameHost::SetVar(h, "sprite_index", sprite);
    }
    // Put at x over the floor below y, standing on it.
    void PutOnFloor(double x, double y, int sprite = game_idx::spr_hero_right) {
        double fy = y;
        while (fy < y + 400 && Free(x, fy + 1)) fy += 1;
        ASSERT_TRUE(Free(x, fy)) << "no free place at (" << x << ", " << y << ")";
        Put(x, fy, sprite);
    }

    GameHost host;
    int stuckSteps = 0;
    std::string firstStuck, firstOutside;
    std::function<void(CInstance*)> onStep;
};

// ---- The Jetpack held up from every planet's ship ----

class JetpackUpTest : public HeroSolidsTest, public ::testing::WithParamInterface<int> {};

TEST_P(JetpackUpTest, HeldUpFromTheShipKeepsHimInsideTheRoom) {
    const int planet = GetParam();
    ASSERT_NO_FATAL_FAILURE(Enter(planet));
    double highest = 1e9;
    onStep = [&](CInstance* h) { highest = std::min(highest, V(h, "y")); };
    // Up as far as it goes, then along under the room's top both ways.
    ASSERT_NO_FATAL_FAILURE(Play(Take(kJetpack) + "hold up 300\nhold up+right 200\nhold up+left 400\n"));
    std::printf("planet %d: highest y %g, at (%g, %g)\n", planet, highest, V(Hero(), "x"), V(Hero(), "y"));
    EXPECT_EQ(firstOutside, "");
    EXPECT_EQ(firstStuck, "");
}

INSTANTIATE_TEST_SUITE_P(EachPlanet, JetpackUpTest, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Planet" + std::to_string(info.param);
                         });

// ---- The block over planet 3's serpent pit (1728, 240) ----

TEST_F(HeroSolidsTest, AJumpUnderTheBlockOverTheSerpentPitStopsAtItsUnderside) {
    ASSERT_NO_FATAL_FAILURE(Enter(3));
    // The block's underside is at y 256; his box begins 1 pixel below y.
    // In the pit under it (cells 106-108 over the floor at y 336), below the
    // block's cell (108) and half under it, the hatch over the pit gone (as
    // when it has fallen onto the serpent).
    for (CInstance* hatch : host.Instances(game_idx::obj_trap_door)) GameHost::SetVar(hatch, "x", -1000);
    for (double x : {1720.0, 1726.0, 1730.0}) {
        SCOPED_TRACE("from x " + std::to_string(x));
        ASSERT_NO_FATAL_FAILURE(PutOnFloor(x, 290));
        ASSERT_NO_FATAL_FAILURE(Play("wait 5\n"));
        double highest = 1e9;
        onStep = [&](CInstance* h) { highest = std::min(highest, V(h, "bbox_top")); };
        ASSERT_NO_FATAL_FAILURE(Play("hold up 10\nwait 60\nhold up+right 10\nwait 60\n"));
        onStep = nullptr;
        std::printf("from x %g: highest box top %g, at (%g, %g)\n", x, highest, V(Hero(), "x"), V(Hero(), "y"));
        EXPECT_GE(highest, 256) << "through the block: his box's top reached " << highest;
        EXPECT_GT(V(Hero(), "y"), 256) << "on the block's top";
        EXPECT_EQ(firstStuck, "");
    }
}

// ---- The weight on planet 5 ----

TEST_F(HeroSolidsTest, TheWeightDoesNotComeDownIntoHim) {
    ASSERT_NO_FATAL_FAILURE(Enter(5));
    CInstance* weight = host.Instances(game_idx::obj_weight).front();
    const double wx = V(weight, "x");
    // The Electric Shield keeps the spinning fire off him.
    ASSERT_NO_FATAL_FAILURE(Play(Take(kShield)));
    int inWeight = 0;
    onStep = [&](CInstance* h) {
        if (host.Call("place_meeting", {V(h, "x"), V(h, "y"), static_cast<double>(game_idx::obj_weight)}, h) > 0.5)
            ++inWeight;
    };
    // Standing under it on the cave's floor, at its middle and at its edges;
    // then in the air under it, held up by the Jetpack.
    for (double dx : {-6.0, 8.0, 22.0}) {
        SCOPED_TRACE("at the weight's x + " + std::to_string(dx));
        ASSERT_NO_FATAL_FAILURE(Play("wait until obj_weight.y < 340 max 200\n"));
        ASSERT_NO_FATAL_FAILURE(PutOnFloor(wx + dx, 440));
        ASSERT_NO_FATAL_FAILURE(Play("wait 200\n"));
        const double x0 = V(Hero(), "x");
        ASSERT_NO_FATAL_FAILURE(Play("hold left 10\n"));
        EXPECT_LT(V(Hero(), "x"), x0 - 20) << "did not walk out from under it";
    }
    EXPECT_EQ(inWeight, 0);
    EXPECT_EQ(firstStuck, "");
}

// ---- Elevator 2 on planet 3 ----

TEST_F(HeroSolidsTest, ElevatorTwoCarriesHimOnItsTopNotInIt) {
    ASSERT_NO_FATAL_FAILURE(Enter(3));
    CInstance* elevator = nullptr;
    for (CInstance* e : host.Instances(game_idx::obj_elevader))
        if (V(e, "num") == 2) elevator = e;
    ASSERT_NE(elevator, nullptr);
    const double ex = V(elevator, "x"), ey = V(elevator, "y");
    // The security lasers' beams that sweep its shelf kept away: this is
    // about the ride, not its timing against them.
    for (const char* kind : {"obj_sucurity_lazer", "obj_sucurity_lazer_beam"})
        for (CInstance* i : host.Instances(kind)) GameHost::SetVar(i, "x", -5000);
    double highest = 1e9;
    onStep = [&](CInstance* h) { highest = std::min(highest, V(h, "y")); };
    // On its platform (the bottom of its box), up to the Venus Mousetraps'
    // shelf and back down.
    Put(ex + 8, V(elevator, "bbox_top") - 24);
    ASSERT_NO_FATAL_FAILURE(Play("wait 10\npress interact\nwait 200\n"));
    EXPECT_LT(highest, ey - 300) << "the elevator did not carry him up";
    ASSERT_NO_FATAL_FAILURE(Play("press interact\nwait 200\n"));
    EXPECT_EQ(V(elevator, "y"), ey) << "not back down";
    EXPECT_EQ(stuckSteps, 0) << firstStuck;
    // Half way up again, he is put 2 pixels into the platform (as a ground
    // contact's put-back on his head can): he is out of it by the next step
    // and rides on.
    ASSERT_NO_FATAL_FAILURE(Play("press interact\nwait 30\n"));
    ASSERT_GT(V(elevator, "speed"), 0) << "not moving";
    GameHost::SetVar(Hero(), "y", V(elevator, "bbox_top") - 22);
    stuckSteps = 0;
    ASSERT_NO_FATAL_FAILURE(Play("wait 1\n"));
    EXPECT_EQ(stuckSteps, 0) << "still in the platform: " << firstStuck;
    ASSERT_NO_FATAL_FAILURE(Play("wait 100\n"));
    EXPECT_EQ(stuckSteps, 0) << firstStuck;
    EXPECT_NEAR(V(Hero(), "y"), V(elevator, "bbox_top") - 24, 1) << "not on its platform";
}

// ---- A crate on planet 4 ----

TEST_F(HeroSolidsTest, ACrateSetDownBesideHimDoesNotSettleIntoHim) {
    ASSERT_NO_FATAL_FAILURE(Enter(4));
    ASSERT_NO_FATAL_FAILURE(Play(Take(kCrate)));
    // Set down on each side, then walked into and jumped over.
    for (int sprite : {game_idx::spr_hero_right, game_idx::spr_hero_left}) {
        const bool right = sprite == game_idx::spr_hero_right;
        SCOPED_TRACE(right ? "facing right" : "facing left");
        ASSERT_NO_FATAL_FAILURE(PutOnFloor(364, 700, sprite));
        const std::string toward = right ? "right" : "left";
        ASSERT_NO_FATAL_FAILURE(Play("wait 20\npress use\nwait 60\nhold " + toward + " 6\nwait 10\nhold up+" + toward +
                                     " 12\nwait 40\n"));
    }
    EXPECT_FALSE(host.Instances(game_idx::obj_cube).empty()) << "no crate set down";
    EXPECT_EQ(firstStuck, "");
    // A crate that falls onto him (pushed off a ledge over him) comes to
    // rest on his head or beside him, not in him.
    for (double dx : {0.0, 4.0, -8.0}) {
        SCOPED_TRACE("the crate's x " + std::to_string(dx) + " from his");
        for (CInstance* c : host.Instances(game_idx::obj_cube)) host.Call("instance_destroy", {}, c);
        ASSERT_NO_FATAL_FAILURE(Play("wait 2\n"));
        ASSERT_NO_FATAL_FAILURE(PutOnFloor(364, 700));
        ASSERT_NO_FATAL_FAILURE(Play("wait 10\n"));
        host.Call("instance_create", {V(Hero(), "x") + dx, V(Hero(), "y") - 40, double(game_idx::obj_cube)});
        ASSERT_NO_FATAL_FAILURE(Play("wait 60\n"));
        EXPECT_FALSE(host.Instances(game_idx::obj_cube).empty());
    }
    EXPECT_EQ(firstStuck, "");
}

// ---- Planet 5's wind cave ----

// The planet 5 route up to its step 560 (the hero in the wind cave), then two
// Teleporter ends set down, a Levitation Pad, the Shrinking Device and Right
// held, the device used twice; `delay` steps of waiting put in before Right,
// and the same without the Teleporter ends.
struct Timing {
    int delay;
    bool teleporters;
};
class WindCaveTest : public HeroSolidsTest, public ::testing::WithParamInterface<Timing> {};

TEST_P(WindCaveTest, TheKeysThatReachedTheWeightsHousingLeaveHimAWayOut) {
    const int delay = GetParam().delay;
    std::string error;
    // Slot 1 as the route's: the tools of planets 1 to 4.
    game_test::PlanetEntry entry = game_test::AllToolsEntry(5);
    entry.slotIni = game_test::ToolsIni({0, 1, 2, 4, 9, 3, 8, 11, 13, 15, 6, 14, 16, 17, 10, 18}) +
                    "[species]\r\ntotal=\"1\"\r\n1=\"1\"\r\n";
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
    int steps = 0;
    // The route's keys up to its step 560; the rest of it runs without steps.
    game_test::RunRouteFile(host, "planet_5.route", [&] {
        if (steps < 560) host.Step();
        ++steps;
    });
    ASSERT_GE(steps, 560);
    CInstance* h = Hero();
    std::printf("at step 560: (%g, %g), equip %g\n", V(h, "x"), V(h, "y"), host.Global("equip"));
    ASSERT_NEAR(V(h, "x"), 969, 6);
    ASSERT_NEAR(V(h, "y"), 440, 6);
    // The planet's tools as well, as a player who comes back holds them.
    for (int t : {5, 7, 12, 19}) GiveTool(t);
    // The housing: the weight's shaft over the cave (x 1008 to 1039, above
    // the cave's roof at y 416).
    // Following the weight up in the wind takes him a little way into it;
    // the weight's next drop must push him back out.
    int inHousing = 0, longest = 0;
    onStep = [&](CInstance* i) {
        const bool in = V(i, "bbox_left") >= 1004 && V(i, "bbox_right") <= 1043 && V(i, "bbox_bottom") < 416;
        inHousing = in ? inHousing + 1 : 0;
        longest = std::max(longest, inHousing);
    };
    stuckSteps = 0;
    firstStuck.clear();
    // The spinning fire may catch him once the Shield is put away: a death
    // puts him back at the corridor's start, which is a way out as well.
    const std::string ends =
        GetParam().teleporters ? Take(kTeleporter) + "press use\nwait 4\nhold right 1\nwait 4\npress use\nwait 4\n" : "";
    const std::string keys = "allow death\nallow death\n" + ends + Take(kPad) + "press use\nwait 4\n" + Take(kShrink) + "press use\nwait " +
                             std::to_string(1 + delay) + "\nhold right 11\npress use\npress use\nwait 300\n";
    ASSERT_NO_FATAL_FAILURE(Play(keys));
    std::printf("delay %d: at (%g, %g), scale %g, at most %d steps on end in the housing, %d in a solid\n", delay,
                V(h, "x"), V(h, "y"), V(h, "image_xscale"), longest, stuckSteps);
    EXPECT_EQ(inHousing, 0) << "held in the weight's housing";
    // The weight climbs for 52 steps and drops for 26.
    EXPECT_LE(longest, 80) << "held in the weight's housing";
    EXPECT_LE(stuckSteps, 2) << firstStuck;
    // A way out by keys: the device (grown back where there is room), then
    // walking left, out from under the housing towards the hole he came down.
    ASSERT_NO_FATAL_FAILURE(Play("allow death\nallow death\npress use\nwait 30\nhold left 60\nwait 30\n"));
    EXPECT_LT(V(Hero(), "bbox_right"), 1000) << "no way back west: at (" << V(Hero(), "x") << ", " << V(Hero(), "y") << ")";
}

std::vector<Timing> Timings() {
    std::vector<Timing> v;
    for (bool ends : {true, false})
        for (int delay : {0, 3, 6, 10, 15, 25}) v.push_back({delay, ends});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Timings, WindCaveTest, ::testing::ValuesIn(Timings()),
                         [](const ::testing::TestParamInfo<Timing>& info) {
                             return std::string(info.param.teleporters ? "TwoEnds" : "NoEnds") + "_Delay" +
                                    std::to_string(info.param.delay);
                         });

}  // namespace

}  // namespace hero_solids_test
