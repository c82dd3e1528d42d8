// Output device over SDL2 audio.
#include "audio/al_enums.h"
#include "audio/device/sdl_output_device.h"

#include <SDL.h>

#include <cstring>

#include "audio/al_formats.h"
#include "audio/al_mixer.h"
#include "audio/al_panning.h"
#include "base/console.h"

namespace {
// Runs on SDL's audio thread with a buffer of len bytes that has to be filled completely before
// returning.
void RenderCallback(void* userdata, Uint8* stream, int len) {
    auto* device = static_cast<ALCdevice_sdl*>(userdata);
    const int32_t bytesPerFrame = ALFormat_BytesPerFrame(device->format);
    // A pass without a current context writes nothing: play silence then.
    std::memset(stream, 0, static_cast<size_t>(len));
    // Guards the division below, and leaves the silence in place while the device has no usable
    // format.
    if (bytesPerFrame <= 0) return;
    // With float stereo a frame is 8 bytes, so a buffer of 8192 bytes is 1024 frames. Mixing and
    // advancing get the same count, which keeps the two in step.
    const int32_t frames = len / bytesPerFrame;
    ALu_Mix(device, stream, frames);
    ALu_Advance(device, frames);
}
}  // namespace

ALCdevice_struct* ZoOpenAL_CreateOutputDevice() { return new ALCdevice_sdl(); }

ALCdevice_sdl::~ALCdevice_sdl() { closePlayback(); }

bool ALCdevice_sdl::openPlayback(const char*) {
    // Opening twice is harmless: the open device stays, and the subsystem is not initialised a
    // second time, which the single quit in closePlayback would not balance.
    if (deviceId != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        g_pDebugConsole->Output("Error: SDL_InitSubSystem(SDL_INIT_AUDIO) failed: %s\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want, have;
    SDL_zero(want);
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &RenderCallback;
    want.userdata = this;
    // The mixer runs at the hardware's rate; SDL keeps the float stereo layout.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        g_pDebugConsole->Output("Error: SDL_OpenAudioDevice unable to open a default audio output device: %s\n",
                                SDL_GetError());
        // deviceId is still 0 here, so closePlayback would return early; the subsystem is released
        // directly instead.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    deviceId = id;
    // Only the frequency may differ from the request, for example 44100 instead of 48000. Both
    // values are kept because resetPlayback applies them later.
    obtainedRate = have.freq;
    obtainedChannels = have.channels;
    return true;
}

void ALCdevice_sdl::closePlayback() {
    // Besides skipping a closed device, this keeps the subsystem quit paired with one successful
    // open, so repeated closes and the destructor do no harm.
    if (deviceId == 0) return;
    SDL_CloseAudioDevice(deviceId);  // waits for a running callback
    deviceId = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool ALCdevice_sdl::resetPlayback() {
    if (deviceId == 0) return false;
    if (obtainedRate < 1) {
        g_pDebugConsole->Output("Error: resetPlayback : the output device has no sample rate\n");
        return false;
    }
    // The device is paused until started, so its callback sees the new format.
    SDL_LockAudioDevice(deviceId);
    // Rate and format change together under the device lock, so a callback cannot run with one new
    // and one old value.
    frequency = obtainedRate;
    format = ALFormat_FloatForChannels(obtainedChannels, nullptr);
    SDL_UnlockAudioDevice(deviceId);
    return true;
}

bool ALCdevice_sdl::startPlayback() {
    if (deviceId == 0) {
        g_pDebugConsole->Output("Error: startPlayback : the output device is not open\n");
        return false;
    }
    SDL_PauseAudioDevice(deviceId, 0);
    return true;
}

void ALCdevice_sdl::stopPlayback() {
    if (deviceId != 0) SDL_PauseAudioDevice(deviceId, 1);
}

// Suspending gives the hardware up altogether instead of pausing it, so resumeDevice has to go
// through open, reset and start again.
void ALCdevice_sdl::suspendDevice() { closePlayback(); }

void ALCdevice_sdl::resumeDevice() {
    // openPlayback ignores the name and opens the default device, so the text passed here has no
    // effect.
    if (!openPlayback("null")) return;
    ALu_InitPanning(this);
    // If the reset fails the device stays open but paused, and its callback does not run.
    if (resetPlayback()) startPlayback();
}
