// The capture side of the audio layer: captured 16-bit mono samples at the
// input's own rate collect in a ring (32 seconds), and are read back
// resampled to the requested rate. The device back end opens the input and
// feeds PushInput from its input callback.
#pragma once
#include <atomic>
#include <cstdint>

#include "audio/al_device.h"

class RingBuffer;

struct ALCdevice_capture : ALCdevice_struct {
    ALCdevice_capture() = default;
    ~ALCdevice_capture() override;

    // Builds the ring and the one-second scratch for an input running at
    // `hardwareRate`, read back at `requestedFrequency`. False for rates
    // below 1 Hz.
    bool BeginInput(int32_t hardwareRate, int32_t requestedFrequency, int32_t bufferFrames);
    // Frees ring and scratch (the input must be closed first).
    void EndInput();
    // Input callback: stores whole 16-bit samples while recording; what does
    // not fit in the ring is dropped. Allocates nothing.
    void PushInput(const void* data, uint32_t bytes);

    void captureSamples(void* buffer, int32_t samples) override;
    int32_t availableSamples() override;

    std::atomic<uint8_t> recording{0};
    RingBuffer* ring = nullptr;
    float ratio = 1.0f;  // hardware rate / requested rate
    int32_t bufferFrames = 0;
    int32_t hardwareRate = 0;
    int16_t* scratch = nullptr;  // one second of input
    uint32_t scratchSamples = 0;
};
