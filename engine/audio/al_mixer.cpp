// The mixing pass, the fetch functions that resample a source's buffer into
// floats, the gain ramp, and the advance of source positions after a pass.
#include "audio/al_enums.h"
#include "audio/al_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/al_context.h"
#include "audio/al_formats.h"
#include "base/console.h"
#include "base/memory_manager.h"
#include "base/timing.h"

int32_t ALu_Step(int32_t bufferFrequency, float pitch, int32_t deviceFrequency) {
    float step = static_cast<float>(bufferFrequency) * pitch / static_cast<float>(deviceFrequency) * 16384.0f;
    if (!(step > 0.0f)) return 0;
    if (step >= 2147483520.0f) return 2147483520;  // the largest float below 2^31
    return static_cast<int32_t>(step);
}

namespace {
inline float ToFloat(uint8_t s) { return static_cast<float>(static_cast<int32_t>(s) - 128) * (1.0f / 128.0f); }
inline float ToFloat(int16_t s) { return static_cast<float>(s) * (1.0f / 32768.0f); }
inline float ToFloat(float s) { return s; }

// Sample k of a buffer: the caller's memory need not be aligned (a WAV's
// sample data may start at an odd offset).
template <typename T>
inline float SampleAt(const uint8_t* data, uint32_t k) {
    T s;
    std::memcpy(&s, data + static_cast<size_t>(k) * sizeof(T), sizeof(T));
    return ToFloat(s);
}

// Moves a position that has passed the end of its buffer into the buffer the
// source plays next: the loop start of a looping source, else the next buffer
// of the queue. False when the source has nothing more to play.
inline bool WrapFetchPosition(const ALsource* source, const ALbuffer*& buffer, uint32_t& frame) {
    while (frame >= static_cast<uint32_t>(buffer->frameCount)) {
        const uint32_t count = static_cast<uint32_t>(buffer->frameCount);
        const uint32_t loopStart = static_cast<uint32_t>(buffer->loopStart);
        if (source->looping && count > loopStart) {
            frame = loopStart + (frame - count) % (count - loopStart);
            return true;
        }
        if (source->looping || !buffer->nextQueued) return false;
        frame -= count;
        buffer = buffer->nextQueued;
        frame += static_cast<uint32_t>(buffer->loopStart);
    }
    return true;
}

// Resamples up to `frames` frames of the source into `out` (C floats per
// frame) from its position, without moving it; answers the frames made.
template <int C, typename T, bool kLinear>
int32_t Fetch(const ALsource* source, float* out, int32_t frames, int32_t step) {
    const ALbuffer* buffer = source->buffer;
    uint32_t frame = source->samplePosition;
    uint32_t fraction = source->fraction;
    // A position set beyond the end (an offset) starts where playback would.
    if (!WrapFetchPosition(source, buffer, frame)) return 0;
    for (int32_t i = 0; i < frames; ++i) {
        const auto* data = static_cast<const uint8_t*>(buffer->data);
        const uint32_t count = static_cast<uint32_t>(buffer->frameCount);
        if constexpr (kLinear) {
            uint32_t next = frame + 1;
            if (next >= count) next = source->looping ? static_cast<uint32_t>(buffer->loopStart) + (next - count) : frame;
            const float f = static_cast<float>(fraction) * (1.0f / 16384.0f);
            for (int c = 0; c < C; ++c)
                out[i * C + c] = SampleAt<T>(data, frame * C + c) * (1.0f - f) + SampleAt<T>(data, next * C + c) * f;
        } else {
            for (int c = 0; c < C; ++c) out[i * C + c] = SampleAt<T>(data, frame * C + c);
        }
        fraction += static_cast<uint32_t>(step);
        frame += fraction >> 14;
        fraction &= 16383;
        if (!WrapFetchPosition(source, buffer, frame)) return i;  // this frame is not mixed
    }
    return frames;
}

using FetchFunction = int32_t (*)(const ALsource*, float*, int32_t, int32_t);

FetchFunction FetchFor(int32_t channels, int32_t bytes) {
    static const FetchFunction kTable[2][3] = {
        {&Fetch<1, uint8_t, false>, &Fetch<1, int16_t, true>, &Fetch<1, float, true>},
        {&Fetch<2, uint8_t, true>, &Fetch<2, int16_t, true>, &Fetch<2, float, true>},
    };
    if (channels < 1 || channels > 2) return nullptr;
    switch (bytes) {
        case 1: return kTable[channels - 1][0];
        case 2: return kTable[channels - 1][1];
        case 4: return kTable[channels - 1][2];
        default: return nullptr;
    }
}

// Share of source channel c (of a two-channel source) in output channel o.
float StereoFactor(int32_t c, int32_t outputChannels, int32_t o) {
    switch (outputChannels) {
        case 1: return 0.5f;
        case 2: return o == c ? 1.0f : 0.0f;
        case 4: return (o % 2) == c ? 1.0f : 0.0f;
        case 6:
            if (o == 2 || o == 3) return 0.5f;
            return (o % 2) == c ? 1.0f : 0.0f;
        case 8:
            if (o == 2 || o == 3) return 0.5f;
            return (o % 2) == c ? 1.0f : 0.0f;
        default: return 0.0f;
    }
}

// Scales the samples along a linear ramp of `length` frames of which `level`
// are behind (gain level / length). A rising ramp leaves the samples past
// its top as they are; a falling one answers the frames up to and including
// the one at silence.
int32_t Ramp(float* samples, int32_t channels, int32_t frames, uint32_t& level, uint32_t length, bool rising) {
    level = std::min(level, length);
    const float scale = 1.0f / static_cast<float>(length);
    for (int32_t i = 0; i < frames; ++i) {
        if (rising && level >= length) return frames;
        if (!rising && level > 0) --level;
        const float g = static_cast<float>(level) * scale;
        for (int32_t k = 0; k < channels; ++k) samples[i * channels + k] *= g;
        if (rising) ++level;
        else if (level == 0) return i + 1;
    }
    return frames;
}

uint32_t RampFrames(float seconds, int32_t deviceFrequency) {
    return std::max<uint32_t>(1, static_cast<uint32_t>(seconds * static_cast<float>(deviceFrequency)));
}

// A source with a fade-in rises linearly from silence over its first
// fadeInSeconds after a play: the fetched samples are scaled in place.
void FadeIn(ALsource* source, float* samples, int32_t channels, int32_t frames, int32_t deviceFrequency) {
    if (!(source->fadeInSeconds > 0.0f)) return;
    Ramp(samples, channels, frames, source->fadeInFrames, RampFrames(source->fadeInSeconds, deviceFrequency), true);
}

bool PauseFades(const ALsource* s) { return s->pauseFadeSeconds > 0.0f; }

// A paused source with a pause fade is still heard until its fall reaches
// silence.
bool FallingToPause(const ALsource* s) { return s->state == AL_PAUSED && PauseFades(s) && s->pauseLevel > 0; }

// The pause fade on the fetched samples: the fall of a paused source (the
// answer is the frames heard, which its position moves by), or the rise of
// one resumed.
int32_t PauseFade(ALsource* source, float* samples, int32_t channels, int32_t frames, int32_t deviceFrequency) {
    if (!PauseFades(source)) return frames;
    return Ramp(samples, channels, frames, source->pauseLevel, RampFrames(source->pauseFadeSeconds, deviceFrequency),
                source->state != AL_PAUSED);
}

// Makes a block hold at least `bytes` bytes, taking it anew when smaller.
float* EnsureBlock(float*& block, uint64_t& capacity, uint64_t bytes, int line) {
    if (block == nullptr || capacity < bytes) {
        MemFree(block);
        block = static_cast<float*>(MemoryManager::Alloc(bytes, "Sound/ZoOpenAL/ALu", line, true));
        capacity = block ? bytes : 0;
    }
    return block;
}
}  // namespace

void MixWithRamp(int32_t sourceChannels, const float* samples, int32_t outputChannels, float* output,
                 const float* storedGains, const float* newGains, int32_t rampLength, int32_t frames) {
    if (sourceChannels > 2) return;
    for (int32_t c = 0; c < sourceChannels; ++c) {
        for (int32_t o = 0; o < outputChannels; ++o) {
            const float factor = sourceChannels == 1 ? 1.0f : StereoFactor(c, outputChannels, o);
            const float start = storedGains[o] * factor;
            const float target = newGains[o] * factor;
            const float step = rampLength > 0 ? (target - start) / static_cast<float>(rampLength) : 0.0f;
            const float* in = samples + c;
            float* out = output + o;
            if (std::fabs(step) > 1.1920929e-7f) {
                float g = start;
                for (int32_t f = 0; f < frames; ++f) {
                    out[f * outputChannels] += in[f * sourceChannels] * g;
                    g += step;
                }
            } else if (std::fabs(start) > 0.001f) {
                for (int32_t f = 0; f < frames; ++f) out[f * outputChannels] += in[f * sourceChannels] * start;
            }
        }
    }
}

void ALu_Mix(ALCdevice_struct* device, void* output, int32_t frames) {
    ALCurrentContextLock context;
    if (!context || frames <= 0) return;
    ZoOpenALState& layer = g_ZoOpenAL;

    // Collect the audible sources; the list grows only when it must.
    uint32_t total = 0;
    for (ALsource* s = context->sourceHead; s; s = s->next) ++total;
    if (total > layer.collectedCapacity) {
        layer.collected = static_cast<ALsource**>(MemReAlloc(layer.collected, total * sizeof(ALsource*)));
        layer.collectedCapacity = total;
    }
    uint32_t count = 0;
    int32_t maxChannels = 0;
    for (ALsource* s = context->sourceHead; s; s = s->next) {
        if ((s->state != AL_PLAYING && !FallingToPause(s)) || !s->buffer || s->buffer->frameCount <= 0) continue;
        if ((s->listenerMask & device->deviceMask) == 0) continue;
        layer.collected[count++] = s;
        maxChannels = std::max(maxChannels, ALFormat_Channels(s->buffer->format));
    }

    const int32_t outChannels = ALFormat_Channels(device->format);
    const int32_t outBytes = ALFormat_BytesPerSample(device->format);
    const uint64_t mixBytes = static_cast<uint64_t>(outChannels) * frames * 4;
    float* mix = EnsureBlock(layer.mixBlock, layer.mixBytes, mixBytes, 401);
    float* fetch = EnsureBlock(layer.fetchBlock, layer.fetchBytes, static_cast<uint64_t>(maxChannels) * frames * 4, 407);
    if (mix) std::memset(mix, 0, mixBytes);

    const int64_t mixClock = layer.mixClock.load();
    for (uint32_t i = 0; i < count && mix; ++i) {
        ALsource* source = layer.collected[i];
        const ALbuffer* buffer = source->buffer;

        // A source started between two passes begins where its start falls.
        int32_t first = 0, toMix = frames;
        source->firstPassCount = 0;
        const bool pausing = source->state == AL_PAUSED;
        if (pausing) {
            // No more than the rest of the fall.
            toMix = static_cast<int32_t>(std::min<uint32_t>(
                static_cast<uint32_t>(frames),
                std::min(source->pauseLevel, RampFrames(source->pauseFadeSeconds, device->frequency))));
        } else if (source->samplePosition == 0 && mixClock > 0) {
            const int64_t p = static_cast<int64_t>(buffer->frequency) * (source->startTime - mixClock);
            const int64_t offset = p / 1000000;
            if (p >= 1000000 && offset < frames) {
                first = static_cast<int32_t>(offset);
                toMix = frames - first;
                source->firstPassCount = static_cast<uint32_t>(toMix);
            }
        }

        int32_t ramp = toMix;
        if (source->restart) {
            source->currentGain = source->gain;
            ALu_CalcSourceParams(source, context.get(), device, &source->params, source->gain);
            source->restart = 0;
            ramp = 0;
        }
        ALsourceParams next;
        ALu_CalcSourceParams(source, context.get(), device, &next, source->gain);

        const int32_t c = ALFormat_Channels(buffer->format);
        const int32_t b = ALFormat_BytesPerSample(buffer->format);
        FetchFunction fetchFn = FetchFor(c, b);
        if (!fetchFn || !fetch) {
            g_pDebugConsole->Output("no mixing function for %d source channels %d source bytes\n", c, b);
            continue;
        }
        const int32_t produced = fetchFn(source, fetch, toMix, ALu_Step(buffer->frequency, next.pitch, device->frequency));
        FadeIn(source, fetch, c, produced, device->frequency);
        const int32_t heard = PauseFade(source, fetch, c, produced, device->frequency);
        if (pausing) source->pauseTail = static_cast<uint32_t>(std::max(heard, 1));
        source->heard = 1;
        MixWithRamp(c, fetch, outChannels, mix + static_cast<int64_t>(first) * outChannels, source->params.gains,
                    next.gains, ramp, std::min(heard, toMix));
        source->params = next;
        source->currentGain = source->gain;
    }

    // The limiter keeps the sum under full scale; a mix under its ceiling
    // passes untouched.
    if (mix && layer.outputLimiter.load()) device->limiter.Process(mix, outChannels, frames, device->frequency);

    const int64_t samples = static_cast<int64_t>(outChannels) * frames;
    if (mix && outBytes == 4) {
        std::memcpy(output, mix, static_cast<size_t>(samples) * 4);
    } else if (mix && outBytes == 2) {
        auto* out = static_cast<int16_t*>(output);
        for (int64_t i = 0; i < samples; ++i) {
            float v = mix[i] * 32768.0f;
            v = std::min(32767.0f, std::max(-32768.0f, v));
            out[i] = static_cast<int16_t>(v);
        }
    }
    layer.mixClock.store(Timing_Time());
}

void ALu_Advance(ALCdevice_struct* device, int32_t frames) {
    ALCurrentContextLock context;
    if (!context) return;
    for (ALsource* s = context->sourceHead; s; s = s->next) {
        // A source falling to a pause moves by the frames of its fall that
        // were mixed, then holds still.
        const uint32_t tail = s->pauseTail;
        s->pauseTail = 0;
        if ((s->state != AL_PLAYING && tail == 0) || !s->buffer) continue;
        const bool pausing = s->state == AL_PAUSED;
        ALbuffer* buffer = s->buffer;
        const uint32_t n = tail >= 1 ? tail : s->firstPassCount >= 1 ? s->firstPassCount : static_cast<uint32_t>(frames);
        const int32_t step = ALu_Step(buffer->frequency, s->pitch, device->frequency);
        const uint64_t t = static_cast<uint64_t>(step) * n + s->fraction;
        uint64_t position = s->samplePosition + (t >> 14);
        s->fraction = static_cast<uint32_t>(t & 16383);
        while (position >= static_cast<uint64_t>(buffer->frameCount)) {
            const uint64_t count = static_cast<uint64_t>(buffer->frameCount);
            const uint64_t loopStart = static_cast<uint64_t>(buffer->loopStart);
            if (s->looping && count > loopStart) {
                position = loopStart + (position - count) % (count - loopStart);
                break;
            }
            if (!s->looping && s->queueHead) {
                position -= count;
                ++s->buffersProcessed;
                buffer = buffer->nextQueued;
                s->buffer = buffer;
                if (buffer) continue;
            }
            if (pausing && !s->queueHead) {
                // The data ended during the fall: the pause holds at its end.
                s->pauseLevel = 0;
                position = count;
                break;
            }
            // End of the data (a looping source with an empty buffer ends too).
            s->state = AL_STOPPED;
            s->buffer = s->queueHead ? nullptr : s->buffer;
            position = 0;
            break;
        }
        s->samplePosition = static_cast<uint32_t>(position);
    }
}
