// The silent output device: a thread that mixes whole updates when they fall
// due and throws them away, so that sound time passes without hardware
// (sources finish, queues are consumed). alcOpenDevice falls back to it.
#pragma once
#include "audio/al_device.h"

struct Thread;

struct ALCdevice_null : ALCdevice_struct {
    ALCdevice_null() = default;
    ~ALCdevice_null() override;

    bool startPlayback() override;
    void stopPlayback() override;

    Thread* thread = nullptr;  // with its "TermMutex"
    void* mixBlock = nullptr;  // one update, taken by the thread
};
