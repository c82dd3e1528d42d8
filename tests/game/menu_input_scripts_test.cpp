// The menu and action input questions of the real game, stepped tick by
// tick in the game test host: back and confirm answer only in the step of
// the release; the pointer's strict box on an item; the use control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "script/value/rvalue.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/game_value.h"
#include "script/vm/variable_names.h"
#include "world/instance.h"
#include "world/variable_access.h"

using Script = RValue* (*)(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_scr_menu_back_keys(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_scr_input_act(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_scr_mouse_pressed(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_scr_use_keys_down(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_scr_remap_gamepads(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_gamepad_button_check_released_2(CInstance*, CInstance*, RValue*, int32_t, RValue**);

namespace {

using game_test::GameHost;

double Ask(Script script, std::vector<double> args = {}, CInstance* self = nullptr) {
    std::vector<RValue> values;
    for (double a : args) values.push_back(RValue_MakeReal(a));
    std::vector<RValue*> records;
    for (RValue& v : values) records.push_back(&v);
    RValue result = RValue_MakeReal(0);
    script(self, self, &result, static_cast<int32_t>(records.size()), records.data());
    const double d = RValue_ToReal(&result);
    RValue_Release(&result);
    return d;
}

class MenuInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Start());
        // On the title a released back key ends the game (the voice clean-up
        // object does it): the tests release it there, so it goes.
        host.Step();
        for (CInstance* quit : host.Instances(game_idx::obj_dialog_end)) host.Call("instance_destroy", {}, quit);
        host.SetGlobal("gamepad_devices", 1);
        host.SetGlobal("touch_cons", 0);
        host.SetGlobal("virtual_key_last", -1);  // as the global controller starts the key table
        Ask(lwl_Script_scr_remap_gamepads);
    }
    void TearDown() override { host.Stop(); }
    GameHost host;
};

// Press, hold, release, idle: the answers step by step.
TEST_F(MenuInputTest, BackAndConfirmAnswerOnlyInTheReleaseStep) {
    struct Case {
        int key;
        double back, act;  // answer in the release step
    };
    for (const Case& c : {Case{27, 1, 0}, Case{8, 1, 0}, Case{111, 0, 0}, Case{32, 0, 1}, Case{13, 0, 1},
                          Case{90, 0, 1}, Case{88, 0, 0}, Case{160, 0, 0}}) {
        host.KeyDown(c.key);
        host.Step();
        EXPECT_EQ(Ask(lwl_Script_scr_menu_back_keys), 0) << c.key << " pressed";
        EXPECT_EQ(Ask(lwl_Script_scr_input_act), 0) << c.key << " pressed";
        host.Step();
        EXPECT_EQ(Ask(lwl_Script_scr_menu_back_keys), 0) << c.key << " held";
        EXPECT_EQ(Ask(lwl_Script_scr_input_act), 0) << c.key << " held";
        host.KeyUp(c.key);
        host.Step();
        EXPECT_EQ(Ask(lwl_Script_scr_menu_back_keys), c.back) << c.key << " released";
        EXPECT_EQ(Ask(lwl_Script_scr_input_act), c.act) << c.key << " released";
        host.Step();
        EXPECT_EQ(Ask(lwl_Script_scr_menu_back_keys), 0) << c.key << " after";
        EXPECT_EQ(Ask(lwl_Script_scr_input_act), 0) << c.key << " after";
    }
}

// A pad's confirm button counts on release, for the slots polled.
TEST_F(MenuInputTest, PadConfirmOnRelease) {
    const int pad = host.AttachPad();
    host.Step();
    Ask(lwl_Script_scr_remap_gamepads);
    host.SetPadButton(pad, game_test::kPadA, true);
    host.Step();
    EXPECT_EQ(Ask(lwl_Script_scr_input_act), 0);
    host.SetPadButton(pad, game_test::kPadA, false);
    host.Step();
    EXPECT_EQ(Ask(lwl_Script_scr_input_act), 1);
    host.Step();
    EXPECT_EQ(Ask(lwl_Script_scr_input_act), 0);
    host.SetPadButton(pad, game_test::kPadA, true);
    host.Step();
    host.SetPadButton(pad, game_test::kPadA, false);
    host.Step();
    // Set after the step: obj_input_mode counts the slots again every begin step.
    host.SetGlobal("gamepad_devices", 0);
    EXPECT_EQ(Ask(lwl_Script_scr_input_act), 0);  // no slot polled, keyboard not asked either
}

// On the macOS route the game's select is raw button 16: a real pad's back
// button answers there on release, and its right shoulder does not.
TEST_F(MenuInputTest, PadBackButtonIsTheSelectOnTheMacRoute) {
    const int pad = host.AttachPad();
    host.Step();
    Ask(lwl_Script_scr_remap_gamepads);
    ASSERT_EQ(host.Global("gp_select_2", 0), 16);
    auto back = [&] { return Ask(lwl_Script_gamepad_button_check_released_2, {0, host.Global("gp_select_2", 0)}); };
    auto shoulder = [&] {
        return Ask(lwl_Script_gamepad_button_check_released_2, {0, host.Global("gp_shoulderr_2", 0)});
    };
    struct Case {
        int button;
        double back, shoulder;  // answers in the release step
    };
    for (const Case& c : {Case{game_test::kPadBack, 1, 0}, Case{game_test::kPadRightShoulder, 0, 1}}) {
        host.SetPadButton(pad, c.button, true);
        host.Step();
        EXPECT_EQ(back(), 0) << c.button << " pressed";
        EXPECT_EQ(shoulder(), 0) << c.button << " pressed";
        host.SetPadButton(pad, c.button, false);
        host.Step();
        EXPECT_EQ(back(), c.back) << c.button << " released";
        EXPECT_EQ(shoulder(), c.shoulder) << c.button << " released";
        host.Step();
        EXPECT_EQ(back(), 0) << c.button << " after";
        EXPECT_EQ(shoulder(), 0) << c.button << " after";
    }
}

// The strict box: an item at (100, 50) and the pointer (obj_mouse) around it.
TEST_F(MenuInputTest, MousePressedStrictBox) {
    auto cursors = host.Instances(game_idx::obj_mouse);
    ASSERT_FALSE(cursors.empty());
    CInstance* cursor = cursors[0];
    CInstance* item = nullptr;
    // Any placed item with a box but the opening, which re-centres itself
    // every step, and the asteroids, which follow their path.
    for (int32_t object = 0; object < game_idx::kObjectCount && item == nullptr; ++object)
        for (CInstance* i : host.Instances(object))
            if (i != cursor && object != game_idx::obj_intro && object != game_idx::obj_astroids &&
                GameHost::Var(i, "sprite_width") > 1 &&
                GameHost::Var(i, "sprite_height") > 1) {
                item = i;
                break;
            }
    ASSERT_NE(item, nullptr);
    // Hidden, a button ignores the press (the language button would restart
    // the room).
    GameHost::SetVar(item, "visible", 0);
    GameHost::SetVar(item, "x", 100);
    GameHost::SetVar(item, "y", 50);
    const double w = GameHost::Var(item, "sprite_width"), h = GameHost::Var(item, "sprite_height");
    struct Case {
        double px, py;
        bool inside;
    };
    const std::vector<Case> cases = {{100, 60, false},        {100 + w, 60, false},   {101, 51, true},
                                     {100 + w - 0.5, 50 + h - 0.1, true}, {150, 50, false}, {99, 60, false},
                                     {101, 50 + h, false}};
    for (const Case& c : cases) {
        GameHost::SetVar(cursor, "x", c.px);
        GameHost::SetVar(cursor, "y", c.py);
        host.MouseButton(0, 1, true);
        host.Step();
        GameHost::SetVar(cursor, "x", c.px);
        GameHost::SetVar(cursor, "y", c.py);
        EXPECT_EQ(Ask(lwl_Script_scr_mouse_pressed, {1}, item), c.inside ? 1 : 0) << c.px << "," << c.py;
        EXPECT_EQ(Ask(lwl_Script_scr_mouse_pressed, {0}, item), c.inside ? 1 : 0) << c.px << "," << c.py;
        EXPECT_EQ(Ask(lwl_Script_scr_mouse_pressed, {3}, item), 0);
        host.Step();
        GameHost::SetVar(cursor, "x", c.px);
        GameHost::SetVar(cursor, "y", c.py);
        EXPECT_EQ(Ask(lwl_Script_scr_mouse_pressed, {1}, item), 0) << "pressed only in its step";
        host.MouseButton(0, 1, false);
        host.Step();
        GameHost::SetVar(cursor, "x", c.px);
        GameHost::SetVar(cursor, "y", c.py);
        EXPECT_EQ(Ask(lwl_Script_scr_mouse_pressed, {2}, item), c.inside ? 1 : 0);
    }
    // Mirrored: never inside.
    GameHost::SetVar(item, "image_xscale", -1);
    GameHost::SetVar(cursor, "x", 101);
    GameHost::SetVar(cursor, "y", 51);
    host.MouseButton(0, 1, true);
    host.Step();
    GameHost::SetVar(cursor, "x", 101);
    GameHost::SetVar(cursor, "y", 51);
    EXPECT_EQ(Ask(lwl_Script_scr_mouse_pressed, {0}, item), 0);
    host.MouseButton(0, 1, false);
}

TEST_F(MenuInputTest, UseControl) {
    RValue key = RValue_MakeReal(90);
    Variable_SetGlobal(Variable_FindUser("key_use"), 0, &key);
    struct Case {
        int key;
        double touchCons;
        bool counts;
    };
    for (const Case& c : {Case{90, 0, true}, Case{105, 0, true}, Case{88, 0, false}, Case{90, 1, true},
                          Case{105, 1, true}}) {
        host.SetGlobal("touch_cons", c.touchCons);
        host.KeyDown(c.key);
        host.Step();
        EXPECT_EQ(Ask(lwl_Script_scr_use_keys_down, {1}), c.counts ? 1 : 0) << c.key;
        EXPECT_EQ(Ask(lwl_Script_scr_use_keys_down, {0}), c.counts ? 1 : 0) << c.key;
        host.Step();
        EXPECT_EQ(Ask(lwl_Script_scr_use_keys_down, {1}), 0) << c.key;
        EXPECT_EQ(Ask(lwl_Script_scr_use_keys_down, {0}), c.counts ? 1 : 0) << c.key;
        host.KeyUp(c.key);
        host.Step();
    }
    // The right button counts only while the touch controls are off.
    for (double touchCons : {0.0, 1.0}) {
        host.SetGlobal("touch_cons", touchCons);
        host.MouseButton(0, 2, true);
        host.Step();
        EXPECT_EQ(Ask(lwl_Script_scr_use_keys_down, {1}), touchCons == 0 ? 1 : 0);
        host.MouseButton(0, 2, false);
        host.Step();
    }
}

}  // namespace
