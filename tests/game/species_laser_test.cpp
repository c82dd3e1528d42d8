// Species and security beams, on the contact test rooms (fixtures/contacts:
// room 3 a floor with the in-game controller and the hero at (40, 280)).
// Species instances are made as their creators make them: created, then
// given `species`, their own set-up following in the next step.
//
// - The set-up table: sprite, image speed, depth, path, path scale, walk,
//   visibility and name one step later; Grass catalogued destroys itself;
//   the Fruit Tree's five fruit.
// - Timers: the Eel's shocks (119 on, 59 live), the Dragon's fire (99, 69,
//   180), the first patrol leg (31).
// - Contacts: the Mousetrap reopening, the Toad's one croak, the female Fat
//   Lip's one male, the Stink Bomb's 30 particles, the Spider's kill.
// - Beams: the maker's first beam at step 50 with its values, frames by
//   `lazer_solid`, the heading by angle, the hit test (standing and moving
//   hero), the 200-px gate, the shield, two kills in one step, the end
//   stopper, and a beam without a respawn point.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "gamepack/source_folder.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"
#include "world/variable_access.h"

RValue* lwl_Script_scr_remap_gamepads(CInstance*, CInstance*, RValue*, int32_t, RValue**);

namespace species_laser_test {

namespace {

using game_test::GameHost;
namespace fs = std::filesystem;

constexpr int kRoom = 3;
const char* const kSlot = "Voidtrekker_Save_3";

class SpeciesLaserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("zivuzo_species_" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir);
        const fs::path stage = s_dir / "stage";
        fs::copy(ZIVUZO_GAME_STAGE, stage, fs::copy_options::recursive);
        for (const auto& room : fs::directory_iterator(std::string(ZIVUZO_TEST_SOURCE_DIR) + "/fixtures/contacts"))
            fs::copy_file(room.path(), stage / "rooms" / room.path().filename(), fs::copy_options::overwrite_existing);
        s_game = (s_dir / "species.ios").string();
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
        game_script::Run(lwl_Script_scr_remap_gamepads, {});
        fs::create_directories(host.GameSaveFolder());
        host.GotoRoom(4);
        host.SetGlobal("profile", 3);
        host.SetGlobal("total_tools", 5);  // no instructions pop-up
        host.SetGlobal("fx_volume", 1);
        host.SetGlobal("voice_volume", 1);
        host.SetGlobal("music", 0);
        host.SetGlobal("hero_color", 16777215);
        host.SetGlobal("equip", -1);
        host.SetGlobal("gamepad_go", 0);
        host.SetGlobal("input_mode", 0);
        host.SetGlobal("death_count", 4);
        host.SetGlobal("level_acorns", 0);
        host.GotoRoom(kRoom);
        ASSERT_EQ(host.Room(), kRoom);
        host.Step(20);  // the hero lands on the floor
        host.ClearLogs();
    }
    void TearDown() override { host.Stop(); }

    static void SetGlobalAt(const char* name, int index, double value) {
        RValue v = RValue_MakeReal(value);
        Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
    }
    static void SetAt(CInstance* inst, const char* name, int index, double value) {
        RValue v = RValue_MakeReal(value);
        Variable_SetValue(inst, BuiltInVariable_Find(name), static_cast<uint32_t>(index), &v);
    }
    CInstance* Hero() const { return host.Instances(game_idx::obj_hero).front(); }
    double H(const char* name) const { return GameHost::Var(Hero(), name); }
    static double V(CInstance* i, const char* name, int index = -1) { return GameHost::Var(i, name, index); }
    CInstance* Make(int32_t object, double x, double y) {
        return host.Find(static_cast<int32_t>(host.Call("instance_create", {x, y, static_cast<double>(object)})));
    }
    // A species as its creators make one: created, then numbered.
    CInstance* MakeSpecies(int s, double x, double y) {
        CInstance* sp = Make(game_idx::obj_species, x, y);
        GameHost::SetVar(sp, "species", s);
        return sp;
    }
    // A beam as its maker leaves it: created, then given the maker's values.
    CInstance* MakeBeam(double x, double y, double angle, double yscale, double solid, double cx, double cy) {
        CInstance* b = Make(game_idx::obj_sucurity_lazer, x, y);
        GameHost::SetVar(b, "image_angle", angle);
        GameHost::SetVar(b, "image_yscale", yscale);
        GameHost::SetVar(b, "lazer_solid", solid);
        GameHost::SetVar(b, "checkx", cx);
        GameHost::SetVar(b, "checky", cy);
        return b;
    }
    std::string SlotKey(const std::string& section, const std::string& key) const {
        const fs::path p = host.GameSaveFolder() / kSlot;
        if (!fs::exists(p)) return "";
        auto keys = GameHost::DecodeSaveFile(p);
        return keys[section][key];
    }
    int Plays(int sound) const {
        int n = 0;
        for (const auto& a : host.AudioOps("play"))
            if (a.target == sound) ++n;
        return n;
    }
    void PutHero(double x, double y) const {
        GameHost::SetVar(Hero(), "x", x);
        GameHost::SetVar(Hero(), "y", y);
        GameHost::SetVar(Hero(), "xprevious", x);
        GameHost::SetVar(Hero(), "yprevious", y);
    }

    GameHost host;
    static fs::path s_dir;
    static std::string s_game, s_error;
    static bool s_packed;
};
fs::path SpeciesLaserTest::s_dir;
std::string SpeciesLaserTest::s_game, SpeciesLaserTest::s_error;
bool SpeciesLaserTest::s_packed = false;

constexpr double kLeft = -1e9;  // not checked

// ---- Set-up ----

// Species s → its look one step after it is numbered. Far from the hero.
TEST_F(SpeciesLaserTest, SetUpTableGivesEachSpeciesItsLook) {
    struct Case {
        int s;
        int sprite;
        double imageSpeed, depth, path, pathScale, walk, visible;
        const char* name;
    };
    const Case cases[] = {
        {0, 48, 0, kLeft, 0, 1, 0, 1, "Glow Fish"},
        {3, 57, 0, kLeft, -1, kLeft, 0, 1, "Pine Tree"},
        {4, 47, 0.15, kLeft, 0, 1, 0, 1, "Balloon Squid"},
        {9, 111, kLeft, kLeft, -1, kLeft, 0, 0, "Grass"},
        {13, 52, 0.25, -3, -1, kLeft, 0, 1, "Jelly Tree"},
        {16, 59, 1, kLeft, 3, 1, 0, 1, "Pixie"},
        {18, 65, 0, -1, 4, 1, 0, 1, "Ninja Tree"},
        {20, 61, 0.166, kLeft, 5, 1, 0, 1, "Electric Eel"},
        {22, 54, 0.1, kLeft, -1, kLeft, 1, 1, "Goat"},
        {24, 39, 0.1, -20, -1, kLeft, 1, 1, "Spirit Wolf"},
        {27, 69, 0.5, -54, -1, kLeft, 1, 1, "Dragon"},
        {29, 71, kLeft, kLeft, -1, kLeft, 0, 0, "Tree"},
        {30, 38, kLeft, kLeft, 4, 1, 0, 1, "Sharanarc"},
        {33, 73, 0.2, kLeft, 4, 1.0 / 3, 0, 1, "Rock Monster"},
        {36, 68, 0.1, -52, -1, kLeft, 0, 1, "Lava Crab"},
        {37, 74, 0.5, kLeft, 4, 1.0 / 3, 0, 1, "Slime Ball"},
    };
    SetGlobalAt("species_got", 5, 1);  // species 4 catalogued
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* sp = MakeSpecies(c.s, 800, 100);
        EXPECT_EQ(GameHost::VarText(sp, "name"), "");
        host.Step();
        EXPECT_EQ(V(sp, "sprite_index"), c.sprite);
        if (c.imageSpeed != kLeft) { EXPECT_NEAR(V(sp, "image_speed"), c.imageSpeed, 1e-6); }
        if (c.depth != kLeft) { EXPECT_EQ(V(sp, "depth"), c.depth); }
        EXPECT_EQ(V(sp, "path_index"), c.path);
        if (c.pathScale != kLeft) { EXPECT_NEAR(V(sp, "path_scale"), c.pathScale, 1e-6); }
        EXPECT_EQ(V(sp, "walk") >= 1 ? 1 : 0, c.walk);
        EXPECT_EQ(V(sp, "visible"), c.visible);
        EXPECT_EQ(V(sp, "interactable"), c.s == 4 ? 0 : 1);
        EXPECT_EQ(GameHost::VarText(sp, "name"), c.name);
        host.Call("instance_destroy", {V(sp, "id")});
        host.Step();
    }
}

// Grass destroys itself once catalogued (species_got[10] = 1); the Fruit
// Tree makes its five fruit at their offsets; the Mousetrap's respawn point.
TEST_F(SpeciesLaserTest, GrassCataloguedGoesFruitTreeBearsFive) {
    CInstance* grass = MakeSpecies(9, 800, 100);
    host.Step();
    EXPECT_EQ(host.Instances(game_idx::obj_species).size(), 1u);
    host.Call("instance_destroy", {V(grass, "id")});
    SetGlobalAt("species_got", 10, 1);
    MakeSpecies(9, 800, 100);
    host.Step();
    EXPECT_TRUE(host.Instances(game_idx::obj_species).empty());

    CInstance* tree = MakeSpecies(25, 800, 100);
    CInstance* trap = MakeSpecies(28, 900, 100);
    host.Step();
    std::vector<std::pair<double, double>> fruit;
    for (CInstance* f : host.Instances(game_idx::obj_fruit)) fruit.push_back({V(f, "xstart"), V(f, "ystart")});
    const std::vector<std::pair<double, double>> want = {{832, 105}, {820, 110}, {825, 121}, {810, 115}, {840, 120}};
    EXPECT_EQ(fruit, want);
    EXPECT_EQ(V(tree, "sprite_index"), 43);
    EXPECT_EQ(V(trap, "checkx"), 864);
    EXPECT_EQ(V(trap, "checky"), 288);
}

// ---- Timers ----

// The Eel's shocks: inactive from its set-up, live 119 steps later for 59
// steps, then off for 120 to 180.
TEST_F(SpeciesLaserTest, EelShocksGoLiveAfter119For59) {
    CInstance* shock = Make(game_idx::obj_shock, 600, 100);
    MakeSpecies(20, 800, 100);
    host.Step();  // set-up
    EXPECT_FALSE(GameHost::Active(shock));
    host.Step(118);
    EXPECT_FALSE(GameHost::Active(shock));
    host.Step();
    EXPECT_TRUE(GameHost::Active(shock));
    host.Step(58);
    EXPECT_TRUE(GameHost::Active(shock));
    host.Step();
    EXPECT_FALSE(GameHost::Active(shock));
    host.Step(119);
    EXPECT_FALSE(GameHost::Active(shock));
    host.Step(61);
    EXPECT_TRUE(GameHost::Active(shock));
}

// The Dragon: fire 99 steps after its set-up, for 69, then off for 180;
// while breathing one flame a step and the fire sprite.
TEST_F(SpeciesLaserTest, DragonBreathesAfter99For69Then180Off) {
    CInstance* dragon = MakeSpecies(27, 800, 100);
    host.Step();
    host.Step(98);
    EXPECT_EQ(V(dragon, "fire"), 0);
    EXPECT_TRUE(host.Instances(game_idx::obj_fire).empty());
    host.Step();
    EXPECT_EQ(V(dragon, "fire"), 1);
    host.Step();
    EXPECT_EQ(V(dragon, "sprite_index"), 70);
    EXPECT_EQ(host.Instances(game_idx::obj_fire, false, true).size(), 1u);
    host.Step(67);
    EXPECT_EQ(V(dragon, "fire"), 1);
    host.Step();
    EXPECT_EQ(V(dragon, "fire"), 0);
    host.Step();
    EXPECT_EQ(V(dragon, "sprite_index"), 69);
    host.Step(178);
    EXPECT_EQ(V(dragon, "fire"), 0);
    host.Step();
    EXPECT_EQ(V(dragon, "fire"), 1);
}

// A flame of a Dragon facing right: 20 px right of and 50 above it,
// heading 140, with the Dragon's respawn point and length.
TEST_F(SpeciesLaserTest, DragonFlameLeavesItsMouth) {
    CInstance* dragon = MakeSpecies(27, 800, 100);
    host.Step();
    GameHost::SetVar(dragon, "walk", 0);
    GameHost::SetVar(dragon, "speed", 0);
    GameHost::SetVar(dragon, "direction", 0);
    GameHost::SetVar(dragon, "fire", 1);
    SetAt(dragon, "alarm", 0, -1);
    SetAt(dragon, "alarm", 3, -1);
    host.Step();
    auto flames = host.Instances(game_idx::obj_fire, false, true);
    ASSERT_EQ(flames.size(), 1u);
    EXPECT_NEAR(V(flames[0], "xstart"), V(dragon, "x") + 20, 1e-9);
    EXPECT_NEAR(V(flames[0], "ystart"), V(dragon, "y") - 50, 1e-9);
    EXPECT_NEAR(V(flames[0], "direction"), 140, 1e-9);
    EXPECT_EQ(V(flames[0], "checkx"), 1488);
    EXPECT_EQ(V(flames[0], "checky"), 640);
    EXPECT_EQ(V(flames[0], "length"), 3);
}

// A walker's first leg out starts the step after its set-up at 1 px a step
// and ends 31 steps later (alarm 0: back or pause).
TEST_F(SpeciesLaserTest, FirstPatrolLegLasts31Steps) {
    CInstance* goat = MakeSpecies(22, 800, 100);
    host.Step();
    EXPECT_EQ(V(goat, "walk"), 1);
    host.Step();
    EXPECT_EQ(V(goat, "walk"), 2);
    EXPECT_NEAR(V(goat, "speed"), 1, 1e-9);
    EXPECT_NEAR(V(goat, "image_speed"), 0.1, 1e-6);
    host.Step(30);
    EXPECT_NEAR(V(goat, "speed"), 1, 1e-9);
    EXPECT_EQ(V(goat, "direction"), 0);
    host.Step();
    const bool back = std::fabs(V(goat, "speed") - 31.0 / 32) < 1e-6 && V(goat, "direction") == 180;
    const bool pause = V(goat, "speed") == 0 && V(goat, "image_index") == 1;
    EXPECT_TRUE(back || pause) << V(goat, "speed") << " " << V(goat, "direction");
}

// ---- Contacts ----

// Row by row: the trap reopens only once the hero has left; the Toad croaks
// once per contact; a female Fat Lip touched with the Flashlight calls one
// male at (32, 176) who swims towards (432, 240).
TEST_F(SpeciesLaserTest, ContactRowsTrapToadFatLip) {
    const double hx = H("x"), hy = H("y");
    CInstance* trap = MakeSpecies(28, hx, hy);
    host.Step();
    GameHost::SetVar(trap, "image_index", 1);
    GameHost::SetVar(trap, "image_speed", 0);
    host.Step();
    EXPECT_EQ(V(trap, "image_index"), 1);  // touching: stays
    GameHost::SetVar(trap, "x", hx + 300);
    host.Step();
    EXPECT_EQ(V(trap, "image_index"), 0);
    host.Call("instance_destroy", {V(trap, "id")});

    CInstance* toad = MakeSpecies(2, hx, hy);
    host.Step(3);
    EXPECT_EQ(Plays(17), 1);
    EXPECT_EQ(V(toad, "frog"), 1);
    GameHost::SetVar(toad, "x", hx + 300);
    GameHost::SetVar(toad, "xstart", hx + 300);
    host.Step();
    EXPECT_EQ(V(toad, "frog"), 0);
    host.Call("instance_destroy", {V(toad, "id")});

    host.SetGlobal("equip", -1);
    CInstance* fish = MakeSpecies(7, hx, hy);
    host.Step(2);
    EXPECT_EQ(host.Instances(game_idx::obj_species).size(), 1u);  // no Flashlight: nothing
    host.SetGlobal("equip", 15);
    host.Step(3);
    auto all = host.Instances(game_idx::obj_species);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(V(fish, "rhino"), 1);
    CInstance* male = all[0] == fish ? all[1] : all[0];
    EXPECT_EQ(V(male, "species"), 17);
    EXPECT_EQ(V(male, "xstart"), 32);
    EXPECT_EQ(V(male, "ystart"), 176);
    EXPECT_EQ(V(male, "sprite_index"), 51);
    EXPECT_GT(V(male, "x"), 32);  // swimming to the meeting point
    EXPECT_EQ(Plays(13), 1);
}

// The Stink Bomb (present at room start) releases 30 dust particles when
// the hero comes down on it; none while he stands.
TEST_F(SpeciesLaserTest, StinkBombPuffsUnderAFallingHero) {
    CInstance* bomb = MakeSpecies(11, 300, 280);
    host.Step();
    host.CallAsGame("event_perform", {7, 4}, bomb);  // its room start
    const double ps = V(bomb, "pt_puff");
    PutHero(300, 284);
    GameHost::SetVar(Hero(), "vspeed", 0);
    host.Step();
    EXPECT_EQ(V(bomb, "image_index"), 0);
    PutHero(300, 200);
    for (int i = 0; i < 40 && V(bomb, "image_index") == 0; ++i) host.Step();
    EXPECT_EQ(V(bomb, "image_index"), 1);
    EXPECT_EQ(host.Call("part_particles_count", {ps}), 30);
}

// A moving Spider kills on contact: hero at (1152, 224), death counted and
// written, the Spider back at its start, still. A still one does nothing.
TEST_F(SpeciesLaserTest, SpiderKillsOnlyWhenMoving) {
    const double hx = H("x"), hy = H("y");
    CInstance* spider = MakeSpecies(32, hx + 40, hy);
    host.Step();
    GameHost::SetVar(spider, "x", hx);
    host.Step();
    EXPECT_EQ(H("x"), hx);
    EXPECT_EQ(host.Global("death_count"), 4);
    GameHost::SetVar(spider, "x", hx);
    GameHost::SetVar(spider, "speed", 0.01);
    GameHost::SetVar(spider, "image_angle", 30);
    host.Step();
    EXPECT_EQ(H("x"), 1152);
    EXPECT_EQ(H("y"), 224);
    EXPECT_EQ(host.Global("death_count"), 5);
    EXPECT_EQ(SlotKey("stats", "death_count"), "5");
    EXPECT_EQ(V(spider, "x"), hx + 40);
    EXPECT_EQ(V(spider, "speed"), 0);
    EXPECT_EQ(V(spider, "image_angle"), 0);
}

// ---- Security beams ----

// The maker's first beam comes 50 steps after it, with its values.
TEST_F(SpeciesLaserTest, MakerSendsFirstBeamAtStep50) {
    CInstance* maker = Make(game_idx::obj_lazer_maker, 900, 40);
    GameHost::SetVar(maker, "checkx", 100);
    GameHost::SetVar(maker, "checky", 200);
    GameHost::SetVar(maker, "image_angle", -90);
    GameHost::SetVar(maker, "image_yscale", 2);
    GameHost::SetVar(maker, "lazer_solid", 1);
    EXPECT_EQ(V(maker, "interval"), 45);
    host.Step(49);
    EXPECT_TRUE(host.Instances(game_idx::obj_sucurity_lazer).empty());
    host.Step();
    auto beams = host.Instances(game_idx::obj_sucurity_lazer);
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(V(beams[0], "xstart"), 900);
    EXPECT_EQ(V(beams[0], "checkx"), 100);
    EXPECT_EQ(V(beams[0], "checky"), 200);
    EXPECT_EQ(V(beams[0], "image_angle"), -90);
    EXPECT_EQ(V(beams[0], "image_yscale"), 2);
    EXPECT_EQ(V(beams[0], "lazer_solid"), 1);
    const double next = V(maker, "alarm", 0);
    EXPECT_GE(next, 45);
    EXPECT_LE(next, 75);
}

// Frames by lazer_solid (0: one of 0..2, kept; 1: frame 3) and the heading
// by angle (0 → 180, −90 → 90).
TEST_F(SpeciesLaserTest, BeamFrameAndHeading) {
    CInstance* a = MakeBeam(900, 40, 0, 1, 0, 0, 0);
    CInstance* b = MakeBeam(1000, 40, -90, 1, 1, 0, 0);
    host.Step();
    const double frame = V(a, "image_index");
    EXPECT_TRUE(frame == 0 || frame == 1 || frame == 2);
    EXPECT_EQ(V(b, "image_index"), 3);
    EXPECT_EQ(V(a, "direction"), 180);
    EXPECT_EQ(V(b, "direction"), 90);
    const double ay = V(a, "y"), bx = V(b, "x");
    host.Step(5);
    EXPECT_EQ(V(a, "image_index"), frame);
    EXPECT_NEAR(V(a, "y"), ay, 1e-9);
    EXPECT_NEAR(V(b, "y"), 40 - 2 - 10, 1e-9);
    EXPECT_NEAR(V(b, "x"), bx, 1e-9);
}

// A beam that crosses the hero puts him at its respawn point; the death is
// counted and written. With the Electric Shield or 200 px away nothing.
TEST_F(SpeciesLaserTest, BeamKillGateAndShield) {
    struct Case {
        const char* name;
        double equip, dx;
        bool dies;
    };
    const Case cases[] = {{"crossing", -1, 0, true}, {"shield", 7, 0, false}, {"gate", -1, 200, false}};
    double deaths = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutHero(400, 200);
        GameHost::SetVar(Hero(), "gravity", 0);
        GameHost::SetVar(Hero(), "vspeed", 0);
        host.SetGlobal("equip", c.equip);
        // A vertical beam (angle 0, 64 px tall) just right of the hero's
        // body, moving left across it; hanging from 180 to 244.
        CInstance* beam = MakeBeam(415 + c.dx, 180, 0, 1 + (c.dx > 0 ? 4 : 0), 1, 60, 100);
        bool died = false;
        for (int i = 0; i < 12 && !died; ++i) {
            PutHero(400, 200);
            host.Step();
            died = H("x") == 60;
        }
        EXPECT_EQ(died, c.dies);
        if (c.dies) {
            EXPECT_EQ(H("y"), 100);
            ++deaths;
        }
        EXPECT_EQ(host.Global("death_count"), deaths);
        if (c.dies) { EXPECT_EQ(SlotKey("stats", "death_count"), std::to_string(static_cast<int>(deaths))); }
        host.Call("instance_destroy", {V(beam, "id")});
    }
}

// A hero moving fast through a still beam in one step is caught by the
// segment from where he is to where he was.
TEST_F(SpeciesLaserTest, BeamCatchesAHeroMovingThroughIt) {
    CInstance* beam = MakeBeam(500, 180, 0, 1, 1, 60, 100);
    host.Step();
    GameHost::SetVar(beam, "speed", 0);
    GameHost::SetVar(Hero(), "gravity", 0);
    // From x 470 to 520 in one step: both positions clear of the beam.
    PutHero(470, 200);
    host.Step();
    EXPECT_NE(H("x"), 60);
    GameHost::SetVar(Hero(), "x", 520);
    GameHost::SetVar(Hero(), "xprevious", 470);
    GameHost::SetVar(Hero(), "hspeed", 0);
    host.Call("event_perform", {3, 2}, beam);  // the beam's end step
    EXPECT_EQ(H("x"), 60);
    EXPECT_EQ(H("y"), 100);
}

// Two beams crossing the hero in one step count two deaths.
TEST_F(SpeciesLaserTest, TwoBeamsInOneStepCountTwoDeaths) {
    GameHost::SetVar(Hero(), "gravity", 0);
    PutHero(40, 280);  // beyond the 200-px gate while the beams settle
    // Respawning inside the beams: the second beam tests the hero where
    // the first has put him.
    CInstance* a = MakeBeam(408, 180, 0, 1, 1, 400, 200);
    CInstance* b = MakeBeam(408, 180, 0, 1, 1, 400, 200);
    host.Step();
    GameHost::SetVar(a, "speed", 0);
    GameHost::SetVar(b, "speed", 0);
    EXPECT_EQ(host.Global("death_count"), 4);
    PutHero(400, 200);
    host.Step();
    EXPECT_EQ(host.Global("death_count"), 6);
    EXPECT_EQ(SlotKey("stats", "death_count"), "6");
}

// The end stopper removes a beam with its particle system and its spark
// type, so beam after beam leaves no type behind.
TEST_F(SpeciesLaserTest, EndStopperRemovesBeamAndSparks) {
    for (int beamNumber = 0; beamNumber < 2; ++beamNumber) {
        SCOPED_TRACE(beamNumber);
        CInstance* beam = MakeBeam(900, 40, 0, 1, 1, 0, 0);
        const double ps = V(beam, "pt_spark"), type = V(beam, "pt_tp_spark");
        CInstance* stopper = Make(game_idx::obj_lazer_end, 880, 40);
        EXPECT_EQ(host.Call("part_system_exists", {ps}), 1);
        EXPECT_EQ(host.Call("part_type_exists", {type}), 1);
        for (int i = 0; i < 20 && !host.Instances(game_idx::obj_sucurity_lazer).empty(); ++i) host.Step();
        EXPECT_TRUE(host.Instances(game_idx::obj_sucurity_lazer).empty());
        EXPECT_EQ(host.Call("part_system_exists", {ps}), 0);
        EXPECT_EQ(host.Call("part_type_exists", {type}), 0);
        host.CallAsGame("instance_destroy", {}, stopper);
    }
}

// A beam whose maker had no respawn point leaves the hero where he is and
// still counts the death.
TEST_F(SpeciesLaserTest, BeamWithoutRespawnPointLeavesHeroInPlace) {
    GameHost::SetVar(Hero(), "gravity", 0);
    PutHero(400, 200);
    CInstance* maker = Make(game_idx::obj_lazer_maker, 408, 180);
    SetAt(maker, "alarm", 0, 1);
    host.Step();
    ASSERT_EQ(host.Instances(game_idx::obj_sucurity_lazer).size(), 1u);
    EXPECT_EQ(host.Global("death_count"), 5);
    EXPECT_EQ(SlotKey("stats", "death_count"), "5");
    EXPECT_NEAR(H("x"), 400, 1);
    EXPECT_NEAR(H("y"), 200, 1);
}

}  // namespace

namespace {

// The Lava Serpent's mouth: opened at 0.1 from outside, held once past
// frame 3 (alarm 7 in 90 steps, one flame per end step towards (1152, 224)
// and the heat rafts near it destroyed), then closing at -0.1 and stopping
// below frame 1. The speeds read back in single precision still match.
TEST_F(SpeciesLaserTest, LavaSerpentOpensHoldsAndCloses) {
    CInstance* serpent = MakeSpecies(35, 800, 100);
    CInstance* near = Make(game_idx::obj_heat_raft, 850, 120);
    CInstance* far = Make(game_idx::obj_heat_raft, 900, 120);
    // Held in the air beside the mouth (a heat raft falls by itself).
    for (CInstance* raft : {near, far}) GameHost::SetVar(raft, "gravity", 0);
    host.Step();
    GameHost::SetVar(serpent, "image_speed", 0.1);
    for (int i = 0; i < 40 && V(serpent, "image_speed") != 0; ++i) host.Step();
    EXPECT_EQ(V(serpent, "image_speed"), 0);
    EXPECT_GT(V(serpent, "image_index"), 3);
    EXPECT_EQ(V(serpent, "alarm", 7), 90);
    const auto alive = host.Instances(game_idx::obj_heat_raft, false, true);
    EXPECT_EQ(std::count(alive.begin(), alive.end(), near), 0);
    EXPECT_EQ(std::count(alive.begin(), alive.end(), far), 1);
    auto flames = host.Instances(game_idx::obj_fire, false, true);
    ASSERT_FALSE(flames.empty());
    EXPECT_EQ(V(flames.back(), "checkx"), 1152);
    EXPECT_EQ(V(flames.back(), "checky"), 224);
    EXPECT_EQ(V(flames.back(), "length"), 2);
    host.Step(90);
    EXPECT_NEAR(V(serpent, "image_speed"), -0.1, 1e-6);
    for (int i = 0; i < 60 && V(serpent, "image_speed") != 0; ++i) host.Step();
    EXPECT_EQ(V(serpent, "image_speed"), 0);
    EXPECT_LT(V(serpent, "image_index"), 1);
}

// The Spider hangs from its white thread; the Lava Crab is drawn only in
// the end-draw phase.
TEST_F(SpeciesLaserTest, SpiderThreadAndCrabDrawnLast) {
    MakeSpecies(32, 1400, 120);
    CInstance* crab = MakeSpecies(36, 1300, 120);
    host.Step();
    host.ClearLogs();
    host.Step();
    bool thread = false;
    int crabDraws = 0;
    for (const auto& d : host.DrawLog()) {
        if (d.function == "draw_line_width_colour" && d.args.size() >= 7 && d.args[0] == 1424 && d.args[1] == 64 &&
            d.args[2] == 1400 && d.args[3] == 120 && d.args[5] == 16777215 && d.args[6] == 16777215)
            thread = true;
        if (d.instance == static_cast<int32_t>(V(crab, "id"))) ++crabDraws;
    }
    EXPECT_EQ(crabDraws, 1);  // once, from its end draw
    EXPECT_TRUE(thread);
}

}  // namespace

namespace {

// The Ninja Tree moves along its path only while the hero is more than
// 400 px away; the Pixie flies at 3; the Spirit Wolf fades near an opaque
// hero (0.05 a step) and comes back when he is far (0.1 a step); the leash
// puts a species back at its start beyond 400 px.
TEST_F(SpeciesLaserTest, NinjaTreePixieWolfAndLeash) {
    const double hx = H("x"), hy = H("y");
    CInstance* tree = MakeSpecies(18, hx + 60, hy - 40);
    CInstance* pixie = MakeSpecies(16, 1200, 100);
    CInstance* wolf = MakeSpecies(24, hx + 40, hy - 10);
    host.Step(2);
    EXPECT_EQ(V(tree, "path_speed"), 0);
    EXPECT_EQ(V(pixie, "speed"), 3);
    const double a = V(wolf, "image_alpha");
    EXPECT_LT(a, 1);
    host.Step();
    EXPECT_NEAR(V(wolf, "image_alpha"), a - 0.05, 1e-6);
    GameHost::SetVar(wolf, "walk", 0);
    GameHost::SetVar(wolf, "speed", 0);
    SetAt(wolf, "alarm", 0, -1);
    SetAt(wolf, "alarm", 1, -1);
    GameHost::SetVar(Hero(), "gravity", 0);
    PutHero(hx + 900, hy - 200);
    host.Step();
    EXPECT_EQ(V(tree, "path_speed"), 1);
    const double b = V(wolf, "image_alpha");
    host.Step();
    EXPECT_NEAR(V(wolf, "image_alpha"), std::min(1.0, b + 0.1), 1e-6);

    CInstance* bush = MakeSpecies(14, 1000, 100);
    host.Step();
    GameHost::SetVar(bush, "x", 1401);
    host.Step();
    EXPECT_EQ(V(bush, "x"), 1000);
    GameHost::SetVar(bush, "x", 1400.5);
    GameHost::SetVar(bush, "xstart", 1000.5);
    host.Step();
    EXPECT_EQ(V(bush, "x"), 1400.5);  // exactly 400 away: left alone
}

// The Bat: frightened by the Flashlight within 300 px it takes flight 6
// (sprite 40); at rest again it shows sprite 41.
TEST_F(SpeciesLaserTest, BatFleesTheFlashlight) {
    const double hx = H("x"), hy = H("y");
    CInstance* bat = MakeSpecies(26, hx + 100, hy - 100);
    host.Step(2);
    EXPECT_EQ(V(bat, "sprite_index"), 41);
    host.SetGlobal("equip", 15);
    host.Step();
    EXPECT_EQ(V(bat, "sprite_index"), 40);
    EXPECT_EQ(V(bat, "path_index"), 6);
}

}  // namespace

namespace {

// A beam is drawn twice a frame (the default drawing and its end draw);
// the Stink Bomb's particle system goes with its room.
TEST_F(SpeciesLaserTest, BeamDrawnTwiceStinkBombSystemFreedAtRoomEnd) {
    CInstance* beam = MakeBeam(900, 40, 0, 1, 1, 0, 0);
    host.Step();
    host.ClearLogs();
    host.Step();
    int draws = 0;
    for (const auto& d : host.DrawLog())
        if (d.instance == static_cast<int32_t>(V(beam, "id"))) ++draws;
    EXPECT_EQ(draws, 2);

    CInstance* bomb = MakeSpecies(11, 300, 100);
    host.Step();
    host.CallAsGame("event_perform", {7, 4}, bomb);
    const double ps = V(bomb, "pt_puff");
    EXPECT_EQ(host.Call("part_system_exists", {ps}), 1);
    host.CallAsGame("event_perform", {7, 5}, bomb);  // its room end
    EXPECT_EQ(host.Call("part_system_exists", {ps}), 0);
}

}  // namespace

namespace {

// A species never numbered (a placed instance whose creation code gives
// none) runs its events without error and keeps the object's own look.
TEST_F(SpeciesLaserTest, UnnumberedSpeciesKeepsItsDefaults) {
    CInstance* sp = Make(game_idx::obj_species, 800, 100);
    host.CallAsGame("event_perform", {7, 4}, sp);
    host.Step(3);
    EXPECT_EQ(V(sp, "sprite_index"), game_idx::spr_goat);
    EXPECT_EQ(GameHost::VarText(sp, "name"), "");
}

}  // namespace

}  // namespace species_laser_test
