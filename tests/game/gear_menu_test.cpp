// The in-play HUD's gear menu and tool switching on the real game (1024 x
// 768, the offscreen display's size), taken from the title into a planet
// room: the tool stepped by keys and pads, chosen by a pointer held on its
// cell, put away with the placed tools; the box's toggle; the side buttons,
// the interaction prompt, the touch keys and the gear menu's cells and
// pictures in the draw log. The hero's and the input mode's own code are not
// part of these tests: where the HUD reads them, the test sets their
// variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "graphics/pixel_transfer.h"
#include "graphics/text_state.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"
#include "world/variable_access.h"

void lwl_Object_obj_control_Step_1(CInstance* self, CInstance* other);
void lwl_Object_obj_control_Draw_64(CInstance* self, CInstance* other);
RValue* lwl_Script_scr_gear_menu_is_box(CInstance*, CInstance*, RValue*, int32_t, RValue**);

namespace gear_menu_test {

namespace {

using game_test::DrawCall;
using game_test::GameHost;

constexpr int kLeft = 1;
constexpr int kOne = 49, kTwo = 50, kThree = 51;
constexpr int kMultiply = 106, kAdd = 107, kSubtract = 109, kDivide = 111;
constexpr double kPurple = 8388736, kDarkPurple = 4784201, kOrange = 4235519;
constexpr double kBlue = 16711680, kDarkBlue = 11468800;

void SetGlobalAt(const char* name, int index, double value) {
    RValue v = RValue_MakeReal(value);
    Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
}
void SetGlobalTextAt(const char* name, int index, const std::string& text) {
    RValue v = RValue_MakeUndefined();
    RValue_SetString(&v, text.c_str());
    Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
    RValue_Release(&v);
}

TBuiltinFunction Builtin(const char* name) { return game_script::BuiltinOf(name); }

// A built-in swapped for a stand-in for one scope.
class Swap {
public:
    Swap(const char* name, TBuiltinFunction f) : m_name(name), m_old(Builtin(name)) { Function_Replace(name, f); }
    ~Swap() { Function_Replace(m_name, m_old); }
    Swap(const Swap&) = delete;
    Swap& operator=(const Swap&) = delete;

private:
    const char* m_name;
    TBuiltinFunction m_old;
};

class GearMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::Options o;
        o.draw = true;  // its screenshots and pixel checks read the window
        o.width = 1024;
        o.height = 768;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        host.GotoRoom(game_idx::rm_space);
        host.SetGlobal("music", 0);
        host.SetGlobal("fx_volume", 0);
        host.SetGlobal("profile", 3);
        host.SetGlobal("is_spanish", 0);
        host.SetGlobal("gp", -1);
        host.SetGlobal("input_mode", 0);
        host.SetGlobal("touch_cons", 0);
        host.SetGlobal("touch_alpha", 1);
        host.SetGlobal("opt_gear", 0);
        host.SetGlobal("achorn", 7);
        host.SetGlobal("equip", -1);
        SetGlobalAt("key_gear_menu", 0, 32);
        SetGlobalTextAt("key_gear_menu", 1, "SPACE");
        SetGlobalTextAt("key_interact", 1, "X");
        SetGlobalTextAt("key_use", 1, "Z");
        Tools({0, 1, 3, 5, 10});  // no instructions pop-up
        Enter(game_idx::rm_planet_1);
    }
    void TearDown() override {
        if (host.Running()) {
            host.Call("window_set_fullscreen", {0});
            host.Step();
        }
        host.Stop();
    }

    void Enter(int room) {
        host.GotoRoom(room);
        ASSERT_EQ(host.Room(), room);
        if (Hero() != nullptr) {
            const double spark = host.Call("part_system_create");
            GameHost::SetVar(Hero(), "pt_spark", spark);
            GameHost::SetVar(Hero(), "em_spark", host.Call("part_emitter_create", {spark}));
            GameHost::SetVar(Hero(), "species_find", 0);
        }
        if (Cursor() != nullptr) GameHost::SetVar(Cursor(), "mouse_mode", 0);
    }
    void Tools(const std::vector<int>& found, double value = 1) {
        for (int t = 0; t < 20; ++t) SetGlobalAt("gear", t, 0);
        for (int t : found) SetGlobalAt("gear", t, value);
        host.SetGlobal("total_tools", found.empty() ? 2 : static_cast<double>(found.size()));
    }
    CInstance* One(int32_t object) const {
        auto v = host.Instances(object, false, true);
        return v.empty() ? nullptr : v.front();
    }
    CInstance* Control() const { return One(game_idx::obj_control); }
    CInstance* Hero() const { return One(game_idx::obj_hero); }
    CInstance* Cursor() const { return One(game_idx::obj_mouse); }
    double Ctl(const char* var) const { return GameHost::Var(Control(), var); }
    double Equip() const { return host.Global("equip"); }
    CInstance* Make(int object, double x, double y) {
        return host.Find(static_cast<int32_t>(host.Call("instance_create", {x, y, double(object)})));
    }
    void Press(int key) {
        host.KeyDown(key);
        host.Step(1);
        host.KeyUp(key);
    }
    std::vector<DrawCall> GuiDraws(const std::string& function) const {
        std::vector<DrawCall> out;
        for (const DrawCall& d : host.DrawLog())
            if (d.object == game_idx::obj_control && d.function == function) out.push_back(d);
        return out;
    }
    void DrawOneFrame() {
        host.ClearLogs();
        host.Step(1);
    }
    // The window's picture as the last frame left it, kept as screenshots/<name>.png.
    void KeepScreen(const std::string& name) {
        const int W = host.WindowWidth(), H = host.WindowHeight();
        uint8_t* px = GR_ReadBackbufferPixels(0, 0, W, H);
        ASSERT_NE(px, nullptr);
        game_test::KeepScreenshot(name, px, W, H);
        std::free(px);
    }

    GameHost host;
};

// Pointer devices 0-4 stood in at the built-in layer: held, went down this
// step, GUI position.
struct Pointer {
    bool down = false, pressed = false;
    double x = -100, y = -100;
};
Pointer g_pointer[5];
int Dev(RValue* a) {
    const int d = static_cast<int>(RValue_ToReal(&a[0]));
    return d >= 0 && d < 5 ? d : -1;
}
void FakeHeld(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    *r = RValue_MakeReal(Dev(a) >= 0 && g_pointer[Dev(a)].down ? 1 : 0);
}
void FakePressed(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    *r = RValue_MakeReal(Dev(a) >= 0 && g_pointer[Dev(a)].pressed ? 1 : 0);
}
void FakeGuiX(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    *r = RValue_MakeReal(Dev(a) >= 0 ? g_pointer[Dev(a)].x : 0);
}
void FakeGuiY(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    *r = RValue_MakeReal(Dev(a) >= 0 ? g_pointer[Dev(a)].y : 0);
}
class FakePointers {
public:
    FakePointers() {
        for (Pointer& p : g_pointer) p = Pointer{};
    }

private:
    Swap m_held{"device_mouse_check_button", FakeHeld};
    Swap m_pressed{"device_mouse_check_button_pressed", FakePressed};
    Swap m_x{"device_mouse_x_to_gui", FakeGuiX};
    Swap m_y{"device_mouse_y_to_gui", FakeGuiY};
};

// The window the display scripts measure, for shapes the offscreen display
// cannot take.
double g_winW = 0, g_winH = 0;
void FakeWindowWidth(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(g_winW); }
void FakeWindowHeight(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(g_winH); }

// A Windows 8 tablet while alive: the input mode finds a touch screen.
bool FakeWin8(CInstance*, uint32_t, RValue* out) {
    *out = RValue_MakeReal(9);
    return true;
}
void AnswerOne(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(1); }
class TouchScreen {
public:
    TouchScreen() : m_row(BuiltInVariable_Find("os_type")), m_old(g_VariableTable.rows[m_row].getter) {
        g_VariableTable.rows[m_row].getter = FakeWin8;
    }
    ~TouchScreen() { g_VariableTable.rows[m_row].getter = m_old; }
    TouchScreen(const TouchScreen&) = delete;
    TouchScreen& operator=(const TouchScreen&) = delete;

private:
    Swap m_query{"win8_device_touchscreen_available", AnswerOne};
    int32_t m_row;
    PFN_GetVariable m_old;
};

// The box's layout of the menu: a tall GUI, or the box chosen in the options.
TEST_F(GearMenuTest, BoxLayoutByShapeAndOption) {
    const struct {
        double w, h, opt, box;
    } cases[] = {{1024, 768, 0, 0}, {1024, 768, 1, 1}, {768, 1024, 0, 1}, {768, 768, 0, 0},
                 {768, 768, 1, 1},  {1024, 768, 2, 0}, {1024, 768, 0.9999999999999, 1}};
    for (const auto& c : cases) {
        host.SetGlobal("width", c.w);
        host.SetGlobal("height", c.h);
        host.SetGlobal("opt_gear", c.opt);
        EXPECT_EQ(game_script::Run(lwl_Script_scr_gear_menu_is_box, {}, Control()).real(), c.box)
            << c.w << "x" << c.h << " " << c.opt;
    }
}

// Every way of stepping the tool: keys 1, 2, - and +, and the triggers of
// the pads in slots 0 and 1, over a table of tools found and in hand.
TEST_F(GearMenuTest, ToolSteppingTable) {
    const int pad0 = host.AttachPad();
    const int pad1 = host.AttachPad();
    host.Step(2);
    ASSERT_EQ(host.Global("gamepad_devices"), 2);
    struct Input {
        const char* name;
        bool next;
        int key;  // 0: a pad trigger
        int pad;
    };
    const Input inputs[] = {
        {"1", false, kOne, -1},           {"-", false, kSubtract, -1},       {"2", true, kTwo, -1},
        {"+", true, kAdd, -1},            {"pad 0 LT", false, 0, pad0},      {"pad 0 RT", true, 0, pad0},
        {"pad 1 LT", false, 0, pad1},     {"pad 1 RT", true, 0, pad1},
    };
    const struct {
        std::vector<int> found;
        double start, previous, next;
    } cases[] = {
        {{}, -1, -1, -1},          {{5}, -1, -1, -1},      {{0, 1}, -1, 0, 0},    {{0, 1}, 0, 1, 1},
        {{0, 1}, 1, 0, 0},         {{3, 7}, 3, 7, 7},      {{3, 7}, 7, 3, 3},     {{6}, 6, 6, 6},
        {{1, 4, 9}, 4, 1, 9},      {{1, 4, 9}, 9, 4, 1},   {{1, 4, 9}, -1, 1, 1}, {{2, 19}, 19, 2, 2},
        {{19}, 19, 19, 19},        {{0, 3}, 3, 0, 0},
    };
    for (const auto& c : cases) {
        Tools(c.found);
        for (const Input& in : inputs) {
            std::string found;
            for (int t : c.found) found += std::to_string(t) + " ";
            SCOPED_TRACE(std::string("found ") + found + "in hand " + std::to_string(c.start) + " by " + in.name);
            host.SetGlobal("equip", c.start);
            if (in.key != 0) {
                host.KeyDown(in.key);
            } else {
                host.SetPadAxis(in.pad, in.next ? game_test::kPadRightTrigger : game_test::kPadLeftTrigger, 1);
            }
            host.Step(1);
            EXPECT_EQ(Equip(), in.next ? c.next : c.previous);
            if (in.key != 0) host.KeyUp(in.key);
            else host.SetPadAxis(in.pad, in.next ? game_test::kPadRightTrigger : game_test::kPadLeftTrigger, 0);
            host.Step(1);
        }
    }
}

// Choosing the Jetpack stops every hero: its speed and gravity go to 0.
TEST_F(GearMenuTest, JetpackStopsTheHero) {
    Tools({6});
    host.SetGlobal("equip", 6);
    for (int key : {kOne, kTwo}) {
        host.KeyDown(key);
        host.Step(1);
        // The key is still latched as pressed: the event again with the hero moving.
        GameHost::SetVar(Hero(), "speed", 3);
        GameHost::SetVar(Hero(), "gravity", 0.5);
        lwl_Object_obj_control_Step_1(Control(), Control());
        EXPECT_EQ(Equip(), 6);
        EXPECT_EQ(GameHost::Var(Hero(), "speed"), 0);
        EXPECT_EQ(GameHost::Var(Hero(), "gravity"), 0);
        host.KeyUp(key);
        host.Step(1);
    }
    // Another tool leaves the hero moving.
    Tools({3, 7});
    host.SetGlobal("equip", 3);
    host.KeyDown(kTwo);
    host.Step(1);
    host.SetGlobal("equip", 3);
    GameHost::SetVar(Hero(), "speed", 3);
    GameHost::SetVar(Hero(), "gravity", 0.5);
    lwl_Object_obj_control_Step_1(Control(), Control());
    EXPECT_EQ(Equip(), 7);
    EXPECT_EQ(GameHost::Var(Hero(), "speed"), 3);
    EXPECT_EQ(GameHost::Var(Hero(), "gravity"), 0.5);
    host.KeyUp(kTwo);
}

// No switching while the hero is shrunk or a pop-up shows; the box still
// opens then.
TEST_F(GearMenuTest, ShrunkHeroOrPopUpSwitchesNothing) {
    Tools({3, 11});
    host.SetGlobal("equip", 11);  // the hero keeps its scale with the Shrinking Device in hand
    GameHost::SetVar(Hero(), "image_xscale", 0.4);
    for (int key : {kTwo, kOne, kThree}) {
        Press(key);
        EXPECT_EQ(Equip(), 11) << key;
        host.Step(1);
    }
    GameHost::SetVar(Hero(), "image_xscale", 1);
    host.SetGlobal("equip", 3);
    GameHost::SetVar(Control(), "show_pop", 1);
    for (int key : {kTwo, kOne, kThree}) {
        Press(key);
        EXPECT_EQ(Equip(), 3) << key;
        host.Step(1);
    }
    host.SetGlobal("opt_gear", 1);
    host.Step(1);
    const double open = Ctl("gear_menu");
    Press(kMultiply);
    EXPECT_EQ(Ctl("gear_menu"), 1 - open);
    GameHost::SetVar(Control(), "show_pop", 0);
    Press(kTwo);
    EXPECT_EQ(Equip(), 11);
}

// Putting away: nothing in hand, every placed tool gone with the pads'
// rising air; sideways gusts stay, those of a fan destroyed with it too.
TEST_F(GearMenuTest, PutAwayDestroysThePlacedTools) {
    const int placed[] = {game_idx::obj_raft, game_idx::obj_fan, game_idx::obj_heat_raft, game_idx::obj_telaporter,
                          game_idx::obj_levetational_pad, game_idx::obj_cube, game_idx::obj_c4, game_idx::obj_pipe};
    FakePointers pointers;
    const int pad = host.AttachPad();
    host.Step(1);
    // In planet 1's deep cave, open from (640, 896) to (1631, 1039).
    auto place = [&]() {
        double x = 800;
        for (int kind : placed) {
            ASSERT_NE(Make(kind, x, 950), nullptr);
            x += 80;
        }
        CInstance* up = Make(game_idx::obj_wind, 700, 950);
        GameHost::SetVar(up, "direction", 90);
        CInstance* side = Make(game_idx::obj_wind, 700, 1000);
        GameHost::SetVar(side, "direction", 180);
        CInstance* other = Make(game_idx::obj_wind, 700, 1030);
        GameHost::SetVar(other, "direction", 0);
    };
    auto count = [&](int kind) { return host.Instances(kind).size(); };
    auto winds = [&](double direction) {
        size_t n = 0;
        for (CInstance* w : host.Instances(game_idx::obj_wind))
            if (GameHost::Var(w, "direction") == direction) ++n;
        return n;
    };
    const struct {
        const char* what;
        int key;
        bool padButton;
        double px, py, optGear;
    } ways[] = {
        {"key 3", kThree, false, -1, -1, 0},
        {"key /", kDivide, false, -1, -1, 0},
        {"pad right shoulder", 0, true, -1, -1, 0},
        {"pointer on the bar's button", 0, false, 1024 - 100, 100, 0},
        {"pointer on the box's button", 0, false, 200, 300, 1},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.what);
        host.SetGlobal("opt_gear", w.optGear);
        host.SetGlobal("input_mode", w.padButton ? 1 : 0);
        Tools({0, 3});
        host.SetGlobal("equip", 3);
        GameHost::SetVar(Control(), "gear_menu", 1);
        place();
        host.Step(1);  // the fan blows, the pad lifts
        ASSERT_EQ(host.Global("equip"), 3);
        const size_t sideways = winds(180) + winds(0);
        ASSERT_GE(sideways, 2u);
        if (w.key != 0) host.KeyDown(w.key);
        if (w.padButton) host.SetPadButton(pad, game_test::kPadRightShoulder, true);
        if (w.px >= 0) g_pointer[0] = Pointer{true, false, w.px, w.py};
        host.Step(1);
        EXPECT_EQ(Equip(), -1);
        for (int kind : placed) EXPECT_EQ(count(kind), 0u) << kind;
        EXPECT_EQ(winds(90), 0u);
        EXPECT_GE(winds(180) + winds(0), sideways);
        if (w.key != 0) host.KeyUp(w.key);
        if (w.padButton) host.SetPadButton(pad, game_test::kPadRightShoulder, false);
        g_pointer[0] = Pointer{};
        host.Step(1);
        for (CInstance* wind : host.Instances(game_idx::obj_wind)) host.Call("instance_destroy", {}, wind);
    }
    // With nothing placed it only empties the hand.
    Tools({3});
    host.SetGlobal("equip", 3);
    Press(kThree);
    EXPECT_EQ(Equip(), -1);
}

// A square GUI shows the bar, whose put-away button does not answer the
// pointer; the key still puts the tool away.
TEST_F(GearMenuTest, SquareGuiBarButtonIsDead) {
    Swap ww("window_get_width", FakeWindowWidth);
    Swap wh("window_get_height", FakeWindowHeight);
    g_winW = 768;
    g_winH = 768;
    Enter(game_idx::rm_planet_1);
    host.Step(1);
    ASSERT_EQ(host.Global("width"), host.Global("height"));
    FakePointers pointers;
    Tools({3});
    host.SetGlobal("equip", 3);
    const double w = host.Global("width");
    g_pointer[0] = Pointer{true, false, w - 100, 100};
    host.Step(2);
    EXPECT_EQ(Ctl("gear_menu"), 1);
    EXPECT_EQ(Equip(), 3);
    g_pointer[0] = Pointer{};
    Press(kThree);
    EXPECT_EQ(Equip(), -1);
}

// The box opens and closes on the first of consecutive steps with a toggle
// input (the key, *, a pad's left shoulder, a press on the menu button);
// the bar stays open whatever comes.
TEST_F(GearMenuTest, BoxToggleNeedsAQuietStepBetween) {
    FakePointers pointers;
    const int pad = host.AttachPad();
    host.SetGlobal("opt_gear", 1);
    host.Step(1);
    ASSERT_EQ(Ctl("gear_menu"), 0);
    auto menuButton = [&](int device, bool on) { g_pointer[device] = on ? Pointer{true, true, 50, 40} : Pointer{}; };
    // One input a step, three steps running: one toggle.
    host.KeyDown(32);
    host.Step(1);
    EXPECT_EQ(Ctl("gear_menu"), 1);
    host.KeyUp(32);
    host.KeyDown(kMultiply);
    host.Step(1);
    EXPECT_EQ(Ctl("gear_menu"), 1);
    EXPECT_EQ(Ctl("gear_press"), 2);
    host.KeyUp(kMultiply);
    menuButton(0, true);
    host.Step(1);
    EXPECT_EQ(Ctl("gear_menu"), 1);
    menuButton(0, false);
    host.Step(1);  // a step without input
    EXPECT_EQ(Ctl("gear_press"), 0);
    menuButton(0, true);
    host.Step(1);
    EXPECT_EQ(Ctl("gear_menu"), 0);
    menuButton(0, false);
    host.Step(1);
    host.SetPadButton(pad, game_test::kPadLeftShoulder, true);
    host.Step(1);
    EXPECT_EQ(Ctl("gear_menu"), 1);
    host.SetPadButton(pad, game_test::kPadLeftShoulder, false);
    host.Step(1);
    // The menu button's edges do nothing.
    for (auto xy : std::vector<std::pair<double, double>>{{21, 40}, {96, 40}, {50, 21}, {50, 66}}) {
        g_pointer[0] = Pointer{true, true, xy.first, xy.second};
        host.Step(1);
        g_pointer[0] = Pointer{};
        host.Step(1);
        EXPECT_EQ(Ctl("gear_menu"), 1) << xy.first << "," << xy.second;
    }
    // Pointer device 1 toggles only while a second pad slot is polled.
    ASSERT_EQ(host.Global("gamepad_devices"), 1);
    menuButton(1, true);
    host.Step(1);
    menuButton(1, false);
    host.Step(1);
    EXPECT_EQ(Ctl("gear_menu"), 1);
    host.AttachPad();
    host.Step(1);
    ASSERT_EQ(host.Global("gamepad_devices"), 2);
    menuButton(1, true);
    host.Step(1);
    menuButton(1, false);
    host.Step(1);
    EXPECT_EQ(Ctl("gear_menu"), 0);
    // The bar: always open, toggles do nothing.
    host.SetGlobal("opt_gear", 0);
    for (int n = 0; n < 3; ++n) {
        Press(kMultiply);
        EXPECT_EQ(Ctl("gear_menu"), 1);
        host.Step(1);
        EXPECT_EQ(Ctl("gear_menu"), 1);
    }
}

// A pointer held on a found tool's cell equips it, in every step while
// held; the lowest found slot under it wins where bar cells overlap.
TEST_F(GearMenuTest, PointerHeldOnACellEquipsItsTool) {
    FakePointers pointers;
    host.SetGlobal("opt_gear", 1);
    GameHost::SetVar(Control(), "gear_menu", 1);
    Tools({5, 7});
    host.Step(1);
    // Box: slot 7 is column 2, row 1: x 222..284, y 72..136 (edges out).
    const struct {
        double x, y, equip;
    } box[] = {{223, 73, 7}, {283, 135, 7}, {222, 100, -1}, {284, 100, -1}, {250, 72, -1}, {250, 136, -1},
               {120, 100, 5}, {120, 30, -1}};
    for (const auto& c : box) {
        host.SetGlobal("equip", -1);
        g_pointer[0] = Pointer{true, false, c.x, c.y};
        host.Step(1);
        EXPECT_EQ(Equip(), c.equip) << c.x << "," << c.y;
        g_pointer[0] = Pointer{};
        host.Step(1);
    }
    // Device 3 chooses too, though only one pad slot is polled; a pointer
    // not held chooses nothing.
    host.SetGlobal("equip", -1);
    g_pointer[3] = Pointer{true, false, 250, 100};
    host.Step(1);
    EXPECT_EQ(Equip(), 7);
    g_pointer[3] = Pointer{false, false, 200, 30};
    host.Step(1);
    EXPECT_EQ(Equip(), 7);
    g_pointer[3] = Pointer{};
    // Closed box: nothing.
    GameHost::SetVar(Control(), "gear_menu", 0);
    host.SetGlobal("equip", -1);
    g_pointer[0] = Pointer{true, false, 250, 100};
    host.Step(1);
    EXPECT_EQ(Equip(), -1);
    g_pointer[0] = Pointer{};
    // The bar on 1024 px: cells 51.2 px apart, 62 wide, so slots 0 and 1
    // overlap at x 52..61.
    host.SetGlobal("opt_gear", 0);
    const struct {
        std::vector<int> found;
        double x, equip;
    } bar[] = {{{0, 1}, 55, 0}, {{1}, 55, 1}, {{0, 1}, 30, 0}, {{0, 1}, 100, 1}, {{19}, 1024 - 30, 19}};
    for (const auto& c : bar) {
        Tools(c.found);
        host.SetGlobal("equip", -1);
        g_pointer[0] = Pointer{true, false, c.x, 30};
        host.Step(1);
        EXPECT_EQ(Equip(), c.equip) << c.x;
        EXPECT_NEAR(Ctl("iw"), 51.2, 1e-9);
        g_pointer[0] = Pointer{};
        host.Step(1);
    }
    // The Jetpack held on its cell stops the hero in every step.
    Tools({6});
    g_pointer[0] = Pointer{true, false, 6 * 51.2 + 30, 30};
    for (int n = 0; n < 3; ++n) {
        host.Step(1);
        EXPECT_EQ(Equip(), 6);
        GameHost::SetVar(Hero(), "speed", 2);
        lwl_Object_obj_control_Step_1(Control(), Control());
        EXPECT_EQ(GameHost::Var(Hero(), "speed"), 0);
    }
    g_pointer[0] = Pointer{};
}

// The real mouse (device 0 through the window) on a box cell.
TEST_F(GearMenuTest, MouseHeldOnABoxCell) {
    host.SetGlobal("opt_gear", 1);
    Tools({3, 7});
    host.Step(1);
    GameHost::SetVar(Control(), "gear_menu", 1);
    host.MouseMove(0, 250, 100);
    host.MouseButton(0, kLeft, true);
    host.Step(1);
    EXPECT_EQ(Equip(), 7);
    host.MouseMove(0, 90 + 3 * 66 + 30, 30);
    host.Step(1);
    EXPECT_EQ(Equip(), 3);
    host.MouseButton(0, kLeft, false);
    host.Step(1);
}

// The rectangles' arguments: the two corners, the four corner colours.
std::vector<double> Rect(double l, double t, double r, double b, double top, double bottom) {
    return {l, t, r, b, top, top, bottom, bottom, 0};
}
std::vector<double> Black(double l, double t, double r, double b) { return Rect(l, t, r, b, 0, 0); }

// The tools' pictures: sprite, frame, x offset in the box (pitch 66), y
// offset, scale; the x offsets in 67ths of the pitch where they scale.
struct Picture {
    int sprite, frame;
    double boxDx;
    int dx67;  // 0: a fixed offset (the jetpack's is -round(1273 / pitch))
    double dy, scale;
};
const Picture kPictures[20] = {
    {game_idx::spr_levitation_pad_icon, 0, 0, 0, 27, 2},
    {game_idx::spr_shovel_icon, 0, 9, 9, 6, 3},
    {game_idx::spr_oxygen_mask_icon, 0, 16, 16, 19, 4},
    {game_idx::spr_mining_laser_icon, 0, 12, 12, 25, 4},
    {game_idx::spr_inflatable_raft_icon, 0, 1, 0, 0, 2},
    {game_idx::spr_invisibility_cloak_icon, 0, 5, 5, -1, 2},
    {game_idx::spr_jetpack_icon, 0, -19, 0, -1, 4},
    {game_idx::spr_electric_shield_icon, 0, 32, 32, 17, 2},
    {game_idx::spr_wooden_crates_icon, 0, 17, 17, 17, 2},
    {game_idx::spr_c4_icon, 0, 18, 18, 20, 4},
    {game_idx::spr_speed_boots_icon, 0, 6, 6, 17, 4},
    {game_idx::spr_shrinking_device_icon, 0, 19, 19, 12, 4},
    {game_idx::spr_teleporter_icon, 0, 0, 0, 27, 2},
    {game_idx::spr_electric_magnet_icon, 0, 17, 17, 15, 2},
    {game_idx::spr_electric_key_icon, 0, 17, 17, 25, 4},
    {game_idx::spr_flashlight_icon, 0, 17, 17, 25, 4},
    {game_idx::spr_heat_resistant_raft_icon, 0, 9, 9, 25, 1},
    {game_idx::spr_electric_fan_icon, 0, 0, 0, 0, 4},
    {game_idx::spr_pipe_icon, 0, 1, 0, 0, 4},
    {game_idx::spr_pipe_icon, 1, 0, 0, 1, 4},
};
bool IsToolPicture(const DrawCall& d) {
    for (const Picture& p : kPictures)
        if (d.sprite == p.sprite) return true;
    return false;
}

// The controller's GUI rectangles from the gear menu's frame on: the frame
// (box) or bar, the put-away button, then the twenty cells.
std::vector<DrawCall> MenuRects(const std::vector<DrawCall>& rects, const std::vector<double>& first) {
    for (size_t k = 0; k < rects.size(); ++k)
        if (rects[k].args == first) return std::vector<DrawCall>(rects.begin() + k, rects.end());
    return {};
}

// The column at the left edge: Help and Pause always, Gear with the box, the
// pad's pictures while a pad is in use, Show/Hide Controls on a touch screen
// with keys, the acorn counter under the last button.
TEST_F(GearMenuTest, SideButtonsAndAcornCounter) {
    const struct {
        const char* what;
        double optGear, inputMode;
        bool tablet;
        double lang;
    } cases[] = {
        {"bar, keyboard", 0, 0, false, 0},    {"box, keyboard", 1, 0, false, 0}, {"box, pad", 1, 1, false, 0},
        {"bar, pad", 0, 1, false, 0},         {"tablet", 0, 0, true, 0},         {"tablet, Spanish", 1, 0, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TouchScreen> tablet;
        if (c.tablet) tablet = std::make_unique<TouchScreen>();
        host.SetGlobal("opt_gear", c.optGear);
        host.SetGlobal("input_mode", c.inputMode);
        host.SetGlobal("is_spanish", c.lang);
        Enter(game_idx::rm_planet_1);
        host.Step(1);
        DrawOneFrame();
        const bool box = c.optGear == 1, pad = c.inputMode == 1;
        const auto rects = GuiDraws("draw_rectangle_color");
        std::vector<std::vector<double>> want;
        if (box) want.push_back(Black(2, 18, 83, 69)), want.push_back(Rect(5, 21, 80, 66, kBlue, kDarkBlue));
        want.push_back(Black(2, 76, 83, 127));
        want.push_back(Rect(5, 79, 80, 124, kBlue, kDarkBlue));
        want.push_back(Black(2, 134, 83, 185));
        want.push_back(Rect(5, 137, 80, 182, kBlue, kDarkBlue));
        if (c.tablet) want.push_back(Black(2, 192, 83, 243)), want.push_back(Rect(5, 195, 80, 240, kBlue, kDarkBlue));
        ASSERT_GE(rects.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(rects[k].args, want[k]) << k;
        const auto texts = GuiDraws("draw_text");
        ASSERT_GE(texts.size(), 3u);
        size_t t = 0;
        const bool es = c.lang == 1;
        if (box) {
            EXPECT_EQ(texts[t].text, es ? "Equipo" : "Gear");
            EXPECT_EQ(texts[t].x, 10);
            EXPECT_EQ(texts[t++].y, 26);
        }
        EXPECT_EQ(texts[t].text, es ? "Ayuda" : "Help");
        EXPECT_EQ(texts[t].x, 10);
        EXPECT_EQ(texts[t++].y, 84);
        EXPECT_EQ(texts[t].text, es ? "Pausa" : "Pause");
        EXPECT_EQ(texts[t].x, 10);
        EXPECT_EQ(texts[t++].y, 142);
        const double acornY = c.tablet ? 270 : 212;
        EXPECT_EQ(texts[t].args[2], 7);  // the number of acorns held
        EXPECT_EQ(texts[t].x, 55);
        EXPECT_EQ(texts[t].y, acornY);
        EXPECT_NEAR(texts[t].alpha, 1, 1e-6);
        const auto ext = GuiDraws("draw_text_ext");
        if (c.tablet) {
            ASSERT_EQ(ext.size(), 1u);
            EXPECT_EQ(ext[0].text, es ? "Mostrar#controles" : "Show#Controls");
            EXPECT_EQ(ext[0].x, 7);
            EXPECT_EQ(ext[0].y, 196);
            EXPECT_EQ(ext[0].args[3], 17);
            EXPECT_EQ(ext[0].args[4], 200);
        } else {
            EXPECT_TRUE(ext.empty());
        }
        std::vector<DrawCall> acorn, padPictures;
        for (const DrawCall& d : GuiDraws("draw_sprite_ext")) {
            if (d.sprite == game_idx::spr_acorn_icon) acorn.push_back(d);
            if (d.sprite == game_idx::spr_gp_buttons_generic && d.x < 100) padPictures.push_back(d);
        }
        ASSERT_EQ(acorn.size(), 1u);
        EXPECT_EQ(acorn[0].x, 25);
        EXPECT_EQ(acorn[0].y, acornY);
        EXPECT_EQ(acorn[0].xscale, 4);
        EXPECT_EQ(acorn[0].angle, 30);
        std::vector<std::vector<double>> pictures;  // frame, x, y, scale
        if (pad && box) pictures.push_back({8, 70, 63, 2});
        if (pad) pictures.push_back({2, 73, 114, 1}), pictures.push_back({5, 90, 175, 2});
        ASSERT_EQ(padPictures.size(), pictures.size());
        for (size_t k = 0; k < pictures.size(); ++k) {
            EXPECT_EQ(padPictures[k].frame, pictures[k][0]);
            EXPECT_EQ(padPictures[k].x, pictures[k][1]);
            EXPECT_EQ(padPictures[k].y, pictures[k][2]);
            EXPECT_EQ(padPictures[k].xscale, pictures[k][3]);
        }
    }
}

// The HUD fades near the top of the room: the side buttons down to nothing,
// the touch keys and the gear menu not below 0.1.
TEST_F(GearMenuTest, HudFadesNearTheTop) {
    const TouchScreen tablet;
    host.Step(1);
    host.SetGlobal("touch_cons", 1);
    host.SetGlobal("opt_gear", 0);
    host.Step(1);
    const struct {
        double heroY, touchAlpha, buttons, keys;
    } cases[] = {{50, 0.8, 0.4, 0.4}, {5, 0.8, 0.04, 0.1}, {100, 0.8, 0.8, 0.8},
                 {0, 1, 0, 0.1},      {50, 1, 0.5, 0.5},   {300, 0.05, 0.05, 0.05}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.heroY) + " " + std::to_string(c.touchAlpha));
        host.SetGlobal("touch_alpha", c.touchAlpha);
        GameHost::SetVar(Hero(), "y", c.heroY);
        host.ClearLogs();
        lwl_Object_obj_control_Draw_64(Control(), Control());
        const auto rects = GuiDraws("draw_rectangle_color");
        ASSERT_GE(rects.size(), 4u);
        // The draw alpha is kept in 8 bits.
        EXPECT_NEAR(rects[0].alpha, c.buttons, 1 / 255.0);  // Help's frame
        // The touch keys' frames follow the side buttons (Show/Hide among them).
        const double leftX = host.Global("left_touch_x") * host.Global("width");
        bool key = false, cell = false;
        for (const DrawCall& r : rects) {
            if (!key && r.args[0] == leftX - 3) {
                EXPECT_NEAR(r.alpha, c.keys, 1 / 255.0);
                key = true;
            }
            if (!cell && r.args == Rect(0, 0, 1024 / 20.0 - 4, 64, kPurple, kDarkPurple)) {
                EXPECT_NEAR(r.alpha, c.keys, 1 / 255.0);
                cell = true;
            }
        }
        EXPECT_TRUE(key);
        EXPECT_TRUE(cell);
        EXPECT_NEAR(host.Call("draw_get_alpha"), 1, 1e-6);
    }
}

// The box: its frame, the purple put-away button and its label, the cells
// at (90 + 66 c, 5 + 67 r) with the tool in hand orange, the found tools'
// pictures at their offsets and the red pictures of seven locked tools.
TEST_F(GearMenuTest, BoxCellsAndToolPictures) {
    host.SetGlobal("opt_gear", 1);
    GameHost::SetVar(Control(), "gear_menu", 1);
    host.Step(1);
    // The hero unlocks locked tools in its step out of water: the frame is
    // drawn right after they are set.
    auto drawFrame = [&]() {
        host.ClearLogs();
        lwl_Object_obj_control_Draw_64(Control(), Control());
    };
    for (int t = 0; t < 20; ++t) SetGlobalAt("gear", t, 1);
    SetGlobalAt("gear", 0, -1);
    SetGlobalAt("gear", 3, -1);  // no locked picture for the laser
    SetGlobalAt("gear", 6, -1);
    SetGlobalAt("gear", 17, -1);
    SetGlobalAt("gear", 10, 0);
    SetGlobalAt("gear", 13, 2);
    host.SetGlobal("equip", 7);
    drawFrame();
    const auto rects = MenuRects(GuiDraws("draw_rectangle_color"), Black(85, 0, 420, 338));
    ASSERT_EQ(rects.size(), 22u);
    EXPECT_EQ(rects[1].args, Rect(90, 273, 415, 333, kPurple, kDarkPurple));
    for (int slot = 0; slot < 20; ++slot) {
        const double cx = 90 + 66 * (slot % 5), cy = 5 + 67 * (slot / 5);
        EXPECT_EQ(rects[2 + slot].args, Rect(cx, cy, cx + 62, cy + 64, slot == 7 ? kOrange : kPurple, kDarkPurple))
            << slot;
    }
    EXPECT_EQ(rects[2 + 7].args, Rect(222, 72, 284, 136, kOrange, kDarkPurple));
    bool label = false;
    for (const DrawCall& d : GuiDraws("draw_text"))
        if (d.text == "Unequip selected tools") label = d.x == 110 && d.y == 290;
    EXPECT_TRUE(label);
    std::vector<DrawCall> pictures;
    for (const DrawCall& d : GuiDraws("draw_sprite_ext"))
        if (IsToolPicture(d)) pictures.push_back(d);
    std::vector<int> slots;
    for (int t = 0; t < 20; ++t)
        if (t != 3 && t != 10 && t != 13) slots.push_back(t);
    ASSERT_EQ(pictures.size(), slots.size());
    for (size_t k = 0; k < slots.size(); ++k) {
        const int t = slots[k];
        SCOPED_TRACE(t);
        const Picture& p = kPictures[t];
        const bool locked = t == 0 || t == 6 || t == 17;
        const double cx = 90 + 66 * (t % 5), cy = 5 + 67 * (t / 5);
        EXPECT_EQ(pictures[k].sprite, p.sprite);
        EXPECT_EQ(pictures[k].frame, p.frame);
        EXPECT_EQ(pictures[k].x, cx + (t == 17 && locked ? -4 : p.boxDx));
        EXPECT_EQ(pictures[k].y, cy + p.dy);
        EXPECT_EQ(pictures[k].xscale, p.scale);
        EXPECT_EQ(pictures[k].yscale, p.scale);
        EXPECT_EQ(pictures[k].args[7], locked ? 255 : 16777215);
        EXPECT_EQ(pictures[k].args[8], locked ? 0.5 : 1);
    }
    // The jetpack's, as the box places it: (137, 71) at scale 4.
    ASSERT_EQ(pictures[5].sprite, game_idx::spr_jetpack_icon);
    EXPECT_EQ(pictures[5].x, 137);
    EXPECT_EQ(pictures[5].y, 71);

    // Nothing in hand: every cell purple; a pop-up hides the whole menu.
    host.SetGlobal("equip", -1);
    drawFrame();
    const auto purple = MenuRects(GuiDraws("draw_rectangle_color"), Black(85, 0, 420, 338));
    ASSERT_EQ(purple.size(), 22u);
    for (const DrawCall& r : purple) EXPECT_NE(r.args[4], kOrange);
    GameHost::SetVar(Control(), "show_pop", 1);
    drawFrame();
    EXPECT_TRUE(MenuRects(GuiDraws("draw_rectangle_color"), Black(85, 0, 420, 338)).empty());
    GameHost::SetVar(Control(), "show_pop", 0);
    // A closed box draws no menu.
    GameHost::SetVar(Control(), "gear_menu", 2);
    drawFrame();
    EXPECT_TRUE(MenuRects(GuiDraws("draw_rectangle_color"), Black(85, 0, 420, 338)).empty());
}

// The box lies whole inside the GUI at every window the game lays out for
// (1024x768, 1280x720, 1366x768, 1920x1080, the widest aspect, the smaller
// screens' 1024x576 and 1050x500, whose GUI is raised to 600 px high, and a
// portrait window, where the box is the only shape): its black frame from the
// GUI's top row on, never past its edges, with every cell and the put-away
// strip inside it; a pointer held on a top-row cell takes that tool.
TEST_F(GearMenuTest, BoxIsWholeInsideTheGuiAtEveryWindow) {
    Swap ww("window_get_width", FakeWindowWidth);
    Swap wh("window_get_height", FakeWindowHeight);
    const struct {
        double w, h;
    } windows[] = {{1024, 768},  {1280, 720}, {1366, 768}, {1920, 1080},
                   {3000, 1000}, {1024, 576}, {1050, 500}, {768, 1024}};
    host.SetGlobal("opt_gear", 1);
    for (const auto& win : windows) {
        SCOPED_TRACE(std::to_string(int(win.w)) + "x" + std::to_string(int(win.h)));
        g_winW = win.w;
        g_winH = win.h;
        Enter(game_idx::rm_planet_1);
        Tools({0, 1, 2, 3, 4});
        host.SetGlobal("equip", -1);
        GameHost::SetVar(Control(), "gear_menu", 1);
        host.Step(1);
        DrawOneFrame();
        const double w = host.Global("width"), h = host.Global("height");
        const std::vector<DrawCall> all = GuiDraws("draw_rectangle_color");
        std::vector<DrawCall> rects;
        for (size_t k = 0; k < all.size() && rects.empty(); ++k)
            if (all[k].args.size() == 9 && all[k].args[0] == 85 && all[k].args[4] == 0)
                rects.assign(all.begin() + static_cast<std::ptrdiff_t>(k), all.end());
        ASSERT_GE(rects.size(), 22u) << "no box drawn";
        const std::vector<double>& frame = rects[0].args;
        EXPECT_GE(frame[0], 0);
        EXPECT_GE(frame[1], 0) << "the frame's top is cut off";
        EXPECT_LE(frame[2], w - 1);
        EXPECT_LE(frame[3], h - 1) << "the frame's foot is cut off";
        for (size_t k = 1; k < 22; ++k) {
            const std::vector<double>& r = rects[k].args;
            EXPECT_GT(r[0], frame[0]) << k;
            EXPECT_GT(r[1], frame[1]) << k;
            EXPECT_LT(r[2], frame[2]) << k;
            EXPECT_LT(r[3], frame[3]) << k;
        }
        // Cell 2 (the oxygen mask) under a pointer held 2 px inside its top edge.
        FakePointers pointers;
        const std::vector<double>& cell = rects[2 + 2].args;
        g_pointer[0] = Pointer{true, false, cell[0] + 10, cell[1] + 2};
        host.Step(1);
        EXPECT_EQ(Equip(), 2);
        g_pointer[0] = Pointer{};
        host.Step(1);
    }
}

// The width the game's font gives a text (its widest line) and its height.
double TextWidth(const std::string& text) {
    std::string copy = text;
    return Text_Width(copy.data(), -1, -1);
}
double TextHeight(const std::string& text) {
    std::string copy = text;
    return Text_Height(copy.data(), -1, -1);
}
// The put-away button's purple face on a wide GUI of width w: it ends 5 px
// from the right edge and is 209 px wide, or 5 px each side of the label
// when that is wider.
double UnequipFaceLeft(double w, const std::string& label) {
    return w - 5 - std::max(209.0, TextWidth(label) + 10);
}

// The bar on a 1280-wide GUI: cells 64 px apart along the top, the put-away
// button at the right end, sized to its label (its pad hint while a pad is in
// use), the pictures' offsets scaled to the pitch; the Spanish label 10 px
// higher.
TEST_F(GearMenuTest, BarOnA1280WideGui) {
    Swap ww("window_get_width", FakeWindowWidth);
    Swap wh("window_get_height", FakeWindowHeight);
    g_winW = 1280;
    g_winH = 720;
    host.SetGlobal("input_mode", 1);
    Enter(game_idx::rm_planet_1);
    for (int t = 0; t < 20; ++t) SetGlobalAt("gear", t, 1);
    host.SetGlobal("equip", 19);
    host.Step(1);
    DrawOneFrame();
    ASSERT_EQ(host.Global("width"), 1280);
    const auto rects = MenuRects(GuiDraws("draw_rectangle_color"), Black(-1, -1, 1281, 69));
    ASSERT_EQ(rects.size(), 23u);
    const double left = UnequipFaceLeft(1280, "Unequip selected tools");
    EXPECT_EQ(left, 1066);  // 209 px, ending 5 px from the edge
    EXPECT_EQ(rects[1].args, Black(left - 4, 68, 1278, 132));
    EXPECT_EQ(rects[2].args, Rect(left, 69, 1275, 129, kPurple, kDarkPurple));
    for (int slot = 0; slot < 20; ++slot)
        EXPECT_EQ(rects[3 + slot].args, Rect(64 * slot, 0, 64 * slot + 60, 64, slot == 19 ? kOrange : kPurple,
                                             kDarkPurple))
            << slot;
    std::vector<DrawCall> pictures, hint;
    for (const DrawCall& d : GuiDraws("draw_sprite_ext")) {
        if (IsToolPicture(d)) pictures.push_back(d);
        if (d.sprite == game_idx::spr_gp_buttons_generic && d.frame == 9) hint.push_back(d);
    }
    ASSERT_EQ(pictures.size(), 20u);
    for (int t = 0; t < 20; ++t) {
        const Picture& p = kPictures[t];
        const double dx = t == 6 ? -20 : p.dx67 != 0 ? std::round(p.dx67 * 64 / 67.0) : p.boxDx;
        EXPECT_EQ(pictures[t].x, 64 * t + dx) << t;
        EXPECT_EQ(pictures[t].y, p.dy) << t;
    }
    EXPECT_EQ(pictures[7].x, 7 * 64 + 31);
    EXPECT_EQ(pictures[19].x, 1216);
    EXPECT_EQ(pictures[19].y, 1);
    EXPECT_EQ(pictures[19].frame, 1);
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_EQ(hint[0].x, left - 4);
    EXPECT_EQ(hint[0].y, 132);
    EXPECT_EQ(hint[0].xscale, 2);
    auto label = [&]() {
        for (const DrawCall& d : GuiDraws("draw_text"))
            if (d.x == UnequipFaceLeft(1280, d.text) + 5) return d;
        return DrawCall{};
    };
    EXPECT_EQ(label().text, "Unequip selected tools");
    EXPECT_EQ(label().y, 86);
    host.SetGlobal("is_spanish", 1);
    Enter(game_idx::rm_planet_1);
    host.Step(1);
    DrawOneFrame();
    EXPECT_EQ(label().text, "Desequipar equipo#seleccionado");
    EXPECT_EQ(label().y, 76);
}

// The put-away button of the bar (its face 209 px wide, 5 px from the right
// edge) holds its whole label, English and Spanish,
// on the narrowest wide GUI (1024), at 1280 x 720, 1366 x 768 and on the
// widest (a 2.1:1 window, 1366 wide): the label starts inside the purple face
// and its widest line and its lines' height end inside it, and the face ends
// inside the GUI. A pointer held on the face's left end puts the tool away,
// one left of the button's frame does not. Pictures of the 1280 and widest
// bars are kept (screenshots/unequip_button_*.png).
TEST_F(GearMenuTest, UnequipLabelFitsItsButton) {
    Swap ww("window_get_width", FakeWindowWidth);
    Swap wh("window_get_height", FakeWindowHeight);
    FakePointers pointers;
    const struct {
        double winW, winH, guiW;
        const char* shot;
    } windows[] = {{1024, 768, 1024, nullptr}, {1280, 720, 1280, "1280"}, {1366, 768, 1366, nullptr},
                   {2868, 1366, 1366, "widest"}};
    for (const auto& win : windows) {
        for (int spanish = 0; spanish <= 1; ++spanish) {
            SCOPED_TRACE(std::to_string(win.winW) + "x" + std::to_string(win.winH) + (spanish ? " es" : " en"));
            g_winW = win.winW;
            g_winH = win.winH;
            host.SetGlobal("is_spanish", spanish);
            Enter(game_idx::rm_planet_1);
            Tools({0, 3});
            host.SetGlobal("equip", 3);
            host.Step(1);
            DrawOneFrame();
            const double w = host.Global("width");
            ASSERT_EQ(w, win.guiW);
            ASSERT_GT(w, host.Global("height"));
            const std::vector<DrawCall> rects = GuiDraws("draw_rectangle_color");
            const DrawCall* face = nullptr;
            const DrawCall* frame = nullptr;
            for (const DrawCall& r : rects) {
                if (r.args.size() == 9 && r.args[1] == 69 && r.args[3] == 129 && r.args[4] == kPurple) face = &r;
                if (r.args.size() == 9 && r.args[1] == 68 && r.args[3] == 132 && r.args[4] == 0) frame = &r;
            }
            ASSERT_NE(face, nullptr);
            ASSERT_NE(frame, nullptr);
            const std::string text = spanish ? "Desequipar equipo#seleccionado" : "Unequip selected tools";
            const DrawCall* label = nullptr;
            const std::vector<DrawCall> texts = GuiDraws("draw_text");
            for (const DrawCall& d : texts)
                if (d.text == text) label = &d;
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->halign, 0);
            EXPECT_EQ(label->valign, 0);
            const double textW = TextWidth(text), textH = TextHeight(text);
            EXPECT_GT(textW, 100);
            EXPECT_GE(label->x, face->args[0] + 1);
            EXPECT_LE(label->x + textW, face->args[2] - 1) << "label " << textW << " px from " << label->x;
            EXPECT_GE(label->y, face->args[1]);
            EXPECT_LE(label->y + textH, face->args[3]);
            EXPECT_LE(face->args[2], w - 1);
            // The face keeps its size whatever the label: 209 px, ending 5 px from the edge.
            EXPECT_EQ(face->args[0], w - 214);
            EXPECT_EQ(face->args[2], w - 5);
            EXPECT_LE(frame->args[0], face->args[0] - 1);
            EXPECT_GE(frame->args[2], face->args[2] + 1);
            if (win.shot != nullptr) KeepScreen(std::string("unequip_button_") + win.shot + (spanish ? "_es" : "_en"));

            // The pointer: just left of the frame nothing, on the face's left end the tool is put away.
            const double faceLeft = face->args[0], frameLeft = frame->args[0];
            GameHost::SetVar(Control(), "gear_menu", 1);
            g_pointer[0] = Pointer{true, false, frameLeft - 2, 100};
            host.Step(1);
            EXPECT_EQ(Equip(), 3);
            g_pointer[0] = Pointer{true, false, faceLeft + 2, 100};
            host.Step(1);
            EXPECT_EQ(Equip(), -1);
            g_pointer[0] = Pointer{};
            host.Step(1);
        }
    }
}

// os_type answering Android while alive.
bool FakeAndroid(CInstance*, uint32_t, RValue* out) {
    *out = RValue_MakeReal(4);
    return true;
}
class Android {
public:
    Android() : m_row(BuiltInVariable_Find("os_type")), m_old(g_VariableTable.rows[m_row].getter) {
        g_VariableTable.rows[m_row].getter = FakeAndroid;
    }
    ~Android() { g_VariableTable.rows[m_row].getter = m_old; }
    Android(const Android&) = delete;
    Android& operator=(const Android&) = delete;

private:
    int32_t m_row;
    PFN_GetVariable m_old;
};

// The prompt in the middle of the screen while the hero overlaps an
// interactable object or stands on an elevator at rest (1 px under it),
// worded by the input in use. Frames are drawn right after the scene is set
// (the GUI event called as the runner calls it), so nothing moves between.
TEST_F(GearMenuTest, InteractionPrompt) {
    host.Step(1);
    const double w = host.Global("width"), h = host.Global("height");
    CInstance* hero = Hero();
    const double hx = GameHost::Var(hero, "x"), hy = GameHost::Var(hero, "y");
    auto prompts = [&]() {
        host.ClearLogs();
        lwl_Object_obj_control_Draw_64(Control(), Control());
        std::vector<DrawCall> out;
        for (const DrawCall& d : GuiDraws("draw_text"))
            if (d.text.find("to interact") != std::string::npos || d.text.find("para interactuar") != std::string::npos)
                out.push_back(d);
        return out;
    };
    ASSERT_TRUE(prompts().empty());
    // The ship (an interactable kind) over the hero's middle.
    CInstance* ship = Make(game_idx::obj_ship, hx - 16, hy - 8);
    ASSERT_NE(ship, nullptr);
    GameHost::SetVar(ship, "interactable", 1);
    auto shown = prompts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Press (X) or (Mouse-Middle) to interact");
    EXPECT_EQ(shown[0].x, w / 2 - 100);
    {
        // The view set so that the hero's head is at the middle of the screen
        // (as it follows him), then far below it: the prompt's lines end above
        // his head, and where they cannot cover him they stay in the middle.
        const double vy = host.Global("view_yview", 0), vh = host.Global("view_hview", 0);
        const double top = hy - host.Call("sprite_get_yoffset", {GameHost::Var(hero, "sprite_index")});
        const double lines = TextHeight(shown[0].text);
        const struct {
            const char* what;
            double headOnScreen;
        } views[] = {{"head at the middle", h / 2}, {"head low", h / 2 + 200}, {"head high", h / 2 - 10}};
        for (const auto& c : views) {
            SCOPED_TRACE(c.what);
            RValue v = RValue_MakeReal(top - c.headOnScreen * vh / h);
            Variable_SetValue(nullptr, BuiltInVariable_Find("view_yview"), 0, &v);
            const auto placed = prompts();
            ASSERT_EQ(placed.size(), 1u);
            EXPECT_LE(placed[0].y + lines, c.headOnScreen - 1);
            if (c.headOnScreen >= h / 2 + lines + 6) EXPECT_EQ(placed[0].y, h / 2);
            else EXPECT_GE(placed[0].y, c.headOnScreen - lines - 12);
        }
        RValue v = RValue_MakeReal(vy);
        Variable_SetValue(nullptr, BuiltInVariable_Find("view_yview"), 0, &v);
    }
    {
        const Android android;
        shown = prompts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "Press (X) to interact");
        EXPECT_EQ(shown[0].x, w / 2 - 70);
    }
    host.SetGlobal("gamepad_go", 1);
    shown = prompts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Press           to interact");
    EXPECT_EQ(shown[0].x, w / 2 - 70);
    std::vector<DrawCall> button;
    for (const DrawCall& d : GuiDraws("draw_sprite"))
        if (d.frame == 3) button.push_back(d);
    ASSERT_EQ(button.size(), 1u);
    EXPECT_EQ(button[0].sprite, host.Global("spr_gp_buttons_current"));
    EXPECT_EQ(button[0].x, w / 2);
    EXPECT_EQ(button[0].y, shown[0].y + 15);  // in the text's gap
    host.SetGlobal("gamepad_go", 0);
    GameHost::SetVar(ship, "interactable", 0);
    EXPECT_TRUE(prompts().empty());
    host.Call("instance_destroy", {}, ship);
    // One made after the room started has no `interactable` yet: no prompt.
    CInstance* late = Make(game_idx::obj_ship, hx - 16, hy - 8);
    ASSERT_TRUE(std::isnan(GameHost::Var(late, "interactable")));
    EXPECT_TRUE(prompts().empty());
    host.Call("instance_destroy", {}, late);

    // An elevator: its platform `gap` px under the hero's feet.
    const struct {
        const char* what;
        double gap, speed, yscale;
        bool prompt;
    } elevator[] = {
        {"touching, at rest", 0, 0, 1, true}, {"2 px under", 2, 0, 1, false}, {"moving", 0, 5, 1, false},
        {"hero upside down", 0, 0, -1, false},
    };
    for (const auto& c : elevator) {
        SCOPED_TRACE(c.what);
        // The platform is the elevator picture's lower part, from 32 px below
        // its origin; the hero's feet are 23 px below the hero's.
        CInstance* lift = Make(game_idx::obj_elevader, hx - 8, hy - 8 + c.gap);
        ASSERT_NE(lift, nullptr);
        GameHost::SetVar(lift, "speed", c.speed);
        GameHost::SetVar(hero, "image_yscale", c.yscale);
        GameHost::SetVar(hero, "y", hy);
        if (c.yscale == 1) {
            ASSERT_EQ(host.Call("place_meeting", {hx, hy + 1, double(game_idx::obj_elevader)}, hero) > 0.5,
                      c.gap == 0);
            ASSERT_GT(host.Call("place_meeting", {hx, hy + 5, double(game_idx::obj_elevader)}, hero), 0.5);
        }
        ASSERT_GT(hy, GameHost::Var(lift, "y"));
        EXPECT_EQ(prompts().size(), c.prompt ? 1u : 0u);
        GameHost::SetVar(hero, "image_yscale", 1);
        host.Call("instance_destroy", {}, lift);
    }
}

// The touch keys: left, right and up always (frames, then faces, then their
// arrows), Use by the tool in hand, Interact where the hero could interact
// (an elevator within 5 px), Down with the Jetpack or the mask in water.
TEST_F(GearMenuTest, TouchKeysByToolAndHero) {
    const TouchScreen tablet;
    host.Step(1);
    host.SetGlobal("touch_cons", 1);
    host.Step(1);
    ASSERT_EQ(host.Global("touch_cons"), 1);
    const double w = host.Global("width"), h = host.Global("height");
    CInstance* hero = Hero();
    const double hx = GameHost::Var(hero, "x"), hy = GameHost::Var(hero, "y");
    struct Key {
        double x, y, size;
        double cx() const { return x + 75 * size / 2; }
        double cy() const { return y + 50 * size / 2; }
    };
    auto key = [&](const char* name) {
        const std::string n(name);
        return Key{host.Global(n + "_touch_x") * w, host.Global(n + "_touch_y") * h, host.Global("touch_size")};
    };
    auto frame = [&]() {
        host.ClearLogs();
        lwl_Object_obj_control_Draw_64(Control(), Control());
    };
    auto drewAt = [&](const std::string& function, double x, double y, double frameNo = -1) {
        for (const DrawCall& d : GuiDraws(function))
            if (d.x == x && d.y == y && (frameNo < 0 || d.frame == frameNo)) return true;
        return false;
    };
    for (double size : {1.0, 2.0}) {
        SCOPED_TRACE(size);
        host.SetGlobal("touch_size", size);
        host.SetGlobal("equip", -1);
        frame();
        const Key left = key("left"), right = key("right"), up = key("up");
        // The three frames, then the three faces.
        const auto rects = GuiDraws("draw_rectangle_color");
        size_t first = rects.size();
        for (size_t k = 0; k < rects.size(); ++k)
            if (rects[k].args[0] == left.x - 3 && rects[k].args[1] == left.y - 3) first = std::min(first, k);
        ASSERT_LE(first + 6, rects.size());
        const double s = size;
        EXPECT_EQ(rects[first].args, Black(left.x - 3, left.y - 3, left.x + 75 * s + 3, left.y + 50 * s + 3));
        EXPECT_EQ(rects[first + 1].args, Black(right.x - 3, right.y - 3, right.x + 75 * s + 3, right.y + 50 * s + 3));
        EXPECT_EQ(rects[first + 2].args, Black(up.x - 3, up.y - 3, up.x + 75 * s + 3, up.y + 50 * s + 3));
        EXPECT_EQ(rects[first + 3].args, Rect(left.x, left.y, left.x + 75 * s, left.y + 50 * s, kBlue, kDarkBlue));
        EXPECT_EQ(rects[first + 5].args, Rect(up.x, up.y, up.x + 75 * s, up.y + 50 * s, kBlue, kDarkBlue));
        for (int f = 0; f < 3; ++f) {
            const Key k = f == 0 ? left : f == 1 ? right : up;
            EXPECT_TRUE(drewAt("draw_sprite", k.cx(), k.cy(), f)) << f;
        }
        for (const DrawCall& d : GuiDraws("draw_sprite"))
            if (d.sprite == game_idx::spr_touch_arrows) {
                EXPECT_EQ(d.halign, 0);
            }
        EXPECT_NEAR(host.Call("draw_get_alpha"), 1, 1e-6);
        // Use: only for the tools whose use it carries.
        const Key use = key("use");
        for (int tool = -1; tool < 20; ++tool) {
            host.SetGlobal("equip", tool);
            frame();
            const bool wanted = !(tool == -1 || tool == 2 || tool == 5 || tool == 6 || tool == 7 || tool == 10 ||
                                  tool == 15);
            bool drawn = false;
            for (const DrawCall& d : GuiDraws("draw_text"))
                if (d.text == "Use") {
                    drawn = true;
                    EXPECT_EQ(d.x, use.cx());
                    EXPECT_EQ(d.y, use.cy());
                    EXPECT_EQ(d.halign, 1);
                    EXPECT_EQ(d.valign, 1);
                }
            EXPECT_EQ(drawn, wanted) << tool;
            // Down: the Jetpack anywhere.
            EXPECT_EQ(drewAt("draw_sprite", key("down").cx(), key("down").cy(), 3), tool == 6) << tool;
        }
    }
    host.SetGlobal("touch_size", 1);
    // The mask shows Down only in water.
    host.SetGlobal("equip", 2);
    CInstance* water = Make(game_idx::obj_water, hx - 8, hy - 8);
    GameHost::SetVar(hero, "y", hy);
    frame();
    EXPECT_TRUE(drewAt("draw_sprite", key("down").cx(), key("down").cy(), 3));
    host.Call("instance_destroy", {}, water);
    frame();
    EXPECT_FALSE(drewAt("draw_sprite", key("down").cx(), key("down").cy(), 3));

    // Interact: an elevator 2 px under the hero's feet is within the key's 5 px
    // (the prompt's 1 px does not reach it).
    const Key interact = key("interact");
    auto interactLabel = [&]() {
        for (const DrawCall& d : host.DrawLog())
            if (d.object == game_idx::obj_control && (d.text == "Interact" || d.text == "Interactuar")) return d;
        return DrawCall{};
    };
    frame();
    EXPECT_EQ(interactLabel().text, "");
    CInstance* lift = Make(game_idx::obj_elevader, hx - 8, hy - 6);
    GameHost::SetVar(hero, "y", hy);
    frame();
    EXPECT_EQ(interactLabel().text, "Interact");
    EXPECT_EQ(interactLabel().function, "draw_text");
    EXPECT_EQ(interactLabel().x, interact.cx());
    EXPECT_EQ(interactLabel().y, interact.cy());
    bool face = false;
    for (const DrawCall& d : GuiDraws("draw_rectangle_color"))
        face = face || d.args == Rect(interact.x, interact.y, interact.x + 75, interact.y + 50, kBlue, kDarkBlue);
    EXPECT_TRUE(face);
    // No prompt text with the touch keys on.
    for (const DrawCall& d : GuiDraws("draw_text")) EXPECT_EQ(d.text.find("to interact"), std::string::npos);
    // Spanish below touch size 1.3: the label at 0.8.
    host.SetGlobal("is_spanish", 1);
    {  // the label as the room start sets it in Spanish
        RValue v = RValue_MakeUndefined();
        RValue_SetString(&v, "Interactuar");
        Variable_SetValue(Control(), Variable_FindUser("str_interact"), lwl::NO_INDEX, &v);
        RValue_Release(&v);
    }
    for (double size : {1.29, 1.3}) {
        host.SetGlobal("touch_size", size);
        GameHost::SetVar(hero, "y", hy);
        frame();
        const DrawCall d = interactLabel();
        EXPECT_EQ(d.text, "Interactuar") << size;
        EXPECT_EQ(d.function, size < 1.3 ? "draw_text_transformed" : "draw_text") << size;
        if (size < 1.3) {
            EXPECT_EQ(d.xscale, 0.8);
            EXPECT_EQ(d.yscale, 0.8);
        }
    }
    host.Call("instance_destroy", {}, lift);
}

// The touch controls by the devices: a tap inside the Show/Hide button
// (edges out), on by themselves on a touch screen without keys, off while a
// pad is in use (keys kept, nothing saved), off without a touch screen.
TEST_F(GearMenuTest, TouchControlsFollowTheDevices) {
    const auto slot = host.GameSaveFolder() / "Voidtrekker_Save_3";
    auto saved = [&]() {
        auto keys = GameHost::DecodeSaveFile(slot);
        return keys["controls"]["touch_cons"];
    };
    {
        const TouchScreen tablet;
        FakePointers pointers;
        host.Step(2);
        ASSERT_EQ(host.Global("touchscreen_is_connected"), 1);
        ASSERT_EQ(host.Global("has_keys"), 1);
        ASSERT_EQ(host.Global("touch_cons"), 0);
        auto tap = [&](double x, double y) {
            g_pointer[0] = Pointer{true, true, x, y};
            host.Step(1);
            g_pointer[0] = Pointer{};
            host.Step(1);
        };
        for (auto xy : std::vector<std::pair<double, double>>{{83, 200}, {2, 200}, {40, 243}, {40, 192}}) {
            tap(xy.first, xy.second);
            EXPECT_EQ(host.Global("touch_cons"), 0) << xy.first << "," << xy.second;
        }
        tap(40, 200);
        EXPECT_EQ(host.Global("touch_cons"), 1);
        EXPECT_EQ(saved(), "1");
        EXPECT_NE(host.Global("vir_left"), -1);
        tap(40, 200);
        EXPECT_EQ(host.Global("touch_cons"), 0);
        EXPECT_EQ(saved(), "0");
        EXPECT_EQ(host.Global("vir_left"), -1);
        // A pad in use: the tap still toggles, and the same frame turns the
        // controls off again without taking the keys away or saving.
        host.SetGlobal("gamepad_go", 1);
        g_pointer[0] = Pointer{true, true, 40, 200};
        host.ClearLogs();
        lwl_Object_obj_control_Draw_64(Control(), Control());
        g_pointer[0] = Pointer{};
        EXPECT_EQ(host.Global("touch_cons"), 0);
        EXPECT_EQ(saved(), "1");
        EXPECT_NE(host.Global("vir_left"), -1);
        // No keyboard: the controls come on by themselves, in the begin step
        // and in the GUI event.
        host.SetGlobal("gamepad_go", 0);
        host.SetGlobal("has_keys", 0);
        host.SetGlobal("touch_cons", 0);
        lwl_Object_obj_control_Step_1(Control(), Control());
        EXPECT_EQ(host.Global("touch_cons"), 1);
        host.SetGlobal("touch_cons", 0);
        lwl_Object_obj_control_Draw_64(Control(), Control());
        EXPECT_EQ(host.Global("touch_cons"), 1);
        EXPECT_EQ(saved(), "1");
        host.SetGlobal("has_keys", 1);
    }
    // No touch screen: off in the begin step.
    host.Step(2);
    EXPECT_EQ(host.Global("touchscreen_is_connected"), 0);
    EXPECT_EQ(host.Global("touch_cons"), 0);
}

// The normal branch's order: side buttons, then the prompt (or the touch
// keys), then the gear menu, then the banners; a pop-up draws none of the
// play HUD.
TEST_F(GearMenuTest, DrawingOrder) {
    host.Step(1);
    CInstance* hero = Hero();
    CInstance* ship = Make(game_idx::obj_ship, GameHost::Var(hero, "x") - 16, GameHost::Var(hero, "y") - 8);
    GameHost::SetVar(ship, "interactable", 1);
    GameHost::SetVar(Control(), "planet_unlock", 1);
    GameHost::SetVar(Control(), "gear_menu", 1);
    host.ClearLogs();
    lwl_Object_obj_control_Draw_64(Control(), Control());
    std::vector<std::string> order;
    for (const DrawCall& d : host.DrawLog()) {
        if (d.object != game_idx::obj_control) continue;
        std::string what;
        if (d.text == "Help") what = "buttons";
        else if (d.text.find("to interact") != std::string::npos) what = "prompt";
        else if (d.text == "Unequip selected tools") what = "gear menu";
        else if (d.text == "New Planet Unlocked") what = "banner";
        if (!what.empty()) order.push_back(what);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"buttons", "prompt", "gear menu", "banner"}));
    GameHost::SetVar(Control(), "show_pop", 1);
    host.ClearLogs();
    lwl_Object_obj_control_Draw_64(Control(), Control());
    for (const DrawCall& d : host.DrawLog()) {
        EXPECT_NE(d.text, "Help");
        EXPECT_EQ(d.text.find("to interact"), std::string::npos);
        EXPECT_NE(d.text, "Unequip selected tools");
    }
    GameHost::SetVar(Control(), "show_pop", 0);
}

// The platform's sign-in reading, stood in: -1 is Android's previous-tool
// signal.
double g_login = 0;
void FakeLogin(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(g_login); }

// On Android the keys are Android's codes (the desktop's 1 is not read) and a
// reading of -1 gives one previous-tool press, the next one only after a
// reading of 0.
TEST_F(GearMenuTest, AndroidKeysAndTheSignal) {
    Tools({3, 7, 9});
    host.SetGlobal("equip", 9);
    host.Step(1);
    const Android android;
    const Swap login("achievement_login_status", FakeLogin);
    g_login = 0;
    Press(kOne);
    EXPECT_EQ(Equip(), 9);
    host.Step(1);
    Press(9);  // Android's 2
    EXPECT_EQ(Equip(), 3);
    host.Step(1);
    // Android's minus (its 1, code 8, is the desktop's pause key); its press
    // latches the signal, which then waits for a reading of 0.
    Press(156);
    EXPECT_EQ(Equip(), 9);
    EXPECT_EQ(GameHost::Var(Control(), "key_one_was_pressed"), 1);
    g_login = -1;
    host.Step(2);
    EXPECT_EQ(Equip(), 9);
    g_login = 0;
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Control(), "key_one_was_pressed"), 0);
    const double steps[] = {-1, -1, -1, 0, -1};
    const double want[] = {7, 7, 7, 7, 3};
    for (int n = 0; n < 5; ++n) {
        g_login = steps[n];
        host.Step(1);
        EXPECT_EQ(Equip(), want[n]) << n;
    }
    g_login = 0;
    host.Step(1);
    Press(10);  // Android's 3
    EXPECT_EQ(Equip(), -1);
}

}  // namespace

}  // namespace gear_menu_test
