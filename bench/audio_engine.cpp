// A play through the audio engine with every one of the 128 voices busy
// (looping sounds of mixed priorities, so each play scans the pool and steals
// the lowest voice), followed by one engine tick. The reference does the same
// layer work by hand for a voice it already knows: stop the source, set it up
// as a plain play does, start it. The ratio is the engine's bookkeeping cost
// per play.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "audio/al_calls.h"
#include "audio/al_context.h"
#include "audio/audio_engine.h"
#include "audio/manual_device.h"
#include "audio/zo_openal.h"
#include "gamedata/command_line.h"
#include "gamedata/options_chunk.h"

namespace {

struct Layer {
    ALCdevice_manual device{AL_FORMAT_STEREO_FLOAT32, 48000};
    ALCcontext* context = nullptr;
    std::vector<int16_t> samples = std::vector<int16_t>(48000, 1000);
    uint32_t buffer = 0;
    Layer() {
        context = alcCreateContext(&device);
        alcMakeContextCurrent(context);
        buffer = ZoOpenAL_CreateBufferFromPCM(samples.data(), static_cast<int32_t>(samples.size() * 2), 1, 16, 48000);
    }
    ~Layer() {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
};

void BM_AudioEnginePlayWithFullPool(benchmark::State& state) {
    Layer layer;
    Audio_ResetState();
    g_Options.newAudioSystem = true;
    g_RunnerSettings.audioEnabled = true;
    Audio_Init(nullptr);
    CAudioSound* s = new CAudioSound();
    s->alBuffer = static_cast<int32_t>(layer.buffer);
    g_Audio.sounds.push_back(s);
    g_Audio.names.emplace_back("snd");
    for (int i = 0; i < 128; ++i) Audio_PlaySoundSimple(0, 1, static_cast<float>(i % 7));
    float priority = 100.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Audio_PlaySoundSimple(0, 1, priority));
        priority += 1.0f;
        Audio_Tick();
    }
    Audio_ResetState();
}
BENCHMARK(BM_AudioEnginePlayWithFullPool);

void BM_LayerRestartOneSourceReference(benchmark::State& state) {
    Layer layer;
    std::vector<uint32_t> sources(128);
    alGenSources(128, sources.data());
    for (uint32_t src : sources) {
        alSourcei(src, AL_BUFFER, static_cast<int32_t>(layer.buffer));
        alSourcei(src, AL_LOOPING, 1);
        alSourcePlay(src);
    }
    size_t next = 0;
    for (auto _ : state) {
        const uint32_t src = sources[next];
        next = (next + 1) % sources.size();
        alSourceStop(src);
        alSourcei(src, AL_BUFFER, 0);
        alSourcei(src, AL_SOURCE_RELATIVE, 1);
        alSourcef(src, AL_MAX_DISTANCE, 100000.0f);
        alSourcef(src, AL_GAIN, 1.0f);
        alSourcef(src, AL_PITCH, 1.0f);
        alSource3f(src, AL_POSITION, 0, 0, 0);
        alSource3f(src, AL_VELOCITY, 0, 0, 0);
        alSourcei(src, AL_BUFFER, static_cast<int32_t>(layer.buffer));
        alSourcei(src, AL_LOOPING, 1);
        alSourcePlay(src);
        for (uint32_t each : sources) alSourcef(each, AL_GAIN, 1.0f);  // the tick's gain pass
        benchmark::DoNotOptimize(src);
    }
    alDeleteSources(128, sources.data());
}
BENCHMARK(BM_LayerRestartOneSourceReference);

}  // namespace

BENCHMARK_MAIN();
