// Mixing 64 looping voices into one second of 48 kHz stereo float output
// through the audio layer, against the one second it has to fill: the time
// per iteration over 1 s is the share of one core the mixer takes. A plain
// loop that sums the same voices with linear interpolation and fixed gains
// (no sources, ramps or bookkeeping) is the reference for the mixer's own cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/al_calls.h"
#include "audio/al_context.h"
#include "audio/manual_device.h"

namespace {
constexpr int kVoices = 64;
constexpr int kOutputRate = 48000;

struct Voice {
    std::vector<int16_t> samples;  // interleaved
    int channels;
    int rate;
    float pitch, gain, x, z;
};

// 48 mono and 16 stereo sounds of about a second, 44.1 or 22.05 kHz, spread
// around the listener at different pitches and gains.
const std::vector<Voice>& Voices() {
    static const std::vector<Voice> voices = [] {
        std::vector<Voice> v;
        uint32_t seed = 2024;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        for (int i = 0; i < kVoices; ++i) {
            Voice voice;
            voice.channels = i < 48 ? 1 : 2;
            voice.rate = i % 3 == 0 ? 22050 : 44100;
            const int frames = voice.rate + static_cast<int>(next() % 4000);
            voice.samples.resize(static_cast<size_t>(frames) * voice.channels);
            for (size_t k = 0; k < voice.samples.size(); ++k)
                voice.samples[k] = static_cast<int16_t>(8000.0 * std::sin(0.01 * (i + 1) * static_cast<double>(k)) +
                                                        static_cast<int>(next() % 2000) - 1000);
            voice.pitch = 0.8f + 0.4f * static_cast<float>(next() % 1000) / 1000.0f;
            voice.gain = 0.3f + 0.7f * static_cast<float>(next() % 1000) / 1000.0f;
            const float angle = 6.2831853f * static_cast<float>(i) / kVoices;
            voice.x = 5.0f * std::sin(angle);
            voice.z = -5.0f * std::cos(angle);
            v.push_back(std::move(voice));
        }
        return v;
    }();
    return voices;
}

void BM_AudioLayerMix64Voices1s(benchmark::State& state) {
    const int passFrames = static_cast<int>(state.range(0));
    ALCdevice_manual device(AL_FORMAT_STEREO_FLOAT32, kOutputRate);
    ALCcontext* context = alcCreateContext(&device);
    alcMakeContextCurrent(context);
    for (const Voice& voice : Voices()) {
        uint32_t buffer = 0, source = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, voice.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, voice.samples.data(),
                     static_cast<int32_t>(voice.samples.size() * 2), voice.rate);
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
        alSourcei(source, AL_LOOPING, 1);
        alSourcef(source, AL_PITCH, voice.pitch);
        alSourcef(source, AL_GAIN, voice.gain);
        alSource3f(source, AL_POSITION, voice.x, 0.0f, voice.z);
        alSourcePlay(source);
    }
    std::vector<float> out(static_cast<size_t>(passFrames) * 2);
    for (auto _ : state) {
        for (int done = 0; done < kOutputRate; done += passFrames) {
            device.Render(out.data(), std::min(passFrames, kOutputRate - done));
            benchmark::DoNotOptimize(out.data());
        }
    }
    // Seconds of sound per second of one core; its inverse is the core share.
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
}
BENCHMARK(BM_AudioLayerMix64Voices1s)->Arg(1600)->Arg(512)->Unit(benchmark::kMillisecond);

// Reference: the same voices summed straight into the output.
void BM_PlainSum64Voices1s(benchmark::State& state) {
    const std::vector<Voice>& voices = Voices();
    std::vector<float> out(static_cast<size_t>(kOutputRate) * 2);
    std::vector<double> positions(kVoices, 0.0);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (int i = 0; i < kVoices; ++i) {
            const Voice& v = voices[static_cast<size_t>(i)];
            const int frames = static_cast<int>(v.samples.size()) / v.channels;
            const double step = v.rate * v.pitch / static_cast<double>(kOutputRate);
            const float left = v.gain * (v.x < 0 ? 0.9f : 0.4f), right = v.gain * (v.x < 0 ? 0.4f : 0.9f);
            double pos = positions[static_cast<size_t>(i)];
            for (int f = 0; f < kOutputRate; ++f) {
                const int a = static_cast<int>(pos);
                const int b = a + 1 < frames ? a + 1 : 0;
                const float t = static_cast<float>(pos - a);
                const int16_t* s = v.samples.data();
                const float l = (s[a * v.channels] * (1 - t) + s[b * v.channels] * t) * (1.0f / 32768.0f);
                const float r = v.channels == 1 ? l
                                                : (s[a * 2 + 1] * (1 - t) + s[b * 2 + 1] * t) * (1.0f / 32768.0f);
                out[2 * f] += l * left;
                out[2 * f + 1] += r * right;
                pos += step;
                if (pos >= frames) pos -= frames;
            }
            positions[static_cast<size_t>(i)] = pos;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainSum64Voices1s)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
