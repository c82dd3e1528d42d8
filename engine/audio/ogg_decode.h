// Whole-sound decoding without the audio layer (used by DecompressOgg, the
// tests and the fuzz target).
#pragma once
#include <cstdint>

struct CAudioSound;

struct OggDecoded {
    uint8_t* data = nullptr;  // memory-manager block of 16-bit samples (null for an empty stream)
    int32_t size = 0;         // bytes decoded
    int32_t rate = 0;
    bool mono = false;        // else stereo (wider streams are down-mixed)
};

// Decodes the sound's in-memory Ogg data whole; false (with the reason on
// the debug console) when it cannot be opened or read. The caller owns data.
bool Ogg_DecodeWhole(CAudioSound* sound, OggDecoded* out);
