// The game's input and audio scripts on the real game (build/game.ios) in the
// game test host: the sound wrappers (also with the runner's audio off), the
// effect and voice volumes as asset gains, the menu music and the death
// sound; key names, the keyboard wrappers, the last pad slot over faked slot
// tables, the input mode kept in the settings file; the gamepad layout table
// on each platform route and the pad families, with real virtual pads.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game_host.h"
#include "script/vm/builtin_functions.h"
#include "script/value/rvalue.h"
#include "script/vm/builtin_variables.h"
#include "game/indices.h"
#include "script/vm/game_value.h"
#include "script/vm/variable_names.h"
#include "world/instance.h"
#include "world/variable_access.h"

using Script = RValue* (*)(CInstance*, CInstance*, RValue*, int32_t, RValue**);
// Each declared prototype has the same signature as the Script alias, so a script can be handed to
// Call as a plain function pointer or listed in a loop.
#define DECLARE_SCRIPT(name) RValue* lwl_Script_##name(CInstance*, CInstance*, RValue*, int32_t, RValue**)
DECLARE_SCRIPT(audio_play_sound_2);
DECLARE_SCRIPT(audio_is_playing_2);
DECLARE_SCRIPT(audio_is_paused_2);
DECLARE_SCRIPT(audio_stop_sound_2);
DECLARE_SCRIPT(audio_sound_gain_2);
DECLARE_SCRIPT(audio_sound_gain_id_2);
DECLARE_SCRIPT(audio_stop_all_2);
DECLARE_SCRIPT(scr_fx_volume);
DECLARE_SCRIPT(scr_voice_volume);
DECLARE_SCRIPT(scr_play_menu_music);
DECLARE_SCRIPT(scr_play_death_sound);
DECLARE_SCRIPT(scr_get_key);
DECLARE_SCRIPT(keyboard_check_2);
DECLARE_SCRIPT(keyboard_check_pressed_2);
DECLARE_SCRIPT(keyboard_get_description_2);
DECLARE_SCRIPT(device_gamepad_last);
DECLARE_SCRIPT(device_touch);
DECLARE_SCRIPT(device_keyboard);
DECLARE_SCRIPT(scr_change_input_mode);
DECLARE_SCRIPT(device_mouse_x_to_gui_2);
DECLARE_SCRIPT(scr_remap_gamepads);
DECLARE_SCRIPT(scr_using_ps_controller);
DECLARE_SCRIPT(scr_using_xb_controller);
DECLARE_SCRIPT(scr_using_am_controller);
DECLARE_SCRIPT(scr_set_current_gamepad);
DECLARE_SCRIPT(gamepad_button_check_2);
DECLARE_SCRIPT(gamepad_axis_value_2);
DECLARE_SCRIPT(gamepad_get_description_2);
DECLARE_SCRIPT(gamepad_is_connected_2);

namespace {

using game_test::GameHost;
using lwl::Value;

// Runs a script with null self and other instances, so it suits scripts that need no instance. The
// arguments are taken by value: the vector owns them for the whole call and isn't resized after
// the pointers are collected, which keeps the pointers valid. The result starts as real 0, so a 0
// comes back both from a script that writes 0 and from one that leaves its result alone.
Value Call(Script script, std::vector<Value> args = {}) {
    std::vector<RValue*> records;
    for (Value& v : args) records.push_back(v.ptr());
    RValue result = RValue_MakeReal(0);
    script(nullptr, nullptr, &result, static_cast<int32_t>(records.size()), records.data());
    return Value::Adopt(result);
}

// Writes one element of a global array, looking the name up again on every call. Tests use it for
// state that is indexed, such as species_got[0] or the right stick entry of one pad slot.
void SetGlobalElement(const char* name, int32_t index, double value) {
    RValue v = RValue_MakeReal(value);
    Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
}

// os_type answers a chosen platform while alive.
class OsTypeAs {
public:
    // Swaps the getter in the built-in variable table, so a read of os_type through that row gets
    // the chosen number. The number is stored before the getter goes in, so the new getter can't
    // answer with an older one.
    explicit OsTypeAs(int os) : m_row(BuiltInVariable_Find("os_type")) {
        s_os = os;
        m_saved = g_VariableTable.rows[m_row].getter;
        // The lambda captures nothing, because the table holds a plain function pointer; that is
        // why the platform number sits in a static member.
        g_VariableTable.rows[m_row].getter = [](CInstance*, uint32_t, RValue* out) {
            *out = RValue_MakeReal(s_os);
            return true;
        };
    }
    // Puts the earlier getter back, so the override ends with the enclosing scope, even when a
    // failed ASSERT returns early from the test.
    ~OsTypeAs() { g_VariableTable.rows[m_row].getter = m_saved; }

private:
    // Shared by all objects of the class, so two overrides alive at once would both answer the
    // later number. The tests keep one alive at a time.
    static inline int s_os = 1;
    int32_t m_row;
    PFN_GetVariable m_saved;
};

// A built-in's function replaced while alive.
class Replace {
public:
    // Looks the built-in up by name, keeps its current function and writes the new one into the
    // shared record. The name must be that of a registered built-in, since the record is written
    // through directly.
    Replace(const char* name, TBuiltinFunction f) {
        int32_t id = -1;
        Function_Find(name, &id);
        Function_GetInfo(id, &m_record, &m_saved, nullptr, nullptr);
        m_record->function = f;
    }
    // Restores the function found at construction. Several replacements in one test are undone in
    // reverse order of declaration.
    ~Replace() { m_record->function = m_saved; }

private:
    BuiltinFunction* m_record = nullptr;
    TBuiltinFunction m_saved = nullptr;
};

bool StartGame(GameHost& host, GameHost::Options options = {}) { return host.Start(options); }
void StopGame(GameHost& host) { host.Stop(); }

// googletest builds a new fixture object for each test, so each one starts and stops its own host.
// A failed ASSERT in SetUp skips the test body, but TearDown still runs, so Stop is also reached
// after a failed start.
class GameScriptsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartGame(host)); }
    void TearDown() override { StopGame(host); }
    // Asks by asset index, not by the handle of a playing sound, so it reads the gain that belongs
    // to the asset.
    double Gain(int sound) { return host.Call("audio_sound_get_gain", {static_cast<double>(sound)}); }
    GameHost host;
};

// ---- Sound ----

TEST_F(GameScriptsTest, WrappersHandOnTheirLeadingArgumentsAndIgnoreTheName) {
    // Empties the log first, so that the single play counted below can only come from this call.
    host.ClearLogs();
    const Value id = Call(lwl_Script_audio_play_sound_2, {15, 1, 1, "snd_jetpack"});
    ASSERT_EQ(id.kind(), VALUE_REAL);
    // Handles of playing sounds lie above 400000, far from asset indices such as 15, so this shows
    // that the wrapper hands back the built-in's handle and not its own argument.
    EXPECT_GT(id.real(), 400000);
    auto plays = host.AudioOps("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].target, 15);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(plays[0].handle, id.real());
    // Still 1 with a name that matches no sound: the lookup goes by index 15 alone.
    EXPECT_EQ(Call(lwl_Script_audio_is_playing_2, {15, "wrong name"}).real(), 1);

    // Cleared again so that the two gain calls land at positions 0 and 1 of the log.
    host.ClearLogs();
    EXPECT_EQ(Call(lwl_Script_audio_sound_gain_2, {20, 0.5, 2000, "snd_intro"}).real(), 0);
    EXPECT_EQ(Call(lwl_Script_audio_sound_gain_id_2, {21, 0.5, 2000}).real(), 0);
    auto gains = host.AudioOps("gain");
    ASSERT_EQ(gains.size(), 2u);
    EXPECT_EQ(gains[0].time, 2000);
    EXPECT_EQ(gains[1].time, 0);  // the id twin changes the gain at once

    // Sound 7 was not started in this test; stopping it gives the same 0 as stopping sound 15,
    // which is playing.
    EXPECT_EQ(Call(lwl_Script_audio_stop_sound_2, {7, "snd_mine_cart"}).real(), 0);
    EXPECT_EQ(Call(lwl_Script_audio_stop_sound_2, {15, "snd_jetpack"}).real(), 0);
    EXPECT_EQ(Call(lwl_Script_audio_is_playing_2, {15}).real(), 0);
    EXPECT_EQ(Call(lwl_Script_audio_stop_all_2, {1, 2, 3}).real(), 0);
}

TEST_F(GameScriptsTest, EffectAndVoiceVolumesAreAssetGains) {
    ASSERT_TRUE(host.SetGlobal("fx_volume", 0.5));
    ASSERT_TRUE(host.SetGlobal("voice_volume", 0.25));
    ASSERT_EQ(host.Global("fx_volume"), 0.5);
    host.SetGlobal("music", 0);
    // Gives sounds 0 to 60 a gain of 0.9, a value neither volume script should produce here, so a
    // sound that the scripts skip can be told from one they set. The time of 0 applies it at once.
    for (int s = 0; s <= 60; ++s) host.Call("audio_sound_gain", {static_cast<double>(s), 0.9, 0});
    Call(lwl_Script_scr_fx_volume);
    Call(lwl_Script_scr_voice_volume);
    for (int s = 0; s <= 60; ++s) {
        // Sound 0 gets a level of its own, 0.3; 1 to 19 follow fx_volume at 0.5; 20 to 26 keep the
        // 0.9 from the loop above; 27 to 60 follow voice_volume at 0.25. Sound 19 must therefore
        // read 0.5 and sound 20 still 0.9.
        const double want = s == 0 ? 0.3 : s <= 19 ? 0.5 : s <= 26 ? 0.9 : 0.25;
        EXPECT_NEAR(Gain(s), want, 1e-6) << "sound " << s;
    }
}

// Music at 0.5: the gains follow and the track matches the species count.
TEST_F(GameScriptsTest, MenuMusicSwitchesAtAllSpecies) {
    host.SetGlobal("music", 0.5);
    // Starts from silence, so that music already running can't satisfy the first case.
    Call(lwl_Script_audio_stop_all_2);
    struct Case {
        double found;
        bool intro, finish;  // playing afterwards
    };
    // The cases run in order and each starts from the music the previous one left. 37 plays sound
    // 20, 38 switches to 26, a second 38 keeps 26, and 37 switches back. 39 stays with sound 20,
    // so the switch needs exactly 38, not 38 or more.
    for (const Case& c : {Case{37, true, false}, Case{38, false, true}, Case{38, false, true},
                          Case{37, true, false}, Case{39, true, false}}) {
        SetGlobalElement("species_got", 0, c.found);
        Call(lwl_Script_scr_play_menu_music);
        EXPECT_EQ(Call(lwl_Script_audio_is_playing_2, {20}).real(), c.intro ? 1 : 0) << c.found;
        EXPECT_EQ(Call(lwl_Script_audio_is_playing_2, {26}).real(), c.finish ? 1 : 0) << c.found;
        // Both gains are set whichever track is playing: at music 0.5 sound 20 ends at 0.4 and
        // sound 26 at 0.3. The tolerance allows for rounding, as neither number has an exact
        // binary form.
        EXPECT_NEAR(Gain(20), 0.4, 1e-6);
        EXPECT_NEAR(Gain(26), 0.3, 1e-6);
    }
    // Music off: nothing is touched.
    host.SetGlobal("music", 0);
    host.ClearLogs();
    Call(lwl_Script_scr_play_menu_music);
    EXPECT_TRUE(host.AudioOps("gain").empty());
    EXPECT_TRUE(host.AudioOps("stop").empty());
    // The last case, 39, left sound 20 playing. It must still play, since with music at 0 the
    // script neither stops nor starts anything.
    EXPECT_EQ(Call(lwl_Script_audio_is_playing_2, {20}).real(), 1);
}

TEST_F(GameScriptsTest, DeathSoundSpreadsOverThreeClips) {
    // A volume of 0 must lead to no play at all, not to a clip played silently.
    host.SetGlobal("voice_volume", 0);
    host.ClearLogs();
    Call(lwl_Script_scr_play_death_sound);
    EXPECT_TRUE(host.AudioOps("play").empty());

    host.SetGlobal("voice_volume", 1);
    std::map<int, int> counts;
    // With three equally likely clips, 3000 rounds give about 1000 each with a standard deviation
    // near 26. The bounds of 850 and 1150 lie more than five deviations away, so a fair choice
    // practically never fails them, while a clear bias does.
    for (int i = 0; i < 3000; ++i) {
        host.ClearLogs();
        Call(lwl_Script_scr_play_death_sound);
        auto plays = host.AudioOps("play");
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_FALSE(plays[0].loop);
        ++counts[static_cast<int>(plays[0].target)];
        // Stops everything after each 50 rounds, so that started clips don't pile up over the
        // 3000.
        if (i % 50 == 49) Call(lwl_Script_audio_stop_all_2);
    }
    // Checked before the loop below, because counts[s] would add a zero entry for a missing clip.
    // Exactly three keys, together with the lower bounds on 39, 40 and 41, also rule out a fourth
    // clip.
    ASSERT_EQ(counts.size(), 3u);
    for (int s : {39, 40, 41}) {
        EXPECT_GT(counts[s], 850) << s;
        EXPECT_LT(counts[s], 1150) << s;
    }
}

// With the runner's audio off the built-ins leave their result undefined;
// the copying wrappers answer 0, and the menu music still runs.
TEST(GameScriptsNoAudio, CopyingWrappersAnswerZero) {
    // Uses a host of its own instead of the fixture, because the extra argument has to be in the
    // options before the game starts.
    GameHost host;
    GameHost::Options options;
    options.extraArgs = {"-noaudio"};
    ASSERT_TRUE(StartGame(host, options));
    // The three scripts get the same four arguments; the two queries have no use for the ones
    // after the index.
    for (Script s : {lwl_Script_audio_play_sound_2, lwl_Script_audio_is_playing_2, lwl_Script_audio_is_paused_2}) {
        const Value v = Call(s, {20, 1, 1, "snd_intro"});
        // The kind is checked as well as the number, since an undefined result passed straight
        // through would not be a real.
        EXPECT_EQ(v.kind(), VALUE_REAL);
        EXPECT_EQ(v.real(), 0);
    }
    host.SetGlobal("music", 1);
    SetGlobalElement("species_got", 0, 10);
    EXPECT_EQ(Call(lwl_Script_scr_play_menu_music).real(), 0);
    StopGame(host);
}

// ---- Keys and devices ----

TEST_F(GameScriptsTest, KeyNames) {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    struct Row {
        std::string name;
        int android, other;
    };
    std::vector<Row> rows;
    // Letters run in step with both key tables: A is 29 on Android and 65 elsewhere, and Z, at i =
    // 25, is 54 and 90.
    for (int i = 0; i < 26; ++i) rows.push_back({std::string(1, letters[i]), 29 + i, 65 + i});
    rows.push_back({"SPACE", 62, 32});
    rows.push_back({"SHIFT", 59, 16});
    rows.push_back({"ENTER", 66, 13});
    rows.push_back({"CONTROL", 113, 17});
    for (const Row& r : rows) {
        // Runs before the override exists, so it sees the real platform. The override on the next
        // line lasts until the end of this round, and the following row starts on the real
        // platform again.
        EXPECT_EQ(Call(lwl_Script_scr_get_key, {r.name.c_str()}).real(), r.other) << r.name;
        OsTypeAs android(4);
        EXPECT_EQ(Call(lwl_Script_scr_get_key, {r.name.c_str()}).real(), r.android) << r.name;
    }
    // The match is exact: lower case, a leading space or a number instead of text gives -1.
    for (Value odd : {Value("a"), Value(5), Value(""), Value("space"), Value(" A")})
        EXPECT_EQ(Call(lwl_Script_scr_get_key, {odd}).real(), -1);
}

TEST_F(GameScriptsTest, KeyboardWrappers) {
    // Code 0 asks whether no key is held, and code 1, used further down, whether any key is. Once
    // 65 is held the two answers swap.
    EXPECT_EQ(Call(lwl_Script_keyboard_check_2, {-1, 0}).real(), 1);  // no key held
    host.KeyDown(65);
    // The key press takes effect with a step, so the checks come after it.
    host.Step();
    // Device -1 and device 5 must give the same answers: the first argument doesn't select a
    // keyboard.
    for (int board : {-1, 5}) {
        // 65.9 is cut down to 65, not rounded to 66, which isn't held.
        EXPECT_EQ(Call(lwl_Script_keyboard_check_2, {board, 65.9}).real(), 1);
        EXPECT_EQ(Call(lwl_Script_keyboard_check_2, {board, 65}).real(), 1);
        EXPECT_EQ(Call(lwl_Script_keyboard_check_pressed_2, {board, 65}).real(), 1);
        EXPECT_EQ(Call(lwl_Script_keyboard_check_2, {board, 1}).real(), 1);
        EXPECT_EQ(Call(lwl_Script_keyboard_check_2, {board, 0}).real(), 0);
        // Codes outside the key range, 256 above it and -3 below, answer 0 even while a key is
        // down.
        EXPECT_EQ(Call(lwl_Script_keyboard_check_2, {board, 256}).real(), 0);
        EXPECT_EQ(Call(lwl_Script_keyboard_check_2, {board, -3}).real(), 0);
    }
    // A press counts only for the step in which it arrives. After one more step the key is still
    // held, but no longer newly pressed.
    host.Step();
    EXPECT_EQ(Call(lwl_Script_keyboard_check_pressed_2, {-1, 65}).real(), 0);
    host.KeyUp(65);
    const Value d = Call(lwl_Script_keyboard_get_description_2);
    EXPECT_EQ(d.kind(), VALUE_STRING);
    EXPECT_STREQ(d.text(), "");
}

TEST_F(GameScriptsTest, DevicesByPlatform) {
    struct Case {
        int os;
        double touch, keyboard;
    };
    // Touch and keyboard are not opposites: 7 has touch only, 4 has neither, and the other
    // platforms listed here have a keyboard only.
    for (const Case& c : {Case{1, 0, 1}, Case{7, 1, 0}, Case{3, 0, 1}, Case{4, 0, 0}, Case{0, 0, 1}}) {
        OsTypeAs os(c.os);
        EXPECT_EQ(Call(lwl_Script_device_touch).real(), c.touch) << c.os;
        EXPECT_EQ(Call(lwl_Script_device_keyboard).real(), c.keyboard) << c.os;
    }
    // Call starts its result as real 0, so undefined here means that the script wrote it.
    EXPECT_EQ(Call(lwl_Script_device_mouse_x_to_gui_2, {10}).kind(), VALUE_UNDEFINED);
}

// Faked slot tables for the last connected pad.
struct FakePads {
    // State for the two functions below. It is static because a replaced built-in is a plain
    // function pointer and can't carry data of its own.
    static inline int count = 4;
    static inline std::vector<int> connected;
    static inline std::vector<int> asked;
};
void FakeCount(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(FakePads::count); }
// Records each slot it is asked about, in order, which lets the test see where the scan stopped. A
// slot counts as connected only if it is listed and lies below the device count.
void FakeConnected(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    const int slot = static_cast<int>(RValue_ToReal(&a[0]));
    FakePads::asked.push_back(slot);
    bool on = false;
    for (int c : FakePads::connected) on = on || c == slot;
    *r = RValue_MakeReal(on && slot < FakePads::count ? 1 : 0);
}

TEST_F(GameScriptsTest, LastGamepadOverSlotTables) {
    Replace count("gamepad_get_device_count", FakeCount);
    Replace connected("gamepad_is_connected", FakeConnected);
    struct Case {
        int count;
        std::vector<int> connected;
        double last;
        // The final slot the script queried, or -1 if it queried none.
        int lastAsked;
    };
    std::vector<int> all40;
    for (int i = 0; i < 40; ++i) all40.push_back(i);
    // The scan ends early once as many pads are found as the device count: with 0 to 3 connected
    // it stops at slot 3. With only 0 and 2 of four it goes on to slot 32 and answers 2. Slot 32
    // is the last one tried, so forty pads also give 32, and a count of 0 asks nothing and gives
    // -1.
    for (const Case& c : {Case{4, {0, 1, 2, 3}, 3, 3}, Case{4, {0, 2}, 2, 32}, Case{4, {}, -1, 32},
                          Case{40, all40, 32, 32}, Case{0, {}, -1, -1}}) {
        FakePads::count = c.count;
        FakePads::connected = c.connected;
        FakePads::asked.clear();
        EXPECT_EQ(Call(lwl_Script_device_gamepad_last).real(), c.last) << c.count;
        EXPECT_EQ(FakePads::asked.empty() ? -1 : FakePads::asked.back(), c.lastAsked) << c.count;
    }
}

TEST_F(GameScriptsTest, InputModeChangeKeepsTheSettingsFile) {
    // A settings file with other keys, written as the game writes it.
    Call(lwl_Script_scr_change_input_mode, {0});
    // Makes sure the mode is 0, so that the change to 2 below is a real change and gets written.
    host.SetGlobal("input_mode", 0);
    const auto file = host.GameSaveFolder() / "Voidtrekker_Temp";
    std::filesystem::create_directories(host.GameSaveFolder());
    {
        // Binary mode writes the bytes exactly as given.
        std::ofstream out(file, std::ios::binary);
        // [Info] last_save="2" lang="es"
        out << "W0luZm9dDQpsYXN0X3NhdmU9IjIiDQpsYW5nPSJlcyINCg==";
    }
    // The script has to merge its own key into the file: InputMode appears under options while
    // both Info keys survive.
    Call(lwl_Script_scr_change_input_mode, {2});
    EXPECT_EQ(host.Global("input_mode"), 2);
    auto keys = GameHost::DecodeSaveFile(file);
    EXPECT_EQ(keys["options"]["InputMode"], "2");
    EXPECT_EQ(keys["Info"]["last_save"], "2");
    EXPECT_EQ(keys["Info"]["lang"], "es");
    std::string line;
    FileWriter_WaitAll();  // the disk itself, below
    std::getline(std::ifstream(file), line);
    // The character [ is not in the base64 alphabet, so finding one would mean the settings were
    // written as plain text.
    EXPECT_EQ(line.find('['), std::string::npos);  // still base64
    // No temporary file may be left beside the settings once the write is done.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

    // The same mode touches no file.
    std::filesystem::remove(file);
    // The mode is already 2. With the file just removed, any write would create it again and be
    // noticed.
    Call(lwl_Script_scr_change_input_mode, {2});
    // Lets a queued write reach the disk first; without the wait, the file could be absent merely
    // because the write was still pending.
    FileWriter_WaitAll();
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(GameScriptsTest, UnreadableSettingsFileIsKeptAside) {
    host.SetGlobal("input_mode", 0);
    std::filesystem::create_directories(host.GameSaveFolder());
    const auto file = host.GameSaveFolder() / "Voidtrekker_Temp";
    { std::ofstream(file, std::ios::binary) << "[options]\r\nInputMode=\"1\"\r\n"; }
    // The file above holds plain text where encoded text is expected. The change must still
    // succeed and write a readable file, with the old content moved to a .bad file.
    Call(lwl_Script_scr_change_input_mode, {1});
    EXPECT_EQ(GameHost::DecodeSaveFile(file)["options"]["InputMode"], "1");
    std::ifstream kept(file.string() + ".bad");
    std::string first;
    std::getline(kept, first);
    // getline drops only the line feed, so the carriage return that was written is still there and
    // shows the bytes were kept unchanged.
    EXPECT_EQ(first, "[options]\r");
}

// ---- Gamepad layouts and families ----

const char* const kLayoutArrays[] = {"gp_face1_2", "gp_face2_2", "gp_face3_2", "gp_face4_2", "gp_padu_2",
                                     "gp_padd_2",  "gp_padl_2",  "gp_padr_2",  "gp_shoulderl_2", "gp_shoulderlb_2",
                                     "gp_shoulderr_2", "gp_shoulderrb_2", "gp_start_2", "gp_select_2",
                                     "gp_axislh_2", "gp_axislv_2", "gp_axisrh_2", "gp_axisrv_2"};
// Runs parallel to kLayoutArrays, entry by entry, so both must change together: position 0 is
// gp_face1_2 with 32769, position 13 gp_select_2 with 32777. The two -7 entries are the filler
// that tests put into the right stick arrays before a remap, so they mean that the script left
// those alone.
const double kStandard[] = {32769, 32770, 32771, 32772, 32781, 32782, 32783, 32784, 32773,
                            32775, 32774, 32776, 32778, 32777, 32785, 32786, -7,    -7};

TEST_F(GameScriptsTest, LayoutTableForFiveSlotsOnEachPlatform) {
    host.SetGlobal("gamepad_devices", 5);
    struct Case {
        int os;
        double select, rh, rv;  // every slot: select, right stick
    };
    // Platform 1 is the only one here that writes the right stick; on the others the filler of -7
    // must survive. The select number differs as well: 16, 16, 32777 and 8.
    for (const Case& c : {Case{1, 16, 32787, 32788}, Case{6, 16, -7, -7}, Case{0, 32777, -7, -7},
                          Case{4, 8, -7, -7}}) {
        OsTypeAs os(c.os);
        for (int slot = 0; slot < 5; ++slot) {
            // Filled anew for each platform, otherwise the 32787 and 32788 written for platform 1
            // would still be there in the next case.
            SetGlobalElement("gp_axisrh_2", slot, -7);
            SetGlobalElement("gp_axisrv_2", slot, -7);
        }
        Call(lwl_Script_scr_remap_gamepads);
        for (int slot = 0; slot < 5; ++slot) {
            for (int a = 0; a < 18; ++a) {
                // Starts from the standard number and lets the platform's differences replace it.
                // On Android the directional pad and left stick keep the standard values.
                double want = kStandard[a];
                const std::string name = kLayoutArrays[a];
                if (name == "gp_select_2") want = c.select;
                if (name == "gp_axisrh_2") want = c.rh;
                if (name == "gp_axisrv_2") want = c.rv;
                if (c.os == 4) {  // Android: its own face, start and shoulder numbers
                    const std::map<std::string, double> android = {
                        {"gp_face1_2", 2}, {"gp_face2_2", 1}, {"gp_face3_2", 3}, {"gp_face4_2", 0},
                        {"gp_start_2", 9}, {"gp_shoulderl_2", 4}, {"gp_shoulderlb_2", 6},
                        {"gp_shoulderr_2", 5}, {"gp_shoulderrb_2", 7}};
                    if (android.count(name)) want = android.at(name);
                }
                EXPECT_EQ(host.Global(name, slot), want) << "os " << c.os << " slot " << slot << " " << name;
            }
        }
    }
}

// The Windows table, for slot 4, through faked descriptions and counts.
struct FakePad {
    // One description and one pair of counts for the whole host: the fakes below ignore the slot
    // they are asked about, so every slot appears to hold the same pad.
    static inline std::string description;
    static inline int buttons = 0, axes = 0;
};
void FakeDescription(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    *r = RValue_MakeUndefined();
    RValue_SetString(r, FakePad::description.c_str());
}
void FakeButtons(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(FakePad::buttons); }
void FakeAxes(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(FakePad::axes); }

// All five slots look alike to the script, yet only slot 4 may take the changed numbers, which
// shows that the table is applied to that slot alone.
TEST_F(GameScriptsTest, WindowsTableRows) {
    Replace d("gamepad_get_description", FakeDescription);
    Replace b("gamepad_button_count", FakeButtons);
    Replace a("gamepad_axis_count", FakeAxes);
    OsTypeAs windows(0);
    host.SetGlobal("gamepad_devices", 5);
    struct Case {
        std::string description;
        int buttons, axes;
        std::map<std::string, double> changed;  // slot 4 (slots 0-3 stay standard)
    };
    // A row applies only when the description and both counts match exactly. The last three cases
    // each miss by one detail, and slot 4 must then be back at the standard numbers, although
    // earlier cases changed it.
    const std::vector<Case> cases = {
        {"USB Gamepad ", 10, 5, {{"gp_face1_2", 1}, {"gp_face2_2", 2}, {"gp_face3_2", 0}, {"gp_face4_2", 3},
                                 {"gp_axislv_2", 4}}},
        {"Mayflash Wiimote PC Adapter", 16, 4, {{"gp_padu_2", 12}, {"gp_padd_2", 14}, {"gp_padl_2", 15},
                                                {"gp_padr_2", 13}, {"gp_shoulderr_2", -1}, {"gp_select_2", 5}}},
        {"Dual Box WII", 20, 4, {{"gp_face1_2", 1}, {"gp_face2_2", 2}, {"gp_face3_2", 0}, {"gp_face4_2", 3},
                                 {"gp_padu_2", 12}, {"gp_padd_2", 14}, {"gp_padl_2", 15}, {"gp_padr_2", 13},
                                 {"gp_shoulderl_2", 6}, {"gp_shoulderlb_2", 4}, {"gp_shoulderr_2", 7},
                                 {"gp_shoulderrb_2", 5}}},
        {"PS3 Controller", 13, 4, {{"gp_face1_2", 11}, {"gp_face2_2", 10}, {"gp_face3_2", 9}, {"gp_face4_2", 8},
                                   {"gp_shoulderl_2", 12}, {"gp_shoulderlb_2", 14}, {"gp_shoulderr_2", 13},
                                   {"gp_shoulderrb_2", 15}, {"gp_start_2", 7}, {"gp_select_2", 6}}},
        {"Wireless Controller", 19, 6, {{"gp_face1_2", 1}, {"gp_face2_2", 2}, {"gp_face3_2", 0},
                                        {"gp_face4_2", 3}, {"gp_padu_2", 15}, {"gp_padd_2", 17},
                                        {"gp_padl_2", 18}, {"gp_padr_2", 16}, {"gp_axisrv_2", 5}}},
        {"OUYA Controller", 17, 6, {{"gp_shoulderl_2", -1}, {"gp_start_2", 4}}},
        {"PS3 Controller", 13, 5, {}},   // other counts
        {"ps3 controller", 13, 4, {}},   // other letter case
        {"USB Gamepad", 10, 5, {}},      // no trailing space
    };
    for (const Case& c : cases) {
        FakePad::description = c.description;
        FakePad::buttons = c.buttons;
        FakePad::axes = c.axes;
        // The reset matters between cases: the Wireless Controller row sets gp_axisrv_2 of slot 4
        // to 5, and the OUYA case after it expects -7.
        for (int slot = 0; slot < 5; ++slot) {
            SetGlobalElement("gp_axisrh_2", slot, -7);
            SetGlobalElement("gp_axisrv_2", slot, -7);
        }
        Call(lwl_Script_scr_remap_gamepads);
        for (int slot = 0; slot < 5; ++slot)
            for (int i = 0; i < 18; ++i) {
                const std::string name = kLayoutArrays[i];
                double want = kStandard[i];
                if (slot == 4 && c.changed.count(name)) want = c.changed.at(name);
                EXPECT_EQ(host.Global(name, slot), want) << c.description << " slot " << slot << " " << name;
            }
    }
}

// A virtual pad whose game-controller name (what SDL reports for a known
// pad, and what the engine describes it by) is the given text.
int AttachNamedPad(GameHost& host, const std::string& name) {
    // 15 buttons and 6 axes match the mapping below, which uses b0 to b14 and a0 to a5.
    const int pad = host.AttachPad({name, 15, 6});
    // Takes the pad just attached to be the last device in SDL's list.
    const int device = SDL_NumJoysticks() - 1;
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof(guid));
    // SDL reads a mapping as the identifier, the name and then the bindings, separated by commas,
    // so the name must not contain a comma.
    const std::string mapping = std::string(guid) + "," + name +
                                ",a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
                                "leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,"
                                "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,";
    SDL_GameControllerAddMapping(mapping.c_str());
    // Gives the game a step with the pad and its mapping in place before a test asks about it.
    host.Step();
    return pad;
}

TEST_F(GameScriptsTest, FamiliesOfRealPads) {
    struct Case {
        std::string description;
        bool ps, xb, am;
        double sprite, threshold;
    };
    // Families are found by words in the description and can overlap: the hybrid pad counts as
    // both ps and xb, and then takes the ps sprite 20 and threshold 0.13. The bare Wireless
    // Controller belongs to none here and gets the general 17 and 0.5.
    const std::vector<Case> cases = {
        {"PS4 Controller", true, false, false, 20, 0.13},
        {"Xbox 360 Controller", false, true, false, 19, 0.5},
        {"Sony Wireless Controller", true, false, false, 20, 0.13},
        {"Amazon Fire Game Controller", false, false, true, 17, 0.5},
        {"X-Box PlayStation Hybrid", true, true, false, 20, 0.13},
        {"Wireless Controller", false, false, false, 17, 0.5},
        {"Zivuzo Test Pad", false, false, false, 17, 0.5},
    };
    for (const Case& c : cases) {
        const int pad = AttachNamedPad(host, c.description);
        const Value desc = Call(lwl_Script_gamepad_get_description_2, {0});
        ASSERT_EQ(Call(lwl_Script_gamepad_is_connected_2, {0}).real(), 1) << c.description;
        EXPECT_EQ(Call(lwl_Script_scr_using_ps_controller, {0}).real(), c.ps ? 1 : 0) << desc.text();
        EXPECT_EQ(Call(lwl_Script_scr_using_xb_controller, {0}).real(), c.xb ? 1 : 0) << desc.text();
        EXPECT_EQ(Call(lwl_Script_scr_using_am_controller, {0}).real(), c.am ? 1 : 0) << desc.text();
        // Clears the current slot, because selecting the slot that is already current does
        // nothing.
        host.SetGlobal("gp", -1);
        Call(lwl_Script_scr_set_current_gamepad, {0});
        EXPECT_EQ(host.Global("gp"), 0);
        EXPECT_EQ(host.Global("spr_gp_buttons_current"), c.sprite) << c.description;
        EXPECT_NEAR(host.Call("gamepad_get_button_threshold", {0}), c.threshold, 1e-6) << c.description;
        // The same slot again changes nothing.
        host.SetGlobal("spr_gp_buttons_current", 99);
        Call(lwl_Script_scr_set_current_gamepad, {0});
        EXPECT_EQ(host.Global("spr_gp_buttons_current"), 99);
        // The pad goes away before the next round, since each case expects its own pad in slot 0.
        host.DetachPad(pad);
        host.Step();
    }
    // No pad, a slot of -1, an empty description: no family.
    for (double slot : {-1.0, 0.0}) {
        EXPECT_EQ(Call(lwl_Script_scr_using_ps_controller, {slot}).real(), 0);
        EXPECT_EQ(Call(lwl_Script_scr_using_xb_controller, {slot}).real(), 0);
        EXPECT_EQ(Call(lwl_Script_scr_using_am_controller, {slot}).real(), 0);
    }
}

// Makes the faked descriptions count as pads that are present, with no device attached.
void FakeAlwaysConnected(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(1); }

// Families by description and counts, on Windows (0) and macOS (1): the
// Windows table's strings and the bare "Wireless Controller" cases.
TEST_F(GameScriptsTest, FamiliesOfDescriptionsAndCounts) {
    Replace d("gamepad_get_description", FakeDescription);
    Replace b("gamepad_button_count", FakeButtons);
    Replace a("gamepad_axis_count", FakeAxes);
    Replace c("gamepad_is_connected", FakeAlwaysConnected);
    struct Case {
        std::string description;
        int buttons, axes, os;
        bool ps, xb, am;
    };
    // A bare Wireless Controller depends on counts and platform: 19 and 6 make it ps on Windows
    // but not on macOS, where 14 and 64 or 16 and 62 do, while 16 and 64 do not. Letter case
    // doesn't matter for the family, unlike in the layout table. The two Mayflash rows differ only
    // in their spaces, and just the spaced one is ps.
    const std::vector<Case> cases = {
        {"PS3 Controller", 13, 4, 0, true, false, false},
        {"Sony DualShock 4", 20, 6, 0, true, false, false},
        {"PS1 USB", 17, 4, 0, true, false, false},
        {"PS2 USB", 17, 5, 0, true, false, false},
        {"Wireless Controller", 19, 6, 0, true, false, false},
        {"Wireless Controller", 19, 6, 1, false, false, false},
        {"wireless controller", 14, 64, 1, true, false, false},
        {"Wireless Controller", 16, 62, 1, true, false, false},
        {"Wireless Controller", 16, 64, 1, false, false, false},
        {"xbox one", 11, 6, 0, false, true, false},
        {"X360 pad", 11, 6, 1, false, true, false},
        {"Amazon Fire Game Controller", 11, 6, 1, false, false, true},
        {"USB Gamepad ", 10, 5, 0, false, false, false},
        {"OUYA Controller", 17, 6, 0, false, false, false},
        {"MayflashPS3Adapter", 12, 4, 0, false, false, false},
        {"Mayflash PS3 Adapter", 12, 4, 0, true, false, false},
        {"", 0, 0, 1, false, false, false},
    };
    for (const Case& k : cases) {
        OsTypeAs os(k.os);
        FakePad::description = k.description;
        FakePad::buttons = k.buttons;
        FakePad::axes = k.axes;
        EXPECT_EQ(Call(lwl_Script_scr_using_ps_controller, {1}).real(), k.ps ? 1 : 0) << k.description << " " << k.os;
        EXPECT_EQ(Call(lwl_Script_scr_using_xb_controller, {1}).real(), k.xb ? 1 : 0) << k.description;
        EXPECT_EQ(Call(lwl_Script_scr_using_am_controller, {1}).real(), k.am ? 1 : 0) << k.description;
        // The fakes would report a connected pad for any slot, so the 0 comes from the slot number
        // -1 itself.
        EXPECT_EQ(Call(lwl_Script_scr_using_ps_controller, {-1}).real(), 0);
    }
}

// A real pad drives the wrappers through the layout arrays.
TEST_F(GameScriptsTest, RealPadThroughTheLayout) {
    const int pad = AttachNamedPad(host, "PS4 Controller");
    // One device is enough: the remap fills slot 0, the slot read below.
    host.SetGlobal("gamepad_devices", 1);
    Call(lwl_Script_scr_remap_gamepads);
    host.SetPadButton(pad, game_test::kPadA, true);
    host.SetPadAxis(pad, game_test::kPadLeftY, -1);
    // The button and axis set above reach the game with this step.
    host.Step();
    EXPECT_EQ(Call(lwl_Script_gamepad_button_check_2, {0, host.Global("gp_face1_2", 0)}).real(), 1);
    // The second face button isn't held, so its 0 shows that the layout number selects the button.
    EXPECT_EQ(Call(lwl_Script_gamepad_button_check_2, {0, host.Global("gp_face2_2", 0)}).real(), 0);
    // Compares with -0.5, not -1, so that the test doesn't depend on the exact value at full
    // deflection.
    EXPECT_LT(Call(lwl_Script_gamepad_axis_value_2, {0, host.Global("gp_axislv_2", 0)}).real(), -0.5);
    EXPECT_EQ(host.Global("gp_select_2", 0), 16);  // the macOS route's raw select button
    // The button is still held on the real pad, but slot -1 stands for no pad and must answer 0.
    EXPECT_EQ(Call(lwl_Script_gamepad_button_check_2, {-1, 32769}).real(), 0);
}

}  // namespace
