// Every clip the build makes, decoded as the runner decodes it (WAV through
// the layer's parse, Ogg through a streaming channel that rewinds as a looped
// sound does), heard as a player hears the mix at the default volumes (every
// group's gain 1): no sample at full scale, four C4 charges stacked at any
// gaps over the loudest loop below it, every voiced line clearly above the
// music, loops with no dip at their seam and voiced lines that start from
// silence.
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

#include "audio/audio_engine.h"
#include "audio/ogg_audio.h"
#include "audio/wav_reader.h"

namespace sound_mix_test {
namespace {

namespace fs = std::filesystem;

struct Clip {
    std::string name, kind;  // kind: effect, music or voice (sounds.txt)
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

// RMS of each 20-ms window, from the start.
std::vector<double> WindowLevels(const Clip& c) {
    const size_t w = static_cast<size_t>(c.rate / 50);
    std::vector<double> out;
    for (size_t i = 0; i + w <= c.samples.size(); i += w) {
        double e = 0;
        for (size_t k = i; k < i + w; ++k) e += Sample(c.samples[k]) * Sample(c.samples[k]);
        out.push_back(std::sqrt(e / w));
    }
    return out;
}

// The level while the clip sounds: RMS over the 20-ms windows no more than
// 30 dB below the loudest (a line's pauses left out), in dB of full scale.
double Level(const Clip& c) {
    const std::vector<double> windows = WindowLevels(c);
    const double loudest = *std::max_element(windows.begin(), windows.end());
    double e = 0;
    int kept = 0;
    for (double x : windows)
        if (Decibels(x) >= Decibels(loudest) - 30) e += x * x, ++kept;
    return Decibels(std::sqrt(e / kept));
}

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

// The worst the game can make of four charges: four may wait at once, each
// bursting 90 steps after it is set, so presses a step or more apart stack
// the explosions at any gaps of 1 to 30 steps (a step is 1/60 s). Every set
// of gaps is summed sample by sample, and the loudest loop's peak added in
// phase; at the device a sound at the listener reaches each of the two
// speakers at 1/sqrt(2). The sum stays below full scale.
TEST(SoundMix, FourChargesAtAnyGapsOverTheLoudestLoopStayBelowFullScale) {
    const Clip& boom = Find("snd_explotion");
    ASSERT_FALSE(boom.samples.empty());
    std::vector<float> x(boom.samples.size());
    std::transform(boom.samples.begin(), boom.samples.end(), x.begin(), [](int16_t v) { return float(Sample(v)); });
    const auto at = [&](int64_t i) { return i >= 0 && i < static_cast<int64_t>(x.size()) ? x[i] : 0.0f; };
    const auto offset = [&](int steps) { return static_cast<int64_t>(std::lround(steps * boom.rate / 60.0)); };
    const int64_t n = static_cast<int64_t>(x.size());
    double charges = 0;
    std::vector<float> three;
    for (int a = 1; a <= 30; ++a)
        for (int b = 1; b <= 30; ++b) {
            const int64_t o1 = offset(a), o2 = offset(a + b);
            three.assign(static_cast<size_t>(n + o2), 0.0f);
            for (int64_t i = 0; i < n + o2; ++i) three[i] = at(i) + at(i - o1) + at(i - o2);
            for (int c = 1; c <= 30; ++c) {
                const int64_t o3 = offset(a + b + c);
                for (int64_t i = 0; i < n + o3; ++i) {
                    const float v = (i < n + o2 ? three[i] : 0.0f) + at(i - o3);
                    charges = std::max(charges, double(std::fabs(v)));
                }
            }
        }
    double loop = 0;
    for (const Clip& c : Clips())
        if (Loops(c))
            for (int16_t v : c.samples) loop = std::max(loop, std::fabs(Sample(v)));
    const double bound = (charges + loop) / std::sqrt(2.0);
    std::printf("four charges at worst %.3f, loudest loop %.3f: %.3f at the device\n", charges, loop, bound);
    EXPECT_LT(bound, 1.0);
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

}  // namespace
}  // namespace sound_mix_test
