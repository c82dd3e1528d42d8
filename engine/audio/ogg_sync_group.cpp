// A sync group: its own thread decodes every added stream, places each at the
// group position modulo its own length, mixes them in 16 bits and plays the
// mix through one source of the group's own.
#include <cstdlib>
#include <cstring>

#include "audio/al_calls.h"
#include "audio/al_enums.h"
#include "audio/audio_engine.h"
#include "audio/ogg_audio.h"
#include "base/console.h"
#include "base/mutex.h"
#include "base/thread.h"
#include "base/timing.h"

namespace ogg_sync_group_detail {
// The 127 spare bytes let the first half move up to a multiple of 128 without running out of room
// for two halves.
constexpr size_t kMixBlockBytes = 2 * OGG_HALF_BYTES + 127;

int32_t SourceState(uint32_t source) {
    // Preset, so a query that writes nothing reads as AL_INITIAL, which Pass takes as neither
    // playing nor stopped.
    int32_t st = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &st);
    return st;
}
}  // namespace ogg_sync_group_detail

// Makes everything the loop uses before the thread starts, since Loop may run at once. If the
// start fails, all of it is taken down again and the group stays uninitialised, so its public
// calls do nothing.
bool OggSyncThread::Init(int32_t groupIndex, int32_t stride, int32_t count, bool mix) {
    (void)stride;
    channelCount = count;
    index = groupIndex;
    mixing = mix ? 1 : 0;
    channels = new SOggChannel[static_cast<size_t>(count)];
    for (int32_t i = 0; i < count; ++i) {
        channels[i].Reset();
        // The channels get no real source, because only the finished mix is played, through the
        // group's own source.
        channels[i].Init(static_cast<uint32_t>(-1));
    }
    mixBlock = static_cast<uint8_t*>(malloc(ogg_sync_group_detail::kMixBlockBytes));
    // Rounds up to a multiple of 128: address 1000 becomes 1024, and 1024 stays. mixBlock keeps
    // the address from malloc, which free needs.
    const uintptr_t at = (reinterpret_cast<uintptr_t>(mixBlock) + 127) & ~static_cast<uintptr_t>(127);
    halves[0] = reinterpret_cast<uint8_t*>(at);
    halves[1] = halves[0] + OGG_HALF_BYTES;
    alGenSources(1, &source);
    // Silent until the first play request has queued both buffers and raises the gain to 1.
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcei(source, AL_DISTANCE_MODEL, AL_NONE);
    alSourcei(source, AL_SOURCE_UNPANNED, 1);
    alGenBuffers(2, buffers);
    halfIndex = 0;
    snapshots = new uint8_t[static_cast<size_t>(count)]();
    mutex = new Mutex("OggMutex");
    thread = new Thread();
    thread->stopMutex = new Mutex("TermMutex");
    // Set before the start, so it cannot overwrite the 0 that Loop stores when it ends.
    running.store(1);
    if (!thread->Start(&OggSyncThread::Loop, this, 0)) {
        g_pDebugConsole->Output("Error %d creating ogg thread\n", thread->error);
        running.store(0);
        delete thread->stopMutex;
        delete thread;
        thread = nullptr;
        alDeleteBuffers(2, buffers);
        alDeleteSources(1, &source);
        for (int32_t i = 0; i < count; ++i) channels[i].Free();
        delete[] channels;
        channels = nullptr;
        channelCount = 0;
        delete[] snapshots;
        snapshots = nullptr;
        free(mixBlock);
        mixBlock = nullptr;
        delete mutex;
        mutex = nullptr;
        return false;
    }
    initialised = 1;
    return true;
}

// Queues the sound on the next channel; the stream is opened later, when Pass meets a play
// request. The count rises even when the group is full, so a result of channelCount or more means
// the sound was not taken: with 4 channels the fifth call returns 4.
int32_t OggSyncThread::AddSound(CAudioSound* sound, bool loopSound, uint32_t mask, float startSeconds) {
    if (!initialised) return added;
    mutex->Lock();
    const int32_t channel = added++;
    if (channel >= channelCount) {
        mutex->Unlock();
        g_pDebugConsole->Output("Too many sounds added to sync group, not adding this one.\n");
        return channel;
    }
    channels[channel].QueueStart(sound, loopSound, mask, startSeconds);
    mutex->Unlock();
    return channel;
}

// Leaves before touching the mutex when the group is not initialised, as there may be none. The
// body must not return, or the mutex would stay locked. The last line has no semicolon because the
// use supplies it.
#define SYNC_LOCKED(body)   \
    if (!initialised) return; \
    mutex->Lock();            \
    body;                     \
    mutex->Unlock()

// Sets the request for the thread and the flag for IsPlaying together, so the group counts as
// playing before the thread has acted. A group with no sounds ignores the call.
void OggSyncThread::Play() { SYNC_LOCKED(if (added > 0) playRequest = playing = 1); }
void OggSyncThread::Stop() { SYNC_LOCKED(stopRequest = 1; playing = 0); }
void OggSyncThread::Pause() { SYNC_LOCKED(pauseRequest = 1); }
void OggSyncThread::Resume() { SYNC_LOCKED(resumeRequest = 1); }
#undef SYNC_LOCKED

bool OggSyncThread::IsPlaying() {
    if (!initialised) return false;
    mutex->Lock();
    // Pause leaves this flag set, so a paused group still answers true.
    const bool p = playing != 0;
    mutex->Unlock();
    return p;
}

// Meant to be polled from outside the thread: it prints what the thread logged and tells whether
// the thread gave up, which Pass signals when a stream cannot be opened.
bool OggSyncThread::FlushAndQuit() {
    if (!initialised) return false;
    FlushErrors(index);
    return quit.load() != 0;
}

void OggSyncThread::Shutdown() {
    if (!initialised) return;
    mutex->Lock();
    stop.store(1);
    mutex->Unlock();
    // Everything below is used by the loop until it ends, so nothing may be freed before the join.
    // The loop also empties the source on its way out, which leaves the buffers free to delete.
    thread->Join();
    // Flushed after the join to catch the thread's last messages, and before the mutex it locks is
    // deleted.
    FlushErrors(index, false);
    delete thread->stopMutex;
    delete thread;
    thread = nullptr;
    if (mixBlock) {
        alDeleteBuffers(2, buffers);
        alDeleteSources(1, &source);
    }
    for (int32_t i = 0; i < channelCount; ++i) channels[i].Free();
    delete[] channels;
    channels = nullptr;
    delete[] snapshots;
    snapshots = nullptr;
    free(mixBlock);
    mixBlock = nullptr;
    delete mutex;
    mutex = nullptr;
    initialised = 0;
}

// Takes the mutex itself for inUse, which QueueStart sets from other threads, so it is called with
// the mutex free. Once inUse is 0, MixAll passes over the channel.
void OggSyncThread::CloseChannel(SOggChannel& c) {
    c.Close();
    c.state = 0;
    c.buffersPlayed = 0;
    mutex->Lock();
    c.inUse = 0;
    mutex->Unlock();
}

// AL gives back only buffers that are done, so the source has to be stopped first, as both callers
// do.
void OggSyncThread::UnqueueAll() {
    int32_t queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    for (int32_t i = 0; i < queued; ++i) {
        uint32_t b = 0;
        alSourceUnqueueBuffers(source, 1, &b);
    }
}

// Adds every audible stream to the current half. The caller must have cleared that half and set
// mixedPosition to its first frame.
void OggSyncThread::MixAll(int32_t count) {
    int16_t* out = Half(halfIndex);
    for (int32_t i = 0; i < count && i < channelCount; ++i) {
        SOggChannel& c = channels[i];
        // A stream of no known length (empty or unreadable) has no place in
        // the group's time line: it is left out.
        if (c.loopLength <= 0) continue;
        // The place in a stream follows from the group's position alone, which keeps streams of
        // different lengths in step: at group frame 100000, a stream of 44100 frames is at 11800.
        const int64_t target = mixedPosition % c.loopLength;
        const float soundGain = c.sound ? c.sound->gain : 0.0f;
        // A silent stream is not decoded at all and finds its place again from the group position
        // when it gets louder. Both gains are tested, so a stream just turned down still gets the
        // half that fades it out.
        if (c.gain < 0.01f && soundGain < 0.01f) continue;
        mutex->Lock();
        const bool used = c.inUse != 0;
        mutex->Unlock();
        if (!used) continue;
        ++c.buffersPlayed;
        const uint32_t stateBefore = c.state;
        // Seeks only when the decoder is elsewhere, since a stream mixed without a break already
        // stands at the target.
        if (c.decoderOpen && ov_pcm_tell(&c.decoder) != target) ov_pcm_seek(&c.decoder, target);
        const int32_t n = c.DecodeAndMix(this, out, loop != 0);
        if (n < 1 || stateBefore == 3) CloseChannel(c);
    }
}

// One round of the group: take the requests, then start, stop, refill, and pause or resume. It
// returns false only when told to leave.
bool OggSyncThread::Pass() {
    using ogg_sync_group_detail::SourceState;
    mutex->Lock();
    const bool leave = quit.load() || stop.load();
    const uint8_t play = playRequest, halt = stopRequest, pause = pauseRequest, resume = resumeRequest;
    // Read and cleared under one lock, so a request made during this pass waits for the next one
    // and is not lost.
    playRequest = stopRequest = pauseRequest = resumeRequest = 0;
    for (int32_t i = 0; i < channelCount; ++i) {
        SOggChannel& c = channels[i];
        snapshots[i] = c.command;
        c.command = 0;
        c.startMilliseconds = static_cast<int32_t>(c.startSeconds * 1000.0f);
    }
    mutex->Unlock();
    if (leave) return false;
    const int32_t st = SourceState(source);
    if (play) {
        if (st == AL_PLAYING) {
            LogError("OggSyncThread already playing, ignoring new play request\n");
            return true;
        }
        memset(halves[0], 0, 2 * OGG_HALF_BYTES);
        mixedPosition = 0;
        mutex->Lock();
        sounds = 0;
        for (int32_t i = 0; i < channelCount; ++i)
            if (channels[i].pendingSound) {
                // Ends as the highest used index plus one, so the loops below may still meet
                // channels without a sound.
                sounds = i + 1;
                channels[i].sound = channels[i].pendingSound;
            }
        mutex->Unlock();
        halfIndex = 0;
        for (int32_t i = 0; i < sounds; ++i) {
            SOggChannel& c = channels[i];
            c.gain = c.sound ? c.sound->gain : 1.0f;
            if (c.sound == nullptr) continue;
            if (!c.Open(this)) {
                LogError("failed to open stream file!");
                mutex->Lock();
                quit.store(1);
                mutex->Unlock();
                // Returns true although the group is finished; the next pass sees quit and leaves.
                return true;
            }
            c.state = 2;
            c.buffersPlayed = 0;
            c.loopLength = ov_pcm_total(&c.decoder, -1);
            c.halfIndex = 0;
            // Every stream begins at frame 0, so the first half is mixed here without a seek. The
            // gain already equals the sound's, so this half has no ramp.
            if (c.sound->gain >= 0.01f && c.DecodeAndMix(this, Half(0), true) < 1) CloseChannel(c);
        }
        const SOggChannel& first = channels[0];
        // The first channel decides the format and rate of the whole mix. Nothing is converted, so
        // the other streams need the same channel count and rate.
        const int32_t ch = first.sound && first.infoChannels > 0 ? first.OutChannels() : 2;
        format = ch == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        rate = first.sound && first.infoRate > 0 ? first.infoRate : 44100;
        framesPerHalf = OGG_HALF_BYTES / (ch * 2);
        alBufferData(buffers[0], format, halves[0], OGG_HALF_BYTES, rate);
        // Must move on before MixAll, which places the second half by it.
        mixedPosition += framesPerHalf;
        nextPosition = mixedPosition;
        halfIndex = 1;
        memset(halves[1], 0, OGG_HALF_BYTES);
        MixAll(sounds);
        alBufferData(buffers[1], format, halves[1], OGG_HALF_BYTES, rate);
        mixedPosition += framesPerHalf;
        alSourceQueueBuffers(source, 2, buffers);
        nextPosition = mixedPosition;
        alSourcePlay(source);
        alSourcef(source, AL_GAIN, 1.0f);
        halfIndex = 0;
    }
    if (halt) {
        alSourceStop(source);
        UnqueueAll();
        // Without this, the stopped source would look like one that ran dry, and the block below
        // would refill and restart it.
        sounds = 0;
    }
    // Asked again, because the play and stop requests above may have changed the state.
    const int32_t now = SourceState(source);
    if (now == AL_PLAYING || (now == AL_STOPPED && sounds > 0)) {
        const bool dry = now == AL_STOPPED;
        int32_t processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        for (int32_t k = 0; k < processed; ++k) {
            uint32_t b = 0;
            alSourceUnqueueBuffers(source, 1, &b);
            nextPosition = mixedPosition + framesPerHalf;
            memset(halves[halfIndex], 0, OGG_HALF_BYTES);
            MixAll(sounds);
            alBufferData(b, format, halves[halfIndex], OGG_HALF_BYTES, rate);
            halfIndex ^= 1;
            // Advanced only after the mix, since MixAll needs the first frame of the half it is
            // filling.
            mixedPosition = nextPosition;
            alSourceQueueBuffers(source, 1, &b);
        }
        // The source had played everything and stopped by itself, so it is started again once its
        // buffers are refilled, and the dropout is counted.
        if (dry) {
            alSourcePlay(source);
            ++fails;
        }
    }
    if (pause && now == AL_PLAYING)
        alSourcePause(source);
    else if (resume && now == AL_PAUSED)
        alSourcePlay(source);
    return true;
}

intptr_t OggSyncThread::Loop(Thread* record) {
    OggSyncThread* g = static_cast<OggSyncThread*>(record->argument);
    for (;;) {
        const int64_t began = Timing_Time();
        const uint8_t suspend = g_OggSuspend.load();
        g->suspended.store(suspend);
        if (suspend) {
            // While suspended no pass is made and requests stay waiting, so stop has to be watched
            // here or Shutdown would wait for ever.
            if (g->stop.load()) break;
        } else if (!g->Pass()) {
            break;
        }
        const int64_t elapsed = static_cast<int64_t>(static_cast<double>(Timing_Time() - began) * 0.001);
        // A clock that went backwards never makes the pass sleep longer.
        if (elapsed < 16) Thread_Sleep(static_cast<int32_t>(16 - (elapsed < 0 ? 0 : elapsed)));
    }
    alSourceStop(g->source);
    g->UnqueueAll();
    for (int32_t i = 0; i < g->channelCount; ++i)
        if (g->channels[i].state != 0) g->CloseChannel(g->channels[i]);
    g->running.store(0);
    return 0;
}
