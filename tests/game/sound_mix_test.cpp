// Every clip the build makes, decoded as the runner decodes it (WAV through
// the layer's parse, Ogg through a streaming channel that rewinds as a looped
// sound does), heard as a player hears the mix at the default volumes (every
// group's gain 1): no sample at full scale, every voiced line clearly above
// the music, loops with no dip at their seam and voiced lines that start from
// silence. Then the mixer's own output as the game plays (the host's
// recording): the explosion above each planet's music and the other
// effects; four explosions at any spacing over the loudest music, voiced line
// and effect loop never at full scale; and a mix without them the same with
// the output limiter as without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "audio/al_context.h"
#include "audio/al_limiter.h"
#include "audio/audio_engine.h"
#include "audio/ogg_audio.h"
#include "audio/wav_reader.h"
#include "game/indices.h"
#include "game_host.h"

namespace sound_mix_test {
namespace {

namespace fs = std::filesystem;

struct Clip {
    std::string name, kind;  // kind: effect, music or voice (sounds.txt)
    int index = -1;          // the sound's index
    int32_t rate = 0;
    std::vector<int16_t> samples;  // mono
    std::vector<int16_t> looped;   // Ogg: the channel's output over a loop and a second more
};

std::vector<uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Decodes in-memory Ogg data through a streaming channel: whole, then again
// from the start with looping on, as the decoder thread fills a looped sound.
void DecodeOgg(const std::vector<uint8_t>& bytes, Clip& clip) {
    CAudioSound sound;
    sound.fileName = clip.name;
    sound.compressed = 1;
    sound.compressedData = bytes.data();
    sound.compressedLength = static_cast<int32_t>(bytes.size());
    SOggChannel c;
    c.sound = &sound;
    ASSERT_TRUE(c.Open(nullptr)) << clip.name;
    ASSERT_EQ(c.OutChannels(), 1) << clip.name;
    clip.rate = c.infoRate;
    char block[OGG_HALF_BYTES];
    for (long r; (r = c.Read(block, sizeof block)) > 0;)
        clip.samples.insert(clip.samples.end(), reinterpret_cast<int16_t*>(block),
                            reinterpret_cast<int16_t*>(block + r));
    ASSERT_EQ(static_cast<int64_t>(clip.samples.size()), ov_pcm_total(&c.decoder, -1)) << clip.name;

    ASSERT_TRUE(c.Open(nullptr)) << clip.name;
    c.block = static_cast<uint8_t*>(malloc(2 * OGG_HALF_BYTES));
    c.halves[0] = c.block;
    c.halves[1] = c.block + OGG_HALF_BYTES;
    const size_t want = clip.samples.size() + static_cast<size_t>(clip.rate);
    std::vector<int16_t> half(OGG_HALF_BYTES / 2);
    while (clip.looped.size() < want) {
        std::fill(half.begin(), half.end(), 0);
        const int32_t n = c.DecodeAndMix(nullptr, half.data(), true);
        ASSERT_GT(n, 0) << clip.name;
        clip.looped.insert(clip.looped.end(), half.begin(), half.begin() + n / 2);
    }
    c.Free();
}

void DecodeWav(const std::vector<uint8_t>& bytes, Clip& clip) {
    WavSound w;
    ASSERT_EQ(WAV_Parse(bytes.data(), bytes.size(), &w), WavError::None) << clip.name;
    ASSERT_EQ(w.channels, 1) << clip.name;
    ASSERT_EQ(w.bitsPerSample, 16) << clip.name;
    clip.rate = static_cast<int32_t>(w.sampleRate);
    clip.samples.resize(w.size / 2);
    std::memcpy(clip.samples.data(), w.samples, clip.samples.size() * 2);
}

// Every sound of sounds.txt, read from the folder the build packs.
const std::vector<Clip>& Clips() {
    static std::vector<Clip> clips;
    if (!clips.empty()) return clips;
    std::ifstream table(fs::path(ZIVUZO_GAME_DATA_SOURCE) / "sounds.txt");
    for (std::string line; std::getline(table, line);) {
        std::istringstream cols(line);
        std::string index, name, kind;
        if (line.empty() || line[0] == '#' || !(cols >> index >> name >> kind)) continue;
        Clip clip;
        clip.name = name;
        clip.kind = kind;
        clip.index = std::stoi(index);
        const bool wav = kind == "effect";
        const std::vector<uint8_t> bytes =
            FileBytes(fs::path(ZIVUZO_GAME_STAGE) / "sounds" / (name + (wav ? ".wav" : ".ogg")));
        EXPECT_FALSE(bytes.empty()) << name;
        if (wav)
            DecodeWav(bytes, clip);
        else
            DecodeOgg(bytes, clip);
        clips.push_back(std::move(clip));
    }
    return clips;
}

double Sample(int16_t v) { return v / 32768.0; }
double Decibels(double x) { return 20 * std::log10(std::max(x, 1e-9)); }

// RMS of each 20-ms window, from the start, of every `stride`-th sample.
template <typename T, typename F>
std::vector<double> WindowLevels(const std::vector<T>& x, int32_t rate, size_t stride, F value) {
    const size_t w = static_cast<size_t>(rate / 50), n = x.size() / stride;
    std::vector<double> out;
    for (size_t i = 0; i + w <= n; i += w) {
        double e = 0;
        for (size_t k = i; k < i + w; ++k) e += value(x[k * stride]) * value(x[k * stride]);
        out.push_back(std::sqrt(e / w));
    }
    return out;
}
std::vector<double> WindowLevels(const Clip& c) {
    return WindowLevels(c.samples, c.rate, 1, [](int16_t v) { return Sample(v); });
}

// The level while a sound sounds: RMS over the 20-ms windows no more than
// 30 dB below the loudest (a line's pauses left out), in dB of full scale.
double GatedLevel(const std::vector<double>& windows) {
    const double loudest = *std::max_element(windows.begin(), windows.end());
    double e = 0;
    int kept = 0;
    for (double x : windows)
        if (Decibels(x) >= Decibels(loudest) - 30) e += x * x, ++kept;
    return Decibels(std::sqrt(e / kept));
}
double Level(const Clip& c) { return GatedLevel(WindowLevels(c)); }

double RmsDecibels(const Clip& c, size_t from, size_t count) {
    double e = 0;
    for (size_t k = from; k < from + count; ++k) e += Sample(c.samples[k]) * Sample(c.samples[k]);
    return Decibels(std::sqrt(e / count));
}

bool Loops(const Clip& c) {
    static const char* kEffectLoops[] = {"snd_fan", "snd_fire", "snd_mine_cart", "snd_jetpack"};
    return c.kind == "music" || std::find(std::begin(kEffectLoops), std::end(kEffectLoops), c.name) != std::end(kEffectLoops);
}

const Clip& Find(const char* name) {
    for (const Clip& c : Clips())
        if (c.name == name) return c;
    static Clip none;
    ADD_FAILURE() << "no clip " << name;
    return none;
}

TEST(SoundMix, EveryClipIsReadAndNoSampleReachesFullScale) {
    ASSERT_EQ(Clips().size(), 61u);
    for (const Clip& c : Clips()) {
        ASSERT_FALSE(c.samples.empty()) << c.name;
        EXPECT_EQ(c.rate, 22050) << c.name;
        const auto [lo, hi] = std::minmax_element(c.samples.begin(), c.samples.end());
        EXPECT_LT(*hi, 32767) << c.name;
        EXPECT_GT(*lo, -32767) << c.name;
    }
}

// Each voiced line speaks at least 3 dB above every music loop.
TEST(SoundMix, VoicesSpeakAboveTheMusic) {
    double music = -200;
    for (const Clip& c : Clips())
        if (c.kind == "music") music = std::max(music, Level(c));
    for (const Clip& c : Clips())
        if (c.kind == "voice") {
            EXPECT_GE(Level(c), music + 3.0) << c.name;
        }
}

// A loop's first and last 20 ms lie within 10 dB of its median 20-ms level,
// and an Ogg loop played round comes back sample for sample.
TEST(SoundMix, LoopsHaveNoDipAtTheirSeam) {
    int loops = 0;
    for (const Clip& c : Clips()) {
        if (!Loops(c)) continue;
        ++loops;
        std::vector<double> windows = WindowLevels(c);
        std::nth_element(windows.begin(), windows.begin() + windows.size() / 2, windows.end());
        const double median = Decibels(windows[windows.size() / 2]);
        const size_t w = static_cast<size_t>(c.rate / 50), n = c.samples.size();
        EXPECT_NEAR(RmsDecibels(c, 0, w), median, 10.0) << c.name << " first 20 ms";
        EXPECT_NEAR(RmsDecibels(c, n - w, w), median, 10.0) << c.name << " last 20 ms";
        // The step over the seam is no bigger than the clip's own larger steps.
        std::vector<int> steps;
        for (size_t i = 1; i < n; ++i) steps.push_back(std::abs(c.samples[i] - c.samples[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        EXPECT_LE(std::abs(c.samples[0] - c.samples[n - 1]), steps[steps.size() * 99 / 100]) << c.name;
        if (c.kind != "music") continue;
        ASSERT_GE(c.looped.size(), n + static_cast<size_t>(c.rate)) << c.name;
        EXPECT_TRUE(std::equal(c.samples.begin(), c.samples.end(), c.looped.begin())) << c.name;
        EXPECT_TRUE(std::equal(c.samples.begin(), c.samples.begin() + c.rate, c.looped.begin() + n))
            << c.name << " after the rewind";
    }
    EXPECT_EQ(loops, 11);
}

// A voiced line starts from silence: its first sample, and the first that
// can be heard (above -60 dB), lie within 0.005 of it.
TEST(SoundMix, VoicedLinesStartFromSilence) {
    for (const Clip& c : Clips()) {
        if (c.kind != "voice") continue;
        EXPECT_LE(std::fabs(Sample(c.samples[0])), 0.005) << c.name;
        const auto heard =
            std::find_if(c.samples.begin(), c.samples.end(), [](int16_t v) { return std::fabs(Sample(v)) >= 0.001; });
        ASSERT_NE(heard, c.samples.end()) << c.name;
        EXPECT_LE(std::fabs(Sample(*heard)), 0.005) << c.name << " at sample " << (heard - c.samples.begin());
    }
}

// ---- The mixer's output as the game plays ----

using game_test::GameHost;

constexpr int32_t kMixRate = 48000;  // the host's device: stereo, 16-bit

// The title started, then every instance put away and every sound stopped,
// so that only what a test plays is heard, at the gains the title set from
// the default settings (effects, voices and music at 1).
void StartQuiet(GameHost& host) {
    ASSERT_TRUE(host.Start(GameHost::Options{}));
    host.Step(2);
    host.Call("instance_deactivate_all", {0});
    host.Call("audio_stop_all");
    host.Step(10);
}

// Plays a sound as the game's scripts do (a planet's music at its gain of
// the music volume, as the planets set it).
void Play(GameHost& host, const Clip& c, bool loop) {
    if (c.kind == "music") host.CallAsGame("audio_sound_gain", {double(c.index), 1, 0});
    host.CallAsGame("audio_play_sound", {double(c.index), 1, loop ? 1.0 : 0.0});
}

double Peak(const std::vector<float>& mix) {
    double top = 0;
    for (float v : mix) top = std::max(top, double(std::fabs(v)));
    return top;
}

// The sound of each kind whose clip peaks highest.
const Clip& Loudest(const char* kind, bool loops) {
    const Clip* best = nullptr;
    int16_t top = 0;
    for (const Clip& c : Clips()) {
        if (c.kind != kind || Loops(c) != loops) continue;
        const auto [lo, hi] = std::minmax_element(c.samples.begin(), c.samples.end());
        const int16_t peak = std::max<int16_t>(*hi, static_cast<int16_t>(-std::max<int>(*lo, -32767)));
        if (best == nullptr || peak > top) best = &c, top = peak;
    }
    return best ? *best : Find("no such clip");
}

// One explosion, in play, stands at least 3 dB above each planet's music and
// above the hero's landing and an acorn pickup, and the quietest voiced line
// above the music, each heard alone from the mixer's output (the gated
// level of its left channel).
TEST(SoundMix, InPlayTheExplosionStandsAboveEachPlanetsMusicAndTheLandingAndAcorn) {
    GameHost host;
    StartQuiet(host);
    const auto heard = [&](const Clip& c, int steps) {
        const std::vector<float>& mix = host.RecordMix();
        Play(host, c, c.kind == "music");
        host.Step(steps);
        host.Call("audio_stop_sound", {double(c.index)});
        host.Step(5);
        const double level = GatedLevel(WindowLevels(mix, kMixRate, 2, [](float v) { return double(v); }));
        std::printf("%-16s %6.2f dB\n", c.name.c_str(), level);
        return level;
    };
    const Clip* quietestVoice = nullptr;
    for (const Clip& c : Clips())
        if (c.kind == "voice" && (quietestVoice == nullptr || Level(c) < Level(*quietestVoice))) quietestVoice = &c;
    ASSERT_NE(quietestVoice, nullptr);
    const double boom = heard(Find("snd_explotion"), 70);
    const double voice = heard(*quietestVoice, static_cast<int>(quietestVoice->samples.size() * 60 / 22050) + 10);
    for (const char* other : {"snd_land", "snd_acorn"}) EXPECT_GE(boom, heard(Find(other), 30) + 3.0) << other;
    for (int planet = 1; planet <= 5; ++planet) {
        const std::string name = "snd_planet_" + std::to_string(planet);
        const double music = heard(Find(name.c_str()), 180);
        EXPECT_GE(boom, music + 3.0) << name;
        EXPECT_GE(voice, music + 3.0) << quietestVoice->name << " over " << name;
    }
}

// Over the loudest music loop and the loudest effect loop, the loudest voiced
// line starts with the first of four explosions s steps apart, for every s
// from 1 to 30: no sample of the mixer's output reaches full scale (nor
// passes the limiter's ceiling). Without the limiter the closest four clip.
TEST(SoundMix, FourExplosionsAtAnySpacingOverTheLoudestSoundsNeverReachFullScale) {
    GameHost host;
    StartQuiet(host);
    const Clip& boom = Find("snd_explotion");
    const Clip& music = Loudest("music", true);
    const Clip& line = Loudest("voice", false);
    const Clip& loop = Loudest("effect", true);
    Play(host, music, true);
    Play(host, loop, true);
    host.Step(30);
    const auto burst = [&](int spacing) {
        const std::vector<float>& mix = host.RecordMix();
        host.Call("audio_stop_sound", {double(line.index)});
        Play(host, line, false);
        for (int k = 0; k < 4; ++k) {
            Play(host, boom, false);
            host.Step(spacing);
        }
        host.Step(15);  // the last one's loudest quarter second
        return Peak(mix);
    };
    std::printf("%s, %s, %s\n", music.name.c_str(), line.name.c_str(), loop.name.c_str());
    double worst = 0;
    for (int spacing = 1; spacing <= 30; ++spacing) {
        const double peak = burst(spacing);
        worst = std::max(worst, peak);
        EXPECT_LE(peak, ALuLimiter::kCeiling) << spacing << " steps apart";
    }
    std::printf("worst peak %.3f\n", worst);
    EXPECT_LT(worst, 32767.0 / 32768.0);
    ZoOpenAL_SetOutputLimiter(false);
    const double clipped = burst(1);
    ZoOpenAL_SetOutputLimiter(true);
    EXPECT_GE(clipped, 32767.0 / 32768.0);
}

// Ordinary play without explosions: the loudest music loop, the loudest
// voiced line, the loudest effect loop, a landing and an acorn pickup give
// the same output, sample for sample, with the limiter as without it.
TEST(SoundMix, WithoutExplosionsTheLimiterLeavesTheMixUntouched) {
    GameHost host;
    StartQuiet(host);
    const Clip& music = Loudest("music", true);
    const Clip& line = Loudest("voice", false);
    const Clip& loop = Loudest("effect", true);
    const auto scene = [&](bool limiter) {
        ZoOpenAL_SetOutputLimiter(limiter);
        const std::vector<float>& mix = host.RecordMix();
        Play(host, music, true);
        Play(host, loop, true);
        host.Step(20);
        Play(host, line, false);
        for (int k = 0; k < 6; ++k) {
            Play(host, Find(k % 2 ? "snd_land" : "snd_acorn"), false);
            host.Step(k + 3);
        }
        host.Step(static_cast<int>(line.samples.size() * 60 / 22050));
        host.Call("audio_stop_all");
        host.Step(10);
        std::vector<float> out = mix;
        return out;
    };
    const std::vector<float> limited = scene(true), plain = scene(false);
    ZoOpenAL_SetOutputLimiter(true);
    std::printf("peak without explosions %.3f\n", Peak(plain));
    ASSERT_GT(Peak(plain), 0.1);
    EXPECT_LT(Peak(plain), ALuLimiter::kCeiling);
    EXPECT_TRUE(limited == plain);
}

}  // namespace
}  // namespace sound_mix_test
