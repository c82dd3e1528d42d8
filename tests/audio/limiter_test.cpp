// The output limiter alone, fed in passes as the mixer feeds it, and on the
// mixer's output: a mix under the ceiling passes bit for bit; a loud burst
// never passes the ceiling; the gain moves by no more than the attack's
// fall (or the release's rise) from one frame to the next, so it makes no
// click; a steady loud tone gets a steady gain (no pumping); the gain comes
// back to exactly 1 after the burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "audio/al_limiter.h"
#include "audio_fixture.h"

namespace {
constexpr int32_t kRate = 48000;
constexpr double kTau = 6.283185307179586;
constexpr float kFall = 1.0f / (ALuLimiter::kAttackSeconds * kRate);  // the largest fall a frame

// Stereo frames: a 30 Hz and a 440 Hz tone under seeded noise, scaled so
// that the largest sample is `peak`, from frame `from` (silence before),
// rising from silence over `rise` frames.
std::vector<float> Signal(size_t frames, float peak, size_t from, size_t rise, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> out(2 * frames, 0.0f);
    float largest = 0.0f;
    for (size_t f = from; f < frames; ++f) {
        const double t = static_cast<double>(f - from) / kRate;
        const float env = rise > 0 ? std::min(1.0f, static_cast<float>(f - from) / static_cast<float>(rise)) : 1.0f;
        for (int c = 0; c < 2; ++c) {
            const float v = static_cast<float>(0.5 * std::sin(kTau * 30 * t + c) + 0.3 * std::sin(kTau * 440 * t)) +
                            0.3f * noise(random);
            out[2 * f + c] = v * env;
            largest = std::max(largest, std::fabs(v));
        }
    }
    for (float& v : out) v *= peak / largest;
    return out;
}

// The signal through a limiter in passes of `pass` frames (the last one
// shorter); `envelope` gets the gain it gave each frame.
std::vector<float> Limited(std::vector<float> x, int32_t pass, ALuLimiter* kept = nullptr,
                           std::vector<float>* envelope = nullptr) {
    ALuLimiter local;
    ALuLimiter& limiter = kept ? *kept : local;
    const int32_t frames = static_cast<int32_t>(x.size() / 2);
    for (int32_t f = 0; f < frames; f += pass) {
        const int32_t n = std::min(pass, frames - f);
        const bool idle = limiter.gain == 1.0 && limiter.applied == 1.0f;
        const bool under = std::all_of(x.begin() + 2 * f, x.begin() + 2 * (f + n),
                                       [](float v) { return std::fabs(v) <= ALuLimiter::kCeiling; });
        limiter.Process(x.data() + 2 * f, 2, n, kRate);
        if (!envelope) continue;
        for (int32_t k = 0; k < n; ++k)
            envelope->push_back(idle && under ? 1.0f : limiter.gains[static_cast<size_t>(k)]);
    }
    return x;
}

// The largest fall and rise of a gain from one frame to the next.
std::pair<float, float> Steps(const std::vector<float>& g) {
    float fall = 0.0f, rise = 0.0f;
    for (size_t f = 1; f < g.size(); ++f) {
        fall = std::max(fall, g[f - 1] - g[f]);
        rise = std::max(rise, g[f] - g[f - 1]);
    }
    return {fall, rise};
}

TEST(OutputLimiter, AMixUnderTheCeilingPassesBitForBit) {
    for (float peak : {0.1f, 0.7f, 0.9999f * ALuLimiter::kCeiling}) {
        for (int32_t pass : {800, 1024, 37}) {
            const std::vector<float> in = Signal(kRate, peak, 100, 0, 7);
            ALuLimiter limiter;
            EXPECT_EQ(Limited(in, pass, &limiter), in) << peak << " in passes of " << pass;
            EXPECT_EQ(limiter.gain, 1.0);
        }
    }
}

struct Burst {
    float peak;      // the signal's largest sample
    size_t from;     // its first frame
    size_t rise;     // frames it rises over from silence
    int32_t pass;    // frames a pass
};

// Loud bursts starting mid-pass (at once or rising) and at a pass's start
// rising as the game's clips do (5 ms), in passes as long as the devices'
// and shorter: no sample passes the ceiling; every sample is its input times
// the frame's gain, but for the few clipped at the ceiling while the gain
// comes down to a peak that opens a pass; the gain falls no faster than the
// attack and rises no faster than the release, from pass to pass too; it is
// exactly 1 again a while after the burst, the output then equal to the input.
TEST(OutputLimiter, ALoudBurstNeverPassesTheCeilingAndTheGainMovesSmoothly) {
    const Burst bursts[] = {
        {1.5f, 5000, 0, 800},   {4.0f, 5000, 0, 800},    {8.0f, 1000, 0, 1024},
        {2.5f, 1600, 240, 800}, {6.0f, 3072, 240, 1024}, {3.0f, 4321, 24, 37},
    };
    const float rise = 1.0f - std::exp(-1.0f / (ALuLimiter::kReleaseSeconds * kRate));
    for (const Burst& b : bursts) {
        // The burst for a second, then the same tones at a quiet level.
        const size_t loud = b.from + kRate, frames = loud + 3 * kRate;
        std::vector<float> in = Signal(loud, b.peak, b.from, b.rise, 11);
        const std::vector<float> quiet = Signal(frames - loud, 0.3f, 0, 0, 12);
        in.insert(in.end(), quiet.begin(), quiet.end());
        ALuLimiter limiter;
        std::vector<float> g;
        const std::vector<float> out = Limited(in, b.pass, &limiter, &g);
        ASSERT_EQ(g.size(), frames);
        float top = 0.0f;
        for (float v : out) top = std::max(top, std::fabs(v));
        EXPECT_LE(top, ALuLimiter::kCeiling) << b.peak;
        EXPECT_GE(top, 0.99f * ALuLimiter::kCeiling) << b.peak << ": limited no more than it must";
        size_t clipped = 0, wrong = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            const float scaled = g[i / 2] == 1.0f ? in[i] : in[i] * g[i / 2];
            if (std::fabs(scaled) > ALuLimiter::kCeiling) {
                ++clipped;
                wrong += out[i] != std::copysign(ALuLimiter::kCeiling, scaled);
            } else {
                wrong += out[i] != scaled;
            }
        }
        EXPECT_EQ(wrong, 0u) << b.peak;
        EXPECT_LE(clipped, b.pass < 96 ? 200u : 20u) << b.peak;
        EXPECT_LT(*std::min_element(g.begin(), g.end()), 1.0f / b.peak) << b.peak;
        const auto [fall, up] = Steps(g);
        EXPECT_LE(fall, kFall * 1.001f) << b.peak << " from frame " << b.from;
        EXPECT_LE(up, std::max(rise, ALuLimiter::kUnitySnap) * 1.01f) << b.peak;
        std::printf("peak %.1f in passes of %d: %zu samples clipped\n", b.peak, b.pass, clipped);
        // Unity again: the last second (from 2 s after the burst) is the input
        // bit for bit.
        EXPECT_EQ(limiter.gain, 1.0) << b.peak;
        EXPECT_TRUE(std::equal(out.end() - 2 * kRate, out.end(), in.end() - 2 * kRate)) << b.peak;
    }
}

// A steady tone at twice the ceiling: once the gain has reached it, it stays
// put through every wave of the tone (no pumping, no distortion of the wave).
TEST(OutputLimiter, ASteadyLoudToneGetsASteadyGain) {
    for (double hz : {30.0, 80.0, 1000.0}) {
        std::vector<float> in(2 * 2 * kRate);
        for (size_t f = 0; f < in.size() / 2; ++f)
            in[2 * f] = in[2 * f + 1] = static_cast<float>(2.0 * ALuLimiter::kCeiling * std::sin(kTau * hz * f / kRate));
        std::vector<float> g;
        Limited(in, 800, nullptr, &g);
        const auto [lo, hi] = std::minmax_element(g.begin() + kRate / 10, g.end());
        EXPECT_NEAR(*lo, 0.5f, 0.005f) << hz;
        EXPECT_LT(*hi - *lo, 0.005f) << hz << " Hz";
    }
}

// On the mixer's output: a mix under the ceiling is the same with and without
// the limiter; three loud sources together stay at the ceiling on 16-bit
// output where without it they clip.
TEST_F(ManualMix, TheLimiterOnTheMixIsIdleUnderTheCeilingAndHoldsALoudMix) {
    const auto run = [&](bool limiter, int sources, int32_t format) {
        Open(format);
        ZoOpenAL_SetOutputLimiter(limiter);
        std::vector<float> tone(4800);
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<float>(0.6 * std::sin(kTau * 100 * i / 48000.0));
        const uint32_t buffer = NewBuffer(AL_FORMAT_MONO_FLOAT32, tone.data(), static_cast<int32_t>(tone.size() * 4), 48000);
        for (int k = 0; k < sources; ++k) {
            const uint32_t source = NewSource();
            alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
            alSourcei(source, AL_LOOPING, 1);
            alSourcePlay(source);
        }
        std::vector<int16_t> out16(2 * 800);
        std::vector<float> all;
        for (int pass = 0; pass < 12; ++pass) {
            if (format == AL_FORMAT_STEREO16) {
                device->Render(out16.data(), 800);
                for (int16_t v : out16) all.push_back(v / 32768.0f);
            } else {
                const std::vector<float> out = RenderFloat(800);
                all.insert(all.end(), out.begin(), out.end());
            }
        }
        return all;
    };
    // Two tones in phase at the listener: 2 x 0.6 / sqrt(2) = 0.85.
    EXPECT_EQ(run(true, 2, AL_FORMAT_STEREO_FLOAT32), run(false, 2, AL_FORMAT_STEREO_FLOAT32));
    EXPECT_EQ(run(true, 2, AL_FORMAT_STEREO16), run(false, 2, AL_FORMAT_STEREO16));
    // Four: 1.70.
    const std::vector<float> limited = run(true, 4, AL_FORMAT_STEREO16), clipped = run(false, 4, AL_FORMAT_STEREO16);
    const auto top = [](const std::vector<float>& v) {
        float m = 0.0f;
        for (float x : v) m = std::max(m, std::fabs(x));
        return m;
    };
    EXPECT_LE(top(limited), ALuLimiter::kCeiling);
    EXPECT_GE(top(clipped), 32767.0f / 32768.0f);
}

}  // namespace
