// Hazards, remark zones and scenery on small test rooms packed with the real
// game's data and code: the five planet rooms are swapped for one layout (a
// 1280 x 720 room, a 480 x 270 view, a floor along the bottom and the hero at
// (200, 100)), written by the suite. Objects are made where a test needs them.
// Kills go to a recorder in place of the hero-kill sequence, so each test sees
// which hazard asked for a kill, with which respawn point and speed reset.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game/objects/hazards.h"
#include "game_host.h"
#include "game_script_call.h"
#include "gamepack/source_folder.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"

RValue* lwl_Script_scr_remap_gamepads(CInstance*, CInstance*, RValue*, int32_t, RValue**);

namespace {

using game_test::GameHost;
namespace fs = std::filesystem;

struct Kill {
    double x, y;
    bool reset;
};
std::vector<Kill> g_kills;
double Number(const lwl::Value& v) { return v.kind() == VALUE_REAL ? v.real() : NAN; }
void RecordKill(const lwl::Value& rx, const lwl::Value& ry, bool reset) { g_kills.push_back({Number(rx), Number(ry), reset}); }

constexpr int kFloorTop = 704;

class HazardsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("zivuzo_hazards_" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir);
        const fs::path stage = s_dir / "stage";
        fs::copy(ZIVUZO_GAME_STAGE, stage, fs::copy_options::recursive);
        const char* names[] = {"rm_planet_1", "rm_planet_2", "rm_planet_3", "rm_planet_4", "rm_planet_5"};
        for (int r = 0; r < 5; ++r) {
            std::ofstream f(stage / "rooms" / ("0" + std::to_string(r + 3) + "_" + names[r] + ".room"));
            f << "room " << names[r] << "\nsize 1280 720\nspeed 60\ncolour #203040\n"
              << "view 0 0 0 480 270 0 0 480 270\nlegend\n# obj_ground\ngrid\n";
            for (int row = 0; row < 45; ++row) f << std::string(80, row == 44 ? '#' : '.') << "\n";
            f << "end\nplace obj_hero 200 100\n";
        }
        s_game = (s_dir / "hazards.ios").string();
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
        // The pads' layout arrays, as the input-mode object keeps them (the
        // controller's pointer reads them).
        game_script::Run(lwl_Script_scr_remap_gamepads, {});
        g_kills.clear();
        m_kill = game_hazards::g_HeroKill;
        game_hazards::g_HeroKill = &RecordKill;
    }
    void TearDown() override {
        game_hazards::g_HeroKill = m_kill;
        host.Stop();
    }

    void Enter(int room = game_idx::rm_planet_1, int tool = -1) {
        host.GotoRoom(room);
        ASSERT_EQ(host.Room(), room);
        host.SetGlobal("equip", tool);
        host.SetGlobal("hero_color", 255);
        host.ClearLogs();
        g_kills.clear();
    }
    static void SetGlobalAt(const char* name, int index, double value) {
        RValue v = RValue_MakeReal(value);
        Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
    }
    CInstance* Hero() const {
        auto v = host.Instances(game_idx::obj_hero);
        return v.empty() ? nullptr : v.front();
    }
    // Puts the hero at (x, y) at rest.
    void PlaceHero(double x, double y) const {
        GameHost::SetVar(Hero(), "x", x);
        GameHost::SetVar(Hero(), "y", y);
        GameHost::SetVar(Hero(), "speed", 0);
    }
    // The in-game controller made mid-room as the holder of `text` and
    // `show_pop`: hidden, since its GUI needs the set-up of a room start.
    CInstance* MakeControl() {
        CInstance* control = Make(game_idx::obj_control, 0, 0);
        GameHost::SetVar(control, "visible", 0);
        return control;
    }
    CInstance* Make(int object, double x, double y) {
        return host.Find(static_cast<int32_t>(host.Call("instance_create", {x, y, double(object)})));
    }
    static double V(CInstance* i, const char* name, int index = -1) { return GameHost::Var(i, name, index); }
    size_t Count(int object) const { return host.Instances(object).size(); }

    GameHost host;
    game_hazards::HeroKillFn m_kill = nullptr;
    static fs::path s_dir;
    static std::string s_game, s_error;
    static bool s_packed;
};
fs::path HazardsTest::s_dir;
std::string HazardsTest::s_game, HazardsTest::s_error;
bool HazardsTest::s_packed = false;


// A flame grows nine steps from 0.1 to 1 (rising 0.2, 0.4, ... px, speed
// -10 x scale, a new random angle each time), then keeps its speed and angle
// and flies away from its direction.
TEST_F(HazardsTest, FlameGrowsNineStepsThenKeepsSpeedAndAngle) {
    Enter();
    CInstance* f = Make(game_idx::obj_fire, 600, 300);
    EXPECT_FLOAT_EQ(V(f, "image_xscale"), 0.1);
    EXPECT_FLOAT_EQ(V(f, "speed"), 1);
    EXPECT_EQ(V(f, "alarm", 0), 1);
    EXPECT_EQ(V(f, "length"), 1);  // until its maker sets its own
    GameHost::SetVar(f, "direction", 0);
    GameHost::SetVar(f, "length", 2);  // lives 18 steps at least
    double y = 300, x = 600;
    std::set<double> angles;
    for (int s = 1; s <= 9; ++s) {
        host.Step();
        const double scale = 0.1 * (s + 1);
        y -= 0.2 * s;
        x -= 10 * scale;
        ASSERT_NEAR(V(f, "image_xscale"), scale, 1e-5) << "step " << s;
        ASSERT_NEAR(V(f, "image_yscale"), scale, 1e-5) << "step " << s;
        ASSERT_NEAR(V(f, "speed"), -10 * scale, 1e-4) << "step " << s;
        ASSERT_NEAR(V(f, "y"), y, 1e-3) << "step " << s;
        ASSERT_NEAR(V(f, "x"), x, 1e-3) << "step " << s;
        angles.insert(V(f, "image_angle"));
    }
    EXPECT_GE(angles.size(), 8u);
    for (double a : angles) EXPECT_TRUE(a >= 0 && a < 360) << a;
    const double angle = V(f, "image_angle");
    for (int s = 0; s < 3; ++s) {
        host.Step();
        x -= 10;
        ASSERT_NEAR(V(f, "image_xscale"), 1, 1e-5);
        ASSERT_NEAR(V(f, "y"), y, 1e-3);
        ASSERT_NEAR(V(f, "x"), x, 1e-3);
        EXPECT_EQ(V(f, "image_angle"), angle);
        EXPECT_NEAR(V(f, "speed"), -10, 1e-4);
    }
}

// Lifetimes over many flames from the seeded generator: alarm 0 one step
// after creation arms alarm 1 with choose(9, 10, 11) x length, every value of
// the choice turns up, and each flame goes exactly when its alarm runs out.
TEST_F(HazardsTest, FlameLifetimesFromTheSeededGenerator) {
    Enter();
    for (double length : {1.0, 2.0}) {
        std::vector<std::pair<int32_t, int>> flames;  // id, alarm 1
        std::vector<CInstance*> made;
        for (int i = 0; i < 40; ++i) {
            CInstance* f = Make(game_idx::obj_fire, 300 + 20 * i, 300);
            GameHost::SetVar(f, "direction", 270);
            GameHost::SetVar(f, "length", length);
            made.push_back(f);
        }
        host.Step();
        std::set<int> seen;
        for (CInstance* f : made) {
            // Armed in this step's alarm phase, alarm 1 has already counted
            // once there: the flame goes in the step a after its creation.
            flames.push_back({int32_t(V(f, "id")), int(V(f, "alarm", 1)) + 1});
            seen.insert(flames.back().second);
        }
        EXPECT_EQ(seen, (std::set<int>{int(9 * length), int(10 * length), int(11 * length)})) << length;
        for (int step = 2; step <= int(11 * length) + 1; ++step) {
            host.Step();
            for (const auto& [id, a] : flames)
                ASSERT_EQ(host.Find(id) != nullptr, step < a) << "length " << length << " step " << step;
        }
        EXPECT_EQ(Count(game_idx::obj_fire), 0u);
    }
}

// Fire tube and spinning fire bodies: three steps of contact are three kills
// at the maker's respawn point with the speed reset, unless the hero holds the
// Electric Shield or (tube only) a crate covers the tube; the jets keep
// blowing meanwhile. The jets point away from the hero, so only the bodies
// kill him.
TEST_F(HazardsTest, FireJetBodiesKillAnUnshieldedHeroOnly) {
    // `flames`: at least this many flames still burn after the three steps.
    // The shield puts out the spinning fire's flames that reach the hero's box
    // as they turn (they start 10 px either side of his middle).
    struct Case {
        int object, equip;
        bool crate;
        size_t kills, flames;
    } cases[] = {
        {game_idx::obj_fire_tube, -1, false, 3, 3},      {game_idx::obj_fire_tube, 7, false, 0, 3},
        {game_idx::obj_fire_tube, -1, true, 0, 1},       {game_idx::obj_fire_tube, 15, true, 0, 1},
        {game_idx::obj_fire_sprinning, -1, false, 3, 6}, {game_idx::obj_fire_sprinning, 7, false, 0, 2},
        {game_idx::obj_fire_sprinning, -1, true, 3, 1},
    };
    for (const Case& c : cases) {
        Enter(game_idx::rm_planet_1, c.equip);
        host.Step(40);  // the hero lands
        const double cx = (V(Hero(), "bbox_left") + V(Hero(), "bbox_right")) / 2;
        const double cy = (V(Hero(), "bbox_top") + V(Hero(), "bbox_bottom")) / 2;
        CInstance* jet = c.object == game_idx::obj_fire_tube ? Make(c.object, cx - 8, cy - 8) : Make(c.object, cx, cy - 4);
        EXPECT_EQ(V(jet, "length"), 1);
        GameHost::SetVar(jet, "checkx", 64);
        GameHost::SetVar(jet, "checky", 32);
        if (c.crate) Make(game_idx::obj_cube, cx - 8, cy - 8);
        g_kills.clear();
        host.Step(3);
        ASSERT_EQ(g_kills.size(), c.kills) << c.object << " equip " << c.equip << " crate " << c.crate;
        for (const Kill& k : g_kills) {
            EXPECT_EQ(k.x, 64);
            EXPECT_EQ(k.y, 32);
            EXPECT_TRUE(k.reset);
        }
        // The jets keep blowing (a crate puts out the flames that touch it).
        EXPECT_GE(Count(game_idx::obj_fire), c.flames) << c.object << " equip " << c.equip << " crate " << c.crate;
    }
}

// Where the jets start and which way they fly: a tube at 90 blows from 10 px
// below its origin, moving down; a spinning fire at 0 blows at x - 10 moving
// left and at x + 10 moving right (a flame's speed turns negative in its
// first step), and turns a degree every step. Each flame
// carries its maker's respawn point and length (3: lifetimes 27, 30, 33).
TEST_F(HazardsTest, JetStartPointsDirectionsAndLength) {
    Enter();
    host.Step(40);  // the hero lands at (200, 680.4), near both makers
    CInstance* tube = Make(game_idx::obj_fire_tube, 400, 500);
    GameHost::SetVar(tube, "image_angle", 90);
    GameHost::SetVar(tube, "length", 3);
    GameHost::SetVar(tube, "checkx", 11);
    GameHost::SetVar(tube, "checky", 22);
    host.Step();
    auto flames = host.Instances(game_idx::obj_fire);
    ASSERT_EQ(flames.size(), 1u);
    CInstance* f = flames[0];
    EXPECT_EQ(V(f, "direction"), 90);
    EXPECT_EQ(V(f, "checkx"), 11);
    EXPECT_EQ(V(f, "checky"), 22);
    EXPECT_EQ(V(f, "length"), 3);
    // Made at (400, 510); the motion of its creation step (speed 1 toward 90)
    // has moved it a pixel up.
    EXPECT_NEAR(V(f, "x"), 400, 1e-4);
    EXPECT_NEAR(V(f, "y"), 509, 1e-4);
    host.Step();
    EXPECT_GT(V(f, "y"), 509);
    // Each new flame's alarm 1, one step after it was made.
    std::set<int> lives;
    std::set<int32_t> known, fresh;
    for (CInstance* g : host.Instances(game_idx::obj_fire)) known.insert(int32_t(V(g, "id")));
    for (int i = 0; i < 60; ++i) {
        for (CInstance* g : host.Instances(game_idx::obj_fire))
            if (fresh.count(int32_t(V(g, "id")))) lives.insert(int(V(g, "alarm", 1)) + 1);
        fresh.clear();
        for (CInstance* g : host.Instances(game_idx::obj_fire))
            if (known.insert(int32_t(V(g, "id"))).second) fresh.insert(int32_t(V(g, "id")));
        host.Step();
    }
    EXPECT_EQ(lives, (std::set<int>{27, 30, 33}));
    host.Call("instance_destroy", {}, tube);
    for (CInstance* g : host.Instances(game_idx::obj_fire)) host.Call("instance_destroy", {}, g);
    host.Step();

    CInstance* spin = Make(game_idx::obj_fire_sprinning, 400, 600);
    GameHost::SetVar(spin, "image_angle", 0);
    host.Step();
    flames = host.Instances(game_idx::obj_fire);
    ASSERT_EQ(flames.size(), 2u);
    // Made at x 390 toward 0 and at x 410 toward -180 (kept as 180), each
    // moved a pixel along its direction in its creation step.
    std::set<std::pair<double, double>> made;
    for (CInstance* g : flames) {
        made.insert({std::round(V(g, "x") * 1000) / 1000, V(g, "direction")});
        EXPECT_NEAR(V(g, "y"), 600, 1e-4);
    }
    EXPECT_EQ(made, (std::set<std::pair<double, double>>{{391, 0}, {409, 180}}));
    EXPECT_EQ(V(spin, "image_angle"), 1);
    host.Step(359);
    EXPECT_EQ(V(spin, "image_angle"), 360);
}

// A flame on the hero: each step of contact is a kill at the flame's own
// respawn point with the speed reset, and the flame lives on; with the
// Electric Shield the flame goes out and nobody dies.
TEST_F(HazardsTest, FlameOnTheHeroKillsUnlessShielded) {
    for (int equip : {-1, 7}) {
        Enter(game_idx::rm_planet_1, equip);
        host.Step(40);
        const double cx = (V(Hero(), "bbox_left") + V(Hero(), "bbox_right")) / 2;
        const double cy = (V(Hero(), "bbox_top") + V(Hero(), "bbox_bottom")) / 2;
        CInstance* f = Make(game_idx::obj_fire, cx, cy + 4);
        GameHost::SetVar(f, "checkx", 5);
        GameHost::SetVar(f, "checky", 6);
        GameHost::SetVar(f, "length", 1);
        GameHost::SetVar(f, "direction", 90);  // flies down, through the hero
        GameHost::SetVar(f, "speed", 0);
        const int32_t id = int32_t(V(f, "id"));
        host.Step();
        if (equip == 7) {
            EXPECT_TRUE(g_kills.empty());
            EXPECT_EQ(host.Find(id), nullptr);
        } else {
            ASSERT_EQ(g_kills.size(), 1u);
            EXPECT_EQ(g_kills[0].x, 5);
            EXPECT_EQ(g_kills[0].y, 6);
            EXPECT_TRUE(g_kills[0].reset);
            EXPECT_NE(host.Find(id), nullptr);
        }
    }
}

// A flame born on the ground, a weight or a conveyor block is gone at the end
// of its first step (on a crate too, by the crate's own collision); one in
// the open air is not.
TEST_F(HazardsTest, FlameGoesOutOnGroundWeightAndConveyor) {
    Enter();
    struct Case {
        int object;
        bool out;
    } cases[] = {{game_idx::obj_ground, true}, {game_idx::obj_weight, true}, {game_idx::obj_conveyer_block, true},
                 {game_idx::obj_cube, true}, {-1, false}};
    double x = 400;
    for (const Case& c : cases) {
        if (c.object >= 0) Make(c.object, x, 300);
        CInstance* f = Make(game_idx::obj_fire, x + 8, 310);
        GameHost::SetVar(f, "length", 1);
        GameHost::SetVar(f, "direction", 270);
        const int32_t id = int32_t(V(f, "id"));
        host.Step();
        EXPECT_EQ(host.Find(id) == nullptr, c.out) << c.object;
        x += 100;
    }
}

// A web holds the touching hero 5 px below its origin with no speed or
// gravity, step after step, and sends every spider (species 32), and no other
// species, toward him at 5 px a step, turned to its heading + 90. A flame
// through the web burns it, and the hero falls again.
TEST_F(HazardsTest, WebPinsTheHeroUntilAFlameBurnsIt) {
    Enter();
    host.Step(40);
    CInstance* web = Make(game_idx::obj_spider_web, 560, 300);
    CInstance* spider = Make(game_idx::obj_species, 900, 300);
    CInstance* goat = Make(game_idx::obj_species, 900, 400);
    GameHost::SetVar(spider, "species", 32);
    GameHost::SetVar(goat, "species", 3);
    PlaceHero(565, 310);
    for (int s = 0; s < 5; ++s) {
        host.Step();
        ASSERT_EQ(V(Hero(), "y"), 305) << s;
        EXPECT_EQ(V(Hero(), "speed"), 0);
        EXPECT_EQ(V(Hero(), "gravity"), 0);
    }
    EXPECT_EQ(V(spider, "speed"), 5);
    // Heading for the pinned hero at (565, 305), 5 px a step: the web's call
    // comes in the collision phase, after the step's motion, so four moves.
    EXPECT_GT(V(spider, "direction"), 175);
    EXPECT_LT(V(spider, "direction"), 185);
    EXPECT_NEAR(V(spider, "image_angle"), V(spider, "direction") + 90, 1e-3);
    EXPECT_NEAR(V(spider, "x"), 880, 0.1);
    EXPECT_EQ(V(goat, "speed"), 0);
    EXPECT_TRUE(g_kills.empty());
    CInstance* f = Make(game_idx::obj_fire, 580, 320);
    GameHost::SetVar(f, "length", 1);
    GameHost::SetVar(f, "direction", 0);
    const int32_t webId = int32_t(V(web, "id"));
    host.Step();
    EXPECT_EQ(host.Find(webId), nullptr);
    host.Step(3);
    EXPECT_GT(V(Hero(), "y"), 306);
}

// Shock water: every touch is a kill at (960, 316) without the speed reset,
// shield or not.
TEST_F(HazardsTest, ShockWaterKillsAtTheFixedPointKeepingSpeed) {
    for (int equip : {-1, 7}) {
        Enter(game_idx::rm_planet_1, equip);
        host.Step(40);
        Make(game_idx::obj_shock, V(Hero(), "bbox_left"), V(Hero(), "bbox_top") + 4);
        host.Step(2);
        ASSERT_EQ(g_kills.size(), 2u) << equip;
        for (const Kill& k : g_kills) {
            EXPECT_EQ(k.x, 960);
            EXPECT_EQ(k.y, 316);
            EXPECT_FALSE(k.reset);
        }
    }
}

// A new beam moves 2 px a step toward 180 with its frame held, arms alarm 0
// for the next step and owns a spark system and a spark type of its own.
TEST_F(HazardsTest, SecurityBeamCreateMovesAndOwnsItsSparks) {
    Enter();
    CInstance* a = Make(game_idx::obj_sucurity_lazer, 300, 200);
    CInstance* b = Make(game_idx::obj_sucurity_lazer, 500, 200);
    EXPECT_EQ(V(a, "image_speed"), 0);
    EXPECT_EQ(V(a, "direction"), 180);
    EXPECT_EQ(V(a, "speed"), 2);
    EXPECT_EQ(V(a, "alarm", 0), 1);
    for (CInstance* beam : {a, b}) {
        EXPECT_EQ(host.Call("part_system_exists", {V(beam, "pt_spark")}), 1);
        EXPECT_EQ(host.Call("part_type_exists", {V(beam, "pt_tp_spark")}), 1);
    }
    EXPECT_NE(V(a, "pt_spark"), V(b, "pt_spark"));
    EXPECT_NE(V(a, "pt_tp_spark"), V(b, "pt_tp_spark"));
    EXPECT_NE(V(a, "em_spark"), V(a, "em_spark2"));
    host.Step();
    EXPECT_FLOAT_EQ(V(a, "x"), 298);
    EXPECT_FLOAT_EQ(V(a, "y"), 200);
    // One beam's system gone leaves the other's.
    host.Call("part_system_destroy", {V(a, "pt_spark")});
    EXPECT_EQ(host.Call("part_system_exists", {V(b, "pt_spark")}), 1);
}

// Leaving the room frees each beam's spark type with its system, also where
// the handles lie past the range the room-end clean-up covers.
TEST_F(HazardsTest, SecurityBeamFreesItsSparkTypeAtRoomEnd) {
    Enter();
    std::vector<double> spare;
    for (int i = 0; i < 120; ++i) spare.push_back(host.Call("part_type_create"));
    for (int i = 0; i < 120; ++i) host.Call("part_system_create");
    CInstance* beam = Make(game_idx::obj_sucurity_lazer, 300, 200);
    const double type = V(beam, "pt_tp_spark"), system = V(beam, "pt_spark");
    ASSERT_GE(type, 100);
    host.Step();
    host.GotoRoom(game_idx::rm_planet_2);
    EXPECT_EQ(host.Call("part_type_exists", {type}), 0);
    EXPECT_EQ(host.Call("part_system_exists", {system}), 0);
    EXPECT_EQ(host.Call("part_type_exists", {spare.back()}), 1);
}

// The wind blower's push by bounding-box distance d: 6 px a step up to 112,
// 16 / (3 (d - 112)) beyond, never more than 6 (just past 112 the fall-off
// would throw the hero about 1,195 px at d = 112.0045), none from 144 on;
// none for a hero to its right, or 16 px or more above its origin.
TEST_F(HazardsTest, WindBlowerPushByDistanceNeverAboveSix) {
    Enter();
    host.Step(40);
    const double hx = V(Hero(), "x"), hy = V(Hero(), "y");
    const double R = V(Hero(), "bbox_right"), T = V(Hero(), "bbox_top");
    CInstance* blower = Make(game_idx::obj_puzzle, 0, 0);
    struct Row {
        double bx, by;  // the blower's place, from the hero's box
        double d, push;  // d -1: not checked
    } rows[] = {
        {R + 50, T, 51, 6},
        {R + 111, T, 112, 6},
        {R + 111, T - 16, 112.0045, 6},
        {R + 112, T, 113, 16.0 / 3},
        {R + 115, T, 116, 4.0 / 3},
        {R + 119, T, 120, 2.0 / 3},
        {R + 127, T, 128, 1.0 / 3},
        {R + 142, T, 143, 16.0 / 93},
        {R + 143, T, 144, 0},
        {hx - 40, T, -1, 0},         // the hero to its right
        {R + 50, hy + 16, -1, 0},    // the hero 16 px above its origin
        {R + 50, hy + 15, -1, 6},    // 15 px above
        {R + 50, hy - 63, -1, 6},    // 63 px below
        {R + 50, hy - 64, -1, 0},    // 64 px below
    };
    for (const Row& r : rows) {
        PlaceHero(hx, hy);
        GameHost::SetVar(blower, "x", r.bx);
        GameHost::SetVar(blower, "y", r.by);
        const double d = host.Call("distance_to_object", {double(game_idx::obj_hero)}, blower);
        if (r.d >= 0) {
            EXPECT_NEAR(d, r.d, 1e-4) << r.bx - R << " " << r.by - T;
        }
        host.Step();
        const double push = hx - V(Hero(), "x");
        EXPECT_NEAR(push, r.push, 1e-4) << "d " << d;
        EXPECT_LE(push, 6);
    }
}

// Every step the blower sends a streak left from 21 px right of its origin, at
// a random height 1 to 47 px below it: speed 20, angle 90, direction 180,
// alarm 8 (which ends it); also with nobody to push.
TEST_F(HazardsTest, WindBlowerSendsAStreakEveryStep) {
    Enter();
    host.Step(40);
    CInstance* blower = Make(game_idx::obj_puzzle, 500, 500);
    std::set<double> heights;
    for (int s = 1; s <= 10; ++s) {
        host.Step();
        auto streaks = host.Instances(game_idx::obj_wind);
        // Each streak's alarm 8 ends it in the seventh step after the one
        // that made it.
        ASSERT_EQ(streaks.size(), size_t(std::min(s, 7)));
        CInstance* w = streaks.back();
        for (CInstance* each : streaks)
            if (V(each, "id") > V(w, "id")) w = each;
        // Moved once at 20 px toward 180 since it was made at x + 21.
        EXPECT_NEAR(V(w, "x"), V(blower, "x") + 21 - 20, 1e-3);
        EXPECT_EQ(V(w, "speed"), 20);
        EXPECT_EQ(V(w, "image_angle"), 90);
        EXPECT_EQ(V(w, "direction"), 180);
        EXPECT_GE(V(w, "y"), 501);
        EXPECT_LT(V(w, "y"), 547);
        heights.insert(V(w, "y"));
    }
    EXPECT_GT(heights.size(), 5u);
}

// The block trigger: while the hero touches it every hard dirt block of the
// room goes, near or far; cracked rock stays; without the hero nothing goes.
TEST_F(HazardsTest, BlockTriggerDestroysEveryHardDirtBlockOnTouch) {
    Enter();
    host.Step(40);
    for (double x : {400.0, 800.0, 1200.0}) Make(game_idx::obj_hard_dirt, x, 100);
    Make(game_idx::obj_cracked_rock, 600, 100);
    CInstance* trigger = Make(game_idx::obj_block_destroy, 700, 400);
    host.Step(3);
    EXPECT_EQ(Count(game_idx::obj_hard_dirt), 3u);
    GameHost::SetVar(trigger, "x", V(Hero(), "bbox_left"));
    GameHost::SetVar(trigger, "y", V(Hero(), "bbox_top") + 4);
    host.Step();
    EXPECT_EQ(Count(game_idx::obj_hard_dirt), 0u);
    EXPECT_EQ(Count(game_idx::obj_cracked_rock), 1u);
    EXPECT_EQ(Count(game_idx::obj_block_destroy), 1u);
    host.Step();
    EXPECT_EQ(Count(game_idx::obj_block_destroy), 1u);
}

// The darkness over the 480 x 270 view at (0, 0): alpha (hero y - 450) / 200,
// nothing drawn at 450, drawn with at most 1; the beam frame follows the
// Flashlight and the hero's facing, and stays for any other sprite.
TEST_F(HazardsTest, DarknessAlphaByDepthAndTheFlashlight) {
    Enter();
    host.Step(40);
    CInstance* dark = Make(game_idx::obj_darkness, 0, 0);
    const double hx = V(Hero(), "x");
    struct Row {
        double y, alpha;  // alpha -1: nothing drawn
    } rows[] = {{450, -1}, {550, 0.5}, {600, 0.75}, {900, 1}};
    for (const Row& r : rows) {
        // A ledge under the hero's feet holds him at y.
        Make(game_idx::obj_ground, hx, std::floor(r.y + 22.6) + 1);
        PlaceHero(hx, r.y);
        host.ClearLogs();
        host.Step();
        ASSERT_FLOAT_EQ(V(Hero(), "y"), r.y);
        auto draws = host.Draws("draw_sprite_ext");
        std::vector<game_test::DrawCall> mine;
        for (const auto& d : draws)
            if (d.object == game_idx::obj_darkness) mine.push_back(d);
        if (r.alpha < 0) {
            EXPECT_TRUE(mine.empty()) << r.y;
            continue;
        }
        ASSERT_EQ(mine.size(), 1u) << r.y;
        EXPECT_EQ(mine[0].sprite, game_idx::spr_backdrop);
        EXPECT_EQ(mine[0].frame, 0);
        EXPECT_FLOAT_EQ(mine[0].alpha, r.alpha);
        EXPECT_EQ(mine[0].x, 240);
        EXPECT_EQ(mine[0].y, 135);
        EXPECT_DOUBLE_EQ(mine[0].xscale, 482.0 / 64);
        EXPECT_DOUBLE_EQ(mine[0].yscale, 272.0 / 64);
        EXPECT_EQ(mine[0].colour, 16777215);
        EXPECT_FLOAT_EQ(V(dark, "image_alpha"), (r.y - 450) / 200);
    }
    struct Light {
        int equip, sprite, frame;
    } lights[] = {{15, game_idx::spr_hero_left, 1},  {15, game_idx::spr_hero_right, 2}, {15, game_idx::spr_leaf, 2},
                  {15, game_idx::spr_hero_left, 1},  {-1, game_idx::spr_hero_left, 0},  {7, game_idx::spr_hero_right, 0}};
    for (const Light& l : lights) {
        host.SetGlobal("equip", l.equip);
        GameHost::SetVar(Hero(), "sprite_index", l.sprite);
        host.ClearLogs();
        host.Step();
        EXPECT_EQ(V(dark, "flash_light"), l.frame) << l.equip << " " << l.sprite;
        for (const auto& d : host.Draws("draw_sprite_ext")) {
            if (d.object == game_idx::obj_darkness) {
                EXPECT_EQ(d.frame, l.frame);
            }
        }
    }
}

// The night sky in rooms 6 and 7: nothing in its first frame but a move to
// depth 9999999, then background 23 (room 6) or 25 (room 7) once a frame,
// scaled to the view's width and pinned to the view; nothing elsewhere.
TEST_F(HazardsTest, NightSkyBehindRoomsSixAndSeven) {
    struct Case {
        int room, background;
    } cases[] = {{game_idx::rm_planet_4, 23}, {game_idx::rm_planet_5, 25}, {game_idx::rm_planet_3, -1}};
    for (const Case& c : cases) {
        Enter(c.room);
        CInstance* sky = Make(game_idx::obj_night_sky, 0, 0);
        host.ClearLogs();
        host.Step();
        EXPECT_TRUE(host.Draws("draw_background_ext").empty());
        EXPECT_EQ(V(sky, "depth"), 9999999);
        host.ClearLogs();
        host.Step(3);
        const auto draws = host.Draws("draw_background_ext");
        if (c.background < 0) {
            EXPECT_TRUE(draws.empty());
            continue;
        }
        ASSERT_EQ(draws.size(), 3u) << c.room;
        const double scale = 480.0 / 365;
        const double w = host.Global("width"), h = host.Global("height");
        for (const auto& d : draws) {
            EXPECT_EQ(d.sprite, c.background);
            EXPECT_EQ(d.x, 0);
            EXPECT_NEAR(d.y, (480 * (h / w - 1)) / 2 - 183 * scale, 1e-9);
            EXPECT_NEAR(d.xscale, scale, 1e-9);
            EXPECT_NEAR(d.yscale, scale, 1e-9);
            EXPECT_EQ(d.alpha, 1);
        }
        EXPECT_NEAR(V(sky, "back_scale"), scale, 1e-9);
    }
    // Made at 9999998 it draws in Draw Begin first, then in Draw: once a frame.
    Enter(game_idx::rm_planet_4);
    CInstance* sky = Make(game_idx::obj_night_sky, 0, 0);
    GameHost::SetVar(sky, "depth", 9999998);
    host.ClearLogs();
    host.Step(3);
    EXPECT_EQ(host.Draws("draw_background_ext").size(), 3u);
}

// Sun shafts and ripples animate at half a frame a step and stand still while
// the pause or a pop-up is up; the ripple draws itself between linear
// filtering on and off; a pine tree shows frame 1 in room 6, else 0, still.
TEST_F(HazardsTest, AnimatedSceneryHoldsWhilePausedAndPineTreesByRoom) {
    Enter();
    CInstance* shaft = Make(game_idx::obj_sun_shaft, 100, 100);
    CInstance* ripple = Make(game_idx::obj_water_ripple, 200, 100);
    EXPECT_EQ(V(shaft, "image_speed"), 0.5);
    EXPECT_EQ(V(ripple, "image_speed"), 0.5);
    host.ClearLogs();
    host.Step(2);
    EXPECT_EQ(V(ripple, "image_index"), 1);
    // The ripple's draw: interpolation on, itself, off.
    std::vector<std::string> order;
    for (const auto& d : host.DrawLog())
        if (d.object == game_idx::obj_water_ripple) order.push_back(d.function);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(std::count(order.begin(), order.end(), std::string("draw_self")), 2);
    EXPECT_EQ(std::count(order.begin(), order.end(), std::string("default")), 0);
    CInstance* control = MakeControl();
    CInstance* pause = Make(game_idx::obj_pause, 0, 0);
    struct Row {
        double pause, pop, speed;
    } rows[] = {{0, 0, 0.5}, {1, 0, 0}, {0, 1, 0}, {0.7, 0, 0.5}, {0, 1.2, 0}, {0, 0, 0.5}};
    // The frame advances early in the step, by the speed the previous step set.
    double speed = 0.5;
    for (const Row& r : rows) {
        GameHost::SetVar(pause, "pause", r.pause);
        GameHost::SetVar(control, "show_pop", r.pop);
        const double frame = V(ripple, "image_index");
        host.Step();
        EXPECT_EQ(V(shaft, "image_speed"), r.speed) << r.pause << " " << r.pop;
        EXPECT_EQ(V(ripple, "image_speed"), r.speed);
        EXPECT_EQ(V(ripple, "image_index"), std::fmod(frame + speed, 4));
        speed = r.speed;
    }
    for (int room : {game_idx::rm_planet_4, game_idx::rm_planet_5}) {
        Enter(room);
        CInstance* tree = Make(game_idx::obj_pine_tree, 300, 300);
        host.Step(3);
        EXPECT_EQ(V(tree, "image_speed"), 0);
        EXPECT_EQ(V(tree, "image_index"), room == game_idx::rm_planet_4 ? 1 : 0);
    }
}

// A leaf runs the leaf path (2) from where it was made at 1 px a step, fading
// 0.01 a step, and goes at the path's end or at its 100th step at most.
TEST_F(HazardsTest, LeafRunsTheLeafPathAndFades) {
    Enter();
    CInstance* leaf = Make(game_idx::obj_leaf, 500, 200);
    const int32_t id = int32_t(V(leaf, "id"));
    EXPECT_EQ(V(leaf, "path_index"), game_idx::path_leaf);
    EXPECT_EQ(V(leaf, "path_speed"), 1);
    const double length = host.Call("path_get_length", {double(game_idx::path_leaf)});
    const double x0 = host.Call("path_get_x", {double(game_idx::path_leaf), 0});
    const double y0 = host.Call("path_get_y", {double(game_idx::path_leaf), 0});
    const int life = std::min(100, int(std::ceil(length)));
    for (int s = 1; s < life; ++s) {
        host.Step();
        ASSERT_NE(host.Find(id), nullptr) << s;
        EXPECT_NEAR(V(leaf, "image_alpha"), 1 - 0.01 * s, 1e-5);
        const double t = V(leaf, "path_position");
        EXPECT_NEAR(V(leaf, "x"), 500 + host.Call("path_get_x", {double(game_idx::path_leaf), t}) - x0, 1e-3);
        EXPECT_NEAR(V(leaf, "y"), 200 + host.Call("path_get_y", {double(game_idx::path_leaf), t}) - y0, 1e-3);
    }
    host.Step(2);
    EXPECT_EQ(host.Find(id), nullptr);
}

// Spawners drop a leaf at their own place when their alarm runs out and arm
// it again; the delay is never below one step, so no spawner stops for good
// (an alarm stored as 0 never runs, and random(120) is 0.5 or less once in
// 240 draws). The hero stands near enough for every spawner.
TEST_F(HazardsTest, LeafSpawnersNeverStop) {
    Enter();
    std::vector<CInstance*> spawners;
    host.Step(40);  // the hero lands at (200, 680.4); every spawner is within reach
    for (int i = 0; i < 600; ++i)
        spawners.push_back(Make(game_idx::obj_leaf_spawner, 20 + (i % 20) * 18, 420 + (i / 20) * 9));
    for (CInstance* sp : spawners) ASSERT_GE(V(sp, "alarm", 0), 1);
    // Each spawner's first leaf appears where it stands, when its alarm ends.
    CInstance* first = spawners[0];
    const int wait = int(V(first, "alarm", 0));
    host.Step(wait);
    bool found = false;
    for (CInstance* l : host.Instances(game_idx::obj_leaf))
        if (V(l, "xstart") == V(first, "x") && V(l, "ystart") == V(first, "y")) found = true;
    EXPECT_TRUE(found);
    for (int s = 0; s < 240; ++s) {
        host.Step();
        for (CInstance* sp : spawners) ASSERT_GE(V(sp, "alarm", 0), 1) << "step " << s;
    }
    EXPECT_GT(Count(game_idx::obj_leaf), 0u);
}

// A remark zone asks the controller for its remark when the hero walks in, at
// most twice: it waits for the remark to end (every zone's talk -1, as the
// subtitles do) and for the hero to be outside before it can ask again.
TEST_F(HazardsTest, RemarkZoneAsksAtMostTwice) {
    Enter();
    host.Step(40);
    CInstance* control = MakeControl();
    CInstance* zone = Make(game_idx::obj_collide_text, V(Hero(), "bbox_left"), V(Hero(), "bbox_top") + 4);
    GameHost::SetVar(zone, "num", 4);
    EXPECT_EQ(V(zone, "talk"), 0);
    EXPECT_EQ(V(zone, "talk_count"), 0);
    auto endRemark = [&] {
        GameHost::SetVar(control, "text", 0);
        GameHost::SetVar(zone, "talk", -1);
    };
    const double inside = V(Hero(), "x"), outside = inside + 300;
    struct Visit {
        double text;
        int count;
    } visits[] = {{4, 1}, {4, 2}, {0, 2}};
    for (const Visit& v : visits) {
        host.Step();
        EXPECT_EQ(V(control, "text"), v.text);
        EXPECT_EQ(V(zone, "talk_count"), v.count);
        host.Step(5);  // staying inside asks nothing more
        EXPECT_EQ(V(zone, "talk_count"), v.count);
        endRemark();
        host.Step(3);  // still inside: waits
        EXPECT_EQ(V(zone, "talk"), -1);
        EXPECT_EQ(V(control, "text"), 0);
        PlaceHero(outside, V(Hero(), "y"));
        host.Step();
        EXPECT_EQ(V(zone, "talk"), 0);
        PlaceHero(inside, V(Hero(), "y"));
    }
    // Leaving while the remark plays does not re-arm it.
    CInstance* other = Make(game_idx::obj_collide_text, V(Hero(), "bbox_left"), V(Hero(), "bbox_top") + 4);
    GameHost::SetVar(other, "num", 9);
    host.Step();
    EXPECT_EQ(V(control, "text"), 9);
    PlaceHero(outside, V(Hero(), "y"));
    host.Step(2);
    PlaceHero(inside, V(Hero(), "y"));
    host.Step();
    EXPECT_EQ(V(other, "talk"), 1);
    EXPECT_EQ(V(other, "talk_count"), 1);
}

// The retire rules: C4 found clears every zone of rm_planet_1; the Giant
// Chicken every zone of rm_planet_5; in rm_planet_3 the Spider zone 10 and
// the Rock Monster zone 11 only. A zone destroyed in its step collides with
// nothing from then on, so one that retires with the hero inside asks nothing.
TEST_F(HazardsTest, RemarkZonesRetireByTheirRoomsRules) {
    struct Case {
        int room, num;
        int gearIndex, speciesIndex;  // -1: none found
        bool gone;
    } cases[] = {
        {game_idx::rm_planet_1, 3, 9, -1, true},   {game_idx::rm_planet_1, 3, -1, 24, false},
        {game_idx::rm_planet_2, 3, 9, -1, false},  {game_idx::rm_planet_5, 5, -1, 24, true},
        {game_idx::rm_planet_5, 5, 9, -1, false},  {game_idx::rm_planet_3, 10, -1, 33, true},
        {game_idx::rm_planet_3, 10, 9, -1, false}, {game_idx::rm_planet_3, 11, -1, 33, false},
        {game_idx::rm_planet_3, 11, -1, 34, true}, {game_idx::rm_planet_3, 10, -1, 34, false},
    };
    for (const Case& c : cases) {
        Enter(c.room);
        host.Step(40);
        for (int i = 0; i < 20; ++i) SetGlobalAt("gear", i, i == c.gearIndex ? 1 : 0);
        for (int i = 0; i < 40; ++i) SetGlobalAt("species_got", i, i == c.speciesIndex ? 1 : 0);
        CInstance* control = MakeControl();
        GameHost::SetVar(control, "text", 0);
        CInstance* zone = Make(game_idx::obj_collide_text, V(Hero(), "bbox_left"), V(Hero(), "bbox_top") + 4);
        GameHost::SetVar(zone, "num", c.num);
        Make(game_idx::obj_collide_text, 900, 100);
        host.Step();
        EXPECT_EQ(Count(game_idx::obj_collide_text), c.gone ? (c.num >= 10 ? 1u : 0u) : 2u)
            << c.room << " " << c.num << " " << c.gearIndex << " " << c.speciesIndex;
        EXPECT_EQ(V(control, "text"), c.gone ? 0 : c.num);
    }
}

// Without a hero: the blower still sends a streak every step, and the
// darkness keeps its starting alpha of 1 and covers the view.
TEST_F(HazardsTest, BlowerAndDarknessWithoutAHero) {
    Enter();
    Make(game_idx::obj_puzzle, 500, 300);
    CInstance* dark = Make(game_idx::obj_darkness, 0, 0);
    host.Call("instance_destroy", {}, Hero());
    host.ClearLogs();
    host.Step(3);
    EXPECT_EQ(Count(game_idx::obj_wind), 3u);
    EXPECT_EQ(V(dark, "image_alpha"), 1);
    size_t drawn = 0;
    for (const auto& d : host.Draws("draw_sprite_ext"))
        if (d.object == game_idx::obj_darkness && d.alpha == 1) ++drawn;
    EXPECT_EQ(drawn, 3u);
}

// With the game's own kill: shock water puts the hero at (960, 316) keeping
// his fall, and a fire tube's body puts him at its respawn point stopped;
// each counts one death.
TEST_F(HazardsTest, RealKillsByShockWaterAndAFireTube) {
    game_hazards::g_HeroKill = m_kill;
    ASSERT_NE(m_kill, nullptr);
    struct Case {
        int object;
        double rx, ry;
        bool keepsSpeed;
    } cases[] = {{game_idx::obj_shock, 960, 316, true}, {game_idx::obj_fire_tube, 64, 96, false}};
    for (const Case& c : cases) {
        Enter();
        host.SetGlobal("death_count", 3);
        host.Step(6);  // falling
        ASSERT_GT(V(Hero(), "vspeed"), 3);
        CInstance* hazard = Make(c.object, V(Hero(), "bbox_left"), V(Hero(), "bbox_top") + 12);
        GameHost::SetVar(hazard, "checkx", c.rx);
        GameHost::SetVar(hazard, "checky", c.ry);
        host.Step();
        EXPECT_EQ(V(Hero(), "x"), c.rx) << c.object;
        if (c.keepsSpeed) {
            // Shock water acts in the collision phase, after the step's motion.
            EXPECT_EQ(V(Hero(), "y"), c.ry);
            EXPECT_GT(V(Hero(), "speed"), 3);
        } else {
            // The tube acts in the step: stopped there, the hero then falls
            // one step of gravity from rest.
            EXPECT_FLOAT_EQ(V(Hero(), "y"), c.ry + 0.9f);
            EXPECT_FLOAT_EQ(V(Hero(), "speed"), 0.9f);
        }
        EXPECT_EQ(host.Global("death_count"), 4);
    }
}

// Far from the hero (half the 480 x 270 view plus the margin, strictly):
// a spawner 390 px to the right (margin 150) drops its leaf, one at 391 does
// not; a blower 440 px away (margin 200) sends a streak, one at 441 none; a
// tube at 496 (margin 256) blows, at 497 not; a spinning fire at 390 (margin
// 150) blows, at 391 not but keeps turning.
TEST_F(HazardsTest, NothingIsMadeFarFromTheHero) {
    Enter();
    host.Step(40);
    const double hx = V(Hero(), "x"), hy = V(Hero(), "y");
    struct Case {
        int object, made;
        double dx;
        bool far;
    } cases[] = {
        {game_idx::obj_leaf_spawner, game_idx::obj_leaf, 390, false},
        {game_idx::obj_leaf_spawner, game_idx::obj_leaf, 391, true},
        {game_idx::obj_puzzle, game_idx::obj_wind, 440, false},
        {game_idx::obj_puzzle, game_idx::obj_wind, 441, true},
        {game_idx::obj_fire_tube, game_idx::obj_fire, 496, false},
        {game_idx::obj_fire_tube, game_idx::obj_fire, 497, true},
        {game_idx::obj_fire_sprinning, game_idx::obj_fire, 390, false},
        {game_idx::obj_fire_sprinning, game_idx::obj_fire, 391, true},
    };
    for (const Case& c : cases) {
        PlaceHero(hx, hy);
        CInstance* maker = Make(c.object, hx + c.dx, hy - 100);
        const double newest = V(maker, "id");
        // A spawner acts when its alarm runs out, the others every step.
        host.Step(c.object == game_idx::obj_leaf_spawner ? int(V(maker, "alarm", 0)) : 1);
        bool made = false;
        for (CInstance* i : host.Instances(c.made)) made = made || V(i, "id") > newest;
        EXPECT_EQ(made, !c.far) << c.object << " at " << c.dx;
        if (c.object == game_idx::obj_fire_sprinning) {
            EXPECT_EQ(V(maker, "image_angle"), 1);
        }
        if (c.object == game_idx::obj_leaf_spawner) {
            EXPECT_GE(V(maker, "alarm", 0), 1);
        }
        host.Call("instance_destroy", {}, maker);
        host.Step();
    }
}

}  // namespace
