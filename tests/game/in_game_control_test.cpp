// The planet rooms' controller and the pause on the real game (1366 x 768,
// no settings file), taken from the title into the planet rooms. The hero
// and the pointer are instances whose own code is not part of these tests:
// where the pause reads them, the test sets their variables.
//
// - Room start per planet room: the cast of the room, the planet's music at
//   the music volume, view 0 and the orientation for three window shapes,
//   the species job recorded once per slot, the interface texts in both
//   languages.
// - The instructions pop-up: two steps later every instance outside the
//   kept kinds is deactivated, the music plays on.
// - The player's pause by Escape, Q to the hub, the pad's face-1 guard, the
//   pop-up refusing it, the backgrounds' speeds, the snow, the room end, and
//   the pause screen with its pointer buttons (a picture of it is kept), and
//   the level still shown under it; the pause and its resume make no click
//   on the mixer's output.
// - Planet 4's depth for the placed rafts, levitation pads and teleporters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "graphics/pixel_transfer.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"
#include "world/variable_access.h"

namespace in_game_control_test {

namespace {

namespace fs = std::filesystem;
using game_test::GameHost;

constexpr int kEscape = 27;
constexpr int kQ = 81;
constexpr int kLeft = 1;
constexpr int kFace1 = 32769, kFace4 = 32772, kSelect = 32777, kStart = 32778;

// The kinds kept active through a pause, by name.
const std::set<int32_t> kKept = {
    game_idx::obj_pause,      game_idx::obj_mouse,        game_idx::obj_input_mode,    game_idx::obj_water,
    game_idx::obj_lava,       game_idx::obj_sun_shaft,    game_idx::obj_water_ripple,  game_idx::obj_machine_spout,
    game_idx::obj_global,     game_idx::obj_darkness,     game_idx::obj_node,          game_idx::obj_node_green,
    game_idx::obj_node_red,   game_idx::obj_door,         game_idx::obj_door_blue,     game_idx::obj_door_red,
    game_idx::obj_door_green, game_idx::obj_door_yellow,  game_idx::obj_door_black,
};

void SetGlobalAt(const char* name, int index, double value) {
    RValue v = RValue_MakeReal(value);
    Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
}
void SetGlobalTextAt(const char* name, int index, const char* text) {
    RValue v = RValue_MakeUndefined();
    RValue_SetString(&v, text);
    Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
    RValue_Release(&v);
}
void SetBuiltinAt(const char* name, int index, double value) {
    RValue v = RValue_MakeReal(value);
    Variable_SetValue(nullptr, BuiltInVariable_Find(name), static_cast<uint32_t>(index), &v);
}

TBuiltinFunction Builtin(const char* name) { return game_script::BuiltinOf(name); }

// A built-in swapped for a stand-in for one scope.
class Swap {
public:
    Swap(const char* name, TBuiltinFunction f) : m_name(name), m_old(Builtin(name)) { Function_Replace(name, f); }
    ~Swap() { Function_Replace(m_name, m_old); }
    TBuiltinFunction old() const { return m_old; }

private:
    const char* m_name;
    TBuiltinFunction m_old;
};

// The window the display scripts measure (the offscreen display cannot hold
// every window shape).
double g_winW = 0, g_winH = 0;
void FakeWindowWidth(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(g_winW); }
void FakeWindowHeight(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(g_winH); }

// The particle calls the snow makes, recorded and passed on.
struct ParticleCall {
    std::string name;
    int64_t step;
    std::vector<double> args;
};
std::vector<ParticleCall> g_particles;
TBuiltinFunction g_realUpdate, g_realRegion, g_realStream, g_realAutoUpdate, g_realDestroy, g_realDrawit;
int64_t g_step = 0;
void Record(const char* name, int32_t argc, RValue* args) {
    ParticleCall c{name, g_step, {}};
    for (int32_t n = 0; n < argc; ++n) c.args.push_back(RValue_ToReal(&args[n]));
    g_particles.push_back(c);
}
void RecUpdate(RValue* r, CInstance* s, CInstance* o, int32_t n, RValue* a) {
    Record("update", n, a);
    g_realUpdate(r, s, o, n, a);
}
void RecRegion(RValue* r, CInstance* s, CInstance* o, int32_t n, RValue* a) {
    Record("region", n, a);
    g_realRegion(r, s, o, n, a);
}
void RecStream(RValue* r, CInstance* s, CInstance* o, int32_t n, RValue* a) {
    Record("stream", n, a);
    g_realStream(r, s, o, n, a);
}
void RecDrawit(RValue* r, CInstance* s, CInstance* o, int32_t n, RValue* a) {
    Record("drawit", n, a);
    g_realDrawit(r, s, o, n, a);
}
void RecDestroy(RValue* r, CInstance* s, CInstance* o, int32_t n, RValue* a) {
    Record("destroy", n, a);
    g_realDestroy(r, s, o, n, a);
}
void RecAutoUpdate(RValue* r, CInstance* s, CInstance* o, int32_t n, RValue* a) {
    Record("auto_update", n, a);
    g_realAutoUpdate(r, s, o, n, a);
}

class InGameControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::Options o;
        o.draw = true;  // its screenshots and pixel checks read the window
        o.width = winW;
        o.height = winH;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        // The title's room end loads the slot and the hub's room start
        // dresses the hero in the worn suit, as in play: the tests set their
        // globals once in a planet room and then enter the room they test.
        host.GotoRoom(game_idx::rm_space);
        host.Step(1);
        ASSERT_EQ(host.Room(), game_idx::rm_space);
        Enter(game_idx::rm_planet_1);
        host.Step(1);
        host.SetGlobal("total_tools", 5);
        host.SetGlobal("music", 0.7);
        host.SetGlobal("fx_volume", 1);
        host.SetGlobal("profile", 3);
        SetGlobalAt("species_got", 0, 10);
        // What the input-mode object keeps: no pad in use, the generic pad
        // pictures and the pads' layout arrays for slot 0.
        host.SetGlobal("gp", -1);
        host.SetGlobal("spr_gp_buttons_current", 17);
        SetGlobalAt("gp_face1_2", 0, kFace1);
        SetGlobalAt("gp_face2_2", 0, kFace1 + 1);
        SetGlobalAt("gp_face4_2", 0, kFace4);
        SetGlobalAt("gp_start_2", 0, kStart);
        SetGlobalAt("gp_select_2", 0, kSelect);
    }
    void TearDown() override {
        if (host.Running()) {
            host.Call("window_set_fullscreen", {0});
            host.Step();
        }
        host.Stop();
    }

    // Into a planet room afresh. The hero's own code makes its jetpack
    // spark, which the pause clears, and the pointer's its mode, which the
    // pause screen reads; here the test gives them.
    void Enter(int room) {
        host.GotoRoom(room);
        ASSERT_EQ(host.Room(), room);
        CInstance* hero = Hero();
        ASSERT_NE(hero, nullptr);
        const double spark = host.Call("part_system_create");
        GameHost::SetVar(hero, "pt_spark", spark);
        GameHost::SetVar(hero, "em_spark", host.Call("part_emitter_create", {spark}));
        GameHost::SetVar(One(game_idx::obj_mouse), "mouse_mode", 0);
    }
    CInstance* One(int32_t object) const {
        auto v = host.Instances(object, false, true);
        return v.size() == 1 ? v.front() : nullptr;
    }
    CInstance* Control() const { return One(game_idx::obj_control); }
    CInstance* Pause() const { return One(game_idx::obj_pause); }
    CInstance* Hero() const { return One(game_idx::obj_hero); }
    void Release(int key) {
        host.KeyDown(key);
        host.Step(1);
        host.KeyUp(key);
        host.Step(1);
    }
    void Click() {
        host.MouseButton(0, kLeft, true);
        host.Step(1);
        host.MouseButton(0, kLeft, false);
        host.Step(1);
    }
    std::vector<double> Targets(const std::string& op) const {
        std::vector<double> t;
        for (const auto& c : host.AudioOps(op)) t.push_back(c.target);
        return t;
    }
    std::vector<int> Gotos() const {
        std::vector<int> rooms;
        for (const auto& c : host.RoomCalls())
            if (c.function == "room_goto" && !c.args.empty()) rooms.push_back(static_cast<int>(c.args[0]));
        return rooms;
    }
    // The player's pause, by a release of Escape.
    void PauseByEscape() {
        Release(kEscape);
        ASSERT_EQ(GameHost::Var(Pause(), "pause"), 1);
    }

    int winW = 1366, winH = 768;
    GameHost host;
};

// Each planet room: one hero, controller, pause object and pointer; all
// sounds stopped, then the planet's own track at the music volume, looping.
TEST_F(InGameControlTest, RoomStartPlaysThePlanetMusic) {
    for (int room = game_idx::rm_planet_1; room <= game_idx::rm_planet_5; ++room) {
        SCOPED_TRACE(room);
        host.ClearLogs();
        Enter(room);
        for (int32_t kind : {game_idx::obj_hero, game_idx::obj_control, game_idx::obj_pause, game_idx::obj_mouse})
            EXPECT_EQ(host.Instances(kind, false, true).size(), 1u) << kind;
        // From the stop of every sound on (the old room's end stops its track before).
        const double track = 21 + room - 3;
        std::vector<std::string> ops;
        for (const auto& c : host.AudioLog()) {
            if (c.op == "stop" && c.target == -1) ops.clear();
            if (c.target == -1 || c.target == track) ops.push_back(c.op);
        }
        EXPECT_EQ(ops, (std::vector<std::string>{"stop", "gain", "play"}));
        const auto gains = host.AudioOps("gain");
        ASSERT_FALSE(gains.empty());
        EXPECT_NEAR(gains.back().gain, 0.7, 1e-9);
        EXPECT_EQ(gains.back().time, 0);
        const auto plays = host.AudioOps("play");
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].target, track);
        EXPECT_TRUE(plays[0].loop);
        EXPECT_EQ(plays[0].priority, 1);
        EXPECT_EQ(GameHost::Var(Control(), "alarm", 1), 2);
        // The explosions' system in every planet room, the snow's only in the fourth.
        EXPECT_EQ(host.Call("part_system_exists", {host.Global("pt_explosion")}), 1);
        EXPECT_EQ(!std::isnan(GameHost::Var(Control(), "pt_snow")), room == game_idx::rm_planet_4);
    }
    // No music volume: everything stops and nothing starts.
    host.SetGlobal("music", 0);
    host.ClearLogs();
    Enter(game_idx::rm_planet_2);
    const std::vector<double> stops = Targets("stop");
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.back(), -1);
    EXPECT_TRUE(host.AudioOps("play").empty());
}

// View 0 keeps a short side of 200 and the long side of the screen's shape;
// orient records the shape (kept when square) until the first step lays the
// screen out for the exact ratio.
TEST_F(InGameControlTest, RoomStartSizesTheViewToTheWindow) {
    Swap w("window_get_width", FakeWindowWidth);
    Swap h("window_get_height", FakeWindowHeight);
    const struct {
        int w, h;
        double width, height;
        double orient, viewW, viewH;
        bool layoutPass;  // on the first step
    } cases[] = {
        {1920, 1080, 1366, 768.375, 0, 355.5555556, 200, true},
        {1080, 1920, 768.375, 1366, 1, 200, 355.5555556, true},
        {1000, 1000, 1000, 1000, 1, 200, 200, false},  // the create event's ratio stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        g_winW = c.w;
        g_winH = c.h;
        host.Step(1);  // the old room measures the new window once
        Enter(game_idx::rm_planet_3);
        EXPECT_NEAR(host.Global("width"), c.width, 1e-9);
        EXPECT_NEAR(host.Global("height"), c.height, 1e-9);
        CInstance* control = Control();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(GameHost::Var(control, "orient"), c.orient);
        EXPECT_NEAR(host.Global("view_wview", 0), c.viewW, 1e-4);
        EXPECT_NEAR(host.Global("view_hview", 0), c.viewH, 1e-4);
        EXPECT_EQ(host.Global("view_wport", 0), std::round(c.viewW));
        EXPECT_EQ(host.Global("view_hport", 0), std::round(c.viewH));
        CInstance* cursor = One(game_idx::obj_mouse);
        GameHost::SetVar(cursor, "x", 7);
        host.Step(1);
        EXPECT_EQ(GameHost::Var(control, "room_started"), c.layoutPass ? 1 : 0);
        EXPECT_NEAR(GameHost::Var(control, "orient"), c.layoutPass ? c.height / c.width : 1, 1e-12);
        EXPECT_EQ(GameHost::Var(cursor, "x"), 7);  // the first pass leaves the pointer
        if (c.layoutPass) {
            // A later change of ratio lays out again and centres the pointer.
            GameHost::SetVar(control, "orient", 9);
            host.Step(1);
            EXPECT_NEAR(GameHost::Var(cursor, "x"), c.width / 2, 1e-9);
            EXPECT_NEAR(GameHost::Var(cursor, "y"), c.height / 2 + 128, 1e-9);
        }
    }
}

// All 38 species: the slot records the job once and the boss's remark is
// chosen that once; 37 leave the slot's file alone.
TEST_F(InGameControlTest, SpeciesJobIsRecordedOncePerSlot) {
    const fs::path slot = host.GameSaveFolder() / "Voidtrekker_Save_3";
    SetGlobalAt("species_got", 0, 37);
    Enter(game_idx::rm_planet_2);
    EXPECT_EQ(GameHost::Var(Control(), "text"), 0);
    FileWriter_WaitAll();  // the disk itself, below
    EXPECT_FALSE(fs::exists(slot));

    SetGlobalAt("species_got", 0, 38);
    Enter(game_idx::rm_planet_2);
    EXPECT_EQ(GameHost::Var(Control(), "text"), 7);
    FileWriter_WaitAll();  // the disk itself, below
    ASSERT_TRUE(fs::exists(slot));
    EXPECT_EQ(GameHost::DecodeSaveFile(slot)["species"]["JobDone"], "1");

    Enter(game_idx::rm_planet_4);
    EXPECT_EQ(GameHost::Var(Control(), "text"), 0);
    EXPECT_EQ(GameHost::DecodeSaveFile(slot)["species"]["JobDone"], "1");
    EXPECT_FALSE(fs::exists(slot.string() + ".tmp"));
}

// The nineteen interface texts, with the keys' names, in both languages
// (-1, no language chosen yet, is English).
TEST_F(InGameControlTest, InterfaceTextsInBothLanguages) {
    SetGlobalTextAt("key_interact", 1, "E");
    SetGlobalTextAt("key_gear_menu", 1, "SPACE");
    const struct {
        const char* var;
        const char* en;
        const char* es;
    } texts[] = {
        {"str_gear", "Gear", "Equipo"},
        {"str_help", "Help", "Ayuda"},
        {"str_pause", "Pause", "Pausa"},
        {"str_hide_controls", "Hide#Controls", "Ocultar#controles"},
        {"str_show_controls", "Show#Controls", "Mostrar#controles"},
        {"str_use", "Use", "Usar"},
        {"str_interact", "Interact", "Interactuar"},
        {"str_press_interact", "Press (E) to interact", "Pulsa (E) para interactuar"},
        {"str_mouse_interact", "Press (E) or (Mouse-Middle) to interact",
         "Pulsa (E) o (ratón-centro) para interactuar"},
        {"str_gp_interact", "Press           to interact", "Pulsa           para interactuar"},
        {"str_unequip", "Unequip selected tools", "Desequipar equipo#seleccionado"},
        {"str_continue", "Continue", "Continuar"},
        {"str_press_enter", "Press Enter", "Pulsa Intro"},
        {"str_toggle_gear_menu", "#Toggle Gear Menu:  SPACE", "#Alternar menú de equipo:  SPACE"},
        {"str_species_found", "Species Found: ", "Especies encontradas: "},
        {"str_total", "Total: ", "Total: "},
        {"str_new_planet", "New Planet Unlocked", "Nuevo planeta desbloqueado"},
        {"str_two_planets", "Two New Planets Unlocked", "Dos nuevos planetas desbloqueados"},
        {"str_press_continue", "Press         to continue", "Pulsa         para continuar"},
    };
    for (double lang : {-1.0, 0.0, 1.0}) {
        SCOPED_TRACE(lang);
        host.SetGlobal("is_spanish", lang);
        Enter(game_idx::rm_planet_1);
        for (const auto& t : texts) EXPECT_EQ(GameHost::VarText(Control(), t.var), lang > 0.5 ? t.es : t.en) << t.var;
    }
    // A key name that is no text is left out; the gear key's is made a text.
    SetGlobalAt("key_interact", 1, 5);
    SetGlobalAt("key_gear_menu", 1, 9);
    host.SetGlobal("is_spanish", 0);
    Enter(game_idx::rm_planet_1);
    EXPECT_EQ(GameHost::VarText(Control(), "str_press_interact"), "Press () to interact");
    EXPECT_EQ(GameHost::VarText(Control(), "str_toggle_gear_menu"), "#Toggle Gear Menu:  9");
}

// Alarm 0 ends the planet-unlock banner.
TEST_F(InGameControlTest, BannerEndsWithAlarmZero) {
    CInstance* control = Control();
    GameHost::SetVar(control, "planet_unlock", 2);
    RValue two = RValue_MakeReal(2);
    Variable_SetValue(control, BuiltInVariable_Find("alarm"), 0, &two);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(control, "planet_unlock"), 2);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(control, "planet_unlock"), 0);
}

// With a touch screen the room start registers the six touch keys at the
// player's places (75 x 50 at touch_size 1); when the screen goes away in
// play they are deleted and vir_left alone marks them gone.
TEST_F(InGameControlTest, TouchKeysFollowTheTouchScreen) {
    host.SetGlobal("touchscreen_is_connected", 1);
    host.SetGlobal("touch_size", 1.5);
    Enter(game_idx::rm_planet_2);
    const char* keys[6][3] = {{"vir_left", "left_touch_x", "left_touch_y"},
                              {"vir_right", "right_touch_x", "right_touch_y"},
                              {"vir_up", "up_touch_x", "up_touch_y"},
                              {"vir_down", "down_touch_x", "down_touch_y"},
                              {"vir_use", "use_touch_x", "use_touch_y"},
                              {"vir_interact", "interact_touch_x", "interact_touch_y"}};
    const double w = host.Global("width"), h = host.Global("height");
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(keys[k][0]);
        EXPECT_EQ(host.Global(keys[k][0]), k);
        EXPECT_EQ(host.Global("virtual_key_exists", k), 1);
        EXPECT_NEAR(host.Global("virtual_key_x", k), host.Global(keys[k][1]) * w, 1e-9);
        EXPECT_NEAR(host.Global("virtual_key_y", k), host.Global(keys[k][2]) * h, 1e-9);
        EXPECT_EQ(host.Global("virtual_key_w", k), 112.5);
        EXPECT_EQ(host.Global("virtual_key_h", k), 75);
    }
    host.SetGlobal("touchscreen_is_connected", 0);
    host.Step(1);
    EXPECT_EQ(host.Global("vir_left"), -1);
    EXPECT_EQ(host.Global("vir_right"), 1);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(host.Global("virtual_key_exists", k), 0) << k;
}

// Fewer than two tools: the instructions open at room start and two steps
// later the world halts behind them. Kept active: the nineteen kinds, the
// controller that paused and the new night sky; the music plays on and the
// player's pause flag stays 0.
TEST_F(InGameControlTest, InstructionsPauseEverythingButTheKeptKinds) {
    host.SetGlobal("total_tools", 1);
    host.SetGlobal("is_spanish", 0);
    Enter(game_idx::rm_planet_2);
    CInstance* control = Control();
    EXPECT_EQ(GameHost::Var(control, "show_pop"), 1);
    EXPECT_EQ(GameHost::VarText(control, "show_title"), "Instructions");
    EXPECT_EQ(GameHost::VarText(control, "show_body").rfind("Explore the planets to collect tools and species.", 0), 0u);
    // One instance of every kept kind the room lacks, and of a few others.
    for (int32_t kind : kKept)
        if (host.Instances(kind, false, true).empty()) host.Call("instance_create", {40, 40, double(kind)});
    for (int32_t kind : {game_idx::obj_species, game_idx::obj_tool, game_idx::obj_night_sky, 117})
        host.Call("instance_create", {40, 40, double(kind)});
    host.ClearLogs();
    host.Step(1);
    EXPECT_TRUE(GameHost::Active(Hero()));
    host.Step(1);
    EXPECT_FALSE(GameHost::Active(Hero()));

    const auto sky = host.Instances(game_idx::obj_night_sky, false, true);
    ASSERT_EQ(sky.size(), 1u);
    EXPECT_EQ(GameHost::Var(sky[0], "x"), 0);
    EXPECT_EQ(GameHost::Var(sky[0], "y"), 0);
    size_t kept = 0, halted = 0;
    for (int32_t kind = 0; kind < game_idx::kObjectCount; ++kind) {
        for (CInstance* i : host.Instances(kind, false, true)) {
            const bool keep = kKept.count(kind) != 0 || i == control || kind == game_idx::obj_night_sky;
            EXPECT_EQ(GameHost::Active(i), keep) << "kind " << kind;
            ++(keep ? kept : halted);
        }
    }
    EXPECT_GE(kept, kKept.size() + 2);
    EXPECT_GT(halted, 0u);
    EXPECT_EQ(GameHost::Var(Pause(), "pause"), 0);
    EXPECT_EQ(Targets("pause"), (std::vector<double>{2, 15, 7, 1}));
    EXPECT_EQ(host.Global("view_object", 0), game_idx::obj_pause);
}

// Escape pauses on its release and a second release resumes: the player's
// pause also pauses the planet music, the view follows the pause object,
// which stands where the hero stands, and goes back to its place after.
TEST_F(InGameControlTest, EscapePausesAndResumes) {
    Enter(game_idx::rm_planet_1);
    host.Step(2);
    // An instance its owner has switched off comes back with the resume too.
    host.Call("instance_create", {0, 0, double(game_idx::obj_shock)});
    host.Call("instance_deactivate_object", {double(game_idx::obj_shock)});
    host.Step(1);
    ASSERT_FALSE(GameHost::Active(One(game_idx::obj_shock)));
    host.ClearLogs();
    host.KeyDown(kEscape);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Pause(), "pause"), 0);  // not on the press
    // Where the hero stands when the player pauses (its own step would move
    // it on, falling, in any step before).
    GameHost::SetVar(Hero(), "x", 321);
    GameHost::SetVar(Hero(), "y", 654);
    host.KeyUp(kEscape);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Pause(), "pause"), 1);
    EXPECT_EQ(Targets("pause"), (std::vector<double>{21, 22, 23, 24, 25, 2, 15, 7, 1}));
    EXPECT_EQ(host.Global("view_object", 0), game_idx::obj_pause);
    EXPECT_EQ(GameHost::Var(Pause(), "x"), 321);
    EXPECT_EQ(GameHost::Var(Pause(), "y"), 654);
    EXPECT_FALSE(GameHost::Active(Hero()));
    EXPECT_FALSE(GameHost::Active(Control()));
    EXPECT_TRUE(GameHost::Active(One(game_idx::obj_mouse)));

    {
        // While paused the display follows the window's shape every step.
        Swap w("window_get_width", FakeWindowWidth);
        Swap h("window_get_height", FakeWindowHeight);
        g_winW = 1080;
        g_winH = 1920;
        host.Step(1);
        EXPECT_NEAR(host.Global("width"), 768.375, 1e-9);
        EXPECT_EQ(host.Global("view_wview", 0), 200);
        EXPECT_NEAR(host.Global("view_hview", 0), 355.5555556, 1e-4);
    }
    host.ClearLogs();
    Release(kEscape);
    EXPECT_EQ(GameHost::Var(Pause(), "pause"), 0);
    EXPECT_EQ(Targets("resume"), (std::vector<double>{21, 22, 23, 24, 25, 2, 15, 7, 1}));
    EXPECT_EQ(host.Global("view_object", 0), game_idx::obj_hero);
    EXPECT_EQ(GameHost::Var(Pause(), "x"), GameHost::Var(Pause(), "xstart"));
    EXPECT_EQ(GameHost::Var(Pause(), "y"), GameHost::Var(Pause(), "ystart"));
    EXPECT_TRUE(GameHost::Active(Hero()));
    EXPECT_TRUE(GameHost::Active(Control()));
    EXPECT_TRUE(GameHost::Active(One(game_idx::obj_shock)));
    EXPECT_EQ(host.Instances(game_idx::obj_night_sky).size(), 1u);
}

// The player's pause and its resume with the planet's music, the fan and an
// explosion's tail sounding, heard on the mixer's output (both channels), at
// several moments of the explosion's tail: no step from one sample to the
// next is larger than the sounds' own in the ten steps before (the pause cut
// them in one sample, a click wherever the cut fell mid-wave); nor on the way
// from the pause to the hub.
TEST_F(InGameControlTest, PauseAndResumeMakeNoClick) {
    Enter(game_idx::rm_planet_1);
    host.Step(2);
    const std::vector<float>& mix = host.RecordMix();
    const auto largestStep = [&](size_t from, size_t to) {
        double top = 0;
        for (size_t i = std::max<size_t>(from, 2); i < to; ++i) top = std::max(top, std::fabs(double(mix[i]) - mix[i - 2]));
        return top;
    };
    for (int after : {40, 47, 61, 67, 75}) {
        SCOPED_TRACE(std::to_string(after) + " steps after the explosion");
        host.CallAsGame("audio_play_sound", {double(game_idx::snd_fan), 1, 1});
        host.CallAsGame("audio_play_sound", {double(game_idx::snd_explotion), 1, 0});
        host.Step(after);
        const size_t pause = mix.size();
        const double own = largestStep(pause - 10 * 1600, pause);  // a step is 800 frames of two samples
        ASSERT_GT(own, 0.001);
        PauseByEscape();
        host.Step(10);
        EXPECT_TRUE(host.Call("audio_is_paused", {double(game_idx::snd_fan)}) > 0.5);
        Release(kEscape);
        ASSERT_EQ(GameHost::Var(Pause(), "pause"), 0);
        host.Step(10);
        EXPECT_LE(largestStep(pause, mix.size()), own * 1.02) << "the largest step before the pause: " << own;
        host.CallAsGame("audio_stop_sound", {double(game_idx::snd_fan)});
        host.CallAsGame("audio_stop_sound", {double(game_idx::snd_explotion)});
        host.Step(3);
    }
    // Paused, then Q: to the hub, the effects stopped, its music begun.
    host.CallAsGame("audio_play_sound", {double(game_idx::snd_fan), 1, 1});
    host.CallAsGame("audio_play_sound", {double(game_idx::snd_explotion), 1, 0});
    host.Step(52);
    const size_t pause = mix.size();
    const double own = largestStep(pause - 10 * 1600, pause);
    PauseByEscape();
    host.Step(5);
    host.PressKey(kQ);
    host.Step(20);
    ASSERT_EQ(host.Room(), game_idx::rm_space);
    EXPECT_LE(largestStep(pause, mix.size()), own * 1.02) << "the largest step before the pause: " << own;
}

// Rafts, levitation pads and teleporters draw in front of planet 4's scenery
// (depth -104) there, and at their kind's depth 0 in the other planets.
TEST_F(InGameControlTest, PlacedToolsDrawInFrontOfPlanetFoursScenery) {
    for (const int room : {game_idx::rm_planet_1, game_idx::rm_planet_4}) {
        Enter(room);
        for (const int object : {game_idx::obj_raft, game_idx::obj_levetational_pad, game_idx::obj_telaporter}) {
            CInstance* made = host.Find(static_cast<int32_t>(host.Call("instance_create", {64, 64, double(object)})));
            ASSERT_NE(made, nullptr) << room << " " << object;
            EXPECT_EQ(GameHost::Var(made, "depth"), room == game_idx::rm_planet_4 ? -104 : 0) << room << " " << object;
            host.Call("instance_destroy", {}, made);
        }
    }
}

// Q does nothing in play; while paused it leaves for the hub, unlocking the
// hero's locked tools (and only those) and stopping the looping effects.
TEST_F(InGameControlTest, QWhilePausedLeavesForTheHub) {
    Enter(game_idx::rm_planet_1);
    host.ClearLogs();
    host.PressKey(kQ);
    host.Step(1);
    EXPECT_TRUE(Gotos().empty());

    for (int t : {6, 0, 11, 12, 17, 8, 16, 3}) SetGlobalAt("gear", t, -1);
    SetGlobalAt("gear", 16, 0);
    PauseByEscape();
    host.ClearLogs();
    host.PressKey(kQ);
    EXPECT_EQ(Gotos(), std::vector<int>{game_idx::rm_space});
    EXPECT_EQ(Targets("stop").size() >= 4, true);
    const std::vector<double> stops = Targets("stop");
    EXPECT_EQ(std::vector<double>(stops.begin(), stops.begin() + 4), (std::vector<double>{1, 2, 15, 7}));
    host.Step(1);
    EXPECT_EQ(host.Room(), game_idx::rm_space);
    for (int t : {6, 0, 11, 12, 17, 8}) EXPECT_EQ(host.Global("gear", t), 1) << t;
    EXPECT_EQ(host.Global("gear", 16), 0);
    EXPECT_EQ(host.Global("gear", 3), -1);  // not one the hero locks
}

// While a pop-up shows, the player's pause does not open; with the Jetpack
// in hand the hero's vertical speed is still stopped. With another tool the
// pause leaves the speed alone.
TEST_F(InGameControlTest, APopUpRefusesThePlayersPause) {
    host.SetGlobal("equip", 6);
    Enter(game_idx::rm_planet_1);
    GameHost::SetVar(Control(), "show_pop", 1);
    host.Step(1);
    GameHost::SetVar(Hero(), "vspeed", 0.25);
    host.ClearLogs();
    host.KeyDown(kEscape);
    host.Step(1);
    GameHost::SetVar(Hero(), "vspeed", 0.25);
    host.KeyUp(kEscape);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Pause(), "pause"), 0);
    EXPECT_EQ(GameHost::Var(Hero(), "vspeed"), 0);
    EXPECT_TRUE(GameHost::Active(Hero()));
    EXPECT_TRUE(host.AudioOps("pause").empty());

    host.SetGlobal("equip", 15);
    GameHost::SetVar(Control(), "show_pop", 0);
    host.KeyDown(kEscape);
    host.Step(1);
    GameHost::SetVar(Hero(), "vspeed", 0.25);
    host.KeyUp(kEscape);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Pause(), "pause"), 1);
    EXPECT_EQ(GameHost::Var(Hero(), "vspeed"), 0.25);
}

// With a pad in use: start pauses and resumes; face 1 held from before the
// pause and released during it does not resume, pressed and released during
// it does; face 4 leaves for the hub.
TEST_F(InGameControlTest, PadButtonsAndTheFaceOneGuard) {
    const int pad = host.AttachPad();
    host.SetGlobal("gamepad_devices", 1);
    host.SetGlobal("input_mode", 1);  // the global controller keeps gamepad_go from it
    host.SetGlobal("gp", 0);
    Enter(game_idx::rm_planet_1);
    host.Step(2);
    ASSERT_EQ(host.Global("gamepad_go"), 1);
    ASSERT_EQ(GameHost::Var(Pause(), "pause"), 0);  // the pad is there: no lost-pad pause

    auto tap = [&](int button) {
        host.SetPadButton(pad, button, true);
        host.Step(1);
        host.SetPadButton(pad, button, false);
        host.Step(1);
    };
    tap(game_test::kPadStart);
    EXPECT_EQ(GameHost::Var(Pause(), "pause"), 1);
    tap(game_test::kPadStart);
    EXPECT_EQ(GameHost::Var(Pause(), "pause"), 0);

    host.SetPadButton(pad, game_test::kPadA, true);
    host.Step(1);
    tap(game_test::kPadBack);  // select pauses
    ASSERT_EQ(GameHost::Var(Pause(), "pause"), 1);
    host.SetPadButton(pad, game_test::kPadA, false);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Pause(), "pause"), 1);
    EXPECT_EQ(GameHost::Var(Pause(), "A_pressed"), 0);
    host.SetPadButton(pad, game_test::kPadA, true);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Pause(), "A_pressed"), 1);
    host.SetPadButton(pad, game_test::kPadA, false);
    host.Step(1);
    EXPECT_EQ(GameHost::Var(Pause(), "pause"), 0);

    tap(game_test::kPadStart);
    ASSERT_EQ(GameHost::Var(Pause(), "pause"), 1);
    host.ClearLogs();
    tap(game_test::kPadY);
    EXPECT_EQ(host.Room(), game_idx::rm_space);
}

TEST_F(InGameControlTest, BackgroundSpeedsThroughPauseAndResume) {
    // Per room: slot, whether each speed is written, and the resume values.
    struct Entry {
        int slot;
        bool h, v;
        double rh, rv;
    };
    const struct {
        int room;
        std::vector<Entry> entries;
    } cases[] = {
        {3, {}},
        {4, {{0, true, true, -1, 1}, {1, true, true, -10, 10}}},
        {5, {{0, true, false, -1, 0}}},
        {6, {{0, false, true, 0, 2}, {2, true, true, -1, 1}}},
        {7, {{1, true, false, -1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        Enter(c.room);
        host.Step(2);
        for (int s = 0; s < 4; ++s) {
            SetBuiltinAt("background_hspeed", s, 7);
            SetBuiltinAt("background_vspeed", s, 7);
        }
        auto expect = [&](bool paused) {
            for (int s = 0; s < 4; ++s) {
                double h = 7, v = 7;
                for (const Entry& e : c.entries) {
                    if (e.slot != s) continue;
                    if (e.h) h = paused ? 0 : e.rh;
                    if (e.v) v = paused ? 0 : e.rv;
                }
                EXPECT_EQ(host.Global("background_hspeed", s), h) << "slot " << s << (paused ? " paused" : "");
                EXPECT_EQ(host.Global("background_vspeed", s), v) << "slot " << s << (paused ? " paused" : "");
            }
        };
        PauseByEscape();
        expect(true);
        Release(kEscape);
        ASSERT_EQ(GameHost::Var(Pause(), "pause"), 0);
        expect(false);
    }
}

// The fourth planet's snow: 180 updates in one step two steps after the room
// starts, none by the game after; the line follows view 0 every step (wider
// and denser with the Speed Boots); the pause stops its updates, the resume
// restarts them; the room end destroys the system. The explosions are drawn
// by the controller's draw end.
TEST_F(InGameControlTest, SnowFillsTheSkyAndFollowsTheView) {
    g_realUpdate = Builtin("part_system_update");
    g_realRegion = Builtin("part_emitter_region");
    g_realStream = Builtin("part_emitter_stream");
    g_realAutoUpdate = Builtin("part_system_automatic_update");
    Swap u("part_system_update", RecUpdate);
    Swap r("part_emitter_region", RecRegion);
    Swap s("part_emitter_stream", RecStream);
    Swap a("part_system_automatic_update", RecAutoUpdate);
    g_realDestroy = Builtin("part_system_destroy");
    Swap d("part_system_destroy", RecDestroy);
    g_realDrawit = Builtin("part_system_drawit");
    Swap di("part_system_drawit", RecDrawit);
    g_particles.clear();
    host.SetGlobal("equip", 0);
    g_step = 0;
    Enter(game_idx::rm_planet_4);
    for (g_step = 1; g_step <= 4; ++g_step) host.Step(1);
    std::vector<int64_t> updateSteps;
    for (const auto& c : g_particles)
        if (c.name == "update") updateSteps.push_back(c.step);
    EXPECT_EQ(updateSteps, std::vector<int64_t>(180, 2));
    const double snow = GameHost::Var(Control(), "pt_snow");
    for (const auto& c : g_particles)
        if (c.name == "update") {
            EXPECT_EQ(c.args[0], snow);
        }
    EXPECT_GT(host.Call("part_particles_count", {snow}), 0);

    auto lastOf = [&](const char* name) {
        for (auto it = g_particles.rbegin(); it != g_particles.rend(); ++it)
            if (it->name == name) return it->args;
        return std::vector<double>{};
    };
    for (double equip : {0.0, 10.0}) {
        SCOPED_TRACE(equip);
        host.SetGlobal("equip", equip);
        SetBuiltinAt("view_xview", 0, 500);
        SetBuiltinAt("view_yview", 0, 300);
        const double vw = host.Global("view_wview", 0);
        g_particles.clear();
        host.Step(1);
        const double margin = equip == 10 ? 700 : 128;
        EXPECT_EQ(lastOf("region"), (std::vector<double>{snow, GameHost::Var(Control(), "em_snow"), 500 - margin,
                                                         500 + vw + margin, 172, 172, 3, 0}));
        // The explosions are drawn by hand once per view (one view here).
        size_t drawn = 0;
        for (const auto& c : g_particles)
            if (c.name == "drawit") {
                ++drawn;
                EXPECT_EQ(c.args, std::vector<double>{host.Global("pt_explosion")});
            }
        EXPECT_EQ(drawn, 1u);
        const auto stream = lastOf("stream");
        ASSERT_EQ(stream.size(), 4u);
        EXPECT_EQ(stream[3], equip == 10 ? -1 : -3);
    }
    host.SetGlobal("equip", 0);
    g_particles.clear();
    PauseByEscape();
    EXPECT_EQ(lastOf("auto_update"), (std::vector<double>{snow, 0}));
    Release(kEscape);
    EXPECT_EQ(lastOf("auto_update"), (std::vector<double>{snow, 1}));
    g_particles.clear();
    Enter(game_idx::rm_planet_1);
    ASSERT_FALSE(g_particles.empty());
    EXPECT_EQ(g_particles.front().name, "destroy");
    EXPECT_EQ(g_particles.front().args, std::vector<double>{snow});
}

// Room end: the five planet tracks stop only with a music volume, the
// explosion only with an effects volume.
TEST_F(InGameControlTest, RoomEndStopsTheMusicAndTheExplosion) {
    const struct {
        double music, fx;
        std::vector<double> stops;
    } cases[] = {
        {0.7, 1, {21, 22, 23, 24, 25, 8}},
        {0, 1, {8}},
        {0.7, 0, {21, 22, 23, 24, 25}},
        {0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + " " + std::to_string(c.fx));
        host.SetGlobal("music", c.music);
        host.SetGlobal("fx_volume", c.fx);
        Enter(game_idx::rm_planet_5);
        host.ClearLogs();
        Enter(game_idx::rm_planet_5);
        std::vector<double> stops;
        for (double t : Targets("stop"))
            if (t == 8 || (t >= 21 && t <= 25)) stops.push_back(t);
        EXPECT_EQ(stops, c.stops);
        const std::vector<double> all = Targets("stop");
        EXPECT_NE(std::find(all.begin(), all.end(), 15), all.end());  // the pause object's jetpack stop
    }
}

// The pause screen: a dark band with the blue band inside it across the
// whole width, the title and the two choices; a release inside the Resume
// box resumes, one on its edge does nothing. A picture is kept for review.
// The window is the display's size, so the title's full-screen wish leaves
// it as it is and the GUI's pixels are the window's.
class PauseScreenTest : public InGameControlTest {
protected:
    PauseScreenTest() {
        winW = 1024;
        winH = 768;
    }
};

TEST_F(PauseScreenTest, PauseScreenAndItsPointerButtons) {
    host.SetGlobal("is_spanish", 0);
    Enter(game_idx::rm_planet_1);
    host.Step(2);
    host.ClearLogs();
    PauseByEscape();
    host.ClearLogs();
    host.Step(1);
    const double w = host.Global("width"), h = host.Global("height");
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    std::vector<game_test::DrawCall> lines;
    std::vector<std::string> texts;
    for (const auto& d : host.DrawLog()) {
        if (d.object != game_idx::obj_pause) continue;
        if (d.function.rfind("draw_line_width", 0) == 0) lines.push_back(d);
        if (d.function == "draw_text") {
            texts.push_back(d.text);
            EXPECT_EQ(d.halign, 1);
        }
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].args, (std::vector<double>{-1, h / 2, w + 1, h / 2, 106, 0, 0}));
    EXPECT_EQ(lines[1].args, (std::vector<double>{w / 2, h / 2 - 50, w / 2, h / 2 + 50, w + 2, 16711680, 11468800}));
    EXPECT_EQ(texts, (std::vector<std::string>{"Game Paused", "Resume", "Main Menu"}));

    // The picture: the blue band's top row is full blue, its bottom darker,
    // the dark band's edge black, at both ends of the screen.
    // The GUI is stretched over the window: rows are picked in GUI units.
    const int W = host.WindowWidth(), H = host.WindowHeight();
    uint8_t* px = GR_ReadBackbufferPixels(0, 0, W, H);
    ASSERT_NE(px, nullptr);
    auto at = [&](int x, double guiY) {
        const int y = static_cast<int>(std::lround(guiY * H / h));
        return px + (static_cast<size_t>(y) * W + x) * 4;
    };
    for (int x : {2, W / 2, W - 3}) {
        EXPECT_GE(at(x, h / 2 - 48)[2], 235) << x;
        EXPECT_LE(at(x, h / 2 - 48)[0], 10) << x;
        EXPECT_LE(at(x, h / 2 + 47)[2], 190) << x;
        EXPECT_GE(at(x, h / 2 + 47)[2], 165) << x;
        EXPECT_LE(at(x, h / 2 - 52)[2], 10) << x;
    }
    game_test::KeepScreenshot("pause_screen", px, W, H);
    std::free(px);

    CInstance* cursor = One(game_idx::obj_mouse);
    GameHost::SetVar(cursor, "x", w / 2 - 150);  // on the box's edge
    GameHost::SetVar(cursor, "y", h / 2);
    Click();
    EXPECT_EQ(GameHost::Var(Pause(), "pause"), 1);
    GameHost::SetVar(cursor, "x", w / 2 - 100);
    GameHost::SetVar(cursor, "y", h / 2);
    host.ClearLogs();
    Click();
    EXPECT_EQ(GameHost::Var(Pause(), "pause"), 0);
    EXPECT_TRUE(GameHost::Active(Hero()));
}

// The halted instances draw nothing, yet the paused frame still shows the
// level as it was: below the pause screen's bands every pixel is the frame's
// before the pause (the controller's buttons, gone with it, are along the
// top), and that part holds more than the room's colour (the ground). The
// resume frees the kept picture.
TEST_F(PauseScreenTest, ThePausedFrameStillShowsTheLevel) {
    Enter(game_idx::rm_planet_1);
    host.Step(2);
    const int W = host.WindowWidth(), H = host.WindowHeight();
    host.KeyDown(kEscape);
    host.Step(1);
    uint8_t* before = GR_ReadBackbufferPixels(0, 0, W, H);
    ASSERT_NE(before, nullptr);
    host.KeyUp(kEscape);
    host.Step(1);
    ASSERT_EQ(GameHost::Var(Pause(), "pause"), 1);
    ASSERT_FALSE(GameHost::Active(Hero()));
    uint8_t* paused = GR_ReadBackbufferPixels(0, 0, W, H);
    ASSERT_NE(paused, nullptr);
    // The rows below the bands (which span the middle 100 GUI units).
    const double h = host.Global("height");
    const int below = static_cast<int>((h / 2 + 60) * H / h);
    size_t compared = 0, changed = 0, level = 0;
    for (int y = below; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const uint8_t* a = before + (static_cast<size_t>(y) * W + x) * 4;
            const uint8_t* b = paused + (static_cast<size_t>(y) * W + x) * 4;
            ++compared;
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 12) ++changed;
            if (std::abs(a[0] - 0x40) + std::abs(a[1] - 0x60) + std::abs(a[2] - 0xA0) > 12) ++level;
        }
    }
    game_test::KeepScreenshot("pause_level", paused, W, H);
    std::free(before);
    std::free(paused);
    EXPECT_GT(level, compared / 10);          // the frame shows the level, not only the room's colour
    EXPECT_LT(changed, compared / 1000) << changed << " of " << compared;
    EXPECT_EQ(host.Call("surface_exists", {GameHost::Var(Pause(), "paused_picture")}), 1);

    const double picture = GameHost::Var(Pause(), "paused_picture");
    Release(kEscape);
    ASSERT_EQ(GameHost::Var(Pause(), "pause"), 0);
    EXPECT_EQ(host.Call("surface_exists", {picture}), 0);
    EXPECT_EQ(GameHost::Var(Pause(), "paused_picture"), -1);
}

}  // namespace

}  // namespace in_game_control_test
