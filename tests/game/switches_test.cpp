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
#include <set>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "gamepack/source_folder.h"
#include "gamepack/texture_pages.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"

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
    int colour;           // the tint of its sprite 130
};

// Every door kind against its source: shut by the shutting state; the opening
// state opens it at once (solid 0 in that step) and the frames run 0 -> 2 in
// two steps, then rest; the shutting state runs them back with solid 1.
TEST_F(SwitchesTest, DoorTruthTablePerKind) {
    const DoorCase cases[] = {
        {"blue", game_idx::obj_door_blue, game_idx::obj_node, "active", 1, 0, -1},
        {"green", game_idx::obj_door_green, game_idx::obj_node_green, "active", 1, 0, 32768},
        {"yellow check 0", game_idx::obj_door_yellow, game_idx::obj_lever, "active", 0, 1, 65535},
        {"black", game_idx::obj_door_black, game_idx::obj_pipe_connector, "active", 1, 0, 0},
        {"red", game_idx::obj_door_red, game_idx::obj_node_red, "active", 1, 0, 255},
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
        host.ClearLogs();
        host.Step();
        EXPECT_EQ(V(door, "image_speed"), 0);
        EXPECT_EQ(V(door, "image_index"), 2);
        // The coloured doors draw sprite 130 at their frame in their colour;
        // the blue door is drawn from its own sprite.
        int tinted = 0;
        for (const auto& d : host.Draws("draw_sprite_ext"))
            if (d.object == c.door && d.sprite == game_idx::spr_doors) {
                ++tinted;
                EXPECT_EQ(d.colour, c.colour);
                EXPECT_EQ(d.frame, -1);  // the door's own frame
            }
        EXPECT_EQ(tinted, c.colour < 0 ? 0 : static_cast<int>(All(c.door).size()));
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

// The doors' pictures (sprite 130 and the blue door's): the shut frame covers
// the doorway, the half-open one its top half, the open one leaves only its
// edge; the rest is see-through, so a door drawn in one flat tint (the black
// door) shows open.
TEST(DoorPictures, OpenFramesLeaveTheDoorwaySeeThrough) {
    for (const char* name : {"spr_doors", "spr_door_blue"}) {
        SCOPED_TRACE(name);
        gamepack::RgbaImage strip;
        std::string error;
        ASSERT_TRUE(gamepack::ReadPngFile(std::string(ZIVUZO_GAME_STAGE) + "/sprites/" + name + ".png", strip, error))
            << error;
        ASSERT_EQ(strip.width, 48);
        ASSERT_EQ(strip.height, 48);
        const auto alpha = [&](int frame, int x, int y) {
            return strip.pixels[static_cast<size_t>(y * strip.width + frame * 16 + x) * 4 + 3];
        };
        const struct {
            int frame, top, bottom;
        } rows[] = {{0, 255, 255}, {1, 255, 0}, {2, 0, 0}};
        for (const auto& r : rows) {
            EXPECT_EQ(alpha(r.frame, 8, 12), r.top) << "frame " << r.frame;
            EXPECT_EQ(alpha(r.frame, 8, 36), r.bottom) << "frame " << r.frame;
            EXPECT_EQ(alpha(r.frame, 0, 24), 255) << "frame " << r.frame;
        }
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
    // The head: frame 2 while scanning, turned toward the hero, 7 px down.
    host.ClearLogs();
    host.Step();
    int heads = 0;
    for (const auto& d : host.Draws("draw_sprite_ext"))
        if (d.sprite == game_idx::spr_camera_head) {
            ++heads;
            EXPECT_EQ(d.frame, 2);
            EXPECT_EQ(d.y, 150 + 7);
            EXPECT_EQ(d.angle, V(cam, "direction"));
        }
    EXPECT_EQ(heads, 1);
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
    // One sound since the logs were cleared: the shutting when seen again.
    EXPECT_EQ(Ops("play", game_idx::snd_door), 1);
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
    EXPECT_NEAR(V(ball, "image_direction"), -5 * 360 / 100.530964914873, 1e-4);
    host.Step(10);
    EXPECT_EQ(V(node, "active"), 1);
    EXPECT_EQ(Ops("play", game_idx::snd_door), 1);
}

// The Electric Magnet with the use input held pulls the ball toward a hero
// facing it at 1 pixel a step; facing away or with another tool, nothing.
TEST_F(SwitchesTest, MagnetPullsTheBall) {
    Enter(kDoorRoom, kMagnet);
    CInstance* ball = One(game_idx::obj_ball);
    Set(One(game_idx::obj_node, 1), "x", 2000);
    host.Step(30);
    ASSERT_EQ(V(ball, "hspeed"), 0);
    const double x0 = V(ball, "x");
    PutHero(1100, 200, game_idx::spr_hero_left);
    host.KeyDown(kUseKey);
    host.Step(2);
    EXPECT_EQ(V(ball, "hspeed"), 0);
    host.SetGlobal("equip", kKeyTool);
    PutHero(1100, 200, game_idx::spr_hero_right);
    host.Step(2);
    EXPECT_EQ(V(ball, "hspeed"), 0);
    host.SetGlobal("equip", kMagnet);
    PutHero(1100, 200, game_idx::spr_hero_right);
    host.Step(4);
    host.KeyUp(kUseKey);
    EXPECT_EQ(V(ball, "hspeed"), -1);
    EXPECT_EQ(V(ball, "x"), x0 - 4);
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
    // A connector shows one picture, step after step (the room turns it).
    std::set<double> shown;
    for (int i = 0; i < 3; ++i) {
        host.Step();
        const double frames = host.Call("sprite_get_number", {V(connectors[0], "sprite_index")});
        shown.insert(std::fmod(std::floor(V(connectors[0], "image_index")), frames));
    }
    EXPECT_EQ(shown.size(), 1u);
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

// ---- Elevators ----

// The hero lands on the elevator; the interact key starts it up at 5 (the
// hero given its vspeed); it carries him until the ceiling is within 5
// pixels above him, reverses, and carries him down until it meets the floor:
// stopped, direction 90 again, the hero still on it.
TEST_F(SwitchesTest, ElevatorCarriesTheHeroReversesAndStops) {
    Enter(kShaftRoom);
    CInstance* elevator = One(game_idx::obj_elevader);
    Set(elevator, "num", 1);
    Set(elevator, "direction", 90);
    Set(One(game_idx::obj_elevator_reset), "num", 2);
    host.Step(10);
    ASSERT_FLOAT_EQ(V(Hero(), "y"), 424);
    EXPECT_EQ(V(elevator, "speed"), 0);
    // The first interact key, as a slot's settings give it (X).
    const int interact = 88;
    RValue code = RValue_MakeReal(interact);
    Variable_SetGlobal(Variable_FindUser("key_interact"), 0, &code);
    host.SetGlobal("equip", 6);
    host.KeyDown(interact);
    host.Step();
    host.KeyUp(interact);
    EXPECT_EQ(V(elevator, "speed"), 5);
    EXPECT_EQ(V(elevator, "vspeed"), -5);
    EXPECT_EQ(host.Global("equip"), -1);  // the jetpack is put away
    host.Step();
    EXPECT_EQ(V(Hero(), "x"), 96 + 16 - 8);
    EXPECT_LT(V(elevator, "y"), 416);
    double top = 416;
    bool reversed = false;
    for (int s = 0; s < 200 && !(reversed && V(elevator, "speed") == 0); ++s) {
        host.Step();
        top = std::min(top, V(elevator, "y"));
        // The rider stays on the platform (its top is the elevator's y + 32).
        ASSERT_EQ(V(Hero(), "y") + 24, V(elevator, "y") + 32) << "step " << s;
        if (V(elevator, "direction") == 270) reversed = true;
    }
    EXPECT_TRUE(reversed);
    EXPECT_LT(top, 20);
    EXPECT_EQ(V(elevator, "speed"), 0);
    EXPECT_EQ(V(elevator, "direction"), 90);
    // Both solid: the engine put the elevator back before its ground
    // collision, so the step back of three times its move is 0.
    EXPECT_EQ(V(elevator, "y"), 416);
    EXPECT_EQ(V(Hero(), "y"), 424);
}

// A hero dropped onto a stopped elevator lands on its platform and stays
// there, though he has no collision with it; beside it he falls past.
TEST_F(SwitchesTest, HeroFallingOntoAStoppedElevatorLandsOnItsPlatform) {
    Enter(kShaftRoom);
    CInstance* elevator = One(game_idx::obj_elevader);
    Set(elevator, "num", 1);
    Set(elevator, "direction", 90);
    Set(One(game_idx::obj_elevator_reset), "num", 2);
    host.Step(3);
    PutHero(104, 300, game_idx::spr_hero_right);
    for (int s = 0; s < 60; ++s) {
        host.Step();
        // Less than a pixel into the platform (the box is rounded).
        ASSERT_LT(V(Hero(), "y") + 24, V(elevator, "y") + 33) << "step " << s;
    }
    EXPECT_NEAR(V(Hero(), "y") + 24, V(elevator, "y") + 32, 1);
    EXPECT_EQ(V(Hero(), "vspeed"), 0);
    EXPECT_EQ(V(elevator, "speed"), 0);
    PutHero(160, 300, game_idx::spr_hero_right);
    host.Step(60);
    EXPECT_NEAR(V(Hero(), "y"), 440, 1);  // on the floor beside it
}

// What starts an elevator: only the first interact key, pressed, by a
// full-size hero standing on it; a stopped elevator left by its rider stays.
TEST_F(SwitchesTest, ElevatorStartConditions) {
    struct Case {
        const char* name;
        int key;
        double yscale;
        bool onTop;
        double speed;
    } cases[] = {
        {"first interact key", 88, 1, true, 5},
        {"second interact key", 67, 1, true, 0},
        {"shrunk hero", 88, 0.5, true, 0},
        {"no rider", 88, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(kShaftRoom);
        RValue first = RValue_MakeReal(88), second = RValue_MakeReal(67);
        Variable_SetGlobal(Variable_FindUser("key_interact"), 0, &first);
        Variable_SetGlobal(Variable_FindUser("key_interact"), 1, &second);
        CInstance* elevator = One(game_idx::obj_elevader);
        Set(elevator, "num", 1);
        Set(elevator, "direction", 90);
        Set(One(game_idx::obj_elevator_reset), "num", 2);
        if (!c.onTop) PutHero(200, 440, game_idx::spr_hero_right);
        host.Step(3);
        Set(Hero(), "image_yscale", c.yscale);
        host.KeyDown(c.key);
        host.Step();
        host.KeyUp(c.key);
        EXPECT_EQ(V(elevator, "speed"), c.speed);
    }
    // A carrying elevator whose rider leaves stops at once.
    Enter(kShaftRoom);
    CInstance* elevator = One(game_idx::obj_elevader);
    Set(elevator, "direction", 90);
    Set(elevator, "speed", 5);
    host.Step(2);
    ASSERT_EQ(V(elevator, "speed"), 5);
    PutHero(200, 440, game_idx::spr_hero_right);
    host.Step();
    EXPECT_EQ(V(elevator, "speed"), 0);
    EXPECT_EQ(V(elevator, "direction"), 90);
}

// Held on the reset pad, the hero sends every elevator with the pad's `num`
// at 10 in the pad's direction, again in every step, also after it has met
// the ground; off the pad, the elevator stops at its next ground contact.
TEST_F(SwitchesTest, ResetPadHeldSendsTheElevator) {
    Enter(kShaftRoom);
    CInstance* elevator = One(game_idx::obj_elevader);
    CInstance* pad = One(game_idx::obj_elevator_reset);
    Set(elevator, "num", 1);
    Set(elevator, "direction", 270);
    Set(pad, "num", 1);
    Set(pad, "direction", 90);
    PutHero(240, 440, game_idx::spr_hero_right);
    host.Step();
    struct Row {
        double speed, direction;
    };
    std::vector<Row> seen;
    for (int s = 0; s < 60; ++s) {
        host.Step();
        seen.push_back({V(elevator, "speed"), V(elevator, "direction")});
    }
    // Sent up at 10 every step: it reaches the ceiling and keeps pushing.
    EXPECT_EQ(seen.front().speed, 10);
    EXPECT_EQ(seen.front().direction, 90);
    EXPECT_LT(V(elevator, "y"), 40);
    bool contact = false;
    for (const Row& r : seen)
        if (r.speed == 0 && r.direction == 270) contact = true;
    EXPECT_TRUE(contact);
    // Another num is not sent.
    Set(pad, "num", 3);
    PutHero(200, 440, game_idx::spr_hero_right);
    host.Step(3);
    EXPECT_EQ(V(elevator, "speed"), 0);
    // Off the pad: a trip down ends at the floor.
    Set(pad, "num", 1);
    Set(pad, "direction", 270);
    PutHero(240, 440, game_idx::spr_hero_right);
    host.Step();
    PutHero(160, 440, game_idx::spr_hero_right);
    host.Step(60);
    EXPECT_EQ(V(elevator, "speed"), 0);
    EXPECT_EQ(V(elevator, "direction"), 90);
    EXPECT_GT(V(elevator, "y"), 400);
}

// ---- The light puzzle ----

// The hero facing the diamond with the Flashlight lights it: the reflected
// beam is drawn, the nearest orb within 10 degrees fills one frame a step to
// 7, then sits in front (depth -51, drawn at Draw End) and drops the trap
// doors within 400 pixels: one lands on the blocks, one breaks on the Lava
// Serpent (which starts to animate); the far one hangs.
TEST_F(SwitchesTest, FlashlightFillsTheOrbThroughTheDiamondAndTrapDoorsFall) {
    Enter(kLightRoom, kFlashlight);
    CInstance* diamond = One(game_idx::obj_diamond);
    CInstance* orb = One(game_idx::obj_orb);
    CInstance* serpent = One(game_idx::obj_species);
    Set(serpent, "species", 35);
    Set(serpent, "image_speed", 0);
    const auto doors = All(game_idx::obj_trap_door);
    ASSERT_EQ(doors.size(), 3u);
    const int32_t brokenId = static_cast<int32_t>(V(doors[2], "id"));
    host.Step(20);
    // The hero below-right facing left: beam at 360 - 315 = 45 degrees.
    PutHero(520, 440, game_idx::spr_hero_left);
    const double d45 = 45 * M_PI / 180;
    Set(orb, "x", 320 + 100 * std::cos(d45));
    Set(orb, "y", 240 - 100 * std::sin(d45));
    host.ClearLogs();
    host.Step();
    EXPECT_EQ(V(diamond, "lighting"), 1);
    EXPECT_NEAR(V(diamond, "new_direct"), 45, 1e-9);
    EXPECT_EQ(V(orb, "image_speed"), 1);
    bool beam = false;
    for (const auto& d : host.Draws("draw_sprite_ext"))
        if (d.sprite == game_idx::spr_beam && d.object == game_idx::obj_diamond) {
            beam = true;
            EXPECT_NEAR(d.angle, 45 - 270, 1e-9);
            EXPECT_EQ(d.xscale, 0.5);
            EXPECT_EQ(d.yscale, 1.5);
        }
    EXPECT_TRUE(beam);
    for (int s = 0; s < 12; ++s) {
        PutHero(520, 440, game_idx::spr_hero_left);
        host.Step();
    }
    EXPECT_EQ(V(orb, "image_index"), 7);
    EXPECT_EQ(V(orb, "image_speed"), 0);
    EXPECT_EQ(V(orb, "depth"), -51);
    host.ClearLogs();
    host.Step();
    int drawn = 0;
    for (const auto& d : host.Draws("draw_self"))
        if (d.object == game_idx::obj_orb) ++drawn;
    EXPECT_EQ(drawn, 1);
    EXPECT_FLOAT_EQ(V(doors[0], "gravity"), 0.3);
    EXPECT_EQ(V(doors[1], "gravity"), 0);
    // The broken door opens the serpent's mouth (its own step later holds
    // and closes it again). The hero steps out of the doors' way: a door is
    // ground, so a falling one would stop on his head.
    PutHero(300, 440, game_idx::spr_hero_left);
    bool opened = false;
    for (int i = 0; i < 80; ++i) {
        host.Step();
        opened = opened || static_cast<float>(V(serpent, "image_speed")) == 0.1f;
    }
    EXPECT_TRUE(opened);
    // On the blocks (top 320): resting, speeds 0.
    EXPECT_NEAR(V(doors[0], "y") + 16, 320, 1);
    EXPECT_EQ(V(doors[0], "vspeed"), 0);
    EXPECT_EQ(V(doors[1], "y"), 300);
    EXPECT_EQ(host.Find(brokenId), nullptr);
}

// A trap door frees its particle system and type when the room ends, also
// where their ids lie beyond the range that the room-end sweep of the game
// frees (0 to 99).
TEST_F(SwitchesTest, TrapDoorFreesItsParticlesAtRoomEnd) {
    Enter(kLightRoom);
    for (int i = 0; i < 100; ++i) {
        host.Call("part_system_create");
        host.Call("part_type_create");
    }
    const double id = host.Call("instance_create", {700, 100, static_cast<double>(game_idx::obj_trap_door)});
    CInstance* door = host.Find(static_cast<int32_t>(id));
    ASSERT_NE(door, nullptr);
    const double system = V(door, "pt_chunk"), type = V(door, "pt_dust");
    ASSERT_GE(system, 100);
    ASSERT_GE(type, 100);
    host.Step();
    ASSERT_GT(host.Call("part_system_exists", {system}), 0.5);
    host.GotoRoom(kCartRoom);
    EXPECT_LT(host.Call("part_system_exists", {system}), 0.5);
    EXPECT_LT(host.Call("part_type_exists", {type}), 0.5);
}

// The beam test takes the plain difference of the angles: a beam at 355
// degrees misses an orb at 5 degrees, and fills one at 355.
TEST_F(SwitchesTest, OrbAngleTestHasNoWrapAround) {
    Enter(kLightRoom, kFlashlight);
    CInstance* diamond = One(game_idx::obj_diamond);
    CInstance* orb = One(game_idx::obj_orb);
    host.Step(20);
    const double five = 5 * M_PI / 180;
    // The hero at 5 degrees from the diamond, facing it: beam at 355.
    auto place = [&](double orbDegrees) {
        PutHero(320 + 200 * std::cos(five), 240 - 200 * std::sin(five), game_idx::spr_hero_left);
        Set(Hero(), "vspeed", 0);
        Set(Hero(), "gravity", 0);
        const double a = orbDegrees * M_PI / 180;
        Set(orb, "x", 320 + 100 * std::cos(a));
        Set(orb, "y", 240 - 100 * std::sin(a));
        Set(orb, "image_speed", 0);
        host.Step();
    };
    place(5);
    EXPECT_EQ(V(diamond, "lighting"), 1);
    EXPECT_NEAR(V(diamond, "new_direct"), 355, 1e-6);
    EXPECT_EQ(V(orb, "image_speed"), 0);
    place(355);
    EXPECT_EQ(V(orb, "image_speed"), 1);
    // Another tool: no beam, the orb's speed left as it was.
    host.SetGlobal("equip", kMagnet);
    place(5);
    EXPECT_EQ(V(diamond, "lighting"), 0);
}

// A fan left of the wheel blowing right turns it and raises the diamond one
// pixel a step; from the right blowing left it lowers it, down to `max_y`.
TEST_F(SwitchesTest, FanTurnsThePaddleWheelWhichMovesTheDiamond) {
    Enter(kLightRoom);
    CInstance* wheel = One(game_idx::obj_paddle_wheele);
    CInstance* diamond = One(game_idx::obj_diamond);
    host.Step(5);
    EXPECT_EQ(V(wheel, "image_angle"), 0);
    CInstance* fan = Fan(300, 440, 1);
    host.Step(10);
    EXPECT_EQ(V(wheel, "image_angle"), -20);
    EXPECT_EQ(V(diamond, "y"), 230);
    // Facing away: nothing.
    Set(fan, "image_index", 0);
    host.Step(5);
    EXPECT_EQ(V(diamond, "y"), 230);
    Set(fan, "x", 420);
    Set(diamond, "max_y", 235);
    host.Step(10);
    EXPECT_EQ(V(wheel, "image_angle"), 0);
    EXPECT_EQ(V(diamond, "y"), 236);  // lowered past max_y: put back at the next step
    host.Step();
    EXPECT_EQ(V(diamond, "y"), 236);
}

// ---- Cart, weight, conveyor, fruit, key ----

// A fan pushes the cart half a pixel a step away from it: `loop` 0 -> 2 with
// one looped "snd_mine_cart" at the end of the first moving step, back to 0
// with a stop at the end of the first still step.
TEST_F(SwitchesTest, FanPushesTheCartAndItsSoundFollowsLoop) {
    Enter(kCartRoom);
    CInstance* cart = One(game_idx::obj_mine_cart);
    host.Step(3);
    EXPECT_EQ(V(cart, "loop"), 0);
    CInstance* fan = Fan(250, 208, 1);
    host.Step();
    EXPECT_EQ(V(cart, "x"), 300.5);
    EXPECT_EQ(V(cart, "loop"), 2);
    ASSERT_EQ(Ops("play", game_idx::snd_mine_cart), 1);
    for (const auto& a : host.AudioOps("play"))
        if (a.target == game_idx::snd_mine_cart) { EXPECT_TRUE(a.loop); }
    host.Step(9);
    EXPECT_EQ(V(cart, "x"), 305);
    EXPECT_EQ(Ops("play", game_idx::snd_mine_cart), 1);
    Set(fan, "image_index", 0);
    host.Step();
    EXPECT_EQ(V(cart, "loop"), 0);
    EXPECT_EQ(Ops("stop", game_idx::snd_mine_cart), 1);
    // The magnet: the hero left of the cart facing it pulls it left.
    host.SetGlobal("equip", kMagnet);
    PutHero(200, 184, game_idx::spr_hero_right);
    host.KeyDown(kUseKey);
    host.Step(4);
    host.KeyUp(kUseKey);
    EXPECT_EQ(V(cart, "x"), 303);
    EXPECT_EQ(Ops("play", game_idx::snd_mine_cart), 2);
}

// The hero comes down on a mine cart and on a conveyor block and stands on
// its top (he sank into them before: his ground handling knew the ground kind
// only); a cart pushed by a fan and a moving conveyor block carry him, the
// cart by ceil(x + 0.5), 1 pixel a step, the block by its own move.
TEST_F(SwitchesTest, HeroLandsOnACartAndAConveyorBlockAndRidesThem) {
    struct Case {
        const char* name;
        int kind;
        double top;       // the block's top, as placed in the fixture
        double carried;   // the hero's move over the 8 riding steps
    };
    const Case cases[] = {
        {"mine cart", game_idx::obj_mine_cart, 208, 8},
        {"conveyor block", game_idx::obj_conveyer_block, 100, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(kCartRoom);
        CInstance* block = One(c.kind);
        const double bx = V(block, "x");
        PutHero(bx + 8, c.top - 60, game_idx::spr_hero_right);
        host.Step(40);
        EXPECT_EQ(V(Hero(), "bbox_bottom"), c.top - 1);
        EXPECT_EQ(V(Hero(), "vspeed"), 0);
        EXPECT_EQ(V(Hero(), "gravity"), 0);
        EXPECT_EQ(V(block, "x"), bx);
        const double hx = V(Hero(), "x");
        if (c.kind == game_idx::obj_mine_cart) {
            Fan(bx - 50, 208, 1);
        } else {
            Set(block, "hspeed", 1);
        }
        host.Step(8);
        EXPECT_EQ(V(block, "x"), bx + (c.kind == game_idx::obj_mine_cart ? 4 : 8));
        EXPECT_EQ(V(Hero(), "x"), hx + c.carried);
        EXPECT_EQ(V(Hero(), "bbox_bottom"), c.top - 1);
        EXPECT_EQ(V(Hero(), "vspeed"), 0);
        if (c.kind == game_idx::obj_mine_cart) { EXPECT_EQ(V(block, "loop"), 2); }
    }
}

// Object 55 stops the cart: a push into it leaves the cart where it was and
// `loop` at 1, silent.
TEST_F(SwitchesTest, CartStopHoldsTheCartSilently) {
    Enter(kCartRoom);
    CInstance* cart = One(game_idx::obj_mine_cart);
    Set(cart, "x", 584);
    Fan(540, 208, 1);
    host.Step(3);
    EXPECT_EQ(V(cart, "x"), 584);
    EXPECT_EQ(V(cart, "loop"), 1);
    EXPECT_EQ(Ops("play", game_idx::snd_mine_cart), 0);
}

// Leaving the room while the cart rolls stops its sound: nothing of it plays
// in the hub.
TEST_F(SwitchesTest, NoCartSoundOutlivesItsRoom) {
    Enter(kCartRoom);
    Fan(250, 208, 1);
    host.Step(5);
    ASSERT_EQ(V(One(game_idx::obj_mine_cart), "loop"), 2);
    ASSERT_GT(host.Call("audio_is_playing", {static_cast<double>(game_idx::snd_mine_cart)}), 0.5);
    host.GotoRoom(game_idx::rm_space);
    ASSERT_EQ(host.Room(), game_idx::rm_space);
    host.Step(2);
    EXPECT_EQ(Ops("stop", game_idx::snd_mine_cart), 1);
    EXPECT_LT(host.Call("audio_is_playing", {static_cast<double>(game_idx::snd_mine_cart)}), 0.5);
}

// The weight: first descent to ystart + 106 at 2 a step (53 steps), then up at
// 2 to ystart - 2 and down at 4, 81 steps a cycle. The conveyor block placed
// with hspeed 1 goes right 49 pixels, then shuttles at 4 within 52 of its
// start.
TEST_F(SwitchesTest, WeightAndConveyorBlockMoveOnTheirTracks) {
    Enter(kCartRoom);
    CInstance* weight = One(game_idx::obj_weight);
    CInstance* block = One(game_idx::obj_conveyer_block);
    const double y0 = V(weight, "ystart");
    Set(block, "hspeed", 1);
    std::vector<double> ys, xs;
    for (int s = 0; s < 300; ++s) {
        host.Step();
        ys.push_back(V(weight, "y"));
        xs.push_back(V(block, "x"));
    }
    EXPECT_EQ(*std::max_element(ys.begin(), ys.end()), y0 + 106);
    EXPECT_EQ(*std::min_element(ys.begin(), ys.end()), y0 - 2);
    EXPECT_EQ(std::find(ys.begin(), ys.end(), y0 + 106) - ys.begin(), 52);
    const double x0 = V(block, "xstart");
    EXPECT_EQ(xs[48], x0 + 49);
    EXPECT_EQ(xs[49], x0 + 45);
    const double right = *std::max_element(xs.begin(), xs.end()), left = *std::min_element(xs.begin(), xs.end());
    EXPECT_GT(right, x0 + 48);
    EXPECT_LE(right, x0 + 52);
    EXPECT_LT(left, x0 - 48);
    EXPECT_GE(left, x0 - 52);
    EXPECT_EQ(std::abs(V(block, "hspeed")), 4);
    // A later drop runs at 4 a step.
    bool fast = false;
    for (size_t i = 1; i < ys.size(); ++i)
        if (ys[i] - ys[i - 1] == 4) fast = true;
    EXPECT_TRUE(fast);
}

// A fruit blown onto the hay pile brings out the Giant Chicken with
// "snd_chicken"; the fruit is eaten, the room's remark zones go, and the fed
// pile stops flickering.
TEST_F(SwitchesTest, FedHayPileBringsOutTheChicken) {
    Enter(kCartRoom);
    CInstance* pile = One(game_idx::obj_hay_pile);
    ASSERT_EQ(host.Instances(game_idx::obj_collide_text).size(), 2u);
    Fan(900, 208, 1);
    for (int s = 0; s < 80 && !host.Instances(game_idx::obj_fruit).empty(); ++s) host.Step();
    EXPECT_TRUE(host.Instances(game_idx::obj_fruit).empty());
    EXPECT_EQ(V(pile, "fruit"), 1);
    const auto species = host.Instances(game_idx::obj_species);
    ASSERT_EQ(species.size(), 1u);
    EXPECT_EQ(V(species[0], "species"), 23);
    EXPECT_EQ(V(species[0], "x"), 1000);
    EXPECT_EQ(V(species[0], "y"), 208 + 11);
    EXPECT_EQ(Ops("play", game_idx::snd_chicken), 1);
    EXPECT_TRUE(host.Instances(game_idx::obj_collide_text).empty());
    host.Step(30);
    EXPECT_EQ(V(pile, "image_index"), 0);
}

// The magnet pulls the key toward a hero facing it; touching him it is
// carried 32 pixels ahead of him; within 10 pixels of the lock both go.
TEST_F(SwitchesTest, MagnetCarriesTheKeyIntoTheLock) {
    Enter(kCartRoom, kMagnet);
    CInstance* key = One(game_idx::obj_key);
    const int32_t lockId = static_cast<int32_t>(V(One(game_idx::obj_lock), "id"));
    PutHero(1000, 200, game_idx::spr_hero_right);
    host.Step();
    host.KeyDown(kUseKey);
    host.Step();
    EXPECT_EQ(V(key, "speed"), 3);
    // While the use input is held the key is attached and let go in turn;
    // let go, it drifts into the hero and stays attached.
    host.Step(60);
    host.KeyUp(kUseKey);
    host.Step(12);
    EXPECT_EQ(V(key, "stuck"), 1);
    EXPECT_EQ(V(key, "x"), V(Hero(), "x") + 32);
    EXPECT_EQ(V(Hero(), "using_tool"), 1);
    // Walked to the lock.
    PutHero(1116, 200, game_idx::spr_hero_right);
    host.Step(2);
    EXPECT_EQ(host.Find(lockId), nullptr);
    EXPECT_TRUE(host.Instances(game_idx::obj_key).empty());
}

}  // namespace
