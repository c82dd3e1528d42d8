// RIFF/WAVE parsing.
#include "audio/wav_reader.h"

#include <cstring>

#include "audio/al_enums.h"

// Null data makes an empty stream whatever the size, so each later read of one or more bytes fails
// instead of touching the pointer.
void ZoOpenAL_MemoryStream::Init(const void* data, uint64_t size) {
    position = static_cast<const uint8_t*>(data);
    remaining = data ? size : 0;
}

bool ZoOpenAL_MemoryStream::Read(void* target, uint64_t n) {
    if (n > remaining) return false;
    // A read of 0 bytes succeeds even on an empty stream; the test keeps a null position away from
    // memcpy.
    if (n > 0) std::memcpy(target, position, n);
    position += n;
    remaining -= n;
    return true;
}

bool ZoOpenAL_MemoryStream::Skip(uint64_t n) {
    if (n == 0) return true;
    if (n > remaining) return false;
    position += n;
    remaining -= n;
    return true;
}

bool ZoOpenAL_MemoryStream::ReadU16(uint16_t* value) {
    uint8_t b[2];
    if (!Read(b, 2)) return false;
    *value = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool ZoOpenAL_MemoryStream::ReadU32(uint32_t* value) {
    uint8_t b[4];
    if (!Read(b, 4)) return false;
    *value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
             (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

namespace {
// Answers 0 for a layout without a format, which WAV_Parse turns into UnsupportedLayout.
int32_t LayoutFormat(uint16_t channels, uint16_t bits) {
    if (channels == 1 && bits == 8) return AL_FORMAT_MONO8;
    if (channels == 1 && bits == 16) return AL_FORMAT_MONO16;
    if (channels == 2 && bits == 8) return AL_FORMAT_STEREO8;
    if (channels == 2 && bits == 16) return AL_FORMAT_STEREO16;
    return 0;
}
}  // namespace

// Walks the chunks after the 12-byte header and stops at the first "data" chunk. Nothing is
// copied: out->samples points into the caller's bytes. With a 16-byte "fmt " chunk directly before
// "data", the samples start at 12 + 8 + 16 + 8 = 44.
WavError WAV_Parse(const void* data, uint64_t size, WavSound* out) {
    *out = WavSound{};
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The size test must come first, since the two comparisons read up to byte 12. The RIFF length
    // in bytes 4 to 7 is not looked at.
    if (!data || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return WavError::NotRiffWave;

    ZoOpenAL_MemoryStream stream;
    stream.Init(bytes + 12, size - 12);
    bool haveFormat = false;
    while (!stream.AtEnd()) {
        char id[4];
        uint32_t length;
        // Checks the whole payload against what remains, so the reads and skips inside it cannot
        // fail and their results are ignored. Fewer than 8 stray bytes at the end also count as
        // ChunkPastEnd.
        if (!stream.Read(id, 4) || !stream.ReadU32(&length) || length > stream.remaining) return WavError::ChunkPastEnd;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (length < 16) return WavError::FormatTooShort;
            uint16_t audioFormat, blockAlign;
            uint32_t byteRate;
            stream.ReadU16(&audioFormat);
            stream.ReadU16(&out->channels);
            stream.ReadU32(&out->sampleRate);
            // byteRate and blockAlign are read only to step over them and reach the bits per
            // sample.
            stream.ReadU32(&byteRate);
            stream.ReadU16(&blockAlign);
            stream.ReadU16(&out->bitsPerSample);
            if (audioFormat != 1) return WavError::NotPcm;
            // Steps over any extra format bytes; a chunk of 18 bytes leaves 2 to skip. The length
            // test above keeps this subtraction from wrapping.
            stream.Skip(length - 16);
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFormat) return WavError::NoFormatBeforeData;
            // A float holds every whole number up to 16777216 exactly, so a rate that passes here
            // survives the cast to float in ZoOpenAL_CreateBufferFromWAV.
            if (out->sampleRate == 0 || out->sampleRate > 16777216u) return WavError::BadSampleRate;
            out->format = LayoutFormat(out->channels, out->bitsPerSample);
            if (out->format == 0) return WavError::UnsupportedLayout;
            out->samples = stream.position;
            out->size = length;
            return WavError::None;
        } else {
            stream.Skip(length);
            if (length & 1) stream.Skip(1);  // pad byte; may be missing at the very end
        }
    }
    return WavError::NoData;
}

const char* WAV_ErrorText(WavError error) {
    switch (error) {
        case WavError::None: return "no error";
        case WavError::NotRiffWave: return "not a RIFF/WAVE file";
        case WavError::ChunkPastEnd: return "a chunk runs past the end of the data";
        case WavError::FormatTooShort: return "the fmt chunk is too short";
        case WavError::NotPcm: return "not PCM sample data";
        case WavError::NoFormatBeforeData: return "sample data before the fmt chunk";
        case WavError::NoData: return "no data chunk";
        case WavError::BadSampleRate: return "sample rate out of range";
        case WavError::UnsupportedLayout: return "only 8 or 16-bit mono or stereo samples are supported";
    }
    // Reached only by a value that is none of the named errors.
    return "unknown error";
}
