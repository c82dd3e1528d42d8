// A decoder thread: every 16 ms it takes its channels' commands, starts,
// stops and seeks streams, and refills each playing source's two buffers.
#include <cstring>

#include "audio/al_calls.h"
#include "audio/al_context.h"
#include "audio/al_enums.h"
#include "audio/audio_engine.h"
#include "audio/ogg_audio.h"
#include "base/console.h"
#include "base/mutex.h"
#include "base/thread.h"
#include "base/timing.h"

// Keeps streamed sounds playing by refilling the two buffers of each channel's AL source. Callers
// only leave commands, sounds and start times in a channel under the mutex. TakeCommandsAndPass
// copies them out under the same lock, and Pass then decodes and drives AL without holding it. A
// channel's state is 0 when idle, 1 when playing once, 2 when looping, and 3 when the stream is
// used up but queued sound may remain. Passes come from Loop on the thread, or from RunPass when
// there is none, and a nonzero value here holds them back.
std::atomic<uint8_t> g_OggSuspend{0};

bool COggThread::Init(int32_t first, int32_t stride, int32_t count) {
    // The last channel uses source first + (count - 1) * stride, which must exist: first 1, stride
    // 4 and count 8 reach source 29, so at least 30 are needed.
    if (count < 1 || (count - 1) * stride + first >= g_Audio.sourceCount) return false;
    channels = new SOggChannel[static_cast<size_t>(count)];
    channelCount = count;
    firstChannel = first;
    for (int32_t i = 0; i < count; ++i) {
        channels[i].Reset();
        const int32_t at = first + i * stride;
        channels[i].index = at;
        channels[i].Init(g_Audio.sources[static_cast<size_t>(at)]);
    }
    snapshots = new uint8_t[static_cast<size_t>(count)]();
    mutex = new Mutex("OggMutex");
    quit.store(0);
    // No thread is made in this mode, and the null pointer is what RunPass and Shutdown go by.
    if (ZoOpenAL_SteppedOutput()) {
        // Passes come from the audio engine's step.
        initialised.store(1);
        return true;
    }
    thread = new Thread();
    thread->stopMutex = new Mutex("TermMutex");
    if (!thread->Start(&COggThread::Loop, this, 0)) {
        g_pDebugConsole->Output("Error %d creating ogg thread\n", thread->error);
        FreeParts();
        return false;
    }
    initialised.store(1);
    return true;
}

// Must be called with the owner's mutex held. It replaces a command not yet taken, so the latest
// start wins, and a start of 0 seconds or less begins at the front without a seek.
void SOggChannel::QueueStart(CAudioSound* s, bool loop, uint32_t mask, float seconds) {
    command = loop ? (OGG_CMD_START | OGG_CMD_LOOP) : OGG_CMD_START;
    if (seconds > 0.0f) command |= OGG_CMD_POSITION;
    startSeconds = seconds > 0.0f ? seconds : 0.0f;
    listenerMask = mask;
    pendingSound = s;
    // Set at once, so the slot counts as taken before the thread has opened anything.
    inUse = 1;
    buffersPlayed = 0;
}

void COggThread::Play(int32_t slot, CAudioSound* sound, bool loop, uint32_t mask, float startSeconds) {
    mutex->Lock();
    channels[slot].QueueStart(sound, loop, mask, startSeconds);
    mutex->Unlock();
}

void COggThread::Stop(int32_t slot) {
    mutex->Lock();
    // Replaces the whole command, so a start still waiting is dropped. The slot stays in use until
    // the pass has stopped the source.
    channels[slot].command = OGG_CMD_STOP;
    mutex->Unlock();
}

void COggThread::Seek(int32_t slot, float seconds) {
    mutex->Lock();
    // Added to the command, so a start that is still waiting keeps its flags and begins at the new
    // position.
    channels[slot].command |= OGG_CMD_POSITION;
    channels[slot].startSeconds = seconds;
    mutex->Unlock();
}

void COggThread::SetStartPaused(int32_t slot, bool on) {
    mutex->Lock();
    uint8_t& cmd = channels[slot].command;
    // Changes only a start that has not been taken yet; for a stream already running this does
    // nothing.
    if (cmd & OGG_CMD_START) cmd = on ? (cmd | OGG_CMD_PAUSED) : (cmd & ~OGG_CMD_PAUSED);
    mutex->Unlock();
}

bool COggThread::InUse(int32_t slot) {
    mutex->Lock();
    const bool used = channels[slot].inUse != 0;
    mutex->Unlock();
    return used;
}

int32_t COggThread::UsersOf(const CAudioSound* sound) {
    int32_t n = 0;
    mutex->Lock();
    for (int32_t i = 0; i < channelCount; ++i)
        if (channels[i].sound == sound || channels[i].pendingSound == sound) n += channels[i].inUse;
    mutex->Unlock();
    return n;
}

// With a thread, Loop ends the channels on its way out and the join waits for that. Without one,
// they are ended here. Either way the sources are emptied before FreeParts deletes the buffers.
void COggThread::Shutdown() {
    if (!initialised.load()) return;
    mutex->Lock();
    quit.store(1);
    mutex->Unlock();
    if (thread != nullptr) {
        thread->Join();
    } else {
        for (int32_t i = 0; i < channelCount; ++i) EndChannel(channels[i], true);
    }
    FreeParts();
    initialised.store(0);
}

// Also serves Init when the thread did not start, so it copes with one that never ran. A running
// thread must be joined first.
void COggThread::FreeParts() {
    if (thread != nullptr) delete thread->stopMutex;
    delete thread;
    thread = nullptr;
    for (int32_t i = 0; i < channelCount; ++i) channels[i].Free();
    delete[] channels;
    channels = nullptr;
    delete[] snapshots;
    snapshots = nullptr;
    delete mutex;
    mutex = nullptr;
    channelCount = 0;
}

void COggThread::MarkUnused(SOggChannel& c) {
    mutex->Lock();
    c.inUse = 0;
    mutex->Unlock();
}

namespace ogg_thread_detail {

void UnqueueAll(uint32_t source) {
    int32_t queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    // Works only on a stopped source, as AL keeps buffers that are still waiting to play.
    for (int32_t i = 0; i < queued; ++i) {
        uint32_t b = 0;
        alSourceUnqueueBuffers(source, 1, &b);
    }
}

int32_t SourceState(uint32_t source) {
    int32_t st = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &st);
    return st;
}

// Fills both buffers from the current position and queues them; false when
// the first fill gave nothing.
bool FillAndQueue(COggThread* t, SOggChannel& c, bool loop) {
    c.halfIndex = 0;
    if (c.FillBuffer(t, c.buffers[0], loop) < 1) return false;
    const int32_t second = c.FillBuffer(t, c.buffers[1], loop);
    // A sound short enough to fit in one half queues only the first buffer.
    alSourceQueueBuffers(c.source, second < 1 ? 1 : 2, c.buffers);
    return true;
}

}  // namespace ogg_thread_detail

// Stops the source before emptying its queue, and closes the decoder after that. markUnused is
// false when a start or the caller settles the slot itself, so it does not look free in between.
void COggThread::EndChannel(SOggChannel& c, bool markUnused) {
    using namespace ogg_thread_detail;
    if (c.state != 0) {
        alSourceStop(c.source);
        UnqueueAll(c.source);
        c.Close();
        c.state = 0;
        c.buffersPlayed = 0;
    }
    if (markUnused) MarkUnused(c);
}

void COggThread::Pass() {
    using namespace ogg_thread_detail;
    for (int32_t i = 0; i < channelCount; ++i) {
        SOggChannel& c = channels[i];
        const uint8_t cmd = snapshots[i];
        if (cmd == 0 && c.state == 0) continue;
        // Stop (an explicit stop, or the old stream under a new start).
        if (cmd == OGG_CMD_STOP || (cmd & OGG_CMD_START)) {
            // The slot is kept in use here, because QueueStart has already claimed it for the new
            // sound.
            EndChannel(c, false);
            if (cmd == OGG_CMD_STOP) MarkUnused(c);
        }
        if (cmd & OGG_CMD_START) {
            const int32_t startMs = (cmd & OGG_CMD_POSITION) ? c.startMilliseconds : 0;
            if (!c.Open(this)) {
                MarkUnused(c);
                continue;
            }
            c.state = (cmd & OGG_CMD_LOOP) ? 2 : 1;
            c.buffersPlayed = 0;
            // A source with a buffer attached directly cannot take a queue, so the old one is
            // detached first.
            alSourcei(c.source, AL_BUFFER, 0);
            int32_t err = alGetError();
            if (err != 0) LogError("AL Error %x detaching buffer", err);
            // The decoder does the looping. A looping source would never report a buffer as
            // processed, and nothing would be refilled.
            alSourcei(c.source, AL_LOOPING, 0);
            err = alGetError();
            if (err != 0) LogError("AL Error %x set looping to false", err);
            if (startMs > 0) ov_time_seek(&c.decoder, startMs);
            if (!FillAndQueue(this, c, c.state == 2)) {
                EndChannel(c, true);
                continue;
            }
            alListenerMask(c.listenerMask);
            alSourcePlay(c.source);
            // A start asked for while paused begins paused.
            if (cmd & OGG_CMD_PAUSED) alSourcePause(c.source);
        } else if ((cmd & OGG_CMD_POSITION) && c.state != 0) {
            // Remembered because the stop below loses it; a paused stream must be paused again
            // after the seek.
            const int32_t before = SourceState(c.source);
            alSourceStop(c.source);
            UnqueueAll(c.source);
            c.buffersPlayed = 0;
            ov_time_seek(&c.decoder, c.startMilliseconds);
            if (!FillAndQueue(this, c, c.state == 2)) {
                EndChannel(c, true);
                continue;
            }
            alSourcePlay(c.source);
            alSourcef(c.source, AL_SAMPLE_OFFSET, 0.0f);
            if (before == AL_PAUSED) alSourcePause(c.source);
        }
        if (c.state == 0) continue;
        int32_t processed = 0;
        alGetSourcei(c.source, AL_BUFFERS_PROCESSED, &processed);
        for (int32_t k = 0; k < processed; ++k) {
            uint32_t b = 0;
            alSourceUnqueueBuffers(c.source, 1, &b);
            ++c.buffersPlayed;
            // Once a fill gives nothing the state becomes 3, and the buffers that come back later
            // are left out of the queue.
            if (c.state != 3 && c.FillBuffer(this, b, c.state == 2) > 0)
                alSourceQueueBuffers(c.source, 1, &b);
            else
                c.state = 3;
        }
        // In state 3 a stop means the last sound has been heard, so the channel ends. In the other
        // states the decoder was late; the buffers were refilled above and playing can go on.
        if (SourceState(c.source) == AL_STOPPED) {
            if (c.state == 3)
                EndChannel(c, true);
            else
                alSourcePlay(c.source);  // ran dry
        }
    }
}

// Takes the channels' commands and makes one pass; false once asked to quit.
bool COggThread::TakeCommandsAndPass() {
    const uint8_t suspend = g_OggSuspend.load();
    suspended.store(suspend);
    // While suspended the commands stay in the channels for a later pass, and only quit is obeyed.
    if (suspend) return quit.load() == 0;
    mutex->Lock();
    for (int32_t i = 0; i < channelCount; ++i) {
        SOggChannel& c = channels[i];
        snapshots[i] = c.command;
        c.command = 0;
        // Taken over under the lock together with the command, so Pass works with one matching set
        // even if Play is called meanwhile.
        c.sound = c.pendingSound;
        c.startMilliseconds = static_cast<int32_t>(c.startSeconds * 1000.0f);
    }
    const bool leave = quit.load() != 0;
    mutex->Unlock();
    if (leave) return false;
    Pass();
    return true;
}

void COggThread::RunPass() {
    if (initialised.load() && thread == nullptr) TakeCommandsAndPass();
}

intptr_t COggThread::Loop(Thread* record) {
    COggThread* t = static_cast<COggThread*>(record->argument);
    for (;;) {
        const int64_t began = Timing_Time();
        if (!t->TakeCommandsAndPass()) break;
        const int64_t elapsed = static_cast<int64_t>(static_cast<double>(Timing_Time() - began) * 0.001);
        // A clock that went backwards never makes the pass sleep longer.
        if (elapsed < 16) Thread_Sleep(static_cast<int32_t>(16 - (elapsed < 0 ? 0 : elapsed)));
    }
    // The channels are ended on this thread, so their sources are silent and empty by the time the
    // join in Shutdown returns.
    for (int32_t i = 0; i < t->channelCount; ++i) t->EndChannel(t->channels[i], true);
    return 0;
}
