// Channel count and bytes per sample of a sample format.
#pragma once
#include <cstdint>

// 0 for a format the layer does not know.
int32_t ALFormat_Channels(int32_t format);
int32_t ALFormat_BytesPerSample(int32_t format);
inline int32_t ALFormat_BytesPerFrame(int32_t format) {
    return ALFormat_Channels(format) * ALFormat_BytesPerSample(format);
}

// The float output format for a device of that many channels: 1, 2, 4, 6, 7
// and 8 channels have their own; any other count prints a warning on the
// debug console and answers stereo. The chosen channel count goes to *channels.
int32_t ALFormat_FloatForChannels(int32_t channelCount, int32_t* channels);
