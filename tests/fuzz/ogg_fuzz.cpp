// Feeds arbitrary bytes to the Ogg Vorbis decoder as a sound's in-memory
// data: the stream information, the whole decode and a streaming channel's
// reads with seeks. Never a crash, never a read outside the given bytes.
#include <cstddef>
#include <cstdint>

#include "audio/audio_engine.h"
#include "audio/ogg_audio.h"
#include "audio/ogg_decode.h"
#include "base/memory_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    CAudioSound sound;
    sound.fileName = "fuzz";
    sound.compressed = 1;
    sound.compressedData = data;
    sound.compressedLength = static_cast<int32_t>(size);

    Ogg_GetStreamInfo(&sound);
    OggDecoded decoded;
    if (Ogg_DecodeWhole(&sound, &decoded)) MemFree(decoded.data);

    // The sync groups' way of reading: open, seek to a place, read a block.
    SOggChannel channel;
    channel.sound = &sound;
    if (channel.Open(nullptr)) {
        static char block[OGG_HALF_BYTES];
        const int64_t total = ov_pcm_total(&channel.decoder, -1);
        for (int64_t at : {int64_t{0}, total / 2, total > 0 ? total - 1 : 0}) {
            if (at >= 0) ov_pcm_seek(&channel.decoder, at);
            channel.Read(block, OGG_HALF_BYTES);
        }
        channel.Free();
    }
    return 0;
}
