// Reading RIFF/WAVE sound data held in memory: a bounds-checked byte reader
// and the parse of the "fmt " and "data" chunks. Every failure is a named
// error; nothing is read outside the given bytes.
#pragma once
#include <cstdint>

// A little-endian reader over the caller's memory.
struct ZoOpenAL_MemoryStream {
    uint64_t remaining = 0;
    const uint8_t* position = nullptr;

    void Init(const void* data, uint64_t size);
    bool AtEnd() const { return remaining == 0; }
    // False (and nothing moved) when fewer than n bytes remain.
    bool Read(void* target, uint64_t n);
    bool Skip(uint64_t n);
    bool ReadU16(uint16_t* value);
    bool ReadU32(uint32_t* value);
};

enum class WavError {
    None,
    NotRiffWave,        // shorter than 12 bytes, or no "RIFF" ... "WAVE"
    ChunkPastEnd,       // a chunk header or payload passes the end
    FormatTooShort,     // "fmt " chunk shorter than 16 bytes
    NotPcm,             // audio format other than 1
    NoFormatBeforeData, // "data" without an earlier "fmt "
    NoData,             // no "data" chunk
    BadSampleRate,      // 0 or above 16777216 Hz
    UnsupportedLayout,  // not 8 or 16 bits, mono or stereo
};

struct WavSound {
    uint16_t channels = 0;
    uint16_t bitsPerSample = 0;
    uint32_t sampleRate = 0;
    const uint8_t* samples = nullptr;  // inside the given data
    uint32_t size = 0;                 // bytes
    int32_t format = 0;                // the audio layer's format for the layout
};

WavError WAV_Parse(const void* data, uint64_t size, WavSound* out);
// A short English text for the error ("not a RIFF/WAVE file" ...).
const char* WAV_ErrorText(WavError error);
