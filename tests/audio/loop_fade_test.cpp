// Fades at the edges of a loop: a source with a fade-in rises linearly from
// silence after a play or a resume, however the passes fall; the audio
// engine gives every looped voice one (a one-shot starts as it always did),
// and a loop's soft stop falls to silence over one pass.
#include <algorithm>
#include <cmath>
#include <vector>

#include "audio_engine_fixture.h"

namespace {

// A looping source of constant 0.5 heard unpanned, with a fade-in of 48
// frames at 48000 Hz, mixed in passes of the given sizes.
struct FadePasses {
    std::vector<int32_t> passes;
};

TEST_F(ManualMix, FadeInRisesFromSilenceAcrossAnyPasses) {
    const FadePasses cases[] = {{{64}}, {{20, 44}}, {{1, 1, 47, 15}}, {{48, 16}}};
    for (const FadePasses& c : cases) {
        const uint32_t source = ConstantLoop();
        alSourcef(source, AL_SOURCE_FADE_IN, 0.001f);
        alSourcePlay(source);
        std::vector<float> left;
        for (int32_t frames : c.passes) {
            const std::vector<float> out = RenderFloat(frames);
            for (int32_t i = 0; i < frames; ++i) left.push_back(out[2 * i]);
        }
        ASSERT_EQ(left.size(), 64u);
        for (int i = 0; i < 64; ++i)
            EXPECT_NEAR(left[i], 0.5f * std::min(1.0f, i / 48.0f), 1e-6) << "pass sizes " << c.passes.size() << " frame " << i;
        alSourceStop(source);
    }
}

TEST_F(ManualMix, FadeInRunsAgainOnAResumeAndIsKeptAsSet) {
    const uint32_t source = ConstantLoop();
    alSourcef(source, AL_SOURCE_FADE_IN, 0.001f);
    float seconds = -1;
    alGetSourcef(source, AL_SOURCE_FADE_IN, &seconds);
    EXPECT_FLOAT_EQ(seconds, 0.001f);
    alSourcePlay(source);
    RenderFloat(64);
    alSourcePause(source);
    alSourcePlay(source);
    std::vector<float> out = RenderFloat(64);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[2 * 24], 0.25f, 1e-6);
    EXPECT_FLOAT_EQ(out[2 * 63], 0.5f);
    // Out of range: refused, the setting kept.
    alSourcef(source, AL_SOURCE_FADE_IN, -1.0f);
    EXPECT_EQ(alGetContextError(), AL_INVALID_VALUE);
    alGetSourcef(source, AL_SOURCE_FADE_IN, &seconds);
    EXPECT_FLOAT_EQ(seconds, 0.001f);
}

// The frames of a loop's level through the engine: a looped play starts
// from silence and reaches its level after the loop fade-in, with no step
// bigger than the fade's own; a one-shot starts at once.
TEST_F(AudioEngine, LoopedVoiceFadesInAndOneShotStartsAtOnce) {
    const int32_t snd = AddConstant(16384);
    const float level = 0.5f * kHalfPower;
    const int32_t fade = static_cast<int32_t>(AUDIO_LOOP_FADE_IN_SECONDS * 48000);
    Audio_PlaySoundSimple(snd, 1, 1.0f);
    const std::vector<float> out = RenderFloat(2 * fade);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    for (int i = 1; i < 2 * fade; ++i) EXPECT_LE(out[2 * i] - out[2 * (i - 1)], level / fade + 1e-6f) << i;
    EXPECT_NEAR(out[2 * (fade / 2)], level / 2, 1e-3);
    EXPECT_FLOAT_EQ(out[2 * fade], level);
    Audio_StopAll(true);

    Audio_PlaySoundSimple(snd, 0, 1.0f);
    EXPECT_FLOAT_EQ(RenderFloat(4)[0], level);
}

// A looped voice stopped mid-clip (the game's soft stop) falls to silence
// across the next pass, with no step, and stays silent.
TEST_F(AudioEngine, LoopStoppedMidClipFallsToSilenceOverOnePass) {
    const int32_t snd = AddConstant(16384);
    const float level = 0.5f * kHalfPower;
    const int32_t id = Audio_PlaySoundSimple(snd, 1, 1.0f);
    RenderFloat(800);
    Audio_StopSound(id);
    const std::vector<float> out = RenderFloat(800);
    EXPECT_FLOAT_EQ(out[0], level);
    for (int i = 1; i < 800; ++i) EXPECT_LE(std::fabs(out[2 * i] - out[2 * (i - 1)]), level / 800 + 1e-6f) << i;
    EXPECT_LT(out[2 * 799], level / 400);
    Tick();
    Tick();
    const std::vector<float> after = RenderFloat(64);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float v) { return v == 0.0f; }));
}

}  // namespace
