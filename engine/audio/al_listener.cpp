// Listener and context calls of the audio layer.
#include "audio/al_enums.h"
#include "audio/al_calls.h"
#include "audio/al_context.h"

// Checks listener and distance settings and writes them to the current context, and reports the
// layer's errors. The parameter setters take ALCurrentContextLock first and do nothing without a
// context; a rejected call records a code in lastError and leaves the setting as it was. Gains are
// tested as !(value >= 0), which turns away NaN as well as negatives.
void alListenerf(int32_t parameter, float value) {
    ALCurrentContextLock context;
    if (!context) return;
    if (parameter != AL_GAIN) { context->lastError = AL_INVALID_ENUM; return; }
    if (!(value >= 0.0f)) { context->lastError = AL_INVALID_VALUE; return; }
    context->listenerGain = value;
}

void alListener3f(int32_t parameter, float x, float y, float z) {
    ALCurrentContextLock context;
    if (!context) return;
    float* target = parameter == AL_POSITION ? context->listenerPosition
                    : parameter == AL_VELOCITY ? context->listenerVelocity
                                               : nullptr;
    if (!target) { context->lastError = AL_INVALID_ENUM; return; }
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

// A null array is ignored without an error code. AL_ORIENTATION reads six floats, the at vector
// and then the up vector.
void alListenerfv(int32_t parameter, const float* values) {
    ALCurrentContextLock context;
    if (!context || !values) return;
    switch (parameter) {
        case AL_POSITION: case AL_VELOCITY: {
            float* target = parameter == AL_POSITION ? context->listenerPosition : context->listenerVelocity;
            for (int i = 0; i < 3; ++i) target[i] = values[i];
            return;
        }
        case AL_GAIN:
            if (!(values[0] >= 0.0f)) { context->lastError = AL_INVALID_VALUE; return; }
            context->listenerGain = values[0];
            return;
        case AL_ORIENTATION:
            for (int i = 0; i < 3; ++i) {
                context->listenerAt[i] = values[i];
                context->listenerUp[i] = values[3 + i];
            }
            return;
        default: context->lastError = AL_INVALID_ENUM; return;
    }
}

void alDistanceModel(int32_t model) {
    ALCurrentContextLock context;
    if (!context) return;
    // The range test relies on the six models having consecutive values, 0xD001 to 0xD006; AL_NONE
    // is 0 and is let in separately.
    if (model != AL_NONE && (model < AL_INVERSE_DISTANCE || model > AL_EXPONENT_DISTANCE_CLAMPED)) {
        context->lastError = AL_INVALID_VALUE;
        return;
    }
    context->distanceModel = model;
}

void alListenerMask(uint32_t mask) {
    if (ALCcontext* context = g_ZoOpenAL.current.load()) context->listenerMask = mask;
}

// Reading clears pendingError. The setters above record in lastError instead, which
// alGetContextError answers.
int32_t alGetError() {
    int32_t error = g_ZoOpenAL.pendingError;
    g_ZoOpenAL.pendingError = 0;
    return error;
}

// Reading leaves lastError in place, and a successful setter here does not reset it, so an earlier
// error stays visible.
int32_t alGetContextError() {
    ALCurrentContextLock context;
    return context ? context->lastError : AL_NO_ERROR;
}
