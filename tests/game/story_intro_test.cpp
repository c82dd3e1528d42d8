// The opening phone call (room 11) and the voice clean-up on the real game
// (1024 x 768): the lines' timing with clips that end at once and with the
// real clips, the picture's frames and size, the texts in both languages,
// the skip by the back key and by a pad, the phone; the clean-up object made
// once from the title, its 28 stops at every room end and the title's quit
// by the back key.
#include <gtest/gtest.h>

#include <algorithm>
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

namespace story_intro_test {

namespace {

using game_test::GameHost;

constexpr int kEscape = 27;
constexpr int kFace2 = 32770, kSelect = 32777;

void SetGlobalAt(const char* name, int index, double value) {
    RValue v = RValue_MakeReal(value);
    Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
}

TBuiltinFunction Builtin(const char* name) { return game_script::BuiltinOf(name); }

// No clip is ever playing: each line lasts exactly its shortest time.
void NothingPlays(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { *r = RValue_MakeReal(0); }

class StoryIntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameHost::Options o;
        o.width = 1024;
        o.height = 768;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        ASSERT_EQ(host.Room(), game_idx::rm_title);
        m_realIsPlaying = Builtin("audio_is_playing");
        ASSERT_NE(m_realIsPlaying, nullptr);
        // The title's room end loads the slot: the globals are set after it.
        host.GotoRoom(game_idx::rm_space);
        host.SetGlobal("fx_volume", 1);
        host.SetGlobal("is_spanish", 0);
    }
    void TearDown() override {
        if (m_realIsPlaying != nullptr) Function_Replace("audio_is_playing", m_realIsPlaying);
        if (host.Running()) {
            host.Call("window_set_fullscreen", {0});
            host.Step();
        }
        host.Stop();
    }
    void ClipsEndAtOnce() { Function_Replace("audio_is_playing", NothingPlays); }

    CInstance* Story() const {
        auto v = host.Instances(game_idx::obj_story_start);
        return v.empty() ? nullptr : v.front();
    }
    // Steps after entering the story room at which the room is asked to
    // change to the hub, and (for the lines) at which each line begins.
    struct Run {
        std::vector<int64_t> lineStarts;
        std::vector<double> frames;  // the picture's frame at each line's start
        int64_t leave = -1;
    };
    Run PlayUntilLeaving(int64_t limit) {
        Run run;
        const int64_t start = host.Steps();
        double text = 0;
        while (host.Steps() - start < limit && run.leave < 0) {
            host.Step(1);
            for (const auto& c : host.RoomCalls())
                if (c.function == "room_goto" && c.room == game_idx::rm_story && run.leave < 0)
                    run.leave = c.step + 1 - start;
            if (Story() == nullptr) break;
            const double now = GameHost::Var(Story(), "text");
            if (now != text && now != 0) {
                run.lineStarts.push_back(host.Steps() - start);
                run.frames.push_back(GameHost::Var(Story(), "image_index"));
            }
            text = now;
        }
        return run;
    }
    int Count(int32_t object) const { return static_cast<int>(host.Instances(object, false, true).size()); }

    GameHost host;
    TBuiltinFunction m_realIsPlaying = nullptr;
};

// With clips that end at once: the nominal waits 90, 30, 120, 43, 250 and
// 75 give lines at 90, 120, 240, 283 and 533 and the hub at 608, but each
// alarm armed by a lower alarm's event fires one step early, so the lines
// begin at 90, 119, 238, 280 and 529 and the hub is asked for at 603. The
// picture's frames are 1, 2, 1, 2, 0; the phone rings once at creation.
TEST_F(StoryIntroTest, LinesFollowTheAlarmChain) {
    ClipsEndAtOnce();
    host.ClearLogs();
    host.GotoRoom(game_idx::rm_story);
    ASSERT_NE(Story(), nullptr);
    const auto plays = host.AudioOps("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].target, game_idx::snd_phone);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(plays[0].priority, 1);
    EXPECT_EQ(GameHost::Var(Story(), "image_index"), 0);
    const Run run = PlayUntilLeaving(800);
    EXPECT_EQ(run.lineStarts, (std::vector<int64_t>{90, 119, 238, 280, 529}));
    EXPECT_EQ(run.frames, (std::vector<double>{1, 2, 1, 2, 0}));
    EXPECT_EQ(run.leave, 603);
    host.Step(1);
    EXPECT_EQ(host.Room(), game_idx::rm_space);
    // Each line's clip started once, in order, after the phone.
    std::vector<double> started;
    for (const auto& c : host.AudioOps("play")) started.push_back(c.target);
    started.resize(std::min<size_t>(started.size(), 6));  // the hub's own sounds follow
    EXPECT_EQ(started, (std::vector<double>{19, 56, 57, 58, 59, 60}));
}

// The texts by language (a language not yet chosen is English), each in
// its subtitle box over the picture, which spans the window. The chain is
// hurried: once a line has shown, it is ended and its alarm brought due.
TEST_F(StoryIntroTest, LinesInBothLanguages) {
    ClipsEndAtOnce();
    const std::vector<std::string> en = {
        "Zavo (Hero): Hello",
        "Dr. Vidovir (Boss): Hello Zavo, I heard you're an explorer, and that you take on work for hire.",
        "Zavo (Hero): Who is this?",
        "Dr. Vidovir (Boss): My name is Dr. Vidovir. I'm the director of a galactic organization that has helped "
        "society recover its health for hundreds of years.",
        "Zavo (Hero): Alright, what's the job?"};
    const std::vector<std::string> es = {
        "Zavo (Héroe): Hola",
        "Dr. Vidovir (Jefe): Hola Zavo, escuché que eres un explorador y que aceptas trabajos por encargo.",
        "Zavo (Héroe): ¿Quién es?",
        "Dr. Vidovir (Jefe): Mi nombre es Dr. Vidovir. Soy el director de una organización galáctica que ha "
        "ayudado a la sociedad a recuperar su salud durante cientos de años.",
        "Zavo (Héroe): Bien, ¿cuál es el trabajo?"};
    for (double lang : {-1.0, 0.0, 1.0}) {
        SCOPED_TRACE(lang);
        host.SetGlobal("is_spanish", lang);
        host.GotoRoom(game_idx::rm_story);
        host.SetGlobal("dialogTime", 0);
        std::vector<std::string> texts;
        for (int line = 1; line <= 5; ++line) {
            RValue due = RValue_MakeReal(1);
            Variable_SetValue(Story(), BuiltInVariable_Find("alarm"), static_cast<uint32_t>(line - 1), &due);
            GameHost::SetVar(Story(), "text", 0);
            host.ClearLogs();
            host.Step(1);
            ASSERT_EQ(GameHost::Var(Story(), "text"), line);
            const auto boxes = host.Draws("draw_text_ext");
            ASSERT_EQ(boxes.size(), 1u);
            texts.push_back(boxes[0].text);
            // The portrait: the hero for the odd lines, the boss for the even ones.
            const auto portraits = host.Draws("draw_sprite");
            ASSERT_EQ(portraits.size(), 1u);
            EXPECT_EQ(portraits[0].frame, line % 2 == 1 ? 2 : 1);
        }
        EXPECT_EQ(texts, lang > 0.5 ? es : en);
    }
    host.Step(1);
    const double w = host.Global("width"), h = host.Global("height");
    EXPECT_NEAR(GameHost::Var(Story(), "image_xscale"), w / 1271, 1e-6);
    EXPECT_NEAR(GameHost::Var(Story(), "image_yscale"), w / 1271, 1e-6);
    EXPECT_EQ(GameHost::Var(Story(), "x"), w / 2);
    EXPECT_EQ(GameHost::Var(Story(), "y"), h / 2);
    EXPECT_EQ(host.Global("view_wview", 0), w);
    EXPECT_EQ(host.Global("view_hport", 0), h);
    EXPECT_EQ(GameHost::Var(Story(), "sprite_index"), game_idx::spr_story_call);
    // The picture is drawn first, then the box.
    host.ClearLogs();
    host.Step(1);
    ASSERT_FALSE(host.DrawLog().empty());
    bool picture = false;
    for (const auto& d : host.DrawLog()) {
        if (d.object != game_idx::obj_story_start) continue;
        if (!picture) { EXPECT_EQ(d.sprite, game_idx::spr_story_call) << d.function; }
        picture = true;
    }
}

// With the real clips every line lasts at least its alarm's wait (one step
// short, as above) and the scene still reaches the hub.
TEST_F(StoryIntroTest, RealClipsStillReachTheHub) {
    host.GotoRoom(game_idx::rm_story);
    const Run run = PlayUntilLeaving(608 + 5 * 75 + 10);
    ASSERT_EQ(run.lineStarts.size(), 5u);
    EXPECT_GE(run.lineStarts[1] - run.lineStarts[0], 29);
    EXPECT_GE(run.lineStarts[4] - run.lineStarts[3], 249);
    EXPECT_GE(run.leave, 603);
}

// A released back key leaves two steps later (the room changes at the end
// of the second step after the release); the phone does not ring without
// effects volume.
TEST_F(StoryIntroTest, BackKeySkipsAfterTwoSteps) {
    host.SetGlobal("fx_volume", 0);
    host.ClearLogs();
    host.GotoRoom(game_idx::rm_story);
    for (const auto& c : host.AudioOps("play")) EXPECT_NE(c.target, game_idx::snd_phone);
    host.Step(10);
    host.KeyDown(kEscape);
    host.Step(1);
    host.KeyUp(kEscape);
    host.ClearLogs();
    host.Step(1);  // the release
    const int64_t release = host.Steps() - 1;
    EXPECT_EQ(GameHost::Var(Story(), "alarm", 6), 2);
    host.Step(3);
    std::vector<int64_t> gotos;
    for (const auto& c : host.RoomCalls())
        if (c.function == "room_goto" && c.args.size() == 1 && c.args[0] == game_idx::rm_space) gotos.push_back(c.step);
    ASSERT_EQ(gotos.size(), 1u);
    EXPECT_EQ(gotos[0], release + 2);
    EXPECT_EQ(host.Room(), game_idx::rm_space);
}

// A pad's face-2 or select release skips too, on slots below gamepad_devices.
TEST_F(StoryIntroTest, PadReleaseSkips) {
    const int pad = host.AttachPad();
    host.SetGlobal("gamepad_devices", 1);
    SetGlobalAt("gp_face2_2", 0, kFace2);
    SetGlobalAt("gp_select_2", 0, kSelect);
    for (int button : {game_test::kPadB, game_test::kPadBack}) {
        SCOPED_TRACE(button);
        host.GotoRoom(game_idx::rm_story);
        host.Step(5);
        host.SetPadButton(pad, button, true);
        host.Step(1);
        host.SetPadButton(pad, button, false);
        host.Step(1);
        EXPECT_EQ(GameHost::Var(Story(), "alarm", 6), 2);
        host.Step(2);
        EXPECT_EQ(host.Room(), game_idx::rm_space);
    }
}

// One clean-up object however often the title starts; it stops the 28
// voices in order when a room ends (the story skipped mid-line).
TEST_F(StoryIntroTest, VoiceCleanUpMadeOnceStopsTheVoices) {
    EXPECT_EQ(Count(game_idx::obj_dialog_end), 1);
    for (int n = 0; n < 3; ++n) {
        host.GotoRoom(game_idx::rm_space);
        host.GotoRoom(game_idx::rm_title);
    }
    EXPECT_EQ(Count(game_idx::obj_dialog_end), 1);
    host.GotoRoom(game_idx::rm_story);
    EXPECT_EQ(Count(game_idx::obj_dialog_end), 1);
    for (int n = 0; n < 400 && GameHost::Var(Story(), "text") != 2; ++n) host.Step(1);  // into line 2
    ASSERT_EQ(GameHost::Var(Story(), "text"), 2);
    host.ClearLogs();
    host.GotoRoom(game_idx::rm_space);
    std::vector<double> stops;
    for (const auto& c : host.AudioOps("stop")) stops.push_back(c.target);
    const std::vector<double> voices = {30, 27, 28, 32, 33, 34, 35, 38, 45, 46, 47, 48, 49, 50,
                                        51, 52, 53, 54, 55, 44, 42, 43, 56, 57, 58, 59, 60, 19};
    auto at = std::search(stops.begin(), stops.end(), voices.begin(), voices.end());
    ASSERT_NE(at, stops.end());
    // No other voice is stopped: the seven left out play on.
    for (double left : {29.0, 31.0, 36.0, 37.0, 39.0, 40.0, 41.0})
        EXPECT_EQ(std::count(stops.begin(), stops.end(), left), 0) << left;
}

// On the title the released back key ends the game; in the hub it does not.
TEST_F(StoryIntroTest, BackKeyEndsTheGameOnlyOnTheTitle) {
    host.GotoRoom(game_idx::rm_space);
    host.ClearLogs();
    host.KeyDown(kEscape);
    host.Step(1);
    host.KeyUp(kEscape);
    host.Step(1);
    for (const auto& c : host.RoomCalls()) EXPECT_NE(c.function, "game_end");
    host.GotoRoom(game_idx::rm_title);
    host.Step(2);
    host.ClearLogs();
    host.KeyDown(kEscape);
    host.Step(1);
    host.KeyUp(kEscape);
    host.Step(1);
    bool ended = false;
    for (const auto& c : host.RoomCalls()) ended = ended || (c.function == "game_end" && c.room == game_idx::rm_title);
    EXPECT_TRUE(ended);
}

}  // namespace

}  // namespace story_intro_test
