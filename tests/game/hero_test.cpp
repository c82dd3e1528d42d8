// The hero on small test rooms packed with the real game's data and code: the
// game's staged data with three rooms swapped in (fixtures/hero): a floor
// between two walls (room 3), a pool of 16 x 16 water tiles (room 4) and a
// Jetpack shaft with a ceiling (room 5). The rooms hold no in-game
// controller, so nothing pauses the hero. Each test starts the game, goes
// through the title and enters a room with the globals it needs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "gamepack/source_folder.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"

RValue* lwl_Script_scr_remap_gamepads(CInstance*, CInstance*, RValue*, int32_t, RValue**);

namespace hero_test {

namespace {

using game_test::DrawCall;
using game_test::GameHost;
namespace fs = std::filesystem;

constexpr int kFloorRoom = 3, kPoolRoom = 4, kShaftRoom = 5;
constexpr int kRight = 39, kLeft = 37, kUp = 38, kDown = 40;

class HeroTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("zivuzo_hero_" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir);
        const fs::path stage = s_dir / "stage";
        fs::copy(ZIVUZO_GAME_STAGE, stage, fs::copy_options::recursive);
        for (const auto& room : fs::directory_iterator(std::string(ZIVUZO_TEST_SOURCE_DIR) + "/fixtures/hero"))
            fs::copy_file(room.path(), stage / "rooms" / room.path().filename(), fs::copy_options::overwrite_existing);
        s_game = (s_dir / "hero.ios").string();
        std::string error;
        s_packed = gamepack::PackFolder(stage.string(), s_game, error);
        if (!s_packed) s_error = error;
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    void SetUp() override {
        ASSERT_TRUE(s_packed) << s_error;
        GameHost::Options o;
        o.game = s_game;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        // The pads' button and axis layout, as the input-mode object keeps it.
        game_script::Run(lwl_Script_scr_remap_gamepads, {});
    }
    void TearDown() override { host.Stop(); }

    static void SetGlobalAt(const char* name, int index, double value) {
        RValue v = RValue_MakeReal(value);
        Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
    }
    // Into a test room afresh with a tool equipped and sounds on.
    void Enter(int room, int tool = -1) {
        host.GotoRoom(room);
        ASSERT_EQ(host.Room(), room);
        host.SetGlobal("equip", tool);
        host.SetGlobal("fx_volume", 1);
        host.SetGlobal("hero_color", 255);
        host.ClearLogs();
    }
    CInstance* Hero() const {
        auto v = host.Instances(game_idx::obj_hero);
        return v.empty() ? nullptr : v.front();
    }
    double H(const char* name) const { return GameHost::Var(Hero(), name); }
    int Plays(int sound) const {
        int n = 0;
        for (const auto& a : host.AudioOps("play"))
            if (a.target == sound) ++n;
        return n;
    }

    GameHost host;
    static fs::path s_dir;
    static std::string s_game, s_error;
    static bool s_packed;
};
fs::path HeroTest::s_dir;
std::string HeroTest::s_game, HeroTest::s_error;
bool HeroTest::s_packed = false;

// A per-step model of the free fall (friction 0, gravity 0.9 down), in the
// engine's single precision.
TEST_F(HeroTest, FreeFallStepByStepThenOneContactLandingAndOneLandSound) {
    Enter(kFloorRoom);
    ASSERT_NE(Hero(), nullptr);
    float y = 96, v = 0;
    for (int s = 0; s < 14; ++s) {
        host.Step();
        v += 0.9f;
        y += v;
        ASSERT_EQ(static_cast<float>(H("vspeed")), v) << "step " << s;
        ASSERT_EQ(static_cast<float>(H("y")), y) << "step " << s;
        EXPECT_FLOAT_EQ(H("gravity"), 0.9);
        EXPECT_EQ(H("friction"), 0);
        EXPECT_EQ(H("gravity_direction"), 270);
    }
    // The 14th fall would reach the floor (top 224; the hero's feet are its
    // 24th row): put back at 190.5, moved 8 pixels down by the contact move,
    // stopped.
    ASSERT_FLOAT_EQ(y, 190.5f);
    host.Step();
    EXPECT_FLOAT_EQ(H("y"), 198.5);
    EXPECT_EQ(H("vspeed"), 0);
    EXPECT_EQ(H("hspeed"), 0);
    // The landing sound is held paused (a paused sound still counts as
    // playing), so that it still plays at the second contact however slowly
    // a loaded machine runs the steps between.
    ASSERT_EQ(Plays(game_idx::snd_land), 1);
    host.Call("audio_pause_sound", {static_cast<double>(game_idx::snd_land)});
    // Still free below: one more fall of 0.9, then a contact move of 1 pixel.
    host.Step();
    EXPECT_FLOAT_EQ(H("y"), 199.4);
    host.Step();
    EXPECT_FLOAT_EQ(H("y"), 200.4);
    EXPECT_EQ(H("vspeed"), 0);
    host.Step(20);
    EXPECT_FLOAT_EQ(H("y"), 200.4);
    EXPECT_EQ(H("gravity"), 0);
    EXPECT_EQ(H("vspeed"), 0);
    // Two contacts, one landing sound (it still plays at the second).
    ASSERT_EQ(Plays(game_idx::snd_land), 1);
    for (const auto& a : host.AudioOps("play"))
        if (a.target == game_idx::snd_land) {
            EXPECT_EQ(a.priority, 1);
            EXPECT_FALSE(a.loop);
        }
}

TEST_F(HeroTest, LandingIsSilentWithEffectsOff) {
    Enter(kFloorRoom);
    host.SetGlobal("fx_volume", 0);
    host.Step(30);
    EXPECT_FLOAT_EQ(H("y"), 200.4);
    EXPECT_EQ(Plays(game_idx::snd_land), 0);
}

// Walking: 5 px a step (0.25 frames a step) facing 108 or 107, stopping
// short of a wall; the Speed Boots take 15 px with a 5-px fallback; a
// standing hero shows frame 0.
TEST_F(HeroTest, WalkingStepsFacingAndTheSpeedBoots) {
    Enter(kFloorRoom);
    host.Step(20);
    ASSERT_FLOAT_EQ(H("y"), 200.4);
    EXPECT_EQ(H("image_speed"), 0);
    EXPECT_EQ(H("image_index"), 0);
    host.KeyDown(kRight);
    host.Step();
    EXPECT_EQ(H("x"), 53);
    EXPECT_EQ(H("sprite_index"), game_idx::spr_hero_right);
    EXPECT_EQ(H("image_speed"), 0.25);
    host.KeyUp(kRight);
    host.KeyDown(kLeft);
    host.Step(2);
    EXPECT_EQ(H("x"), 43);
    EXPECT_EQ(H("sprite_index"), game_idx::spr_hero_left);
    host.KeyUp(kLeft);
    host.Step();
    EXPECT_EQ(H("x"), 43);
    EXPECT_EQ(H("image_speed"), 0);
    EXPECT_EQ(H("image_index"), 0);
    // Left into the wall (column 0, right edge 16): 13 is the last free 5-px
    // step (the hero's box, his boots' width, starts at his fifth column);
    // facing turns anyway.
    host.KeyDown(kLeft);
    host.Step(10);
    host.KeyUp(kLeft);
    EXPECT_EQ(H("x"), 13);
    host.KeyDown(kRight);
    host.Step();
    host.KeyUp(kRight);
    EXPECT_EQ(H("x"), 18);
    // Speed Boots toward the right wall (column 19, left edge 304; the
    // hero's box ends at his 12th column): 15 px steps to 288, from where
    // neither a 15-px nor a 5-px step is free.
    host.SetGlobal("equip", 10);
    host.KeyDown(kRight);
    std::vector<double> xs;
    for (int s = 0; s < 20; ++s) {
        host.Step();
        xs.push_back(H("x"));
    }
    host.KeyUp(kRight);
    std::vector<double> expected;
    for (double x = 33; x <= 288; x += 15) expected.push_back(x);
    while (expected.size() < xs.size()) expected.push_back(288);
    EXPECT_EQ(xs, expected);
    EXPECT_EQ(H("image_speed"), 1);
    EXPECT_FLOAT_EQ(H("y"), 200.4);
}

// Dirt clumps, cracked rocks and crates are kinds of ground: a hero falling
// onto one lands on its top and stays there, and walking into one stops him
// short of it (a crate with ground behind it; a free one is pushed).
TEST_F(HeroTest, DirtRockAndCratesStopTheHeroAsGroundDoes) {
    for (int kind : {game_idx::obj_hard_dirt, game_idx::obj_cracked_rock, game_idx::obj_cube}) {
        SCOPED_TRACE(kind);
        Enter(kFloorRoom);
        auto make = [&](int object, double x, double y) { host.Call("instance_create", {x, y, double(object)}); };
        make(kind, 48, 208);  // on the floor, under the hero
        make(kind, 112, 208);
        make(game_idx::obj_ground, 128, 208);
        host.Step(30);
        EXPECT_EQ(H("bbox_bottom"), 207);
        EXPECT_EQ(H("vspeed"), 0);
        const double y = H("y");
        host.Step(30);
        EXPECT_EQ(H("y"), y);
        // Right: off the block onto the floor, then up to the second one.
        host.KeyDown(kRight);
        host.Step(30);
        host.KeyUp(kRight);
        host.Step();
        EXPECT_EQ(H("x"), 98);  // the next 5-px step would touch 112
        EXPECT_EQ(H("bbox_bottom"), 223);
        EXPECT_EQ(host.Instances(kind).size(), 2u);
    }
}

// Held jump: take-off -8 from the ground, then -1 for each held rising step
// before gravity's 0.9, at most eight times; a one-step press gives the
// take-off only.
TEST_F(HeroTest, HeldJumpBoostsAndAOneStepJump) {
    for (int held : {40, 1}) {
        SCOPED_TRACE(held);
        Enter(kFloorRoom);
        host.Step(20);
        ASSERT_FLOAT_EQ(H("y"), 200.4);
        host.KeyDown(kUp);
        host.Step();
        EXPECT_EQ(H("vspeed"), -8);  // no gravity in the take-off step: the hero was on the ground
        EXPECT_EQ(H("extra_jump"), 0);
        EXPECT_FLOAT_EQ(H("y"), 192.4);
        if (held == 1) host.KeyUp(kUp);
        std::vector<double> extra;
        double v = H("vspeed");
        for (int s = 0; s < 12; ++s) {
            host.Step();
            const bool boosted = held > 1 && s < 8;
            EXPECT_NEAR(H("vspeed"), v + (boosted ? -1 : 0) + 0.9, 1e-4) << s;
            v = H("vspeed");
            extra.push_back(H("extra_jump"));
        }
        host.KeyUp(kUp);
        if (held > 1)
            EXPECT_EQ(extra, (std::vector<double>{0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1, 1, 1, 1, 1}));
        else
            EXPECT_EQ(extra, std::vector<double>(12, 0));
        host.Step(80);
        EXPECT_EQ(H("vspeed"), 0);
        EXPECT_NEAR(H("y"), 200, 0.5);
    }
}

// In water without the Oxygen Mask the hero sinks at most 3 a step and then
// rises: friction 0.1 first, then gravity 0.2 upward.
TEST_F(HeroTest, WaterWithoutTheMaskCapsSinkingAtThreeThenRises) {
    Enter(kPoolRoom);
    int entered = -1;
    for (int s = 0; s < 40 && entered < 0; ++s) {
        host.Step();
        if (H("gravity_direction") == 90) entered = s;
    }
    ASSERT_GE(entered, 0);
    EXPECT_EQ(H("vspeed"), 3);  // it came in faster
    EXPECT_FLOAT_EQ(H("gravity"), 0.2);
    EXPECT_FLOAT_EQ(H("friction"), 0.1);
    EXPECT_EQ(H("extra_jump"), 1);
    EXPECT_FLOAT_EQ(H("image_speed"), 0.3);
    // While the point 8 px below the origin is still above the surface (y 96)
    // the movement step keeps gravity 0.9 down with no friction; below it the
    // water's friction 0.1 comes off the speed first, then its gravity 0.2 up.
    double v = 3;
    bool rose = false;
    for (int s = 0; s < 30; ++s) {
        const double y0 = H("y");
        host.Step();
        const double slowed = v > 0 ? std::max(0.0, v - 0.1) : std::min(0.0, v + 0.1);
        const double expect = y0 + 8 < 96 ? v + 0.9 : slowed - 0.2;
        EXPECT_NEAR(H("y") - y0, expect, 1e-4) << s;
        EXPECT_NEAR(H("vspeed"), std::min(expect, 3.0), 1e-4) << s;
        v = H("vspeed");
        rose = rose || v < 0;
    }
    EXPECT_TRUE(rose);
}

// With the mask: sinking at most 2, down held swims at 2, up held at -2,
// breath bubbles every 20 steps after the first 30.
TEST_F(HeroTest, WaterWithTheMaskSinksSlowlyAndSwimsUpAndDown) {
    Enter(kPoolRoom, 2);
    int entered = -1;
    for (int s = 0; s < 40 && entered < 0; ++s) {
        host.Step();
        if (GameHost::Var(Hero(), "alarm", 2) > 0) entered = s;
    }
    ASSERT_GE(entered, 0);
    EXPECT_EQ(H("vspeed"), 2);
    EXPECT_EQ(H("gravity_direction"), 270);
    EXPECT_FLOAT_EQ(H("gravity"), 0.2);
    EXPECT_EQ(H("bubble"), 1);
    // Sinking: never faster than 2 after the water's handler.
    while (H("y") < 100) {
        host.Step();
        EXPECT_LE(H("vspeed"), 2);
    }
    // Down held: 2 a step (the motion adds gravity's 0.2 after friction's 0.1).
    host.KeyDown(kDown);
    for (int s = 0; s < 15; ++s) {
        const double y0 = H("y");
        host.Step();
        EXPECT_EQ(H("vspeed"), 2);
        EXPECT_NEAR(H("y") - y0, 2.1, 1e-4);
    }
    host.KeyUp(kDown);
    // Up held, deep enough for water 2 px above the origin: -2.
    host.KeyDown(kUp);
    for (int s = 0; s < 3; ++s) {
        const double y0 = H("y");
        host.Step();
        EXPECT_EQ(H("vspeed"), -2);
        if (s > 0) {
            EXPECT_NEAR(H("y") - y0, -1.7, 1e-4);
        }
    }
    host.KeyUp(kUp);
    // A bubble 30 steps after the first contact, then every 20: each made 8 px
    // right of the hero (its xstart: it rises and zig-zags from there) with one
    // bubbling sound.
    std::set<double> seen;
    for (CInstance* b : host.Instances(game_idx::obj_bubble)) seen.insert(GameHost::Var(b, "id"));
    int made = 0;
    for (int s = 0; s < 30; ++s) {
        const int plays = Plays(game_idx::snd_bubble);
        host.Step();
        int fresh = 0;
        for (CInstance* b : host.Instances(game_idx::obj_bubble)) {
            if (!seen.insert(GameHost::Var(b, "id")).second) continue;
            ++fresh;
            EXPECT_EQ(GameHost::Var(b, "xstart"), 208);
        }
        EXPECT_EQ(Plays(game_idx::snd_bubble) - plays, fresh) << s;
        made += fresh;
    }
    EXPECT_GE(made, 1);
}

TEST_F(HeroTest, WaterLocksSevenToolsUntilTheHeroIsOut) {
    Enter(kPoolRoom, 6);
    for (int t = 0; t < 20; ++t) SetGlobalAt("gear", t, 1);
    host.SetGlobal("equip", 17);
    host.Step(40);
    EXPECT_EQ(host.Global("equip"), -1);
    for (int t = 0; t < 20; ++t) {
        const bool locked = t == 6 || t == 0 || t == 11 || t == 12 || t == 17 || t == 8 || t == 16;
        EXPECT_EQ(host.Global("gear", t), locked ? -1 : 1) << t;
    }
    host.GotoRoom(kFloorRoom);
    host.Step();
    for (int t = 0; t < 20; ++t) EXPECT_EQ(host.Global("gear", t), 1) << t;
}

// Jetpack: up held rises at 5 (2 when only 2 px are free), down held sinks
// at 5 (2 near the floor), release hovers; a descending elevator stops all of
// it, a rising one does not.
TEST_F(HeroTest, JetpackRisesAndSinksAtFixedSpeedsAndStopsOverADescendingElevator) {
    Enter(kShaftRoom, 6);
    host.Step(2);
    ASSERT_EQ(H("y"), 440);
    host.KeyDown(kUp);
    std::vector<double> ys;
    for (int s = 0; s < 90; ++s) {
        host.Step();
        ys.push_back(H("y"));
        EXPECT_EQ(H("gravity"), 0);
    }
    host.KeyUp(kUp);
    // 5 px steps from 440 to 15: the ceiling's bottom row is 15 and the
    // helmet starts on the hero's second row; then stopped there.
    EXPECT_EQ(ys[0], 435);
    EXPECT_EQ(ys[83], 20);
    EXPECT_EQ(ys[84], 15);
    EXPECT_EQ(ys.back(), 15);
    EXPECT_EQ(H("vspeed"), 0);
    // Only 2 px free above: -2.
    GameHost::SetVar(Hero(), "y", 18);
    host.KeyDown(kUp);
    host.Step();
    EXPECT_EQ(H("vspeed"), -2);
    EXPECT_EQ(H("y"), 16);
    host.KeyUp(kUp);
    host.Step();
    EXPECT_EQ(H("vspeed"), 0);  // released with 5 px free below: hovers
    host.Step(5);
    EXPECT_EQ(H("y"), 16);
    host.KeyDown(kDown);
    host.Step();
    EXPECT_EQ(H("vspeed"), 5);
    EXPECT_EQ(H("y"), 21);
    host.KeyUp(kDown);
    host.Step();
    EXPECT_EQ(H("vspeed"), 0);
    EXPECT_EQ(H("y"), 21);
    // Only 2 px free below (the floor's top is 464): 2.
    GameHost::SetVar(Hero(), "y", 437);
    host.KeyDown(kDown);
    host.Step();
    EXPECT_EQ(H("vspeed"), 2);
    EXPECT_EQ(H("y"), 439);
    host.KeyUp(kDown);
    host.Step();
    EXPECT_EQ(H("vspeed"), 0);
    // A descending elevator anywhere in the room: nothing moves the hero.
    const double elevator = host.CallAsGame("instance_create", {16, 200, game_idx::obj_elevader}, Hero());
    ASSERT_GT(elevator, 100000);
    // The elevator's own step stops it without a rider, after the hero's
    // step has seen it: it is set descending again before every step.
    CInstance* lift = host.Find(static_cast<int32_t>(elevator));
    auto descendingSteps = [&](int n) {
        for (int s = 0; s < n; ++s) {
            GameHost::SetVar(lift, "vspeed", 5);
            host.Step();
        }
    };
    const double y1 = H("y");
    host.KeyDown(kDown);
    descendingSteps(3);
    EXPECT_EQ(H("y"), y1);
    host.KeyUp(kDown);
    host.KeyDown(kUp);
    descendingSteps(3);
    EXPECT_EQ(H("y"), y1);
    host.KeyUp(kUp);
    GameHost::SetVar(host.Find(static_cast<int32_t>(elevator)), "vspeed", -5);
    host.KeyDown(kUp);
    host.Step();
    EXPECT_EQ(H("y"), y1 - 5);
    host.KeyUp(kUp);
}

// The exhaust streams and snd_jetpack loops while the Jetpack is equipped;
// leaving the room destroys the spark system and stops the sound.
TEST_F(HeroTest, JetpackExhaustAndSoundAreReleasedAtRoomEnd) {
    Enter(kShaftRoom, 6);
    host.Step(3);
    const double system = H("pt_spark");
    EXPECT_GT(host.Call("part_particles_count", {system}), 0);
    int loops = 0;
    for (const auto& a : host.AudioOps("play"))
        if (a.target == game_idx::snd_jetpack) {
            EXPECT_TRUE(a.loop);
            ++loops;
        }
    EXPECT_EQ(loops, 1);
    // The hero's room end alone (the global controller frees every system at
    // room end too, so it is run here by itself first).
    host.ClearLogs();
    host.CallAsGame("event_perform", {7, 5}, Hero());
    EXPECT_EQ(host.Call("part_system_exists", {system}), 0);
    bool stopped = false;
    for (const auto& a : host.AudioOps("stop")) stopped = stopped || a.target == game_idx::snd_jetpack;
    EXPECT_TRUE(stopped);
    // And by leaving the room.
    Enter(kShaftRoom, 6);
    host.Step(3);
    host.ClearLogs();
    host.GotoRoom(kFloorRoom);
    stopped = false;
    for (const auto& a : host.AudioOps("stop")) stopped = stopped || a.target == game_idx::snd_jetpack;
    EXPECT_TRUE(stopped);
}

// The Shrinking Device put away: scale 1 and 15 px up, once.
TEST_F(HeroTest, UnshrinkingRestoresScaleOneAndLiftsFifteenPixelsOnce) {
    Enter(kFloorRoom);
    host.Step(20);
    ASSERT_FLOAT_EQ(H("y"), 200.4);
    GameHost::SetVar(Hero(), "image_xscale", 0.4);
    GameHost::SetVar(Hero(), "image_yscale", 0.4);
    host.Step();
    EXPECT_EQ(H("image_xscale"), 1);
    EXPECT_EQ(H("image_yscale"), 1);
    // The shrunk hero was free below, so gravity was on for this step's motion.
    EXPECT_FLOAT_EQ(H("y"), 200.4f - 15 + 0.9f);
    host.Step();
    EXPECT_FLOAT_EQ(H("y"), 200.4f - 15 + 0.9f + 1.8f);  // falling, not lifted again
}

// Touching a ceiling while rising slowly (less than 3 a step) moves the hero
// 2 px down after the contact move; rising faster it stays at the contact.
TEST_F(HeroTest, CeilingContactMovesASlowRiserTwoPixelsDown) {
    const struct {
        double vspeed, y;
    } cases[] = {{-2, 17}, {-4, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vspeed);
        Enter(kShaftRoom, 6);  // no gravity; nothing held keeps the speed
        host.Call("audio_stop_sound", {game_idx::snd_land});
        host.Step();
        GameHost::SetVar(Hero(), "y", 16);
        GameHost::SetVar(Hero(), "vspeed", c.vspeed);
        host.Step();
        EXPECT_EQ(H("y"), c.y);
        EXPECT_EQ(H("vspeed"), 0);
        EXPECT_EQ(Plays(game_idx::snd_land), 1);
    }
}

// The draw event: afterimages of the Speed Boots, the hero in its suit's
// colour, the held tool by facing, the cloak's alpha from the next frame.
TEST_F(HeroTest, DrawLogShowsSuitTintHeldToolAfterimagesAndCloak) {
    Enter(kFloorRoom);
    host.Step(20);
    auto heroDraws = [&] {
        std::vector<DrawCall> out;
        for (const auto& d : host.Draws("draw_sprite_ext"))
            if (d.object == game_idx::obj_hero) out.push_back(d);
        return out;
    };
    host.ClearLogs();
    host.Step();
    auto d = heroDraws();
    ASSERT_EQ(d.size(), 1u);  // no tool: the hero alone
    EXPECT_EQ(d[0].sprite, game_idx::spr_hero_right);
    EXPECT_EQ(d[0].colour, 255);
    EXPECT_EQ(d[0].alpha, 1);
    EXPECT_FLOAT_EQ(d[0].x, 48);
    EXPECT_FLOAT_EQ(d[0].y, 200.4);
    for (const auto& drawn : host.Draws("default")) EXPECT_NE(drawn.object, game_idx::obj_hero);

    // Held tools, facing right then left: sprite, frame, offset.
    struct Held {
        int tool, sprite, frame;
        double dx, dy;
    };
    const Held right[] = {{1, 82, 0, 5, -1},   {2, 79, 1, 5, 0},    {3, 84, 1, 9, 6},  {6, 88, 1, 0, 0},
                          {7, 89, 0, 8, 0},    {13, 95, 1, 11, -2}, {14, 97, 1, 10, 5}, {15, 100, 1, 10, 1}};
    const Held left[] = {{1, 82, 0, -5, -1},  {2, 79, 0, 3, 0},     {3, 84, 0, -3, 6}, {6, 88, 0, 0, 0},
                         {7, 89, 0, 8, 0},    {13, 95, 0, -12, -2}, {14, 97, 0, -4, 5}, {15, 100, 0, -12, 1}};
    for (int facing = 0; facing < 2; ++facing) {
        GameHost::SetVar(Hero(), "sprite_index", facing == 0 ? game_idx::spr_hero_right : game_idx::spr_hero_left);
        for (const Held& h : facing == 0 ? right : left) {
            SCOPED_TRACE(h.tool);
            host.SetGlobal("equip", h.tool);
            host.ClearLogs();
            host.Step();
            d = heroDraws();
            ASSERT_EQ(d.size(), 2u);
            EXPECT_EQ(d[1].sprite, h.sprite);
            EXPECT_EQ(d[1].args[1], h.frame);
            EXPECT_NEAR(d[1].x - H("x"), h.dx, 1e-4);
            EXPECT_NEAR(d[1].y - H("y"), h.dy, 1e-4);
            EXPECT_EQ(d[1].colour, 0xFFFFFF);
            EXPECT_EQ(d[1].alpha, 1);
        }
    }
    // Another sprite: only the shield has no facing test.
    GameHost::SetVar(Hero(), "sprite_index", game_idx::spr_hero_right);
    host.SetGlobal("equip", -1);
    host.Step();

    // The Speed Boots walking: afterimages 30 px (0.2) and 15 px (0.5)
    // behind, then the hero, then the boots on the hero's frame.
    host.SetGlobal("equip", 10);
    host.KeyDown(kRight);
    host.Step();
    host.ClearLogs();
    host.Step();
    host.KeyUp(kRight);
    d = heroDraws();
    ASSERT_EQ(d.size(), 4u);
    const double x = H("x");
    EXPECT_FLOAT_EQ(d[0].x, x - 30);
    EXPECT_EQ(d[0].alpha, 0.2);
    EXPECT_FLOAT_EQ(d[1].x, x - 15);
    EXPECT_EQ(d[1].alpha, 0.5);
    EXPECT_EQ(d[0].colour, 255);
    EXPECT_EQ(d[1].colour, 255);
    EXPECT_FLOAT_EQ(d[2].x, x);
    EXPECT_EQ(d[3].sprite, 93);
    EXPECT_EQ(d[3].args[1], -1);
    // Standing: no afterimage.
    host.ClearLogs();
    host.Step();
    EXPECT_EQ(heroDraws().size(), 2u);

    // The cloak: drawn once more at its old opacity, then at 0.25, no tool sprite.
    host.SetGlobal("equip", 5);
    host.ClearLogs();
    host.Step();
    d = heroDraws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].alpha, 1);
    EXPECT_EQ(H("image_alpha"), 0.25);
    host.ClearLogs();
    host.Step();
    d = heroDraws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].alpha, 0.25);
    host.SetGlobal("equip", -1);
    host.Step();
    EXPECT_EQ(H("image_alpha"), 1);
}

// The shield freezes the collision mask; other tools make it follow the sprite.
TEST_F(HeroTest, TheShieldKeepsTheMaskTheHeroHadWhenItWasEquipped) {
    Enter(kFloorRoom);
    host.Step(20);
    EXPECT_EQ(H("mask_index"), game_idx::spr_hero_right);
    host.SetGlobal("equip", 7);
    host.KeyDown(kLeft);
    host.Step(2);
    host.KeyUp(kLeft);
    EXPECT_EQ(H("sprite_index"), game_idx::spr_hero_left);
    EXPECT_EQ(H("mask_index"), game_idx::spr_hero_right);
    host.SetGlobal("equip", -1);
    host.Step();
    EXPECT_EQ(H("mask_index"), game_idx::spr_hero_left);
}

// A virtual pad through the real controller feed: the d-pad and the stick
// walk the hero (the pad becoming cur_gp), face button 1 jumps in gamepad mode.
TEST_F(HeroTest, AVirtualPadWalksAndJumps) {
    const int pad = host.AttachPad();
    ASSERT_GE(pad, 0);
    Enter(kFloorRoom);
    host.SetGlobal("input_mode", 1);  // the global controller keeps gamepad_go from it
    host.Step(20);
    ASSERT_FLOAT_EQ(H("y"), 200.4);
    host.SetPadButton(pad, game_test::kPadRight, true);
    host.Step(2);
    host.SetPadButton(pad, game_test::kPadRight, false);
    EXPECT_EQ(H("x"), 58);
    EXPECT_EQ(H("sprite_index"), game_idx::spr_hero_right);
    EXPECT_EQ(H("cur_gp"), 0);
    host.SetPadAxis(pad, game_test::kPadLeftX, -0.5);
    host.Step();
    EXPECT_EQ(H("x"), 53);
    EXPECT_EQ(H("sprite_index"), game_idx::spr_hero_left);
    EXPECT_NE(H("image_speed"), 0);
    host.SetPadAxis(pad, game_test::kPadLeftX, 0.2);  // inside the dead zone
    host.Step();
    EXPECT_EQ(H("x"), 53);
    EXPECT_EQ(H("image_speed"), 0);
    host.SetPadAxis(pad, game_test::kPadLeftX, 0);
    host.SetPadButton(pad, game_test::kPadA, true);
    host.Step();
    EXPECT_EQ(H("vspeed"), -8);
    EXPECT_EQ(H("was_going_up"), 1);
    host.Step();
    EXPECT_NEAR(H("vspeed"), -8.1, 1e-4);  // held: boosted
    host.SetPadButton(pad, game_test::kPadA, false);
    // Out of gamepad mode face button 1 does not jump.
    host.Step(80);
    host.SetGlobal("input_mode", 0);
    host.Step();
    host.SetPadButton(pad, game_test::kPadA, true);
    host.Step();
    EXPECT_EQ(H("vspeed"), 0);
    host.SetPadButton(pad, game_test::kPadA, false);
}

// Keyboard codes: D and keypad 6 walk right, A and keypad 4 left, W and
// keypad 8 jump; both sideways keys together walk right.
TEST_F(HeroTest, EveryWalkingAndJumpKey) {
    Enter(kFloorRoom);
    host.Step(20);
    const struct {
        std::vector<int> keys;
        double dx;
        bool jumps;
    } cases[] = {{{68}, 5, false}, {{102}, 5, false}, {{65}, -5, false}, {{100}, -5, false},
                 {{kLeft, kRight}, 5, false}, {{87}, 0, true}, {{104}, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys[0]);
        host.Step(80);
        const double x0 = H("x");
        for (int k : c.keys) host.KeyDown(k);
        host.Step();
        for (int k : c.keys) host.KeyUp(k);
        EXPECT_EQ(H("x") - x0, c.dx);
        EXPECT_EQ(H("vspeed"), c.jumps ? -8 : 0);
    }
}

// Alarms: 0 ends the discovery box and with all 38 species saves JobDone
// and asks the controller for remark 7; 3 and 6 ask for 9 and 12; 5 stops
// the pads' motors in gamepad mode; the Fat Lip guard from species 7.
TEST_F(HeroTest, AlarmsAndTheFatLipGuard) {
    Enter(kFloorRoom);
    EXPECT_EQ(H("fat_lip_collide"), 1);
    SetGlobalAt("species_got", 8, 1);
    Enter(kFloorRoom);
    EXPECT_EQ(H("fat_lip_collide"), 0);
    const double control = host.CallAsGame("instance_create", {0, 0, game_idx::obj_control}, Hero());
    CInstance* c = host.Find(static_cast<int32_t>(control));
    ASSERT_NE(c, nullptr);
    GameHost::SetVar(c, "text", 0);
    GameHost::SetVar(Hero(), "species_find", 1);
    SetGlobalAt("species_got", 0, 37);
    host.CallAsGame("event_perform", {2, 0}, Hero());
    EXPECT_EQ(H("species_find"), 0);
    EXPECT_EQ(GameHost::Var(c, "text"), 0);
    SetGlobalAt("species_got", 0, 38);
    host.CallAsGame("event_perform", {2, 0}, Hero());
    EXPECT_EQ(GameHost::Var(c, "text"), 7);
    const auto slot = GameHost::DecodeSaveFile(host.GameSaveFolder() /
                                               ("Voidtrekker_Save_" + std::to_string(static_cast<int>(host.Global("profile")))));
    ASSERT_TRUE(slot.count("species"));
    EXPECT_EQ(slot.at("species").at("JobDone"), "1");
    host.CallAsGame("event_perform", {2, 3}, Hero());
    EXPECT_EQ(GameHost::Var(c, "text"), 9);
    host.CallAsGame("event_perform", {2, 6}, Hero());
    EXPECT_EQ(GameHost::Var(c, "text"), 12);
    // Alarm 1 and 7 end the shovel's offset and the tool pause.
    GameHost::SetVar(Hero(), "shoff", 6);
    GameHost::SetVar(Hero(), "can_shoot_laser", 0);
    host.CallAsGame("event_perform", {2, 1}, Hero());
    host.CallAsGame("event_perform", {2, 7}, Hero());
    EXPECT_EQ(H("shoff"), 0);
    EXPECT_EQ(H("can_shoot_laser"), 1);
}

TEST_F(HeroTest, AlarmFiveStopsEveryPadsMotorsInGamepadMode) {
    const int pad = host.AttachPad();
    ASSERT_GE(pad, 0);
    Enter(kFloorRoom);
    host.Step();
    host.CallAsGame("gamepad_set_vibration", {0, 1, 1}, Hero());
    host.SetGlobal("input_mode", 0);
    host.Step();
    host.CallAsGame("event_perform", {2, 5}, Hero());
    host.Step();
    ASSERT_FALSE(host.RumbleLog().empty());
    EXPECT_EQ(host.RumbleLog().back().left, 1);
    host.SetGlobal("input_mode", 1);
    host.Step();
    host.CallAsGame("event_perform", {2, 5}, Hero());
    host.Step();
    EXPECT_EQ(host.RumbleLog().back().left, 0);
    EXPECT_EQ(host.RumbleLog().back().right, 0);
}

// Fire within 200 px starts its crackle, looped; beyond 200 a playing one stops.
TEST_F(HeroTest, FireCrackleStartsNearAFireAndStopsFarFromIt) {
    Enter(kFloorRoom);
    host.Step(20);
    const double fire = host.CallAsGame("instance_create", {H("x") + 100, H("y") + 16, game_idx::obj_fire}, Hero());
    ASSERT_GT(fire, 100000);
    host.Step();
    ASSERT_EQ(Plays(game_idx::snd_fire), 1);
    for (const auto& a : host.AudioOps("play")) {
        if (a.target == game_idx::snd_fire) {
            EXPECT_TRUE(a.loop);
        }
    }
    host.Step(3);
    EXPECT_EQ(Plays(game_idx::snd_fire), 1);  // still playing: not started again
    GameHost::SetVar(host.Find(static_cast<int32_t>(fire)), "x", H("x") + 600);
    host.ClearLogs();
    host.Step();
    bool stopped = false;
    for (const auto& a : host.AudioOps("stop")) stopped = stopped || a.target == game_idx::snd_fire;
    EXPECT_TRUE(stopped);
}

// The Jetpack on a pad's stick in gamepad mode: up past -0.5 rises every
// step, between -0.5 and -0.25 nothing new happens, past -0.25 the rise ends
// once (hover); down past 0.5 sinks. Keyboard right and pad left in one step
// walk right and then left.
TEST_F(HeroTest, JetpackOnAPadStickAndKeyboardAgainstPad) {
    const int pad = host.AttachPad();
    ASSERT_GE(pad, 0);
    Enter(kShaftRoom, 6);
    host.SetGlobal("input_mode", 1);
    host.Step(2);
    host.SetPadAxis(pad, game_test::kPadLeftY, -0.6);
    host.Step(3);
    EXPECT_EQ(H("vspeed"), -5);
    EXPECT_EQ(H("was_going_up"), 1);
    EXPECT_EQ(H("y"), 425);
    host.SetPadAxis(pad, game_test::kPadLeftY, -0.3);
    host.Step(2);
    EXPECT_EQ(H("vspeed"), -5);  // still rising: neither start nor end
    EXPECT_EQ(H("y"), 415);
    host.SetPadAxis(pad, game_test::kPadLeftY, -0.2);
    host.Step();
    EXPECT_EQ(H("vspeed"), 0);
    EXPECT_EQ(H("was_going_up"), 0);
    EXPECT_EQ(H("y"), 415);
    host.SetPadAxis(pad, game_test::kPadLeftY, 0.6);
    host.Step();
    EXPECT_EQ(H("vspeed"), 5);
    EXPECT_EQ(H("was_going_down"), 1);
    host.SetPadAxis(pad, game_test::kPadLeftY, 0);
    host.Step();
    EXPECT_EQ(H("vspeed"), 0);
    EXPECT_EQ(H("was_going_down"), 0);
    // Keyboard right, then the pad's left, in one step.
    const double x0 = H("x");
    host.KeyDown(kRight);
    host.SetPadButton(pad, game_test::kPadLeft, true);
    host.Step();
    host.KeyUp(kRight);
    host.SetPadButton(pad, game_test::kPadLeft, false);
    EXPECT_EQ(H("x"), x0);
    EXPECT_EQ(H("sprite_index"), game_idx::spr_hero_left);
}

}  // namespace

}  // namespace hero_test
