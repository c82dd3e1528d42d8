// The settings room on the real game (1024 x 768, entered from the hub with
// slot 1): the main page, its credits and version text, the way back; the
// key page's caps and a mouse drag that binds a key; every option button as
// a table of values and the slot text it leaves; the defaults; the touch
// layout page with a touch screen (a Windows 8 tablet: os_type 9 with a
// touch screen reported).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/base64.h"
#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "platform/window_options.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/global_variables.h"
#include "world/variable_access.h"

namespace settings_screen_test {

namespace {

using game_test::GameHost;
using game_test::IniKeys;
namespace fs = std::filesystem;

constexpr int kLeft = 1;
constexpr int kEscape = 27;
constexpr int kSpace = 32;

// os_type answers a chosen platform while alive.
class OsTypeAs {
public:
    explicit OsTypeAs(int os) : m_row(BuiltInVariable_Find("os_type")) {
        s_os = os;
        m_saved = g_VariableTable.rows[m_row].getter;
        g_VariableTable.rows[m_row].getter = [](CInstance*, uint32_t, RValue* out) {
            *out = RValue_MakeReal(s_os);
            return true;
        };
    }
    ~OsTypeAs() { g_VariableTable.rows[m_row].getter = m_saved; }
    OsTypeAs(const OsTypeAs&) = delete;
    OsTypeAs& operator=(const OsTypeAs&) = delete;

private:
    static inline int s_os = 1;
    int32_t m_row;
    PFN_GetVariable m_saved;
};

// A built-in's function replaced while alive.
class Replace {
public:
    Replace(const char* name, TBuiltinFunction f) {
        int32_t id = -1;
        Function_Find(name, &id);
        Function_GetInfo(id, &m_record, &m_saved, nullptr, nullptr);
        m_record->function = f;
    }
    ~Replace() { m_record->function = m_saved; }
    Replace(const Replace&) = delete;
    Replace& operator=(const Replace&) = delete;

private:
    BuiltinFunction* m_record = nullptr;
    TBuiltinFunction m_saved = nullptr;
};

// The window's size as the display script reads it.
double g_window[2] = {1024, 768};
void WindowW(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(g_window[0]); }
void WindowH(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(g_window[1]); }

void AnswerOne(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(1); }

class SettingsScreenTest : public ::testing::Test {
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
        host.Step(1);
        ASSERT_EQ(host.Global("profile"), 1);
    }
    void TearDown() override {
        touch.clear();
        host.Stop();
    }
    // A Windows 8 tablet from here on: obj_input_mode reports a touch screen.
    void WithTouchScreen() {
        touch.push_back(std::make_unique<Replace>("win8_device_touchscreen_available", AnswerOne));
        os = std::make_unique<OsTypeAs>(9);
    }
    void EnterSettings() {
        host.GotoRoom(game_idx::rm_settings);
        host.Step(1);
        ASSERT_EQ(host.Room(), game_idx::rm_settings);
    }
    CInstance* One(int32_t object) const {
        auto v = host.Instances(object, false, true);
        return v.empty() ? nullptr : v.front();
    }
    CInstance* Control() const { return One(game_idx::obj_settings_control); }
    // The instances of a kind (inactive ones too) in creation order.
    std::vector<CInstance*> ById(int32_t object) const {
        auto v = host.Instances(object, false, true);
        std::sort(v.begin(), v.end(), [](CInstance* a, CInstance* b) { return GameHost::Var(a, "id") < GameHost::Var(b, "id"); });
        return v;
    }
    // The mouse moved there (the pointer follows), then a left click.
    void ClickAt(double x, double y) {
        host.MouseMove(0, static_cast<int>(x), static_cast<int>(y));
        host.Step(1);
        host.MouseButton(0, kLeft, true);
        host.Step(1);
        host.MouseButton(0, kLeft, false);
        host.Step(1);
    }
    IniKeys Slot() const { return GameHost::DecodeSaveFile(host.GameSaveFolder() / "Voidtrekker_Save_1"); }
    std::string SlotOption(const std::string& key) const {
        const IniKeys keys = Slot();
        auto s = keys.find("options");
        if (s == keys.end() || s->second.find(key) == s->second.end()) return "<none>";
        return s->second.at(key);
    }
    static std::string GlobalText(int32_t slot, int32_t index) {
        const lwl::Value v = game_script::Global(slot, index);
        return v.text() != nullptr ? v.text() : "";
    }
    static double GlobalReal(int32_t slot, int32_t index) { return game_script::Global(slot, index).real(); }
    bool Drawn(const std::string& function, const std::string& text) const {
        for (const auto& d : host.Draws(function))
            if (d.text == text) return true;
        return false;
    }
    std::vector<int> Gotos() const {
        std::vector<int> rooms;
        for (const auto& c : host.RoomCalls())
            if (c.function == "room_goto" && !c.args.empty()) rooms.push_back(static_cast<int>(c.args[0]));
        return rooms;
    }

    GameHost host;
    std::vector<std::unique_ptr<Replace>> touch;
    std::unique_ptr<OsTypeAs> os;
};

TEST_F(SettingsScreenTest, MainPageCreditsVersionAndBack) {
    host.ClearLogs();
    EnterSettings();
    CInstance* c = Control();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(GameHost::Var(c, "touch"), 0);
    EXPECT_EQ(GameHost::Var(c, "keyboard"), 0);
    EXPECT_EQ(GameHost::Var(c, "page"), 1);
    EXPECT_TRUE(Drawn("draw_text", "Settings"));
    EXPECT_TRUE(Drawn("draw_text", "V5.6.0 64-BIT"));
    EXPECT_FALSE(host.Draws("draw_text_ext_transformed").empty());
    // Without a touch screen the touch buttons are gone; the column closed up
    // under the gear button.
    EXPECT_TRUE(host.Instances(game_idx::obj_set_touch).empty());
    EXPECT_TRUE(host.Instances(game_idx::obj_touch_alpha).empty());
    const double gearY = GameHost::Var(One(game_idx::obj_gear_setting), "y");
    EXPECT_EQ(GameHost::Var(One(game_idx::obj_key_setup), "y"), gearY + 48);
    EXPECT_EQ(GameHost::Var(One(game_idx::obj_default), "y"), gearY + 6 * 48);
    // The credits: page 2 after 150 steps, 3 after 300, then 1 again.
    host.Step(148);
    EXPECT_EQ(GameHost::Var(c, "page"), 1);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(c, "page"), 2);
    host.Step(150);
    EXPECT_EQ(GameHost::Var(c, "page"), 3);
    host.Step(150);
    EXPECT_EQ(GameHost::Var(c, "page"), 1);
    // Escape: the hub two steps after its release.
    host.ClearLogs();
    host.KeyDown(kEscape);
    host.Step(1);
    host.KeyUp(kEscape);
    host.Step(1);  // released: alarm 1 at 2
    host.Step(1);
    EXPECT_TRUE(Gotos().empty());
    host.Step(1);
    EXPECT_EQ(Gotos(), std::vector<int>{game_idx::rm_space});
    EXPECT_EQ(host.Room(), game_idx::rm_space);
}

// The window manager's own full-screen action and its way back, wherever the
// player is, are stored in the slot's fullscreen option within a step, as
// the settings page's button stores its switch; the game's own switches
// (here the slot loaded on the title) write nothing.
TEST_F(SettingsScreenTest, TheWindowManagersSwitchIsStoredWhereverThePlayerIs) {
    const struct {
        const char* where;
        int32_t room;
    } places[] = {{"hub", game_idx::rm_space},         {"planet 1", game_idx::rm_planet_1},
                  {"store", game_idx::rm_store},       {"settings", game_idx::rm_settings},
                  {"statistics", game_idx::rm_statistics}};
    for (const auto& p : places) {
        for (int k = 0; k < 2; ++k) {
            const bool on = host.Call("window_get_fullscreen") < 0.5;
            SCOPED_TRACE(std::string(p.where) + (on ? ": full screen" : ": a window"));
            if (host.Room() != p.room) {
                host.GotoRoom(p.room);
                host.Step(2);
            }
            ASSERT_EQ(host.Room(), p.room);
            Shell_WindowManagerFullScreen(on);
            host.Step(1);
            EXPECT_EQ(host.Call("window_get_fullscreen"), on ? 1 : 0);
            EXPECT_EQ(SlotOption("fullscreen"), on ? "1" : "0");
        }
    }
    // Slot 2 has no file: loading it on the title (from a window) asks for
    // its full-screen default and writes nothing, in it or in slot 1.
    Shell_WindowManagerFullScreen(false);
    host.Step(1);
    ASSERT_EQ(SlotOption("fullscreen"), "0");
    const std::string ini = "[Info]\r\nlang=\"0\"\r\nlast_save=\"2\"\r\n";
    std::string text(4 * ((ini.size() + 2) / 3) + 1, '\0');
    Base64_Encode(ini.data(), static_cast<int32_t>(ini.size()), text.data());
    std::ofstream(host.GameSaveFolder() / "Voidtrekker_Temp", std::ios::binary) << text.c_str();
    host.SetGlobal("start", 1);
    host.GotoRoom(game_idx::rm_title);
    host.Step(3);
    EXPECT_EQ(host.Global("profile"), 2);
    EXPECT_EQ(host.Call("window_get_fullscreen"), 1);
    EXPECT_FALSE(fs::exists(host.GameSaveFolder() / "Voidtrekker_Save_2"));
    EXPECT_EQ(SlotOption("fullscreen"), "0");
    host.Call("window_set_fullscreen", {0});
    host.Step(1);
}

// From a page, the back key only closes the page; both open: touch first.
TEST_F(SettingsScreenTest, BackClosesPagesFirst) {
    EnterSettings();
    GameHost::SetVar(Control(), "touch", 1);
    GameHost::SetVar(Control(), "keyboard", 1);
    host.PressKey(kEscape);
    host.Step(3);
    EXPECT_EQ(GameHost::Var(Control(), "touch"), 0);
    EXPECT_EQ(GameHost::Var(Control(), "keyboard"), 1);
    host.PressKey(kEscape);
    host.Step(3);
    EXPECT_EQ(GameHost::Var(Control(), "keyboard"), 0);
    EXPECT_EQ(host.Room(), game_idx::rm_settings);
}

TEST_F(SettingsScreenTest, KeyPageDragBindsAKey) {
    EnterSettings();
    // The caps and rows, labelled by their creation code in room order.
    std::vector<std::string> caps, rows;
    for (CInstance* k : ById(game_idx::obj_key_option)) caps.push_back(GameHost::VarText(k, "but_id"));
    for (CInstance* r : ById(game_idx::obj_keyboard_act)) rows.push_back(GameHost::VarText(r, "but_id"));
    EXPECT_EQ(caps, (std::vector<std::string>{"B", "C", "E", "F", "G", "H", "I", "J", "L", "M", "N", "O", "P",
                                              "Q", "T", "R", "U", "V", "X", "Y", "Z", "K", "SPACE", "SHIFT",
                                              "CONTROL"}));
    EXPECT_EQ(rows, (std::vector<std::string>{"Interact", "Use#Tool", "Gear Menu"}));
    // Closed page: rows and caps are inactive; the option buttons active.
    for (CInstance* k : host.Instances(game_idx::obj_key_option, false, true)) EXPECT_FALSE(GameHost::Active(k));
    EXPECT_TRUE(GameHost::Active(One(game_idx::obj_music)));

    GameHost::SetVar(Control(), "keyboard", 1);
    host.Step(2);
    EXPECT_FALSE(GameHost::Active(One(game_idx::obj_music)));
    CInstance* interact = ById(game_idx::obj_keyboard_act)[0];
    CInstance* b = ById(game_idx::obj_key_option)[0];
    CInstance* x = ById(game_idx::obj_key_option)[18];
    ASSERT_EQ(GameHost::VarText(x, "but_id"), "X");
    // "X" (the default interact key) sits in the interact row's key slot.
    EXPECT_EQ(GameHost::Var(x, "x"), GameHost::Var(interact, "x") + 82);
    EXPECT_EQ(GameHost::Var(x, "placed"), 1);

    // Press on "B", drag it onto the row, hold.
    const double bx = GameHost::Var(b, "x") + 16, by = GameHost::Var(b, "y") + 16;
    host.MouseMove(0, static_cast<int>(bx), static_cast<int>(by));
    host.Step(1);
    host.MouseButton(0, kLeft, true);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(b, "held"), 1);
    EXPECT_EQ(GameHost::Var(Control(), "held"), 1);
    host.MouseMove(0, static_cast<int>(GameHost::Var(interact, "x") + 100),
                   static_cast<int>(GameHost::Var(interact, "y") + 20));
    host.Step(2);
    host.MouseButton(0, kLeft, false);
    host.Step(1);
    EXPECT_EQ(GlobalReal(game_idx::global_key_interact, 0), 66);
    EXPECT_EQ(GlobalText(game_idx::global_key_interact, 1), "B");
    EXPECT_EQ(SlotOption("key_interact0"), "66");
    EXPECT_EQ(SlotOption("key_interact1"), "B");
    EXPECT_EQ(GameHost::Var(b, "placed"), 1);
    EXPECT_EQ(GameHost::Var(b, "x"), GameHost::Var(interact, "x") + 82);
    EXPECT_EQ(GameHost::Var(x, "placed"), 0);
    EXPECT_EQ(GameHost::Var(x, "x"), GameHost::Var(x, "xstart"));
    EXPECT_EQ(GameHost::Var(x, "y"), GameHost::Var(x, "ystart"));
    EXPECT_EQ(GameHost::Var(Control(), "held"), 0);
}

// Without a chosen slot the caps bind but write no file.
TEST_F(SettingsScreenTest, NoSlotFileBeforeASlotIsChosen) {
    for (double p : {0.0, 5.0, 1.5}) {
        host.SetGlobal("profile", p);
        EnterSettings();
        GameHost::SetVar(Control(), "keyboard", 1);
        host.Step(3);
        host.GotoRoom(game_idx::rm_space);
        host.Step(1);
    }
    for (const auto& e : fs::directory_iterator(host.GameSaveFolder()))
        EXPECT_EQ(e.path().filename().string().rfind("Voidtrekker_Save_", 0) == 0 &&
                      e.path().filename() != "Voidtrekker_Save_1",
                  false)
            << e.path();
    EXPECT_FALSE(fs::exists(host.GameSaveFolder() / "Voidtrekker_Save_"));
    EXPECT_FALSE(fs::exists(host.GameSaveFolder() / "Voidtrekker_Save_0"));
}

// Each option button: start value -> next value, the slot text after it.
TEST_F(SettingsScreenTest, OptionButtonsStepTheirSettings) {
    WithTouchScreen();
    host.Step(1);
    EnterSettings();
    host.Step(1);
    struct Case {
        int object;
        const char* global;
        double start, next;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {game_idx::obj_touch_alpha, "touch_alpha", 0.5, 0.75, "touch_alpha", "0.75"},
        {game_idx::obj_touch_alpha, "touch_alpha", 1, 0.25, "touch_alpha", "0.25"},
        {game_idx::obj_touch_alpha, "touch_alpha", 0.333, 0.333, "touch_alpha", "0.33"},
        {game_idx::obj_touch_size, "touch_size", 1.75, 2, "touch_size", "2"},
        {game_idx::obj_touch_size, "touch_size", 2.25, 1, "touch_size", "1"},
        {game_idx::obj_touch_size, "touch_size", 1.1, 1.1, "touch_size", "1.10"},
        {game_idx::obj_music, "music", 0.75, 1, "music_volume", "1"},
        {game_idx::obj_music, "music", 1, 0, "music_volume", "0"},
        {game_idx::obj_music, "music", 0, 0.25, "music_volume", "0.25"},
        {game_idx::obj_music, "music", 0.9, 1, "music_volume", "1"},
        {game_idx::obj_sound_volume, "fx_volume", 1, 0, "fx_volume", "0"},
        {game_idx::obj_sound_volume, "fx_volume", 0, 0.25, "fx_volume", "0.25"},
        {game_idx::obj_sound_volume, "fx_volume", 0.6, 0.6, "fx_volume", "0.60"},
        {game_idx::obj_voice_volume, "voice_volume", 0.25, 0.5, "voice_volume", "0.50"},
        {game_idx::obj_voice_volume, "voice_volume", 1, 0, "voice_volume", "0"},
        {game_idx::obj_gear_setting, "opt_gear", 1, 0, "gear_mode", "0"},
        {game_idx::obj_gear_setting, "opt_gear", 0, 1, "gear_mode", "1"},
        {game_idx::obj_gear_setting, "opt_gear", 2, 1, "gear_mode", "1"},
    };
    for (const Case& c : cases) {
        CInstance* button = One(c.object);
        ASSERT_NE(button, nullptr) << c.object;
        host.SetGlobal(c.global, c.start);
        ClickAt(GameHost::Var(button, "x") + 20, GameHost::Var(button, "y") + 20);
        EXPECT_NEAR(host.Global(c.global), c.next, 1e-9) << c.global << " from " << c.start;
        EXPECT_EQ(SlotOption(c.key), c.text) << c.global << " from " << c.start;
    }
    // The key-setup and touch buttons open their pages.
    ClickAt(GameHost::Var(One(game_idx::obj_key_setup), "x") + 20, GameHost::Var(One(game_idx::obj_key_setup), "y") + 20);
    EXPECT_EQ(GameHost::Var(Control(), "keyboard"), 1);
}

// A confirm release over a button and a mouse press on it in one frame: two steps.
TEST_F(SettingsScreenTest, ConfirmAndPressInOneFrameMoveTwice) {
    EnterSettings();
    CInstance* music = One(game_idx::obj_music);
    const double mx = GameHost::Var(music, "x") + 20, my = GameHost::Var(music, "y") + 20;
    host.MouseMove(0, static_cast<int>(mx), static_cast<int>(my));
    host.Step(1);
    host.SetGlobal("music", 0.25);
    host.KeyDown(kSpace);
    host.Step(1);
    host.KeyUp(kSpace);
    host.MouseButton(0, kLeft, true);
    host.Step(1);
    host.MouseButton(0, kLeft, false);
    EXPECT_EQ(host.Global("music"), 0.75);
    EXPECT_EQ(SlotOption("music_volume"), "0.75");
}

// Defaults: touch size by the window, the file's "options" keys in order.
TEST_F(SettingsScreenTest, DefaultsRestoreEverything) {
    const struct {
        int w, h;
        double size;
        const char* text;
    } windows[] = {{1280, 800, 1.75, "1.75"}, {1920, 1080, 2, "2"}};
    for (const auto& win : windows) {
        EnterSettings();
        host.SetGlobal("music", 0.5);
        host.SetGlobal("fx_volume", 0.25);
        host.SetGlobal("opt_gear", 1);
        host.SetGlobal("left_touch_x", 0.5);
        // A slot file made afresh holds only the defaults, in their order.
        fs::remove(host.GameSaveFolder() / "Voidtrekker_Save_1");
        CInstance* d = One(game_idx::obj_default);
        // Chosen by the confirm key: its step runs before the controller's
        // end step lays the screen out for the new window size.
        host.MouseMove(0, static_cast<int>(GameHost::Var(d, "x") + 20), static_cast<int>(GameHost::Var(d, "y") + 20));
        host.Step(1);
        host.KeyDown(kSpace);
        host.Step(1);
        host.KeyUp(kSpace);
        {
            // The display script reads this window size in the release's frame.
            g_window[0] = win.w;
            g_window[1] = win.h;
            Replace fakeW("window_get_width", WindowW), fakeH("window_get_height", WindowH);
            host.Step(1);
        }
        host.Step(1);
        EXPECT_EQ(host.Global("touch_size"), win.size);
        EXPECT_EQ(SlotOption("touch_size"), win.text);
        EXPECT_EQ(host.Global("music"), 1);
        EXPECT_EQ(host.Global("fx_volume"), 1);
        EXPECT_EQ(host.Global("opt_gear"), 0);
        EXPECT_EQ(host.Global("left_touch_x"), 0.04);
        EXPECT_EQ(GlobalReal(game_idx::global_key_gear_menu, 0), 32);
        EXPECT_EQ(GlobalText(game_idx::global_key_gear_menu, 1), "SPACE");
    }
    const std::vector<std::string> order = {
        "touch_size", "music_volume", "fx_volume", "touch_alpha", "gear_mode", "voice_volume", "key_use0",
        "key_interact0", "key_gear_menu0", "key_use1", "key_interact1", "key_gear_menu1", "left_touch_x",
        "left_touch_y", "right_touch_x", "right_touch_y", "up_touch_x", "up_touch_y", "down_touch_x",
        "down_touch_y", "use_touch_x", "use_touch_y", "interact_touch_x", "interact_touch_y", "fullscreen"};
    // The slot's text: the options section's keys, written in the table's order.
    const std::string line = game_script::ReadBytes(host.GameSaveFolder() / "Voidtrekker_Save_1");
    std::string text(line.size() + 1, '\0');
    text.resize(static_cast<size_t>(std::max(0, Base64_Decode(line.c_str(), static_cast<int32_t>(text.size()),
                                                              text.data(), false))));
    std::vector<std::string> written;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        const size_t eq = l.find('=');
        if (eq != std::string::npos) written.push_back(l.substr(0, eq));
    }
    // The INI writer puts each new key at the top of its section, so the
    // text lists them last written first.
    EXPECT_EQ(written, std::vector<std::string>(order.rbegin(), order.rend())) << text;
    EXPECT_EQ(SlotOption("key_use0"), "90");
    EXPECT_EQ(SlotOption("key_interact1"), "X");
    EXPECT_EQ(SlotOption("interact_touch_y"), "0.35");
}

// With a touch screen, the left button follows a held pointer, snapped to 4
// pixels; the slot keeps two decimals.
TEST_F(SettingsScreenTest, TouchPageDragsTheLeftButton) {
    WithTouchScreen();
    EnterSettings();
    EXPECT_EQ(host.Global("touchscreen_is_connected"), 1);
    host.SetGlobal("touch_size", 1);
    host.SetGlobal("left_touch_x", 0.04);
    host.SetGlobal("left_touch_y", 0.83);
    GameHost::SetVar(Control(), "touch", 1);
    host.Step(1);
    const double w = host.Global("width"), h = host.Global("height");
    // Press on the left button's box, then move to (93, 200): the corner is
    // 53 -> 52 and 175 -> 176 pixels.
    host.MouseMove(0, static_cast<int>(0.04 * w + 30), static_cast<int>(0.83 * h + 20));
    host.MouseButton(0, kLeft, true);
    host.Step(2);
    EXPECT_EQ(host.Global("input_mode"), 2);
    host.MouseMove(0, 93, 200);
    host.Step(2);
    EXPECT_NEAR(host.Global("left_touch_x"), 52.0 / w, 1e-12);
    EXPECT_NEAR(host.Global("left_touch_y"), 176.0 / h, 1e-12);
    EXPECT_EQ(GameHost::Var(Control(), "was_held_down"), 0);
    EXPECT_EQ(GameHost::Var(Control(), "move"), 0);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(SlotOption("left_touch_x"), "0.05");
    host.MouseButton(0, kLeft, false);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Control(), "was_held_down"), -1);
}

// The three pages as the window shows them, kept as screenshots/settings_*.png
// in the working folder for a person to look at (with a touch screen, so
// every option button and the touch page are there).
TEST_F(SettingsScreenTest, PagesScreenshots) {
    WithTouchScreen();
    // A window rather than full screen (the slot's default); left-aligned
    // text, as the title leaves it once a language is chosen (the first
    // run's language box leaves it centred).
    host.Call("window_set_fullscreen", {0});
    host.Call("draw_set_halign", {0});
    host.Step(1);
    EnterSettings();
    host.MouseMove(0, 140, 190);
    host.Step(3);
    const fs::path out = fs::current_path() / "screenshots";
    fs::create_directories(out);
    auto keep = [&](const char* name) {
        const std::string file = std::string(name) + ".png";
        int32_t id = -1;
        BuiltinFunction* record = nullptr;
        TBuiltinFunction fn = nullptr;
        ASSERT_TRUE(Function_Find("screen_save", &id));
        Function_GetInfo(id, &record, &fn, nullptr, nullptr);
        lwl::Value arg(file.c_str());
        RValue result = RValue_MakeReal(0);
        fn(&result, nullptr, nullptr, 1, arg.ptr());
        const fs::path saved = host.GameSaveFolder() / file;
        ASSERT_TRUE(fs::exists(saved)) << saved;
        fs::copy_file(saved, out / file, fs::copy_options::overwrite_existing);
        EXPECT_GT(fs::file_size(out / file), 1000u);
    };
    keep("settings_main");
    GameHost::SetVar(Control(), "keyboard", 1);
    host.Step(3);
    keep("settings_keys");
    GameHost::SetVar(Control(), "keyboard", 0);
    GameHost::SetVar(Control(), "touch", 1);
    host.Step(3);
    keep("settings_touch");
}

}  // namespace

}  // namespace settings_screen_test
