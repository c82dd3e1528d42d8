// Voices: the sound-id lookup, allocation with priority stealing, the three
// ways of starting a sound, stopping, pausing and the queries.
#include <cmath>
#include <filesystem>

#include "audio/al_enums.h"
#include "audio/al_calls.h"
#include "audio/audio_engine.h"
#include "audio/ogg_audio.h"
#include "base/console.h"
#include "base/file_names.h"

namespace audio_voices_detail {

// Id ranges follow one another: asset sounds, buffer sounds, play queues, streams, then play
// instances from instanceBase. Each range ends just before the next one's base.
bool IsPlayQueueIdFor(int32_t id) { return id >= AUDIO_PLAY_QUEUE_BASE && id < AUDIO_STREAM_BASE; }

// An index outside the table and an empty slot both give null, so callers need a single test.
CAudioSound* Entry(const std::vector<CAudioSound*>& table, int32_t k) {
    return k >= 0 && k < static_cast<int32_t>(table.size()) ? table[static_cast<size_t>(k)] : nullptr;
}

int32_t SourceState(uint32_t source) {
    // Preset so that a query that writes nothing reads as a source that has not played, which
    // Audio_AllocVoice takes as free.
    int32_t state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// A voice of a play queue reports its used-up buffers before its source is cleared.
void DrainPlayQueue(CAudioVoice* voice) {
    if (IsPlayQueueIdFor(voice->soundId)) Audio_DrainQueue(voice, voice->soundId, true);
}

// Clears a voice for reuse and takes its buffer off its source.
void Reclaim(CAudioVoice* v) {
    // soundId is left alone, because DrainPlayQueue still needs it below. An idle voice therefore
    // goes on naming its last sound, and code that searches by soundId has to look at active as
    // well.
    v->active = 0;
    v->stopCountdown = 0;
    v->stopRequested = 0;
    if (v->emitter) Audio_RemoveVoiceFromEmitter(v->emitter, v);
    DrainPlayQueue(v);
    uint32_t source = Audio_VoiceSource(v);
    // Setting buffer 0 also empties a stopped source's queue, so this must come after the
    // draining.
    if (source) alSourcei(source, AL_BUFFER, 0);
}

bool IsPlayQueueId(int32_t id) { return id >= AUDIO_PLAY_QUEUE_BASE && id < AUDIO_STREAM_BASE; }

// Calls f on the instance's voice, or on every voice playing the sound.
template <typename F>
void ForVoices(int32_t id, bool activeOnly, F f) {
    // An instance id reaches at most one voice, and through Audio_FindVoice only an active one
    // that is not fading out. A sound id reaches every voice that carries it, idle ones included
    // unless activeOnly is set.
    if (id >= g_Audio.instanceBase) {
        if (CAudioVoice* v = Audio_FindVoice(id)) f(v);
        return;
    }
    for (CAudioVoice* v : g_Audio.voices)
        if (v->soundId == id && (!activeOnly || v->active)) f(v);
}

}  // namespace audio_voices_detail

// Returns 0 when the voice has no source; callers such as Reclaim and the soft stop test for that
// before touching the source.
uint32_t Audio_VoiceSource(const CAudioVoice* voice) {
    if (voice == nullptr || voice->sourceIndex < 0 || voice->sourceIndex >= static_cast<int32_t>(g_Audio.sources.size()))
        return 0;
    return g_Audio.sources[static_cast<size_t>(voice->sourceIndex)];
}

// Turns an id into its record by range, subtracting the base of the range: AUDIO_STREAM_BASE + 3
// is entry 3 of the streams. Null stands for an unknown id, an empty slot, a destroyed stream or a
// play instance, so a caller holding an instance id has to go through its voice's soundId.
CAudioSound* Audio_GetSound(int32_t id) {
    using audio_voices_detail::Entry;
    const AudioEngineState& a = g_Audio;
    if (id >= 0 && id < static_cast<int32_t>(a.sounds.size())) return a.sounds[static_cast<size_t>(id)];
    if (id >= AUDIO_BUFFER_SOUND_BASE && id < AUDIO_PLAY_QUEUE_BASE)
        return Entry(a.bufferSounds, id - AUDIO_BUFFER_SOUND_BASE);
    if (id >= AUDIO_PLAY_QUEUE_BASE && id < AUDIO_STREAM_BASE) return Entry(a.playQueues, id - AUDIO_PLAY_QUEUE_BASE);
    if (id >= AUDIO_STREAM_BASE && id < a.instanceBase) {
        CAudioSound* s = Entry(a.streams, id - AUDIO_STREAM_BASE);
        return s && !s->destroyed ? s : nullptr;
    }
    return nullptr;  // a play instance is not a sound
}

// A voice in its soft stop is no longer found, so for its instance id the sound has ended as soon
// as the stop is asked for.
CAudioVoice* Audio_FindVoice(int32_t instanceId) {
    for (CAudioVoice* v : g_Audio.voices)
        if (v->active && v->stopCountdown == 0 && v->instanceId == instanceId) return v;
    return nullptr;
}

// Looks for a voice in order of cost: the voice a play queue already has, then a voice that is
// idle or has finished, then a new one up to voiceLimit, and last one taken from a sound of lower
// priority. Null means that every voice is busy with something at least as important. The caller
// must fill in the sound, instance and gain, as a reused voice still holds old values.
CAudioVoice* Audio_AllocVoice(int32_t soundId, float priority) {
    using namespace audio_voices_detail;
    AudioEngineState& a = g_Audio;
    if (a.noAudio) return nullptr;
    CAudioSound* sound = Audio_GetSound(soundId);
    const bool streamed = sound && sound->Streamed();
    if (sound && sound->playQueue) {
        // A play queue stays on one voice, since its buffers are queued on that voice's source.
        for (CAudioVoice* v : a.voices)
            if (v->stopCountdown == 0 && v->soundId == soundId) return v;
    }
    for (CAudioVoice* v : a.voices) {
        CAudioSound* vs = Audio_GetSound(v->soundId);
        if (vs && vs->playQueue) {
            int32_t queued = 0;
            alGetSourcei(Audio_VoiceSource(v), AL_BUFFERS_QUEUED, &queued);
            // A queue's voice with buffers left on its source is kept, even if it is idle or its
            // source has stopped; reusing it would lose them.
            if (queued > 0) continue;
        }
        if (!v->active) return v;
        if (!v->streamed) {
            int32_t state = SourceState(Audio_VoiceSource(v));
            // Finished plain sounds are noticed here, by their source's state, and cleaned up
            // before the voice is handed out.
            if (state == AL_INITIAL || state == AL_STOPPED) {
                Reclaim(v);
                return v;
            }
        } else if (streamed && v->stopRequested && v->stopCountdown == 0) {
            if (v->emitter) Audio_RemoveVoiceFromEmitter(v->emitter, v);
            return v;
        }
    }
    if (static_cast<int32_t>(a.voices.size()) < a.voiceLimit) {
        CAudioVoice* v = new CAudioVoice();
        v->listenerMask = a.defaultListenerMask;
        // The index is read before the push, so voice number k is tied to source number k.
        v->sourceIndex = static_cast<int32_t>(a.voices.size());
        a.voices.push_back(v);
        return v;
    }
    CAudioVoice* candidate = nullptr;
    // The bar drops with each candidate, so the lowest priority wins, and the first voice among
    // equals. For a request of 4 against voices of 5, 3 and 3 the second is taken; a request of 3
    // gets none, since equal priority does not steal.
    float threshold = priority;
    for (CAudioVoice* v : a.voices) {
        // A plain sound needs its source at once, but an immediate stop of a stream is handed to
        // g_OggAudio and does not clear the voice here.
        if (!streamed && v->streamed) continue;
        if (v->priority < threshold) {
            candidate = v;
            threshold = v->priority;
        }
    }
    if (candidate == nullptr) return nullptr;
    Audio_StopVoice(candidate, true);
    return candidate;
}

// Expects the gain, pitch and position to be set on the source already, as the play functions do,
// so that the sound is right from its first sample. The voice is marked active at the very end;
// every failure returns before that.
bool Audio_StartVoice(CAudioSound* sound, CAudioVoice* voice) {
    if (g_Audio.noAudio || sound == nullptr || voice == nullptr) return false;
    const uint32_t source = Audio_VoiceSource(voice);
    alSourcef(source, AL_SOURCE_FADE_IN, voice->loop ? AUDIO_LOOP_FADE_IN_SECONDS : 0.0f);
    alSourcef(source, AL_SOURCE_PAUSE_FADE, AUDIO_PAUSE_FADE_SECONDS);
    if (sound->playQueue) {
        // The queue's buffers are on the source already; setting AL_BUFFER as for a plain sound
        // would replace them.
        alSourcePlay(source);
    } else if (!sound->Streamed()) {
        if (sound->alBuffer <= 0) return false;
        alSourcei(source, AL_BUFFER, sound->alBuffer);
        alBufferLabel(static_cast<uint32_t>(sound->alBuffer), sound->fileName.c_str());
        int32_t code = alGetError();
        if (code != 0) g_pDebugConsole->Output("Error setting sample buffer\n");
        alSourcei(source, AL_LOOPING, voice->loop);
        alListenerMask(voice->listenerMask);
        alSourcePlay(source);
        // The layer starts a play from the beginning, so the start offset is
        // set once the source plays.
        if (sound->startOffset > 0.0f) {
            alSourcef(source, AL_SEC_OFFSET, sound->startOffset);
            Audio_CheckError("set track position offset failed");
        }
        // PauseVoice, ResumeVoice and Audio_VoiceIsPlaying go by this flag to choose between the
        // source and g_OggAudio.
        voice->streamed = 0;
    } else {
        // The path is looked up once, at the first play, and kept. If the file is not found the
        // path stays empty and the next play tries again.
        if (sound->fileStream && sound->resolvedPath.empty()) {
            // The file lies in the game folder; a name that would leave it
            // resolves to nothing.
            std::string path = File_ResolveIn(File_GetBundleArea(), sound->fileName.c_str());
            std::error_code ec;
            if (!path.empty() && path.size() <= 1023 && std::filesystem::is_regular_file(path, ec))
                sound->resolvedPath = path;
        }
        if (g_OggAudio.PlaySound(voice->sourceIndex, sound, voice->loop != 0, voice->listenerMask, -1,
                                 sound->startOffset) == -1)
            return false;
        voice->streamed = 1;
    }
    // A reused voice may carry the request from its last stop, and Audio_StopSound would then pass
    // it over.
    voice->stopRequested = 0;
    voice->active = 1;
    return true;
}

namespace audio_voices_detail {

// The kind decides the answer for an unloaded group and whether a queue that is already playing is
// refused.
enum class PlayKind { Simple, At, Emitter };

// The steps every play shares up to a voice; answers the failure result in
// `result` when there is no voice.
CAudioVoice* PreparePlay(int32_t soundId, int32_t loop, float priority, PlayKind kind, int32_t& result,
                         CAudioSound*& sound) {
    // An unknown sound gives 0 for every kind. An unloaded group gives -1 for a simple play and 0
    // for the other two. Finding no voice gives -1. These checks come before Audio_AllocVoice, so
    // a play that cannot happen does not steal a voice.
    AudioEngineState& a = g_Audio;
    sound = Audio_GetSound(soundId);
    if (sound == nullptr) {
        g_pDebugConsole->Output("Error: no sound exists for soundid %d\n", soundId);
        result = 0;
        return nullptr;
    }
    if (!AudioGroup_IsLoaded(sound->audioGroup)) {
        std::string name = soundId >= 0 && soundId < static_cast<int32_t>(a.names.size()) &&
                                   a.names[static_cast<size_t>(soundId)]
                               ? *a.names[static_cast<size_t>(soundId)]
                               : std::string("<undefined>");
        g_pDebugConsole->Output("%s: Audio Group %d is not loaded\n", name.c_str(), sound->audioGroup);
        result = kind == PlayKind::Simple ? -1 : 0;
        return nullptr;
    }
    if (kind == PlayKind::Simple && sound->playQueue && sound->queueVoice) {
        uint32_t src = Audio_VoiceSource(sound->queueVoice);
        if (src && SourceState(src) == AL_PLAYING) {
            result = -1;
            return nullptr;
        }
    }
    CAudioVoice* v = Audio_AllocVoice(soundId, priority);
    if (v == nullptr) {
        result = -1;
        return nullptr;
    }
    // Each play takes a new number, even on a reused voice, so an old instance id no longer finds
    // it.
    v->instanceId = a.nextInstanceId++;
    v->soundId = soundId;
    v->loop = loop > 0 ? 1 : 0;
    v->priority = priority;
    // A voice that was soft stopped has gain 0 and may hold a half-done fade, so both are reset
    // for the new sound.
    v->gain = 1.0f;
    v->fadeFrames = 0;
    v->fadeStep = 0.0f;
    return v;
}

}  // namespace audio_voices_detail

int32_t Audio_PlaySoundSimple(int32_t soundId, int32_t loop, float priority) {
    using namespace audio_voices_detail;
    AudioEngineState& a = g_Audio;
    // Tested before anything is looked up, so with audio off the answer is -1 whether or not the
    // sound exists.
    if (a.noAudio || !a.enabled) return -1;
    int32_t result = -1;
    CAudioSound* sound = nullptr;
    CAudioVoice* v = PreparePlay(soundId, loop, priority, PlayKind::Simple, result, sound);
    if (v == nullptr) return result;
    v->listenerMask = a.defaultListenerMask;
    // Reading the error also clears it, so the check after the start reports what this play caused
    // and not something older.
    int32_t code = alGetError();
    if (code != 0) g_pDebugConsole->Output("Error before playing sample %d\n", code);
    const uint32_t s = Audio_VoiceSource(v);
    // A relative source at the origin sits on the listener, which leaves the sound without
    // distance falloff or panning. All of it is set on each play, because the source may last have
    // served a positioned sound.
    alSourcei(s, AL_SOURCE_RELATIVE, 1);
    alSourcef(s, AL_MAX_DISTANCE, a.plainMaxDistance);
    alSourcef(s, AL_GAIN, sound->gain);
    alSourcef(s, AL_PITCH, sound->pitch);
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(s, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    Audio_StartVoice(sound, v);
    if ((code = alGetError()) != 0) g_pDebugConsole->Output("Error playing simple sound %d\n", code);
    return v->instanceId;
}

int32_t Audio_PlaySoundAt(int32_t soundId, int32_t loop, float x, float y, float z, float falloffRef,
                          float falloffMax, float falloffFactor, float priority) {
    using namespace audio_voices_detail;
    AudioEngineState& a = g_Audio;
    if (a.noAudio || !a.enabled) return -1;
    int32_t result = -1;
    CAudioSound* sound = nullptr;
    CAudioVoice* v = PreparePlay(soundId, loop, priority, PlayKind::At, result, sound);
    if (v == nullptr) return result;
    v->listenerMask = a.defaultListenerMask;
    if (alGetError() != 0) g_pDebugConsole->Output("Error prior to playing sample\n");
    const uint32_t s = Audio_VoiceSource(v);
    // Switches the source back to world coordinates, in case a simple play used it last.
    alSourcei(s, AL_SOURCE_RELATIVE, 0);
    alSourcef(s, AL_MAX_DISTANCE, falloffMax);
    alSourcef(s, AL_GAIN, sound->gain);
    alSourcef(s, AL_PITCH, sound->pitch);
    if (alGetError() != 0) g_pDebugConsole->Output("Error setting sample buffer\n");
    // The distance model is set per source from the current falloff setting, so it is picked up
    // anew on each play.
    alSourcei(s, AL_DISTANCE_MODEL, Audio_FalloffLayerModel());
    alSourcef(s, AL_REFERENCE_DISTANCE, falloffRef);
    alSourcef(s, AL_ROLLOFF_FACTOR, falloffFactor);
    if (alGetError() != 0) g_pDebugConsole->Output("Error playing sample\n");
    alSource3f(s, AL_POSITION, x, y, z);
    alSource3f(s, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    if (alGetError() != 0) g_pDebugConsole->Output("Error updating sample position\n");
    Audio_StartVoice(sound, v);
    return v->instanceId;
}

int32_t Audio_PlaySound(int32_t emitterIndex, int32_t soundId, int32_t loop, float priority) {
    using namespace audio_voices_detail;
    AudioEngineState& a = g_Audio;
    if (a.noAudio || !a.enabled) return -1;
    int32_t code = alGetError();
    if (code != 0) g_pDebugConsole->Output("Error prior to playing sample 2 %d\n", code);
    CAudioEmitter* e = Audio_GetEmitter(emitterIndex);
    // The emitter is checked before a voice is taken, so a bad or inactive one cannot cost another
    // sound its voice.
    if (e == nullptr) return -1;
    if (!e->active) {
        g_pDebugConsole->Output("Audio_PlaySound Attempting to play sound on inactive emitter %d\n", emitterIndex);
        return -1;
    }
    int32_t result = -1;
    CAudioSound* sound = nullptr;
    CAudioVoice* v = PreparePlay(soundId, loop, priority, PlayKind::Emitter, result, sound);
    if (v == nullptr) return result;
    // Attached once the voice has its new sound and instance; Reclaim takes it off the emitter
    // again when the voice ends.
    Audio_AddVoiceToEmitter(e, v);
    if ((code = alGetError()) != 0) g_pDebugConsole->Output("Error prior to playing sample %d\n", code);
    const uint32_t s = Audio_VoiceSource(v);
    alSourcei(s, AL_SOURCE_RELATIVE, 0);
    alSourcef(s, AL_MAX_DISTANCE, e->falloffMax);
    alSourcei(s, AL_DISTANCE_MODEL, Audio_FalloffLayerModel());
    // Sound and emitter multiply: a sound gain of 0.5 on an emitter at 0.5 plays at 0.25. Pitch
    // combines the same way.
    alSourcef(s, AL_GAIN, sound->gain * e->gain);
    alSourcef(s, AL_PITCH, e->pitch * sound->pitch);
    alSourcef(s, AL_REFERENCE_DISTANCE, e->falloffRef);
    alSourcef(s, AL_ROLLOFF_FACTOR, e->falloffFactor);
    alSource3f(s, AL_POSITION, e->x, e->y, e->z);
    alSource3f(s, AL_VELOCITY, e->vx, e->vy, e->vz);
    Audio_StartVoice(sound, v);
    if ((code = alGetError()) != 0) g_pDebugConsole->Output("Error playing sample %d\n", code);
    return v->instanceId;
}

void Audio_EndVoice(CAudioVoice* v) {
    audio_voices_detail::Reclaim(v);
}

// An immediate stop of a plain sound frees the voice before returning. A soft stop only silences
// and marks it: the voice stays active with stopCountdown at 1, and its source is not stopped
// here. A null voice is accepted, so callers can pass the result of Audio_FindVoice unchecked.
void Audio_StopVoice(CAudioVoice* v, bool immediate) {
    if (g_Audio.noAudio || v == nullptr) return;
    CAudioSound* sound = Audio_GetSound(v->soundId);
    const bool queue = sound && sound->playQueue;
    // An idle voice has nothing to stop, except that a play queue may still have buffers on its
    // source to be drained.
    if (!v->active && !queue) return;
    const uint32_t source = Audio_VoiceSource(v);
    if (immediate) {
        v->stopRequested = 1;
        if (sound && sound->Streamed()) {
            // The voice stays active with stopRequested set, which is the state Audio_AllocVoice
            // accepts for the next streamed sound.
            g_OggAudio.StopSound(v->sourceIndex);
            return;
        }
        alSourceStop(source);
        int32_t code = alGetError();
        if (code != 0) g_pDebugConsole->Output("Error stopping sound %d error code %d\n", v->soundId, code);
        Audio_EndVoice(v);
        return;
    }
    // A second soft stop must not start the countdown over.
    if (v->stopCountdown != 0) return;
    v->stopCountdown = 1;
    v->gain = 0.0f;
    // Changes the voice's standing when Audio_AllocVoice compares priorities to steal one.
    v->priority = AUDIO_SOFT_STOP_PRIORITY;
    if (source) alSourcef(source, AL_GAIN, 0.0f);
}

// Stops softly in every case. For a sound id, voices that are already stopping are left out, and a
// play queue's voice is included even when idle.
void Audio_StopSound(int32_t id) {
    if (id >= g_Audio.instanceBase) {
        Audio_StopVoice(Audio_FindVoice(id), false);
        return;
    }
    CAudioSound* sound = Audio_GetSound(id);
    const bool queue = sound && sound->playQueue;
    for (CAudioVoice* v : g_Audio.voices)
        if (v->soundId == id && !v->stopRequested && (v->active || queue) && v->stopCountdown == 0)
            Audio_StopVoice(v, false);
}

void Audio_StopAll(bool immediate) {
    if (g_Audio.noAudio || !g_Audio.enabled) return;
    for (CAudioVoice* v : g_Audio.voices) Audio_StopVoice(v, immediate);
}

namespace audio_voices_detail {

void PauseVoice(CAudioVoice* v) {
    if (!v->active) return;
    if (v->streamed) {
        g_OggAudio.PauseSound(v->sourceIndex);
        return;
    }
    const uint32_t s = Audio_VoiceSource(v);
    // Only a playing source is paused, so a finished one stays stopped and Audio_AllocVoice can
    // still reclaim it.
    if (SourceState(s) != AL_PLAYING) return;
    alSourcePause(s);
    int32_t code = alGetError();
    if (code != 0) g_pDebugConsole->Output("Error pausing sound %d error code %d\n", v->soundId, code);
}

void ResumeVoice(CAudioVoice* v) {
    if (!v->active) return;
    if (v->streamed) {
        g_OggAudio.ResumeSound(v->sourceIndex);
        return;
    }
    const uint32_t s = Audio_VoiceSource(v);
    // Playing a source that is not paused would start it from the beginning, so a resume skips
    // sounds that are running or finished.
    if (SourceState(s) != AL_PAUSED) return;
    // Set again just before the play call, as in Audio_StartVoice, since another voice may have
    // changed it since.
    alListenerMask(v->listenerMask);
    alSourcePlay(s);
    int32_t code = alGetError();
    if (code != 0) g_pDebugConsole->Output("Error resuming sound %d error code %d\n", v->soundId, code);
}

}  // namespace audio_voices_detail

void Audio_PauseSound(int32_t id) {
    if (g_Audio.noAudio || !g_Audio.enabled) return;
    // Idle voices may be passed here too; PauseVoice drops them itself.
    audio_voices_detail::ForVoices(id, false, audio_voices_detail::PauseVoice);
}

void Audio_ResumeSound(int32_t id) {
    if (g_Audio.noAudio || !g_Audio.enabled) return;
    audio_voices_detail::ForVoices(id, false, audio_voices_detail::ResumeVoice);
}

void Audio_PauseAll() {
    if (g_Audio.noAudio || !g_Audio.enabled) return;
    for (CAudioVoice* v : g_Audio.voices) audio_voices_detail::PauseVoice(v);
}

void Audio_ResumeAll() {
    if (g_Audio.noAudio || !g_Audio.enabled) return;
    for (CAudioVoice* v : g_Audio.voices) audio_voices_detail::ResumeVoice(v);
}

// A paused sound still counts as playing, and an active stream does so without its source being
// asked. A voice in its soft stop does not, although its source may still run.
bool Audio_VoiceIsPlaying(const CAudioVoice* v) {
    if (v == nullptr || !v->active || v->stopCountdown != 0) return false;
    if (v->streamed) return true;
    int32_t state = audio_voices_detail::SourceState(Audio_VoiceSource(v));
    return state == AL_PLAYING || state == AL_PAUSED;
}

bool Audio_IsPlaying(int32_t id) {
    if (g_Audio.noAudio || !g_Audio.enabled) return false;
    if (id >= g_Audio.instanceBase) return Audio_VoiceIsPlaying(Audio_FindVoice(id));
    for (CAudioVoice* v : g_Audio.voices)
        if (v->soundId == id && Audio_VoiceIsPlaying(v)) return true;
    return false;
}

bool Audio_IsPaused(int32_t id) {
    if (g_Audio.noAudio || !g_Audio.enabled) return false;
    bool paused = false;
    // One paused voice is enough for a sound id. Idle voices are left out because they keep their
    // last soundId; for an instance id the flag has no effect.
    audio_voices_detail::ForVoices(id, id < g_Audio.instanceBase, [&paused](CAudioVoice* v) {
        if (audio_voices_detail::SourceState(Audio_VoiceSource(v)) == AL_PAUSED) paused = true;
    });
    return paused;
}

bool Audio_Exists(int32_t id) {
    const AudioEngineState& a = g_Audio;
    if (a.noAudio) return false;
    // Instances come first, since their ids also lie above AUDIO_PLAY_QUEUE_BASE and would match
    // the next test.
    if (id >= a.instanceBase) return Audio_VoiceIsPlaying(Audio_FindVoice(id));
    if (id >= AUDIO_PLAY_QUEUE_BASE) return true;
    return id >= 0 && id < static_cast<int32_t>(a.sounds.size()) && a.sounds[static_cast<size_t>(id)] != nullptr;
}

std::string Audio_GetName(int32_t id) {
    const AudioEngineState& a = g_Audio;
    if (!a.enabled) return "<undefined>";
    if (id >= a.instanceBase) {
        CAudioVoice* v = Audio_FindVoice(id);
        if (v == nullptr) return "<undefined>";
        // An instance is named after its sound, so the lookup goes on with the sound's id. Only
        // asset sounds have names; an instance of a stream or a play queue ends at the undefined
        // text.
        id = v->soundId;
    }
    if (id >= 0 && id < static_cast<int32_t>(a.names.size()) && a.names[static_cast<size_t>(id)])
        return *a.names[static_cast<size_t>(id)];
    return "<undefined>";
}
