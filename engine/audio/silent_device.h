// The silent output device: a thread that mixes whole updates when they fall
// due and throws them away, so that sound time passes without hardware
// (sources finish, queues are consumed). alcOpenDevice falls back to it.
// A stepped one has no thread: its time passes only through Step.
#pragma once
#include <vector>

#include "audio/al_device.h"

struct Thread;

struct ALCdevice_null : ALCdevice_struct {
    ALCdevice_null() = default;
    ~ALCdevice_null() override;

    bool startPlayback() override;
    void stopPlayback() override;

    // Mixes and discards 1/stepsPerSecond of a second of sound at once, in
    // passes of at most one update (a fraction of a frame is carried over).
    void Step(int32_t stepsPerSecond);
    // Appends a mixed block to `recording` as floats (16- or 32-bit output).
    void Record(const void* block, int32_t frames);

    bool stepped = false;      // no thread: mixed only by Step
    Thread* thread = nullptr;  // with its "TermMutex"
    void* mixBlock = nullptr;  // one update, taken by the thread
    int64_t carry = 0;         // Step's leftover, in frames x stepsPerSecond
    std::vector<float>* recording = nullptr;  // Step's output appended here when set
};
