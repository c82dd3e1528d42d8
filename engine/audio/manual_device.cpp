/*
 * Drives the mixer on demand: format and rate are set before the panning setup, and Render mixes
 * before it advances.
 */
#include "audio/manual_device.h"

#include "audio/al_mixer.h"
#include "audio/al_panning.h"

ALCdevice_manual::ALCdevice_manual(int32_t outputFormat, int32_t outputFrequency) {
    format = outputFormat;
    frequency = outputFrequency;
    ALu_InitPanning(this);
}

void ALCdevice_manual::Render(void* output, int32_t frames) {
    ALu_Mix(this, output, frames);
    ALu_Advance(this, frames);
}
