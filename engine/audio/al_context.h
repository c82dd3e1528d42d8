// The context (listener, sources, buffers, the "ALC" mutex), the layer-wide
// state, and the device and context calls of the ALC side.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "audio/al_device.h"
#include "audio/al_objects.h"
#include "base/mutex.h"

struct ALCcontext {
    int32_t lastError = 0;
    int32_t distanceModel = AL_INVERSE_DISTANCE_CLAMPED;  // sources use their own
    float listenerPosition[3] = {0, 0, 0};
    float listenerVelocity[3] = {0, 0, 0};
    float listenerUp[3] = {0, 1, 0};
    float listenerAt[3] = {0, 0, -1};
    float listenerGain = 1.0f;
    float dopplerFactor = 1.0f;
    float dopplerVelocity = 1.0f;
    float speedOfSound = 343.3f;
    uint32_t listenerMask = 1;  // copied into a source when it starts
    Mutex mutex{"ALC"};
    ALsource* sourceHead = nullptr;  // creation order
    ALsource* sourceTail = nullptr;
    uint32_t nextSourceId = 1;
    ALsource* freeSources = nullptr;  // deleted sources kept for reuse
    ALbuffer* bufferHead = nullptr;
    ALbuffer* bufferTail = nullptr;
    uint32_t nextBufferId = 1;
    ALCdevice_struct* device = nullptr;
};

// One set per process.
struct ZoOpenALState {
    std::atomic<ALCcontext*> current{nullptr};  // every AL call and pass uses it
    int32_t pendingError = 0;                    // answered by alGetError
    float* mixBlock = nullptr;                   // grown, never shrunk
    uint64_t mixBytes = 0;
    float* fetchBlock = nullptr;
    uint64_t fetchBytes = 0;
    ALsource** collected = nullptr;  // sources of one pass
    uint32_t collectedCapacity = 0;
    std::atomic<int64_t> mixClock{0};   // end of the last pass, microseconds; 0 before
    std::atomic<int64_t> frameTime{0};  // start of the current frame (audio engine)
    ALCdevice_struct* captureDevice = nullptr;
    bool silentOutput = false;   // alcOpenDevice skips the hardware device
    bool steppedOutput = false;  // ... and opens the silent device mixed by the game's steps
    std::atomic<bool> outputLimiter{true};  // the limiter on every device's mixed output
};
extern ZoOpenALState g_ZoOpenAL;

// Holds the current context's mutex for a scope; false when none is current.
class ALCurrentContextLock {
public:
    ALCurrentContextLock() : m_context(g_ZoOpenAL.current.load()) {
        if (m_context) m_context->mutex.Lock();
    }
    ~ALCurrentContextLock() {
        if (m_context) m_context->mutex.Unlock();
    }
    ALCurrentContextLock(const ALCurrentContextLock&) = delete;
    ALCurrentContextLock& operator=(const ALCurrentContextLock&) = delete;
    explicit operator bool() const { return m_context != nullptr; }
    ALCcontext* operator->() const { return m_context; }
    ALCcontext* get() const { return m_context; }

private:
    ALCcontext* m_context;
};

// Opens the output device, falling back to the silent device; never null.
ALCdevice_struct* alcOpenDevice();
bool alcCloseDevice(ALCdevice_struct* device);
int32_t alcGetError(ALCdevice_struct* device);
ALCcontext* alcCreateContext(ALCdevice_struct* device);
bool alcMakeContextCurrent(ALCcontext* context);
void alcDestroyContext(ALCcontext* context);
ALCdevice_struct* alcGetContextsDevice(ALCcontext* context);
void alcSuspendContext(ALCcontext* context);
void alcProcessContext(ALCcontext* context);
void alcSuspendDevice();
void alcResumeDevice();
void alcGetIntegerv(ALCdevice_struct* device, int32_t parameter, int32_t size, int32_t* values);
const char* alcGetString(ALCdevice_struct* device, int32_t parameter);

// Capture: one capture device per process, recording 16000 Hz mono 16-bit.
ALCdevice_struct* alcCaptureOpenDevice(const char* name, uint32_t frequency, int32_t format, int32_t bufferSize);
bool alcCaptureCloseDevice(ALCdevice_struct* device);
void alcCaptureStart(ALCdevice_struct* device);
void alcCaptureStop(ALCdevice_struct* device);
void alcCaptureSamples(ALCdevice_struct* device, void* buffer, int32_t samples);

// With true, alcOpenDevice opens the silent device without trying the
// hardware (audio switched off, or a machine without sound).
void ZoOpenAL_SetSilentOutput(bool silent);

// With true, alcOpenDevice opens a silent device without its own thread:
// sound time passes only through ZoOpenAL_StepOutput, which the audio engine
// calls once a game step, and the Ogg stream decoders (sync groups aside)
// make their passes on that step too. A sound then lasts the same number of
// steps however fast the machine runs the game: the game test host and a
// replayed run use it, so that what one records the other plays back step
// for step.
void ZoOpenAL_SetSteppedOutput(bool stepped);
bool ZoOpenAL_SteppedOutput();
// Mixes (and discards) one step of sound, 1/stepsPerSecond of a second, on
// the current context's stepped device; false when it is not a stepped one.
bool ZoOpenAL_StepOutput(int32_t stepsPerSecond);
// From now on appends every pass the current context's stepped device mixes
// to `into` (interleaved samples as floats, the device's channels and rate);
// null ends the recording. False when the device is not a stepped one.
bool ZoOpenAL_RecordStepOutput(std::vector<float>* into);

// With false, the mixed output is written without the limiter (a sample over
// full scale is then clipped); true by default. Tests compare the two.
void ZoOpenAL_SetOutputLimiter(bool on);

// Records of a context by id; null when none has it.
inline ALbuffer* AL_FindBuffer(ALCcontext* context, uint32_t id) {
    for (ALbuffer* b = context->bufferHead; b; b = b->next)
        if (b->id == id) return b;
    return nullptr;
}
inline ALsource* AL_FindSource(ALCcontext* context, uint32_t id) {
    for (ALsource* s = context->sourceHead; s; s = s->next)
        if (s->id == id) return s;
    return nullptr;
}
