// Gain and fades counted in frames, pitch, length and start offset, and the
// emitters: falloff models, position and gain as heard in the mixed output.
#include "audio_engine_fixture.h"

namespace {

int32_t Fps60() { return 60; }

TEST_F(AudioEngine, SoundFadeRunsForTheFramesOfItsTime) {
    g_AudioHooks.framesPerSecond = Fps60;  // 16 ms per frame
    EXPECT_EQ(Audio_FramesFromMs(1000), 62);
    const int32_t snd = AddConstant(16384);
    const int32_t id = Audio_PlaySoundSimple(snd, 1, 1.0f);
    Audio_SetGain(snd, 0.0f, 1000);
    CAudioSound* s = Audio_GetSound(snd);
    EXPECT_EQ(s->fadeFrames, 62);
    for (int i = 0; i < 31; ++i) Tick();
    EXPECT_NEAR(Audio_GetGain(snd), 0.5f, 1e-5);
    EXPECT_NEAR(SteadyLevel().first, 0.5f * 0.5f * kHalfPower, 1e-5);
    for (int i = 0; i < 31; ++i) Tick();
    EXPECT_EQ(s->fadeFrames, 0);
    EXPECT_NEAR(Audio_GetGain(snd), 0.0f, 1e-5);
    EXPECT_NEAR(SteadyLevel().first, 0.0f, 1e-5);
    EXPECT_TRUE(Audio_IsPlaying(id));  // a faded-out sound plays on
}

TEST_F(AudioEngine, GainAtOnceHasNoUpperLimitButAFadeStopsAtOne) {
    const int32_t snd = AddConstant(8192);
    const int32_t id = Audio_PlaySoundSimple(snd, 1, 1.0f);
    Audio_SetGain(snd, 2.0f, 0);
    EXPECT_FLOAT_EQ(Audio_GetGain(snd), 2.0f);
    // Stored as given; the layer's source gain stops at its maximum of 1.
    EXPECT_FLOAT_EQ(SteadyLevel().first, 0.25f * kHalfPower);
    Audio_SetGain(snd, -1.0f, 0);
    EXPECT_FLOAT_EQ(Audio_GetGain(snd), 0.0f);
    Audio_SetGain(snd, 0.5f, 0);
    // 30 frames per second without a room: 33 ms a frame, so 100 ms is 3.
    Audio_SetGain(id, 2.0f, 100);
    EXPECT_EQ(Audio_FindVoice(id)->fadeFrames, 3);
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_FLOAT_EQ(Audio_GetGain(id), 1.0f);
    // A fade shorter than one frame takes one frame.
    Audio_SetGain(id, 0.25f, 1);
    EXPECT_EQ(Audio_FindVoice(id)->fadeFrames, 1);
    Tick();
    EXPECT_FLOAT_EQ(Audio_GetGain(id), 0.25f);
    EXPECT_FLOAT_EQ(SteadyLevel().first, 0.5f * 0.25f * 0.25f * kHalfPower);
}

TEST_F(AudioEngine, PitchIsLimitedAndLengthComesFromTheBuffer) {
    const int32_t snd = AddConstant(100, 24000);
    Audio_SetPitch(snd, 0.0f);
    EXPECT_FLOAT_EQ(Audio_GetPitch(snd), 0.0039f);
    Audio_SetPitch(snd, 1000.0f);
    EXPECT_FLOAT_EQ(Audio_GetPitch(snd), 256.0f);
    Audio_SetPitch(snd, 2.0f);
    EXPECT_FLOAT_EQ(Audio_GetLength(snd), 0.5f);
    const int32_t id = Audio_PlaySoundSimple(snd, 0, 1.0f);
    EXPECT_FLOAT_EQ(Audio_GetLength(id), 0.5f);
    // Pitch 2 plays the half-second sound through in a quarter second.
    RenderFloat(11000);
    EXPECT_TRUE(Audio_IsPlaying(id));
    RenderFloat(2000);
    EXPECT_FALSE(Audio_IsPlaying(id));
    EXPECT_EQ(Audio_GetLength(12345), -1.0f);
}

TEST_F(AudioEngine, StartOffsetAppliesToTheNextPlayWithinTheLength) {
    std::vector<int16_t> ramp(4800);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i);
    const int32_t snd = AddSound(ramp);
    Audio_SetTrackPos(snd, 0.1f);  // at the length: ignored
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(snd), 0.0f);
    Audio_SetTrackPos(snd, 0.05f);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(snd), 0.05f);
    Audio_PlaySoundSimple(snd, 0, 1.0f);
    const std::vector<float> out = RenderFloat(2);
    EXPECT_FLOAT_EQ(out[0], 2400 / 32768.0f * kHalfPower);
}

TEST_F(AudioEngine, EmitterTableGrowsByEightAndReusesFreedSlots) {
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Audio_CreateEmitter(), i);
    EXPECT_EQ(g_Audio.emitters.size(), 16u);
    Audio_FreeEmitter(3);
    EXPECT_FALSE(Audio_EmitterExists(3));
    EXPECT_EQ(Audio_CreateEmitter(), 3);
    Audio_SetEmitterGain(3, -1.0f);
    EXPECT_FLOAT_EQ(Audio_GetEmitterGain(3), 1.0f);
    Audio_SetEmitterPitch(3, -1.0f);
    EXPECT_FLOAT_EQ(Audio_GetEmitterPitch(3), 1.0f);
    float x = -1, y = -1, z = -1;
    Audio_GetEmitterPosition(40, &x, &y, &z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(Audio_PlaySound(40, 0, 0, 1.0f), -1);
    Audio_FreeEmitter(5);
    EXPECT_EQ(Audio_PlaySound(5, 0, 0, 1.0f), -1);
}

struct FalloffRow {
    int32_t model;
    float distance;
    float attenuation;
};

TEST_F(AudioEngine, FalloffModelsSetTheLevelOfAnEmitter) {
    // Reference 10, maximum 100, factor 1, the emitter straight ahead.
    const FalloffRow rows[] = {
        {0, 40, 1.0f},         {1, 40, 0.25f},        {2, 40, 0.25f},  {3, 40, 1.0f - 30.0f / 90.0f},
        {4, 40, 1.0f - 30.0f / 90.0f}, {5, 40, 0.25f}, {6, 40, 0.25f},
        {1, 200, 0.05f},       {2, 200, 0.1f},        {5, 200, 0.05f}, {6, 200, 0.1f},
        {3, 60, 1.0f - 50.0f / 90.0f},
    };
    const int32_t snd = AddConstant(16384);
    for (const FalloffRow& r : rows) {
        Audio_SetFalloffModel(r.model);
        const int32_t e = Audio_CreateEmitter();
        Audio_SetEmitterFalloff(e, 10.0f, 100.0f, 1.0f);
        Audio_SetEmitterPosition(e, 0.0f, 0.0f, r.distance);
        const int32_t id = Audio_PlaySound(e, snd, 1, 1.0f);
        ASSERT_GT(id, 400000);
        Tick();
        auto [left, right] = SteadyLevel();
        EXPECT_NEAR(left, 0.5f * kHalfPower * r.attenuation, 1e-5) << r.model << " at " << r.distance;
        EXPECT_NEAR(right, left, 1e-6);
        Audio_StopVoice(Audio_FindVoice(id), true);
        Audio_FreeEmitter(e);
    }
}

TEST_F(AudioEngine, PlayAtAPositionUsesTheStoredModel) {
    const int32_t snd = AddConstant(16384);
    Audio_SetFalloffModel(1);
    Audio_PlaySoundAt(snd, 1, 0.0f, 0.0f, 30.0f, 10.0f, 100.0f, 2.0f, 1.0f);
    Tick();
    EXPECT_NEAR(SteadyLevel().first, 0.5f * kHalfPower * 10.0f / (10.0f + 2.0f * 20.0f), 1e-5);

    // Before the game picks a model the stored one is 0: no falloff.
    Audio_StopAll(true);
    g_Audio.falloffModel = 0;
    Audio_PlaySoundAt(snd, 1, 0.0f, 0.0f, 30.0f, 10.0f, 100.0f, 2.0f, 1.0f);
    Tick();
    EXPECT_NEAR(SteadyLevel().first, 0.5f * kHalfPower, 1e-5);
}

TEST_F(AudioEngine, EmitterPositionAndGainReachTheSourceInTheTick) {
    const int32_t snd = AddConstant(16384);
    Audio_SetFalloffModel(0);
    const int32_t e = Audio_CreateEmitter();
    Audio_SetEmitterPosition(e, 0.0f, 0.0f, 200.0f);  // beyond the reference distance
    const int32_t id = Audio_PlaySound(e, snd, 1, 1.0f);
    Tick();
    auto centre = SteadyLevel();
    EXPECT_NEAR(centre.first, centre.second, 1e-6);

    // The listener looks along +z with +y up, so +x lies to its left.
    Audio_SetEmitterPosition(e, 200.0f, 0.0f, 0.0f);
    auto unchanged = SteadyLevel();
    EXPECT_FLOAT_EQ(unchanged.first, centre.first);  // nothing moves before the tick
    Tick();
    auto [left, right] = SteadyLevel();
    EXPECT_NEAR(left, 0.5f, 1e-5);
    EXPECT_NEAR(right, 0.0f, 1e-5);

    Audio_SetEmitterGain(e, 0.5f);
    Tick();
    EXPECT_NEAR(SteadyLevel().first, 0.25f, 1e-5);
    EXPECT_FLOAT_EQ(Audio_GetGain(id), 1.0f);  // the voice's own gain is untouched

    // Freeing the emitter soft-stops its voices; the tick releases them.
    Audio_FreeEmitter(e);
    EXPECT_FALSE(Audio_IsPlaying(id));
    Tick();
    Tick();
    EXPECT_FLOAT_EQ(SteadyLevel().first, 0.0f);
}

TEST_F(AudioEngine, ListenerMasksAndMasterGain) {
    const int32_t snd = AddConstant(16384);
    const int32_t e = Audio_CreateEmitter();
    Audio_SetEmitterListenerMask(e, 6);
    Audio_SetFalloffModel(0);
    const int32_t id = Audio_PlaySound(e, snd, 1, 1.0f);
    Audio_SetEmitterListenerMask(e, 1);
    EXPECT_EQ(Audio_GetSoundListenerMask(id), 6u);  // keeps the mask it started with
    EXPECT_EQ(Audio_GetSoundListenerMask(snd), 1u);
    Audio_StopAll(true);

    Audio_PlaySoundSimple(snd, 1, 1.0f);
    Audio_SetMasterGain(0, 0.5f);
    Audio_SetMasterGain(1, 0.1f);
    EXPECT_FLOAT_EQ(Audio_GetMasterGain(0), 0.5f);
    EXPECT_FLOAT_EQ(Audio_GetMasterGain(1), 0.0f);
    EXPECT_NEAR(SteadyLevel().first, 0.25f * kHalfPower, 1e-6);
    Audio_SetListenerPosition(1, 5, 5, 5);
    EXPECT_FLOAT_EQ(g_Audio.listener->x, 0.0f);
    EXPECT_EQ(Audio_GetListenerInfo(1), -1);
}

}  // namespace
