// Glue over the audio layer: opening and closing it in one call, and audio
// buffers made from WAV or raw PCM data in memory. The buffers point at the
// caller's memory, which must outlive them.
#pragma once
#include <cstdint>

// Opens the output device (the silent one when no hardware opens), makes a
// context for it current. False when already open, when exactly one of the
// two arguments is given, or when the context cannot be made current.
bool ZoOpenAL_Init(int* argc, char** argv);
// Takes the context and device down; false when not open.
bool ZoOpenAL_Exit();
bool ZoOpenAL_IsInitialised();

// A new buffer playing the WAV's sound, or 0 for data that is not a usable
// WAV (8 or 16-bit PCM, mono or stereo). `error`, when given, says why.
enum class WavError;
uint32_t ZoOpenAL_CreateBufferFromWAV(const void* data, uint64_t size, WavError* error = nullptr);
// A new buffer of raw PCM (1 or 2 channels, 8 or 16 bits), or 0.
uint32_t ZoOpenAL_CreateBufferFromPCM(const void* data, int32_t size, int32_t channels, int32_t bitsPerSample,
                                      float frequency);
