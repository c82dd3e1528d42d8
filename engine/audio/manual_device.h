// An output device that mixes only when asked: tests and benchmarks drive the
// mixer with it one pass at a time and read the samples back.
#pragma once
#include "audio/al_device.h"

struct ALCdevice_manual : ALCdevice_struct {
    // Takes the output format and rate and runs the speaker setup for them.
    explicit ALCdevice_manual(int32_t outputFormat = AL_FORMAT_STEREO_FLOAT32, int32_t outputFrequency = 48000);

    // One mixing pass of `frames` frames into `output` (frames x channels
    // samples of the output format), then the advance of every source.
    void Render(void* output, int32_t frames);
};
