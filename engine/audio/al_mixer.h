// The software mixer: one pass over the current context's playing sources
// into a device's output, the advance of their positions after it, and the
// per-source parameters (distance, cone, Doppler, panning gains) it uses.
#pragma once
#include <cstdint>

struct ALCdevice_struct;
struct ALCcontext;
struct ALsource;
struct ALsourceParams;

// Mixes `frames` frames of the device format into `output`. Without a current
// context the output is not written.
void ALu_Mix(ALCdevice_struct* device, void* output, int32_t frames);
// Moves every playing source on by the frames of the pass just made.
void ALu_Advance(ALCdevice_struct* device, int32_t frames);

// Gains per speaker position and effective pitch of a source for gain `gain`.
void ALu_CalcSourceParams(const ALsource* source, const ALCcontext* context, const ALCdevice_struct* device,
                          ALsourceParams* out, float gain);
// Reduced form without distance, cone or Doppler: writes the source's stored
// parameters and answers the level.
float ALu_CalcFlatParams(ALsource* source, const ALCcontext* context, const ALCdevice_struct* device);
// Samples of 1, 2, 4 or 8 bytes to floats, the largest positive sample
// becoming exactly 1.0.
void ALu_ConvertToFloat(float* out, const void* samples, int32_t bytesPerSample, int32_t count);

// Adds `frames` frames of a source's samples to the output, each gain moving
// linearly from stored to target over `rampLength` frames.
void MixWithRamp(int32_t sourceChannels, const float* samples, int32_t outputChannels, float* output,
                 const float* storedGains, const float* newGains, int32_t rampLength, int32_t frames);

// Position step per output frame, 14-bit fixed point, kept within 0..2^31-1.
int32_t ALu_Step(int32_t bufferFrequency, float pitch, int32_t deviceFrequency);
