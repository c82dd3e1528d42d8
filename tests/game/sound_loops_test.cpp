// The game's loops as the player hears them: the mixer's own output, as the
// host's silent device mixes it a step at a time (48 kHz stereo, 16-bit).
// The Dragon's fire sounds through each breath and the Electric Fan through
// the hero's stay, across the repeats of their clips and after the hero
// walks away and back, without a gap; every loop starts from silence and
// stops into it without a step; and one death line speaks at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "route_setup.h"

namespace sound_loops_test {
namespace {

using game_test::GameHost;

constexpr size_t kStepFrames = 800;  // one step of sound at 48 kHz
constexpr size_t kRise = 240;        // 5 ms
constexpr size_t kGap = 48;          // 1 ms of silence parts two stretches of sound
constexpr int kEnter = 13, kRight = 39;

// A run of sounding frames, [begin, end), in a recording.
struct Stretch {
    size_t begin, end;
};

bool Sounds(const std::vector<float>& mix, size_t frame) {
    return std::fabs(mix[2 * frame]) > 0.5f / 32768 || std::fabs(mix[2 * frame + 1]) > 0.5f / 32768;
}

// The stretches of sound, parted by at least kGap silent frames; the last
// one ends with the recording when it is still sounding there.
std::vector<Stretch> Stretches(const std::vector<float>& mix) {
    const size_t frames = mix.size() / 2;
    std::vector<Stretch> out;
    size_t last = 0;
    for (size_t f = 0; f < frames; ++f) {
        if (!Sounds(mix, f)) continue;
        if (out.empty() || f - last > kGap) {
            if (!out.empty()) out.back().end = last + 1;
            out.push_back({f, frames});
        }
        last = f;
    }
    if (!out.empty() && frames - last > kGap) out.back().end = last + 1;
    return out;
}

// The first frame of a stretch's start (counted from its first frame) or of
// its stop (counted back from its last) that lies above a rise from silence
// to full scale over kRise frames; -1 when none does. A stretch still
// sounding at the end of the recording has no stop to look at.
int64_t StepAtAnEdge(const std::vector<float>& mix, const Stretch& s) {
    const size_t frames = mix.size() / 2;
    for (size_t k = 0; k < kRise && s.begin + k < s.end; ++k) {
        const size_t f = s.begin + k;
        if (std::fabs(mix[2 * f]) > (k + 1.0) / kRise || std::fabs(mix[2 * f + 1]) > (k + 1.0) / kRise)
            return static_cast<int64_t>(f);
    }
    if (s.end == frames) return -1;
    for (size_t k = 0; k < kRise && k < s.end - s.begin; ++k) {
        const size_t f = s.end - 1 - k;
        if (std::fabs(mix[2 * f]) > (k + 1.0) / kRise || std::fabs(mix[2 * f + 1]) > (k + 1.0) / kRise)
            return static_cast<int64_t>(f);
    }
    return -1;
}

void ExpectNoStepAtAnyEdge(const std::vector<float>& mix, const char* what) {
    for (const Stretch& s : Stretches(mix))
        EXPECT_EQ(StepAtAnEdge(mix, s), -1) << what << ": the stretch of frames " << s.begin << " to " << s.end;
}

std::vector<game_test::AudioCall> Calls(const GameHost& host, const char* op, int sound) {
    std::vector<game_test::AudioCall> out;
    for (const game_test::AudioCall& c : host.AudioOps(op))
        if (c.target == sound) out.push_back(c);
    return out;
}

CInstance* Hero(const GameHost& host) {
    const auto heroes = host.Instances(game_idx::obj_hero);
    return heroes.empty() ? nullptr : heroes.front();
}

// Slot 1 as planets 1 to 3 leave it, and the Invisibility Cloak, which
// opens planet 4 in the hub.
game_test::PlanetEntry Planet(int planet) {
    game_test::PlanetEntry entry;
    entry.planet = planet;
    entry.logDraws = false;  // the sounds are what these tests read
    entry.slotIni = planet == 4 ? game_test::ToolsIni({0, 1, 2, 3, 4, 5, 6, 8, 9, 11, 13, 14, 15, 16, 17}) +
                                      "[species]\r\ntotal=\"1\"\r\n"
                                : "[species]\r\ntotal=\"1\"\r\n1=\"1\"\r\n";
    return entry;
}

// Every loop of the game, played looped from silence through the built-in the
// game's scripts use and stopped mid-clip as they stop them, one after
// another: each is one stretch of sound that rises from silence and falls
// back into it.
TEST(SoundLoops, EveryLoopStartsFromSilenceAndStopsIntoIt) {
    GameHost host;
    ASSERT_TRUE(host.Start(GameHost::Options{}));
    host.Step(2);
    // Nothing of the game's own runs meanwhile (the first screen stops the
    // title music every step).
    host.Call("instance_deactivate_all", {0});
    host.Call("audio_stop_all");
    host.Step(10);
    const int loops[] = {game_idx::snd_intro,     game_idx::snd_planet_1,    game_idx::snd_planet_2,
                         game_idx::snd_planet_3,  game_idx::snd_planet_4,    game_idx::snd_planet_5,
                         game_idx::snd_game_finish, game_idx::snd_fan,       game_idx::snd_fire,
                         game_idx::snd_mine_cart, game_idx::snd_jetpack};
    const std::vector<float>& mix = host.RecordMix();
    for (int loop : loops) {
        host.CallAsGame("audio_play_sound", {double(loop), 1, 1});
        host.Step(45);
        host.Call("audio_stop_sound", {double(loop)});
        host.Step(10);
    }
    const std::vector<Stretch> heard = Stretches(mix);
    ASSERT_EQ(heard.size(), std::size(loops));
    for (const Stretch& s : heard) EXPECT_GT(s.end - s.begin, 44 * kStepFrames) << "from frame " << s.begin;
    ExpectNoStepAtAnyEdge(mix, "a loop");
}

// The hero stands by the Dragon (planet 4) through three of its breaths
// (fire 70 steps on, 180 off, the flames living a few steps more): the fire
// plays looped once a breath and stops when the flames are out, and each
// breath is one stretch of sound, longer than the fire's 1.2-s clip, that
// starts from silence and stops into it.
TEST(SoundLoops, TheDragonsFireSoundsThroughEachBreathWithNoGap) {
    GameHost host;
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, Planet(4), &error)) << error;
    host.Step(10);
    host.Call("audio_stop_all");  // the music
    // Beside the Dragon, out of reach of its flames; the landing is not heard.
    CInstance* hero = Hero(host);
    ASSERT_NE(hero, nullptr);
    GameHost::SetVar(hero, "x", 1488);
    GameHost::SetVar(hero, "y", 560);
    host.Step(30);
    host.ClearLogs();
    const std::vector<float>& mix = host.RecordMix();
    host.Step(750);
    EXPECT_EQ(host.Global("death_count"), 0);
    const std::vector<game_test::AudioCall> plays = Calls(host, "play", game_idx::snd_fire);
    ASSERT_GE(plays.size(), 3u);
    for (const game_test::AudioCall& p : plays) EXPECT_TRUE(p.loop);
    const std::vector<Stretch> heard = Stretches(mix);
    ASSERT_EQ(heard.size(), plays.size());
    EXPECT_EQ(Calls(host, "stop", game_idx::snd_fire).size() + (heard.back().end == mix.size() / 2), plays.size());
    for (const Stretch& s : heard) {
        if (s.end < mix.size() / 2) {
            EXPECT_GT(s.end - s.begin, 48000 * 13 / 10) << "from frame " << s.begin;
        }
    }
    ExpectNoStepAtAnyEdge(mix, "the fire");
}

// Planet 1: the Electric Fan set down beside the hero hums from its start;
// the hero walks 400 px off (it stops) and back (it hums again, looped):
// two stretches of sound, the second lasting through several repeats of the
// fan's one-second clip to the end of the recording, each starting from
// silence and the first stopping into it.
TEST(SoundLoops, TheFanHumsWithNoGapAfterTheHeroWalksAwayAndBack) {
    GameHost host;
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, Planet(1), &error)) << error;
    host.Step(10);
    host.PressKey(kEnter);  // the instructions
    host.Step(5);
    host.SetGlobal("voice_volume", 0);
    host.Call("audio_stop_all");  // the music and the hero's first line
    host.Step(5);
    CInstance* hero = Hero(host);
    ASSERT_NE(hero, nullptr);
    const double x = GameHost::Var(hero, "x"), y = GameHost::Var(hero, "y");
    const std::vector<float>& mix = host.RecordMix();
    host.ClearLogs();
    host.CallAsGame("instance_create", {x + 48, y - 8, game_idx::obj_fan}, hero);
    host.Step(120);
    GameHost::SetVar(hero, "x", x + 400);
    host.Step(90);
    GameHost::SetVar(hero, "x", x);
    host.Step(240);
    EXPECT_EQ(host.Global("death_count"), 0);
    const std::vector<game_test::AudioCall> plays = Calls(host, "play", game_idx::snd_fan);
    ASSERT_EQ(plays.size(), 2u);
    for (const game_test::AudioCall& p : plays) EXPECT_TRUE(p.loop);
    EXPECT_EQ(Calls(host, "stop", game_idx::snd_fan).size(), 1u);
    const std::vector<Stretch> heard = Stretches(mix);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].end, mix.size() / 2);
    EXPECT_GT(heard[1].end - heard[1].begin, 3 * 48000u);
    ExpectNoStepAtAnyEdge(mix, "the fan");
}

// Planet 4: held Right from the ship, the hero runs into the lava pit by the
// respawn point again and again. Every death plays a line; one still
// speaking is stopped first, so after every step at most one speaks.
TEST(SoundLoops, OneDeathLineAtATime) {
    GameHost host;
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, Planet(4), &error)) << error;
    host.Step(10);
    host.SetGlobal("voice_volume", 1);
    host.ClearLogs();
    const int lines[] = {game_idx::snd_dead_1, game_idx::snd_dead_2, game_idx::snd_dead_3};
    host.KeyDown(kRight);
    std::vector<int64_t> deaths;
    for (int step = 0; step < 300; ++step) {
        const double before = host.Global("death_count");
        host.Step();
        if (host.Global("death_count") > before) deaths.push_back(step);
        int speaking = 0;
        for (int line : lines) speaking += host.Call("audio_is_playing", {double(line)}) > 0.5;
        EXPECT_LE(speaking, 1) << "step " << step;
    }
    host.KeyUp(kRight);
    // Two deaths within a second.
    bool close = false;
    for (size_t k = 1; k < deaths.size(); ++k) close = close || deaths[k] - deaths[k - 1] < 60;
    EXPECT_TRUE(close) << deaths.size() << " deaths";
}

}  // namespace
}  // namespace sound_loops_test
