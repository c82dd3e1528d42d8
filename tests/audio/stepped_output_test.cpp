// Stepped output: sound time passes one game step per engine tick, whatever
// the wall clock does, for plain and streamed sounds alike.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/silent_device.h"
#include "ogg_fixture.h"

namespace {

class SteppedOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ZoOpenAL_SetSteppedOutput(true);
        ASSERT_TRUE(ZoOpenAL_Init(nullptr, nullptr));
        Audio_ResetState();
        g_Options.newAudioSystem = true;
        g_RunnerSettings.audioEnabled = true;
        g_Audio.nextInstanceId = 400001;
        g_AudioHooks.framesPerSecond = [] { return 60; };
        Audio_Init(nullptr);
    }
    void TearDown() override {
        Audio_ResetState();
        g_AudioHooks.framesPerSecond = nullptr;
        ZoOpenAL_Exit();
        ZoOpenAL_SetSteppedOutput(false);
    }

    // Sound assets at 48000 Hz (a WAV in memory) or an Ogg fixture streamed.
    int32_t AddWav(int32_t frames) {
        m_data.push_back(std::make_unique<std::vector<uint8_t>>(
            Wav16(1, 48000, std::vector<int16_t>(static_cast<size_t>(frames), 1000))));
        CAudioSound* s = new CAudioSound();
        s->fileName = "tone.wav";
        s->alBuffer = static_cast<int32_t>(ZoOpenAL_CreateBufferFromWAV(m_data.back()->data(), m_data.back()->size()));
        return Add(s, "tone");
    }
    int32_t AddStream(const char* fixture) {
        m_data.push_back(std::make_unique<std::vector<uint8_t>>(ReadOggFixture(fixture)));
        CAudioSound* s = new CAudioSound();
        s->fileName = "ogg";
        s->compressed = 1;
        s->compressedData = m_data.back()->data();
        s->compressedLength = static_cast<int32_t>(m_data.back()->size());
        return Add(s, "ogg");
    }
    int32_t Add(CAudioSound* s, const char* name) {
        g_Audio.sounds.push_back(s);
        g_Audio.names.emplace_back(name);
        return static_cast<int32_t>(g_Audio.sounds.size() - 1);
    }

    // Plays the sound and ticks until it has ended, resting `restMs` between
    // ticks; answers the ticks it took (-1: still playing after 1000).
    int32_t TicksUntilEnded(int32_t sound, int32_t restMs) {
        const int32_t id = Audio_PlaySoundSimple(sound, 0, 1.0f);
        EXPECT_TRUE(Audio_IsPlaying(id));
        for (int32_t tick = 1; tick <= 1000; ++tick) {
            if (restMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(restMs));
            Audio_Tick();
            if (!Audio_IsPlaying(id)) return tick;
        }
        return -1;
    }

    std::vector<std::unique_ptr<std::vector<uint8_t>>> m_data;
};

TEST_F(SteppedOutput, TheDeviceHasNoThreadAndTimeStandsStillBetweenSteps) {
    auto* device = dynamic_cast<ALCdevice_null*>(g_ZoOpenAL.current.load()->device);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->stepped);
    EXPECT_EQ(device->thread, nullptr);
    const int32_t id = Audio_PlaySoundSimple(AddWav(1600), 0, 1.0f);  // two steps of sound
    std::this_thread::sleep_for(std::chrono::milliseconds(60));        // far longer than that
    EXPECT_TRUE(Audio_IsPlaying(id));
    Audio_Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(Audio_IsPlaying(id));
    Audio_Tick();
    Audio_Tick();
    EXPECT_FALSE(Audio_IsPlaying(id));
}

TEST_F(SteppedOutput, ASoundLastsItsLengthInStepsHoweverFastTheStepsCome) {
    // A quarter second at 60 steps a second is 15 steps of 800 frames, mixed
    // from the first tick after the play; the tick that mixes the last frames
    // ends it.
    const int32_t wav = AddWav(12000);
    EXPECT_EQ(TicksUntilEnded(wav, 0), 15);
    EXPECT_EQ(TicksUntilEnded(wav, 5), 15);
    // A streamed two-second Ogg: decoded on the steps, so it too takes the
    // same number of steps at any pace (two seconds of mixing, the start
    // pass and the step that ends its channel).
    const int32_t ogg = AddStream("stereo_11k.ogg");
    const int32_t fast = TicksUntilEnded(ogg, 0);
    EXPECT_GE(fast, 120);
    EXPECT_LE(fast, 123);
    EXPECT_EQ(TicksUntilEnded(ogg, 3), fast);
}

TEST(SteppedOutputDevice, OnlyASteppedDeviceIsMixedBySteps) {
    ZoOpenAL_SetSilentOutput(true);
    ASSERT_TRUE(ZoOpenAL_Init(nullptr, nullptr));
    EXPECT_FALSE(ZoOpenAL_StepOutput(60));
    EXPECT_TRUE(ZoOpenAL_Exit());
    ZoOpenAL_SetSilentOutput(false);
}

}  // namespace
