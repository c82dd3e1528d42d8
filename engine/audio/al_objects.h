// Buffer and source records of the audio layer. Both belong to the current
// context and are found by id (from 1; 0 names nothing).
#pragma once
#include <cstdint>
#include <string>

#include "audio/al_device.h"
#include "audio/al_enums.h"

struct ALbuffer {
    ALbuffer* next = nullptr;  // context's buffer list
    ALbuffer* prev = nullptr;
    ALbuffer* nextQueued = nullptr;  // queue of the source holding it
    ALbuffer* prevQueued = nullptr;
    const void* data = nullptr;  // the caller's samples, never copied
    int32_t size = 0;            // bytes
    int32_t format = 0;
    int32_t frequency = 0;
    int32_t formatCopy = 0;
    int32_t sizeCopy = 0;
    int32_t bytesPerFrame = 0;
    int32_t loopStart = 0;   // frames
    int32_t frameCount = 0;  // size / bytes per frame
    uint32_t flags = 0;      // ALBUFFER_OWNS_DATA
    uint32_t id = 0;
    std::string label = "test";  // shown by the debug overlay
};
constexpr uint32_t ALBUFFER_OWNS_DATA = 1;

// Gains per speaker position and the pitch after Doppler shift.
struct ALsourceParams {
    float gains[ALU_SPEAKER_CHANNELS] = {};
    float pitch = 1.0f;
};

constexpr uint32_t ALSOURCE_PAUSE_LEVEL_FULL = 0xFFFFFFFFu;

struct ALsource {
    ALsource* next = nullptr;  // context's source list (or free list)
    ALsource* prev = nullptr;
    ALbuffer* queueHead = nullptr;  // oldest first
    ALbuffer* queueTail = nullptr;
    uint32_t buffersQueued = 0;
    uint32_t buffersProcessed = 0;
    uint32_t listenerMask = 1;
    uint32_t id = 0;
    int32_t state = AL_INITIAL;
    uint8_t restart = 0;   // next pass takes fresh parameters without a ramp
    uint8_t unpanned = 0;  // AL_SOURCE_UNPANNED
    ALsourceParams params;
    int64_t startTime = 0;       // frame time when last started, microseconds
    uint32_t firstPassCount = 0;  // frames mixed in the first pass, else 0
    float fadeInSeconds = 0.0f;   // AL_SOURCE_FADE_IN
    uint32_t fadeInFrames = 0;    // output frames of the fade-in mixed since the play
    float pauseFadeSeconds = 0.0f;  // AL_SOURCE_PAUSE_FADE
    // Level of the pause fade, in output frames of it (its length or more:
    // fully heard); it falls while paused and rises again once resumed.
    uint32_t pauseLevel = ALSOURCE_PAUSE_LEVEL_FULL;
    uint32_t pauseTail = 0;  // frames mixed in the last pass while falling to a pause
    uint8_t heard = 0;       // mixed since its last play from the start
    float pitch = 1.0f;
    float currentGain = 1.0f;  // the gain the last pass used
    float gain = 1.0f;         // the requested gain
    float coneOuterGain = 0.0f;
    float minGain = 0.0f;
    float maxGain = 1.0f;
    float coneInnerAngle = 360.0f;
    float coneOuterAngle = 360.0f;
    float referenceDistance = 1.0f;
    float maxDistance = 3.4028235e38f;
    float rolloffFactor = 1.0f;
    float position[3] = {};
    float velocity[3] = {};
    float direction[3] = {};
    uint8_t relative = 0;
    uint8_t looping = 0;
    int32_t distanceModel = AL_INVERSE_DISTANCE_CLAMPED;
    uint32_t samplePosition = 0;  // frames into the current buffer
    uint32_t fraction = 0;        // 14 bits, 16384 = one frame
    float dopplerFactor = 1.0f;
    ALbuffer* buffer = nullptr;  // current buffer
    int32_t sourceType = AL_UNDETERMINED;
};
