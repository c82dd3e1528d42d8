// Capture ring, resampling read-back and the capture calls of the layer.
#include "audio/al_enums.h"
#include "audio/capture_device.h"

#include <algorithm>
#include <cstring>

#include "audio/al_context.h"
#include "base/memory_manager.h"
#include "base/ring_buffer.h"

ALCdevice_capture::~ALCdevice_capture() { EndInput(); }

bool ALCdevice_capture::BeginInput(int32_t hwRate, int32_t requestedFrequency, int32_t frames) {
    EndInput();
    if (hwRate < 1 || requestedFrequency < 1) return false;
    hardwareRate = hwRate;
    frequency = requestedFrequency;
    bufferFrames = frames;
    ratio = static_cast<float>(hwRate) / static_cast<float>(requestedFrequency);
    const uint32_t secondBytes = static_cast<uint32_t>(2 * hwRate);
    scratch = static_cast<int16_t*>(MemAlloc(secondBytes));
    scratchSamples = secondBytes / 2;
    ring = new RingBuffer(32ull * secondBytes);
    return scratch != nullptr;
}

void ALCdevice_capture::EndInput() {
    delete ring;
    ring = nullptr;
    MemFree(scratch);
    scratch = nullptr;
    scratchSamples = 0;
}

void ALCdevice_capture::PushInput(const void* data, uint32_t bytes) {
    if (!recording.load() || !ring) return;
    // Whole samples only, so that a full ring never splits one.
    const uint32_t room = ring->GetWriteAvailable() & ~1u;
    ring->Write(data, std::min(bytes & ~1u, room));
}

int32_t ALCdevice_capture::availableSamples() {
    if (!ring) return 0;
    return static_cast<int32_t>(static_cast<float>(ring->GetReadAvailable()) / (2.0f * ratio));
}

// Each output sample is the halving running mean of the input samples since
// the previous one. The input is read from the ring in chunks no larger than
// the one-second scratch, so a request for more than a second of input never
// overruns it; input the ring does not have reads as silence.
void ALCdevice_capture::captureSamples(void* buffer, int32_t n) {
    if (!ring || !scratch || !buffer || n <= 0) return;
    auto* out = static_cast<int16_t*>(buffer);
    const int64_t total = (static_cast<int64_t>(2.0f * (static_cast<float>(n) * ratio)) & ~int64_t{1}) / 2;
    int64_t windowStart = 0, windowEnd = 0;
    auto refill = [&] {
        windowStart = windowEnd;
        const int64_t want = std::min<int64_t>(scratchSamples, total - windowStart);
        const uint32_t got = ring->Read(scratch, static_cast<uint32_t>(want * 2)) / 2;
        std::fill(scratch + got, scratch + want, int16_t{0});
        windowEnd = windowStart + want;
    };
    auto at = [&](int64_t index) -> int32_t {
        if (index >= total) return 0;
        while (index >= windowEnd) refill();
        return scratch[index - windowStart];
    };

    const uint64_t step = static_cast<uint64_t>(ratio * 16384.0f);
    uint64_t acc = 0;
    int64_t r = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int64_t t = static_cast<int64_t>(acc >> 14);
        if (r == t) {
            out[i] = static_cast<int16_t>(at(r));
        } else {
            int32_t v = at(r);
            for (int64_t s = r; s < t; ++s) v = (v + at(s)) >> 1;  // floor of the mean
            r = t;
            out[i] = static_cast<int16_t>(v);
        }
        acc += step;
    }
    while (windowEnd < total) refill();  // the whole request leaves the ring
}

ALCdevice_struct* alcCaptureOpenDevice(const char*, uint32_t, int32_t, int32_t) {
    if (!g_ZoOpenAL.captureDevice) g_ZoOpenAL.captureDevice = ZoOpenAL_CreateCaptureDevice();
    return g_ZoOpenAL.captureDevice;
}

bool alcCaptureCloseDevice(ALCdevice_struct* device) {
    if (device) {
        device->stopRecording();
        device->closeRecording();
    }
    return true;
}

void alcCaptureStart(ALCdevice_struct* device) {
    if (device) device->startRecording();
}

void alcCaptureStop(ALCdevice_struct* device) {
    if (device) device->stopRecording();
}

void alcCaptureSamples(ALCdevice_struct* device, void* buffer, int32_t samples) {
    if (device) device->captureSamples(buffer, samples);
}
