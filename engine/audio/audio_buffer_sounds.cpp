// Buffer sounds (a stretch of a binary buffer played in place) and play
// queues (buffer sounds played one after another on one voice, each used-up
// buffer reported to the game as an asynchronous event).
#include <algorithm>

#include "audio/al_calls.h"
#include "audio/al_enums.h"
#include "audio/audio_engine.h"
#include "base/console.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/event_maps.h"
#include "script/vm/runtime_error.h"

namespace audio_buffer_sounds_detail {

// Turns stretches of game buffers into sound records, and chains such records on one voice for a
// play queue. Audio_CreateBufferSound makes a record with its own AL buffer and holds the game
// buffer until Audio_FreeBufferSound lets it go. Audio_QueueSound makes one for the data it is
// given and queues it on the voice of the queue. Audio_DrainQueues later takes the used-up ones
// off, frees them and posts an event for each. Ids are a base plus a slot in the tables of
// g_Audio, so a freed slot gives its id to a later sound.
constexpr int32_t kPlayQueueEvent = 74;

// The first empty slot of the table, else a new one (the table grows by `step`).
size_t TakeSlot(std::vector<CAudioSound*>& table, size_t step) {
    // Freed slots are filled first, so the table grows only when it is full. With 16 entries in
    // use and a step of 16 it grows to 32 and returns 16, the first new slot.
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == nullptr) return i;
    const size_t at = table.size();
    table.resize(at + step, nullptr);
    return at;
}

// The slot of entry k, or null when k is outside the table.
CAudioSound** Slot(std::vector<CAudioSound*>& table, int32_t k) {
    return k >= 0 && k < static_cast<int32_t>(table.size()) ? &table[static_cast<size_t>(k)] : nullptr;
}

bool IsQueueId(int32_t id) { return id >= AUDIO_PLAY_QUEUE_BASE && id < AUDIO_STREAM_BASE; }

}  // namespace audio_buffer_sounds_detail

int32_t Audio_CreateBufferSound(int32_t bufferId, int32_t type, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels) {
    using namespace audio_buffer_sounds_detail;
    if (type != BUFFER_U8 && type != BUFFER_S16) {
        Error_Show("audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    IBuffer* buffer = Buffer_Get(bufferId);
    if (buffer == nullptr) {
        g_pDebugConsole->Output("audio_create_buffer_sound: Invalid buffer id: %d\n", bufferId);
        return -1;
    }
    if (buffer->m_usedSize == 0) {
        g_pDebugConsole->Output("audio_create_buffer_sound: not queueing data, buffer %d is empty\n", bufferId);
        return -1;
    }
    if (static_cast<uint32_t>(channels) >= 3) {
        Error_Show("audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    // A negative offset plays from the start. The sum below is made in 64 bits so that two large
    // values cannot wrap past the check.
    if (offset < 0) offset = 0;
    // A negative length would read before the offset: it counts as too much.
    if (static_cast<int64_t>(offset) + length > buffer->m_usedSize || length < 0) {
        g_pDebugConsole->Output(
            "audio_create_buffer_sound: not enough data in buffer to create sound with offset %d length %d", offset,
            length);
        return -1;
    }
    rate = std::clamp(rate, 1000, 48000);
    // Length 0 means the rest of the buffer: with 1000 bytes used and offset 900 it gives 100
    // bytes, while a length of 200 was refused above because 1100 is more than 1000.
    const int32_t dataLength = length != 0 ? length : buffer->m_usedSize - offset;
    std::vector<CAudioSound*>& table = g_Audio.bufferSounds;
    const size_t slot = TakeSlot(table, 16);
    CAudioSound* s = new CAudioSound();
    table[slot] = s;
    uint32_t al = 0;
    alGenBuffers(1, &al);
    Audio_CheckError("Audio_CreateBufferSound(1)");
    // Only the value 1 gives stereo; 0 and 2 both play as mono data.
    const bool stereo = channels == 1;
    const bool wide = type == BUFFER_S16;
    const int32_t format = stereo ? (wide ? AL_FORMAT_STEREO16 : AL_FORMAT_STEREO8)
                                  : (wide ? AL_FORMAT_MONO16 : AL_FORMAT_MONO8);
    alBufferData(al, format, buffer->m_pData + offset, dataLength, rate);
    Audio_CheckError("Audio_CreateBufferSound(2)");
    // The layer plays from the buffer's own memory: the buffer is held while the sound exists.
    buffer->AddUse();
    s->alBuffer = static_cast<int32_t>(al);
    s->channels = stereo ? 2 : 1;
    // The buffer is kept by id: the free function looks it up again, and the queue event reports
    // it.
    s->sourceBuffer = bufferId;
    s->sampleRate = rate;
    // Bytes divided by bytes per frame and by the rate give seconds: 44100 bytes of 16-bit stereo
    // at 22050 are 11025 frames, or 0.5 s.
    s->length = static_cast<float>(dataLength) / static_cast<float>(s->channels * (wide ? 2 : 1)) /
                static_cast<float>(rate);
    return AUDIO_BUFFER_SOUND_BASE + static_cast<int32_t>(slot);
}

int32_t Audio_FreeBufferSound(int32_t id) {
    using namespace audio_buffer_sounds_detail;
    if (id < AUDIO_BUFFER_SOUND_BASE || id >= AUDIO_PLAY_QUEUE_BASE) return 0;
    CAudioSound** slot = Slot(g_Audio.bufferSounds, id - AUDIO_BUFFER_SOUND_BASE);
    if (slot == nullptr || *slot == nullptr) return 0;
    CAudioSound* s = *slot;
    // Voices playing this sound are stopped before the use is released, since they read the
    // buffer's memory. A queue's voice is not found here, as it carries the id of the queue;
    // Audio_DrainQueue unqueues the AL buffer before it calls this function.
    for (CAudioVoice* v : g_Audio.voices)
        if (v->soundId == id) Audio_StopVoice(v, true);
    if (IBuffer* b = Buffer_Get(s->sourceBuffer)) b->ReleaseUse();
    Audio_FreeSoundRecord(s);
    delete s;
    *slot = nullptr;
    return 1;
}

// Makes only the record. The voice is taken by the first Audio_QueueSound, and the format, rate
// and channels stored here apply to each buffer queued later.
int32_t Audio_CreatePlayQueue(int32_t type, int32_t rate, int32_t channels) {
    using namespace audio_buffer_sounds_detail;
    if (static_cast<uint32_t>(channels) >= 3) {
        Error_Show("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    if (type != BUFFER_U8 && type != BUFFER_S16) {
        Error_Show("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    std::vector<CAudioSound*>& table = g_Audio.playQueues;
    const size_t slot = TakeSlot(table, 1);
    CAudioSound* s = new CAudioSound();
    s->sampleRate = std::clamp(rate, 1000, 48000);
    s->queueFormat = type;
    s->queueChannels = channels;
    s->playQueue = 1;
    s->alBuffer = -1;
    s->length = 0.0f;
    table[slot] = s;
    const int32_t id = AUDIO_PLAY_QUEUE_BASE + static_cast<int32_t>(slot);
    g_pDebugConsole->Output("create queue %d\n", id);
    return id;
}

int32_t Audio_QueueSound(int32_t queueId, int32_t bufferId, int32_t offset, int32_t length) {
    using namespace audio_buffer_sounds_detail;
    AudioEngineState& a = g_Audio;
    if (a.noAudio || !a.enabled) return -1;
    CAudioSound** at = IsQueueId(queueId) ? Slot(a.playQueues, queueId - AUDIO_PLAY_QUEUE_BASE) : nullptr;
    CAudioSound* q = at ? *at : nullptr;
    if (q == nullptr) {
        g_pDebugConsole->Output("audio_queue_buffer_sound : Invalid queue id: %d\n", queueId);
        return -1;
    }
    // Take the voice first, so that a queue without a voice queues nothing.
    CAudioVoice* v = q->queueVoice;
    if (v == nullptr) {
        v = Audio_AllocVoice(queueId, 10.0f);
        if (v == nullptr) return -1;
        v->instanceId = a.nextInstanceId++;
        v->soundId = queueId;
        v->gain = 1.0f;
        v->fadeFrames = 0;
        v->fadeStep = 0.0f;
        v->listenerMask = a.defaultListenerMask;
        v->loop = 0;
        v->priority = 10.0f;
        v->emitter = nullptr;
        v->streamed = 0;
        const uint32_t src = Audio_VoiceSource(v);
        alSourcef(src, AL_MAX_DISTANCE, 100000.0f);
        alSourcef(src, AL_GAIN, q->gain);
        alSourcef(src, AL_PITCH, q->pitch);
        // Position zero relative to the listener and no distance model: the queue's volume does
        // not depend on where the listener is.
        alSourcei(src, AL_SOURCE_RELATIVE, 1);
        alSource3f(src, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(src, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSourcei(src, AL_DISTANCE_MODEL, AL_NONE);
        q->queueVoice = v;
    }
    // Each call makes a new sound, so the same buffer can be queued several times, with a use held
    // for each.
    const int32_t soundId = Audio_CreateBufferSound(bufferId, q->queueFormat, q->sampleRate, offset, length,
                                                    q->queueChannels);
    CAudioSound* bs = Audio_GetSound(soundId);
    if (soundId < 0 || bs == nullptr) {
        g_pDebugConsole->Output("audio_queue_buffer_sound : Invalid buffer sound id: %d\n", soundId);
        return -1;
    }
    const uint32_t src = Audio_VoiceSource(v);
    if (bs->alBuffer > 0) {
        const uint32_t b = static_cast<uint32_t>(bs->alBuffer);
        alSourceQueueBuffers(src, 1, &b);
        // alGetError also clears the error, so once this has run the check further down reports
        // only what came after it.
        if (alGetError() != 0) g_pDebugConsole->Output("audio_queue_buffer_sound : OpenAL Error queueing buffer\n");
        alSourcei(src, AL_LOOPING, 0);
    }
    if (alGetError() != 0) g_pDebugConsole->Output("audio_queue_buffer_sound : OpenAL Error playing queued sound\n");
    return v->instanceId;
}

// Takes off what the source has finished, one AL buffer at a time; buffers still playing or
// waiting are not touched. The AL buffer name is the only link back to the sound record, so a
// record must keep its alBuffer while it is queued.
void Audio_DrainQueue(CAudioVoice* voice, int32_t queueId, bool shutdown) {
    using namespace audio_buffer_sounds_detail;
    if (voice == nullptr) return;
    const uint32_t src = Audio_VoiceSource(voice);
    int32_t processed = 0;
    alGetSourcei(src, AL_BUFFERS_PROCESSED, &processed);
    for (int32_t i = 0; i < processed; ++i) {
        uint32_t b = 0;
        alSourceUnqueueBuffers(src, 1, &b);
        int32_t sourceBuffer = -1;
        std::vector<CAudioSound*>& table = g_Audio.bufferSounds;
        for (size_t k = 0; k < table.size(); ++k) {
            if (table[k] && b != 0 && table[k]->alBuffer == static_cast<int32_t>(b)) {
                // Read before the record is freed, because the event still needs it. With no match
                // it stays -1.
                sourceBuffer = table[k]->sourceBuffer;
                Audio_FreeBufferSound(AUDIO_BUFFER_SOUND_BASE + static_cast<int32_t>(k));
                break;
            }
        }
        // A voice that no longer carries a queue id still has its buffers freed, but the game gets
        // no event.
        if (IsQueueId(voice->soundId)) {
            const int32_t map = CreateDsMap(3, "queue_id", static_cast<double>(queueId), static_cast<const char*>(nullptr),
                                            "buffer_id", static_cast<double>(sourceBuffer),
                                            static_cast<const char*>(nullptr), "queue_shutdown", shutdown ? 1.0 : 0.0,
                                            static_cast<const char*>(nullptr));
            Audio_PostMapEvent(map, kPlayQueueEvent);
        }
    }
}

void Audio_DrainQueues() {
    for (size_t k = 0; k < g_Audio.playQueues.size(); ++k) {
        CAudioSound* q = g_Audio.playQueues[k];
        if (q == nullptr || q->queueVoice == nullptr) continue;
        CAudioVoice* v = q->queueVoice;
        const int32_t id = AUDIO_PLAY_QUEUE_BASE + static_cast<int32_t>(k);
        // The record keeps its voice pointer, so both tests are needed: a voice that is stopping,
        // or that now carries another sound, is left alone.
        if (v->stopCountdown == 0 && v->soundId == id) Audio_DrainQueue(v, id, false);
    }
}

int32_t Audio_FreePlayQueue(int32_t id) {
    using namespace audio_buffer_sounds_detail;
    if (!IsQueueId(id)) return 0;
    CAudioSound** slot = Slot(g_Audio.playQueues, id - AUDIO_PLAY_QUEUE_BASE);
    if (slot == nullptr || *slot == nullptr) return 0;
    CAudioSound* q = *slot;
    if (CAudioVoice* v = q->queueVoice) {
        const uint32_t src = Audio_VoiceSource(v);
        // Played and stopped, every queued buffer counts as processed.
        alSourcePlay(src);
        alSourceStop(src);
        // The drain needs the voice's soundId to be still the queue's, or no events would be
        // posted; that is why it comes before the stop and the reset to -1. These events carry
        // queue_shutdown 1.
        Audio_DrainQueue(v, id, true);
        Audio_StopVoice(v, true);
        v->soundId = -1;
    }
    Audio_FreeSoundRecord(q);
    delete q;
    *slot = nullptr;
    return 1;
}
