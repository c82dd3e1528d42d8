// The AL side of the audio layer: buffers, sources and the listener of the
// current context. Every call but alListenerMask and alGetError holds the
// context mutex for its whole body; errors go to the context's last-error
// field. Without a current context the calls do nothing.
#pragma once
#include <cstdint>

// Buffers. The data given to alBufferData is not copied: it must outlive the
// buffer (or be handed over with alBufferOwnData, memory-manager memory).
void alGenBuffers(int32_t n, uint32_t* ids);
void alDeleteBuffers(int32_t n, const uint32_t* ids);
bool alIsBuffer(uint32_t id);
void alBufferData(uint32_t id, int32_t format, const void* data, int32_t size, int32_t frequency);
void alGetBufferi(uint32_t id, int32_t parameter, int32_t* value);
void alBufferLabel(uint32_t id, const char* label);
void alBufferOwnData(uint32_t id);

// Sources.
void alGenSources(int32_t n, uint32_t* ids);
void alDeleteSources(int32_t n, const uint32_t* ids);
void alSourcePlay(uint32_t id);
void alSourcePlayv(int32_t n, const uint32_t* ids);
void alSourcePause(uint32_t id);
void alSourceStop(uint32_t id);
void alSourceQueueBuffers(uint32_t id, int32_t n, const uint32_t* ids);
void alSourceUnqueueBuffers(uint32_t id, int32_t n, uint32_t* ids);
void alSourcei(uint32_t id, int32_t parameter, int32_t value);
void alSourcef(uint32_t id, int32_t parameter, float value);
void alSource3f(uint32_t id, int32_t parameter, float x, float y, float z);
void alGetSourcei(uint32_t id, int32_t parameter, int32_t* value);
void alGetSourcef(uint32_t id, int32_t parameter, float* value);
void alSourceMask(uint32_t id, uint32_t mask);

// Listener and context.
void alListenerf(int32_t parameter, float value);
void alListener3f(int32_t parameter, float x, float y, float z);
void alListenerfv(int32_t parameter, const float* values);
void alDistanceModel(int32_t model);
void alListenerMask(uint32_t mask);
int32_t alGetError();
// The current context's last recorded error (what alGetError would report if
// the layer stored errors there); for tests and the debug overlay.
int32_t alGetContextError();
