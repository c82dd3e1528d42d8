// The input mode and the menu pointer on the real game (1024 x 768, the
// title's first run, no settings file): obj_input_mode's transitions as a
// table, with the settings file written only when a step ends in a new mode;
// the pads counted and matched by the game itself; obj_mouse following the
// mouse, handing over to the keys and back, and its pointer and prompt in
// the draw log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/indices.h"
#include "game_host.h"

namespace input_mode_test {

namespace {

using game_test::GameHost;
namespace fs = std::filesystem;

constexpr int kLeft = 1;
constexpr int kSpace = 32;
constexpr int kRightArrow = 39;

class InputModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::Options o;
        o.width = 1024;
        o.height = 768;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
    }
    void TearDown() override { host.Stop(); }

    fs::path SettingsFile() const { return host.GameSaveFolder() / "Voidtrekker_Temp"; }
    // The stored mode, or "" when the file has none.
    std::string StoredMode() const {
        if (!fs::exists(SettingsFile())) return "";
        const auto keys = GameHost::DecodeSaveFile(SettingsFile());
        auto s = keys.find("options");
        if (s == keys.end() || s->second.find("InputMode") == s->second.end()) return "";
        return s->second.at("InputMode");
    }
    CInstance* Cursor() const { return host.Instances(game_idx::obj_mouse).front(); }

    GameHost host;
};

// The game matches the pads and counts the slots on its own.
TEST_F(InputModeTest, StartsInKeyboardModeAndKeepsThePads) {
    EXPECT_EQ(host.Global("input_mode"), 0);
    EXPECT_EQ(host.Global("touchscreen_is_connected"), 0);
    EXPECT_EQ(host.Global("gp"), -1);
    EXPECT_EQ(host.Global("spr_gp_buttons_current"), 17);
    EXPECT_EQ(host.Global("gamepad_devices"), 1);
    EXPECT_TRUE(host.GlobalExists("gp_face1_2"));
    EXPECT_GE(host.Global("gp_face1_2", 0), 0);
    const int pad = host.AttachPad();
    host.Step(2);
    host.SetPadButton(pad, game_test::kPadA, true);
    host.Step(1);
    EXPECT_EQ(host.Global("input_mode"), 1);
    EXPECT_EQ(host.Global("gp"), 0);
    EXPECT_EQ(StoredMode(), "1");
    host.SetPadButton(pad, game_test::kPadA, false);
    host.DetachPad(pad);
    host.Step(2);
    EXPECT_EQ(host.Global("gp"), -1);
    EXPECT_EQ(host.Global("input_mode"), 1);  // until another device is used
}

// Each row: the mode before, what is held in one step, the mode after and
// whether the step stored it.
TEST_F(InputModeTest, TransitionsStoreOnlyANewMode) {
    const int pad = host.AttachPad();
    host.Step(2);
    struct Row {
        const char* what;
        double before;
        bool key, padA, stick, shoulder, mouse;
        double after;
        bool written;
    };
    const Row rows[] = {
        {"key in gamepad mode", 1, true, false, false, false, false, 0, true},
        {"key in keyboard mode", 0, true, false, false, false, false, 0, false},
        {"pad button", 0, false, true, false, false, false, 1, true},
        {"stick past the dead zone", 0, false, false, true, false, false, 1, true},
        {"shoulder alone", 0, false, false, false, true, false, 0, false},
        {"click in gamepad mode", 1, false, false, false, false, true, 0, true},
        {"click in keyboard mode", 0, false, false, false, false, true, 0, false},
        {"pad and click together", 0, false, true, false, false, true, 0, false},
        {"pad and click from gamepad mode", 1, false, true, false, false, true, 0, true},
        {"key and pad together", 1, true, true, false, false, false, 1, false},
    };
    for (const Row& r : rows) {
        host.SetGlobal("input_mode", r.before);
        fs::remove(SettingsFile());
        host.KeyDown(kSpace);
        if (!r.key) host.KeyUp(kSpace);
        host.SetPadButton(pad, game_test::kPadA, r.padA);
        host.SetPadButton(pad, game_test::kPadLeftShoulder, r.shoulder);
        host.SetPadAxis(pad, game_test::kPadLeftX, r.stick ? 0.5 : 0.3);
        host.MouseButton(0, kLeft, r.mouse);
        host.Step(1);
        EXPECT_EQ(host.Global("input_mode"), r.after) << r.what;
        EXPECT_EQ(fs::exists(SettingsFile()), r.written) << r.what;
        if (r.written) { EXPECT_EQ(StoredMode(), r.after == 1 ? "1" : "0") << r.what; }
        host.KeyUp(kSpace);
        host.SetPadButton(pad, game_test::kPadA, false);
        host.SetPadButton(pad, game_test::kPadLeftShoulder, false);
        host.SetPadAxis(pad, game_test::kPadLeftX, 0);
        host.MouseButton(0, kLeft, false);
        host.Step(1);  // the mouse release is a pointer use too
    }
    // A pad button and the left button held together for many steps: the
    // mode stays 0 and nothing is written.
    host.SetGlobal("input_mode", 0);
    host.Step(1);
    fs::remove(SettingsFile());
    host.SetPadButton(pad, game_test::kPadA, true);
    host.MouseButton(0, kLeft, true);
    host.Step(10);
    EXPECT_EQ(host.Global("input_mode"), 0);
    EXPECT_FALSE(fs::exists(SettingsFile()));
}

// The pointer follows the mouse; arrows hand it to the keyboard; only a move
// on both axes takes it back; a move in gamepad mode sets mode 0 unsaved.
TEST_F(InputModeTest, PointerFollowsTheMouseAndHandsOver) {
    host.MouseMove(0, 300, 200);
    host.Step(2);
    EXPECT_EQ(GameHost::Var(Cursor(), "x"), 300);
    EXPECT_EQ(GameHost::Var(Cursor(), "y"), 200);
    EXPECT_EQ(GameHost::Var(Cursor(), "mouse_mode"), 0);
    host.KeyDown(kRightArrow);
    host.Step(1);
    host.KeyUp(kRightArrow);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Cursor(), "mouse_mode"), 1);
    const double keyX = GameHost::Var(Cursor(), "x");
    EXPECT_GT(keyX, 300);  // the title steers it with the arrow
    host.MouseMove(0, 400, 200);  // one axis only
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Cursor(), "mouse_mode"), 1);
    EXPECT_EQ(GameHost::Var(Cursor(), "x"), keyX);
    host.MouseMove(0, 420, 240);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Cursor(), "mouse_mode"), 0);
    EXPECT_EQ(GameHost::Var(Cursor(), "x"), 420);
    // In gamepad mode a mouse move gives mode 0 without writing the file.
    fs::remove(SettingsFile());
    host.SetGlobal("input_mode", 1);
    host.Step(1);
    host.MouseMove(0, 500, 300);
    host.Step(1);
    EXPECT_EQ(host.Global("input_mode"), 0);
    EXPECT_FALSE(fs::exists(SettingsFile()));
}

// The pointer picture every frame; over the language box with the keys
// driving, the key cap and "Space"; with a pad, its first face button.
TEST_F(InputModeTest, PointerAndPromptAreDrawn) {
    host.MouseMove(0, 100, 100);
    host.Step(2);
    host.ClearLogs();
    host.Step(1);
    bool pointer = false;
    for (const auto& d : host.Draws("draw_sprite"))
        if (d.sprite == 13 && d.x == 100 && d.y == 100) pointer = true;
    EXPECT_TRUE(pointer);

    // Over "English" of the first run's language box, keys driving.
    const double w = host.Global("width"), h = host.Global("height");
    host.KeyDown(kRightArrow);
    host.Step(1);
    host.KeyUp(kRightArrow);
    GameHost::SetVar(Cursor(), "x", w / 2 - 50);
    GameHost::SetVar(Cursor(), "y", h / 2 + 10);
    host.ClearLogs();
    host.Step(1);
    ASSERT_EQ(GameHost::Var(Cursor(), "mouse_mode"), 1);
    bool cap = false, text = false;
    for (const auto& d : host.Draws("draw_sprite"))
        if (d.sprite == 21 && d.x == w / 2 - 50 + 32) cap = true;
    for (const auto& d : host.Draws("draw_text"))
        if (d.text == "Space" && d.x == w / 2 - 50 + 39) text = true;
    EXPECT_TRUE(cap);
    EXPECT_TRUE(text);

    host.SetGlobal("input_mode", 1);
    host.Step(1);
    GameHost::SetVar(Cursor(), "x", w / 2 - 50);
    GameHost::SetVar(Cursor(), "y", h / 2 + 10);
    host.ClearLogs();
    host.Step(1);
    bool face = false;
    for (const auto& d : host.Draws("draw_sprite"))
        if (d.sprite == host.Global("spr_gp_buttons_current") && d.frame == 0 && d.x == w / 2 - 50 + 48) face = true;
    EXPECT_TRUE(face);
}

}  // namespace

}  // namespace input_mode_test
