// Gain with fades counted in frames, pitch, length and track position of a
// sound or of one playing instance.
#include <algorithm>
#include <cmath>

#include "audio/al_enums.h"
#include "audio/al_calls.h"
#include "audio/audio_engine.h"
#include "audio/ogg_audio.h"
#include "base/console.h"

namespace audio_gain_detail {

// Every setter and getter here takes one id: values from instanceBase up name a playing voice,
// lower ones a sound. A setter stores its value in that record first and then writes it to the
// layer sources it affects, with the emitter's share mixed in for gain. A timed gain change only
// records a step and a frame count, so the source keeps its level until those are used. While
// audio is off the setters do nothing and the getters return a fixed neutral value.
bool Off() { return g_Audio.noAudio || !g_Audio.enabled; }
bool IsInstance(int32_t id) { return id >= g_Audio.instanceBase; }
bool IsPlayQueueId(int32_t id) { return id >= AUDIO_PLAY_QUEUE_BASE && id < AUDIO_STREAM_BASE; }

float EmitterGain(const CAudioVoice* v) { return v->emitter ? v->emitter->gain : 1.0f; }
float EmitterPitch(const CAudioVoice* v) { return v->emitter ? v->emitter->pitch : 1.0f; }

}  // namespace audio_gain_detail

// The source gets the product of three gains: sound 0.5, voice 0.8 and emitter 0.5 give 0.2. A
// missing sound or emitter counts as 1. A voice in a soft stop is skipped, because a new gain
// would lift it again while it falls to silence.
void Audio_ApplyVoiceGain(CAudioVoice* v) {
    using namespace audio_gain_detail;
    if (v == nullptr || !v->active || v->stopCountdown != 0) return;
    const uint32_t source = Audio_VoiceSource(v);
    if (source == 0) return;
    CAudioSound* sound = g_Audio.noAudio ? nullptr : Audio_GetSound(v->soundId);
    alSourcef(source, AL_GAIN, (sound ? sound->gain : 1.0f) * v->gain * EmitterGain(v));
}

// A sound's gain is shared by all its voices, so a change has to be written to the source of each
// one still playing.
void Audio_ApplySoundGain(int32_t soundId) {
    using namespace audio_gain_detail;
    CAudioSound* sound = Audio_GetSound(soundId);
    for (CAudioVoice* v : g_Audio.voices) {
        if (v->soundId != soundId || !v->active || v->stopCountdown != 0) continue;
        const uint32_t source = Audio_VoiceSource(v);
        if (source) alSourcef(source, AL_GAIN, v->gain * (sound ? sound->gain : 1.0f) * EmitterGain(v));
    }
}

void Audio_SetGain(int32_t id, float gain, int32_t timeMs) {
    using namespace audio_gain_detail;
    if (Off()) return;
    const float target = std::max(gain, 0.0f);
    // At least one frame, since the count divides the fade below. Going from 1.0 to 0.5 over 10
    // frames gives a step of -0.05.
    const int32_t frames = std::max(Audio_FramesFromMs(timeMs), 1);
    if (IsInstance(id)) {
        CAudioVoice* v = Audio_FindVoice(id);
        if (v == nullptr) return;
        if (timeMs == 0) {
            // The fadeFrames test covers a target equal to the present gain in the middle of a
            // fade: the call must still cancel the fade, or the gain would move on.
            if (target != v->gain || v->fadeFrames > 0) {
                v->gain = target;
                v->fadeFrames = 0;
                Audio_ApplyVoiceGain(v);
            }
        } else {
            // The step starts from the gain reached so far, so a new fade replaces a running one
            // without a jump.
            v->fadeStep = (target - v->gain) / static_cast<float>(frames);
            v->fadeFrames = frames;
        }
        return;
    }
    CAudioSound* s = Audio_GetSound(id);
    if (s == nullptr) return;
    if (timeMs == 0) {
        if (target != s->gain || s->fadeFrames > 0) {
            s->gain = target;
            s->fadeFrames = 0;
            Audio_ApplySoundGain(id);
        }
    } else {
        s->fadeStep = (target - s->gain) / static_cast<float>(frames);
        s->fadeFrames = frames;
    }
}

// Gives the stored gain of the voice or sound alone, not the product that the source plays with.
float Audio_GetGain(int32_t id) {
    using namespace audio_gain_detail;
    if (Off()) return 0.0f;
    if (IsInstance(id)) {
        CAudioVoice* v = Audio_FindVoice(id);
        return v ? v->gain : 0.0f;
    }
    CAudioSound* s = Audio_GetSound(id);
    return s ? s->gain : 0.0f;
}

void Audio_SetPitch(int32_t id, float pitch) {
    using namespace audio_gain_detail;
    if (Off()) return;
    // The clamp keeps the pitch above zero: a request of 0 becomes 0.0039.
    const float p = std::clamp(pitch, 0.0039f, 256.0f);
    if (IsInstance(id)) {
        CAudioVoice* v = Audio_FindVoice(id);
        if (v == nullptr) return;
        v->pitch = p;
        if (uint32_t source = Audio_VoiceSource(v)) alSourcef(source, AL_PITCH, p);
        return;
    }
    if (CAudioSound* s = Audio_GetSound(id)) s->pitch = p;
    for (CAudioVoice* v : g_Audio.voices) {
        if (v->soundId != id || !v->active || v->stopCountdown != 0) continue;
        if (uint32_t source = Audio_VoiceSource(v)) alSourcef(source, AL_PITCH, p * EmitterPitch(v));
    }
}

float Audio_GetPitch(int32_t id) {
    using namespace audio_gain_detail;
    if (Off()) return 1.0f;
    if (IsInstance(id)) {
        CAudioVoice* v = Audio_FindVoice(id);
        return v ? v->pitch : 1.0f;
    }
    CAudioSound* s = Audio_GetSound(id);
    return s ? s->pitch : 1.0f;
}

// The length belongs to the sound, so an instance id is first turned into its sound's id. A length
// found once is kept in the record; -1 means unknown.
float Audio_GetLength(int32_t id) {
    using namespace audio_gain_detail;
    if (Off()) return -1.0f;
    if (IsInstance(id)) {
        CAudioVoice* v = Audio_FindVoice(id);
        if (v == nullptr) return -1.0f;
        id = v->soundId;
    }
    CAudioSound* s = Audio_GetSound(id);
    if (s == nullptr) return -1.0f;
    if (s->length >= 0.0f) return s->length;
    if (s->Streamed()) {
        Audio_ReadStreamInfo(s);
        return s->length;
    }
    // A deleted buffer's -1 must not reach the cast below, where it would turn into a huge buffer
    // name.
    if (s->alBuffer == -1) return s->length;
    int32_t size = 0, bits = 0, channels = 0, frequency = 0;
    const uint32_t b = static_cast<uint32_t>(s->alBuffer);
    alGetBufferi(b, AL_SIZE, &size);
    alGetBufferi(b, AL_BITS, &bits);
    alGetBufferi(b, AL_CHANNELS, &channels);
    alGetBufferi(b, AL_FREQUENCY, &frequency);
    // The error state is sticky, so an error left by an earlier call also ends here. Nothing is
    // stored then, and a later call asks again.
    if (alGetError() != 0) return -1.0f;
    // A buffer that reports nothing usable (no buffer made) has no length.
    if (channels <= 0 || bits < 8 || frequency <= 0) return -1.0f;
    // For 176400 bytes, 2 channels, 16 bits and 44100 Hz: 88200 bytes per channel, 44100 samples,
    // 1 second.
    s->length = static_cast<float>((size / channels) / (bits / 8)) / static_cast<float>(frequency);
    return s->length;
}

void Audio_SetTrackPos(int32_t id, float seconds) {
    using namespace audio_gain_detail;
    if (Off()) return;
    const float pos = std::max(seconds, 0.0f);
    if (IsInstance(id)) {
        CAudioVoice* v = Audio_FindVoice(id);
        CAudioSound* s = v ? Audio_GetSound(v->soundId) : nullptr;
        if (s == nullptr) return;
        // A streamed sound is decoded piece by piece, so the decoder has to seek; an offset set on
        // the source would only move within the pieces queued there.
        if (s->Streamed()) {
            g_OggAudio.SeekSound(v->sourceIndex, pos);
        } else if (Audio_VoiceIsPlaying(v)) {
            alSourcef(Audio_VoiceSource(v), AL_SEC_OFFSET, pos);
            Audio_CheckError("Set track position failed");
        }
        return;
    }
    if (IsPlayQueueId(id)) {
        g_pDebugConsole->Output("Error: audio_sound_set_track_position not supported on sound queues.\n");
        return;
    }
    CAudioSound* s = Audio_GetSound(id);
    // This sets where the sound starts and moves no voice already playing. An unknown length of -1
    // refuses every position, as does a position equal to the length.
    if (s && pos < Audio_GetLength(id)) s->startOffset = pos;
}

float Audio_GetTrackPos(int32_t id) {
    using namespace audio_gain_detail;
    if (Off()) return 0.0f;
    CAudioVoice* v = nullptr;
    if (IsInstance(id)) {
        v = Audio_FindVoice(id);
    } else if (IsPlayQueueId(id)) {
        // A play queue is answered through its voice. With several matches the last in the table
        // wins, and one in a soft stop does not count.
        for (CAudioVoice* q : g_Audio.voices)
            if (q->stopCountdown == 0 && q->soundId == id) v = q;
    } else {
        CAudioSound* s = Audio_GetSound(id);
        // A plain sound id gives the stored start offset, not the position of a voice playing it.
        return s ? s->startOffset : 0.0f;
    }
    CAudioSound* s = v ? Audio_GetSound(v->soundId) : nullptr;
    if (s == nullptr) return 0.0f;
    const uint32_t source = Audio_VoiceSource(v);
    if (!s->Streamed()) {
        float offset = 0.0f;
        alGetSourcef(source, AL_SEC_OFFSET, &offset);
        return offset;
    }
    if (v->stopRequested) return 0.0f;
    // The rate divides the frame count below, so it is read now if it is still unset.
    if (s->sampleRate < 1) Audio_ReadStreamInfo(s);
    int32_t sampleOffset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &sampleOffset);
    Audio_CheckError("Audio_GetTrackPos");
    SOggChannel* channel = g_OggAudio.GetChannel(v->sourceIndex, v->syncGroup);
    if (channel == nullptr || s->sampleRate < 1) return 0.0f;
    int32_t processed = 0;
    alGetSourcei(channel->source, AL_BUFFERS_PROCESSED, &processed);
    const int32_t played = channel->buffersPlayed + processed;
    // Gives 8192 frames for mono and 4096 for stereo; the clamp keeps a channel count of 0 from
    // dividing by zero.
    const int32_t framesPerHalf = 16384 / (std::clamp(s->channels, 1, 2) * 2);
    // Stereo at 44100 Hz with 10 pieces played and a sample offset of 3140 gives 44100 frames, or
    // 1 second; a stream started at 2 seconds is then at 3.
    float pos = static_cast<float>(framesPerHalf * played + sampleOffset) / static_cast<float>(s->sampleRate) +
                channel->startSeconds;
    // The count runs on past the end of a loop, so it is wrapped: 23.5 in a 10 second sound gives
    // 3.5. Without a loop it is held at 10. The length test also keeps zero out of fmod.
    if (s->length > 0.0f && pos > s->length) pos = v->loop ? std::fmod(pos, s->length) : s->length;
    return pos;
}
