// Device and context calls of the audio layer. None of them takes the context
// mutex: they run on the main thread at start-up and shutdown.
#include "audio/al_enums.h"
#include "audio/al_context.h"

#include "audio/al_panning.h"
#include "audio/silent_device.h"
#include "base/console.h"
#include "base/memory_manager.h"

// Opens and closes output devices, creates and destroys contexts, and holds the process-wide state
// that the AL calls reach the current context through. The silent and stepped switches are read by
// alcOpenDevice, so they have to be set before it runs. A context only points at its device:
// destroying the context frees its sources and buffers but leaves the device to alcCloseDevice.
// The step functions work through the current context and report false unless its device is a
// stepped one.
ZoOpenALState g_ZoOpenAL;

void ZoOpenAL_SetSilentOutput(bool silent) { g_ZoOpenAL.silentOutput = silent; }
void ZoOpenAL_SetSteppedOutput(bool stepped) { g_ZoOpenAL.steppedOutput = stepped; }
void ZoOpenAL_SetOutputLimiter(bool on) { g_ZoOpenAL.outputLimiter = on; }
bool ZoOpenAL_SteppedOutput() { return g_ZoOpenAL.steppedOutput; }

namespace {
// The current context's device when it is a stepped silent one, else null.
ALCdevice_null* SteppedDevice() {
    ALCcontext* context = g_ZoOpenAL.current.load();
    // The cast gives null for a hardware device and for a context without a device, so both end up
    // as not stepped.
    auto* device = context != nullptr ? dynamic_cast<ALCdevice_null*>(context->device) : nullptr;
    return device != nullptr && device->stepped ? device : nullptr;
}
}  // namespace

bool ZoOpenAL_StepOutput(int32_t stepsPerSecond) {
    ALCdevice_null* device = SteppedDevice();
    if (device == nullptr) return false;
    device->Step(stepsPerSecond);
    return true;
}

bool ZoOpenAL_RecordStepOutput(std::vector<float>* into) {
    ALCdevice_null* device = SteppedDevice();
    if (device == nullptr) return false;
    // The device keeps the pointer itself, so the vector has to stay alive until a later call
    // passes null or another vector.
    device->recording = into;
    return true;
}

namespace {
// The three output steps of an opened device; false when one fails.
bool StartOutput(ALCdevice_struct* device) {
    if (!device->openPlayback("null")) return false;
    ALu_InitPanning(device);
    // The reset must succeed before playback is started; a failed step skips those after it.
    return device->resetPlayback() && device->startPlayback();
}
}  // namespace

ALCdevice_struct* alcOpenDevice() {
    // Stepped output is tested first and so wins when both switches are on.
    if (g_ZoOpenAL.steppedOutput) {
        auto* device = new ALCdevice_null();
        device->stepped = true;
        StartOutput(device);
        return device;
    }
    if (!g_ZoOpenAL.silentOutput) {
        ALCdevice_struct* device = ZoOpenAL_CreateOutputDevice();
        if (device && StartOutput(device)) return device;
        // The device may be null here when none could be created; deleting null does nothing.
        delete device;
        g_pReleaseConsole->Output("Could not initialize audio output device.  Falling back to use dummy output.\n");
    }
    ALCdevice_struct* device = new ALCdevice_null();
    StartOutput(device);  // the silent device cannot fail
    return device;
}

bool alcCloseDevice(ALCdevice_struct* device) {
    if (!device) return false;
    // Playback is stopped, then closed, before the object goes. A context that still points at
    // this device is not updated.
    device->stopPlayback();
    device->closePlayback();
    delete device;
    return true;
}

int32_t alcGetError(ALCdevice_struct* device) { return device ? device->error : 0; }

ALCcontext* alcCreateContext(ALCdevice_struct* device) {
    auto* context = new ALCcontext();
    // The new context is not yet current; AL calls reach it only after alcMakeContextCurrent.
    context->device = device;
    return context;
}

bool alcMakeContextCurrent(ALCcontext* context) {
    // Null is allowed and leaves no current context, after which ALCurrentContextLock tests false
    // and the AL calls return early.
    g_ZoOpenAL.current.store(context);
    return true;
}

void alcDestroyContext(ALCcontext* context) {
    if (!context) return;
    // Cleared before the records are freed, so that calls starting from here on no longer find
    // this context.
    if (g_ZoOpenAL.current.load() == context) g_ZoOpenAL.current.store(nullptr);
    // The records go with the context; sample data goes only where a buffer
    // owns it.
    for (ALsource* list : {context->sourceHead, context->freeSources}) {
        while (list) {
            ALsource* next = list->next;
            delete list;
            list = next;
        }
    }
    for (ALbuffer* b = context->bufferHead; b;) {
        ALbuffer* next = b->next;
        if (b->flags & ALBUFFER_OWNS_DATA) MemFree(const_cast<void*>(b->data));
        delete b;
        b = next;
    }
    delete context;
}

ALCdevice_struct* alcGetContextsDevice(ALCcontext* context) { return context ? context->device : nullptr; }

void alcSuspendContext(ALCcontext* context) {
    // The mutex stays locked after the return, so AL calls from other threads that need it wait
    // until alcProcessContext unlocks it. Each suspend needs its matching process call.
    if (context) context->mutex.Lock();
}

void alcProcessContext(ALCcontext* context) {
    if (context) context->mutex.Unlock();
}

void alcSuspendDevice() {
    ALCcontext* context = g_ZoOpenAL.current.load();
    if (context && context->device) context->device->suspendDevice();
}

void alcResumeDevice() {
    ALCcontext* context = g_ZoOpenAL.current.load();
    if (context && context->device) context->device->resumeDevice();
}

void alcGetIntegerv(ALCdevice_struct* device, int32_t parameter, int32_t size, int32_t* values) {
    if (parameter != ALC_CAPTURE_SAMPLES) {
        g_pDebugConsole->Output("ZoOpenAl alcGetIntegerv currently does not support parameter %d\n", parameter);
        return;
    }
    // A null device answers 0 samples; without room for one value nothing is written.
    if (size >= 1 && values) values[0] = device ? device->availableSamples() : 0;
}

const char* alcGetString(ALCdevice_struct* device, int32_t parameter) {
    switch (parameter) {
        case ALC_DEVICE_SPECIFIER:
            // The name is fixed, whichever kind of device is open; a null device gets null, not a
            // list of names.
            return device ? "ZoOpenAL Device" : nullptr;
        case ALC_CAPTURE_DEVICE_SPECIFIER:
            if (device) {
                g_pDebugConsole->Output("ZoOpenAl alcGetString currently does not support getting the name of a device\n");
                return nullptr;
            }
            return "default\0";  // one name, then the empty name that ends the list
        default:
            g_pDebugConsole->Output("ZoOpenAl alcGetIntegerv currently does not support parameter %d\n", parameter);
            return nullptr;
    }
}
