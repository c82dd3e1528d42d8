// Doors, their switches and the machines of the planet rooms, on small test
// rooms packed with the real game's data and code (fixtures/switches):
// room 3 a row of doors with a camera, nodes, a lever, pipe connectors, a
// machine and a ball; room 4 an elevator shaft with a reset pad; room 5 the
// light puzzle (diamond, orb, paddle wheel, trap doors over blocks and over a
// Lava Serpent); room 6 a mine cart with its stop, a weight, a conveyor block,
// fruit and a hay pile, a key and a lock. The rooms hold no in-game
// controller. Where a tool acts (fan, magnet, key, flashlight) the test
// creates the acting instance or holds the inputs and sets the equipped tool;
// variables that room creation code gives placed instances (`num`, `check`,
// `index`, `hspeed`) are set by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "gamepack/source_folder.h"

RValue* lwl_Script_scr_remap_gamepads(CInstance*, CInstance*, RValue*, int32_t, RValue**);

namespace {

using game_test::GameHost;
namespace fs = std::filesystem;

constexpr int kDoorRoom = 3, kShaftRoom = 4, kLightRoom = 5, kCartRoom = 6;
constexpr int kUseKey = 105;
constexpr int kKeyTool = 14, kMagnet = 13, kFlashlight = 15;

class SwitchesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("zivuzo_switches_" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir);
        const fs::path stage = s_dir / "stage";
        fs::copy(ZIVUZO_GAME_STAGE, stage, fs::copy_options::recursive);
        for (const auto& room : fs::directory_iterator(std::string(ZIVUZO_TEST_SOURCE_DIR) + "/fixtures/switches"))
            fs::copy_file(room.path(), stage / "rooms" / room.path().filename(), fs::copy_options::overwrite_existing);
        s_game = (s_dir / "switches.ios").string();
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
    }
    void TearDown() override { host.Stop(); }

    void Enter(int room, int tool = -1) {
        host.GotoRoom(room);
        ASSERT_EQ(host.Room(), room);
        host.SetGlobal("equip", tool);
        host.SetGlobal("fx_volume", 1);
        host.SetGlobal("hero_color", 255);
        host.ClearLogs();
    }
    std::vector<CInstance*> All(int object) const { return host.Instances(object); }
    CInstance* One(int object, size_t n = 0) const {
        auto v = host.Instances(object);
        return n < v.size() ? v[n] : nullptr;
    }
    CInstance* Hero() const { return One(game_idx::obj_hero); }
    static double V(CInstance* i, const char* name, int index = -1) { return GameHost::Var(i, name, index); }
    static void Set(CInstance* i, const char* name, double v) { GameHost::SetVar(i, name, v); }
    void PutHero(double x, double y, int sprite) {
        Set(Hero(), "x", x);
        Set(Hero(), "y", y);
        Set(Hero(), "sprite_index", sprite);
    }
    int Ops(const char* op, int sound) const {
        int n = 0;
        for (const auto& a : host.AudioOps(op))
            if (a.target == sound) ++n;
        return n;
    }
    // A fan standing still at (x, y) facing right (frame 1) or left (0).
    CInstance* Fan(double x, double y, int facing) {
        CInstance* fan = host.Find(static_cast<int32_t>(host.Call("instance_create", {x, y, 27})));
        Set(fan, "image_speed", 0);
        Set(fan, "image_index", facing);
        Set(fan, "gravity", 0);
        Set(fan, "speed", 0);
        return fan;
    }

    GameHost host;
    static fs::path s_dir;
    static std::string s_game, s_error;
    static bool s_packed;
};
fs::path SwitchesTest::s_dir;
std::string SwitchesTest::s_game, SwitchesTest::s_error;
bool SwitchesTest::s_packed = false;

// ---- Doors ----

struct DoorCase {
    const char* name;
    int door, source;
    const char* var;      // the source's state variable
    double open, shut;    // its values that open and shut the door
};

// Every door kind against its source: shut by the shutting state; the opening
// state opens it at once (solid 0 in that step) and the frames run 0 -> 2 in
// two steps, then rest; the shutting state runs them back with solid 1.
TEST_F(SwitchesTest, DoorTruthTablePerKind) {
    const DoorCase cases[] = {
        {"blue", game_idx::obj_door_blue, game_idx::obj_node, "active", 1, 0},
        {"green", game_idx::obj_door_green, game_idx::obj_node_green, "active", 1, 0},
        {"yellow check 0", game_idx::obj_door_yellow, game_idx::obj_lever, "active", 0, 1},
        {"black", game_idx::obj_door_black, game_idx::obj_pipe_connector, "active", 1, 0},
        {"red", game_idx::obj_door_red, game_idx::obj_node_red, "active", 1, 0},
    };
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(kDoorRoom);
        PutHero(48, 200, game_idx::spr_hero_right);
        for (CInstance* d : All(c.door)) {
            Set(d, "num", 1);
            Set(d, "check", 0);
        }
        int index = 0;
        for (CInstance* s : All(c.source)) {
            Set(s, "num", 1);
            Set(s, "index", index++);
            Set(s, c.var, c.shut);
        }
        host.Step(3);
        CInstance* door = One(c.door);
        EXPECT_EQ(V(door, "image_index"), 0);
        EXPECT_EQ(V(door, "solid"), 1);
        EXPECT_EQ(V(door, "image_speed"), 0);
        for (CInstance* s : All(c.source)) Set(s, c.var, c.open);
        host.Step();
        EXPECT_EQ(V(door, "solid"), 0);
        EXPECT_EQ(V(door, "image_speed"), 1);
        host.Step();
        EXPECT_EQ(V(door, "image_index"), 1);
        host.Step();
        EXPECT_EQ(V(door, "image_index"), 2);
        host.Step();
        EXPECT_EQ(V(door, "image_speed"), 0);
        EXPECT_EQ(V(door, "image_index"), 2);
        for (CInstance* s : All(c.source)) Set(s, c.var, c.shut);
        host.Step();
        EXPECT_EQ(V(door, "solid"), 1);
        EXPECT_EQ(V(door, "image_speed"), -1);
        host.Step(2);
        EXPECT_EQ(V(door, "image_index"), 0);
        host.Step();
        EXPECT_EQ(V(door, "image_speed"), 0);
    }
}

// A red door with two of its three nodes on stays shut and shows one red
// light, for the node still off (at y + 4 + 8 * index).
TEST_F(SwitchesTest, RedDoorWithTwoOfThreeNodesStaysShut) {
    Enter(kDoorRoom);
    PutHero(48, 200, game_idx::spr_hero_right);
    CInstance* door = One(game_idx::obj_door_red);
    Set(door, "num", 2);
    const auto nodes = All(game_idx::obj_node_red);
    ASSERT_EQ(nodes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        Set(nodes[i], "num", 2);
        Set(nodes[i], "index", i);
        Set(nodes[i], "active", i == 1 ? 0 : 1);
    }
    host.ClearLogs();
    host.Step(10);
    EXPECT_EQ(V(door, "image_index"), 0);
    EXPECT_EQ(V(door, "lock", 0), 0);
    EXPECT_EQ(V(door, "lock", 1), 1);
    EXPECT_EQ(V(door, "lock", 2), 0);
    std::vector<double> lights;
    for (const auto& d : host.Draws("draw_sprite_ext"))
        if (d.object == game_idx::obj_door_red && d.sprite == game_idx::spr_lights && d.step == 9) lights.push_back(d.y);
    EXPECT_EQ(lights, std::vector<double>({176 + 12}));
    EXPECT_EQ(Ops("play", game_idx::snd_door), 0);
    // The third node: the door opens, sounding in each of its two opening steps.
    Set(nodes[1], "active", 1);
    host.Step(4);
    EXPECT_EQ(V(door, "image_index"), 2);
    EXPECT_EQ(Ops("play", game_idx::snd_door), 2);
}

// The Electric Key held next to a green node switches on its whole group with
// one "snd_door"; 90 steps later the switched node's alarm turns the group
// off and the green door shuts again.
TEST_F(SwitchesTest, GreenGroupGoesOffAfterNinetySteps) {
    Enter(kDoorRoom, kKeyTool);
    CInstance* door = One(game_idx::obj_door_green);
    Set(door, "num", 4);
    for (CInstance* n : All(game_idx::obj_node_green)) Set(n, "num", 4);
    for (CInstance* n : All(game_idx::obj_node)) Set(n, "num", 99);
    PutHero(600, 200, game_idx::spr_hero_right);
    host.Step();
    host.KeyDown(kUseKey);
    host.Step();
    host.KeyUp(kUseKey);
    for (CInstance* n : All(game_idx::obj_node_green)) EXPECT_EQ(V(n, "active"), 1);
    EXPECT_EQ(Ops("play", game_idx::snd_door), 1);
    PutHero(48, 200, game_idx::spr_hero_right);
    host.Step(3);
    EXPECT_EQ(V(door, "image_index"), 2);
    // The alarm counts down from the step after it was set: off in the 90th.
    host.Step(85);
    for (CInstance* n : All(game_idx::obj_node_green)) EXPECT_EQ(V(n, "active"), 1);
    host.Step();
    host.Step();
    for (CInstance* n : All(game_idx::obj_node_green)) EXPECT_EQ(V(n, "active"), 0);
    host.Step(3);
    EXPECT_EQ(V(door, "image_index"), 0);
    EXPECT_EQ(V(door, "solid"), 1);
}

// The Electric Key and the use input next to a plain node open the blue door
// in two steps; another tool does nothing.
TEST_F(SwitchesTest, KeyAndUseAtNodeOpenTheBlueDoor) {
    Enter(kDoorRoom, kMagnet);
    CInstance* door = One(game_idx::obj_door_blue);
    CInstance* node = One(game_idx::obj_node);
    Set(door, "num", 3);
    Set(node, "num", 3);
    Set(One(game_idx::obj_node, 1), "num", 98);
    PutHero(330, 200, game_idx::spr_hero_right);
    host.KeyDown(kUseKey);
    host.Step(3);
    EXPECT_EQ(V(node, "active"), 0);
    host.SetGlobal("equip", kKeyTool);
    host.Step();
    EXPECT_EQ(V(node, "active"), 1);
    // The door steps before the node (it was placed first): it starts to open
    // in the next step and is open two steps later.
    host.Step();
    EXPECT_EQ(V(door, "solid"), 0);
    EXPECT_EQ(V(door, "image_speed"), 1);
    host.Step(2);
    EXPECT_EQ(V(door, "image_index"), 2);
    host.KeyUp(kUseKey);
    EXPECT_EQ(Ops("play", game_idx::snd_door), 1);
}

// A camera that sees the hero shuts the plain door with one "snd_door"; the
// door opens again silently when the hero is away or in the blind zone.
TEST_F(SwitchesTest, CameraShutsThePlainDoorOnceWithItsSound) {
    Enter(kDoorRoom);
    CInstance* door = One(game_idx::obj_door);
    CInstance* cam = One(game_idx::obj_camera);
    Set(door, "num", 1);
    Set(cam, "num", 1);
    PutHero(400, 200, game_idx::spr_hero_right);
    host.Step(4);
    EXPECT_EQ(V(cam, "scan"), 0);
    EXPECT_EQ(V(cam, "direction"), 315);
    EXPECT_EQ(V(door, "image_index"), 2);
    host.ClearLogs();
    PutHero(48, 200, game_idx::spr_hero_right);
    host.Step();
    EXPECT_EQ(V(cam, "scan"), 1);
    EXPECT_EQ(V(door, "lock"), 1);
    EXPECT_EQ(V(door, "solid"), 1);
    host.Step(10);
    EXPECT_EQ(V(door, "image_index"), 0);
    EXPECT_EQ(Ops("play", game_idx::snd_door), 1);
    EXPECT_EQ(V(cam, "speed"), 0);
    // See-through: never seen.
    Set(Hero(), "image_alpha", 0.99);
    host.Step();
    EXPECT_EQ(V(cam, "scan"), 0);
    EXPECT_EQ(V(door, "lock"), 0);
    Set(Hero(), "image_alpha", 1);
    host.Step();
    EXPECT_EQ(V(cam, "scan"), 1);
    // In the blind zone: at rest.
    PutHero(128, 200, game_idx::spr_hero_right);
    host.Step();
    EXPECT_EQ(V(cam, "scan"), 0);
    host.Step(3);
    EXPECT_EQ(V(door, "image_index"), 2);
    EXPECT_EQ(Ops("play", game_idx::snd_door), 2);
}

// The Electric Magnet pulls the lever from the left: `active` 1 from the first
// step of the swing, the two yellow doors (check 1 and 0) swap; 40 steps
// later the handle rests at +40 and `move` drops to 0.
TEST_F(SwitchesTest, LeverSwapsTheYellowDoors) {
    Enter(kDoorRoom, kMagnet);
    const auto doors = All(game_idx::obj_door_yellow);
    ASSERT_EQ(doors.size(), 2u);
    CInstance* lever = One(game_idx::obj_lever);
    Set(lever, "num", 7);
    Set(doors[0], "num", 7);
    Set(doors[0], "check", 1);
    Set(doors[1], "num", 7);
    Set(doors[1], "check", 0);
    PutHero(820, 200, game_idx::spr_hero_right);
    host.Step(4);
    EXPECT_EQ(V(lever, "image_angle"), -40);
    EXPECT_EQ(V(doors[0], "image_index"), 0);
    EXPECT_EQ(V(doors[1], "image_index"), 2);
    host.KeyDown(kUseKey);
    host.Step();
    host.KeyUp(kUseKey);
    EXPECT_EQ(V(lever, "active"), 1);
    EXPECT_EQ(V(lever, "move"), 1);
    EXPECT_EQ(V(lever, "image_angle"), -38);
    host.Step(3);
    EXPECT_EQ(V(doors[0], "image_index"), 2);
    EXPECT_EQ(V(doors[1], "image_index"), 0);
    host.Step(36);
    EXPECT_EQ(V(lever, "image_angle"), 40);
    host.Step();
    EXPECT_EQ(V(lever, "move"), 0);
    // Facing away from the lever does nothing.
    PutHero(900, 200, game_idx::spr_hero_right);
    host.KeyDown(kUseKey);
    host.Step();
    host.KeyUp(kUseKey);
    EXPECT_EQ(V(lever, "move"), 0);
    EXPECT_EQ(V(lever, "active"), 1);
}

// A ball rolled within 16 pixels switches a plain node on.
TEST_F(SwitchesTest, BallRolledAgainstANodeSwitchesItOn) {
    Enter(kDoorRoom);
    CInstance* ball = One(game_idx::obj_ball);
    CInstance* node = One(game_idx::obj_node, 1);
    host.Step(30);
    EXPECT_EQ(V(ball, "hspeed"), 0);
    EXPECT_EQ(V(ball, "gravity"), 0);
    EXPECT_EQ(V(node, "active"), 0);
    Set(ball, "hspeed", 1);
    host.Step(5);
    EXPECT_EQ(V(ball, "x"), 1205);
    EXPECT_NEAR(V(ball, "image_direction"), -5 * 360 / 100.530964914873, 1e-9);
    host.Step(10);
    EXPECT_EQ(V(node, "active"), 1);
    EXPECT_EQ(Ops("play", game_idx::snd_door), 1);
}

// A horizontal pipe piece touching a connector at 0 degrees is snapped 16
// pixels below it and the connector turns on, opening its black door; the
// machine with the other connector's `num` starts once: its spout and the
// two great trees at (2016, 208), then `shift` runs a triangle wave.
TEST_F(SwitchesTest, ConnectorsOpenTheBlackDoorAndStartTheMachine) {
    Enter(kDoorRoom);
    const auto connectors = All(game_idx::obj_pipe_connector);
    ASSERT_EQ(connectors.size(), 2u);
    CInstance* black = One(game_idx::obj_door_black);
    CInstance* machine = One(game_idx::obj_machine);
    Set(black, "num", 5);
    Set(connectors[0], "num", 5);
    Set(connectors[1], "num", 6);
    Set(machine, "num", 6);
    host.Step(3);
    EXPECT_EQ(V(black, "image_index"), 0);
    EXPECT_EQ(V(machine, "active"), 0);
    EXPECT_TRUE(host.Instances(game_idx::obj_great_tree).empty());
    // A vertical piece does not fit a connector at 0 degrees.
    CInstance* pipe = host.Find(static_cast<int32_t>(host.Call("instance_create", {1000, 208, 31})));
    Set(pipe, "image_index", 1);
    Set(pipe, "image_speed", 0);
    host.Step();
    EXPECT_EQ(V(connectors[0], "active"), 0);
    Set(pipe, "image_index", 0);
    Set(pipe, "x", 1000);
    Set(pipe, "y", 208);
    host.Step();
    EXPECT_EQ(V(connectors[0], "active"), 1);
    EXPECT_EQ(V(pipe, "x"), 1000);
    host.Step(3);
    EXPECT_EQ(V(black, "image_index"), 2);
    // The machine.
    Set(connectors[1], "active", 1);
    std::vector<double> shifts;
    for (int s = 0; s < 21; ++s) {
        host.Step();
        shifts.push_back(V(machine, "shift"));
    }
    const std::vector<double> wave = {-1, -2, -3, -4, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0, -1};
    EXPECT_EQ(shifts, wave);
    ASSERT_EQ(host.Instances(game_idx::obj_machine_spout).size(), 1u);
    EXPECT_EQ(V(One(game_idx::obj_machine_spout), "x"), 1060 + 50);
    EXPECT_EQ(V(One(game_idx::obj_machine_spout), "y"), 176 + 35);
    ASSERT_EQ(host.Instances(game_idx::obj_great_tree).size(), 1u);
    ASSERT_EQ(host.Instances(game_idx::obj_great_tree_2).size(), 1u);
    EXPECT_EQ(V(One(game_idx::obj_great_tree), "x"), 2016);
    EXPECT_EQ(V(One(game_idx::obj_great_tree), "y"), 208);
    // Drawn: two pumping parts moving against each other, the rocking part.
    host.ClearLogs();
    host.Step();
    std::vector<double> ys;
    double rock = 0;
    for (const auto& d : host.DrawLog())
        if (d.object == game_idx::obj_machine && d.sprite == game_idx::spr_machine_parts) {
            if (d.frame == 1) ys.push_back(d.y);
            else rock = d.angle;
        }
    EXPECT_EQ(ys, std::vector<double>({176 + 3 - 2, 176 + 3 + 2}));
    EXPECT_EQ(rock, -6);
}

}  // namespace
