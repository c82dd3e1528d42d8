// The device record of the audio layer: output format, speaker layout and the
// virtual operations that every device kind (hardware output, silent output,
// manual output, capture) fills in. Each device is one heap object deleted
// through its virtual destructor.
#pragma once
#include <cstdint>

#include "audio/al_enums.h"
#include "audio/al_limiter.h"

constexpr int32_t ALU_PANNING_ROWS = 512;
constexpr int32_t ALU_SPEAKER_CHANNELS = 9;

struct ALCdevice_struct {
    int32_t error = 0;                       // ALC error code, always 0
    int32_t format = AL_FORMAT_STEREO16;     // output format
    int32_t frequency = 48000;               // Hz
    int32_t updateSize = 1600;               // frames per silent-device block
    uint32_t deviceMask = 1;                 // meets a source's listener mask
    int32_t speakerCount = 2;                // set by the speaker setup
    int32_t speakerOrder[8] = {};            // speaker channel of each position
    float panning[ALU_PANNING_ROWS][ALU_SPEAKER_CHANNELS] = {};
    ALuLimiter limiter;                      // on the mixed output, before it is written

    ALCdevice_struct() = default;
    ALCdevice_struct(const ALCdevice_struct&) = delete;
    ALCdevice_struct& operator=(const ALCdevice_struct&) = delete;
    virtual ~ALCdevice_struct() = default;

    // Output side. The steps that can fail answer false (and print why).
    virtual bool openPlayback(const char* /*name*/) { return true; }
    virtual void closePlayback() {}
    virtual bool resetPlayback() { return true; }
    virtual bool startPlayback() { return true; }
    virtual void stopPlayback() {}
    virtual void suspendDevice() {}
    virtual void resumeDevice() {}
    // Capture side.
    virtual bool openRecording(int32_t /*frequency*/, int32_t /*bufferFrames*/) { return true; }
    virtual void closeRecording() {}
    virtual void startRecording() {}
    virtual void stopRecording() {}
    virtual void captureSamples(void* /*buffer*/, int32_t /*samples*/) {}
    virtual int32_t availableSamples() { return 0; }
};

// The hardware devices, made by the device back end.
ALCdevice_struct* ZoOpenAL_CreateOutputDevice();
ALCdevice_struct* ZoOpenAL_CreateCaptureDevice();
