// Start-up, the per-frame tick, channel count, suspension and shutdown of
// the audio engine.
#include "audio/al_enums.h"
#include "audio/audio_engine.h"

#include "audio/al_calls.h"
#include "audio/al_context.h"
#include "audio/ogg_audio.h"
#include "base/console.h"
#include "base/timing.h"
#include "data/buffer_table.h"
#include "data/event_maps.h"
#include "gamedata/command_line.h"
#include "gamedata/options_chunk.h"
#include "platform/http_requests.h"

// Starts, runs and stops the audio engine, whose shared state is in g_Audio. Audio_Init reads the
// settings and makes the sources. Audio_Tick then passes fades, gains, positions and the listener
// to the audio layer each frame. Audio_Quit takes the sources, sounds and voices down, and
// Audio_ResetState also drops the emitters, the listener and the switches. Teardown runs in a
// fixed order: voices stop, decoders shut down, sources go, and voice records are freed last.
AudioEngineState g_Audio;
// With no frame rate hook Audio_FramesPerSecond answers 30; events go to the asynchronous event
// functions by default.
AudioHooks g_AudioHooks = {nullptr, Async_PostMapEvent, Async_PostMapEventWithBuffer};

int32_t Audio_FramesPerSecond() {
    int32_t fps = g_AudioHooks.framesPerSecond ? g_AudioHooks.framesPerSecond() : 30;
    return fps > 0 ? fps : 30;
}

int32_t Audio_FramesFromMs(int32_t ms) {
    // Whole milliseconds per frame: at 60 frames a second this is 16, so 500 ms become 31 frames.
    // The floor of 1 avoids a division by zero above 1000 frames a second. A time shorter than one
    // frame gives 0.
    int32_t msPerFrame = 1000 / Audio_FramesPerSecond();
    if (msPerFrame < 1) msPerFrame = 1;
    return ms / msPerFrame;
}

void Audio_PostMapEvent(int32_t mapId, int32_t subKind, int32_t bufferId) {
    if (mapId < 0) return;
    // A map with a buffer goes only to the hook that takes both; without that hook both are
    // destroyed below rather than posted in part.
    if (bufferId >= 0 && g_AudioHooks.postMapEventWithBuffer) {
        g_AudioHooks.postMapEventWithBuffer(mapId, subKind, bufferId);
        return;
    }
    if (bufferId < 0 && g_AudioHooks.postMapEvent) {
        g_AudioHooks.postMapEvent(mapId, subKind);
        return;
    }
    // Nobody to hand the event to: nothing may be left behind.
    DS_DestroyMapById(mapId);
    if (bufferId >= 0) Buffer_Free(bufferId);
}

void Audio_CheckError(const char* label) {
    int32_t code = alGetError();
    if (code != 0) g_pDebugConsole->Output("OpenAL error: %d (%s)\n", code, label);
}

void Audio_ReadSettings() {
    g_Audio.noAudio = !g_RunnerSettings.audioEnabled;
    g_Audio.enabled = g_Options.newAudioSystem && !g_Audio.noAudio;
}

void Audio_Init(void* legacyDevice) {
    AudioEngineState& a = g_Audio;
    a.legacyDevice = legacyDevice;
    Audio_ReadSettings();
    if (a.noAudio) {
        a.enabled = false;
        return;
    }
    if (!a.enabled) return;
    if (a.listener == nullptr) a.listener = new CAudioListener();
    Audio_CreateSources(a.voiceLimit + 1);
    alDistanceModel(AL_INVERSE_DISTANCE);
    CAudioListener& l = *a.listener;
    l.x = l.y = l.z = 0.0f;
    // The listener faces +z with y up, also when its record was kept from an earlier start.
    l.lookX = 0.0f, l.lookY = 0.0f, l.lookZ = 1.0f;
    l.upX = 0.0f, l.upY = 1.0f, l.upZ = 0.0f;
    Audio_CheckError("Audio_Init");
}

void Audio_CreateSources(int32_t count) {
    AudioEngineState& a = g_Audio;
    if (count < 0) count = 0;
    a.sourceCount = count;
    a.voiceLimit = count - 1;
    a.sources.assign(static_cast<size_t>(count), 0u);
    alGenSources(count, a.sources.data());
    int32_t code = alGetError();
    if (code != 0) g_pDebugConsole->Output("Error creating audio sources %d\n", code);
    g_OggAudio.Init(4, count);
    a.voiceLimit = count;
    Audio_CheckError("Audio_CreateSources");
}

namespace audio_engine_detail {

// Gives every source of the engine no buffer, deletes them and forgets them.
void DeleteSources() {
    AudioEngineState& a = g_Audio;
    if (a.sources.empty()) return;
    // A buffer cannot be deleted while a source still holds it, so the sources let go here before
    // Audio_Quit clears the sounds.
    for (uint32_t s : a.sources) alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(static_cast<int32_t>(a.sources.size()), a.sources.data());
    a.sources.clear();
}

// Frees the pool; no emitter keeps a pointer to a freed voice.
void FreeVoices() {
    for (CAudioEmitter* e : g_Audio.emitters)
        if (e) e->voices.clear();
    for (CAudioVoice* v : g_Audio.voices) delete v;
    g_Audio.voices.clear();
}

}  // namespace audio_engine_detail

void Audio_SetChannelCount(int32_t requested) {
    using namespace audio_engine_detail;
    AudioEngineState& a = g_Audio;
    // Each source is a record of the audio layer: a count beyond any real
    // device's is refused rather than made.
    if (requested > AUDIO_MAX_CHANNELS) {
        g_pDebugConsole->Output("audio_channel_num: Invalid channel count: %d\n", requested);
        return;
    }
    // Every decoder channel serves a group of four sources, so the count is
    // rounded up to a whole multiple of 4: no voice is left on a source that
    // has no channel.
    const int32_t m = requested > 1 ? requested : 2;
    // Asking for 5 gives 8; asking for 1 is raised to 2 and gives 4. An unchanged count returns at
    // once and leaves playing sounds alone, while a new count ends every voice.
    const int32_t count = (m + 3) / 4 * 4;
    if (!a.enabled || count == a.sourceCount) return;
    g_pDebugConsole->Output("Audio setting channel count to %d\n", count);
    if (!a.noAudio)
        for (CAudioVoice* v : a.voices) Audio_StopVoice(v, true);
    g_OggAudio.Shutdown();
    DeleteSources();
    FreeVoices();
    Audio_CreateSources(count);
}

namespace audio_engine_detail {

void TickSoundFades(std::vector<CAudioSound*>& table) {
    for (CAudioSound* s : table) {
        if (s == nullptr || s->fadeFrames <= 0) continue;
        // Only the stored gain changes here; TickVoice multiplies it into the source, which is why
        // the tick runs the sound fades before the voices.
        float g = s->gain + s->fadeStep;
        s->gain = g < 0.0f ? 0.0f : (g > 1.0f ? 1.0f : g);
        --s->fadeFrames;
    }
}

void TickVoice(CAudioVoice* v) {
    // Trace from 1: the first tick makes it 2, the second makes it 3 and stops the voice, and a
    // third that still finds 3 clears it to 0. Meanwhile fades and gain updates are skipped.
    if (v->stopCountdown != 0) {
        int32_t old = v->stopCountdown;
        v->stopCountdown = old + 1;
        if (old < 3 && v->stopCountdown == 3)
            Audio_StopVoice(v, true);
        else if (old >= 3)
            v->stopCountdown = 0;
        return;
    }
    if (v->fadeFrames > 0) {
        float g = v->gain + v->fadeStep;
        // The negated test also turns NaN into 0.
        if (!(g >= 0.0f)) g = 0.0f;
        if (g > 1.0f) g = 1.0f;
        v->gain = g;
        --v->fadeFrames;
    }
    uint32_t source = Audio_VoiceSource(v);
    if (source == 0) return;
    CAudioSound* sound = Audio_GetSound(v->soundId);
    // The factors multiply: sound 0.5, voice 0.8 and emitter 0.5 give 0.2. A missing sound counts
    // as 1.
    float gain = (sound ? sound->gain : 1.0f) * v->gain;
    if (v->emitter) gain *= v->emitter->gain;
    alSourcef(source, AL_GAIN, gain);
}

void TickEmitters() {
    for (CAudioEmitter* e : g_Audio.emitters) {
        if (e == nullptr || !e->active || e->voices.empty()) continue;
        for (CAudioVoice*& v : e->voices) {
            if (v == nullptr) continue;
            if (Audio_VoiceIsPlaying(v)) {
                uint32_t source = Audio_VoiceSource(v);
                alSource3f(source, AL_POSITION, e->x, e->y, e->z);
                alSource3f(source, AL_VELOCITY, e->vx, e->vy, e->vz);
                if (alGetError() != 0) g_pDebugConsole->Output("Error updating emitter\n");
            } else {
                // The voice has ended: it is marked free and taken off the emitter, and since v is
                // a reference the slot in the list becomes null.
                v->active = 0;
                v->stopCountdown = 0;
                v->stopRequested = 0;
                v->emitter = nullptr;
                v = nullptr;
            }
        }
    }
}

void ApplyListener() {
    const CAudioListener* l = g_Audio.listener;
    if (l == nullptr) return;
    int32_t code;
    alListener3f(AL_POSITION, l->x, l->y, l->z);
    if ((code = alGetError()) != 0) g_pDebugConsole->Output("Error setting listener position %d\n", code);
    alListener3f(AL_VELOCITY, l->vx, l->vy, l->vz);
    if ((code = alGetError()) != 0) g_pDebugConsole->Output("Error setting listener velocity %d\n", code);
    // AL_ORIENTATION takes six floats, the look vector before the up vector.
    const float orientation[6] = {l->lookX, l->lookY, l->lookZ, l->upX, l->upY, l->upZ};
    alListenerfv(AL_ORIENTATION, orientation);
    if ((code = alGetError()) != 0) g_pDebugConsole->Output("Error setting listener orientation %d\n", code);
}

}  // namespace audio_engine_detail

void Audio_Tick() {
    using namespace audio_engine_detail;
    AudioEngineState& a = g_Audio;
    if (!a.enabled || a.suspended) return;
    int64_t now = Timing_Time();
    if (ZoOpenAL_SteppedOutput()) {
        // One step of sound time: the decoders take last step's commands and
        // refill, then the step is mixed; sounds started from here on begin
        // with the next step's mix.
        g_OggAudio.StepThreads();
        // When a step was mixed, the frame time follows the mix clock instead of Timing_Time.
        if (ZoOpenAL_StepOutput(Audio_FramesPerSecond())) now = g_ZoOpenAL.mixClock.load();
    }
    // A mix clock of 0 counts as not yet started and is set to this frame's time.
    if (g_ZoOpenAL.mixClock.load() == 0) g_ZoOpenAL.mixClock.store(now);
    g_ZoOpenAL.frameTime.store(now);
    AudioGroup_Tick();
    ApplyListener();
    Audio_CheckError("Audio_Tick Start");
    g_OggAudio.Update(a.voices);
    TickSoundFades(a.sounds);
    TickSoundFades(a.bufferSounds);
    TickSoundFades(a.playQueues);
    TickSoundFades(a.streams);
    for (CAudioVoice* v : a.voices)
        if (v->active) TickVoice(v);
    TickEmitters();
    Audio_CaptureTick();
    Audio_DrainQueues();
    Audio_CheckError("Audio_Tick End");
}

void Audio_Suspend() {
    g_pDebugConsole->Output("Suspending Audio...\n");
    // Set before the decoders are suspended; from here on Audio_Tick returns at once.
    g_Audio.suspended = true;
    g_OggAudio.Suspend();
    g_pDebugConsole->Output("Audio Suspended\n");
}

void Audio_Resume() {
    if (!g_Audio.suspended) return;
    g_Audio.suspended = false;
    g_OggAudio.Resume();
}

// Does nothing when the engine is not enabled. It keeps the enabled flag, the listener and the
// emitter records; Audio_ResetState is the call that drops those.
void Audio_Quit() {
    using namespace audio_engine_detail;
    AudioEngineState& a = g_Audio;
    if (!a.enabled) return;
    Audio_StopAllRecording();
    if (!a.noAudio)
        for (CAudioVoice* v : a.voices) Audio_StopVoice(v, true);
    g_OggAudio.Shutdown();
    AudioGroup_FreeAll();
    for (CAudioEmitter* e : a.emitters)
        if (e) e->voices.clear();
    DeleteSources();
    a.sourceCount = 0;
    Audio_ClearSounds();
    FreeVoices();
    // Audio_Init asks for one more than this, so a restart gets 128 sources whatever count was set
    // before.
    a.voiceLimit = 127;
}

const char* Audio_GetDeviceName() {
    return alcGetString(alcGetContextsDevice(g_ZoOpenAL.current.load()), ALC_DEVICE_SPECIFIER);
}

void Audio_ResetState() {
    using namespace audio_engine_detail;
    AudioEngineState& a = g_Audio;
    Audio_Quit();
    // Quit does nothing once the engine was switched off; the decoder
    // threads made at Init still go.
    g_OggAudio.Shutdown();
    // Voices go before emitters, because FreeVoices walks the emitter table to empty their lists.
    FreeVoices();
    a.sources.clear();
    a.sourceCount = 0;
    for (CAudioEmitter* e : a.emitters) delete e;
    a.emitters.clear();
    delete a.listener;
    a.listener = nullptr;
    Audio_ClearSounds();
    a.voiceLimit = 127;
    a.falloffModel = 0;
    a.defaultListenerMask = 1;
    a.suspended = false;
    a.enabled = false;
}
