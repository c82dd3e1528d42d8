// Audio layer glue.
#include "audio/al_enums.h"
#include "audio/zo_openal.h"

#include "audio/al_calls.h"
#include "audio/al_context.h"
#include "audio/wav_reader.h"

namespace {
// What ZoOpenAL_Init opened and ZoOpenAL_Exit must take down. The device is not kept here, as it
// can be asked from the context.
struct GlueState {
    bool initialised = false;
    ALCcontext* context = nullptr;
};
GlueState s_glue;
}  // namespace

bool ZoOpenAL_Init(int* argc, char** argv) {
    if (s_glue.initialised) return false;
    // The arguments must be both given or both null; nothing else is done with them.
    if ((argc == nullptr) != (argv == nullptr)) return false;
    ALCdevice_struct* device = alcOpenDevice();
    ALCcontext* context = alcCreateContext(device);
    if (!alcMakeContextCurrent(context)) {
        // Undoes the two steps in reverse order. s_glue is not yet touched, so a later call can
        // try again.
        alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    s_glue.context = context;
    s_glue.initialised = true;
    return true;
}

bool ZoOpenAL_Exit() {
    // The context must stop being current before it is destroyed below.
    if (!s_glue.initialised || !alcMakeContextCurrent(nullptr)) return false;
    ALCdevice_struct* device = alcGetContextsDevice(s_glue.context);
    // The error is fetched now because the device is gone after alcCloseDevice.
    const int32_t error = alcGetError(device);
    // The device stops mixing (its thread joined, its callback done) before
    // the context and its records go.
    const bool closed = alcCloseDevice(device);
    alcDestroyContext(s_glue.context);
    s_glue.context = nullptr;
    if (error != 0 || !closed) return false;
    s_glue.initialised = false;
    return true;
}

bool ZoOpenAL_IsInitialised() { return s_glue.initialised; }

// Parses first and makes a buffer only for a usable WAV. The samples are passed on as a pointer
// into data.
uint32_t ZoOpenAL_CreateBufferFromWAV(const void* data, uint64_t size, WavError* error) {
    WavSound wav;
    WavError result = WAV_Parse(data, size, &wav);
    if (error) *error = result;
    if (result != WavError::None) return 0;
    return ZoOpenAL_CreateBufferFromPCM(wav.samples, static_cast<int32_t>(wav.size), wav.channels, wav.bitsPerSample,
                                        static_cast<float>(wav.sampleRate));
}

uint32_t ZoOpenAL_CreateBufferFromPCM(const void* data, int32_t size, int32_t channels, int32_t bitsPerSample,
                                      float frequency) {
    int32_t format = 0;
    if (channels == 1 && bitsPerSample == 8) format = AL_FORMAT_MONO8;
    else if (channels == 1 && bitsPerSample == 16) format = AL_FORMAT_MONO16;
    else if (channels == 2 && bitsPerSample == 8) format = AL_FORMAT_STEREO8;
    else if (channels == 2 && bitsPerSample == 16) format = AL_FORMAT_STEREO16;
    if (format == 0) return 0;  // checked before a buffer is made
    uint32_t id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) return 0;
    // Keeps the cast within int32_t: 2147483520 is the largest float below 2^31. A rate outside
    // the range, or NaN, which fails both comparisons, becomes 0, while 22050.5 becomes 22050.
    const int32_t rate = frequency >= 1.0f && frequency < 2147483520.0f ? static_cast<int32_t>(frequency) : 0;
    alBufferData(id, format, data, size, rate);
    if (alGetError() != AL_NO_ERROR) return 0;
    return id;
}
