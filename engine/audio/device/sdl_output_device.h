// The hardware output device over SDL2 audio: a float device in the
// hardware's rate whose callback runs the mixing pass straight into SDL's
// buffer.
#pragma once
#include <cstdint>

#include "audio/al_device.h"

struct ALCdevice_sdl : ALCdevice_struct {
    ALCdevice_sdl() = default;
    ~ALCdevice_sdl() override;

    bool openPlayback(const char* name) override;
    void closePlayback() override;
    bool resetPlayback() override;
    bool startPlayback() override;
    void stopPlayback() override;
    void suspendDevice() override;
    void resumeDevice() override;

    uint32_t deviceId = 0;        // SDL_AudioDeviceID; 0 while closed
    int32_t obtainedRate = 0;     // what SDL granted
    int32_t obtainedChannels = 0;
};
