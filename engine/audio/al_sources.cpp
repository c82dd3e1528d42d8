// Source calls of the audio layer: life cycle, play state, queues and
// parameters.
#include <cmath>

#include "audio/al_enums.h"
#include "audio/al_calls.h"
#include "audio/al_context.h"

namespace {
// Changes and reports the sources of the current context. Each public call holds an
// ALCurrentContextLock for its whole length, does nothing without a context, and looks its sources
// up by id. The calls produce no sound themselves: they set state, positions, queues and
// parameters that the mixer works from. Play and Pause share the fade fields, so whether a play
// continues or starts over depends on the state the last call left. Rejected values are recorded
// in the context's lastError, while an unknown id is an error only for the queries.
void Play(ALCcontext* context, ALsource* s) {
    // Only a paused source goes on from where it was; playing one that is already playing starts
    // it again from frame 0.
    const bool resume = s->state == AL_PAUSED;
    if (!resume) {
        s->samplePosition = 0;
        s->fraction = 0;
        s->pauseLevel = ALSOURCE_PAUSE_LEVEL_FULL;
        s->pauseTail = 0;
        // Cleared so that a pause arriving before the first mix of this start holds at once,
        // without a fade.
        s->heard = 0;
    }
    s->state = AL_PLAYING;
    s->listenerMask = context->listenerMask;
    s->startTime = g_ZoOpenAL.frameTime.load();
    s->restart = 1;
    s->firstPassCount = 0;
    // A resume with a pause fade rises from where the pause's fall had got
    // to; the start's own fade-in, done or not, goes on as it was.
    if (!resume || !(s->pauseFadeSeconds > 0.0f)) s->fadeInFrames = 0;
}

// A source that has sounded falls to silence over its pause fade (the mixer
// keeps it going that long, then it holds still); one not yet heard since
// its start holds at once and its resume rises from silence.
void Pause(ALsource* s) {
    // A second pause must leave a running fall alone: without this return the next line would set
    // its level to 0 and cut it short.
    if (s->state == AL_PAUSED) return;
    // A heard, playing source keeps its level here, so a pause during a rise falls from the point
    // reached and not from full.
    if (s->state != AL_PLAYING || !s->heard) s->pauseLevel = 0;
    s->state = AL_PAUSED;
}

// A float offset as a frame position, without overflow.
uint32_t ToFrames(double frames) {
    // The negated test also catches NaN. Both bounds are needed because converting a double
    // outside the range of uint32_t is undefined; within it the fraction is dropped, so 1.9
    // becomes 1.
    if (!(frames > 0)) return 0;
    if (frames >= 4294967295.0) return 4294967295u;
    return static_cast<uint32_t>(frames);
}

bool InRange(float v, float lo, float hi) { return v >= lo && v <= hi; }  // false for NaN
}  // namespace

// Deleted records are used before new ones are made, and a record keeps its id for good, so an id
// handed out here can be one that was deleted earlier. A count of 0 or less changes nothing.
void alGenSources(int32_t n, uint32_t* ids) {
    ALCurrentContextLock context;
    if (!context || !ids) return;
    for (int32_t i = 0; i < n; ++i) {
        ALsource* s = context->freeSources;
        if (s) {
            context->freeSources = s->next;  // comes back as it was deleted
        } else {
            s = new ALsource();
            s->id = context->nextSourceId++;
        }
        // A reused record still points into the free list; left so, a walk along the source list
        // would run on into deleted records.
        s->next = nullptr;
        s->prev = context->sourceTail;
        // In an empty list the new source becomes the head as well as the tail.
        if (context->sourceTail) context->sourceTail->next = s; else context->sourceHead = s;
        context->sourceTail = s;
        ids[i] = s->id;
    }
}

// Unlinks the sources and keeps their records for alGenSources instead of freeing them. The last
// one deleted is the first one reused: deleting 3 and then 5 makes the next two ids 5 and 3.
void alDeleteSources(int32_t n, const uint32_t* ids) {
    ALCurrentContextLock context;
    if (!context || !ids) return;
    for (int32_t i = 0; i < n; ++i) {
        ALsource* s = AL_FindSource(context.get(), ids[i]);
        // An unknown id is passed over and the remaining ones are still deleted.
        if (!s) continue;
        if (s->prev) s->prev->next = s->next; else context->sourceHead = s->next;
        if (s->next) s->next->prev = s->prev; else context->sourceTail = s->prev;
        s->prev = nullptr;
        // next now serves the free list, so both neighbours have to be relinked before this line.
        s->next = context->freeSources;
        context->freeSources = s;
    }
}

void alSourcePlay(uint32_t id) {
    ALCurrentContextLock context;
    if (!context) return;
    if (ALsource* s = AL_FindSource(context.get(), id)) Play(context.get(), s);
}

void alSourcePlayv(int32_t n, const uint32_t* ids) {
    ALCurrentContextLock context;
    if (!context || !ids) return;
    for (int32_t i = 0; i < n; ++i)
        if (ALsource* s = AL_FindSource(context.get(), ids[i])) Play(context.get(), s);
}

void alSourcePause(uint32_t id) {
    ALCurrentContextLock context;
    if (!context) return;
    if (ALsource* s = AL_FindSource(context.get(), id)) Pause(s);
}

void alSourceStop(uint32_t id) {
    ALCurrentContextLock context;
    if (!context) return;
    if (ALsource* s = AL_FindSource(context.get(), id)) {
        s->state = AL_STOPPED;
        // Counting the whole queue as processed lets alSourceUnqueueBuffers take it back: with 3
        // queued and 1 processed, up to 3 can be removed after the stop instead of 1.
        s->buffersProcessed = s->buffersQueued;
    }
}

// Appends buffers at the tail, so they come out in the order given. A buffer carries its own queue
// links, so it must be in one queue at most, and there only once.
void alSourceQueueBuffers(uint32_t id, int32_t n, const uint32_t* ids) {
    ALCurrentContextLock context;
    if (!context || !ids) return;
    ALsource* s = AL_FindSource(context.get(), id);
    if (!s) return;
    for (int32_t i = 0; i < n; ++i) {
        ALbuffer* b = ids[i] != 0 ? AL_FindBuffer(context.get(), ids[i]) : nullptr;
        // Id 0 and unknown ids are skipped without an error; the others in the same call are still
        // queued.
        if (!b) continue;
        b->nextQueued = nullptr;
        b->prevQueued = s->queueTail;
        if (s->queueTail) s->queueTail->nextQueued = b; else s->queueHead = b;
        s->queueTail = b;
        ++s->buffersQueued;
    }
    // A source that already has a current buffer keeps it; only one without takes the head of the
    // queue.
    if (!s->buffer) s->buffer = s->queueHead;
}

// Removes the n oldest buffers and reports their ids, or removes none. With 7, 8 and 9 queued and
// 2 processed, n = 2 writes 7 and 8 and leaves 9 as the head, with 1 queued and 0 processed.
void alSourceUnqueueBuffers(uint32_t id, int32_t n, uint32_t* ids) {
    ALCurrentContextLock context;
    if (!context) return;
    ALsource* s = AL_FindSource(context.get(), id);
    if (!s || n <= 0) return;
    // n is above 0 by now, so the cast cannot turn a negative count into a huge one. Asking for
    // more than is processed changes nothing but the error.
    if (static_cast<uint32_t>(n) > s->buffersProcessed || !ids) {
        context->lastError = AL_INVALID_VALUE;
        return;
    }
    for (int32_t i = 0; i < n && s->queueHead; ++i) {
        ALbuffer* b = s->queueHead;
        ids[i] = b->id;
        s->queueHead = b->nextQueued;
        // Taking the last buffer has to clear the tail too, or the next append would link onto a
        // buffer that has left the queue.
        if (s->queueHead) s->queueHead->prevQueued = nullptr; else s->queueTail = nullptr;
        b->nextQueued = b->prevQueued = nullptr;
        // A removed buffer must not stay the current one; with null here the next
        // alSourceQueueBuffers picks the head again.
        if (s->buffer == b) s->buffer = nullptr;
        --s->buffersQueued;
        --s->buffersProcessed;
    }
}

void alSourcei(uint32_t id, int32_t parameter, int32_t value) {
    ALCurrentContextLock context;
    if (!context) return;
    ALsource* s = AL_FindSource(context.get(), id);
    if (!s) return;
    switch (parameter) {
        case AL_SOURCE_RELATIVE:
        case AL_LOOPING:
            // Switches accept exactly 0 or 1; other values are refused rather than read as true.
            if (value != 0 && value != 1) { context->lastError = AL_INVALID_VALUE; return; }
            (parameter == AL_LOOPING ? s->looping : s->relative) = static_cast<uint8_t>(value);
            return;
        case AL_BUFFER: {
            // The buffer can be changed only while the source is stopped or has not been started,
            // so not during a pause either.
            if (s->state != AL_STOPPED && s->state != AL_INITIAL) { context->lastError = AL_INVALID_VALUE; return; }
            // An unknown id is treated like 0 and takes the buffer off the source.
            ALbuffer* b = value != 0 ? AL_FindBuffer(context.get(), static_cast<uint32_t>(value)) : nullptr;
            if (b) {
                s->buffer = b;
                s->samplePosition = static_cast<uint32_t>(b->loopStart);
            } else {
                s->buffer = nullptr;
                s->buffersProcessed = 0;
                s->samplePosition = 0;
            }
            return;
        }
        // Stored unchecked; Attenuation answers 1.0, so no distance effect, for a model it does
        // not know.
        case AL_DISTANCE_MODEL: s->distanceModel = value; return;
        case AL_SOURCE_UNPANNED: s->unpanned = value != 0; return;
        default: context->lastError = AL_INVALID_ENUM; return;
    }
}

// Works in two steps: the first switch finds the allowed range and refuses unknown parameters, the
// second stores the value. A refused value therefore leaves the source unchanged.
void alSourcef(uint32_t id, int32_t parameter, float value) {
    ALCurrentContextLock context;
    if (!context) return;
    ALsource* s = AL_FindSource(context.get(), id);
    if (!s) return;
    const float kMax = 3.4028235e38f;
    // The range unless a case narrows it: any finite value from 0 up. Infinity lies above kMax and
    // is refused, and so is NaN.
    float lo = 0.0f, hi = kMax;
    switch (parameter) {
        case AL_CONE_INNER_ANGLE: case AL_CONE_OUTER_ANGLE: hi = 360.0f; break;
        case AL_MIN_GAIN: case AL_MAX_GAIN: case AL_CONE_OUTER_GAIN: case AL_DOPPLER_FACTOR: hi = 1.0f; break;
        case AL_PITCH: case AL_GAIN: case AL_REFERENCE_DISTANCE: case AL_ROLLOFF_FACTOR: case AL_MAX_DISTANCE:
        case AL_SEC_OFFSET: case AL_SAMPLE_OFFSET: case AL_BYTE_OFFSET: break;
        case AL_SOURCE_FADE_IN: case AL_SOURCE_PAUSE_FADE: hi = 10.0f; break;
        default: context->lastError = AL_INVALID_ENUM; return;
    }
    if (!InRange(value, lo, hi)) { context->lastError = AL_INVALID_VALUE; return; }
    switch (parameter) {
        case AL_CONE_INNER_ANGLE: s->coneInnerAngle = value; break;
        case AL_CONE_OUTER_ANGLE: s->coneOuterAngle = value; break;
        // Pitch 0 is accepted but stored as 0.001. At equal frequencies that is about 16 of the
        // 16384 parts of a frame per output frame, so the position still moves.
        case AL_PITCH: s->pitch = value < 0.001f ? 0.001f : value; break;
        // Sets the requested gain; a query answers currentGain and can still give the earlier
        // value.
        case AL_GAIN: s->gain = value; break;
        case AL_MIN_GAIN: s->minGain = value; break;
        case AL_MAX_GAIN: s->maxGain = value; break;
        case AL_CONE_OUTER_GAIN: s->coneOuterGain = value; break;
        case AL_DOPPLER_FACTOR: s->dopplerFactor = value; break;
        case AL_REFERENCE_DISTANCE: s->referenceDistance = value; break;
        case AL_ROLLOFF_FACTOR: s->rolloffFactor = value; break;
        case AL_MAX_DISTANCE: s->maxDistance = value; break;
        case AL_SEC_OFFSET:
            // Seconds become frames through the buffer's frequency, so 2.5 s at 44100 Hz is frame
            // 110250. Without a current buffer there is no frequency and the offset is dropped.
            if (s->buffer) s->samplePosition = ToFrames(static_cast<double>(s->buffer->frequency) * value);
            break;
        case AL_SAMPLE_OFFSET: s->samplePosition = ToFrames(value); break;
        case AL_SOURCE_FADE_IN: s->fadeInSeconds = value; break;
        case AL_SOURCE_PAUSE_FADE: s->pauseFadeSeconds = value; break;
        default: break;  // AL_BYTE_OFFSET: accepted, changes nothing
    }
}

void alSource3f(uint32_t id, int32_t parameter, float x, float y, float z) {
    ALCurrentContextLock context;
    if (!context) return;
    ALsource* s = AL_FindSource(context.get(), id);
    if (!s) return;
    // Points at one of the source's three-float arrays. It cannot be null after the switch,
    // because the default case returns.
    float* target = nullptr;
    switch (parameter) {
        case AL_POSITION: target = s->position; break;
        case AL_DIRECTION: target = s->direction; break;
        case AL_VELOCITY: target = s->velocity; break;
        default: context->lastError = AL_INVALID_ENUM; return;
    }
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

namespace {
// Playback offsets are reported only in these two states; the offset queries answer 0 for a
// stopped source even though its stored position remains.
bool HeardState(const ALsource* s) { return s->state == AL_PLAYING || s->state == AL_PAUSED; }

// The source of a query, or null with the error recorded.
ALsource* QuerySource(ALCcontext* context, uint32_t id, const void* out) {
    // A missing output pointer is checked before the id, so when both are wrong the recorded error
    // is AL_INVALID_VALUE.
    if (!out) { context->lastError = AL_INVALID_VALUE; return nullptr; }
    ALsource* s = AL_FindSource(context, id);
    if (!s) context->lastError = AL_INVALID_NAME;
    return s;
}

// The float parameters shared by both queries; false for another parameter.
bool FloatParameter(const ALsource* s, int32_t parameter, float* value) {
    // value is written only when the answer is true, so a caller may use it only then.
    switch (parameter) {
        case AL_PITCH: *value = s->pitch; return true;
        case AL_GAIN: *value = s->currentGain; return true;
        case AL_MIN_GAIN: *value = s->minGain; return true;
        case AL_MAX_GAIN: *value = s->maxGain; return true;
        case AL_CONE_OUTER_GAIN: *value = s->coneOuterGain; return true;
        case AL_CONE_INNER_ANGLE: *value = s->coneInnerAngle; return true;
        case AL_CONE_OUTER_ANGLE: *value = s->coneOuterAngle; return true;
        case AL_REFERENCE_DISTANCE: *value = s->referenceDistance; return true;
        case AL_ROLLOFF_FACTOR: *value = s->rolloffFactor; return true;
        case AL_MAX_DISTANCE: *value = s->maxDistance; return true;
        case AL_DOPPLER_FACTOR: *value = s->dopplerFactor; return true;
        case AL_SOURCE_FADE_IN: *value = s->fadeInSeconds; return true;
        case AL_SOURCE_PAUSE_FADE: *value = s->pauseFadeSeconds; return true;
        default: return false;
    }
}

// Truncates a float answer into an integer without overflow.
int32_t ToInt(float v) {
    // NaN is the one value that differs from itself; it answers 0.
    if (!(v == v)) return 0;
    // 2147483520 is the largest float below 2^31, so from there on the answer is the largest
    // integer. The default maximum distance of about 3.4e38 is reported as 2147483647.
    if (v >= 2147483520.0f) return 2147483647;
    // The smallest integer is written as a subtraction because 2147483648 itself does not fit an
    // int.
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int32_t>(v);
}
}  // namespace

void alGetSourcei(uint32_t id, int32_t parameter, int32_t* value) {
    ALCurrentContextLock context;
    if (!context) return;
    ALsource* s = QuerySource(context.get(), id, value);
    if (!s) return;
    float f;
    switch (parameter) {
        case AL_SOURCE_RELATIVE: *value = s->relative; return;
        case AL_LOOPING: *value = s->looping; return;
        case AL_CONE_INNER_ANGLE: case AL_CONE_OUTER_ANGLE: case AL_REFERENCE_DISTANCE: case AL_ROLLOFF_FACTOR:
        case AL_MAX_DISTANCE: case AL_DOPPLER_FACTOR:
            // The result need not be tested: FloatParameter knows each parameter listed in these
            // cases, so f is set. One added here has to exist there too.
            FloatParameter(s, parameter, &f);
            *value = ToInt(f);
            return;
        case AL_BUFFER: *value = s->buffer ? 1 : 0; return;
        case AL_SOURCE_STATE: *value = s->state; return;
        case AL_BUFFERS_QUEUED: *value = static_cast<int32_t>(s->buffersQueued); return;
        case AL_BUFFERS_PROCESSED: *value = static_cast<int32_t>(s->buffersProcessed); return;
        // Whole seconds, cut down: frame 110250 at 44100 Hz answers 2, where alGetSourcef gives
        // 2.5. The frequency test avoids a division by 0.
        case AL_SEC_OFFSET:
            *value = HeardState(s) && s->buffer && s->buffer->frequency > 0
                         ? static_cast<int32_t>(s->samplePosition / static_cast<uint32_t>(s->buffer->frequency))
                         : 0;
            return;
        case AL_SAMPLE_OFFSET: *value = HeardState(s) ? static_cast<int32_t>(s->samplePosition) : 0; return;
        case AL_BYTE_OFFSET: *value = 0; return;
        case AL_SOURCE_TYPE: *value = s->sourceType; return;
        case AL_DISTANCE_MODEL: *value = s->distanceModel; return;
        default: context->lastError = AL_INVALID_ENUM; return;
    }
}

void alGetSourcef(uint32_t id, int32_t parameter, float* value) {
    ALCurrentContextLock context;
    if (!context) return;
    ALsource* s = QuerySource(context.get(), id, value);
    if (!s) return;
    // The plain parameters are answered here; what is left for the switch are offsets, which also
    // depend on state and buffer.
    if (FloatParameter(s, parameter, value)) return;
    switch (parameter) {
        case AL_SEC_OFFSET:
            *value = HeardState(s) && s->buffer && s->buffer->frequency > 0
                         ? static_cast<float>(s->samplePosition) / static_cast<float>(s->buffer->frequency)
                         : 0.0f;
            return;
        case AL_SAMPLE_OFFSET: *value = HeardState(s) ? static_cast<float>(s->samplePosition) : 0.0f; return;
        case AL_BYTE_OFFSET: *value = 0.0f; return;
        default: context->lastError = AL_INVALID_ENUM; return;
    }
}

void alSourceMask(uint32_t id, uint32_t mask) {
    ALCurrentContextLock context;
    if (!context) return;
    // The mask holds until the next play of the source, when Play replaces it with the context's
    // mask.
    if (ALsource* s = AL_FindSource(context.get(), id)) s->listenerMask = mask;
}
