// The reachability model (room_reach.h): its jump against the real hero's,
// step for step, on the hero fixture's floor room, and what it finds on a
// small fixture room (fixtures/reach) with and without the Jetpack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "gamepack/source_folder.h"
#include "room_reach.h"
#include "route_setup.h"

namespace room_reach_test {

namespace {

using game_test::GameHost;
namespace fs = std::filesystem;

constexpr int kLeft = 37, kUp = 38, kRight = 39;

const fs::path kFixtures = fs::path(ZIVUZO_TEST_SOURCE_DIR) / "fixtures";

// The game with the hero fixture's floor room (top of the floor 224) as room 3.
class ReachHeroTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("zivuzo_reach_" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir);
        const fs::path stage = s_dir / "stage";
        fs::copy(ZIVUZO_GAME_STAGE, stage, fs::copy_options::recursive);
        fs::copy_file(kFixtures / "hero" / "03_rm_planet_1.room", stage / "rooms" / "03_rm_planet_1.room",
                      fs::copy_options::overwrite_existing);
        s_game = (s_dir / "reach.ios").string();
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
        host.GotoRoom(3);
        ASSERT_EQ(host.Room(), 3);
        host.SetGlobal("equip", -1);
        host.SetGlobal("hero_color", 255);
    }
    void TearDown() override { host.Stop(); }
    CInstance* Hero() const {
        auto v = host.Instances(game_idx::obj_hero);
        return v.empty() ? nullptr : v.front();
    }

    GameHost host;
    static fs::path s_dir;
    static std::string s_game, s_error;
    static bool s_packed;
};
fs::path ReachHeroTest::s_dir;
std::string ReachHeroTest::s_game, ReachHeroTest::s_error;
bool ReachHeroTest::s_packed = false;

// Up held for 0 to 12 steps: the model's y equals the hero's at every step.
TEST_F(ReachHeroTest, ModelJumpFollowsTheHeroStepForStep) {
    for (int hold : {1, 3, 8, 12}) {
        host.Step(40);  // landed
        ASSERT_NE(Hero(), nullptr);
        const float y0 = static_cast<float>(GameHost::Var(Hero(), "y"));
        ASSERT_EQ(GameHost::Var(Hero(), "vspeed"), 0);
        const std::vector<float> model = game_test::ModelJumpYs(y0, 224, hold, 40);
        for (int k = 0; k < 40; ++k) {
            if (k < hold) host.KeyDown(kUp);
            else host.KeyUp(kUp);
            host.Step();
            ASSERT_EQ(static_cast<float>(GameHost::Var(Hero(), "y")), model[k]) << "hold " << hold << " step " << k;
        }
        host.KeyUp(kUp);
    }
}

// The hero's box is the one the model uses, facing either way: columns 4 to
// 11 (his boots' width), rows 1 to 23.
TEST_F(ReachHeroTest, HeroBoxIsTheModels) {
    host.Step(40);
    CInstance* h = Hero();
    ASSERT_NE(h, nullptr);
    for (int key : {kLeft, kRight}) {
        SCOPED_TRACE(key == kLeft ? "facing left" : "facing right");
        host.KeyDown(key);
        host.Step();
        host.KeyUp(key);
        host.Step(10);
        const double x = GameHost::Var(h, "x"), y = GameHost::Var(h, "y");
        EXPECT_EQ(GameHost::Var(h, "bbox_left"), std::nearbyint(x) + 4);
        EXPECT_EQ(GameHost::Var(h, "bbox_right"), std::nearbyint(x) + 11);
        EXPECT_EQ(GameHost::Var(h, "bbox_top"), std::nearbyint(y) + 1);
        EXPECT_EQ(GameHost::Var(h, "bbox_bottom"), std::nearbyint(y) + 23);
        const std::vector<int32_t> model = game_test::ModelHeroBox(false, x, y);
        EXPECT_EQ(model, (std::vector<int32_t>{static_cast<int32_t>(GameHost::Var(h, "bbox_left")),
                                               static_cast<int32_t>(GameHost::Var(h, "bbox_top")),
                                               static_cast<int32_t>(GameHost::Var(h, "bbox_right")),
                                               static_cast<int32_t>(GameHost::Var(h, "bbox_bottom"))}));
    }
}

// A running jump: the model's shape is what the hero does with right and up held.
TEST_F(ReachHeroTest, RunningJumpMatchesModelShape) {
    host.Step(40);
    const double x0 = GameHost::Var(Hero(), "x"), y0 = GameHost::Var(Hero(), "y");
    const game_test::JumpShape shape = game_test::ModelJump();
    double top = y0;
    host.KeyDown(kUp);
    host.KeyDown(kRight);
    int k = 0;
    for (; k < 60; ++k) {
        host.Step();
        top = std::min(top, GameHost::Var(Hero(), "y"));
        if (k > 0 && GameHost::Var(Hero(), "vspeed") == 0) break;
    }
    host.KeyUp(kUp);
    host.KeyUp(kRight);
    EXPECT_NEAR(y0 - top, shape.height, 0.01);
    // The shape's width is the gap crossed: the run less his box's 8 columns.
    EXPECT_NEAR(GameHost::Var(Hero(), "x") - x0 - 8, shape.width, 0.01);
    EXPECT_GT(shape.height, 48);  // three cells
    EXPECT_LT(shape.height, 128);
}

TEST(RoomReach, LedgesPocketsAndTheJetpack) {
    const game_test::ReachRoom room = game_test::LoadReachRoom(kFixtures / "reach" / "03_rm_planet_1.room");
    ASSERT_EQ(room.width, 480);
    // Placed instances first: hero, then the four acorns; then the grid.
    ASSERT_GE(room.instances.size(), 5u);
    EXPECT_EQ(room.instances[1].object, "obj_space_achorn");
    EXPECT_EQ(room.instances[1].right, 64 + 15);

    const game_test::ReachResult walk = game_test::ComputeReach(room, {});
    EXPECT_FALSE(walk.truncated);
    EXPECT_TRUE(walk.reached[1]) << "the ledge a jump high";
    EXPECT_FALSE(walk.reached[2]) << "the ledge out of reach";
    EXPECT_FALSE(walk.reached[3]) << "the pocket behind the wall";
    EXPECT_TRUE(walk.reached[4]) << "on the floor";
    EXPECT_EQ(walk.Unreached(room, {"obj_space_achorn"}),
              (std::vector<std::string>{"obj_space_achorn 224 64", "obj_space_achorn 432 288"}));

    game_test::ReachOptions jet;
    jet.tools = {6};
    const game_test::ReachResult fly = game_test::ComputeReach(room, jet);
    EXPECT_TRUE(fly.Unreached(room, {"obj_space_achorn"}).empty());

    game_test::ReachOptions pad;
    pad.tools = {0};
    const game_test::ReachResult lifted = game_test::ComputeReach(room, pad);
    EXPECT_TRUE(lifted.reached[2]) << "the pad lifts the hero past the high ledge";
}

// The hero stands on a mine cart and a conveyor block as on ground: the
// cart's top is the step to a ledge a jump from the floor misses, and the
// conveyor block in the air the only way up to the other.
TEST(RoomReach, CartsAndConveyorBlocksAreStoodOn) {
    const game_test::ReachRoom room = game_test::LoadReachRoom(kFixtures / "reach" / "cart_and_conveyor.room");
    const game_test::ReachResult walk = game_test::ComputeReach(room, {});
    EXPECT_FALSE(walk.truncated);
    EXPECT_TRUE(walk.Unreached(room, {"obj_space_achorn"}).empty());
    // Without them the ledges are out of reach.
    game_test::ReachRoom bare = room;
    bare.instances.erase(std::remove_if(bare.instances.begin(), bare.instances.end(),
                                        [](const game_test::ReachInstance& i) {
                                            return i.object == "obj_mine_cart" || i.object == "obj_conveyer_block";
                                        }),
                         bare.instances.end());
    EXPECT_EQ(game_test::ComputeReach(bare, {}).Unreached(bare, {"obj_space_achorn"}),
              (std::vector<std::string>{"obj_space_achorn 48 160", "obj_space_achorn 400 112"}));
}

// No place the hero reaches lies outside his room: every planet room's shell
// holds him with the Jetpack (it flies him along every edge he can get to)
// and with the Levitation Pad. A fixture room whose top row is open lets him out above it.
struct ShellCase {
    int32_t room;
    std::set<int32_t> tools;
    const char* name;
};

class ReachShellTest : public ::testing::TestWithParam<ShellCase> {};

TEST_P(ReachShellTest, NoPlaceReachedLiesOutsideTheRoom) {
    const ShellCase& c = GetParam();
    const game_test::ReachRoom room = game_test::LoadGameRoom(c.room);
    game_test::ReachOptions options;
    options.tools = c.tools;
    const game_test::ReachResult r = game_test::ComputeReach(room, options);
    EXPECT_FALSE(r.truncated);
    EXPECT_TRUE(r.outside.empty()) << room.name << ": first at " << (r.outside.empty() ? "" : r.outside.front());
}

std::vector<ShellCase> ShellCases() {
    std::vector<ShellCase> v;
    for (int32_t room = 3; room <= 7; ++room) {
        v.push_back({room, {6}, "Jetpack"});
        v.push_back({room, {0}, "Pad"});
    }
    return v;
}

INSTANTIATE_TEST_SUITE_P(PlanetRooms, ReachShellTest, ::testing::ValuesIn(ShellCases()),
                         [](const ::testing::TestParamInfo<ShellCase>& info) {
                             return "Planet" + std::to_string(info.param.room - 2) + "_" + info.param.name;
                         });

TEST(RoomReach, ARoomOpenAtTheTopLetsTheJetpackOut) {
    // The fixture's walls stand on its floor with nothing over the room.
    game_test::ReachRoom room = game_test::LoadReachRoom(kFixtures / "reach" / "03_rm_planet_1.room");
    game_test::ReachOptions jet;
    jet.tools = {6};
    const game_test::ReachResult open = game_test::ComputeReach(room, jet);
    ASSERT_FALSE(open.outside.empty());
    EXPECT_LT(std::stoi(open.outside.front().substr(open.outside.front().find(", ") + 2)), 0) << open.outside.front();
    EXPECT_TRUE(game_test::ComputeReach(room, {}).outside.empty()) << "walking and jumping stay inside";
    // A row of ground over it closes it.
    for (int32_t x = 0; x < room.width; x += 16) {
        game_test::ReachInstance cell;
        cell.object = "obj_ground";
        cell.x = x, cell.y = 0;
        cell.left = x, cell.top = 0, cell.right = x + 15, cell.bottom = 15;
        room.instances.push_back(cell);
    }
    EXPECT_TRUE(game_test::ComputeReach(room, jet).outside.empty());
}

// A spinning fire's body ends a path as lava does: one standing across the
// floor west of the hero (a column the height of the room, to leave no way
// over it) keeps him from the cart and its ledge.
TEST(RoomReach, ASpinningFireEndsAPath) {
    game_test::ReachRoom room = game_test::LoadReachRoom(kFixtures / "reach" / "cart_and_conveyor.room");
    game_test::ReachInstance fire;
    fire.object = "obj_fire_sprinning";
    fire.x = 208, fire.y = 296;
    fire.left = 200, fire.right = 215, fire.top = 0, fire.bottom = 303;
    room.instances.push_back(fire);
    const game_test::ReachResult walk = game_test::ComputeReach(room, {});
    EXPECT_FALSE(walk.truncated);
    EXPECT_EQ(walk.Unreached(room, {"obj_space_achorn"}), (std::vector<std::string>{"obj_space_achorn 48 160"}));
}


// The model's tool moves against the game's, by keys in planet 1's room
// (entered by the menus with all twenty tools): the hero is put on the deep
// cave's floor (its top at y 1040; the hard-dirt plug in columns 832-863,
// rows 992-1039; cracked rocks in 1216-1247, rows 1008-1039), faces a way,
// takes a tool in hand as the gear menu does (`equip`) and presses use. What
// breaks, where a teleporter or fan comes to rest (every place it passes),
// how a fan drifts a teleporter, where the hero arrives and what the
// Shrinking Device does are each compared with the model's answer for the
// same start. Extra blocks a case adds are made in the game and added to the
// model's room alike.
struct Extra {
    const char* object;
    int32_t x, y;
};

enum class Move { kBreak, kPlace, kDrift, kArrive, kShrink, kCreep };

struct MoveCase {
    const char* name;
    Move move;
    int32_t tool;
    double x;       // the hero's place (on the cave floor, y 1016)
    int facing;     // +1 right
    int expected;   // breaks: how many break; places: 1 set down, 0 not; shrink: 1 something happens
    std::vector<Extra> extras;
};

const std::vector<MoveCase>& MoveCases() {
    static const std::vector<MoveCase> cases = {
        // The Shovel: the first hard dirt under the feet box (x..x+16, y+16..y+24).
        {"ShovelBesideThePlugEast", Move::kBreak, 1, 861, 1, 1, {}},
        {"ShovelClearOfThePlugEast", Move::kBreak, 1, 864, 1, 0, {}},
        {"ShovelTouchingThePlugWest", Move::kBreak, 1, 816, 1, 1, {}},
        {"ShovelClearOfThePlugWest", Move::kBreak, 1, 815, -1, 0, {}},
        // C4: every breakable within 70 pixels of the charge (x+16 or x-8, y).
        {"C4AgainstThePlug", Move::kBreak, 9, 864, -1, 6, {}},
        {"C4TakesTheNearColumn", Move::kBreak, 9, 931, -1, 3, {}},
        {"C4TooFar", Move::kBreak, 9, 950, -1, 0, {}},
        {"C4FacingAway", Move::kBreak, 9, 880, 1, 6, {}},
        // The Mining Laser: the first cracked rock on the spark's rows.
        {"LaserNearRock", Move::kBreak, 3, 1100, 1, 1, {}},
        {"LaserAtItsRange", Move::kBreak, 3, 910, 1, 1, {}},
        {"LaserOutOfRange", Move::kBreak, 3, 900, 1, 0, {}},
        {"LaserLeftward", Move::kBreak, 3, 1300, -1, 1, {}},
        {"LaserThroughGround", Move::kBreak, 3, 1300, -1, 1, {{"obj_ground", 1264, 1008}}},
        {"LaserEndsAtABlock", Move::kBreak, 3, 1300, -1, 0, {{"obj_block", 1264, 1008}}},
        // The Teleporter and the Fan set down: placed over the floor they are
        // lifted out of it and settle; the probe meets the plug; off a ledge
        // they fall.
        {"TeleporterRight", Move::kPlace, 12, 1000, 1, 1, {}},
        {"TeleporterLeft", Move::kPlace, 12, 1000, -1, 1, {}},
        {"TeleporterIntoThePlug", Move::kPlace, 12, 870, -1, 0, {}},
        {"TeleporterOffALedge", Move::kPlace, 12, 1000, 1, 1, {{"obj_ground", 1024, 1024}, {"obj_ground", 992, 1000}}},
        {"TeleporterUnderALowCeiling", Move::kPlace, 12, 1000, 1, 1, {{"obj_ground", 1024, 1000}}},
        {"FanRight", Move::kPlace, 17, 1000, 1, 1, {}},
        {"FanLeft", Move::kPlace, 17, 1000, -1, 1, {}},
        // A fan behind a teleporter drifts it 2 pixels a step to the rocks
        // (or the plug), where the ground puts it back.
        {"DriftRight", Move::kDrift, 12, 1150, 1, 1, {}},
        {"DriftLeft", Move::kDrift, 12, 950, -1, 1, {}},
        {"DriftIntoABlock", Move::kDrift, 12, 1050, 1, 1, {{"obj_block", 1120, 1024}}},
        // The hero steps onto a second teleporter and arrives over the first.
        {"ArriveRight", Move::kArrive, 12, 1000, 1, 1, {}},
        {"ArriveLeft", Move::kArrive, 12, 1000, -1, 1, {}},
        // The Shrinking Device: shrink (his box from the scaled near sides,
        // also where he stands between pixels), grow back on open floor, grow one cell
        // to the left under a low block, stay small under a ceiling, and
        // another tool in hand (standing back left of a block beside him).
        {"ShrinkAndGrow", Move::kShrink, 11, 1000, 1, 1, {}},
        {"ShrinkBetweenPixels", Move::kShrink, 11, 1000.4, 1, 1, {}},
        {"GrowLeftOfABlock", Move::kShrink, 11, 1000, 1, 1, {{"obj_ground", 1008, 1008}}},
        {"NoRoomToGrow", Move::kShrink, 11, 1000, 1, 0, {{"obj_ground", 1008, 1008}, {"obj_ground", 992, 1008}}},
        {"ShrinkThenAnotherTool", Move::kShrink, 2, 1000, 1, 1, {}},
        {"AnotherToolBesideABlock", Move::kShrink, 2, 1000, 1, 1, {{"obj_block", 1012, 1024}}},
        // Shrunk and grown over and over by a wall that is not ground: he
        // grows only where his full-size box is free of it, so he comes no
        // nearer than a small hero's step and never into it.
        {"CreepThroughABlock", Move::kCreep, 11, 1004, 1, 1, {{"obj_block", 1024, 1024}, {"obj_block", 1024, 1008}}},
    };
    return cases;
}

class ReachMovesTest : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        s_host = new GameHost;
        game_test::PlanetEntry entry;
        entry.planet = 1;
        std::vector<int> all;
        for (int t = 0; t < 20; ++t) all.push_back(t);
        entry.slotIni = game_test::ToolsIni(all) + "[species]\r\ntotal=\"1\"\r\n";
        entry.logDraws = false;
        std::string error;
        s_entered = game_test::EnterPlanetByMenus(*s_host, entry, &error);
        s_error = error;
        s_room = new game_test::ReachRoom(game_test::LoadGameRoom(game_idx::rm_planet_1));
    }
    static void TearDownTestSuite() {
        s_host->Stop();
        delete s_host;
        delete s_room;
    }
    void SetUp() override {
        ASSERT_TRUE(s_entered) << s_error;
        // The room afresh: every block back.
        host().GotoRoom(game_idx::rm_planet_1);
        host().Step(5);
        ASSERT_EQ(host().Room(), game_idx::rm_planet_1);
        room = *s_room;
    }
    GameHost& host() const { return *s_host; }
    CInstance* Hero() const {
        auto v = host().Instances(game_idx::obj_hero);
        return v.empty() ? nullptr : v.front();
    }
    double HX() const { return GameHost::Var(Hero(), "x"); }
    double HY() const { return GameHost::Var(Hero(), "y"); }
    // An extra block, in the game and in the model's room.
    void Create(const Extra& e) {
        const int32_t object = e.object == std::string("obj_block") ? game_idx::obj_block : game_idx::obj_ground;
        host().Call("instance_create", {static_cast<double>(e.x), static_cast<double>(e.y), static_cast<double>(object)});
        game_test::ReachInstance i;
        i.object = e.object;
        i.x = e.x, i.y = e.y;
        i.left = e.x, i.top = e.y, i.right = e.x + 15, i.bottom = e.y + 15;
        room.instances.push_back(i);
    }
    // The hero put at (x, 1016) at rest, facing `facing`, `tool` in hand.
    void Stand(double x, int facing, int32_t tool) {
        host().SetVar(Hero(), "x", x);
        host().SetVar(Hero(), "y", 1016);
        host().SetVar(Hero(), "vspeed", 0);
        host().Step(10);
        host().SetVar(Hero(), "sprite_index", facing > 0 ? game_idx::spr_hero_right : game_idx::spr_hero_left);
        host().SetGlobal("equip", tool);
        host().Step(2);
    }
    void Use() {
        const int32_t key = static_cast<int32_t>(host().Global("key_use", 0));
        host().KeyDown(key);
        host().Step();
        host().KeyUp(key);
    }
    std::vector<CInstance*> Things(int32_t object) const { return host().Instances(object); }
    static std::pair<float, float> At(CInstance* i) {
        return {static_cast<float>(GameHost::Var(i, "x")), static_cast<float>(GameHost::Var(i, "y"))};
    }
    // Consecutive repeats left out: the places in the order passed.
    static std::vector<std::pair<float, float>> Distinct(const std::vector<std::pair<float, float>>& path) {
        std::vector<std::pair<float, float>> out;
        for (const auto& p : path)
            if (out.empty() || out.back() != p) out.push_back(p);
        return out;
    }
    std::set<std::pair<int32_t, int32_t>> BreakablesLeft() const {
        std::set<std::pair<int32_t, int32_t>> out;
        for (CInstance* i : host().Instances(game_idx::obj_par_breakable, true))
            out.insert({static_cast<int32_t>(GameHost::Var(i, "x")), static_cast<int32_t>(GameHost::Var(i, "y"))});
        return out;
    }

    game_test::ReachRoom room;
    static GameHost* s_host;
    static bool s_entered;
    static std::string s_error;
    static game_test::ReachRoom* s_room;
};
GameHost* ReachMovesTest::s_host = nullptr;
bool ReachMovesTest::s_entered = false;
std::string ReachMovesTest::s_error;
game_test::ReachRoom* ReachMovesTest::s_room = nullptr;

TEST_P(ReachMovesTest, TheModelAnswersAsTheGame) {
    const MoveCase& c = MoveCases()[GetParam()];
    ASSERT_NE(Hero(), nullptr);
    if (c.move != Move::kShrink)
        for (const Extra& e : c.extras) Create(e);
    const int32_t firstTool = c.move == Move::kShrink ? 11 : c.tool;
    Stand(c.x, c.facing, firstTool);
    const double x0 = HX(), y0 = HY();
    ASSERT_EQ(GameHost::Var(Hero(), "vspeed"), 0);

    if (c.move == Move::kBreak) {
        const auto before = BreakablesLeft();
        Use();
        host().Step(120);
        std::set<std::pair<int32_t, int32_t>> broken;
        for (const auto& b : before)
            if (!BreakablesLeft().count(b)) broken.insert(b);
        std::set<std::pair<int32_t, int32_t>> model;
        for (size_t k : game_test::ModelBreaks(room, c.tool, x0, y0, c.facing))
            model.insert({room.instances[k].x, room.instances[k].y});
        EXPECT_EQ(broken, model) << "from " << x0 << ", " << y0;
        EXPECT_EQ(static_cast<int>(broken.size()), c.expected);
        return;
    }

    if (c.move == Move::kPlace) {
        const int32_t object = c.tool == 12 ? game_idx::obj_telaporter : game_idx::obj_fan;
        Use();
        std::vector<std::pair<float, float>> path;
        for (int k = 0; k < 80 && !Things(object).empty(); ++k) {
            path.push_back(At(Things(object).front()));
            host().Step();
        }
        if (!Things(object).empty()) path.push_back(At(Things(object).front()));
        const game_test::ModelPath model = game_test::ModelPlace(room, c.tool, x0, y0, c.facing, 80);
        EXPECT_EQ(!path.empty(), !model.at.empty());
        EXPECT_EQ(path.empty() ? 0 : 1, c.expected);
        EXPECT_EQ(Distinct(path), Distinct(model.at)) << "from " << x0 << ", " << y0;
        return;
    }

    if (c.move == Move::kDrift || c.move == Move::kArrive) {
        Use();
        host().Step(60);
        ASSERT_EQ(Things(game_idx::obj_telaporter).size(), 1u);
        const auto [tx, ty] = At(Things(game_idx::obj_telaporter).front());
        const auto placed = game_test::ModelPlace(room, 12, x0, y0, c.facing, 60);
        ASSERT_FALSE(placed.at.empty());
        EXPECT_EQ(placed.at.back(), std::make_pair(tx, ty));
        if (c.move == Move::kArrive) {
            // The partner made where the hero stands, away from the first.
            Stand(c.x - 60.0 * c.facing, c.facing, 12);
            host().Call("instance_create", {HX(), HY() + 3, static_cast<double>(game_idx::obj_telaporter)});
            double ax = 0, ay = 0;
            const bool arrives = game_test::ModelArrival(room, tx, ty, false, &ax, &ay);
            EXPECT_TRUE(arrives);
            bool arrived = false;
            for (int k = 0; k < 5 && !arrived; ++k) {
                host().Step();
                if (std::fabs(HX() - tx) < 1) {
                    arrived = true;
                    EXPECT_EQ(HX(), ax);
                    EXPECT_EQ(static_cast<float>(HY()), static_cast<float>(ay));
                }
            }
            EXPECT_EQ(arrived, arrives);
            return;
        }
        // The fan set down behind it, blowing towards it.
        Stand(tx - 60.0 * c.facing, c.facing, 17);
        const double fx0 = HX(), fy0 = HY();
        Use();
        ASSERT_EQ(Things(game_idx::obj_fan).size(), 1u);
        std::vector<std::pair<float, float>> fanPath, tele;
        for (int k = 0; k < 150; ++k) {
            fanPath.push_back(At(Things(game_idx::obj_fan).front()));
            tele.push_back(At(Things(game_idx::obj_telaporter).front()));
            host().Step();
        }
        const auto fanModel = game_test::ModelPlace(room, 17, fx0, fy0, c.facing, 150);
        ASSERT_FALSE(fanModel.at.empty());
        EXPECT_EQ(fanPath.back(), fanModel.at.back());
        // From the first step the fan rests on: the teleporter step by step.
        size_t rest = 1;
        while (rest < fanPath.size() && fanPath[rest] != fanPath.back()) ++rest;
        ASSERT_LT(rest + 40, tele.size());
        const auto drift = game_test::ModelDrift(room, tele[rest].first, tele[rest].second, fanPath.back().first,
                                                 fanPath.back().second, c.facing, static_cast<int32_t>(tele.size() - rest - 1));
        std::vector<std::pair<float, float>> game(tele.begin() + static_cast<long>(rest) + 1, tele.end());
        ASSERT_GE(drift.at.size(), 10u);
        game.resize(drift.at.size());
        EXPECT_EQ(game, drift.at) << "from " << tele[rest].first << ", " << tele[rest].second;
        EXPECT_NE(tele.back().first, tele.front().first) << "it drifted";
        return;
    }

    if (c.move == Move::kCreep) {
        // Use pressed 32 times: shrunk or grown as the model says, and the
        // hero's box never reaches the wall.
        int grew = 0;
        for (int press = 0; press < 32; ++press) {
            const bool small = GameHost::Var(Hero(), "image_xscale") < 1;
            game_test::ModelHero next;
            const bool changes = game_test::ModelShrink(room, HX(), HY(), small, false, &next);
            Use();
            if (!small) host().Step(20);
            ASSERT_EQ(GameHost::Var(Hero(), "image_xscale") < 1, small != changes) << "press " << press;
            if (changes) {
                grew += small ? 1 : 0;
                ASSERT_EQ(HX(), next.x) << "press " << press;
                if (small) {
                    ASSERT_EQ(static_cast<float>(HY()), static_cast<float>(next.y)) << "press " << press;
                }
            }
            EXPECT_LT(GameHost::Var(Hero(), "bbox_right"), c.extras.front().x) << "press " << press;
            if (small) host().Step(2);
        }
        EXPECT_GE(grew, 1);
        return;
    }

    // The Shrinking Device: small, his box the game's at two heights (at
    // once and come to rest), then grown or another tool in hand, with the
    // blocks of the case made over him.
    Use();
    CInstance* h = Hero();
    game_test::ModelHero small;
    ASSERT_TRUE(game_test::ModelShrink(room, x0, y0, false, false, &small));
    for (int settle : {0, 30}) {
        host().Step(settle);
        ASSERT_LT(GameHost::Var(h, "image_xscale"), 1);
        EXPECT_EQ(HX(), small.x);
        const std::vector<int32_t> box = game_test::ModelHeroBox(true, HX(), HY());
        const std::vector<int32_t> game = {
            static_cast<int32_t>(GameHost::Var(h, "bbox_left")), static_cast<int32_t>(GameHost::Var(h, "bbox_top")),
            static_cast<int32_t>(GameHost::Var(h, "bbox_right")),
            static_cast<int32_t>(GameHost::Var(h, "bbox_bottom"))};
        EXPECT_EQ(box, game) << "small at " << HX() << ", " << HY();
    }
    for (const Extra& e : c.extras) Create(e);
    host().Step();
    const double sx = HX(), sy = HY();
    game_test::ModelHero grown;
    const bool unequip = c.tool != 11;
    const bool grows = game_test::ModelShrink(room, sx, sy, true, unequip, &grown);
    if (unequip) host().SetGlobal("equip", c.tool);
    else Use();
    if (unequip) host().Step();
    EXPECT_EQ(GameHost::Var(h, "image_xscale") == 1, grows);
    EXPECT_EQ(grows ? 1 : 0, c.expected);
    if (grows) {
        EXPECT_EQ(HX(), grown.x);
        EXPECT_EQ(static_cast<float>(HY()), static_cast<float>(grown.y)) << "small at " << sx << ", " << sy;
    }
}

INSTANTIATE_TEST_SUITE_P(Planet1, ReachMovesTest, ::testing::Range(0, static_cast<int>(MoveCases().size())),
                         [](const ::testing::TestParamInfo<int>& info) { return MoveCases()[info.param].name; });

}  // namespace

}  // namespace room_reach_test
