// Capture device over SDL2 audio.
#include "audio/al_enums.h"
#include "audio/device/sdl_capture_device.h"

#include <SDL.h>

#include "base/console.h"

namespace {
// SDL calls this from its own audio thread. The length is checked before the cast because a
// negative value would turn into a huge unsigned count.
void CaptureCallback(void* userdata, Uint8* stream, int len) {
    if (len > 0) static_cast<ALCdevice_capture_sdl*>(userdata)->PushInput(stream, static_cast<uint32_t>(len));
}
}  // namespace

ALCdevice_struct* ZoOpenAL_CreateCaptureDevice() { return new ALCdevice_capture_sdl(); }

// The device has to be closed here: the base destructor frees the ring, and a callback still
// running would then write into freed memory.
ALCdevice_capture_sdl::~ALCdevice_capture_sdl() { closeRecording(); }

bool ALCdevice_capture_sdl::openRecording(int32_t requestedFrequency, int32_t frames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        g_pReleaseConsole->Output("Error : openRecording : SDL_InitSubSystem failed err=%s\n", SDL_GetError());
        return false;
    }
    // Set before the device is opened, so that closeRecording on the failure paths below gives the
    // subsystem back exactly once.
    subsystemUp = true;
    SDL_AudioSpec want, have;
    SDL_zero(want);
    want.freq = requestedFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &CaptureCallback;
    want.userdata = this;
    // SDL converts the input to 16-bit mono at the asked rate.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (id == 0) {
        g_pReleaseConsole->Output("Error : openRecording : SDL_OpenAudioDevice failed err=%s\n", SDL_GetError());
        closeRecording();
        return false;
    }
    deviceId = id;
    // SDL opens devices paused, so no callback can reach the ring before it is built. At 16000 Hz
    // on both sides the ratio is 1, the scratch holds 16000 samples and the ring 32 * 32000 =
    // 1024000 bytes.
    if (!BeginInput(have.freq, requestedFrequency, frames)) {
        g_pReleaseConsole->Output("Error : openRecording : unusable input rate %d\n", have.freq);
        closeRecording();
        return false;
    }
    return true;
}

void ALCdevice_capture_sdl::closeRecording() {
    if (recording.load()) stopRecording();
    if (deviceId != 0) {
        SDL_CloseAudioDevice(deviceId);  // no callback runs after this
        deviceId = 0;
    }
    EndInput();
    if (subsystemUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemUp = false;
    }
}

void ALCdevice_capture_sdl::startRecording() {
    // Each start begins with a new device and an empty ring; samples left unread from an earlier
    // recording are lost.
    closeRecording();
    if (!openRecording(16000, 32000)) return;
    // Set before the device is unpaused, since PushInput drops everything that arrives while the
    // flag is 0.
    recording.store(1);
    SDL_PauseAudioDevice(deviceId, 0);
}

void ALCdevice_capture_sdl::stopRecording() {
    // Only the flag and the device change. The ring stays, so samples captured so far can still be
    // read after a stop.
    recording.store(0);
    if (deviceId != 0) SDL_PauseAudioDevice(deviceId, 1);
}
