// The title's opening and menus on the real game from room 0 (1366 x 768, no
// settings file): the first-run language box, the choice that stores the
// language and restarts the title, the splash's hold and fade, the language
// button, the menu item parent's hover, and the menu pointer steered by keys
// and a pad.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"

RValue* lwl_Script_scr_keyboard_mouse(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_scr_gamepad_mouse(CInstance*, CInstance*, RValue*, int32_t, RValue**);
RValue* lwl_Script_scr_remap_gamepads(CInstance*, CInstance*, RValue*, int32_t, RValue**);
void lwl_Object_obj_global_Create_0(CInstance* self, CInstance* other);

namespace title_menus_test {

namespace {

using game_test::GameHost;
using game_test::IniKeys;
namespace fs = std::filesystem;

constexpr int kLeft = 1;

class TitleMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::Options o;
        o.width = 1366;
        o.height = 768;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        // The pads' layout arrays that the confirm test reads, matched once
        // more here as obj_input_mode does at every begin step.
        Run(lwl_Script_scr_remap_gamepads);
    }
    void TearDown() override { host.Stop(); }

    CInstance* Intro() const {
        auto v = host.Instances(game_idx::obj_intro);
        return v.empty() ? nullptr : v.front();
    }
    CInstance* Cursor() const { return host.Instances(game_idx::obj_mouse).front(); }
    void PlaceCursor(double x, double y) {
        GameHost::SetVar(Cursor(), "x", x);
        GameHost::SetVar(Cursor(), "y", y);
    }
    double CursorX() const { return GameHost::Var(Cursor(), "x"); }
    double CursorY() const { return GameHost::Var(Cursor(), "y"); }
    // A left click: pressed in one step, released in the next.
    void Click() {
        host.MouseButton(0, kLeft, true);
        host.Step(1);
        host.MouseButton(0, kLeft, false);
        host.Step(1);
    }
    IniKeys Settings() const { return GameHost::DecodeSaveFile(host.GameSaveFolder() / "Voidtrekker_Temp"); }
    // The first run's choice of English in the language box.
    void ChooseEnglish() {
        const double w = host.Global("width"), h = host.Global("height");
        host.MouseMove(0, static_cast<int>(w / 2 - 50), static_cast<int>(h / 2 + 10));
        PlaceCursor(w / 2 - 50, h / 2 + 10);
        Click();
    }
    double Run(game_script::ScriptFn fn) { return game_script::Run(fn, {}, game_script::Title()).real(); }

    GameHost host;
};

TEST_F(TitleMenusTest, FirstRunHoldsTheLanguageBox) {
    EXPECT_EQ(host.Global("is_spanish"), -1);
    host.ClearLogs();
    host.Step(90);
    ASSERT_NE(Intro(), nullptr);
    EXPECT_EQ(GameHost::Var(Intro(), "alarm", 0), -2);
    EXPECT_EQ(GameHost::Var(Intro(), "fade"), 0);
    EXPECT_TRUE(host.Instances(game_idx::obj_profile).empty());
    // The box is drawn in the GUI every step and the splash is not.
    int english = 0;
    for (const auto& d : host.Draws("draw_text"))
        if (d.text == "English") ++english;
    EXPECT_GE(english, 89);
    EXPECT_FALSE(host.Draws("draw_rectangle_color").empty());
    for (const auto& d : host.Draws("draw_self")) EXPECT_NE(d.object, game_idx::obj_intro);
    EXPECT_FALSE(fs::exists(host.GameSaveFolder() / "Voidtrekker_Temp"));
    // The language button stays hidden behind the box until a language is chosen.
    ASSERT_EQ(host.Instances(game_idx::obj_language).size(), 1u);
    EXPECT_EQ(GameHost::Var(host.Instances(game_idx::obj_language)[0], "visible"), 0);
    for (const auto& d : host.Draws("draw_text")) EXPECT_NE(d.text, "Language/Idioma");
}

// A hover over either button marks the cursor with its select-key hint.
TEST_F(TitleMenusTest, HoverSetsTheCursorHint) {
    const double w = host.Global("width"), h = host.Global("height");
    PlaceCursor(w / 2 - 50, h / 2 + 10);
    host.Step(1);
    EXPECT_EQ(GameHost::VarText(Cursor(), "str_key_select"), "Space");
    PlaceCursor(w / 2 + 50, h / 2 + 10);
    host.Step(1);
    EXPECT_EQ(GameHost::VarText(Cursor(), "str_key_select"), "Intro");
    // A click on a bound or between the buttons selects nothing.
    const double misses[][2] = {{w / 2 - 10, h / 2}, {w / 2 + 10, h / 2}, {w / 2 - 95, h / 2},
                                {w / 2 + 95, h / 2}, {w / 2 - 50, h / 2 - 10}, {w / 2 + 50, h / 2 + 30},
                                {w / 2, h / 2 + 10}};
    for (const auto& m : misses) {
        PlaceCursor(m[0], m[1]);
        Click();
        EXPECT_EQ(host.Global("is_spanish"), -1) << m[0] << "," << m[1];
    }
}

// English chosen: the language is stored, the title restarts, the splash
// holds 60 steps, fades over 20, then the voice line plays once and the
// save-slot and delete buttons come back.
TEST_F(TitleMenusTest, ChoosingEnglishStoresItAndPlaysTheOpening) {
    host.ClearLogs();
    ChooseEnglish();
    EXPECT_EQ(host.Global("is_spanish"), 0);
    EXPECT_EQ(Settings().at("Info").at("lang"), "0");
    bool restarted = false;
    for (const auto& c : host.RoomCalls())
        if (c.function == "room_goto" && !c.args.empty() && c.args[0] == game_idx::rm_title) restarted = true;
    EXPECT_TRUE(restarted);
    EXPECT_EQ(host.Room(), game_idx::rm_title);

    // The new opening finds a language: splash at full opacity, counting down.
    ASSERT_NE(Intro(), nullptr);
    int held = 0;
    while (Intro() != nullptr && GameHost::Var(Intro(), "fade") == 0 && held < 200) {
        EXPECT_EQ(GameHost::Var(Intro(), "image_alpha"), 1);
        host.Step(1);
        ++held;
    }
    int fading = 0;
    while (Intro() != nullptr && fading < 200) {
        host.Step(1);
        ++fading;
    }
    // One step of the hold is the restart frame that created the opening.
    EXPECT_EQ(held, 60);
    EXPECT_EQ(fading, 19);  // the step that sets fade already fades once
    int starts = 0;
    for (const auto& a : host.AudioOps("play"))
        if (a.target == game_idx::snd_start) ++starts;
    EXPECT_EQ(starts, 1);
    bool gain = false;
    for (const auto& a : host.AudioOps("gain"))
        if (a.target == game_idx::snd_start && a.gain == host.Global("voice_volume")) gain = true;
    EXPECT_TRUE(gain);
    EXPECT_EQ(host.Instances(game_idx::obj_profile).size(), 4u);
    EXPECT_EQ(host.Instances(game_idx::obj_profile_delete).size(), 4u);
    EXPECT_EQ(GameHost::Var(game_script::Title(), "fade"), 1);
}

// The language button, clicked in English: Spanish, stored, the room restarts
// and the new button reads in Spanish.
TEST_F(TitleMenusTest, LanguageButtonSwitchesToSpanish) {
    ChooseEnglish();
    host.Step(90);
    auto buttons = host.Instances(game_idx::obj_language);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(GameHost::VarText(buttons[0], "str_label"), "Language/Idioma");
    EXPECT_EQ(GameHost::VarText(buttons[0], "str_language"), "English");
    EXPECT_EQ(GameHost::Var(buttons[0], "visible"), 1);
    EXPECT_STREQ(game_script::Global(game_idx::global_str_species_name, 0).text(), "Glow Fish");
    host.ClearLogs();
    // The pointer follows the mouse, which the English choice left elsewhere.
    const double bx = GameHost::Var(buttons[0], "x") + 2, by = GameHost::Var(buttons[0], "y") + 2;
    host.MouseMove(0, static_cast<int>(bx), static_cast<int>(by));
    PlaceCursor(bx, by);
    Click();
    EXPECT_EQ(host.Global("is_spanish"), 1);
    EXPECT_EQ(Settings().at("Info").at("lang"), "1");
    bool restarted = false;
    for (const auto& c : host.RoomCalls())
        if (c.function == "room_restart") restarted = true;
    EXPECT_TRUE(restarted);
    buttons = host.Instances(game_idx::obj_language);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(GameHost::VarText(buttons[0], "str_label"), "Idioma/Language");
    EXPECT_EQ(GameHost::VarText(buttons[0], "str_language"), "Español");
    EXPECT_EQ(GameHost::VarText(game_script::Title(), "str_quit_game"), "Salir");
    // The text tables are Spanish too.
    EXPECT_STREQ(game_script::Global(game_idx::global_str_species_name, 0).text(), "Pez resplandeciente");
    EXPECT_STREQ(game_script::Global(game_idx::global_str_tool_name, 6).text(), "Mochila propulsora");
}

// The settings file as the global controller reads it, and what the opening
// does with the language it gives.
TEST_F(TitleMenusTest, SettingsFileVariants) {
    const struct {
        const char* stored;  // null: no file
        double language;
    } cases[] = {{nullptr, -1}, {"1", 1}, {"0.5", 0}, {"7", 1}, {"-5", -1}};
    for (const auto& c : cases) {
        // Looked up each time: a room change may make the controller anew.
        CInstance* global = host.Instances(game_idx::obj_global).front();
        const fs::path file = host.GameSaveFolder() / "Voidtrekker_Temp";
        fs::remove(file);
        if (c.stored)
            std::ofstream(file, std::ios::binary)
                << game_script::Base64(std::string("[Info]\r\nlang=\"") + c.stored + "\"\r\n");
        lwl_Object_obj_global_Create_0(global, global);
        EXPECT_EQ(host.Global("is_spanish"), c.language) << (c.stored ? c.stored : "absent");
        host.SetGlobal("start", 1);
        host.GotoRoom(game_idx::rm_title);
        host.Step(5);
        ASSERT_NE(Intro(), nullptr);
        if (c.language == -1)
            EXPECT_EQ(GameHost::Var(Intro(), "alarm", 0), -2);
        else
            EXPECT_GT(GameHost::Var(Intro(), "alarm", 0), 50);
    }
}

using MenuCursorTest = TitleMenusTest;

// Each key moves the pointer 15 pixels while held; keys of one direction
// move it once.
TEST_F(MenuCursorTest, KeysMoveThePointer) {
    // The title's step moves the pointer by the keys held.
    const struct {
        int key;
        double dx, dy;
    } cases[] = {{37, -15, 0}, {65, -15, 0}, {100, -15, 0}, {39, 15, 0}, {68, 15, 0},  {102, 15, 0},
                 {38, 0, -15}, {87, 0, -15}, {104, 0, -15}, {40, 0, 15}, {83, 0, 15}, {98, 0, 15}};
    for (const auto& c : cases) {
        PlaceCursor(500, 300);
        host.KeyDown(c.key);
        host.Step(1);
        EXPECT_EQ(CursorX(), 500 + c.dx) << c.key;
        EXPECT_EQ(CursorY(), 300 + c.dy) << c.key;
        host.KeyUp(c.key);
        host.Step(1);
    }
    // W with the up arrow: one move. Left and right at x = 6: right wins.
    PlaceCursor(500, 300);
    host.KeyDown(87);
    host.KeyDown(38);
    host.Step(1);
    EXPECT_EQ(CursorY(), 285);
    host.KeyUp(87);
    host.KeyUp(38);
    PlaceCursor(6, 300);
    host.KeyDown(37);
    host.KeyDown(39);
    host.Step(1);
    EXPECT_EQ(CursorX(), 21);
    host.KeyUp(37);
    // The 6-pixel margin.
    const double w = host.Global("width");
    PlaceCursor(w - 10, 300);
    host.Step(1);
    EXPECT_EQ(CursorX(), w - 6);
}

TEST_F(MenuCursorTest, PadMovesThePointer) {
    const int pad = host.AttachPad();
    host.SetGlobal("gamepad_devices", 1);
    host.SetGlobal("input_mode", 0);
    host.Step(2);
    const struct {
        double lx, ly, rx;
        int button;
        double mode;
        double dx, dy;
        bool moves;
    } cases[] = {
        {0.2, 0.1, 0, -1, 0, 0, 0, false},      // inside the dead zone
        {0.3, 0.1, 0, -1, 0, 4.5, 1.5, true},   // its own deflection, not scaled back
        {1, 0, 0, game_test::kPadRight, 1, 15, 0, true},  // clamped to one step
        {1, 0, -1, -1, 0, 0, 0, true},          // right stick counts, sum is 0
        {0, 0, 0, game_test::kPadLeft, 0, 0, 0, false},   // d-pad only in gamepad mode
        {0, 0, 0, game_test::kPadLeft, 1, -15, 0, true},
    };
    for (const auto& c : cases) {
        host.SetPadAxis(pad, game_test::kPadLeftX, c.lx);
        host.SetPadAxis(pad, game_test::kPadLeftY, c.ly);
        host.SetPadAxis(pad, game_test::kPadRightX, c.rx);
        if (c.button >= 0) host.SetPadButton(pad, c.button, true);
        host.Step(1);
        // After the step: obj_input_mode switches to the pad in it.
        host.SetGlobal("input_mode", c.mode);
        PlaceCursor(500, 300);
        GameHost::SetVar(Cursor(), "xold", -1);
        Run(lwl_Script_scr_gamepad_mouse);
        EXPECT_NEAR(CursorX(), 500 + c.dx, 0.01) << c.lx << " " << c.rx << " " << c.button;
        EXPECT_NEAR(CursorY(), 300 + c.dy, 0.01) << c.lx << " " << c.rx << " " << c.button;
        EXPECT_EQ(GameHost::Var(Cursor(), "xold"), c.moves ? 500 : -1);
        EXPECT_EQ(GameHost::Var(game_script::Title(), "i"), 1);
        if (c.button >= 0) host.SetPadButton(pad, c.button, false);
    }
    // A pointer outside the margins is pulled back even when no pad moves.
    host.SetPadAxis(pad, game_test::kPadLeftX, 0);
    host.SetPadAxis(pad, game_test::kPadLeftY, 0);
    host.SetPadAxis(pad, game_test::kPadRightX, 0);
    host.Step(1);
    PlaceCursor(-40, 5000);
    Run(lwl_Script_scr_gamepad_mouse);
    EXPECT_EQ(CursorX(), 6);
    EXPECT_EQ(CursorY(), host.Global("height") - 6);
}

// The log book open over a menu stops both pointer scripts (no move, no
// clamp); outside the statistics room the menu parent does not consult it.
TEST_F(MenuCursorTest, OpenLogBookHoldsThePointer) {
    const double book = host.Call("instance_create", {0, 0, static_cast<double>(game_idx::obj_log_book)});
    CInstance* log = host.Find(static_cast<int32_t>(book));
    ASSERT_NE(log, nullptr);
    GameHost::SetVar(log, "logb", 1);
    host.KeyDown(39);
    host.Step(1);
    PlaceCursor(-40, 300);
    Run(lwl_Script_scr_keyboard_mouse);
    Run(lwl_Script_scr_gamepad_mouse);
    EXPECT_EQ(CursorX(), -40);
    GameHost::SetVar(log, "logb", 0);
    Run(lwl_Script_scr_keyboard_mouse);
    EXPECT_EQ(CursorX(), 6);  // moved to -25, then clamped
}

// The menu parent: hover follows the cursor, the cursor learns the lock, and
// leaving every item keeps its last value.
TEST_F(TitleMenusTest, MenuItemHoverFollowsTheCursor) {
    ChooseEnglish();
    host.Step(90);
    auto slots = host.Instances(game_idx::obj_profile);
    ASSERT_EQ(slots.size(), 4u);
    CInstance* item = slots[0];
    const double cx = (GameHost::Var(item, "bbox_left") + GameHost::Var(item, "bbox_right")) / 2;
    const double cy = (GameHost::Var(item, "bbox_top") + GameHost::Var(item, "bbox_bottom")) / 2;
    GameHost::SetVar(item, "lock", 0);
    // The pointer follows the mouse, which moves along with it.
    host.MouseMove(0, static_cast<int>(cx), static_cast<int>(cy));
    PlaceCursor(cx, cy);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(item, "mouse_on"), 1);
    EXPECT_EQ(GameHost::Var(Cursor(), "item_is_locked"), 0);
    GameHost::SetVar(item, "lock", 0.5);  // above 0 counts as locked
    PlaceCursor(cx, cy);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Cursor(), "item_is_locked"), 1);
    const double ex = host.Global("width") - 6, ey = host.Global("height") - 6;
    host.MouseMove(0, static_cast<int>(ex), static_cast<int>(ey));
    PlaceCursor(ex, ey);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(item, "mouse_on"), 0);
    EXPECT_EQ(GameHost::Var(Cursor(), "item_is_locked"), 1);
}

}  // namespace

}  // namespace title_menus_test
