// The audio engine started on a manual device: sounds are added straight to
// the sound table, and every mixing pass is read back exactly.
#pragma once
#include <cmath>
#include <memory>

#include "audio/audio_engine.h"
#include "audio/zo_openal.h"
#include "audio_fixture.h"
#include "gamedata/command_line.h"
#include "gamedata/options_chunk.h"

constexpr float kHalfPower = 0.70710677f;  // a centred sound on each of two speakers

class AudioEngine : public ManualMix {
protected:
    void SetUp() override {
        ManualMix::SetUp();
        Audio_ResetState();
        g_Options.newAudioSystem = true;
        g_RunnerSettings.audioEnabled = true;
        g_Audio.nextInstanceId = 400001;
        g_AudioHooks.framesPerSecond = nullptr;
        Audio_Init(nullptr);
    }
    void TearDown() override {
        Audio_ResetState();
        g_AudioHooks.framesPerSecond = nullptr;
        ManualMix::TearDown();
    }

    // A sound asset of 16-bit mono samples at 48000 Hz; answers its index.
    int32_t AddSound(const std::vector<int16_t>& samples, const char* name = "snd") {
        m_wavs.push_back(std::make_unique<std::vector<uint8_t>>(Wav16(1, 48000, samples)));
        CAudioSound* s = new CAudioSound();
        s->fileName = std::string(name) + ".wav";
        s->alBuffer = static_cast<int32_t>(ZoOpenAL_CreateBufferFromWAV(m_wavs.back()->data(), m_wavs.back()->size()));
        g_Audio.sounds.push_back(s);
        g_Audio.names.emplace_back(std::string(name));
        return static_cast<int32_t>(g_Audio.sounds.size() - 1);
    }
    // A sound holding one value in every sample (for level checks).
    int32_t AddConstant(int16_t value, int32_t frames = 4800, const char* name = "snd") {
        return AddSound(std::vector<int16_t>(static_cast<size_t>(frames), value), name);
    }

    // One engine tick. The layer's start placement is switched off so that a
    // sound started after it begins at the first frame of the next pass.
    void Tick() {
        Audio_Tick();
        g_ZoOpenAL.mixClock.store(0);
        g_ZoOpenAL.frameTime.store(0);
    }
    // A pass of `frames`, answering its first left and right samples.
    std::pair<float, float> Level(int32_t frames = 64) {
        std::vector<float> out = RenderFloat(frames);
        return {out[2 * (frames - 1)], out[2 * (frames - 1) + 1]};
    }
    // The level once any gain ramp and a loop's fade-in have passed: one
    // pass to settle, one read.
    std::pair<float, float> SteadyLevel() {
        RenderFloat(512);
        return Level();
    }
    int32_t StateOf(int32_t instance) {
        CAudioVoice* v = nullptr;
        for (CAudioVoice* x : g_Audio.voices)
            if (x->instanceId == instance) v = x;
        return v ? SourceInt(Audio_VoiceSource(v), AL_SOURCE_STATE) : 0;
    }

    std::vector<std::unique_ptr<std::vector<uint8_t>>> m_wavs;
};
