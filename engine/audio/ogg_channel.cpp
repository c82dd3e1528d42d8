// The streaming channel: its decoder over a file or over Ogg data in memory,
// the fill of one half into a layer buffer, the sync groups' mix with a gain
// ramp, the down-mix of wide streams, and the thread message log.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/al_calls.h"
#include "audio/al_enums.h"
#include "audio/audio_engine.h"
#include "audio/ogg_audio.h"
#include "base/console.h"
#include "base/mutex.h"

// Turns Vorbis data into 16-bit samples, one half block at a time, and keeps the text log that
// decoding code writes to. A streaming channel gets its AL buffers and its two halves in Init,
// then Open binds the decoder to the sound's file or memory. Each later fill goes through
// DecodeHalf and Read into the half that halfIndex names. FillBuffer hands that half to an AL
// buffer, while DecodeAndMix adds it to a caller's mix. Both flip halfIndex on every path, so the
// halves alternate even after an error. Streams of more than two channels pass through a side
// buffer and are folded to stereo on the way.
void OggErrorLog::LogError(const char* format, ...) {
    char line[255];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The text is formatted before the lock is taken, so the lock covers just the copy. An object
    // without a mutex logs unlocked.
    if (mutex) mutex->Lock();
    const size_t n = strlen(line);
    // One byte stays reserved for the terminator. Text that no longer fits is cut, and m_length
    // stops at sizeof m_text - 1.
    const size_t room = sizeof m_text - 1 - m_length;
    const size_t take = n < room ? n : room;
    memcpy(m_text + m_length, line, take);
    m_length += take;
    m_text[m_length] = '\0';
    m_pending = 1;
    if (mutex) mutex->Unlock();
}

// Prints the gathered text in one go and empties the log under the mutex LogError uses, so a
// message lands whole in this flush or in the next. With nothing pending, not even the prefix is
// printed.
void OggErrorLog::FlushErrors(int32_t id, bool prefix) {
    if (mutex) mutex->Lock();
    if (m_pending) {
        if (prefix) g_pDebugConsole->Output("(%d): ", id);
        // The text is an argument and not the format, so a percent sign in a message prints as
        // itself.
        g_pDebugConsole->Output("%s", m_text);
        m_length = 0;
        m_text[0] = '\0';
        m_pending = 0;
    }
    if (mutex) mutex->Unlock();
}

// ---- memory data source ----

size_t OggMem_Read(void* target, size_t size, size_t count, void* channel) {
    SOggChannel* c = static_cast<SOggChannel*>(channel);
    const CAudioSound* s = c->sound;
    if (s == nullptr || s->compressedData == nullptr || s->compressedLength <= 0) return 0;
    const uint32_t dataSize = static_cast<uint32_t>(s->compressedLength);
    if (c->readPosition >= dataSize) return 0;
    // The product is taken in 64 bits, so it cannot wrap where size_t has 32.
    uint64_t n = static_cast<uint64_t>(size) * count;
    const uint32_t left = dataSize - c->readPosition;
    // A request larger than the rest is shortened: with 3000 bytes left, asking for 8500 copies
    // 3000, and the next call returns 0, which vorbisfile takes as the end of the data.
    if (n > left) n = left;
    memcpy(target, s->compressedData + c->readPosition, n);
    c->readPosition += static_cast<uint32_t>(n);
    // This counts bytes where fread counts items; the two agree because vorbisfile reads with an
    // item size of 1.
    return n;
}

// Works out the target in signed 64 bits and stores it only when it lies between 0 and dataSize.
// The end itself is allowed, since vorbisfile seeks there to learn the length. With 1000 bytes,
// SEEK_END and -200 give 800.
int OggMem_Seek(void* channel, ogg_int64_t offset, int whence) {
    SOggChannel* c = static_cast<SOggChannel*>(channel);
    const int64_t dataSize = c->sound && c->sound->compressedLength > 0 ? c->sound->compressedLength : 0;
    int64_t position;
    switch (whence) {
        case SEEK_SET: position = offset; break;
        case SEEK_CUR: position = static_cast<int64_t>(c->readPosition) + offset; break;
        case SEEK_END: position = dataSize + offset; break;
        default: return -1;
    }
    // A position before the start is refused as well as one past the end.
    if (position < 0) return -1;
    // The position is parked at the end before the call fails, so a read that follows gives 0. A
    // refused negative position leaves readPosition as it was.
    if (position > dataSize) {
        c->readPosition = static_cast<uint32_t>(dataSize);
        return -1;
    }
    c->readPosition = static_cast<uint32_t>(position);
    return 0;
}

// The bytes belong to the sound, so ov_clear, which calls this, has nothing to release here.
int OggMem_Close(void*) { return 0; }

long OggMem_Tell(void* channel) { return static_cast<long>(static_cast<SOggChannel*>(channel)->readPosition); }

// The order is fixed by ov_callbacks: read, seek, close, tell. Having a seek function makes
// vorbisfile treat the data as seekable, which the rewind and the length query depend on.
const ov_callbacks g_OggMemCallbacks = {OggMem_Read, OggMem_Seek, OggMem_Close, OggMem_Tell};

// ---- down-mix and mix ----

namespace ogg_channel_detail {

// Speaker side of each channel in Vorbis order: 0 left, 1 right, 2 both.
const uint8_t* SidesFor(int32_t channels) {
    static const uint8_t k3[] = {0, 2, 1};
    static const uint8_t k4[] = {0, 1, 0, 1};
    static const uint8_t k5[] = {0, 2, 1, 0, 1};
    // Here the order is left, centre, right, rear left, rear right, low frequency, so the centre
    // and the low-frequency channel go to both sides.
    static const uint8_t k6[] = {0, 2, 1, 0, 1, 2};
    static const uint8_t k7[] = {0, 2, 1, 0, 1, 2, 2};
    static const uint8_t k8[] = {0, 2, 1, 0, 1, 0, 1, 2};
    switch (channels) {
        case 3: return k3;
        case 4: return k4;
        case 5: return k5;
        case 6: return k6;
        case 7: return k7;
        case 8: return k8;
        // Without a table the down-mix sends even channels left and odd channels right.
        default: return nullptr;
    }
}

// Vorbis's own channel layouts end at 8 (7.1); wider streams are refused.
constexpr int32_t kMaxWideChannels = 8;

}  // namespace ogg_channel_detail

// Each side becomes the weighted mean of the channels sent to it, a shared channel counting half
// on both. For 5.1 the left weight is 1 + 0.5 + 1 + 0.5 = 3, so left 3000 and centre 6000 with the
// rest silent give (3000 + 3000) / 3 = 2000. There must be at least two channels, or wr stays 0
// and is divided by.
void Ogg_DownmixToStereo(const int16_t* in, int32_t frames, int32_t channels, int16_t* out) {
    const uint8_t* sides = ogg_channel_detail::SidesFor(channels);
    float wl = 0.0f, wr = 0.0f;
    for (int32_t k = 0; k < channels; ++k) {
        const uint8_t side = sides ? sides[k] : static_cast<uint8_t>(k & 1);
        if (side == 0) wl += 1.0f;
        if (side == 1) wr += 1.0f;
        if (side == 2) wl += 0.5f, wr += 0.5f;
    }
    // Averaging keeps the sum inside the sample range.
    for (int32_t f = 0; f < frames; ++f) {
        const int16_t* frame = in + static_cast<size_t>(f) * channels;
        float l = 0.0f, r = 0.0f;
        for (int32_t k = 0; k < channels; ++k) {
            const uint8_t side = sides ? sides[k] : static_cast<uint8_t>(k & 1);
            const float v = frame[k];
            if (side == 0) l += v;
            if (side == 1) r += v;
            if (side == 2) l += 0.5f * v, r += 0.5f * v;
        }
        out[2 * f] = static_cast<int16_t>(std::lrint(l / wl));
        out[2 * f + 1] = static_cast<int16_t>(std::lrint(r / wr));
    }
}

// Adds input onto what output already holds, while the gain moves in a straight line from g0
// towards g1. It stops one step short: four samples from 0 to 1 use 0, 0.25, 0.5 and 0.75, and the
// next call can begin at 1. The count is of single values, not frames, and a count of 0 changes
// nothing.
void Ogg_MixRamp(const int16_t* input, int16_t* output, int32_t samples, float g0, float g1) {
    for (int32_t i = 0; i < samples; ++i) {
        const float g = g0 + (g1 - g0) * static_cast<float>(i) / static_cast<float>(samples);
        float v = std::trunc(static_cast<float>(input[i]) * g + static_cast<float>(output[i]));
        if (v > 32767.0f) v = 32767.0f;
        // The lower limit mirrors the upper one, so -32768 is not written.
        if (v < -32767.0f) v = -32767.0f;
        output[i] = static_cast<int16_t>(v);
    }
}

// ---- the channel ----

void SOggChannel::Reset() {
    *this = SOggChannel();
}

bool SOggChannel::Init(uint32_t sourceName) {
    // The source is borrowed: Free deletes the channel's buffers but leaves the source alone.
    source = sourceName;
    Audio_CheckError("SOggChannel before alGenBuffers");
    alGenBuffers(2, buffers);
    Audio_CheckError("SOggChannel alGenBuffers");
    // Set before the allocation below, so Free still deletes the AL buffers when malloc fails and
    // Init returns false.
    buffersMade = 1;
    block = static_cast<uint8_t*>(malloc(2 * OGG_HALF_BYTES));
    if (block == nullptr) return false;
    memset(block, 0, 2 * OGG_HALF_BYTES);
    halves[0] = block;
    halves[1] = block + OGG_HALF_BYTES;
    return true;
}

// Each part is cleared as it is released, so a second call finds nothing to do. The halves point
// into block and are not freed themselves.
void SOggChannel::Free() {
    if (buffersMade) alDeleteBuffers(2, buffers);
    buffersMade = 0;
    free(block);
    block = halves[0] = halves[1] = nullptr;
    free(wide);
    wide = nullptr;
    Close();
}

void SOggChannel::Close() {
    // ov_clear also closes the file that ov_open took over, which is why no FILE pointer is kept.
    if (decoderOpen) ov_clear(&decoder);
    decoderOpen = 0;
}

// Drops any stream already open, then opens the sound's data and notes its channels and rate. On
// true the decoder is open with 1 to 8 channels; on false it is closed.
bool SOggChannel::Open(OggErrorLog* log) {
    Close();
    CAudioSound* s = sound;
    if (s == nullptr) return false;
    int rc;
    if (s->fileStream) {
        FILE* f = s->resolvedPath.empty() ? nullptr : fopen(s->resolvedPath.c_str(), "rb");
        if (f == nullptr) {
            if (log) log->LogError("Could not open Ogg file %s\n", s->resolvedPath.c_str());
            return false;
        }
        rc = ov_open(f, &decoder, nullptr, 0);
        if (rc < 0) {
            // A failed ov_open leaves the file with the caller, while a successful one hands it to
            // the decoder.
            fclose(f);
            if (log) log->LogError("ov_open error %d\n", rc);
            return false;
        }
    } else {
        // The callbacks read from this channel's own position, so it must be 0 before the headers
        // are read. The decoder keeps this pointer, so the channel must not move while it is open.
        readPosition = 0;
        rc = ov_open_callbacks(this, &decoder, nullptr, 0, g_OggMemCallbacks);
        if (rc < 0) {
            if (log) log->LogError("ov_open_callbacks error %d\n", rc);
            return false;
        }
    }
    decoderOpen = 1;
    vorbis_info* info = ov_info(&decoder, -1);
    infoChannels = info ? info->channels : 1;
    infoRate = info ? static_cast<int32_t>(info->rate) : 44100;
    if (infoChannels > 2 && infoChannels <= ogg_channel_detail::kMaxWideChannels && wide == nullptr)
        wide = static_cast<int16_t*>(malloc(static_cast<size_t>(OGG_HALF_BYTES) / 4 * ogg_channel_detail::kMaxWideChannels * 2));
    // A failed allocation of the side buffer is refused here too, since Read would decode into it.
    if (infoChannels < 1 || infoChannels > ogg_channel_detail::kMaxWideChannels || (infoChannels > 2 && !wide)) {
        if (log) log->LogError("Ogg stream has %d channels: at most 8 can be played\n", infoChannels);
        Close();
        return false;
    }
    return true;
}

// Returns the bytes of 16-bit output written, 0 at the end, or vorbisfile's negative error. Like
// ov_read it may give less than asked, so callers loop.
long SOggChannel::Read(char* target, int32_t length) {
    int bitstream = 0;
    if (infoChannels <= 2) return ov_read(&decoder, target, length, &bitstream);
    // Wide streams: read whole frames of every channel, then fold to stereo.
    const int32_t frames = length / 4;
    if (frames < 1) return 0;
    const int32_t frameBytes = infoChannels * 2;
    // For 5.1 and 4096 bytes of room, 1024 frames of 12 bytes are asked for. If 6144 bytes come
    // back, that is 512 frames, and 2048 bytes of stereo are returned.
    long r = ov_read(&decoder, reinterpret_cast<char*>(wide), frames * frameBytes, &bitstream);
    if (r <= 0) return r;
    const int32_t got = static_cast<int32_t>(r / frameBytes);
    Ogg_DownmixToStereo(wide, got, infoChannels, reinterpret_cast<int16_t*>(target));
    return got * 4;
}

namespace ogg_channel_detail {

// Decodes up to one half into target; -1 on a read error (logged).
int32_t DecodeHalf(SOggChannel& c, OggErrorLog* log, uint8_t* target, bool loop) {
    int32_t n = 0;
    while (n < OGG_HALF_BYTES) {
        long r = c.Read(reinterpret_cast<char*>(target + n), OGG_HALF_BYTES - n);
        if (r > 0) {
            n += static_cast<int32_t>(r);
        } else if (r == 0) {
            if (!loop) break;
            // A looping stream is rewound in the middle of the half and decoding goes on behind
            // the last sample, so the loop point leaves no gap.
            int rc = ov_raw_seek(&c.decoder, 0);
            if (rc != 0) {
                if (log) log->LogError("ov_raw_seek error %d\n", rc);
                break;
            }
            // A stream with no samples at all would rewind for ever.
            if (n == 0 && ov_pcm_total(&c.decoder, -1) == 0) break;
        } else {
            if (log) log->LogError("ov_read error: %d\n", static_cast<int>(r));
            // An error gives up what this half already holds, whereas the breaks above keep it and
            // return its length.
            return -1;
        }
    }
    return n;
}

}  // namespace ogg_channel_detail

// Returns the bytes handed to the buffer. On 0 (end, error or no open decoder) the buffer got no
// new data and must not be queued as if it had.
int32_t SOggChannel::FillBuffer(OggErrorLog* log, uint32_t buffer, bool loop) {
    uint8_t* target = halves[halfIndex];
    const int32_t n = decoderOpen ? ogg_channel_detail::DecodeHalf(*this, log, target, loop) : 0;
    if (n < 0) {
        halfIndex ^= 1u;
        return 0;
    }
    if (n > 0)
        alBufferData(buffer, OutChannels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, target, n, infoRate);
    halfIndex ^= 1u;
    return n;
}

int32_t SOggChannel::DecodeAndMix(OggErrorLog* log, int16_t* output, bool loop) {
    uint8_t* target = halves[halfIndex];
    const int32_t n = decoderOpen ? ogg_channel_detail::DecodeHalf(*this, log, target, loop) : 0;
    if (n < 0) {
        halfIndex ^= 1u;
        return 0;
    }
    const float soundGain = sound ? sound->gain : 1.0f;
    if (n <= 1) {
        if (n == 1) gain = soundGain;
        halfIndex ^= 1u;
        return n;
    }
    // The ramp runs from the gain the last half ended on to the sound's gain now, so a volume
    // change is spread over the half and does not click.
    Ogg_MixRamp(reinterpret_cast<const int16_t*>(target), output, n / 2, gain, soundGain);
    gain = soundGain;
    halfIndex ^= 1u;
    return n;
}
