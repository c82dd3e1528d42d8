// The in-play pop-up on the real game (1024 x 768, the offscreen display's
// size), taken from the title into the planet rooms: the help toggle (Enter,
// pad face 4) and the three on-screen buttons, the hint chosen from the
// tools within reach and the species found, the dismissal's remark and
// planet banner, the pop-up box with its control help, the two banners, the
// voiced remarks. The hero's and the input mode's own code are not part of
// these tests: where the HUD reads them, the test sets their variables.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"
#include "world/variable_access.h"

RValue* lwl_Script_scr_show_help(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_scr_dismiss_help(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_scr_pause_button_click(CInstance*, CInstance*, RValue*, int32_t, RValue**);

namespace popup_help_test {

namespace {

using game_test::DrawCall;
using game_test::GameHost;

constexpr int kEnter = 13;
constexpr int kLeft = 1;
constexpr int kFace4 = 32772;
constexpr double kBlue = 16711680, kDarkBlue = 11468800, kPurple = 8388736, kDarkPurple = 4784201;

const char* const kToolNamesEn[20] = {
    "Levitation Pad", "Shovel", "Oxygen Mask", "Mining Laser", "Inflatable Raft", "Invisibility Cloak",
    "Jetpack", "Electric Shield", "Wooden Crates", "C4", "Speed Boots", "Shrinking Device", "Teleporter",
    "Electric Magnet", "Electric Key", "Flashlight", "Heat Resistant Raft", "Electric Fan", "Horizontal Pipe",
    "Vertical Pipe"};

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
void SetText(CInstance* inst, const char* name, const std::string& text) {
    RValue v = RValue_MakeUndefined();
    RValue_SetString(&v, text.c_str());
    Variable_SetValue(inst, Variable_FindUser(name), lwl::NO_INDEX, &v);
    RValue_Release(&v);
}

TBuiltinFunction Builtin(const char* name) { return game_script::BuiltinOf(name); }

// A built-in swapped for a stand-in for one scope.
class Swap {
public:
    Swap(const char* name, TBuiltinFunction f) : m_name(name), m_old(Builtin(name)) { Function_Replace(name, f); }
    ~Swap() { Function_Replace(m_name, m_old); }

private:
    const char* m_name;
    TBuiltinFunction m_old;
};

// The window the display scripts measure, for shapes the offscreen display
// cannot take.
double g_winW = 0, g_winH = 0;
void FakeWindowWidth(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(g_winW); }
void FakeWindowHeight(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(g_winH); }

// A Windows 8 tablet while alive (os_type 9 and its touch-screen query
// answering 1): the input mode finds a touch screen, so the controller's
// begin step keeps the touch controls that a test switches on.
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

class PopupHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::Options o;
        o.width = 1024;
        o.height = 768;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        // The title's room end loads the slot and the hub gives the suit's
        // colour: the globals are set after them.
        host.GotoRoom(game_idx::rm_space);
        host.SetGlobal("music", 0);
        host.SetGlobal("fx_volume", 1);
        host.SetGlobal("profile", 3);
        host.SetGlobal("is_spanish", 0);
        host.SetGlobal("gp", -1);
        host.SetGlobal("input_mode", 0);  // the global controller keeps gamepad_go from it
        host.SetGlobal("touch_cons", 0);
        host.SetGlobal("opt_gear", 0);
        host.SetGlobal("spr_gp_buttons_current", 17);
        host.SetGlobal("total_acorns", 0);
        // The pads' slot-0 layout, as the input mode keeps it.
        SetGlobalAt("gp_face1_2", 0, kFace4 - 3);
        SetGlobalAt("gp_face2_2", 0, kFace4 - 2);
        SetGlobalAt("gp_face4_2", 0, kFace4);
        SetGlobalAt("gp_start_2", 0, kFace4 + 6);
        SetGlobalAt("gp_select_2", 0, kFace4 + 5);
        SetGlobalTextAt("key_use", 1, "Z");
        SetGlobalTextAt("key_interact", 1, "X");
        SetGlobalTextAt("key_gear_menu", 1, "SPACE");
        for (int t = 0; t < 20; ++t) SetGlobalTextAt("str_tool_name", t, kToolNamesEn[t]);
        Tools({0, 1, 3, 5, 10});  // no instructions pop-up
        for (int s = 0; s <= 38; ++s) SetGlobalAt("species_got", s, 0);
        Enter(game_idx::rm_planet_1);
    }
    void TearDown() override {
        if (host.Running()) {
            host.Call("window_set_fullscreen", {0});
            host.Step();
        }
        host.Stop();
    }

    // Into a room afresh; the pointer's and hero's own code is not here.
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
    // The found tools (the rest not found) and their count.
    void Tools(const std::vector<int>& found, double value = 1) {
        for (int t = 0; t < 20; ++t) SetGlobalAt("gear", t, 0);
        for (int t : found) SetGlobalAt("gear", t, value);
        host.SetGlobal("total_tools", static_cast<double>(found.size()));
    }
    void AllTools() {
        for (int t = 0; t < 20; ++t) SetGlobalAt("gear", t, 1);
        host.SetGlobal("total_tools", 20);
    }
    CInstance* One(int32_t object) const {
        auto v = host.Instances(object, false, true);
        return v.empty() ? nullptr : v.front();
    }
    CInstance* Control() const { return One(game_idx::obj_control); }
    CInstance* Hero() const { return One(game_idx::obj_hero); }
    CInstance* Pause() const { return One(game_idx::obj_pause); }
    CInstance* Cursor() const { return One(game_idx::obj_mouse); }
    double Ctl(const char* var, int index = -1) const { return GameHost::Var(Control(), var, index); }
    std::string CtlText(const char* var) const { return GameHost::VarText(Control(), var); }

    void Press(int key) {
        host.KeyDown(key);
        host.Step(1);
        host.KeyUp(key);
        host.Step(1);
    }
    void ClickAt(double x, double y) {
        GameHost::SetVar(Cursor(), "x", x);
        GameHost::SetVar(Cursor(), "y", y);
        host.MouseButton(0, kLeft, true);
        host.Step(1);
        host.MouseButton(0, kLeft, false);
        host.Step(1);
    }
    void ShowHelp() { game_script::Run(lwl_Script_scr_show_help, {}, Control()); }
    void DismissHelp() { game_script::Run(lwl_Script_scr_dismiss_help, {}, Control()); }
    // A pop-up as the hero's pick-up of a tool opens it.
    void OpenToolPopup(const std::string& title) {
        GameHost::SetVar(Control(), "show_pop", 1);
        SetText(Control(), "show_title", title);
        SetText(Control(), "show_body", "A tool.");
    }
    // The controller's GUI draws of one frame.
    std::vector<DrawCall> GuiDraws(const std::string& function) const {
        std::vector<DrawCall> out;
        for (const DrawCall& d : host.DrawLog())
            if (d.object == game_idx::obj_control && d.function == function) out.push_back(d);
        return out;
    }
    // The keyboard's control help as drawn: a row per line, its name and,
    // after " | ", its keys (the keys' column at one x right of every name),
    // then "##" and the paragraph below the list.
    std::string ControlHelp() const {
        std::string out;
        double keysX = -1;
        for (const DrawCall& d : host.DrawLog()) {
            if (d.object != game_idx::obj_control || d.y < 195) continue;
            if (d.function == "draw_text_transformed") {
                if (d.x == 120) {
                    out += (out.empty() ? "" : "#") + d.text;
                } else {
                    EXPECT_TRUE(keysX < 0 || keysX == d.x) << "the keys of \"" << d.text << "\" out of their column";
                    keysX = d.x;
                    out += " | " + d.text;
                }
            } else if (d.function == "draw_text_ext_transformed" && !out.empty()) {
                out += "##" + d.text;
            }
        }
        return out;
    }
    std::vector<std::string> GuiTexts() const {
        std::vector<std::string> out;
        for (const DrawCall& d : host.DrawLog())
            if (d.object == game_idx::obj_control && d.function.rfind("draw_text", 0) == 0) out.push_back(d.text);
        return out;
    }
    bool Drew(const std::string& text) const {
        for (const std::string& t : GuiTexts())
            if (t == text) return true;
        return false;
    }
    void DrawOneFrame() {
        host.ClearLogs();
        host.Step(1);
    }

    GameHost host;
};

// Enter opens the help over the halted world and closes it again; face
// button 4 of the pad in slot 0 does the same, and both in one step toggle
// once. In room 4 with tools 0, 1 and 2 the Mining Laser is within reach.
TEST_F(PopupHelpTest, EnterAndFaceFourToggleTheHelp) {
    Tools({0, 1, 2});
    Enter(game_idx::rm_planet_2);
    host.Step(1);
    Press(kEnter);
    EXPECT_EQ(Ctl("show_pop"), 1);
    EXPECT_EQ(CtlText("show_title"), "Help");
    EXPECT_EQ(CtlText("show_body"), "Hint: Look for new tools on this planet.");
    EXPECT_FALSE(GameHost::Active(Hero()));
    EXPECT_TRUE(GameHost::Active(Control()));
    EXPECT_EQ(GameHost::Var(Pause(), "pause"), 0);
    Press(kEnter);
    EXPECT_EQ(Ctl("show_pop"), 0);
    EXPECT_TRUE(GameHost::Active(Hero()));
    EXPECT_EQ(Ctl("text"), 0);  // the help earns no remark here
    EXPECT_EQ(Ctl("planet_unlock"), 0);

    const int pad = host.AttachPad();
    host.SetGlobal("gamepad_devices", 1);
    host.Step(1);
    auto tap = [&](bool enterToo) {
        host.SetPadButton(pad, game_test::kPadY, true);
        if (enterToo) host.KeyDown(kEnter);
        host.Step(1);
        host.SetPadButton(pad, game_test::kPadY, false);
        if (enterToo) host.KeyUp(kEnter);
        host.Step(1);
    };
    tap(false);
    EXPECT_EQ(Ctl("show_pop"), 1);
    tap(false);
    EXPECT_EQ(Ctl("show_pop"), 0);
    tap(true);
    EXPECT_EQ(Ctl("show_pop"), 1);
    tap(true);
    EXPECT_EQ(Ctl("show_pop"), 0);
}

// A toggle ends the step's input: a release on the continue button in the
// same step does not close the pop-up just opened.
TEST_F(PopupHelpTest, ToggleSkipsTheButtons) {
    host.Step(1);
    const double w = host.Global("width"), h = host.Global("height");
    GameHost::SetVar(Cursor(), "x", w / 2);
    GameHost::SetVar(Cursor(), "y", h - 100);
    host.MouseButton(0, kLeft, true);
    host.Step(1);
    host.KeyDown(kEnter);
    host.MouseButton(0, kLeft, false);
    host.Step(1);
    host.KeyUp(kEnter);
    EXPECT_EQ(Ctl("show_pop"), 1);
    ClickAt(w / 2, h - 100);
    EXPECT_EQ(Ctl("show_pop"), 0);
}

// The three buttons: releases strictly inside their boxes, each only while
// it is live.
TEST_F(PopupHelpTest, ButtonBoxesAndTheirEdges) {
    host.Step(1);
    const double w = host.Global("width"), h = host.Global("height");
    // The help button opens the help; its edges do nothing. (The pad's
    // pointer script keeps the pointer 6 px inside the screen, so the left
    // edges cannot be reached.)
    for (auto xy : std::vector<std::pair<double, double>>{{85, 100}, {50, 76}, {50, 127}}) {
        ClickAt(xy.first, xy.second);
        EXPECT_EQ(Ctl("show_pop"), 0) << xy.first << "," << xy.second;
    }
    ClickAt(50, 100);
    ASSERT_EQ(Ctl("show_pop"), 1);
    ClickAt(50, 100);  // a second release there while it shows: still open
    EXPECT_EQ(Ctl("show_pop"), 1);
    // The continue button: 105 wide, 50 x touch_size high from (w/2 - 50, h - 120).
    const struct {
        double touchSize, x, y;
        bool closes;
    } dismiss[] = {
        {1, w / 2 - 50, h - 100, false}, {1, w / 2 + 55, h - 100, false}, {1, w / 2, h - 120, false},
        {1, w / 2, h - 70, false},       {0, w / 2, h - 100, false},      {2, w / 2, h - 30, true},
        {2, w / 2 + 55, h - 30, false},  {1, w / 2 + 54, h - 71, true},
    };
    for (const auto& c : dismiss) {
        SCOPED_TRACE(std::to_string(c.touchSize) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
        host.SetGlobal("touch_size", c.touchSize);
        if (Ctl("show_pop") == 0) ShowHelp();
        host.Step(1);
        ClickAt(c.x, c.y);
        EXPECT_EQ(Ctl("show_pop"), c.closes ? 0 : 1);
    }
    DismissHelp();
    host.Step(1);
    ClickAt(w / 2, h - 100);  // the continue button with no pop-up: nothing
    EXPECT_EQ(Ctl("show_pop"), 0);
    // The pause button pauses; its edges do nothing.
    for (auto xy : std::vector<std::pair<double, double>>{{85, 150}, {50, 134}, {50, 185}}) {
        ClickAt(xy.first, xy.second);
        EXPECT_EQ(GameHost::Var(Pause(), "pause"), 0) << xy.first << "," << xy.second;
    }
    GameHost::SetVar(Cursor(), "x", 50);
    GameHost::SetVar(Cursor(), "y", 150);
    host.MouseButton(0, kLeft, true);
    host.Step(1);
    host.MouseButton(0, kLeft, false);
    host.Step(1);
    ASSERT_EQ(GameHost::Var(Pause(), "pause"), 1);
    // While the pause screen shows, the same release there reports nothing.
    EXPECT_EQ(game_script::Run(lwl_Script_scr_pause_button_click, {}, Pause()).real(), 0);
    GameHost::SetVar(Pause(), "pause", 0);
    EXPECT_EQ(game_script::Run(lwl_Script_scr_pause_button_click, {}, Pause()).real(), 1);
}

// The hint: a tool of this room within reach, then tools elsewhere, then
// the room's species, then species elsewhere, then acorns.
TEST_F(PopupHelpTest, HintFollowsTheToolReachTable) {
    const char* const rows[6] = {
        "Hint: Look for new tools on this planet.",
        "Hint: Travel to another planet and look for tools. Interact with your spaceship to travel to different "
        "planets.",
        "Hint: Look for new species on this planet.",
        "Hint: Travel to another planet and look for species. Interact with your spaceship to travel to different "
        "planets.",
        "Hint: Look for more space acorns.",
        "Hint: The game is finished. You can free roam if you'd like.",
    };
    const struct {
        const char* what;
        int room;
        std::vector<int> tools;
        double toolValue;
        std::vector<int> species;  // log numbers found
        double speciesCount, acorns;
        int row;
    } cases[] = {
        {"room 3, nothing found: the pad needs nothing", 3, {}, 1, {}, 0, 0, 0},
        {"room 4, 0 1 2: the laser needs only the mask", 4, {0, 1, 2}, 1, {}, 0, 0, 0},
        {"room 3, 0 1 2: the raft needs the laser", 3, {0, 1, 2}, 1, {}, 0, 0, 1},
        {"room 3, the pad locked", 3, {0}, -1, {}, 0, 0, 1},
        {"room 6, the boots need nothing", 6, {0, 1}, 1, {}, 0, 0, 0},
        {"all tools, room 3's species missing", 3, {-1}, 1, {2, 3}, 2, 0, 2},
        {"all tools, room 5's species all, 37 in all", 5, {-1}, 1, {17, 20, 27, 29, 33, 34, 36, 37}, 37, 0, 3},
        {"all tools and species, 534 acorns", 5, {-1}, 1, {17, 20, 27, 29, 33, 34, 36, 37}, 38, 534, 4},
        {"all tools and species, 535 acorns", 5, {-1}, 1, {17, 20, 27, 29, 33, 34, 36, 37}, 38, 535, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(c.room);
        if (!c.tools.empty() && c.tools[0] == -1) AllTools();
        else {
            for (int t = 0; t < 20; ++t) SetGlobalAt("gear", t, 0);
            for (int t : c.tools) SetGlobalAt("gear", t, c.toolValue);
            host.SetGlobal("total_tools", static_cast<double>(c.tools.size()));
        }
        for (int s = 1; s <= 38; ++s) SetGlobalAt("species_got", s, 0);
        for (int s : c.species) SetGlobalAt("species_got", s, 1);
        SetGlobalAt("species_got", 0, c.speciesCount);
        host.SetGlobal("total_acorns", c.acorns);
        ShowHelp();
        EXPECT_EQ(CtlText("show_body"), rows[c.row]);
        EXPECT_EQ(Ctl("show_pop"), 1);
        EXPECT_EQ(CtlText("show_title"), "Help");
        DismissHelp();
    }
    // Room 5's count and the sum of its species found.
    EXPECT_EQ(Ctl("total_s"), 8);
    EXPECT_EQ(Ctl("planet_species"), 8);

    // Spanish (is_spanish 1) and English when no language is chosen (-1).
    for (double lang : {1.0, -1.0}) {
        host.SetGlobal("is_spanish", lang);
        Enter(game_idx::rm_planet_1);
        Tools({});
        ShowHelp();
        EXPECT_EQ(CtlText("show_body"), lang > 0.5 ? "Pista: Busca nuevos equipos en este planeta." : rows[0]);
        EXPECT_EQ(CtlText("show_title"), lang > 0.5 ? "Ayuda" : "Help");
        DismissHelp();
    }
}

// Closing a pop-up: the remark and banner its tools call for.
TEST_F(PopupHelpTest, DismissalQueuesRemarkAndBanner) {
    const std::string help = "Help";
    const struct {
        const char* what;
        int room;
        std::vector<int> tools;
        double species;
        std::string title;
        double lang;
        double text, banner;
    } cases[] = {
        {"instructions, nothing found", 3, {}, 0, "Instructions", 0, 1, 0},
        {"the pad's pop-up", 3, {0}, 0, "Levitation Pad", 0, 4, 0},
        {"the shovel's pop-up", 3, {0, 1}, 0, "Shovel", 0, 3, 0},
        {"the mask as third tool in room 3", 3, {0, 1, 2}, 0, "Oxygen Mask", 0, 2, 1},
        {"the help in that state", 3, {0, 1, 2}, 0, "Help", 0, 2, 0},
        {"the mask as third tool in room 4", 4, {0, 1, 2}, 0, "Oxygen Mask", 0, 0, 1},
        {"the cloak as fifth tool", 7, {0, 1, 2, 3, 5}, 0, "Invisibility Cloak", 0, 0, 2},
        {"the cloak as fifth tool, Spanish", 7, {0, 1, 2, 3, 5}, 0, "Capa de invisibilidad", 1, 0, 2},
        {"the cloak as sixth tool", 7, {0, 1, 2, 3, 4, 5}, 0, "Invisibility Cloak", 0, 0, 2},
        {"the fifth tool", 4, {0, 1, 2, 3, 8}, 0, "Wooden Crates", 0, 0, 1},
        {"the help with five tools", 4, {0, 1, 2, 3, 8}, 0, "Help", 0, 0, 0},
        {"the twentieth tool, 37 species", 5, {-1}, 37, "Vertical Pipe", 0, 8, 0},
        {"the twentieth tool, all species", 5, {-1}, 38, "Vertical Pipe", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.SetGlobal("is_spanish", c.lang);
        SetGlobalTextAt("str_tool_name", 5, c.lang > 0.5 ? "Capa de invisibilidad" : "Invisibility Cloak");
        if (!c.tools.empty() && c.tools[0] == -1) AllTools();
        else Tools(c.tools);
        SetGlobalAt("species_got", 0, c.species);
        Enter(c.room);
        if (c.title == help) {
            ShowHelp();
        } else {
            OpenToolPopup(c.title);
            host.Step(1);
        }
        GameHost::SetVar(Control(), "text", 0);
        host.Step(1);
        DismissHelp();
        EXPECT_EQ(Ctl("text"), c.text);
        EXPECT_EQ(Ctl("planet_unlock"), c.banner);
        EXPECT_EQ(Ctl("alarm", 0), c.banner > 0 ? 80 : -1);
        EXPECT_EQ(Ctl("show_pop"), 0);
        EXPECT_TRUE(GameHost::Active(Hero()));
        EXPECT_EQ(CtlText("show_title"), c.title);  // kept after closing
    }
    // A title that is no text is never the cloak's.
    Enter(game_idx::rm_planet_5);
    Tools({0, 1, 2, 3});
    GameHost::SetVar(Control(), "show_pop", 1);
    GameHost::SetVar(Control(), "show_title", 5);
    DismissHelp();
    EXPECT_EQ(Ctl("planet_unlock"), 0);
}

// The box over a 1024 x 768 GUI, its body lower for a tool, and the
// continue button's label by touch controls and language.
TEST_F(PopupHelpTest, PopupBoxAndContinueButton) {
    OpenToolPopup("Shovel");
    DrawOneFrame();
    const double w = host.Global("width"), h = host.Global("height");
    ASSERT_EQ(w, 1024);
    ASSERT_EQ(h, 768);
    const auto rects = GuiDraws("draw_rectangle_color");
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[0].args, (std::vector<double>{97, 97, 927, 671, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rects[1].args, (std::vector<double>{100, 100, 924, 668, kBlue, kBlue, kDarkBlue, kDarkBlue, 0}));
    EXPECT_EQ(rects[2].args, (std::vector<double>{459, 645, 570, 701, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rects[3].args,
              (std::vector<double>{462, 648, 567, 698, kPurple, kPurple, kDarkPurple, kDarkPurple, 0}));
    const auto title = GuiDraws("draw_text_transformed");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].text, "Shovel");
    EXPECT_EQ(title[0].x, 120);
    EXPECT_EQ(title[0].y, 95);
    EXPECT_EQ(title[0].xscale, 2);
    auto body = GuiDraws("draw_text_ext_transformed");
    ASSERT_EQ(body.size(), 1u);  // no control help for a tool
    EXPECT_EQ(body[0].text, "A tool.");
    EXPECT_EQ(body[0].args[1], 143);
    EXPECT_EQ(body[0].args[3], 18);
    EXPECT_NEAR(body[0].args[4], (1024 - 240) / 1.5, 1e-9);
    EXPECT_EQ(body[0].xscale, 1.5);
    const auto label = GuiDraws("draw_text");
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].text, "Press Enter");
    EXPECT_EQ(label[0].x, 467);
    EXPECT_EQ(label[0].y, 658);
    EXPECT_NEAR(label[0].alpha, 1, 1e-6);
    // Nothing of the play HUD (and no banner) under the pop-up.
    EXPECT_TRUE(GuiDraws("draw_line_width_color").empty());

    const TouchScreen tablet;  // touch controls stay on only with a touch screen
    host.Step(1);
    host.SetGlobal("touch_cons", 1);
    DrawOneFrame();
    EXPECT_TRUE(Drew("Continue"));
    host.SetGlobal("is_spanish", 1);
    Enter(game_idx::rm_planet_1);
    OpenToolPopup("Pala");
    DrawOneFrame();
    EXPECT_TRUE(Drew("Continuar"));
    host.SetGlobal("touch_cons", 0);
    DrawOneFrame();
    EXPECT_TRUE(Drew("Pulsa Intro"));
}

// The help's controls: the keyboard table (mouse wording), the touch
// paragraph, each with the gear line only when the gear menu is a box, and
// the log-book tip after an empty line.
TEST_F(PopupHelpTest, ControlHelpForKeyboardAndTouch) {
    const std::string k1 = "Walk/Jump: | Arrows or A,W,S,D#Select Tool: | Left Click on it#Use Tool: | ";
    const std::string rest =
        " or Right Click#Interact: | X or Middle Click#Change Tool: | 1 & 2#Clear Tool: | 3#Pause: | Backspace, & "
        "Escape#In-Game Help: | Enter";
    const std::string tip =
        "Logbook: You can see information about tools, species, and planets you have found in the logbook. To "
        "view it, interact with your ship and select \"Stats,\" and then \"Logbook.\"";
    auto helpText = [&]() {
        for (const DrawCall& d : GuiDraws("draw_text_ext_transformed"))
            if (d.y == 195) return d;
        return DrawCall{};
    };
    const TouchScreen tablet;  // touch controls stay on only with a touch screen
    for (double optGear : {0.0, 1.0}) {
        SCOPED_TRACE(optGear);
        host.SetGlobal("opt_gear", optGear);
        Enter(game_idx::rm_planet_1);
        ShowHelp();
        DrawOneFrame();
        // The list as two columns from (120, 195), rows 18 apart at scale
        // 1.5, the tip wrapped below it after an empty row.
        const std::string gear = optGear == 1 ? "#Toggle Gear Menu: | SPACE" : "";
        EXPECT_EQ(ControlHelp(), k1 + "Z" + rest + gear + "##" + tip);
        const auto rows = GuiDraws("draw_text_transformed");
        ASSERT_GE(rows.size(), 3u);
        EXPECT_EQ(rows[1].x, 120);
        EXPECT_EQ(rows[1].y, 195);
        EXPECT_EQ(rows[1].xscale, 1.5);
        EXPECT_EQ(rows.back().y, 195 + 27 * (optGear == 1 ? 8 : 7));
        const DrawCall d = GuiDraws("draw_text_ext_transformed").back();
        EXPECT_EQ(d.text, tip);
        EXPECT_EQ(d.x, 120);
        EXPECT_EQ(d.y, 195 + 27 * (optGear == 1 ? 10 : 9));
        EXPECT_EQ(d.args[3], 18);
        EXPECT_NEAR(d.args[4], (1024 - 240) / 1.5, 1e-9);
        EXPECT_EQ(d.xscale, 1.5);
        EXPECT_EQ(d.yscale, 1.5);
        // The hint sits above it.
        bool hint = false;
        for (const DrawCall& b : GuiDraws("draw_text_ext_transformed")) hint = hint || b.y == 135;
        EXPECT_TRUE(hint);

        host.SetGlobal("touch_cons", 1);
        DrawOneFrame();
        const std::string touch = helpText().text;
        EXPECT_EQ(touch.rfind("Controls: Use the arrow buttons to walk and the up button to jump.", 0), 0u);
        const std::string touchGear = optGear == 1 ? " Press the gear button to open and close the gear menu." : "";
        EXPECT_EQ(touch.substr(touch.size() - tip.size() - 2 - touchGear.size()), touchGear + "##" + tip);
        host.SetGlobal("touch_cons", 0);
        DismissHelp();
    }
    // Another pop-up has no control help.
    OpenToolPopup("Shovel");
    DrawOneFrame();
    EXPECT_EQ(helpText().text, "");
    EXPECT_EQ(ControlHelp(), "");
}

// A pad in use: the pad's continue picture, and for the help the pad help
// picture in the language and the gear menu's layout (a language not yet
// chosen is English), smaller on a short screen.
TEST_F(PopupHelpTest, PadHelpPictureFrames) {
    Swap ww("window_get_width", FakeWindowWidth);
    Swap wh("window_get_height", FakeWindowHeight);
    const struct {
        int w, h;
        double lang, optGear;
        double frame, scale;
    } cases[] = {
        {1280, 720, 0, 0, 1, 3},  {1280, 720, -1, 0, 1, 3}, {1280, 720, 1, 0, 3, 3},
        {1280, 720, -1, 1, 0, 3}, {720, 1280, 1, 0, 2, 3},  {1024, 600, 0, 0, 1, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + std::to_string(c.lang) + " " +
                     std::to_string(c.optGear));
        g_winW = c.w;
        g_winH = c.h;
        host.SetGlobal("is_spanish", c.lang);
        host.SetGlobal("opt_gear", c.optGear);
        host.SetGlobal("input_mode", 1);
        Enter(game_idx::rm_planet_1);
        host.Step(1);
        ShowHelp();
        DrawOneFrame();
        const double w = host.Global("width"), h = host.Global("height");
        const auto pictures = GuiDraws("draw_sprite_ext");
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].sprite, game_idx::spr_gamepad_help);
        EXPECT_EQ(pictures[0].frame, c.frame);
        EXPECT_EQ(pictures[0].x, w / 2);
        EXPECT_EQ(pictures[0].y, h / 2 + 5);
        EXPECT_EQ(pictures[0].xscale, c.scale);
        EXPECT_EQ(pictures[0].yscale, c.scale);
        const auto button = GuiDraws("draw_sprite");
        ASSERT_EQ(button.size(), 1u);
        EXPECT_EQ(button[0].sprite, 17);
        EXPECT_EQ(button[0].frame, 2);
        EXPECT_EQ(button[0].x, w / 2 - 41);
        EXPECT_EQ(button[0].y, h - 120);
        EXPECT_TRUE(Drew(c.lang > 0.5 ? "Pulsa         para continuar" : "Press         to continue"));
        EXPECT_EQ(GuiDraws("draw_rectangle_color").size(), 2u);  // no continue button
        EXPECT_EQ(GuiDraws("draw_text_ext_transformed").size(), 1u);  // the hint only
        DismissHelp();
    }
}

// The planet banner for 80 steps after the pop-up that unlocked it is
// closed by Enter; the species banner while the hero's flag is up and no
// pop-up shows, under the planet banner when both show.
TEST_F(PopupHelpTest, BannersAndTheirSteps) {
    Enter(game_idx::rm_planet_5);
    Tools({0, 1, 2, 3, 5});
    OpenToolPopup("Invisibility Cloak");
    host.Step(1);
    host.ClearLogs();
    host.KeyDown(kEnter);
    host.Step(1);
    host.KeyUp(kEnter);
    ASSERT_EQ(Ctl("planet_unlock"), 2);
    int shown = 1;
    for (int n = 0; n < 100 && Ctl("planet_unlock") == 2; ++n) {
        host.Step(1);
        if (Ctl("planet_unlock") == 2) ++shown;
    }
    EXPECT_EQ(shown, 80);
    const double w = host.Global("width"), h = host.Global("height");
    std::vector<DrawCall> texts;
    for (const DrawCall& d : host.DrawLog())
        if (d.object == game_idx::obj_control && d.text == "Two New Planets Unlocked") texts.push_back(d);
    ASSERT_EQ(texts.size(), 80u);
    EXPECT_EQ(texts[0].x, w / 2);
    EXPECT_EQ(texts[0].y, h / 2 - 60);
    EXPECT_EQ(texts[0].halign, 1);
    EXPECT_EQ(texts[0].valign, 1);

    // Species found, with the planet banner over it; the alignment back after.
    GameHost::SetVar(Control(), "planet_unlock", 1);
    GameHost::SetVar(Hero(), "species_find", 1);
    SetText(Hero(), "species_name", "Glow Frog");
    SetGlobalAt("species_got", 0, 12);
    DrawOneFrame();
    const auto lines = GuiDraws("draw_line_width_color");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].args, (std::vector<double>{-1, h / 2, w + 1, h / 2, 106, 0, 0}));
    EXPECT_EQ(lines[1].args, (std::vector<double>{w / 2, h / 2 - 50, w / 2, h / 2 + 50, w + 2, 32768, 17408}));
    EXPECT_EQ(lines[2].args, (std::vector<double>{-1, h / 2 - 60, w + 1, h / 2 - 60, 106, 0, 0}));
    EXPECT_EQ(lines[3].args, (std::vector<double>{w / 2, h / 2 - 110, w / 2, h / 2 - 10, w + 2, 255, 137}));
    // The banners' texts: those after the play HUD's (its buttons and gear menu).
    std::vector<DrawCall> banner;
    bool banners = false;
    for (const DrawCall& d : host.DrawLog()) {
        if (d.object != game_idx::obj_control) continue;
        banners = banners || d.function == "draw_line_width_color";
        if (banners && d.function == "draw_text") banner.push_back(d);
    }
    ASSERT_EQ(banner.size(), 3u);
    EXPECT_EQ(banner[0].text, "Species Found: Glow Frog");
    EXPECT_EQ(banner[0].y, h / 2 - 23);
    EXPECT_EQ(banner[0].halign, 1);
    EXPECT_EQ(banner[0].valign, 0);
    EXPECT_EQ(banner[1].text, "Total: 12/38");
    EXPECT_EQ(banner[1].y, h / 2 + 3);
    EXPECT_EQ(banner[2].text, "New Planet Unlocked");

    // While a pop-up shows only the planet banner; the banners left the
    // alignment at left and top for the next frame's box.
    OpenToolPopup("Shovel");
    DrawOneFrame();
    const auto title = GuiDraws("draw_text_transformed");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].halign, 0);
    EXPECT_EQ(title[0].valign, 0);
    EXPECT_FALSE(Drew("Species Found: Glow Frog"));
    EXPECT_TRUE(Drew("New Planet Unlocked"));
}

// The English text of each voice clip, from the game's sound table.
std::map<std::string, std::string> VoiceTexts() {
    std::map<std::string, std::string> out;
    std::ifstream in(std::string(ZIVUZO_GAME_DATA_SOURCE) + "/sounds.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream cols(line);
        std::string index, name, kind, speaker, frames;
        if (!(cols >> index >> name >> kind >> speaker >> frames) || kind != "voice") continue;
        std::string text;
        std::getline(cols >> std::ws, text);
        out[name] = text;
    }
    return out;
}

// Each remark number speaks its clip with its portrait and the text the
// clip says after the speaker's name; Spanish has its own lines; 12
// shows nothing and stays.
TEST_F(PopupHelpTest, RemarksSpeakTheirClips) {
    const struct {
        int frame;
        double sound;
        const char* name;
        const char* es;  // the Spanish line as the game's text table gives it
    } remarks[11] = {
        {2, 32, "snd_explore",
         "Zavo (Héroe): Debería empezar a explorar. No me van a pagar para quedarme sentada."},
        {2, 35, "snd_back_to_ship",
         "Zavo (Héroe): Parece que no hay nada más en este planeta que pueda alcanzar por ahora. Debería volver a mi astronave y explorar otros planetas."},
        {2, 34, "snd_shoval",
         "Zavo (Héroe): Esta pala debe haber sido dejada atrás por los visitantes anteriores. Me pregunto qué estaban buscando."},
        {2, 33, "snd_levatation_pad",
         "Zavo (Héroe): Esta plataforma de levitación me permitirá llegar a lugares altos."},
        {2, 37, "snd_hay_pile",
         "Zavo (Héroe): Algo se mueve en este montón de heno. Puede ser peligroso. Debería conseguir algo de comida para atraerlo a una distancia segura."},
        {2, 36, "snd_three_doors",
         "Zavo (Héroe): Voy a necesitar múltiples equipos para llegar a esas tres puertas a tiempo."},
        {1, 30, "snd_job_done",
         "Dr. Vidovir (Jefe): Has encontrado suficientes especies para terminar el trabajo. Puedes explorar los planetas en busca de más bellotas espaciales si lo deseas."},
        {1, 29, "snd_all_artifacts",
         "Dr. Vidovir (Jefe): Tienes todos los artefactos que vas a necesitar en el resto de tu aventura. Úselos para descubrir las especies restantes."},
        {2, 38, "snd_fat_lip_fish",
         "Zavo (Héroe): El pez labio gordo se siente atraído por la luz. Es posible que pueda atraer a más al aire libre en el área cercana usando algún tipo de luz."},
        {2, 42, "snd_spider1",
         "Zavo (Héroe): ¡Esa araña parece peligrosa! ¡Será mejor que no me atrape en su telaraña!"},
        {2, 44, "snd_flame",
         "Zavo (Héroe): Superar esa llama será bastante complicado."},
    };
    const auto voices = VoiceTexts();
    ASSERT_EQ(voices.size(), 34u);
    for (double lang : {0.0, 1.0}) {
        host.SetGlobal("is_spanish", lang);
        Enter(game_idx::rm_planet_1);
        host.Step(1);
        for (int n = 1; n <= 11; ++n) {
            SCOPED_TRACE(std::to_string(lang) + " remark " + std::to_string(n));
            const auto& r = remarks[n - 1];
            host.Call("audio_stop_all");
            host.SetGlobal("dialogTime", 0);
            GameHost::SetVar(Control(), "voice", 1);
            GameHost::SetVar(Control(), "text", n);
            DrawOneFrame();
            const auto lines = GuiDraws("draw_text_ext");
            ASSERT_EQ(lines.size(), 1u);
            const std::string prefix = r.frame == 2 ? (lang > 0.5 ? "Zavo (Héroe): " : "Zavo (Hero): ")
                                                    : (lang > 0.5 ? "Dr. Vidovir (Jefe): " : "Dr. Vidovir (Boss): ");
            EXPECT_EQ(lines[0].text.rfind(prefix, 0), 0u);
            if (lang == 0) {
                EXPECT_EQ(lines[0].text, prefix + voices.at(r.name));
            } else {
                EXPECT_EQ(lines[0].text, r.es);
            }
            const auto portrait = GuiDraws("draw_sprite");
            ASSERT_EQ(portrait.size(), 1u);
            EXPECT_EQ(portrait[0].frame, r.frame);
            const auto plays = host.AudioOps("play");
            ASSERT_EQ(plays.size(), 1u);
            EXPECT_EQ(plays[0].target, r.sound);
            EXPECT_FALSE(plays[0].loop);
            EXPECT_EQ(Ctl("voice"), 0);
        }
    }
    host.Call("audio_stop_all");
    GameHost::SetVar(Control(), "voice", 1);
    GameHost::SetVar(Control(), "text", 12);
    DrawOneFrame();
    EXPECT_TRUE(GuiDraws("draw_text_ext").empty());
    EXPECT_TRUE(host.AudioOps("play").empty());
    EXPECT_EQ(Ctl("text"), 12);
}

// Remark 1 with its real clip: the box stays for at least its 91 calls, the
// clip starts once, and the remark ends with text back at 0. Remark 2 waits
// while the last pop-up was the help, and plays over an open pop-up.
TEST_F(PopupHelpTest, RemarkRunsItsCourse) {
    host.Step(1);
    GameHost::SetVar(Control(), "text", 1);
    host.ClearLogs();
    int frames = 0;
    for (int n = 0; n < 400 && Ctl("text") == 1; ++n) {
        host.Step(1);
        ++frames;
    }
    EXPECT_EQ(Ctl("text"), 0);
    EXPECT_GE(frames, 91);
    int boxes = 0;
    for (const DrawCall& d : host.DrawLog())
        if (d.object == game_idx::obj_control && d.function == "draw_text_ext") ++boxes;
    EXPECT_EQ(boxes, frames);
    const auto plays = host.AudioOps("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].target, 32);
    EXPECT_EQ(Ctl("voice"), 1);
    EXPECT_EQ(host.Global("dialogTime"), 0);

    ShowHelp();
    DismissHelp();
    GameHost::SetVar(Control(), "text", 2);
    DrawOneFrame();
    EXPECT_TRUE(GuiDraws("draw_text_ext").empty());
    EXPECT_EQ(Ctl("text"), 2);
    OpenToolPopup("Shovel");
    DrawOneFrame();
    const auto& log = host.DrawLog();
    size_t box = log.size(), remark = 0;
    for (size_t k = 0; k < log.size(); ++k) {
        if (log[k].function == "draw_text_transformed" && box == log.size()) box = k;
        if (log[k].function == "draw_text_ext") remark = k;
    }
    ASSERT_LT(box, log.size());
    EXPECT_GT(remark, box);
    EXPECT_EQ(log[remark].text.rfind("Zavo (Hero): It looks like there isn't anything else", 0), 0u);
}

// On Android (os_type 4, the built-in's getter stood in) Enter's desktop
// code does not toggle, the two Android codes do; the keyboard help takes
// its short wording there.
bool FakeAndroid(CInstance*, uint32_t, RValue* out) {
    *out = RValue_MakeReal(4);
    return true;
}

TEST_F(PopupHelpTest, AndroidKeysToggleTheHelp) {
    host.Step(1);
    const int32_t row = BuiltInVariable_Find("os_type");
    ASSERT_GE(row, 0);
    const PFN_GetVariable old = g_VariableTable.rows[row].getter;
    g_VariableTable.rows[row].getter = FakeAndroid;
    Press(kEnter);
    const double afterEnter = Ctl("show_pop");
    Press(66);
    const double after66 = Ctl("show_pop");
    DrawOneFrame();
    const std::string help = ControlHelp();
    Press(160);
    const double after160 = Ctl("show_pop");
    g_VariableTable.rows[row].getter = old;
    EXPECT_EQ(afterEnter, 0);
    EXPECT_EQ(after66, 1);
    EXPECT_EQ(after160, 0);
    EXPECT_EQ(help.rfind("Walk/Jump: | Arrows or A,W,S,D#Select Tool: | Click on it#Use Tool: | Z#Interact: | X#Change "
                         "Tool:",
                         0),
              0u);
}

}  // namespace

}  // namespace popup_help_test
