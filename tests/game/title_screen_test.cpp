// The title screen on the real game from room 0 (1024 x 768, GUI pixels
// equal to window pixels, no settings
// file, English chosen in the language box): the fade in after the intro,
// the quit control's mouse bounds and the end of the game a step after a
// click, the asteroid ring on path 1 and its re-placement when the screen
// size changes (and the estimate it starts from, by window size), the layout
// following a window resize, the music and full-screen alarms, the quit
// control's button or Escape hint by input kind, and the touch keys' layout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"

RValue* lwl_Script_scr_remap_gamepads(CInstance*, CInstance*, RValue*, int32_t, RValue**);
void lwl_Object_obj_title_Alarm_1(CInstance*, CInstance*);
void lwl_Object_obj_title_Alarm_2(CInstance*, CInstance*);
void lwl_Object_obj_title_Alarm_3(CInstance*, CInstance*);
void lwl_Object_obj_title_Draw_64(CInstance*, CInstance*);

namespace title_screen_test {

namespace {

using game_test::GameHost;

constexpr int kLeft = 1;
// image_alpha is kept in single precision: twenty steps of 0.05 read back
// as 1 + 2^-23.
constexpr double kAlphaTolerance = 1e-6;

class TitleScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::Options o;
        o.width = 1024;
        o.height = 768;
        ASSERT_TRUE(host.Start(o));
        // rm_setup's Game Start has asked for the title.
        bool fromSetup = false;
        for (const auto& r : host.RoomCalls())
            if (r.room == game_idx::rm_setup && !r.args.empty() && r.args[0] == game_idx::rm_title) fromSetup = true;
        EXPECT_TRUE(fromSetup);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        // The pads' layout arrays that the confirm input reads, matched once
        // more here as obj_input_mode does at every begin step.
        host.Step(2);
        game_script::Run(lwl_Script_scr_remap_gamepads, {}, game_script::Title());
        ASSERT_EQ(host.Global("width"), 1024);
        ASSERT_EQ(host.Global("height"), 768);
    }
    void TearDown() override {
        if (host.Running()) {
            host.Call("window_set_fullscreen", {0});
            host.Step();
        }
        host.Stop();
    }
    CInstance* Title() const { return host.Instances(game_idx::obj_title).front(); }
    CInstance* Cursor() const { return host.Instances(game_idx::obj_mouse).front(); }
    void Click(double x, double y) {
        host.MouseMove(0, static_cast<int>(x), static_cast<int>(y));
        host.MouseButton(0, kLeft, true);
        host.Step(1);
        host.MouseButton(0, kLeft, false);
        host.Step(1);
    }
    // English from the first-run language box; the title starts again.
    void ChooseEnglish() {
        const double w = host.Global("width"), h = host.Global("height");
        GameHost::SetVar(Cursor(), "x", w / 2 - 50);
        GameHost::SetVar(Cursor(), "y", h / 2 + 10);
        Click(w / 2 - 50, h / 2 + 10);
        ASSERT_EQ(host.Global("is_spanish"), 0);
        host.Step(1);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
    }
    int Logos() const {
        int n = 0;
        for (const auto& d : host.Draws("draw_sprite_ext"))
            if (d.sprite == 1 && d.object == game_idx::obj_title) ++n;
        return n;
    }
    CInstance* Rock(double n) const {
        for (CInstance* r : host.Instances(game_idx::obj_astroids))
            if (GameHost::Var(r, "number") == n) return r;
        return nullptr;
    }
    // Resizes the window and steps until the game's screen size follows
    // (the window is seen from the next frame); false if it never does.
    // The title's first start asks for full screen (a new slot's option);
    // a windowed game is needed for the window's size to matter.
    bool ResizeTo(int ww, int wh) {
        host.Call("window_set_fullscreen", {0});
        const double w = host.Global("width"), h = host.Global("height");
        host.SetWindowSize(ww, wh);
        for (int k = 0; k < 4; ++k) {
            host.ClearLogs();
            host.Step(1);
            if (host.Global("width") != w || host.Global("height") != h) return true;
        }
        return false;
    }
    bool Ended() const {
        for (const auto& r : host.RoomCalls())
            if (r.function == "game_end") return true;
        return !host.Running();
    }
    GameHost host;
};

// Once the intro sets the title's fade, 19 steps leave it hidden and the
// 20th shows logo and caption at full strength.
TEST_F(TitleScreenTest, TitleFadesInTwentyStepsAfterTheIntro) {
    ChooseEnglish();
    int guard = 0;
    while (GameHost::Var(Title(), "fade") != 1 && guard++ < 300) host.Step(1);
    ASSERT_EQ(GameHost::Var(Title(), "fade"), 1);
    EXPECT_LT(GameHost::Var(Title(), "image_alpha"), 0.06);
    host.ClearLogs();
    host.Step(19);
    EXPECT_EQ(Logos(), 0);
    EXPECT_LT(GameHost::Var(Title(), "image_alpha"), 1 - kAlphaTolerance);
    host.ClearLogs();
    host.Step(1);
    EXPECT_EQ(Logos(), 1);
    EXPECT_NEAR(GameHost::Var(Title(), "image_alpha"), 1, kAlphaTolerance);
    bool caption = false;
    for (const auto& d : host.Draws("draw_text"))
        if (d.text == "- Select Save File -") caption = true;
    EXPECT_TRUE(caption);
    // Not raised further.
    host.Step(5);
    EXPECT_NEAR(GameHost::Var(Title(), "image_alpha"), 1, kAlphaTolerance);
    // The overlay covers the screen with a pixel to spare.
    const auto over = host.Draws("draw_sprite_ext");
    bool overlay = false;
    for (const auto& d : over)
        if (d.sprite == 105) {
            overlay = true;
            EXPECT_DOUBLE_EQ(d.x, 1024 / 2.0);
            EXPECT_DOUBLE_EQ(d.xscale, 1026 / 64.0);
            EXPECT_DOUBLE_EQ(d.yscale, 770 / 64.0);
        }
    EXPECT_TRUE(overlay);
}

// The quit button: a release on its top row 83 px above the bottom misses
// (the mouse bound is exclusive; the pad's is 85), one inside ends the game
// a step later.
TEST_F(TitleScreenTest, ClickInTheQuitBoxEndsTheGameOneStepLater) {
    ChooseEnglish();
    // The cursor in mouse mode (the cursor object keeps it once it runs).
    GameHost::SetVar(Cursor(), "mouse_mode", 0);
    host.Step(2);
    const double w = host.Global("width"), h = host.Global("height");
    host.ClearLogs();
    bool plate = false;
    host.Step(1);
    for (const auto& d : host.Draws("draw_sprite"))
        if (d.sprite == 5 && d.x == w - 220 && d.y == h - 83) plate = true;
    EXPECT_TRUE(plate);
    const double misses[][2] = {{w - 100, h - 83}, {w - 100, h - 84}, {w - 220, h - 50},
                                {w - 70, h - 50}, {w - 100, h - 33}};
    for (const auto& m : misses) {
        Click(m[0], m[1]);
        host.Step(1);
        EXPECT_FALSE(Ended()) << m[0] << "," << m[1];
        EXPECT_LE(GameHost::Var(Title(), "alarm", 0), 0) << m[0] << "," << m[1];
    }
    host.MouseMove(0, static_cast<int>(w - 100), static_cast<int>(h - 50));
    host.MouseButton(0, kLeft, true);
    host.Step(1);
    host.MouseButton(0, kLeft, false);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Title(), "alarm", 0), 1);
    EXPECT_FALSE(Ended());
    host.Step(1);
    EXPECT_TRUE(Ended());
}

// Ten asteroids, numbers 0 to 9, on path 1 at their tenths; the estimate
// equals the screen at 1024 x 768 so the first path stays (230 px right of
// the centre); a new screen size re-places all ten from 250 px right.
TEST_F(TitleScreenTest, AsteroidsRunAlongTheRingAndFollowTheScreenSize) {
    const auto rocks = host.Instances(game_idx::obj_astroids);
    ASSERT_EQ(rocks.size(), 10u);
    // Numbers 0 to 9 in creation order (ascending instance ids).
    for (CInstance* a : rocks) {
        for (CInstance* b : rocks) {
            if (GameHost::Var(a, "id") < GameHost::Var(b, "id")) {
                EXPECT_LT(GameHost::Var(a, "number"), GameHost::Var(b, "number"));
            }
        }
    }
    double sum = 0;
    for (CInstance* r : rocks) sum += GameHost::Var(r, "number");
    EXPECT_EQ(sum, 45);
    double w = host.Global("width"), h = host.Global("height");
    EXPECT_EQ(GameHost::Var(rocks[0], "width_cur"), w);
    // One frame of the asteroid sprite each, all ten different frames.
    EXPECT_GE(host.Call("sprite_get_number", {game_idx::spr_asteroid}), 10);
    for (CInstance* r : rocks) {
        EXPECT_EQ(GameHost::Var(r, "image_index"), GameHost::Var(r, "number"));
        EXPECT_EQ(GameHost::Var(r, "sprite_index"), game_idx::spr_asteroid);
    }
    for (CInstance* r : rocks) {
        EXPECT_EQ(GameHost::Var(r, "path_index"), 1);
        EXPECT_NEAR(GameHost::Var(r, "path_position"), GameHost::Var(r, "number") / 10, 0.02);
    }
    ASSERT_NE(Rock(0), nullptr);
    EXPECT_NEAR(GameHost::Var(Rock(0), "x"), w / 2 + 230, 3.5);
    EXPECT_NEAR(GameHost::Var(Rock(0), "y"), h / 2, 3.5);
    const double before = GameHost::Var(rocks[3], "path_position");
    host.Step(10);
    EXPECT_GT(GameHost::Var(rocks[3], "path_position"), before);

    ASSERT_TRUE(ResizeTo(600, 800));
    w = host.Global("width");
    h = host.Global("height");
    for (CInstance* r : rocks) {
        EXPECT_EQ(GameHost::Var(r, "width_cur"), w);
        EXPECT_EQ(GameHost::Var(r, "height_cur"), h);
        EXPECT_NEAR(GameHost::Var(r, "path_position"), GameHost::Var(r, "number") / 10, 1e-6);
    }
    EXPECT_NEAR(GameHost::Var(Rock(0), "x"), w / 2 + 250, 1e-3);
    EXPECT_NEAR(GameHost::Var(Rock(0), "y"), h / 2, 1e-3);
    EXPECT_EQ(GameHost::Var(Rock(0), "image_alpha"), GameHost::Var(Title(), "image_alpha"));
    // Depth by height on the screen: below the middle line in front.
    host.Step(1);
    for (CInstance* r : rocks)
        EXPECT_NEAR(GameHost::Var(r, "depth"), h / 2 - GameHost::Var(r, "y"), 1e-3) << GameHost::Var(r, "number");
}

// A window resized to another shape lays the title out again: view 0, the
// anchor, the cursor at the centre, the overlay stretched over the new size.
TEST_F(TitleScreenTest, LayoutFollowsAWindowResize) {
    EXPECT_EQ(GameHost::Var(Title(), "x"), 512);
    EXPECT_EQ(GameHost::Var(Title(), "y"), 384);
    EXPECT_EQ(GameHost::Var(Title(), "room_started"), 1);
    GameHost::SetVar(Cursor(), "x", 100);
    GameHost::SetVar(Cursor(), "y", 100);
    ASSERT_TRUE(ResizeTo(600, 800));
    const double w = host.Global("width"), h = host.Global("height");
    ASSERT_GT(h, w);  // portrait now
    EXPECT_DOUBLE_EQ(GameHost::Var(Title(), "orient"), h / w);
    EXPECT_EQ(GameHost::Var(Title(), "x"), w / 2);
    EXPECT_EQ(GameHost::Var(Title(), "y"), h > 650 ? h / 2 : h - 325);
    EXPECT_EQ(GameHost::Var(Title(), "view_wport", 0), w);
    EXPECT_EQ(GameHost::Var(Title(), "view_hview", 0), h);
    EXPECT_EQ(GameHost::Var(Cursor(), "x"), w / 2);
    EXPECT_EQ(GameHost::Var(Cursor(), "y"), h / 2);
    bool overlay = false;
    for (const auto& d : host.Draws("draw_sprite_ext"))
        if (d.sprite == 105) {
            overlay = true;
            EXPECT_DOUBLE_EQ(d.x, w / 2);
            EXPECT_DOUBLE_EQ(d.y, h / 2);
            EXPECT_DOUBLE_EQ(d.xscale, (w + 2) / 64);
            EXPECT_DOUBLE_EQ(d.yscale, (h + 2) / 64);
        }
    EXPECT_TRUE(overlay);
}

}  // namespace


namespace {

// A pad's first face button counts while the cursor is over the button,
// whose top bound for the pad is 85 px above the bottom: at 84 px (where a
// mouse release misses) the press arms alarm 0 and the game ends a step later.
TEST_F(TitleScreenTest, PadPressWithTheCursorOverTheQuitButton) {
    ChooseEnglish();
    GameHost::SetVar(Cursor(), "mouse_mode", 0);
    const int pad = host.AttachPad();
    host.SetGlobal("gamepad_devices", 1);
    host.Step(2);
    game_script::Run(lwl_Script_scr_remap_gamepads, {}, game_script::Title());
    const double w = host.Global("width"), h = host.Global("height");
    // Elsewhere the press does nothing.
    GameHost::SetVar(Cursor(), "x", w - 100);
    GameHost::SetVar(Cursor(), "y", h - 86);
    host.SetPadButton(pad, game_test::kPadA, true);
    host.Step(1);
    host.SetPadButton(pad, game_test::kPadA, false);
    host.Step(2);
    EXPECT_FALSE(Ended());
    GameHost::SetVar(Cursor(), "x", w - 100);
    GameHost::SetVar(Cursor(), "y", h - 84);
    host.SetPadButton(pad, game_test::kPadA, true);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Title(), "alarm", 0), 1);
    EXPECT_EQ(GameHost::Var(Cursor(), "button_hover"), 1);
    EXPECT_FALSE(Ended());
    host.Step(1);
    EXPECT_TRUE(Ended());
}

}  // namespace

namespace {

// The title's music alarms: 2 starts the title music (gain, then a looping
// play) unless it plays; 3 does the same and stops the end-of-game music;
// with the music off neither starts or stops anything.
TEST_F(TitleScreenTest, MusicAlarms) {
    const struct {
        const char* what;
        int alarm;
        double music;
        bool introPlaying, finishPlaying;
        bool introStarted, finishStopped;
    } cases[] = {
        {"alarm 2", 2, 1, false, false, true, false},
        {"alarm 2, intro already on", 2, 1, true, false, false, false},
        {"alarm 2, music off", 2, 0, false, false, false, false},
        {"alarm 3 with the end music on", 3, 0.5, false, true, true, true},
        {"alarm 3, intro already on", 3, 1, true, false, false, false},
        {"alarm 3, music off", 3, 0, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.Call("audio_stop_all");
        host.Step(1);
        if (c.introPlaying) host.Call("audio_play_sound", {game_idx::snd_intro, 1, 1});
        if (c.finishPlaying) host.Call("audio_play_sound", {game_idx::snd_game_finish, 1, 1});
        host.SetGlobal("music", c.music);
        host.ClearLogs();
        (c.alarm == 2 ? lwl_Object_obj_title_Alarm_2 : lwl_Object_obj_title_Alarm_3)(Title(), Title());
        bool started = false, gainFirst = false, stopped = false;
        const auto& log = host.AudioLog();
        for (size_t k = 0; k < log.size(); ++k) {
            const auto& a = log[k];
            if (a.op == "play" && a.target == game_idx::snd_intro) {
                started = true;
                EXPECT_TRUE(a.loop);
                EXPECT_EQ(a.priority, 1);
                gainFirst = k > 0 && log[k - 1].op == "gain" && log[k - 1].target == game_idx::snd_intro &&
                            log[k - 1].gain == c.music;
            }
            if (a.op == "stop" && a.target == game_idx::snd_game_finish) stopped = true;
        }
        EXPECT_EQ(started, c.introStarted);
        if (c.introStarted) {
            EXPECT_TRUE(gainFirst);
        }
        EXPECT_EQ(stopped, c.finishStopped);
    }
}

// Alarm 1 applies the full-screen flag the first room start read.
TEST_F(TitleScreenTest, FullScreenAlarm) {
    for (double flag : {1.0, 0.0}) {
        GameHost::SetVar(Title(), "loaded_was_fullscreen", flag);
        lwl_Object_obj_title_Alarm_1(Title(), Title());
        EXPECT_EQ(host.Call("window_get_fullscreen"), flag);
    }
}

// The quit control's form by input: the button with the cursor in mouse
// mode or a pad in use, else the Escape hint, which a touch screen shows
// only in the cursor's mode 1 and which needs a keyboard (has_keys
// truncated above 0); nothing before a language is chosen.
TEST_F(TitleScreenTest, QuitButtonOrEscapeHint) {
    enum Shown { kNothing, kButton, kHint };
    const struct {
        double spanish, touch, mode, pad, keys;
        Shown shown;
    } cases[] = {
        {0, 0, 1, 0, 1, kHint},    {0, 0, 1, 0, 0.7, kNothing}, {0, 1, 1, 0, 1, kHint},
        {0, 1, 0, 0, 1, kButton},  {0, 1, 2, 0, 1, kNothing},   {0, 0, 2, 1, 1, kButton},
        {0, 0, 2, 0, 1, kHint},    {-1, 0, 0, 0, 1, kNothing},  {1, 0, 1, 0, 1, kHint},
    };
    CInstance* cursor = Cursor();
    for (const auto& c : cases) {
        SCOPED_TRACE("lang " + std::to_string(c.spanish) + " touch " + std::to_string(c.touch) + " mode " +
                     std::to_string(c.mode) + " pad " + std::to_string(c.pad) + " keys " + std::to_string(c.keys));
        host.SetGlobal("is_spanish", c.spanish);
        host.SetGlobal("touchscreen_is_connected", c.touch);
        host.SetGlobal("gamepad_go", c.pad);
        host.SetGlobal("has_keys", c.keys);
        GameHost::SetVar(cursor, "mouse_mode", c.mode);
        host.ClearLogs();
        lwl_Object_obj_title_Draw_64(Title(), Title());
        const double w = host.Global("width"), h = host.Global("height");
        bool button = false, hint = false;
        for (const auto& d : host.Draws("draw_sprite"))
            if (d.sprite == 5 && d.x == w - 220 && d.y == h - 83) button = true;
        for (const auto& d : host.Draws("draw_text")) {
            if (d.text == "Press (Escape) to exit game.") {
                hint = true;
                EXPECT_EQ(d.halign, 2);
                EXPECT_EQ(d.x, w - 5);
                EXPECT_EQ(d.y, h - 25);
            }
        }
        EXPECT_EQ(button, c.shown == kButton);
        EXPECT_EQ(hint, c.shown == kHint);
    }
}

// A Windows 8 tablet while it lives: the input-mode object, which measures
// the touch screen at every begin step, finds one.
double g_osType = 1;
bool FakeOsType(CInstance*, uint32_t, RValue* out) {
    *out = RValue_MakeReal(g_osType);
    return true;
}
void AnswerOne(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(1); }
TBuiltinFunction Builtin(const char* name);
class TouchTablet {
public:
    TouchTablet() : m_row(BuiltInVariable_Find("os_type")), m_touch(Builtin("win8_device_touchscreen_available")) {
        m_os = g_VariableTable.rows[m_row].getter;
        g_osType = 9;
        g_VariableTable.rows[m_row].getter = FakeOsType;
        Function_Replace("win8_device_touchscreen_available", AnswerOne);
    }
    ~TouchTablet() {
        Function_Replace("win8_device_touchscreen_available", m_touch);
        g_VariableTable.rows[m_row].getter = m_os;
    }
    TouchTablet(const TouchTablet&) = delete;
    TouchTablet& operator=(const TouchTablet&) = delete;

private:
    int32_t m_row;
    TBuiltinFunction m_touch;
    PFN_GetVariable m_os = nullptr;
};

// With a touch screen a layout pass registers the six touch keys (codes 0
// to 5) at their fractions of the screen, 75 x 50 times touch_size; a
// later pass deletes and registers them again at the fractions then held.
TEST_F(TitleScreenTest, TouchKeysFollowTheLayout) {
    const TouchTablet tablet;
    host.SetGlobal("touchscreen_is_connected", 1);
    host.SetGlobal("touch_size", 2);
    GameHost::SetVar(Title(), "gogo", 1);
    host.Step(1);
    const double w = host.Global("width"), h = host.Global("height");
    const char* names[] = {"left", "right", "up", "down", "use", "interact"};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(names[k]);
        EXPECT_EQ(host.Global((std::string("vir_") + names[k]).c_str()), k);
        EXPECT_EQ(host.Global("virtual_key_exists", k), 1);
        EXPECT_DOUBLE_EQ(host.Global("virtual_key_x", k), host.Global((std::string(names[k]) + "_touch_x").c_str()) * w);
        EXPECT_DOUBLE_EQ(host.Global("virtual_key_y", k), host.Global((std::string(names[k]) + "_touch_y").c_str()) * h);
        EXPECT_EQ(host.Global("virtual_key_w", k), 150);
        EXPECT_EQ(host.Global("virtual_key_h", k), 100);
    }
    host.SetGlobal("left_touch_x", 0.5);
    host.SetGlobal("touch_size", 1);
    GameHost::SetVar(Title(), "gogo", 1);
    host.Step(1);
    EXPECT_EQ(host.Global("vir_left"), 0);
    EXPECT_EQ(host.Global("virtual_key_exists", 0), 1);
    EXPECT_DOUBLE_EQ(host.Global("virtual_key_x", 0), 0.5 * w);
    EXPECT_EQ(host.Global("virtual_key_w", 0), 75);
}

// The asteroid's first estimate of the screen, by window: a longer side
// under 1024 is taken up to 1024 keeping the shape; others stay.
double g_winW = 0, g_winH = 0;
void FakeWindowWidth(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(g_winW); }
void FakeWindowHeight(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(g_winH); }
TBuiltinFunction Builtin(const char* name) { return game_script::BuiltinOf(name); }

TEST_F(TitleScreenTest, AsteroidEstimateByWindowSize) {
    const TBuiltinFunction realW = Builtin("window_get_width");
    const TBuiltinFunction realH = Builtin("window_get_height");
    ASSERT_NE(realW, nullptr);
    Function_Replace("window_get_width", FakeWindowWidth);
    Function_Replace("window_get_height", FakeWindowHeight);
    const struct {
        double w, h, estW, estH;
    } cases[] = {
        {800, 600, 1024, 768}, {600, 800, 768, 1024}, {1280, 720, 1280, 720}, {700, 700, 700, 700},
        {1000, 500, 1024, 512}, {1366, 768, 1366, 768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        g_winW = c.w;
        g_winH = c.h;
        CInstance* rock = host.Find(static_cast<int32_t>(host.Call("instance_create", {0, 0, game_idx::obj_astroids})));
        ASSERT_NE(rock, nullptr);
        GameHost::SetVar(rock, "number", 0);
        EXPECT_DOUBLE_EQ(GameHost::Var(rock, "width_cur"), c.estW);
        EXPECT_DOUBLE_EQ(GameHost::Var(rock, "height_cur"), c.estH);
    }
    Function_Replace("window_get_width", realW);
    Function_Replace("window_get_height", realH);
}

}  // namespace

}  // namespace title_screen_test
