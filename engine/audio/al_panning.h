// Speaker layout of a device and its panning table: for each of 512
// directions in the horizontal plane, the share of every speaker channel.
// Speaker channels: 0 front left, 1 front right, 2 front centre, 3 low
// frequency, 4 back left, 5 back right, 6 back centre, 7 side left, 8 side right.
#pragma once
#include <cstdint>

struct ALCdevice_struct;

// Writes the device's speaker count, speaker order and panning table from its
// current format. Runs before a device's output is reset and on resume.
void ALu_InitPanning(ALCdevice_struct* device);

// Applies the speaker option `optionName` ("fl=-60, fr=60" ...) to the angles
// (radians) and speaker order of a setup of `count` positions, then sorts the
// positions by angle. An empty option leaves them untouched.
void ALu_ParseLayout(const char* optionName, float* angles, int32_t* order, int32_t count);

// The option lookup behind the layout: answers the default for every key
// unless a test or the runner installs a source.
using ALuOptionLookup = const char* (*)(const char* key, const char* defaultValue);
void ALu_SetOptionLookup(ALuOptionLookup lookup);

// Row 0..511 of the direction with listener-space x (right) and z (backward):
// 0 ahead, 128 right, 256 behind, 384 left.
int32_t ALu_PanningIndex(float x, float z);
