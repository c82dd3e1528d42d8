// The capture device over SDL2 audio: records the default input as 16-bit
// mono at 16000 Hz into the capture ring.
#pragma once
#include <cstdint>

#include "audio/capture_device.h"

struct ALCdevice_capture_sdl : ALCdevice_capture {
    ALCdevice_capture_sdl() = default;
    ~ALCdevice_capture_sdl() override;

    bool openRecording(int32_t frequency, int32_t bufferFrames) override;
    void closeRecording() override;
    void startRecording() override;
    void stopRecording() override;

    uint32_t deviceId = 0;  // SDL_AudioDeviceID; 0 while closed
    bool subsystemUp = false;
};
