// The Ogg manager: channel c is served by decoder thread c mod 4 (started at
// the first use of one of its channels), the sync-group table, the per-tick
// update, suspension and the sync-group overlay.
#include "audio/ogg_audio.h"

#include <cstdio>

#include "audio/al_calls.h"
#include "audio/al_debug_draw.h"
#include "audio/al_enums.h"
#include "audio/audio_engine.h"
#include "base/console.h"
#include "base/mutex.h"
#include "base/thread.h"

COggAudio g_OggAudio;

// Can be called again: the old decoder threads are shut down first, while existing sync groups are
// kept. Only the thread objects are made here; ThreadFor starts each one when a channel of it is
// first needed.
void COggAudio::Init(int32_t threadsWanted, int32_t channels) {
    for (COggThread* t : threads) {
        t->Shutdown();
        delete t;
    }
    threads.clear();
    threadCount = threadsWanted > 0 ? threadsWanted : 1;
    // Rounded down to a multiple of the thread count, so every thread gets equally many slots: 130
    // channels on 4 threads become 128, 32 each.
    channelCount = channels / threadCount * threadCount;
    for (int32_t t = 0; t < threadCount; ++t) threads.push_back(new COggThread());
    if (groups.empty()) groups.assign(8, nullptr);
}

// Finds the thread and slot of a channel: with 4 threads, channel 9 is slot 2 of thread 1. Null
// means a negative channel, no Init yet, a thread that failed to start or a slot past the thread's
// channels; callers must test for it before using the slot.
COggThread* COggAudio::ThreadFor(int32_t c, int32_t* slot) {
    if (c < 0 || threads.empty()) return nullptr;
    const int32_t t = c % threadCount;
    *slot = c / threadCount;
    COggThread* thread = threads[static_cast<size_t>(t)];
    if (!thread->initialised.load() && !thread->Init(t, threadCount, channelCount / threadCount)) return nullptr;
    if (*slot >= thread->channelCount) return nullptr;
    return thread;
}

// Hands the sound to a sync group when syncGroup is 0 or above, and then c is not used; otherwise
// queues it on the thread of c. The result for a channel is the slot within its thread, so channel
// 9 of 4 threads returns 2.
int32_t COggAudio::PlaySound(int32_t c, CAudioSound* sound, bool loop, uint32_t listenerMask, int32_t syncGroup,
                             float startSeconds) {
    if (sound == nullptr) return -1;
    if (sound->fileStream && sound->resolvedPath.empty()) {
        g_pDebugConsole->Output("COggAudio::PlaySound- could not find audio file for sound %s\n",
                                sound->fileName.c_str());
        return -1;
    }
    if (syncGroup >= 0) {
        OggSyncThread* g = Group(syncGroup);
        // An unknown group number gives 0, not -1.
        return g ? g->AddSound(sound, loop, listenerMask, startSeconds) : 0;
    }
    int32_t slot = 0;
    COggThread* t = ThreadFor(c, &slot);
    if (t == nullptr) return -1;
    t->Play(slot, sound, loop, listenerMask, startSeconds);
    return slot;
}

void COggAudio::StopSound(int32_t c) {
    int32_t slot = 0;
    if (COggThread* t = ThreadFor(c, &slot)) t->Stop(slot);
}

void COggAudio::SeekSound(int32_t c, float seconds) {
    int32_t slot = 0;
    if (COggThread* t = ThreadFor(c, &slot)) t->Seek(slot, seconds);
}

namespace ogg_audio_detail {
int32_t SourceState(uint32_t source) {
    int32_t st = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &st);
    return st;
}
}  // namespace ogg_audio_detail

// Only a playing source can be paused directly. In any other state, such as a start still waiting
// for the decoder, the wish is left with the thread as a start-paused mark.
void COggAudio::PauseSound(int32_t c) {
    int32_t slot = 0;
    COggThread* t = ThreadFor(c, &slot);
    if (t == nullptr) return;
    const uint32_t source = t->channels[slot].source;
    const int32_t st = ogg_audio_detail::SourceState(source);
    if (st == AL_PAUSED) return;
    if (st == AL_PLAYING)
        alSourcePause(source);
    else
        t->SetStartPaused(slot, true);
}

// Mirror of PauseSound: a paused source plays on, and a source that is neither playing nor paused
// has its start-paused mark taken back.
void COggAudio::ResumeSound(int32_t c) {
    int32_t slot = 0;
    COggThread* t = ThreadFor(c, &slot);
    if (t == nullptr) return;
    const uint32_t source = t->channels[slot].source;
    const int32_t st = ogg_audio_detail::SourceState(source);
    if (st == AL_PLAYING) return;
    if (st == AL_PAUSED)
        alSourcePlay(source);
    else
        t->SetStartPaused(slot, false);
}

// Looks a channel up without starting a decoder, unlike ThreadFor, so a thread not yet started
// gives null.
SOggChannel* COggAudio::GetChannel(int32_t c, int32_t syncGroup) {
    if (syncGroup >= 0) {
        OggSyncThread* g = Group(syncGroup);
        if (g == nullptr || !g->initialised) return nullptr;
        // Group channels are filled in the order sounds were added, so the one wanted is found by
        // its index and not by position.
        for (int32_t i = 0; i < g->added && i < g->channelCount; ++i)
            if (g->channels[i].index == c) return &g->channels[i];
        return nullptr;
    }
    if (c < 0 || threads.empty()) return nullptr;
    COggThread* t = threads[static_cast<size_t>(c % threadCount)];
    const int32_t slot = c / threadCount;
    if (!t->initialised.load() || slot >= t->channelCount) return nullptr;
    return &t->channels[slot];
}

// Raises the flag that the Ogg threads read at each pass, then waits until every started decoder
// thread reports itself suspended. Threads not yet started are skipped, as they would never
// answer.
void COggAudio::Suspend() {
    g_OggSuspend.store(1);
    for (COggThread* t : threads) {
        if (!t->initialised.load()) continue;
        while (!t->suspended.load()) {
            // The pass has to be run here for the flag to be noticed; just sleeping would wait for
            // ever.
            if (t->thread == nullptr) t->RunPass();  // stepped: no thread to wait for
            else Thread_Sleep(1);
        }
        g_pDebugConsole->Output("Ogg thread %d suspended\n", t->firstChannel);
    }
}

// Only lowers the flag and does not wait; the threads notice it at their next pass.
void COggAudio::Resume() { g_OggSuspend.store(0); }

void COggAudio::StepThreads() {
    for (COggThread* t : threads) t->RunPass();
}

// Runs on the main thread, which does the printing, voice ending and deleting that the decoder
// threads leave to it.
void COggAudio::Update(std::vector<CAudioVoice*>& voices) {
    for (COggThread* t : threads) {
        if (!t->initialised.load()) continue;
        t->FlushErrors(t->firstChannel);
        for (int32_t i = 0; i < t->channelCount; ++i) {
            const int32_t index = t->channels[i].index;
            if (index < 0 || index >= static_cast<int32_t>(voices.size())) break;
            CAudioVoice* v = voices[static_cast<size_t>(index)];
            // A streamed voice still marked active whose slot is no longer in use has played out
            // or been stopped.
            if (v->active && v->streamed && !t->InUse(i)) Audio_EndVoice(v);
        }
    }
    std::vector<CAudioSound*>& streams = g_Audio.streams;
    // A destroyed stream is deleted only once no started decoder thread uses it; until then it is
    // tried again at each Update. Its place is set to null, not erased, so the other streams keep
    // their positions.
    for (size_t k = streams.size(); k-- > 0;) {
        CAudioSound* s = streams[k];
        if (s == nullptr || !s->destroyed) continue;
        int32_t users = 0;
        for (COggThread* t : threads)
            if (t->initialised.load()) users += t->UsersOf(s);
        if (users != 0) continue;
        Audio_FreeSoundRecord(s);
        delete s;
        streams[k] = nullptr;
    }
    for (size_t g = 0; g < groups.size(); ++g)
        if (groups[g] && groups[g]->FlushAndQuit()) DestroySyncGroup(static_cast<int32_t>(g));
}

// Leaves no threads and only empty group places, so a second call finds nothing to do.
void COggAudio::Shutdown() {
    for (COggThread* t : threads) {
        t->Shutdown();
        delete t;
    }
    threads.clear();
    for (size_t g = 0; g < groups.size(); ++g)
        if (groups[g]) DestroySyncGroup(static_cast<int32_t>(g));
}

// ---- sync groups ----

OggSyncThread* COggAudio::Group(int32_t g) {
    // A number in range can still give null, since a destroyed group leaves an empty place.
    if (g < 0 || g >= static_cast<int32_t>(groups.size())) return nullptr;
    return groups[static_cast<size_t>(g)];
}

// Takes the first empty place and returns its index as the group number. When all 8 are taken the
// table grows to 16, and the new group is number 8.
int32_t COggAudio::CreateSyncGroup(bool loop) {
    size_t slot = 0;
    while (slot < groups.size() && groups[slot] != nullptr) ++slot;
    if (slot == groups.size()) groups.resize(groups.size() + 8, nullptr);
    OggSyncThread* g = new OggSyncThread();
    g->loop = loop ? 1 : 0;
    groups[slot] = g;
    const int32_t perThread = threadCount > 0 ? channelCount / threadCount : 0;
    // The group gets as many channels as one decoder thread has, or 32 when no channels are set
    // up.
    g->Init(static_cast<int32_t>(slot), threadCount, perThread > 0 ? perThread : 32, true);
    return static_cast<int32_t>(slot);
}

void COggAudio::DestroySyncGroup(int32_t g) {
    OggSyncThread* group = Group(g);
    if (group == nullptr) return;
    // Shutdown comes before the delete, so the group's own thread is done with the object.
    group->Shutdown();
    delete group;
    // The empty place can be used again, and the other groups keep their numbers.
    groups[static_cast<size_t>(g)] = nullptr;
}

// Like the four calls after it, accepts a number without a group: nothing happens, and
// IsSyncGroupPlaying answers false.
void COggAudio::PlaySyncGroup(int32_t g) {
    if (OggSyncThread* group = Group(g)) group->Play();
}
void COggAudio::StopSyncGroup(int32_t g) {
    if (OggSyncThread* group = Group(g)) group->Stop();
}
void COggAudio::PauseSyncGroup(int32_t g) {
    if (OggSyncThread* group = Group(g)) group->Pause();
}
void COggAudio::ResumeSyncGroup(int32_t g) {
    if (OggSyncThread* group = Group(g)) group->Resume();
}
bool COggAudio::IsSyncGroupPlaying(int32_t g) {
    OggSyncThread* group = Group(g);
    return group != nullptr && group->IsPlaying();
}

// Position in seconds, or -1 without a ready group: the source's sample offset plus nextPosition,
// divided by the rate. An offset of 2050 and a nextPosition of 42050 at 44100 Hz give 1.0.
float COggAudio::GetSyncGroupTrackPos(int32_t g) {
    OggSyncThread* group = Group(g);
    if (group == nullptr || !group->initialised) return -1.0f;
    int32_t offset = 0;
    alGetSourcei(group->source, AL_SAMPLE_OFFSET, &offset);
    // The lock covers just the copy of the pointer, so the group's thread is not held up while
    // EnsureStreamInfo reads a file.
    group->mutex->Lock();
    CAudioSound* first = group->channels[0].pendingSound;
    group->mutex->Unlock();
    // Used when the first channel has no sound or its rate cannot be read; it also keeps the
    // divisor above 0.
    float rate = 44100.0f;
    if (first) {
        if (first->sampleRate < 1) EnsureStreamInfo(first);
        if (first->sampleRate >= 1) rate = static_cast<float>(first->sampleRate);
    }
    return static_cast<float>(offset + group->nextPosition) / rate;
}

void COggAudio::DebugDraw(const AudioDebugDrawer& d) {
    if (debugGroup == -1 || d.text == nullptr) return;
    int32_t inUse = 0;
    for (OggSyncThread* g : groups) inUse += g != nullptr;
    char line[512];
    OggSyncThread* g = Group(debugGroup);
    if (g == nullptr || !g->initialised || g->added == 0) {
        snprintf(line, sizeof line, "Audio Sync Count %d", inUse);
        d.text(10, 100, line, 0xFF000000u, 0xFFFFFFFFu);
        return;
    }
    snprintf(line, sizeof line, "Audio Sync Count %d Debug %d, %d channels, %d fails", inUse, debugGroup, g->added,
             static_cast<int32_t>(g->fails));
    d.text(10, 100, line, 0xFF000000u, 0xFFFFFFFFu);
    int32_t queued = 0, offset = 0, st = AL_INITIAL;
    alGetSourcei(g->source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(g->source, AL_SAMPLE_OFFSET, &offset);
    alGetSourcei(g->source, AL_SOURCE_STATE, &st);
    const int32_t outChannels = g->format == AL_FORMAT_MONO16 ? 1 : 2;
    if (d.rectangle) {
        for (int32_t k = 0; k < queued; ++k) d.rectangle(10.0f + 105.0f * k, 128, 100, 14, 0xFFFFFFFFu);
        // The marker moves over a box as its buffer plays: a stereo offset of 4096 gives 2 x
        // 0.01220703125 x 4096 = 100, the width of one box.
        if (queued > 0)
            d.rectangle(10.0f + outChannels * 0.01220703125f * static_cast<float>(offset), 128, 1, 14, 0xFF0000FFu);
    }
    snprintf(line, sizeof line, "%d buffers queued", queued);
    d.text(10, 128, line, 0xFF000000u, 0xFFFFFFFFu);
    const bool live = st == AL_PLAYING || st == AL_PAUSED || st == AL_STOPPED;
    for (int32_t i = 0; i < g->added && i < g->channelCount; ++i) {
        SOggChannel& c = g->channels[i];
        const CAudioSound* s = c.sound;
        // The decoder is asked only when it is open and the source has been started; otherwise 0
        // is shown.
        const int64_t total = live && c.decoderOpen ? ov_pcm_total(&c.decoder, -1) : 0;
        // Place within the channel's own loop: a mixedPosition of 100000 with a loopLength of
        // 44100 shows 11800. The test avoids a division by 0.
        const int64_t where = c.loopLength > 0 ? g->mixedPosition % c.loopLength : 0;
        snprintf(line, sizeof line, "Channel %d : %s : %lld bytes %d channels %d hz synclen %lld (%lld)", i,
                 s ? s->fileName.c_str() : "NULL", static_cast<long long>(total), s ? c.OutChannels() : 1,
                 s ? c.infoRate : 44100, static_cast<long long>(c.loopLength), static_cast<long long>(where));
        // The gain decides the colour only while the source plays, as the three states below
        // overrule it.
        uint32_t colour = s && s->gain > 0.01f ? 0xFF00FF00u : 0xFF0000FFu;
        if (st == AL_INITIAL) colour = 0xFF00FFFFu;
        if (st == AL_PAUSED) colour = 0xFFFF0000u;
        if (st == AL_STOPPED) colour = 0xFFFF00FFu;
        d.text(10, 156.0f + 14.0f * i, line, 0xFF000000u, colour);
    }
}
