// The reachability model (room_reach.h): its jump against the real hero's,
// step for step, on the hero fixture's floor room, and what it finds on a
// small fixture room (fixtures/reach) with and without the Jetpack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "gamepack/source_folder.h"
#include "room_reach.h"

namespace room_reach_test {

namespace {

using game_test::GameHost;
namespace fs = std::filesystem;

constexpr int kUp = 38, kRight = 39;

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

// The hero's box is the one the model uses: columns 3 to 14, rows 1 to 23.
TEST_F(ReachHeroTest, HeroBoxIsTheModels) {
    host.Step(40);
    CInstance* h = Hero();
    ASSERT_NE(h, nullptr);
    const double x = GameHost::Var(h, "x"), y = GameHost::Var(h, "y");
    EXPECT_EQ(GameHost::Var(h, "bbox_left"), std::nearbyint(x) + 3);
    EXPECT_EQ(GameHost::Var(h, "bbox_right"), std::nearbyint(x) + 14);
    EXPECT_EQ(GameHost::Var(h, "bbox_top"), std::nearbyint(y) + 1);
    EXPECT_EQ(GameHost::Var(h, "bbox_bottom"), std::nearbyint(y) + 23);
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
    EXPECT_NEAR(GameHost::Var(Hero(), "x") - x0 - 12, shape.width, 0.01);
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

}  // namespace

}  // namespace room_reach_test
