// Whole Ogg sounds decoded once into a layer buffer, and the stream
// information (length, rate, channels, frames) of streamed sounds.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "audio/al_calls.h"
#include "audio/al_enums.h"
#include "audio/audio_engine.h"
#include "audio/ogg_audio.h"
#include "audio/ogg_decode.h"
#include "base/console.h"
#include "base/file_names.h"
#include "base/memory_manager.h"

namespace ogg_decode_detail {

// Finds a file stream's path in the game folder; false when there is no such file.
bool ResolveInBundle(CAudioSound* s) {
    std::string path = File_ResolveIn(File_GetBundleArea(), s->fileName.c_str());
    std::error_code ec;
    // The error_code overload does not throw, so a failed check simply counts as no file.
    // resolvedPath is written only after the check and keeps its old value otherwise.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
    s->resolvedPath = path;
    return true;
}

}  // namespace ogg_decode_detail

// Decodes through a local channel that skips Init, because only the decoder and Read are needed
// and no AL buffers have to exist. The result is clear before the first check, so a caller that
// gets false finds no data in it.
bool Ogg_DecodeWhole(CAudioSound* sound, OggDecoded* out) {
    *out = OggDecoded();
    if (sound == nullptr || sound->compressedData == nullptr || sound->compressedLength <= 0) return false;
    const char* name = sound->fileName.c_str();
    SOggChannel channel;
    channel.sound = sound;
    channel.readPosition = 0;
    int rc = ov_open_callbacks(&channel, &channel.decoder, nullptr, 0, g_OggMemCallbacks);
    if (rc < 0) {
        g_pDebugConsole->Output("Error %d opening ogg stream for %s\n", rc, name);
        return false;
    }
    channel.decoderOpen = 1;
    vorbis_info* info = ov_info(&channel.decoder, -1);
    // Without stream information these become 0 and the range check below refuses the sound,
    // whereas SOggChannel::Open falls back to one channel at 44100 Hz.
    channel.infoChannels = info ? info->channels : 0;
    channel.infoRate = info ? static_cast<int32_t>(info->rate) : 0;
    if (channel.infoChannels > 2) {
        channel.wide = static_cast<int16_t*>(malloc(static_cast<size_t>(OGG_HALF_BYTES) / 4 * 8 * 2));
    }
    if (channel.infoChannels < 1 || channel.infoChannels > 8 || channel.infoRate < 1) {
        g_pDebugConsole->Output("Ogg sound %s has %d channels at %d Hz: it cannot be played\n", name,
                                channel.infoChannels, channel.infoRate);
        channel.Free();
        return false;
    }
    out->mono = channel.infoChannels == 1;
    const int64_t frames = ov_pcm_total(&channel.decoder, -1);
    // A frame takes 2 bytes in mono and 4 otherwise, as wide streams come out as stereo. Three
    // seconds of stereo at 44100 Hz are 132300 frames, or 529200 bytes.
    const int64_t size = frames * (out->mono ? 2 : 4);
    // A stream that cannot tell its length, or claims more than a layer
    // buffer can hold, is refused before anything is allocated.
    if (frames < 0 || size > INT32_MAX) {
        g_pDebugConsole->Output("ERROR: failed to allocate buffer of %lld bytes for sound %s\n",
                                static_cast<long long>(size), name);
        channel.Free();
        return false;
    }
    // An empty stream allocates nothing and goes on with a null pointer, which is not an error:
    // the call still returns true with a size of 0.
    uint8_t* data = size > 0 ? static_cast<uint8_t*>(MemAlloc(static_cast<uint64_t>(size))) : nullptr;
    if (data == nullptr && size > 0) {
        g_pDebugConsole->Output("ERROR: failed to allocate buffer of %d bytes for sound %s\n",
                                static_cast<int32_t>(size), name);
        channel.Free();
        return false;
    }
    int32_t position = 0;
    while (position < size) {
        long r = channel.Read(reinterpret_cast<char*>(data + position),
                              static_cast<int32_t>(std::min<int64_t>(size - position, INT32_MAX)));
        if (r < 0) {
            g_pDebugConsole->Output("ov_read error: %d\n", static_cast<int>(r));
            // An error part way ends the decoding but does not fail the call; the samples before
            // it are kept.
            break;
        }
        if (r == 0) break;
        position += static_cast<int32_t>(r);
    }
    // A length other than the promised one is only reported. The size passed on is what was
    // decoded, which may be less than what was allocated.
    if (position != size)
        g_pDebugConsole->Output("Ogg unexpected decompressed size: %d (expected: %d)\n", position,
                                static_cast<int32_t>(size));
    out->data = data;
    out->size = position;
    out->rate = channel.infoRate;
    // This releases the decoder and the side buffer. The samples are a separate memory-manager
    // block that now belongs to the caller, who gives it back with MemFree or passes it on.
    channel.Free();
    return true;
}

// Returns the name of a new AL buffer holding the whole sound, or 0 when there is no data,
// decoding fails or no buffer could be made.
int32_t DecompressOgg(CAudioSound* sound) {
    if (sound == nullptr || sound->compressedData == nullptr || sound->compressedLength == 0) return 0;
    g_pDebugConsole->Output("Decoding ogg %s ...\n", sound->fileName.c_str());
    OggDecoded decoded;
    if (!Ogg_DecodeWhole(sound, &decoded)) return 0;
    // Preset to 0, so a failed alGenBuffers is recognised below and the samples are freed here.
    uint32_t buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, decoded.mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, decoded.data, decoded.size,
                 decoded.rate);
    Audio_CheckError("DecompressOgg: alBufferData");
    // The buffer plays straight from the decoded block and frees it with itself.
    if (buffer == 0)
        MemFree(decoded.data);
    else
        alBufferOwnData(buffer);
    return static_cast<int32_t>(buffer);
}

// Opens the stream just long enough to read its headers and length. Every early return leaves the
// sound's rate, channels, length and frame count untouched.
void Ogg_GetStreamInfo(CAudioSound* sound) {
    if (sound == nullptr) return;
    SOggChannel channel;
    channel.sound = sound;
    if (!sound->fileStream) {
        // A sound without data in memory ends here as well, since OggMem_Read gives 0 bytes and
        // the headers cannot be read.
        if (ov_open_callbacks(&channel, &channel.decoder, nullptr, 0, g_OggMemCallbacks) < 0) return;
    } else {
        if (sound->resolvedPath.empty() && !ogg_decode_detail::ResolveInBundle(sound)) {
            g_pDebugConsole->Output("can't find file for %s at %s\n", sound->fileName.c_str(), File_GetBundleArea());
            return;
        }
        FILE* f = fopen(sound->resolvedPath.c_str(), "rb");
        if (f == nullptr) return;
        if (ov_open(f, &channel.decoder, nullptr, 0) < 0) {
            // The decoder takes over the file only when it opens, so a failure has to close it
            // here.
            fclose(f);
            return;
        }
    }
    channel.decoderOpen = 1;
    vorbis_info* info = ov_info(&channel.decoder, -1);
    if (info == nullptr || info->rate < 1) {
        channel.Close();
        return;
    }
    const int64_t total = ov_pcm_total(&channel.decoder, -1);
    sound->sampleRate = static_cast<int32_t>(info->rate);
    // Wide streams are heard down-mixed: they play as stereo.
    sound->channels = info->channels == 1 ? 1 : 2;
    // 66150 frames at 44100 Hz give 1.5 seconds. When vorbisfile cannot tell the total it returns
    // OV_EINVAL: the length becomes 0, and totalFrames holds that negative code.
    sound->length = total == OV_EINVAL ? 0.0f : static_cast<float>(total) / static_cast<float>(info->rate);
    sound->totalFrames = total;
    channel.Close();
}

bool Audio_ReadStreamInfo(CAudioSound* sound) {
    if (sound == nullptr) return false;
    g_OggAudio.EnsureStreamInfo(sound);
    // Success is judged by the rate, because the call above returns nothing. A rate filled in by
    // an earlier read also counts, as a failed read does not clear it.
    return sound->sampleRate >= 1;
}

void COggAudio::EnsureStreamInfo(CAudioSound* sound) {
    if (sound == nullptr) return;
    // The result can be ignored: Ogg_GetStreamInfo tries again while the path is empty and reports
    // a file it cannot find.
    if (sound->fileStream && sound->resolvedPath.empty()) ogg_decode_detail::ResolveInBundle(sound);
    Ogg_GetStreamInfo(sound);
}
