// The game test host itself, on a small probe game (fixtures/host plus a dot
// sprite and a blip sound made here): the probe's step copies what the game
// sees of keys, mice, pads, window and DPI into globals, its Enter key plays
// a sound, sets a gain and a vibration, its Q key asks an async question,
// its G key changes room, and its draw event draws a text and a sprite. The
// host must show all of it in its readers and logs.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/base64.h"
#include "game_host.h"
#include "gamepack/source_folder.h"
#include "gamepack/texture_pages.h"
#include "script/vm/compiled_game.h"
#include "world/game_api.h"

namespace game_host_fixture {

// SetUp selects this set by the same name as a string, so the two must be renamed together.
LWL_REGISTRATION_SET(game_host_probe);
// Globals live in the global object's slots: it gets them from a global count.
LWL_NAME_COUNTS(1, 0);

// The tests read most of these back by their text through G, so a name changed here must change in
// those strings as well.
LWL_VAR(space);
LWL_VAR(space_presses);
LWL_VAR(m1_left);
LWL_VAR(m1_presses);
LWL_VAR(m2_x);
LWL_VAR(m2_y);
LWL_VAR(wheel_ups);
LWL_VAR(pad_connected);
LWL_VAR(pad_a);
LWL_VAR(pad_lh);
LWL_VAR(dpi);
LWL_VAR(window_w);
LWL_VAR(rand);
LWL_VAR(snd);
LWL_VAR(answer);
LWL_VAR(answers);
LWL_FUNC(keyboard_check);
LWL_FUNC(keyboard_check_pressed);
LWL_FUNC(device_mouse_check_button);
LWL_FUNC(device_mouse_check_button_pressed);
LWL_FUNC(device_mouse_raw_x);
LWL_FUNC(device_mouse_raw_y);
LWL_FUNC(mouse_wheel_up);
LWL_FUNC(gamepad_is_connected);
LWL_FUNC(gamepad_button_check);
LWL_FUNC(gamepad_axis_value);
LWL_FUNC(gamepad_set_vibration);
LWL_FUNC(display_get_dpi_x);
LWL_FUNC(window_get_width);
LWL_FUNC(irandom);
LWL_FUNC(audio_play_sound);
LWL_FUNC(audio_sound_gain);
LWL_FUNC(show_question_async);
LWL_FUNC(room_goto);
LWL_FUNC(ds_map_find_value);
LWL_FUNC(draw_set_halign);
LWL_FUNC(draw_text);
LWL_FUNC(draw_sprite_ext);
LWL_VAR(async_load);

constexpr int kSpace = 32, kEnter = 13, kQ = 81, kG = 71;
constexpr int kFace1 = 32769, kAxisLH = 32785;

// The counters are set to 0 here because Step and the dialog event only add to them. The answer
// starts at -1 so that "nothing answered yet" differs from a status of 0 or 1.
LWL_OBJECT_EVENT(obj_probe, Create, 0) {
    global[space_presses] = 0;
    global[m1_presses] = 0;
    global[wheel_ups] = 0;
    global[answers] = 0;
    global[answer] = -1;
}
// Plain assignments hold what the latest step saw, while the += lines count over the whole run.
// Space held for three steps leaves space at 1 and space_presses at 1, as only the first step sees
// the press.
LWL_OBJECT_EVENT(obj_probe, Step, 0) {
    global[space] = keyboard_check(kSpace);
    global[space_presses] += keyboard_check_pressed(kSpace);
    global[m1_left] = device_mouse_check_button(1, 1);
    global[m1_presses] += device_mouse_check_button_pressed(1, 1);
    global[m2_x] = device_mouse_raw_x(2);
    global[m2_y] = device_mouse_raw_y(2);
    global[wheel_ups] += mouse_wheel_up();
    global[pad_connected] = gamepad_is_connected(0);
    global[pad_a] = gamepad_button_check(0, kFace1);
    global[pad_lh] = gamepad_axis_value(0, kAxisLH);
    global[dpi] = display_get_dpi_x();
    global[window_w] = window_get_width();
    // One number is drawn in every step, whatever the input, so the value after step n depends on
    // the seed and n alone while no other code draws.
    global[rand] = irandom(1000000);
    if (keyboard_check_pressed(kEnter).real() > 0.5) {
        global[snd] = audio_play_sound(0, 1, false);
        // The gain goes to the playing instance just returned, not to sound asset 0, which is why
        // the audio test can match the gain's target with the play's handle.
        audio_sound_gain(global[snd], 0.5, 0);
        gamepad_set_vibration(0, 0.25, 0.75);
    }
    if (keyboard_check_pressed(kQ).real() > 0.5) show_question_async("Sure?");
    if (keyboard_check_pressed(kG).real() > 0.5) room_goto(1);
}
// The answer to show_question_async arrives here in an event of its own, not as the call's result.
// Counting the arrivals shows an answer delivered twice as well as one that never comes.
LWL_OBJECT_EVENT(obj_probe, Other, 63) {
    global[answers] += 1;
    global[answer] = ds_map_find_value(self[async_load], "status");
}
LWL_OBJECT_EVENT(obj_probe, Draw, 0) {
    // The alignment is draw state that outlasts the call, so it is put back to 0 after the text.
    draw_set_halign(1);
    draw_text(10, 20, "hello");
    draw_set_halign(0);
    // Nearly all arguments differ, so a log that swapped two fields would fail the test: position
    // 30, 40, scales 2 and 3, angle 45, colour 255 (full red, no green or blue), alpha 0.5.
    draw_sprite_ext(0, 0, 30, 40, 2, 3, 45, 255, 0.5);
}

}  // namespace game_host_fixture

namespace {

using game_test::GameHost;
namespace fs = std::filesystem;

// A 4 x 4 white dot and a short mono 16-bit blip.
void WriteAssets(const fs::path& dir) {
    gamepack::RgbaImage dot;
    dot.width = dot.height = 4;
    dot.pixels.assign(4 * 4 * 4, 255);
    const gamepack::Bytes png = gamepack::EncodePng(dot);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the folder is packed.
    std::ofstream(dir / "dot.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const uint32_t rate = 22050, samples = 2205;
    std::vector<uint8_t> wav;
    // Appends the low bytes of v, lowest first, as WAV files need: put(22050, 4) gives 0x22 0x56
    // 0x00 0x00.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<uint8_t>(t[i]));
    };
    // The RIFF size counts what follows its own 8 bytes: 36 of header plus 2205 * 2 of samples,
    // 4446 in all. Then come a 16-byte format block, PCM, one channel.
    tag("RIFF"), put(36 + samples * 2, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(1, 2);
    put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2), tag("data"), put(samples * 2, 4);
    // The peak of 8000 stays well inside 16 bits. A step of 0.2 radians makes a wave of about 31
    // samples, near 700 Hz, lasting a tenth of a second.
    for (uint32_t i = 0; i < samples; ++i)
        put(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.2))), 2);
    std::ofstream(dir / "blip.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
}

// The probe game is packed once for the suite and kept in the statics, while each test gets a new
// fixture object and so a new host started on that package.
class GameHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test programs running side by side out of each other's folder, and
        // the removal below clears what an earlier process with the same id may have left.
        s_dir = fs::temp_directory_path() / ("zivuzo_game_host_probe_" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir);
        fs::copy(std::string(ZIVUZO_TEST_SOURCE_DIR) + "/fixtures/host", s_dir / "src", fs::copy_options::recursive);
        // The assets go into the copied folder, so this has to come after the copy and before the
        // packing.
        WriteAssets(s_dir / "src");
        std::string error;
        s_packed = gamepack::PackFolder((s_dir / "src").string(), (s_dir / "probe.ios").string(), error);
        s_error = error;
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    void SetUp() override {
        // A failed packing is reported here, in each test, with the packer's message. The test
        // body is then skipped, but TearDown still runs, so Stop is also called on a host that was
        // not started.
        ASSERT_TRUE(s_packed) << s_error;
        CompiledGame_SelectRegistrations("game_host_probe");
        ASSERT_TRUE(Start(Options()));
    }
    void TearDown() override {
        host.Stop();
        CompiledGame_SelectRegistrations(nullptr);
    }
    static GameHost::Options Options() {
        GameHost::Options o;
        o.draw = true;  // the host as it draws; one test turns drawing off
        o.game = (s_dir / "probe.ios").string();
        return o;
    }
    bool Start(const GameHost::Options& o) { return host.Start(o); }
    // A misspelt or missing global reads as NaN, which equals nothing, so an EXPECT_EQ on it fails
    // instead of passing as 0.
    double G(const char* name) const { return host.Global(name); }

    GameHost host;
    static inline fs::path s_dir;
    static inline bool s_packed = false;
    static inline std::string s_error;
};

TEST_F(GameHostTest, KeysReachTheStepThroughTheLatch) {
    host.Step();
    EXPECT_EQ(G("space"), 0);
    host.KeyDown(32);
    host.Step(3);
    EXPECT_EQ(G("space"), 1);
    EXPECT_EQ(G("space_presses"), 1);  // pressed in the first step only
    host.KeyUp(32);
    host.Step();
    EXPECT_EQ(G("space"), 0);
    // PressKey runs a step itself, which makes the total below 1 + 3 + 1 + 1 = 6.
    host.PressKey(32);
    EXPECT_EQ(G("space_presses"), 2);
    EXPECT_EQ(host.Steps(), 6);
}

TEST_F(GameHostTest, MouseDevicesOneAndTwoAndTheWheel) {
    host.MouseButton(1, 1, true);
    host.MouseMove(2, 77, 88);
    host.Step(2);
    EXPECT_EQ(G("m1_left"), 1);
    EXPECT_EQ(G("m1_presses"), 1);
    EXPECT_EQ(G("m2_x"), 77);
    EXPECT_EQ(G("m2_y"), 88);
    host.MouseButton(1, 1, false);
    host.MouseWheel(0, 1);
    host.Step(2);
    EXPECT_EQ(G("m1_left"), 0);
    EXPECT_EQ(G("wheel_ups"), 1);  // one turn, seen by one step
}

TEST_F(GameHostTest, VirtualPadHotPlugButtonsAxesAndRumble) {
    host.Step();
    EXPECT_EQ(G("pad_connected"), 0);
    game_test::PadSpec spec;
    spec.description = "Probe Pad";
    const int pad = host.AttachPad(spec);
    ASSERT_GE(pad, 0) << SDL_GetError();
    EXPECT_STREQ(SDL_JoystickNameForIndex(SDL_NumJoysticks() - 1), "Probe Pad");
    // From here the game must notice the new pad by itself; the probe only asks whether slot 0 is
    // connected.
    host.Step(2);
    EXPECT_EQ(G("pad_connected"), 1);
    host.SetPadButton(pad, game_test::kPadA, true);
    host.SetPadAxis(pad, game_test::kPadLeftX, 0.5);
    host.Step();
    EXPECT_EQ(G("pad_a"), 1);
    // SDL holds an axis as a 16-bit integer, so 0.5 comes back slightly rounded.
    EXPECT_NEAR(G("pad_lh"), 0.5, 0.01);
    host.PressKey(13);  // the probe vibrates pad 0
    host.Step();
    ASSERT_FALSE(host.RumbleLog().empty());
    EXPECT_EQ(host.RumbleLog().back().slot, 0);
    EXPECT_NEAR(host.RumbleLog().back().left, 0.25, 1e-4);  // SDL carries motor speeds in 16 bits
    EXPECT_NEAR(host.RumbleLog().back().right, 0.75, 1e-4);
    host.DetachPad(pad);
    host.Step(2);
    EXPECT_EQ(G("pad_connected"), 0);
}

TEST_F(GameHostTest, AudioLogShowsPlayAndGainPerInstance) {
    host.PressKey(13);
    const auto plays = host.AudioOps("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].function, "audio_play_sound");
    EXPECT_EQ(plays[0].target, 0);  // snd_blip
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(plays[0].handle, G("snd"));
    const auto gains = host.AudioOps("gain");
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(gains[0].target, plays[0].handle);
    EXPECT_DOUBLE_EQ(gains[0].gain, 0.5);
    // Asks the engine itself, so the gain is shown to have taken effect and not merely to have
    // been logged.
    EXPECT_NEAR(host.Call("audio_sound_get_gain", {plays[0].handle}), 0.5, 1e-6);
}

TEST_F(GameHostTest, DrawLogShowsBuiltinsAndDefaultDraws) {
    host.Step();
    const auto texts = host.Draws("draw_text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "hello");
    EXPECT_EQ(texts[0].halign, 1);
    EXPECT_EQ(texts[0].x, 10);
    EXPECT_EQ(texts[0].y, 20);
    EXPECT_EQ(texts[0].view, 0);
    // The probe is instance 100001 and the dot 100002 in the fixture's room, so changing that room
    // can change these numbers.
    EXPECT_EQ(texts[0].instance, 100001);
    const auto sprites = host.Draws("draw_sprite_ext");
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].sprite, 0);
    EXPECT_EQ(sprites[0].x, 30);
    EXPECT_EQ(sprites[0].xscale, 2);
    EXPECT_EQ(sprites[0].yscale, 3);
    EXPECT_EQ(sprites[0].angle, 45);
    EXPECT_EQ(sprites[0].colour, 255);
    EXPECT_DOUBLE_EQ(sprites[0].alpha, 0.5);
    // Only the dot is listed: the probe has a draw event of its own and therefore gets no default
    // draw.
    const auto dots = host.Draws("default");
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].instance, 100002);
    EXPECT_EQ(dots[0].object, GameHost::ObjectIndex("obj_dot"));
    EXPECT_EQ(dots[0].sprite, 0);
    EXPECT_EQ(dots[0].x, 40);
    EXPECT_EQ(dots[0].y, 50);
    host.ClearLogs();
    host.Step(2);
    EXPECT_EQ(host.Draws("draw_text").size(), 2u);
    // Clearing the logs does not reset the step count. One step was done before, so the two new
    // frames carry steps 1 and 2.
    EXPECT_EQ(host.Draws("draw_text")[1].step, 2);
}

// Without drawing the frame fills no pixels, yet its draw events run as
// before (the draw log is the same), and a pixel read made meanwhile is
// counted.
TEST_F(GameHostTest, StepsWithoutDrawingRunTheDrawEventsAndCountPixelReads) {
    host.Step();
    const size_t drawn = host.DrawLog().size();
    ASSERT_FALSE(host.StateFingerprint().empty());
    host.ClearLogs();
    host.SetDrawing(false);
    EXPECT_FALSE(host.Drawing());
    host.Step();
    EXPECT_EQ(host.DrawLog().size(), drawn);
    EXPECT_EQ(host.Draws("draw_text").size(), 1u);
    EXPECT_EQ(host.PixelReadsWithoutDrawing(), 0);
    host.CallAsGame("draw_getpixel", {1, 1});
    // Asking also marks the read as seen; otherwise Stop would pass it to the unseen-reads hook.
    EXPECT_EQ(host.PixelReadsWithoutDrawing(), 1);
    host.SetDrawing(true);
    host.CallAsGame("draw_getpixel", {1, 1});
    // Still 1: a read made while drawing is not counted, and asking earlier did not set the total
    // back.
    EXPECT_EQ(host.PixelReadsWithoutDrawing(), 1);
}

TEST_F(GameHostTest, WindowSizeAndDpiChangeMidTest) {
    host.Step();
    EXPECT_EQ(G("window_w"), host.WindowWidth());
    EXPECT_EQ(G("dpi"), 96);
    host.SetWindowSize(400, 300);
    host.SetDpi(144, 144);
    host.Step(2);
    EXPECT_EQ(host.WindowWidth(), 400);
    EXPECT_EQ(host.WindowHeight(), 300);
    EXPECT_EQ(G("window_w"), 400);
    EXPECT_EQ(G("dpi"), 144);
}

TEST_F(GameHostTest, RunsAreRepeatableFromTheFixedSeed) {
    std::vector<double> first;
    for (int i = 0; i < 3; ++i) {
        host.Step();
        first.push_back(G("rand"));
    }
    // Starting again must seed the generator afresh. If its state carried over, these three steps
    // would continue the sequence instead of repeating it.
    host.Stop();
    ASSERT_TRUE(Start(Options()));
    for (int i = 0; i < 3; ++i) {
        host.Step();
        EXPECT_EQ(G("rand"), first[static_cast<size_t>(i)]) << "step " << i;
    }
}

TEST_F(GameHostTest, DialogsAreAnsweredAndRoomsChange) {
    host.PressKey(81);
    host.Step(2);
    EXPECT_EQ(G("answers"), 1);
    EXPECT_EQ(G("answer"), 1);  // confirmed
    EXPECT_EQ(host.Room(), 0);
    ASSERT_EQ(host.Instances("obj_probe").size(), 1u);
    EXPECT_TRUE(GameHost::Active(host.Instances("obj_probe")[0]));
    // The step run by PressKey both sees the key and makes the change, so the new room is current
    // without another step.
    host.PressKey(71);
    EXPECT_EQ(host.Room(), 1);
    EXPECT_TRUE(host.Instances("obj_dot").empty());
    EXPECT_EQ(host.Instances("obj_probe").size(), 1u);  // persistent
}

// The save decoder: one line of base64 over an INI text, as the game writes it.
TEST(GameHostSaveFile, DecodesSectionsAndKeys) {
    // Mixes quoted values with a bare one that has spaces around its equals sign; the decoder has
    // to strip both.
    const std::string ini = "[stats]\r\ndeath_count=\"3\"\r\nname=\"Kim\"\r\n[options]\r\nvolume = 0.5\r\n";
    // Base64 turns 3 bytes into 4 characters, so twice the size plus 8 leaves room for padding,
    // and the zero fill ends the text.
    std::vector<char> line(ini.size() * 2 + 8, '\0');
    Base64_Encode(ini.data(), static_cast<int32_t>(ini.size()), line.data());
    const fs::path file = fs::temp_directory_path() / ("zivuzo_slot_" + std::to_string(::getpid()));
    std::ofstream(file) << line.data();
    const game_test::IniKeys keys = GameHost::DecodeSaveFile(file);
    // Removed before the checks, so a failing one leaves no file behind.
    fs::remove(file);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.at("stats").at("death_count"), "3");
    EXPECT_EQ(keys.at("stats").at("name"), "Kim");
    EXPECT_EQ(keys.at("options").at("volume"), "0.5");
    EXPECT_TRUE(GameHost::DecodeSaveFile("/nonexistent/slot").empty());
}

}  // namespace
