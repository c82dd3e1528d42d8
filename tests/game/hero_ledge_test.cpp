// The hero never rests in the air: on the real planets, entered as a player
// enters them, wherever the hero comes to rest with no key held something
// solid lies under his body.
// - Planet 1's shaft east of the landing surface, by keys: right held along
//   the surface past its east edge, released at every step of the drop.
// - The Levitation Pad at planet 1's trigger ledge, by keys: placed at the
//   ledge's east end, it lifts the hero past the ledge to the cave ceiling,
//   where Left walks him out of the wind and down onto the ledge.
// - A sweep of every ledge corner of the five planets: the hero dropped
//   beside each corner, thrown up past it as by a jump, and lifted past it
//   by wind streaks as a pad sends them, then left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "route_driver.h"
#include "route_setup.h"

namespace hero_ledge_test {

namespace {

using game_test::GameHost;

constexpr int kLeft = 37, kRight = 39;

double V(CInstance* i, const char* name) { return GameHost::Var(i, name); }

// Something solid (ground, its children, or a block) just under one of the
// hero's boots: in the rows his box would gain one pixel lower (the row
// under it, or two where his y lies half a pixel off a whole one), in a
// boot's columns (his box is as wide as his boots, the left boot its first
// three columns and the right boot its last three).
bool Supported(GameHost& host, CInstance* hero) {
    const double l = V(hero, "bbox_left"), r = V(hero, "bbox_right"), b = V(hero, "bbox_bottom") + 1;
    const double lower = std::max(b, std::nearbyint(V(hero, "y") + 2) + 22);
    for (int object : {game_idx::obj_ground, game_idx::obj_block, game_idx::obj_elevader})
        for (double boot : {l, r - 2})
            if (host.Call("collision_rectangle", {boot, b, boot + 2, lower, static_cast<double>(object), 0, 1}, hero) > 0)
                return true;
    return false;
}

// Where the hero rests: he keeps his place for `steps` steps.
bool Resting(GameHost& host, CInstance* hero, int steps) {
    const double x = V(hero, "x"), y = V(hero, "y");
    for (int i = 0; i < steps; ++i) {
        host.Step();
        if (V(hero, "x") != x || V(hero, "y") != y) return false;
    }
    return true;
}

std::string At(CInstance* hero) {
    std::ostringstream s;
    s << "hero at (" << V(hero, "x") << ", " << V(hero, "y") << "), vspeed " << V(hero, "vspeed") << ", gravity "
      << V(hero, "gravity");
    return s.str();
}

// Planet 1 from the title as a player enters it, past the instructions, with
// the Levitation Pad picked up by the ship.
void EnterPlanet1(GameHost& host) {
    game_test::PlanetEntry entry;
    entry.planet = 1;
    entry.slotIni = "[species]\r\ntotal=\"1\"\r\n1=\"1\"\r\n";
    entry.logDraws = false;
    entry.draw = false;
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
    const game_test::RouteRun run = game_test::RunRoute(host,
                                                        "wait 10\npress enter\nwait 5\n"
                                                        "hold right until obj_control.show_pop == 1 max 100\n"
                                                        "wait 5\npress enter\nwait 5\n",
                                                        "planet 1");
    ASSERT_TRUE(run.ok) << run.error;
}

// Right held along the surface past its east edge and released part way into
// the drop: wherever he stops, something is under his feet (a corner pixel of
// the first right-hand ledge once held him beside it, feet in the air).
TEST(HeroLedge, Planet1ShaftDropByKeys) {
    GameHost host;
    ASSERT_NO_FATAL_FAILURE(EnterPlanet1(host));
    // Over the pond and along the surface towards the shaft.
    const game_test::RouteRun run = game_test::RunRoute(
        host, "walk 390\nhold right+up 14\nhold right 6\nwait 20\nexpect hero.x > 470\nwalk 1560\nwait 10\n", "surface");
    ASSERT_TRUE(run.ok) << run.error;
    CInstance* hero = host.Instances(game_idx::obj_hero).at(0);
    const double startX = V(hero, "x"), startY = V(hero, "y");
    // Right held past the surface's east edge, released `held` steps into
    // the drop (the hero drops beside the shaft's first right-hand ledge,
    // lands on it, or falls on down the shaft).
    std::set<double> rests;
    for (int held = 0; held <= 14; ++held) {
        SCOPED_TRACE("released " + std::to_string(held) + " steps into the drop");
        if (held > 0) {
            // Back on the surface where the first drop began.
            GameHost::SetVar(hero, "x", startX);
            GameHost::SetVar(hero, "y", startY);
            GameHost::SetVar(hero, "vspeed", 0);
            host.Step(5);
        }
        host.KeyDown(kRight);
        int dropping = -1;
        for (int i = 0; i < 200 && dropping < held; ++i) {
            host.Step();
            if (dropping >= 0 || V(hero, "y") > startY + 0.5) ++dropping;
        }
        host.KeyUp(kRight);
        host.Step(150);
        ASSERT_TRUE(Resting(host, hero, 30)) << At(hero);
        EXPECT_TRUE(Supported(host, hero)) << "resting with nothing under him: " << At(hero);
        rests.insert(V(hero, "y"));
        // Right walks him on or down; Left walks him back.
        if (V(hero, "y") < 800) {
            host.KeyDown(kRight);
            host.Step(12);
            host.KeyUp(kRight);
            host.Step(60);
            EXPECT_TRUE(Supported(host, hero)) << At(hero);
        }
    }
    // Some drops end on the ledge (y 776), the rest on the deep cave's floor.
    EXPECT_GE(rests.size(), 2u);
    // From the surface's east edge, his right boot on its last grass pixel
    // (one pixel further and nothing is under him), Right held 0.20 to
    // 0.22 s (12 or 13 steps) and released.
    GameHost::SetVar(hero, "x", startX);
    GameHost::SetVar(hero, "y", startY);
    GameHost::SetVar(hero, "vspeed", 0);
    host.Step(5);
    double edge = startX;
    while (edge < startX + 400 && host.Call("place_free", {edge + 1, startY + 1}, hero) < 0.5) edge += 1;
    ASSERT_LT(edge, startX + 400) << "no edge east of " << startX;
    for (int held : {12, 13}) {
        SCOPED_TRACE("Right held " + std::to_string(held) + " steps from the edge");
        GameHost::SetVar(hero, "x", edge);
        GameHost::SetVar(hero, "y", startY);
        GameHost::SetVar(hero, "vspeed", 0);
        host.Step(5);
        ASSERT_TRUE(Supported(host, hero)) << At(hero);
        host.KeyDown(kRight);
        host.Step(held);
        host.KeyUp(kRight);
        host.Step(150);
        ASSERT_TRUE(Resting(host, hero, 30)) << At(hero);
        EXPECT_TRUE(Supported(host, hero)) << "resting with nothing under him: " << At(hero);
    }
    host.Stop();
}

// Planet 1 entered, the hero on the deep cave's floor east of the trigger
// ledge (x 928-991, top at y 944), the pad in hand.
void AtTheTriggerLedgeWithThePad(GameHost& host, CInstance** hero) {
    ASSERT_NO_FATAL_FAILURE(EnterPlanet1(host));
    *hero = host.Instances(game_idx::obj_hero).at(0);
    GameHost::SetVar(*hero, "x", 1060);
    GameHost::SetVar(*hero, "y", 1016);
    host.Step(10);
    host.SetGlobal("equip", 0);
}

TEST(HeroLedge, Planet1PadAtTheTriggerLedgeByKeys) {
    GameHost host;
    CInstance* hero = nullptr;
    ASSERT_NO_FATAL_FAILURE(AtTheTriggerLedgeWithThePad(host, &hero));
    // Facing left, the pad goes 32 px west of him: at the ledge's east end.
    game_test::RouteRun run = game_test::RunRoute(host, "walk 1010\nhold left 1\npress use\nwait 40\n", "pad");
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_EQ(host.Instances(game_idx::obj_levetational_pad).size(), 1u);
    // Onto the pad: the wind lifts him past the ledge to the ceiling.
    run = game_test::RunRoute(host, "hold left 2\nwait 120\nexpect hero.y < 900\n", "up");
    ASSERT_TRUE(run.ok) << run.error;
    // Left walks him along under the ceiling, out of the wind, onto the ledge.
    const double x = V(hero, "x");
    host.KeyDown(kLeft);
    host.Step(3);
    EXPECT_LT(V(hero, "x"), x - 10) << "Left under the ceiling in the wind: " << At(hero);
    host.Step(7);
    host.KeyUp(kLeft);
    host.Step(60);
    ASSERT_TRUE(Resting(host, hero, 30)) << At(hero);
    EXPECT_TRUE(Supported(host, hero)) << At(hero);
    EXPECT_NEAR(V(hero, "y"), 920, 1.0) << "on the trigger ledge: " << At(hero);
    EXPECT_LT(V(hero, "bbox_left"), 992) << At(hero);
    host.Stop();
}

// Standing under the trigger ledge's east end facing right, the pad set down
// beside him (x 994-1026): the wind rising beside him does not pin him
// under the ledge; whether it lifts him or not he never rests in the air,
// and walking on into the wind lifts him to the ceiling, from where Left
// takes him onto the ledge.
TEST(HeroLedge, Planet1PadSetBesideHimUnderTheTriggerLedgeByKeys) {
    GameHost host;
    CInstance* hero = nullptr;
    ASSERT_NO_FATAL_FAILURE(AtTheTriggerLedgeWithThePad(host, &hero));
    for (const char* at : {"978", "982"}) {
        SCOPED_TRACE(std::string("set down from x ") + at);
        for (CInstance* pad : host.Instances(game_idx::obj_levetational_pad)) host.Call("instance_destroy", {}, pad);
        host.Step(130);  // the last streaks gone
        game_test::RouteRun run = game_test::RunRoute(
            host, std::string("walk 1010\nwait 5\nwalk ") + at + "\nhold right 1\nwait 5\n", "under the ledge");
        ASSERT_TRUE(run.ok) << run.error;
        host.SetVar(hero, "x", std::atof(at));
        host.Step(2);
        run = game_test::RunRoute(host, "press use\nwait 5\n", "pad");
        ASSERT_TRUE(run.ok) << run.error;
        ASSERT_EQ(host.Instances(game_idx::obj_levetational_pad).size(), 1u);
        // No key held for 3 s: wherever he rests, something is under a boot.
        for (int k = 0; k < 6; ++k) {
            host.Step(30);
            if (Resting(host, hero, 8)) {
                EXPECT_TRUE(Supported(host, hero)) << "resting in the air: " << At(hero);
            }
        }
        // Right into the wind and up to the ceiling; Left onto the ledge.
        run = game_test::RunRoute(host, "hold right 3\nwait 120\nexpect hero.y < 920\nhold left 10\nwait 60\n", "up");
        ASSERT_TRUE(run.ok) << run.error;
        ASSERT_TRUE(Resting(host, hero, 30)) << At(hero);
        EXPECT_TRUE(Supported(host, hero)) << At(hero);
        EXPECT_NEAR(V(hero, "y"), 920, 1.0) << "on the trigger ledge: " << At(hero);
        // Down off the ledge's west end to the floor for the next try.
        run = game_test::RunRoute(host, "walk 900\nwait 40\nwalk 1060\nwait 10\n", "down");
        ASSERT_TRUE(run.ok) << run.error;
    }
    host.Stop();
}

// ---- The sweep ----

struct Corner {
    int edge;   // the first column of open air beside the ledge (right end) or the ledge's first column (left end)
    int top;    // the ledge's top row
    bool rightEnd;
};

// The room's solid cells (16 px) from the solid ground and block instances'
// boxes.
using Cells = std::set<std::pair<int, int>>;
Cells SolidCells(GameHost& host) {
    Cells solid;
    for (int object : {game_idx::obj_ground, game_idx::obj_block})
        for (CInstance* i : host.Instances(object, true)) {
            if (!(V(i, "solid") > 0.5)) continue;
            for (int cy = static_cast<int>(V(i, "bbox_top")) / 16; cy <= static_cast<int>(V(i, "bbox_bottom")) / 16; ++cy)
                for (int cx = static_cast<int>(V(i, "bbox_left")) / 16; cx <= static_cast<int>(V(i, "bbox_right")) / 16;
                     ++cx)
                    solid.insert({cx, cy});
        }
    return solid;
}

// The top corners of the room's ground: an open cell above a ground cell
// whose neighbour on one side is open too.
std::vector<Corner> Corners(const Cells& solid) {
    const auto open = [&](int cx, int cy) { return solid.count({cx, cy}) == 0; };
    std::vector<Corner> out;
    for (const auto& [cx, cy] : solid) {
        if (!open(cx, cy - 1) || !open(cx, cy - 2)) continue;
        if (open(cx + 1, cy) && open(cx + 1, cy - 1)) out.push_back({(cx + 1) * 16, cy * 16, true});
        if (open(cx - 1, cy) && open(cx - 1, cy - 1)) out.push_back({cx * 16, cy * 16, false});
    }
    return out;
}

// A wall's face beside open air: `face` is the first open column (a wall on
// the hero's left) or the wall's first column (a wall on his right); `top`
// the wall cell's top row.
struct WallFace {
    int face;
    int top;
    bool wallOnLeft;
};

// Every wall cell with two open cells beside it (the one level with it and
// the one under that): the hero there beside it is in the air.
std::vector<WallFace> WallFaces(const Cells& solid) {
    const auto open = [&](int cx, int cy) { return solid.count({cx, cy}) == 0; };
    std::vector<WallFace> out;
    for (const auto& [cx, cy] : solid) {
        if (open(cx + 1, cy) && open(cx + 1, cy + 1)) out.push_back({(cx + 1) * 16, cy * 16, true});
        if (open(cx - 1, cy) && open(cx - 1, cy + 1)) out.push_back({cx * 16, cy * 16, false});
    }
    return out;
}

// The hero put at (x, y) facing `facing` (+1 right) at rest, no key held.
void Put(CInstance* hero, double x, double y, int facing, double vspeed = 0) {
    GameHost::SetVar(hero, "x", x);
    GameHost::SetVar(hero, "y", y);
    GameHost::SetVar(hero, "hspeed", 0);
    GameHost::SetVar(hero, "vspeed", vspeed);
    GameHost::SetVar(hero, "sprite_index", facing > 0 ? game_idx::spr_hero_right : game_idx::spr_hero_left);
}

// Far from where he was put (a hazard sent him back) or swimming: nothing
// to judge here.
bool Elsewhere(GameHost& host, CInstance* hero, double x) {
    return std::abs(V(hero, "x") - x) > 40 ||
           host.Call("place_meeting", {V(hero, "x"), V(hero, "y"), static_cast<double>(game_idx::obj_water)}, hero) > 0.5;
}

// What of a room one sweep covers: the corners whose place in the room's
// list is `part` modulo `parts`, at most `corners` of them, and at most
// `walls` walls; and whether its steps draw.
struct SweepScope {
    int part = 0, parts = 1;
    size_t corners = SIZE_MAX, walls = SIZE_MAX;
    bool draw = false;
};

// Every ledge corner of planet `room`: the hero put beside it facing either
// way and left to drop, thrown up past it, or lifted by wind streaks; walked
// off it one step at a time; and beside every wall in the air, turned
// towards it by one step of its key. Wherever he comes to rest, something
// solid lies under a boot. It reads no pixels and no draw log, so its steps
// in the room do not draw (DrawlessSweep below shows they play the same).
void SweepRoom(GameHost& host, int room, const SweepScope& scope = {}) {
    // Entered from the hub with every tool in the slot (the hub opens every
    // planet), past the instructions.
    game_test::PlanetEntry entry;
    entry.planet = room - game_idx::rm_planet_1 + 1;
    std::vector<int> tools;
    for (int t = 0; t < 20; ++t) tools.push_back(t);
    entry.slotIni = "[species]\r\ntotal=\"1\"\r\n1=\"1\"\r\n" + game_test::ToolsIni(tools);
    entry.logDraws = false;
    entry.draw = scope.draw;
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
    const game_test::RouteRun run =
        game_test::RunRoute(host, "wait 10\nif obj_control.show_pop == 1\npress enter\nend\nwait 10\n", "entry");
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_EQ(host.Room(), room);
    ASSERT_FALSE(host.Instances(game_idx::obj_hero).empty());
    CInstance* hero = host.Instances(game_idx::obj_hero).at(0);
    const Cells solid = SolidCells(host);
    const std::vector<Corner> corners = Corners(solid);
    ASSERT_GT(corners.size(), 4u) << "room " << room;
    host.SetGlobal("equip", -1);
    const auto freeAt = [&](double x, double y) { return host.Call("place_free", {x, y}, hero) > 0.5; };
    int trials = 0, rests = 0, walks = 0, turns = 0;
    std::vector<std::string> hanging;
    const auto hangs = [&](const std::string& what) {
        if (hanging.size() < 10) hanging.push_back(what + ": " + At(hero));
    };
    size_t taken = 0;
    for (size_t n = 0; n < corners.size() && taken < scope.corners; ++n) {
        if (static_cast<int>(n % static_cast<size_t>(scope.parts)) != scope.part) continue;
        ++taken;
        const Corner& c = corners[n];
        const std::string end = std::string(c.rightEnd ? "right" : "left") + " end at (" + std::to_string(c.edge) + ", " +
                                std::to_string(c.top) + ")";
        // Hero x where his box (columns x+4..x+11) overlaps the ledge by one
        // column, or lies just beside it.
        for (int dx : {0, 1}) {
            const int x = c.rightEnd ? c.edge - 5 + dx : c.edge - 11 - dx;
            // 0 dropped from above the corner, 1 thrown up from beside the
            // ledge, 2 lifted from there by wind streaks; facing either way.
            for (int kind = 0; kind < 3; ++kind)
                for (int facing : {1, -1}) {
                    const double y = kind == 0 ? c.top - 24 - 12 : c.top + 2;
                    if (!freeAt(x, y)) continue;
                    Put(hero, x, y, facing, kind == 1 ? -8 : 0);
                    host.Step();
                    std::vector<int32_t> streaks;
                    for (int i = 0; i < 30 && kind == 2; ++i) {
                        // A streak as a pad sends it, rising beside the hero.
                        const double w = host.Call("instance_create", {V(hero, "x") + 8, V(hero, "y") + 20,
                                                                      static_cast<double>(game_idx::obj_wind)});
                        if (CInstance* wind = host.Find(static_cast<int32_t>(w))) {
                            GameHost::SetVar(wind, "speed", 2);
                            GameHost::SetVar(wind, "direction", 90);
                            streaks.push_back(static_cast<int32_t>(w));
                        }
                        host.Step();
                    }
                    // The streaks end as a pad's do (one still under him
                    // holds him up): 90 steps on, the rest are taken away.
                    host.Step(90);
                    for (int32_t id : streaks)
                        if (CInstance* wind = host.Find(id)) host.Call("instance_destroy", {}, wind);
                    host.Step(40);
                    ++trials;
                    if (Elsewhere(host, hero, x) || !Resting(host, hero, 8)) continue;
                    ++rests;
                    if (!Supported(host, hero))
                        hangs(end + (kind == 0 ? ", dropped" : kind == 1 ? ", thrown up" : ", lifted") + " from x " +
                              std::to_string(x) + (facing > 0 ? " facing right" : " facing left"));
                }
        }
        // Walked off it: standing on the ledge 20 pixels from its end, facing
        // it, one step of the key at a time until he drops.
        const int dir = c.rightEnd ? 1 : -1;
        const double x0 = c.rightEnd ? c.edge - 12 - 20 : c.edge - 4 + 20, y0 = c.top - 24;
        if (freeAt(x0, y0) && freeAt(x0, y0 - 8)) {
            Put(hero, x0, y0, dir);
            host.Step(10);
            ++walks;
            for (int k = 0; k < 10 && !Elsewhere(host, hero, x0) && V(hero, "y") <= y0 + 0.5; ++k) {
                host.KeyDown(dir > 0 ? kRight : kLeft);
                host.Step();
                host.KeyUp(dir > 0 ? kRight : kLeft);
                host.Step(20);
                if (!Elsewhere(host, hero, x0) && Resting(host, hero, 8)) {
                    ++rests;
                    if (!Supported(host, hero)) hangs(end + ", walked off");
                }
            }
        }
    }
    // Beside every wall in the air, his box 0 or 1 pixel from it, facing
    // away; one step of the key towards it (the step is not free, so he only
    // turns): he falls on.
    const std::vector<WallFace> walls = WallFaces(solid);
    for (size_t n = 0; n < walls.size() && n < scope.walls; ++n) {
        const WallFace& f = walls[n];
        for (int gap : {0, 1}) {
            const double x = f.wallOnLeft ? f.face + gap - 4 : f.face - gap - 12, y = f.top - 4;
            if (!freeAt(x, y) || freeAt(x - (f.wallOnLeft ? 1 + gap : -1 - gap), y)) continue;
            Put(hero, x, y, f.wallOnLeft ? 1 : -1);
            if (Supported(host, hero)) continue;
            const int key = f.wallOnLeft ? kLeft : kRight;
            host.KeyDown(key);
            host.Step();
            host.KeyUp(key);
            host.Step(5);
            ++turns;
            if (Elsewhere(host, hero, x) || V(hero, "y") > y + 0.5 || Supported(host, hero)) continue;
            if (Resting(host, hero, 40) && !Supported(host, hero))
                hangs("turned towards the wall " + std::string(f.wallOnLeft ? "left" : "right") + " of him at (" +
                      std::to_string(f.face) + ", " + std::to_string(f.top) + ") from " + std::to_string(gap) +
                      " px away");
        }
    }
    std::printf("room %d: %zu corners, %d trials, %d walks, %d rests, %d turns in the air\n", room, corners.size(),
                trials, walks, rests, turns);
    // A whole share of the corners, or all the walls, finds plenty.
    if (scope.corners == SIZE_MAX) {
        EXPECT_GT(rests, 10) << "room " << room << ", corners " << scope.part;
    }
    if (scope.walls == SIZE_MAX) {
        EXPECT_GT(turns, 10) << "room " << room;
    }
    for (const std::string& h : hanging) ADD_FAILURE() << "room " << room << ": resting with nothing under him, " << h;
    EXPECT_EQ(host.PixelReadsWithoutDrawing(), 0) << "room " << room;
}

const auto kPlanets = ::testing::Values(game_idx::rm_planet_1, game_idx::rm_planet_2, game_idx::rm_planet_3,
                                        game_idx::rm_planet_4, game_idx::rm_planet_5);
std::string Planet(int room) { return "Planet" + std::to_string(room - game_idx::rm_planet_1 + 1); }
std::string PlanetName(const ::testing::TestParamInfo<int>& info) { return Planet(info.param); }

// Each planet's sweep in four cases, each entered afresh, so that ctest
// spreads a planet over the cores: a third of its corners each (every
// third in the room's list), then its walls.
constexpr int kCornerParts = 3;
class HeroLedgeSweep : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(HeroLedgeSweep, NoRestWithNothingUnderHim) {
    const auto [room, piece] = GetParam();
    SweepScope scope;
    if (piece < kCornerParts) {
        scope.part = piece;
        scope.parts = kCornerParts;
        scope.walls = 0;
    } else {
        scope.corners = 0;
    }
    GameHost host;
    SweepRoom(host, room, scope);
    host.Stop();
}

INSTANTIATE_TEST_SUITE_P(Planets, HeroLedgeSweep, ::testing::Combine(kPlanets, ::testing::Range(0, kCornerParts + 1)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             const int piece = std::get<1>(info.param);
                             return Planet(std::get<0>(info.param)) +
                                    (piece < kCornerParts ? "Corners" + std::to_string(piece + 1) + "of" +
                                                                std::to_string(kCornerParts)
                                                          : std::string("Walls"));
                         });

// The sweep's steps without drawing play the same game as with it: from the
// game's start through the menus into the planet and over its first corners
// and walls, the game's state (game_save's globals, rooms and instances with
// all their variables) is the same every fourth step either way, and so is
// the random generator's from the planet's start, where it is seeded (the
// title seeds it afresh). Nothing the draw events do is left out, and
// nothing the steps read comes from the pixels.
class DrawlessSweep : public ::testing::TestWithParam<int> {};

std::vector<size_t> SweepStates(int room, bool draw) {
    GameHost host;
    std::vector<size_t> states;
    bool inRoom = false;
    host.SetStepObserver([&](double, int32_t now) {
        const bool first = !inRoom && now == room;
        inRoom = inRoom || now == room;
        // The room's first step and every fourth (a state that parts stays parted).
        if (first || host.Steps() % 4 == 0)
            states.push_back(std::hash<std::string>{}(inRoom ? host.StateFingerprint() : host.SavedState()));
    });
    SweepScope scope;
    scope.corners = 2;
    scope.walls = 10;
    scope.draw = draw;
    SweepRoom(host, room, scope);
    EXPECT_EQ(host.Drawing(), draw);
    host.SetStepObserver(nullptr);
    host.Stop();
    return states;
}

TEST_P(DrawlessSweep, PlaysAsTheDrawnSweep) {
    const std::vector<size_t> drawn = SweepStates(GetParam(), true);
    const std::vector<size_t> drawless = SweepStates(GetParam(), false);
    ASSERT_GT(drawn.size(), 500u);
    ASSERT_EQ(drawless.size(), drawn.size());
    const auto differ = std::mismatch(drawn.begin(), drawn.end(), drawless.begin());
    EXPECT_TRUE(differ.first == drawn.end()) << "the states part at step " << (differ.first - drawn.begin() + 1) << " of "
                                             << drawn.size();
}

INSTANTIATE_TEST_SUITE_P(Planets, DrawlessSweep, kPlanets, PlanetName);

}  // namespace

}  // namespace hero_ledge_test
