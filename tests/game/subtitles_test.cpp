// scr_subtitles on the real game, called as a speaker's draw event calls it,
// once per call of the test, with `audio_is_playing` stood in so the clip
// plays for as many calls as a case says: the box and its portrait, when a
// line ends (a short clip at call D+1, a long one at D+72 at the latest, a
// clip that outlasts D when it stops), the clip started once per line, two
// speakers running the one countdown down twice as fast, a line waiting for
// its clip still playing from before, and the remark zones told to wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "script/vm/builtin_functions.h"

RValue* lwl_Script_scr_subtitles(CInstance*, CInstance*, RValue*, int32_t, RValue**);

namespace subtitles_test {

namespace {

using game_test::GameHost;

// The stood-in clip state: for each sound, the calls left for which it
// still reports playing (negative: playing for ever).
std::map<int, int> g_playingFor;
void FakeIsPlaying(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const int sound = argc > 0 ? static_cast<int>(RValue_ToReal(&args[0])) : -1;
    const auto it = g_playingFor.find(sound);
    *r = RValue_MakeReal(it != g_playingFor.end() && it->second != 0 ? 1 : 0);
}
TBuiltinFunction Builtin(const char* name) { return game_script::BuiltinOf(name); }

constexpr int kLine = 5;  // any line number a caller keeps in `text`

class SubtitlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::Options o;
        o.width = 1024;
        o.height = 768;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        realIsPlaying = Builtin("audio_is_playing");
        ASSERT_NE(realIsPlaying, nullptr);
        Function_Replace("audio_is_playing", FakeIsPlaying);
        g_playingFor.clear();
        // Two speakers and two remark zones, made in the title room.
        for (int k = 0; k < 2; ++k) {
            speaker[k] = host.Find(static_cast<int32_t>(host.Call("instance_create", {0, 0, game_idx::obj_astroids})));
            ASSERT_NE(speaker[k], nullptr);
            GameHost::SetVar(speaker[k], "number", k);  // what its own events read
            Speak(k);
        }
        for (int k = 0; k < 2; ++k) {
            CInstance* z = host.Find(static_cast<int32_t>(host.Call("instance_create", {0, 0, game_idx::obj_collide_text})));
            ASSERT_NE(z, nullptr);
            GameHost::SetVar(z, "talk", 1);
        }
        host.SetGlobal("dialogTime", 0);
        host.ClearLogs();
    }
    void TearDown() override {
        Function_Replace("audio_is_playing", realIsPlaying);
        if (host.Running()) {
            host.Call("window_set_fullscreen", {0});
            host.Step();
        }
        host.Stop();
    }
    // The caller's side: voice 1 once, then the line's number in text.
    void Speak(int k) {
        GameHost::SetVar(speaker[k], "voice", 1);
        GameHost::SetVar(speaker[k], "text", kLine);
    }
    // One call by speaker k of a line with sound `sound` and length d; a
    // clip that was started by it plays for `clipCalls` further calls.
    void Call(int k, int sound, double d, int clipCalls, double frame = 1) {
        const size_t plays = Plays(sound);
        game_script::Run(lwl_Script_scr_subtitles, {frame, "A line.", sound, "snd_name", d}, speaker[k]);
        if (Plays(sound) > plays) g_playingFor[sound] = clipCalls;
        else if (g_playingFor[sound] > 0) --g_playingFor[sound];
    }
    bool Over(int k) const { return GameHost::Var(speaker[k], "text") == 0; }
    size_t Plays(int sound) const {
        size_t n = 0;
        for (const auto& a : host.AudioOps("play"))
            if (a.target == sound) ++n;
        return n;
    }
    GameHost host;
    TBuiltinFunction realIsPlaying = nullptr;
    CInstance* speaker[2] = {};
};

// Where one speaker's line ends, by its length and its clip's.
TEST_F(SubtitlesTest, LineEndsByItsLengthAndItsClip) {
    const struct {
        const char* what;
        double d;
        int clipCalls;  // calls the clip plays after its start (-1: for ever)
        int endsAt;     // the call that ends the line
    } cases[] = {
        {"short clip", 20, 5, 21},          // D + 1
        {"clip that cannot play", 20, 0, 21},
        {"clip longer than the line", 20, 40, 42},  // the first call with the clip stopped
        {"clip that never stops", 20, -1, 92},      // D + 72
        {"the hub's long remark, clip never stops", 320, -1, 392},
    };
    const int sound = game_idx::snd_the_job;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_playingFor.clear();
        Speak(0);
        host.ClearLogs();
        int call = 0;
        while (!Over(0) && call < 1000) {
            Call(0, sound, c.d, c.clipCalls);
            ++call;
            if (call == 1) {
                EXPECT_EQ(host.Global("dialogTime"), c.d);
            } else if (!Over(0)) {
                EXPECT_EQ(host.Global("dialogTime"), std::max(c.d - (call - 1), -71.0));
            }
        }
        EXPECT_EQ(call, c.endsAt);
        EXPECT_EQ(Plays(sound), 1u);  // started once, never again after it stopped
        EXPECT_EQ(GameHost::Var(speaker[0], "voice"), 1);
        EXPECT_EQ(host.Global("dialogTime"), 0);
        // The box is drawn on every call, the ending one included.
        EXPECT_EQ(host.Draws("draw_text_ext").size(), static_cast<size_t>(c.endsAt));
        for (CInstance* z : host.Instances(game_idx::obj_collide_text)) {
            EXPECT_EQ(GameHost::Var(z, "talk"), -1);
        }
    }
}

// Two speakers in the same step share dialogTime: each line runs down twice
// as fast (a length of 20 ends in the 12th step, not the 21st).
TEST_F(SubtitlesTest, TwoSpeakersHalveTheTime) {
    int step = 0;
    while (!(Over(0) && Over(1)) && step < 100) {
        ++step;
        if (!Over(0)) Call(0, game_idx::snd_the_job, 20, 3);
        if (!Over(1)) Call(1, game_idx::snd_some_artifacts, 20, 3);
        if (step == 1) {
            EXPECT_FALSE(Over(0) || Over(1));
        }
    }
    EXPECT_EQ(step, 12);
    EXPECT_EQ(Plays(game_idx::snd_the_job), 1u);
    EXPECT_EQ(Plays(game_idx::snd_some_artifacts), 1u);
}

// A clip still playing from an earlier start: the line waits with its box
// up, starts the clip once it has stopped, and ends unvoiced when the wait
// outlasts the countdown's floor.
TEST_F(SubtitlesTest, LineWaitsForItsClipStillPlaying) {
    const int sound = game_idx::snd_the_job;
    g_playingFor[sound] = 10;
    for (int call = 1; call <= 10; ++call) Call(0, sound, 30, 0);
    EXPECT_EQ(Plays(sound), 0u);
    EXPECT_EQ(GameHost::Var(speaker[0], "voice"), 1);
    EXPECT_EQ(host.Global("dialogTime"), -10);
    Call(0, sound, 30, 0);  // the earlier clip has stopped
    EXPECT_EQ(Plays(sound), 1u);
    EXPECT_EQ(host.Global("dialogTime"), 30);

    Speak(0);
    host.SetGlobal("dialogTime", 0);
    g_playingFor[sound] = -1;
    int call = 0;
    while (!Over(0) && call < 200) {
        Call(0, sound, 30, 0);
        ++call;
    }
    EXPECT_EQ(call, 71);
    EXPECT_EQ(Plays(sound), 1u);  // no second start
}

// The box: a black frame of 506 x 196, the blue gradient inside it, the
// portrait (frame truncated toward zero), the text in white 340 px wide.
TEST_F(SubtitlesTest, DrawsTheBoxAtTheBottomCentre) {
    Call(0, game_idx::snd_the_job, 20, 5, 1.9);
    const double w = host.Global("width"), h = host.Global("height");
    const auto rects = host.Draws("draw_rectangle");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].args, (std::vector<double>{w / 2 - 253, h - 203, w / 2 + 253, h - 7, 0}));
    EXPECT_EQ(rects[0].colour, 0);
    const auto grad = host.Draws("draw_rectangle_color");
    ASSERT_EQ(grad.size(), 1u);
    EXPECT_EQ(grad[0].args, (std::vector<double>{w / 2 - 250, h - 200, w / 2 + 250, h - 10, 16711680, 16711680,
                                                 11468800, 11468800, 0}));
    const auto face = host.Draws("draw_sprite");
    ASSERT_EQ(face.size(), 1u);
    EXPECT_EQ(face[0].sprite, game_idx::spr_portraits);
    EXPECT_EQ(face[0].frame, 1);
    // The store owner, the boss and the hero.
    EXPECT_EQ(host.Call("sprite_get_number", {game_idx::spr_portraits}), 3);
    EXPECT_EQ(face[0].x, w / 2 - 240);
    EXPECT_EQ(face[0].y, h - 190);
    const auto text = host.Draws("draw_text_ext");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text, "A line.");
    EXPECT_EQ(text[0].colour, 0xFFFFFF);
    EXPECT_EQ(text[0].x, w / 2 - 102);
    EXPECT_EQ(text[0].y, h - 190);
    ASSERT_EQ(text[0].args.size(), 5u);
    EXPECT_EQ(text[0].args[3], 20);
    EXPECT_EQ(text[0].args[4], 340);
    EXPECT_EQ(host.Call("draw_get_colour"), 16777215);
}

}  // namespace

}  // namespace subtitles_test
