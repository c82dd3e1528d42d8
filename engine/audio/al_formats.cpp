// Format table of the audio layer.
#include "audio/al_formats.h"

#include "audio/al_enums.h"
#include "base/console.h"

namespace {
// Maps a sample format to its channel count and the bytes of one channel's sample, and picks a
// float output format for a channel count. Both size queries go through the same Lookup, so a
// frame's size is their product: AL_FORMAT_51CHN16 gives 6 x 2 = 12 bytes. An unlisted format
// gives 0 for both, so callers must expect a frame size of 0.
struct FormatInfo {
    int32_t channels;
    int32_t bytes;
};

FormatInfo Lookup(int32_t format) {
    switch (format) {
        case AL_FORMAT_MONO8: return {1, 1};
        case AL_FORMAT_MONO16: return {1, 2};
        case AL_FORMAT_STEREO8: return {2, 1};
        case AL_FORMAT_STEREO16: return {2, 2};
        case AL_FORMAT_QUAD8: return {4, 1};
        case AL_FORMAT_QUAD16: return {4, 2};
        case AL_FORMAT_QUAD32: return {4, 4};
        case AL_FORMAT_51CHN8: return {6, 1};
        case AL_FORMAT_51CHN16: return {6, 2};
        case AL_FORMAT_51CHN32: return {6, 4};
        case AL_FORMAT_61CHN8: return {7, 1};
        case AL_FORMAT_61CHN16: return {7, 2};
        case AL_FORMAT_61CHN32: return {7, 4};
        case AL_FORMAT_71CHN8: return {8, 1};
        case AL_FORMAT_71CHN16: return {8, 2};
        case AL_FORMAT_71CHN32: return {8, 4};
        case AL_FORMAT_QUAD8_LOKI: return {4, 1};
        case AL_FORMAT_QUAD16_LOKI: return {4, 2};
        case AL_FORMAT_MONO_FLOAT32: return {1, 4};
        case AL_FORMAT_STEREO_FLOAT32: return {2, 4};
        // Eight-byte samples have a size here, but the mixer's FetchFor has no function for them,
        // so a source with such a buffer is reported on the console and left out of the mix.
        case AL_FORMAT_MONO_DOUBLE_EXT: return {1, 8};
        case AL_FORMAT_STEREO_DOUBLE_EXT: return {2, 8};
        default: return {0, 0};  // the rear formats included
    }
}
}  // namespace

int32_t ALFormat_Channels(int32_t format) { return Lookup(format).channels; }
int32_t ALFormat_BytesPerSample(int32_t format) { return Lookup(format).bytes; }

int32_t ALFormat_FloatForChannels(int32_t channelCount, int32_t* channels) {
    int32_t format;
    switch (channelCount) {
        case 1: format = AL_FORMAT_MONO_FLOAT32; break;
        case 2: format = AL_FORMAT_STEREO_FLOAT32; break;
        case 4: format = AL_FORMAT_QUAD32; break;
        case 6: format = AL_FORMAT_51CHN32; break;
        case 7: format = AL_FORMAT_61CHN32; break;
        case 8: format = AL_FORMAT_71CHN32; break;
        default:
            // Printed before channelCount is overwritten, so the message names the requested
            // count.
            g_pDebugConsole->Output("Warning: unhandled channel count %d, using Stereo\n", channelCount);
            // The count changes along with the format so that the two agree: a request for 3
            // answers 2 channels.
            channelCount = 2;
            format = AL_FORMAT_STEREO_FLOAT32;
            break;
    }
    // A caller that needs just the format may pass null.
    if (channels) *channels = channelCount;
    return format;
}
