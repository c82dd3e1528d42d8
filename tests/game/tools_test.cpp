// The hero's tools on small test rooms packed with the real game's data and
// code (fixtures/tools): room 3 is a 640 x 240 floor with the hero at
// (160, 96), room 4 the same floor to leave room 3 for. The rooms hold no
// in-game controller, so nothing pauses the hero. Tool use is raised as the
// begin step raises it (user event 6 on the hero); tool objects, blocks and
// the world objects the tools act on are made with instance_create.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "gamepack/source_folder.h"
#include "world/instance.h"

namespace {

using game_test::DrawCall;
using game_test::GameHost;
namespace fs = std::filesystem;

constexpr int kFloorRoom = 3, kOtherRoom = 4;
constexpr int kRight = 108, kLeft = 107, kNeither = 109;
constexpr int kWhite = 16777215, kRed = 255;

class ToolsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("zivuzo_tools_" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir);
        const fs::path stage = s_dir / "stage";
        fs::copy(ZIVUZO_GAME_STAGE, stage, fs::copy_options::recursive);
        for (const auto& room : fs::directory_iterator(std::string(ZIVUZO_TEST_SOURCE_DIR) + "/fixtures/tools"))
            fs::copy_file(room.path(), stage / "rooms" / room.path().filename(), fs::copy_options::overwrite_existing);
        s_game = (s_dir / "tools.ios").string();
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
    }
    void TearDown() override { host.Stop(); }

    // Into the floor room with a tool equipped; the hero lands first.
    void Enter(int tool) {
        host.GotoRoom(kFloorRoom);
        ASSERT_EQ(host.Room(), kFloorRoom);
        host.SetGlobal("equip", tool);
        host.SetGlobal("fx_volume", 1);
        host.SetGlobal("hero_color", 255);
        host.Step(30);
        host.ClearLogs();
    }
    CInstance* Hero() const {
        auto v = host.Instances(game_idx::obj_hero);
        return v.empty() ? nullptr : v.front();
    }
    double H(const char* name) const { return GameHost::Var(Hero(), name); }
    CInstance* Make(int object, double x, double y) {
        return host.Find(static_cast<int32_t>(host.Call("instance_create", {x, y, double(object)})));
    }
    void Kill(CInstance* inst) { host.Call("instance_destroy", {}, inst); }
    void KillAll(int object) {
        for (CInstance* inst : host.Instances(object)) Kill(inst);
    }
    void Use() { host.Call("event_user", {6}, Hero()); }
    // Destroyed, or marked for removal at the end of the step.
    bool Gone(int id) const {
        CInstance* inst = host.Find(id);
        return inst == nullptr || !inst->IsLive();
    }
    size_t Count(int object) const { return host.Instances(object).size(); }
    static double V(CInstance* inst, const char* name) { return GameHost::Var(inst, name); }

    GameHost host;
    static fs::path s_dir;
    static std::string s_game, s_error;
    static bool s_packed;
};
fs::path ToolsTest::s_dir;
std::string ToolsTest::s_game, ToolsTest::s_error;
bool ToolsTest::s_packed = false;

// What tool use places, per tool: the object and the spots (right; left, also
// used for C4 by any other sprite). `probed`: a blocked way places nothing.
struct Placed {
    int object;
    double rx, ry, lx, ly;
    bool probed;
};
std::optional<Placed> PlacedBy(int tool) {
    switch (tool) {
        case 0: return Placed{game_idx::obj_levetational_pad, 16, 3, -32, 3, true};
        case 3: return Placed{game_idx::obj_lazer, 16, 6, 0, 6, false};
        case 4: return Placed{game_idx::obj_raft, 16, -5, -32, -5, true};
        case 8: return Placed{game_idx::obj_cube, 16, -5, -16, -5, true};
        case 9: return Placed{game_idx::obj_c4, 16, 0, -8, 0, false};
        case 12: return Placed{game_idx::obj_telaporter, 16, 3, -32, 3, true};
        case 16: return Placed{game_idx::obj_heat_raft, 16, -5, -48, -5, true};
        case 17: return Placed{game_idx::obj_fan, 16, -2, -16, -2, true};
        case 18:
        case 19: return Placed{game_idx::obj_pipe, 16, 0, -16, 0, true};
        default: return std::nullopt;
    }
}

// The preview: sprite, frame per side, spot per side; probed previews turn red.
struct Shown {
    int sprite, rframe, lframe;
    double rx, ry, lx, ly;
    bool probed;
};
std::optional<Shown> PreviewOf(int tool) {
    switch (tool) {
        case 0: return Shown{80, 0, 0, 16, 3, -32, 3, true};
        case 4: return Shown{87, 0, 0, 16, -5, -32, -5, true};
        case 8: return Shown{90, 0, 0, 16, -5, -16, -5, true};
        case 9: return Shown{91, 1, 0, 16, 0, -8, 0, false};
        case 12: return Shown{81, 0, 0, 16, 3, -32, 3, true};
        case 16: return Shown{103, 0, 0, 16, -5, -48, -5, true};
        case 17: return Shown{102, 1, 0, 16, -2, -16, -2, true};
        case 18: return Shown{101, 0, 0, 16, 0, -16, 0, true};
        case 19: return Shown{101, 1, 1, 16, 0, -16, 0, true};
        default: return std::nullopt;
    }
}

const int kPlaced[] = {game_idx::obj_levetational_pad, game_idx::obj_lazer, game_idx::obj_raft,
                       game_idx::obj_cube, game_idx::obj_c4, game_idx::obj_telaporter,
                       game_idx::obj_heat_raft, game_idx::obj_fan, game_idx::obj_pipe};

// Every tool, facing right, left or neither, with the way clear or blocked by
// ground 20 pixels ahead: what tool use creates and where, and the preview
// the frame before it (sprite, frame, spot, colour, half alpha).
TEST_F(ToolsTest, EquipFacingProbeTableOfPlacementsAndPreviews) {
    Enter(-1);
    ASSERT_NE(Hero(), nullptr);
    const double hx = H("x"), hy = H("y");
    for (int tool = 0; tool <= 19; ++tool) {
        for (int facing : {kRight, kLeft, kNeither}) {
            for (bool blocked : {false, true}) {
                SCOPED_TRACE("tool " + std::to_string(tool) + " sprite " + std::to_string(facing) +
                             (blocked ? " blocked" : " clear"));
                for (int o : kPlaced) KillAll(o);
                KillAll(game_idx::obj_wind);
                GameHost::SetVar(Hero(), "x", hx);
                GameHost::SetVar(Hero(), "y", hy);
                GameHost::SetVar(Hero(), "vspeed", 0);
                GameHost::SetVar(Hero(), "using", 0);
                GameHost::SetVar(Hero(), "can_shoot_laser", 1);
                GameHost::SetVar(Hero(), "sprite_index", facing);
                host.SetGlobal("equip", tool);
                std::vector<CInstance*> walls;
                if (blocked) {
                    walls.push_back(Make(game_idx::obj_ground, hx + 20, hy - 8));
                    walls.push_back(Make(game_idx::obj_ground, hx - 30, hy - 8));
                }
                host.ClearLogs();
                host.Step();
                GameHost::SetVar(Hero(), "sprite_index", facing);
                const double x = H("x"), y = H("y");
                std::vector<DrawCall> previews;
                for (const DrawCall& d : host.Draws("draw_sprite_ext"))
                    if (d.object == game_idx::obj_hero && d.alpha == 0.5) previews.push_back(d);
                const auto shown = PreviewOf(tool);
                if (!shown || facing == kNeither) {
                    EXPECT_TRUE(previews.empty());
                } else {
                    ASSERT_EQ(previews.size(), 1u);
                    const DrawCall& d = previews[0];
                    const bool right = facing == kRight;
                    EXPECT_EQ(d.sprite, shown->sprite);
                    EXPECT_EQ(d.frame, right ? shown->rframe : shown->lframe);
                    EXPECT_DOUBLE_EQ(d.x, x + (right ? shown->rx : shown->lx));
                    EXPECT_DOUBLE_EQ(d.y, y + (right ? shown->ry : shown->ly));
                    EXPECT_EQ(d.colour, blocked && shown->probed ? kRed : kWhite);
                    EXPECT_EQ(d.xscale, 1);
                    EXPECT_EQ(d.angle, 0);
                }

                Use();
                const auto placed = PlacedBy(tool);
                size_t made = 0;
                for (int o : kPlaced) made += Count(o);
                const bool expectNone = !placed || (placed->probed && (blocked || facing == kNeither));
                if (expectNone) {
                    EXPECT_EQ(made, 0u);
                } else {
                    ASSERT_EQ(made, 1u);
                    ASSERT_EQ(Count(placed->object), 1u);
                    CInstance* it = host.Instances(placed->object).front();
                    const bool right = tool == 3 ? facing != kLeft : facing == kRight;
                    EXPECT_DOUBLE_EQ(V(it, "x"), x + (right ? placed->rx : placed->lx));
                    EXPECT_DOUBLE_EQ(V(it, "y"), y + (right ? placed->ry : placed->ly));
                }
                for (CInstance* w : walls) Kill(w);
            }
        }
    }
}

TEST_F(ToolsTest, ShovelDigsDirtUnderTheHeroOrClanksAndWaitsFourSteps) {
    Enter(1);
    const double x = H("x"), y = H("y");
    CInstance* dirt = Make(game_idx::obj_hard_dirt, x, y + 16);
    const int dirtId = static_cast<int>(V(dirt, "id"));
    Use();
    EXPECT_TRUE(Gone(dirtId));
    EXPECT_EQ(H("shoff"), 6);
    EXPECT_EQ(H("can_shoot_laser"), 0);
    ASSERT_EQ(host.AudioOps("play").size(), 1u);
    EXPECT_EQ(host.AudioOps("play")[0].target, game_idx::snd_crunch);
    host.ClearLogs();
    Use();  // within the pause: nothing
    EXPECT_TRUE(host.AudioOps("play").empty());
    host.Step(4);
    EXPECT_EQ(H("can_shoot_laser"), 1);
    EXPECT_EQ(H("shoff"), 0);
    Use();
    ASSERT_EQ(host.AudioOps("play").size(), 1u);
    EXPECT_EQ(host.AudioOps("play")[0].target, game_idx::snd_clank);
}

TEST_F(ToolsTest, ShrinkingDeviceShrinksAndGrowsBackWhereThereIsRoom) {
    Enter(11);
    const double x = H("x"), y = H("y");
    Use();
    EXPECT_FLOAT_EQ(H("image_xscale"), 0.4f);
    EXPECT_FLOAT_EQ(H("image_yscale"), 0.4f);
    EXPECT_DOUBLE_EQ(H("x"), x + 3);
    // A ceiling over the right-hand box but not the left: grown 16 pixels
    // left, his feet where the small hero's are (he has not fallen yet: the
    // full-size hero drops from there).
    CInstance* roof = Make(game_idx::obj_ground, x + 3, y - 24);
    const double feet = H("bbox_bottom");
    Use();
    EXPECT_DOUBLE_EQ(H("image_yscale"), 1);
    EXPECT_DOUBLE_EQ(H("x"), x + 3 - 16);
    EXPECT_DOUBLE_EQ(H("bbox_bottom"), feet);
    EXPECT_DOUBLE_EQ(H("y"), std::floor(H("y")));
    Kill(roof);
    // Not while moving vertically.
    GameHost::SetVar(Hero(), "vspeed", 1);
    Use();
    EXPECT_DOUBLE_EQ(H("image_yscale"), 1);
}

// Shrunk, he falls onto the floor; grown there, he stands on it full size
// with his feet where they were before he shrank (his box's bottom row), his
// box free, and walks both ways and jumps. A fixed lift of 10 pixels left
// him 4 pixels inside the floor, held there by the ground's put-back.
TEST_F(ToolsTest, ShrinkingDeviceGrowsBackStandingOnTheFloorTheSmallHeroLandedOn) {
    Enter(11);
    const double x = H("x"), feet = H("bbox_bottom");
    Use();
    host.Step(30);
    ASSERT_FLOAT_EQ(H("image_yscale"), 0.4f);
    ASSERT_EQ(H("vspeed"), 0);
    ASSERT_EQ(H("bbox_bottom"), feet) << "the small hero landed on the same floor";
    Use();
    EXPECT_EQ(H("image_yscale"), 1);
    EXPECT_EQ(H("x"), x + 3);
    EXPECT_EQ(H("bbox_bottom"), feet);
    EXPECT_GT(host.Call("place_free", {H("x"), H("y")}, Hero()), 0.5);
    EXPECT_LT(host.Call("place_free", {H("x"), H("y") + 1}, Hero()), 0.5) << "standing";
    host.Step(5);
    EXPECT_EQ(H("bbox_bottom"), feet);
    const double grownX = H("x");
    host.KeyDown(39);
    host.Step(10);
    host.KeyUp(39);
    EXPECT_GT(H("x"), grownX + 40);
    host.KeyDown(37);
    host.Step(20);
    host.KeyUp(37);
    EXPECT_LT(H("x"), grownX - 40);
    const double standY = H("y");
    host.KeyDown(38);
    host.Step(5);
    host.KeyUp(38);
    EXPECT_LT(H("y"), standY - 20) << "jumped";
    host.Step(60);
    EXPECT_EQ(H("bbox_bottom"), feet) << "landed again";
}

// His head against a ceiling (standing at a whole y, the small box's top row
// is one above the full-size box's): he stays full size, so the small box
// never meets it; with the ceiling gone he shrinks.
TEST_F(ToolsTest, ShrinkingDeviceDoesNotShrinkHimIntoACeiling) {
    Enter(11);
    GameHost::SetVar(Hero(), "y", std::floor(H("y")));
    host.Step(2);
    const double x = H("x"), y = H("y");
    ASSERT_EQ(y, std::floor(y));
    CInstance* ceiling = Make(game_idx::obj_ground, x - 8, H("bbox_top") - 16);
    ASSERT_GT(host.Call("place_free", {x, y}, Hero()), 0.5);
    Use();
    EXPECT_EQ(H("image_xscale"), 1);
    EXPECT_EQ(H("x"), x);
    EXPECT_GT(host.Call("place_free", {x, y}, Hero()), 0.5);
    Kill(ceiling);
    Use();
    EXPECT_FLOAT_EQ(H("image_xscale"), 0.4f);
}

// A solid that is not ground beside the small hero (a shut door): he grows
// only once it is gone, so shrinking and growing never carries him into it.
TEST_F(ToolsTest, ShrinkingDeviceGrowsOnlyWhereNoSolidMeetsTheGrownHero) {
    Enter(11);
    Use();
    host.Step(20);
    ASSERT_FLOAT_EQ(H("image_yscale"), 0.4f);
    const double sx = H("x"), sy = H("y");
    // A block that meets the grown hero's box (columns 4 to 11) and not the
    // small one's.
    CInstance* door = Make(game_idx::obj_block, sx + 8, sy - 8);
    Use();
    EXPECT_FLOAT_EQ(H("image_yscale"), 0.4f);
    EXPECT_DOUBLE_EQ(H("x"), sx);
    EXPECT_DOUBLE_EQ(H("y"), sy);
    Kill(door);
    Use();
    EXPECT_DOUBLE_EQ(H("image_yscale"), 1);
}

TEST_F(ToolsTest, Limits) {
    // Pad: 30 steps' pause; the new pad replaces the old and its rising streaks.
    Enter(0);
    Use();
    ASSERT_EQ(Count(game_idx::obj_levetational_pad), 1u);
    const int first = static_cast<int>(V(host.Instances(game_idx::obj_levetational_pad)[0], "id"));
    host.Step(29);
    EXPECT_GT(Count(game_idx::obj_wind), 0u);
    Use();
    EXPECT_FALSE(Gone(first));
    host.Step();
    EXPECT_EQ(H("using"), 0);
    Use();
    ASSERT_EQ(Count(game_idx::obj_levetational_pad), 1u);
    EXPECT_TRUE(Gone(first));
    EXPECT_EQ(Count(game_idx::obj_wind), 0u);
    KillAll(game_idx::obj_levetational_pad);

    auto placeN = [&](int tool, int n) {
        host.SetGlobal("equip", tool);
        for (int i = 0; i < n; ++i) Use();
    };
    placeN(17, 2);
    EXPECT_EQ(Count(game_idx::obj_fan), 1u);
    KillAll(game_idx::obj_fan);
    placeN(4, 2);
    EXPECT_EQ(Count(game_idx::obj_raft), 1u);
    KillAll(game_idx::obj_raft);
    placeN(16, 3);
    host.Step();
    EXPECT_EQ(Count(game_idx::obj_heat_raft), 2u);
    KillAll(game_idx::obj_heat_raft);
    // A crate is a kind of ground: the next goes where the way is clear of it.
    placeN(8, 2);
    EXPECT_EQ(Count(game_idx::obj_cube), 1u);
    const double heroX = H("x");
    for (int i = 1; i < 5; ++i) {
        GameHost::SetVar(Hero(), "x", heroX + 40 * i);
        Use();
    }
    GameHost::SetVar(Hero(), "x", heroX);
    EXPECT_EQ(Count(game_idx::obj_cube), 5u);
    host.Step();
    EXPECT_EQ(Count(game_idx::obj_cube), 4u);
    KillAll(game_idx::obj_cube);
    placeN(9, 5);
    EXPECT_EQ(Count(game_idx::obj_c4), 4u);
    KillAll(game_idx::obj_c4);
    placeN(18, 5);
    host.Step();
    EXPECT_EQ(Count(game_idx::obj_pipe), 4u);
    for (CInstance* p : host.Instances(game_idx::obj_pipe)) EXPECT_EQ(V(p, "image_index"), 0);
    KillAll(game_idx::obj_pipe);
    placeN(19, 1);
    EXPECT_EQ(V(host.Instances(game_idx::obj_pipe)[0], "image_index"), 1);
    KillAll(game_idx::obj_pipe);
    // Teleporters: ports 1 and 2, a third clears all, the next is port 1.
    placeN(12, 2);
    ASSERT_EQ(Count(game_idx::obj_telaporter), 2u);
    EXPECT_EQ(V(host.Instances(game_idx::obj_telaporter)[0], "port") +
                  V(host.Instances(game_idx::obj_telaporter)[1], "port"),
              3);
    placeN(12, 1);
    EXPECT_EQ(Count(game_idx::obj_telaporter), 0u);
    placeN(12, 1);
    ASSERT_EQ(Count(game_idx::obj_telaporter), 1u);
    EXPECT_EQ(V(host.Instances(game_idx::obj_telaporter)[0], "port"), 1);
}

// A fan blowing right pushes a raft 2 pixels a step while it is less than
// 128 pixels to the raft's left; a fan 128 away does not.
TEST_F(ToolsTest, FanPushesRaftTwoPixelsAStep) {
    Enter(-1);
    CInstance* fan = Make(game_idx::obj_fan, 200, 208);
    GameHost::SetVar(fan, "image_index", 1);
    CInstance* raft = Make(game_idx::obj_raft, 300, 214);
    host.Step(3);
    const double x0 = V(raft, "x");
    host.Step(10);
    EXPECT_DOUBLE_EQ(V(raft, "x"), x0 + 20);
    // Out of reach.
    GameHost::SetVar(raft, "x", V(fan, "x") + 128);
    host.Step(5);
    EXPECT_DOUBLE_EQ(V(raft, "x"), V(fan, "x") + 128);
    // Wind streaks from the fan go right and last 20 steps.
    ASSERT_GT(Count(game_idx::obj_wind), 0u);
    for (CInstance* w : host.Instances(game_idx::obj_wind)) {
        EXPECT_EQ(V(w, "speed"), 10);
        EXPECT_EQ(V(w, "direction"), 0);
        EXPECT_LE(GameHost::Var(w, "alarm", 0), 20);
    }
}

// Ninety steps after it is placed a charge destroys the blocks whose boxes
// lie less than 70 pixels away; one exactly 70 away survives.
TEST_F(ToolsTest, C4ClearsBlocksWithinSeventyPixelsAfterNinetySteps) {
    Enter(9);
    const double ps = host.Call("part_system_create");
    host.SetGlobal("pt_explosion", ps);
    host.SetGlobal("em_explosion", host.Call("part_emitter_create", {ps}));
    host.SetGlobal("pt_tp_explosion", host.Call("part_type_create"));
    Use();
    ASSERT_EQ(Count(game_idx::obj_c4), 1u);
    CInstance* c4 = host.Instances(game_idx::obj_c4)[0];
    const double cx = V(c4, "x"), cy = V(c4, "y");
    const int inside = static_cast<int>(V(Make(game_idx::obj_hard_dirt, cx - 4, cy - 4), "id"));
    const int near = static_cast<int>(V(Make(game_idx::obj_cracked_rock, cx + 69, cy), "id"));
    const int edge = static_cast<int>(V(Make(game_idx::obj_hard_dirt, cx + 70, cy), "id"));
    host.Step(89);
    EXPECT_FALSE(Gone(inside));
    EXPECT_EQ(Count(game_idx::obj_c4), 1u);
    host.ClearLogs();
    host.Step();
    EXPECT_EQ(Count(game_idx::obj_c4), 0u);
    EXPECT_TRUE(Gone(inside));
    EXPECT_TRUE(Gone(near));
    EXPECT_FALSE(Gone(edge));
    ASSERT_EQ(host.AudioOps("play").size(), 1u);
    EXPECT_EQ(host.AudioOps("play")[0].target, game_idx::snd_explotion);
    EXPECT_EQ(host.Call("part_particles_count", {ps}), 70);
}

// Two teleporters on the floor: the hero, every key and a fruit touching
// port 1 arrive at port 2, which then holds the hero until he steps off.
TEST_F(ToolsTest, TeleporterPairMovesHeroKeysAndFruit) {
    Enter(-1);
    CInstance* a = Make(game_idx::obj_telaporter, 300, 190);
    CInstance* b = Make(game_idx::obj_telaporter, 500, 190);
    EXPECT_EQ(V(a, "port"), 1);
    EXPECT_EQ(V(b, "port"), 2);
    host.Step(20);
    const double bx = V(b, "x"), by = V(b, "y");
    // A key and a fruit on port 1, another key elsewhere.
    CInstance* key1 = Make(game_idx::obj_key, V(a, "x"), V(a, "y"));
    CInstance* key2 = Make(game_idx::obj_key, 40, 120);
    CInstance* fruit = Make(game_idx::obj_fruit, V(a, "x"), V(a, "y"));
    // The keys and the fruit go first: a fruit the hero touches rolls away
    // from him.
    host.Step();
    EXPECT_DOUBLE_EQ(V(key1, "x"), bx);
    EXPECT_DOUBLE_EQ(V(key2, "x"), bx);
    EXPECT_DOUBLE_EQ(V(fruit, "x"), bx);
    EXPECT_EQ(V(b, "collide2"), 1);
    GameHost::SetVar(Hero(), "x", V(a, "x"));
    GameHost::SetVar(Hero(), "y", V(a, "y"));
    host.Step();
    EXPECT_DOUBLE_EQ(H("x"), bx);
    EXPECT_DOUBLE_EQ(H("y"), by - 9);
    EXPECT_EQ(V(b, "collide"), 1);
    // Standing on port 2 does not send the hero back.
    host.Step(3);
    EXPECT_DOUBLE_EQ(H("x"), bx);
}

// Both ends set down in one spot (the Teleporter used twice without a step
// between): the hero who steps on them is sent once and walks off them by
// keys; the end he came from does not send him again while he is on it.
TEST_F(ToolsTest, TeleporterEndsInOneSpotLetTheHeroWalkOff) {
    Enter(12);
    Use();
    Use();
    host.Step(20);
    ASSERT_EQ(Count(game_idx::obj_telaporter), 2u);
    const double feet = H("bbox_bottom");
    host.KeyDown(39);
    host.Step(4);
    host.KeyUp(39);
    host.Step(30);
    EXPECT_EQ(H("bbox_bottom"), feet) << "sent once, down on the floor again";
    const double x = H("x");
    host.KeyDown(37);
    host.Step(6);
    host.KeyUp(37);
    EXPECT_LT(H("x"), x - 20);
}

// The laser shot breaks a cracked rock, ends a step after reaching a solid
// block, and turns a paddle wheel, moving the nearest diamond.
TEST_F(ToolsTest, LaserBreaksRockStopsAtBlockAndTurnsWheel) {
    Enter(3);
    GameHost::SetVar(Hero(), "sprite_index", kRight);
    const double x = H("x"), y = H("y");
    const int rock = static_cast<int>(V(Make(game_idx::obj_cracked_rock, x + 60, y), "id"));
    Use();
    ASSERT_EQ(Count(game_idx::obj_lazer), 1u);
    EXPECT_EQ(V(host.Instances(game_idx::obj_lazer)[0], "speed"), 10);
    host.Step(6);
    EXPECT_TRUE(Gone(rock));
    EXPECT_EQ(Count(game_idx::obj_lazer), 0u);

    // A solid block: the shot reaches it and is gone the step after.
    CInstance* block = Make(game_idx::obj_block, x + 60, y);
    host.Step(5);
    Use();
    int steps = 0;
    while (Count(game_idx::obj_lazer) > 0 && steps < 30) {
        host.Step();
        ++steps;
    }
    EXPECT_LT(steps, 8);
    EXPECT_NE(block, nullptr);
    Kill(block);

    // A wheel from the left: turned -10, the diamond 5 pixels up.
    CInstance* wheel = Make(game_idx::obj_paddle_wheele, x + 60, y);
    CInstance* diamond = Make(game_idx::obj_diamond, x + 200, y - 100);
    const double dy = V(diamond, "y");
    host.Step(5);
    Use();
    host.Step(6);
    EXPECT_EQ(Count(game_idx::obj_lazer), 0u);
    EXPECT_EQ(V(wheel, "image_angle"), -10);
    EXPECT_DOUBLE_EQ(V(diamond, "y"), dy - 5);
}

// With no diamond in the room the wheel still turns and nothing else is
// touched.
TEST_F(ToolsTest, LaserAtWheelWithNoDiamondOnlyTurnsTheWheel) {
    Enter(3);
    GameHost::SetVar(Hero(), "sprite_index", kLeft);
    const double x = H("x"), y = H("y");
    CInstance* wheel = Make(game_idx::obj_paddle_wheele, x - 60, y);
    Use();
    CInstance* shot = host.Instances(game_idx::obj_lazer).at(0);
    EXPECT_EQ(V(shot, "direction"), 180);
    EXPECT_EQ(V(shot, "image_xscale"), -1);
    EXPECT_DOUBLE_EQ(V(shot, "x"), x);
    host.Step(6);
    EXPECT_EQ(Count(game_idx::obj_lazer), 0u);
    EXPECT_EQ(V(wheel, "image_angle"), 10);
    EXPECT_DOUBLE_EQ(H("y"), y);
}

// A pad on open ground sends one rising streak a step while the hero is near;
// each ends after its lifetime, so the count stays bounded.
TEST_F(ToolsTest, PadUnderOpenSkyKeepsABoundedNumberOfStreaks) {
    Enter(-1);
    Make(game_idx::obj_levetational_pad, 400, 200);
    host.SetDrawLog(false);  // read from the instances: the streaks' draws would fill it
    host.Step(10000);
    const size_t n = Count(game_idx::obj_wind);
    EXPECT_GT(n, 0u);
    EXPECT_LE(n, 121u);
    for (CInstance* w : host.Instances(game_idx::obj_wind)) {
        EXPECT_EQ(V(w, "direction"), 90);
        EXPECT_EQ(V(w, "speed"), 2);
    }
}

// A block frees its particle system and dust type when the room ends; a
// destroyed block bursts 10 dust particles per unit of width and leaves its
// system (the dust still flying) to a block that stays, which frees it too.
TEST_F(ToolsTest, BlocksBurstDustAndFreeTheirSystemsAtRoomEnd) {
    Enter(-1);
    CInstance* dirt = Make(game_idx::obj_hard_dirt, 300, 100);
    const double system = V(dirt, "pt_chunk"), type = V(dirt, "pt_dust");
    CInstance* wide = Make(game_idx::obj_cracked_rock, 340, 100);
    GameHost::SetVar(wide, "image_xscale", 3);
    const double wideSystem = V(wide, "pt_chunk"), wideType = V(wide, "pt_dust");
    Kill(wide);
    EXPECT_EQ(host.Call("part_particles_count", {wideSystem}), 30);
    host.Step(5);
    EXPECT_GT(host.Call("part_particles_count", {wideSystem}), 0);
    ASSERT_EQ(host.Call("part_system_exists", {system}), 1);
    host.GotoRoom(kOtherRoom);
    for (double s : {system, wideSystem}) EXPECT_EQ(host.Call("part_system_exists", {s}), 0) << s;
    for (double t : {type, wideType}) EXPECT_EQ(host.Call("part_type_exists", {t}), 0) << t;
}

TEST_F(ToolsTest, BubblesRiseInWaterAndBurstOutOfIt) {
    Enter(-1);
    CInstance* dry = Make(game_idx::obj_bubble, 300, 100);
    const int dryId = static_cast<int>(V(dry, "id"));
    CInstance* lava = Make(game_idx::obj_lava_bubble, 300, 100);
    const int lavaId = static_cast<int>(V(lava, "id"));
    host.Step();
    EXPECT_TRUE(Gone(dryId));
    host.Step(18);
    EXPECT_FALSE(Gone(lavaId));
    host.Step(2);
    EXPECT_TRUE(Gone(lavaId));
}

}  // namespace

namespace {

// The begin step raises tool use on the press of a use key and marks the tool
// held (using_tool) in every step the key is down.
TEST_F(ToolsTest, UseKeyPressPlacesOnceAndHoldingMarksTheToolInUse) {
    Enter(9);
    constexpr int kNumpad9 = 105;
    host.KeyDown(kNumpad9);
    host.Step();
    EXPECT_EQ(Count(game_idx::obj_c4), 1u);
    EXPECT_EQ(H("using_tool"), 1);
    host.Step(3);
    EXPECT_EQ(Count(game_idx::obj_c4), 1u);
    EXPECT_EQ(H("using_tool"), 1);
    host.KeyUp(kNumpad9);
    host.Step();
    EXPECT_EQ(H("using_tool"), 0);
}

// Preview details: the Teleporter shows the next port's frame; the heat raft's
// own probe (to +64, -5) turns red where the placement probe (to +64, +3) is
// clear, and the raft is placed all the same.
TEST_F(ToolsTest, TeleporterPreviewFrameAndHeatRaftRedWherePlacementSucceeds) {
    Enter(12);
    GameHost::SetVar(Hero(), "sprite_index", kRight);
    Use();
    host.ClearLogs();
    host.Step();
    auto preview = [&]() {
        std::vector<DrawCall> out;
        for (const DrawCall& d : host.Draws("draw_sprite_ext"))
            if (d.object == game_idx::obj_hero && d.alpha == 0.5) out.push_back(d);
        return out;
    };
    ASSERT_EQ(preview().size(), 1u);
    EXPECT_EQ(preview()[0].sprite, 81);
    EXPECT_EQ(preview()[0].frame, 1);

    host.SetGlobal("equip", 16);
    GameHost::SetVar(Hero(), "sprite_index", kRight);
    const double x = H("x"), y = H("y");
    Make(game_idx::obj_ground, x + 50, y - 17);  // rows y-17 .. y-2
    host.ClearLogs();
    host.Step();
    ASSERT_EQ(preview().size(), 1u);
    EXPECT_EQ(preview()[0].sprite, 103);
    EXPECT_EQ(preview()[0].colour, kRed);
    Use();
    EXPECT_EQ(Count(game_idx::obj_heat_raft), 1u);
}

// A rising raft is cut back to 2 past 3; at 3 it is left alone; it stops when
// the hero is within 8 pixels above it.
TEST_F(ToolsTest, RaftSpeedClampAndStopUnderTheHero) {
    Enter(-1);
    struct Case {
        double vspeed, after;
    };
    for (const Case c : {Case{-4, -2}, Case{-3, -3}, Case{4, 2}}) {
        CInstance* raft = Make(game_idx::obj_raft, 400, 100);
        GameHost::SetVar(raft, "gravity", 0);
        GameHost::SetVar(raft, "vspeed", c.vspeed);
        host.Call("event_perform", {3, 0}, raft);  // its Step alone
        EXPECT_EQ(V(raft, "vspeed"), c.after) << c.vspeed;
        Kill(raft);
    }
    CInstance* raft = Make(game_idx::obj_raft, H("x"), H("y") + 28);
    GameHost::SetVar(raft, "gravity", 0);
    GameHost::SetVar(raft, "vspeed", -1);
    host.Call("event_perform", {3, 2}, raft);  // End Step
    EXPECT_EQ(V(raft, "speed"), 0);
}

// A crate on a pad is not solid; once neither the pad nor the hero overlaps
// it, it is solid again at the end of that step.
TEST_F(ToolsTest, CrateLosesSolidityOnAPadAndRegainsItOffIt) {
    Enter(-1);
    CInstance* pad = Make(game_idx::obj_levetational_pad, 400, 216);
    CInstance* crate = Make(game_idx::obj_cube, 404, 210);
    GameHost::SetVar(crate, "solid", 1);
    host.Step();
    EXPECT_EQ(V(crate, "solid"), 0);
    Kill(pad);
    host.Step();
    EXPECT_EQ(V(crate, "solid"), 1);
}

// Crates are kinds of ground: one dropped on another comes to rest on it.
TEST_F(ToolsTest, ACrateDroppedOnACrateRestsOnIt) {
    Enter(-1);
    CInstance* lower = Make(game_idx::obj_cube, 400, 208);
    CInstance* upper = Make(game_idx::obj_cube, 400, 120);
    host.Step(60);
    EXPECT_EQ(V(lower, "bbox_bottom"), 223);
    EXPECT_EQ(V(upper, "bbox_bottom"), 207);
    EXPECT_EQ(V(upper, "vspeed"), 0);
}

}  // namespace
