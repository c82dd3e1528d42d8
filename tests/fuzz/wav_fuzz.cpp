// Feeds arbitrary bytes to the WAV reader; whatever it accepts is played
// through the mixer for a few passes: never a crash, never a read outside the
// given bytes.
#include <cstddef>
#include <cstdint>

#include "audio/al_calls.h"
#include "audio/al_context.h"
#include "audio/manual_device.h"
#include "audio/wav_reader.h"
#include "audio/zo_openal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    static ALCdevice_manual* device = new ALCdevice_manual();
    static ALCcontext* context = [] {
        ALCcontext* c = alcCreateContext(device);
        alcMakeContextCurrent(c);
        return c;
    }();
    (void)context;

    WavSound sound;
    WAV_ErrorText(WAV_Parse(data, size, &sound));
    const uint32_t buffer = ZoOpenAL_CreateBufferFromWAV(data, size);
    if (buffer == 0) return 0;
    uint32_t source = 0;
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcef(source, AL_PITCH, 1.7f);
    alSourcePlay(source);
    float out[2 * 512];
    for (int pass = 0; pass < 4; ++pass) device->Render(out, 512);
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
    return 0;
}
