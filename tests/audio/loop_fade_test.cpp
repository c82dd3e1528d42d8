// Fades at the edges of a loop: a source with a fade-in rises linearly from
// silence after a play or a resume, however the passes fall; the audio
// engine gives every looped voice one (a one-shot starts as it always did),
// and a loop's soft stop falls to silence over one pass. A pause falls to
// silence over a few milliseconds before the source holds still, and its
// resume rises again from there: no click either way, and the paused sound
// does not move.
#include <algorithm>
#include <cmath>
#include <numbers>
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

// A source of constant 0.5 with a pause fade of 48 frames, paused after 100
// frames and resumed later, across passes of the given sizes: the fall runs
// 0.5 * (47/48 ... 0) over 48 frames, the source then holds still at frame
// 148, and the resume rises 0.5 * (0/48 ... 1) from there. A pause resumed
// half-way through its fall rises again from the level the fall reached.
TEST_F(ManualMix, PauseFallsToSilenceHoldsStillAndResumesRising) {
    const FadePasses cases[] = {{{64}}, {{20, 44}}, {{1, 1, 47, 15}}, {{48, 16}}};
    for (const FadePasses& c : cases) {
        const uint32_t source = ConstantLoop();
        alSourcef(source, AL_SOURCE_PAUSE_FADE, 0.001f);
        alSourcePlay(source);
        RenderFloat(100);
        alSourcePause(source);
        EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PAUSED);
        const auto passes = [&] {
            std::vector<float> left;
            for (int32_t frames : c.passes) {
                const std::vector<float> out = RenderFloat(frames);
                for (int32_t i = 0; i < frames; ++i) left.push_back(out[2 * i]);
            }
            return left;
        };
        std::vector<float> fall = passes();
        for (int i = 0; i < 64; ++i)
            EXPECT_NEAR(fall[i], i < 48 ? 0.5f * (47 - i) / 48.0f : 0.0f, 1e-6) << c.passes.size() << " passes, frame " << i;
        // 64 constant frames loop: frame 148 is frame 20 of the loop.
        EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 148 % 64);
        passes();
        EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 148 % 64);
        alSourcePlay(source);
        std::vector<float> rise = passes();
        for (int i = 0; i < 64; ++i)
            EXPECT_NEAR(rise[i], 0.5f * std::min(1.0f, i / 48.0f), 1e-6) << c.passes.size() << " passes, frame " << i;
        EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), (148 + 64) % 64);

        // Resumed 20 frames into the fall: down to 0.5 * 28/48, then up again.
        alSourcePause(source);
        RenderFloat(20);
        alSourcePlay(source);
        const std::vector<float> back = RenderFloat(30);
        EXPECT_NEAR(back[0], 0.5f * 28 / 48.0f, 1e-6);
        EXPECT_NEAR(back[2 * 19], 0.5f * 47 / 48.0f, 1e-6);
        EXPECT_FLOAT_EQ(back[2 * 29], 0.5f);
        alSourceStop(source);
    }
}

// Edges of a pause fade: a source paused before any of it was mixed holds at
// once and its resume rises from silence; a one-shot whose data ends during
// the fall holds at its end, still paused, and ends once resumed; without a
// pause fade a pause holds at once, as before.
TEST_F(ManualMix, PauseFadeEdges) {
    const uint32_t source = ConstantLoop();
    alSourcef(source, AL_SOURCE_PAUSE_FADE, 0.001f);
    alSourcePlay(source);
    alSourcePause(source);
    std::vector<float> out = RenderFloat(16);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 0);
    alSourcePlay(source);
    out = RenderFloat(64);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[2 * 24], 0.25f, 1e-6);
    alSourceStop(source);

    std::vector<float> data(40, 0.5f);
    const uint32_t shortBuffer = NewBuffer(AL_FORMAT_MONO_FLOAT32, data.data(), 40 * 4, 48000);
    const uint32_t shot = NewSource();
    alSourcei(shot, AL_BUFFER, static_cast<int32_t>(shortBuffer));
    alSourcei(shot, AL_SOURCE_UNPANNED, 1);
    alSourcef(shot, AL_SOURCE_PAUSE_FADE, 0.001f);
    alSourcePlay(shot);
    RenderFloat(30);
    alSourcePause(shot);
    out = RenderFloat(64);
    EXPECT_NEAR(out[0], 0.5f * 47 / 48.0f, 1e-6);
    EXPECT_FLOAT_EQ(out[2 * 10], 0.0f);  // the data's own end
    RenderFloat(64);
    EXPECT_EQ(SourceInt(shot, AL_SOURCE_STATE), AL_PAUSED);
    alSourcePlay(shot);
    RenderFloat(8);
    EXPECT_EQ(SourceInt(shot, AL_SOURCE_STATE), AL_STOPPED);

    const uint32_t plain = ConstantLoop();
    alSourcePlay(plain);
    RenderFloat(10);
    alSourcePause(plain);
    out = RenderFloat(8);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_EQ(SourceInt(plain, AL_SAMPLE_OFFSET), 10);
    // Out of range: refused, the setting kept.
    alSourcef(shot, AL_SOURCE_PAUSE_FADE, -1.0f);
    EXPECT_EQ(alGetContextError(), AL_INVALID_VALUE);
    float seconds = -1;
    alGetSourcef(shot, AL_SOURCE_PAUSE_FADE, &seconds);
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

// The game's pause on a planet: a fan loop and an explosion's tail sound, and
// both are paused, then resumed, as the pause screen does. On the mixer's
// output, whatever the passes, no step from one sample to the next is larger
// than the sounds' own largest (the fade's slope adds under 1%); while
// paused the output is silent and the sounds do not move; resumed, they go
// on from where they held.
TEST_F(AudioEngine, PauseAndResumeMakeNoClickAndThePauseHolds) {
    const auto sine = [](double hz, double amplitude, int32_t frames, double decay) {
        std::vector<int16_t> s(static_cast<size_t>(frames));
        for (int32_t i = 0; i < frames; ++i)
            s[i] = static_cast<int16_t>(std::lround(32767 * amplitude * std::exp(-decay * i / 48000.0) *
                                                    std::sin(2 * std::numbers::pi * hz * i / 48000.0)));
        return s;
    };
    // Whole periods, so that the loop has no seam.
    const int32_t fan = AddSound(sine(300, 0.25, 4800, 0), "snd_fan");
    const int32_t boom = AddSound(sine(110, 0.6, 96000, 1.5), "snd_explotion");
    const struct {
        const char* what;
        int32_t pass;
        bool all;  // audio_pause_all / audio_resume_all, else sound by sound
    } cases[] = {{"one step a pass", 800, false}, {"small passes", 97, false}, {"pause all", 512, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t fanId = Audio_PlaySoundSimple(fan, 1, 1.0f);
        const int32_t boomId = Audio_PlaySoundSimple(boom, 0, 1.0f);
        std::vector<float> left;
        const auto render = [&](int32_t frames) {
            for (int32_t done = 0; done < frames; done += c.pass) {
                const std::vector<float> out = RenderFloat(std::min(c.pass, frames - done));
                for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
            }
        };
        const auto largestStep = [&](size_t from, size_t to) {
            double top = 0;
            for (size_t i = std::max<size_t>(from, 1); i < to; ++i) top = std::max(top, std::fabs(double(left[i]) - left[i - 1]));
            return top;
        };
        render(4840);  // a quarter period past the fan's 30th
        const double own = largestStep(480, left.size());  // past the loop's start fade
        ASSERT_GT(own, 0.01);
        const auto offset = [&](int32_t id) { return SourceInt(Audio_VoiceSource(Audio_FindVoice(id)), AL_SAMPLE_OFFSET); };

        const size_t paused = left.size();
        if (c.all) Audio_PauseAll(); else Audio_PauseSound(fan), Audio_PauseSound(boom);
        EXPECT_TRUE(Audio_IsPaused(fanId));
        EXPECT_TRUE(Audio_IsPaused(boomId));
        render(1600);
        const int32_t fanHeld = offset(fanId), boomHeld = offset(boomId);
        EXPECT_EQ(boomHeld, 4840 + static_cast<int32_t>(AUDIO_PAUSE_FADE_SECONDS * 48000));
        EXPECT_GT(std::fabs(left[paused - 1]), 0.05f);  // the pause comes mid-wave
        const size_t still = left.size();
        render(9600);
        EXPECT_TRUE(std::all_of(left.begin() + still - 800, left.end(), [](float v) { return v == 0.0f; }));
        EXPECT_EQ(offset(fanId), fanHeld);
        EXPECT_EQ(offset(boomId), boomHeld);
        EXPECT_TRUE(Audio_IsPaused(boomId));

        if (c.all) Audio_ResumeAll(); else Audio_ResumeSound(fan), Audio_ResumeSound(boom);
        EXPECT_FALSE(Audio_IsPaused(boomId));
        render(1600);
        EXPECT_EQ(offset(boomId), boomHeld + 1600);
        EXPECT_LE(largestStep(paused - 1, left.size()), own * 1.01);
        Audio_StopAll(true);
    }
}

}  // namespace
