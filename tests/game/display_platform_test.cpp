// The game's display sizing, platform queries, particle clean-up, back
// button and decimal texts, each as a table of cases on the real game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "world/variable_access.h"

namespace {

using game_test::GameHost;
lwl::Value Script(game_script::ScriptFn fn, std::initializer_list<game_script::Arg> args, CInstance* self = nullptr) {
    return game_script::Run(fn, args, self);
}

class DisplayPlatformTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Start()); }
    // The title's first start asks for full screen (a new slot's option);
    // the wish outlives the runner in this process, so take it back.
    void TearDown() override {
        if (host.Running()) {
            host.Call("window_set_fullscreen", {0});
            host.Step();
        }
        host.Stop();
    }
    GameHost host;
};

// The window size that window_get_width/height answer in the table below
// (the offscreen display cannot hold every window of the table).
double g_winW = 0, g_winH = 0;
void FakeWindowWidth(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(g_winW); }
void FakeWindowHeight(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(g_winH); }
TBuiltinFunction Builtin(const char* name) { return game_script::BuiltinOf(name); }
// While it lives, window_get_width/height answer g_winW and g_winH.
class FakeWindowSize {
public:
    FakeWindowSize() : m_width(Builtin("window_get_width")), m_height(Builtin("window_get_height")) {
        Function_Replace("window_get_width", FakeWindowWidth);
        Function_Replace("window_get_height", FakeWindowHeight);
    }
    ~FakeWindowSize() {
        Function_Replace("window_get_width", m_width);
        Function_Replace("window_get_height", m_height);
    }
    FakeWindowSize(const FakeWindowSize&) = delete;
    FakeWindowSize& operator=(const FakeWindowSize&) = delete;
    bool Real() const { return m_width != nullptr && m_height != nullptr; }

private:
    TBuiltinFunction m_width, m_height;
};

// The real window: its size is what scr_dementions measures.
TEST_F(DisplayPlatformTest, DementionsMeasuresTheWindow) {
    host.SetWindowSize(1000, 700);
    host.SetDpi(96, 96);
    host.Step();
    Script(lwl_Script_scr_dementions, {});
    EXPECT_NEAR(host.Global("width"), 1024, 1e-9);
    EXPECT_NEAR(host.Global("height"), 716.8, 1e-9);
    EXPECT_EQ(host.Global("small"), 1);
}

// scr_dementions on ten windows; scr_set_view_size on five of them.
TEST_F(DisplayPlatformTest, DementionsTable) {
    const FakeWindowSize fake;
    ASSERT_TRUE(fake.Real());
    const struct {
        int w, h;
        double dpi;
        double width, height;
        int small;
        double touch;
        double viewW, viewH;  // 0: not checked
    } cases[] = {
        {1280, 720, 72, 1280, 720, 0, 1.75, 355.5555555, 200},
        {2560, 1440, 72, 1366, 768.375, 0, 2, 0, 0},
        {800, 600, 96, 1024, 768, 1, 1.75, 0, 0},
        {3000, 1000, 96, 1366, 650.4761905, 0, 2, 0, 0},
        {1024, 480, 96, 1260, 600, 1, 1.75, 0, 0},
        {400, 1000, 96, 600, 1260, 1, 1.75, 0, 0},
        {900, 900, 96, 900, 900, 0, 1.75, 200, 200},
        {1080, 1920, 400, 720, 1280, 0, 2, 200, 355.5555555},
        {1440, 900, 144, 1366, 853.75, 0, 1.75, 320, 200},
        {1080, 1920, 0, 768.375, 1366, 0, 2, 0, 0},  // no DPI: the 1366 limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "@" + std::to_string(c.dpi));
        g_winW = c.w;
        g_winH = c.h;
        host.SetDpi(c.dpi, c.dpi);
        EXPECT_EQ(Script(lwl_Script_scr_dementions, {}).real(), 0);
        EXPECT_NEAR(host.Global("width"), c.width, 1e-6);
        EXPECT_NEAR(host.Global("height"), c.height, 1e-6);
        EXPECT_EQ(host.Global("small"), c.small);
        EXPECT_EQ(host.Global("default_touch_size"), c.touch);
        if (c.viewW > 0) {
            Script(lwl_Script_scr_set_view_size, {});
            EXPECT_NEAR(host.Global("view_wview", 0), c.viewW, 1e-4);  // views keep 32-bit sizes
            EXPECT_NEAR(host.Global("view_hview", 0), c.viewH, 1e-4);
            EXPECT_EQ(host.Global("view_wport", 0), std::round(c.viewW));
            EXPECT_EQ(host.Global("view_hport", 0), std::round(c.viewH));
        }
    }
    // A room that does not exist: nothing changes, the answer is 0.
    EXPECT_EQ(Script(lwl_Script_scr_adjust_room_view, {999}).real(), 0);
}

// Every room that lays its screen out does it again whenever the window's
// size changes, not only its shape: 1920 x 1080, 1280 x 720 and 1024 x 576
// share a shape but give three screens (1366 x 768.375, 1280 x 720,
// 1066.7 x 600). The GUI and the application surface (whole pixels) follow
// each change.
TEST_F(DisplayPlatformTest, RoomsLayOutAgainWhenTheSizeChanges) {
    const FakeWindowSize fake;
    ASSERT_TRUE(fake.Real());
    g_winW = 1920, g_winH = 1080;
    host.Step(2);
    host.GotoRoom(game_idx::rm_space);
    host.Step(1);
    const struct {
        int w, h;
        double width, height;
    } sizes[] = {{1280, 720, 1280, 720}, {1024, 576, 1066.6666667, 600}, {1920, 1080, 1366, 768.375}};
    for (int32_t room : {game_idx::rm_title, game_idx::rm_space, game_idx::rm_store, game_idx::rm_settings,
                         game_idx::rm_statistics, game_idx::rm_planet_1}) {
        g_winW = 1920, g_winH = 1080;
        host.GotoRoom(room);
        host.Step(2);
        ASSERT_EQ(host.Room(), room);
        for (const auto& s : sizes) {
            SCOPED_TRACE("room " + std::to_string(room) + " window " + std::to_string(s.w) + "x" +
                         std::to_string(s.h));
            g_winW = s.w, g_winH = s.h;
            host.Step(2);
            EXPECT_NEAR(host.Global("width"), s.width, 1e-6);
            EXPECT_NEAR(host.Call("display_get_gui_width"), s.width, 1.0);
            EXPECT_NEAR(host.Call("display_get_gui_height"), s.height, 1.0);
            const double surface = host.Global("application_surface");
            EXPECT_NEAR(host.Call("surface_get_width", {surface}), s.width, 1.0);
            EXPECT_NEAR(host.Call("surface_get_height", {surface}), s.height, 1.0);
        }
    }
}

// os_type and os_version as the scripts see them, through the built-in
// variables' getters.
double g_osType = 1, g_osVersion = 10.0 * 16777216 + 15 * 4096;
bool FakeOsType(CInstance*, uint32_t, RValue* out) {
    *out = RValue_MakeReal(g_osType);
    return true;
}
bool FakeOsVersion(CInstance*, uint32_t, RValue* out) {
    *out = RValue_MakeReal(g_osVersion);
    return true;
}

TEST_F(DisplayPlatformTest, PlatformQueriesTable) {
    // The runner itself: macOS, windowed, may quit.
    EXPECT_EQ(Script(lwl_Script_scr_os, {1}).real(), 1);
    EXPECT_EQ(Script(lwl_Script_scr_os, {1.00000000001}).real(), 1);
    EXPECT_EQ(Script(lwl_Script_scr_os, {4}).real(), 0);

    const int32_t typeRow = BuiltInVariable_Find("os_type");
    const int32_t versionRow = BuiltInVariable_Find("os_version");
    ASSERT_GE(typeRow, 0);
    ASSERT_GE(versionRow, 0);
    const PFN_GetVariable oldType = g_VariableTable.rows[typeRow].getter;
    const PFN_GetVariable oldVersion = g_VariableTable.rows[versionRow].getter;
    g_VariableTable.rows[typeRow].getter = FakeOsType;
    g_VariableTable.rows[versionRow].getter = FakeOsVersion;

    const double v1068 = 10.0 * 16777216 + 6 * 4096 + 8;  // 167796744
    const double v107 = 10.0 * 16777216 + 7 * 4096;
    const struct {
        double os, version;
        int canQuit, windowed;
    } cases[] = {
        {0, 0, 1, 1},    {1, v107, 1, 1},  {1, v1068, 1, 0}, {1, v1068 - 1, 1, 0}, {3, v107, 0, 0},
        {4, v107, 1, 0}, {6, 0, 1, 1},     {7, v107, 1, 0},  {9, v107, 0, 0},      {18, v107, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("os_type " + std::to_string(c.os) + " version " + std::to_string(c.version));
        g_osType = c.os;
        g_osVersion = c.version;
        EXPECT_EQ(Script(lwl_Script_device_can_quit_game, {}).real(), c.canQuit);
        EXPECT_EQ(Script(lwl_Script_device_is_windowed, {}).real(), c.windowed);
        for (double code : {0.0, 1.0, 3.0, 4.0, 6.0, 7.0, 9.0, 18.0})
            EXPECT_EQ(Script(lwl_Script_scr_os, {code}).real(), code == c.os ? 1 : 0) << code;
        EXPECT_EQ(Script(lwl_Script_show_message_async_2, {"hello"}).real(), 0);
        EXPECT_EQ(Script(lwl_Script_keep_screen_on, {1}).real(), 0);
    }
    g_VariableTable.rows[typeRow].getter = oldType;
    g_VariableTable.rows[versionRow].getter = oldVersion;
}

// scr_destroy_particles frees types and systems 0..99 and nothing above.
TEST_F(DisplayPlatformTest, DestroyParticlesFreesTheFirstHundred) {
    const double type = host.Call("part_type_create");
    const double system = host.Call("part_system_create");
    host.Call("part_emitter_create", {system});
    ASSERT_EQ(host.Call("part_type_exists", {type}), 1);
    ASSERT_EQ(host.Call("part_system_exists", {system}), 1);
    EXPECT_EQ(Script(lwl_Script_scr_destroy_particles, {}).real(), 0);
    EXPECT_EQ(host.Call("part_type_exists", {type}), 0);
    EXPECT_EQ(host.Call("part_system_exists", {system}), 0);
}

// The back button box, normal and with the settings' touch layout editor
// open, for a release this step, a held button and a release outside.
TEST_F(DisplayPlatformTest, BackButtonBoxes) {
    auto click = [&](double x, double y, bool release) {
        host.SetGlobal("width", 1024);
        host.SetGlobal("height", 768);
        host.MouseButton(0, 1, true);
        host.Step();
        if (release) {
            host.MouseButton(0, 1, false);
            host.Step();
        }
        for (CInstance* m : host.Instances("obj_mouse")) {
            GameHost::SetVar(m, "x", x);
            GameHost::SetVar(m, "y", y);
        }
        const double answer = Script(lwl_Script_scr_back_button_click, {}, host.Instances("obj_mouse")[0]).real();
        host.MouseButton(0, 1, false);
        host.Step();
        return answer;
    };
    const struct {
        double x, y;
        bool release;
        double answer;
    } normal[] = {{900, 700, true, 1},  {944, 700, true, 0}, {870, 700, true, 1}, {869, 700, true, 0},
                  {900, 689, true, 1},  {900, 688, true, 0}, {900, 738, true, 0}, {900, 700, false, 0},
                  {100, 100, true, 0}};
    for (const auto& c : normal)
        EXPECT_EQ(click(c.x, c.y, c.release), c.answer) << c.x << "," << c.y << " released " << c.release;

    host.GotoRoom(game_idx::rm_settings);
    ASSERT_EQ(host.Room(), game_idx::rm_settings);
    const struct {
        double x, y;
        double answer;
    } editor[] = {{900, 700, 0}, {512, 384, 1}, {488, 384, 1}, {487, 384, 0}, {561, 384, 1}, {562, 384, 0}};
    for (const auto& c : editor) {
        // The editor open for each click: the controller's own back action
        // closes it two steps after a click on its back button.
        for (CInstance* s : host.Instances("obj_settings_control")) {
            GameHost::SetVar(s, "touch", 1);
            RValue off = RValue_MakeReal(-1);
            Variable_SetValue(s, BuiltInVariable_Find("alarm"), 1, &off);
        }
        EXPECT_EQ(click(c.x, c.y, true), c.answer) << c.x << "," << c.y;
    }
    for (CInstance* s : host.Instances("obj_settings_control")) GameHost::SetVar(s, "touch", 0);
    EXPECT_EQ(click(900, 700, true), 1);
}

// scr_spanish_decimals in English and in Spanish.
TEST_F(DisplayPlatformTest, SpanishDecimalsTable) {
    const struct {
        const char* in;
        const char* english;
        const char* spanish;
    } cases[] = {{"12.50", "12.5", "12,5"},   {"12.00", "12.0", "12,0"}, {"12.25", "12.25", "12,25"},
                 {"10", "10", "10"},          {"7.5", "7.5", "7,5"},     {"100.00", "100.0", "100,0"},
                 {"0.50", "0.5", "0,5"},      {"0", "0", "0"},           {"", "", ""}};
    for (const auto& c : cases) {
        host.SetGlobal("is_spanish", 0);
        EXPECT_STREQ(Script(lwl_Script_scr_spanish_decimals, {c.in}).text(), c.english) << c.in;
        host.SetGlobal("is_spanish", 1);
        EXPECT_STREQ(Script(lwl_Script_scr_spanish_decimals, {c.in}).text(), c.spanish) << c.in;
    }
}

}  // namespace
