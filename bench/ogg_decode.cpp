// Whole-sound Ogg decoding through the engine (Ogg_DecodeWhole over the
// in-memory data source) against the decoder library read by hand from a
// memory file: the engine's share of the cost should be small.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/ogg_audio.h"
#include "audio/ogg_decode.h"
#include "base/memory_manager.h"

namespace {

const std::vector<uint8_t>& Fixture() {
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream in(ZIVUZO_SOURCE_DIR "/tests/audio/data/stereo_11k.ogg", std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

void BM_EngineDecodeWhole(benchmark::State& state) {
    const std::vector<uint8_t>& ogg = Fixture();
    CAudioSound sound;
    sound.compressedData = ogg.data();
    sound.compressedLength = static_cast<int32_t>(ogg.size());
    for (auto _ : state) {
        OggDecoded decoded;
        Ogg_DecodeWhole(&sound, &decoded);
        benchmark::DoNotOptimize(decoded.size);
        MemFree(decoded.data);
    }
}
BENCHMARK(BM_EngineDecodeWhole);

// The same decode straight through the library: a stdio memory file, one
// block allocated up front, ov_read to the end.
void BM_LibraryDecodeWhole(benchmark::State& state) {
    std::vector<uint8_t> ogg = Fixture();
    for (auto _ : state) {
        FILE* f = fmemopen(ogg.data(), ogg.size(), "rb");
        OggVorbis_File vf;
        ov_open(f, &vf, nullptr, 0);
        const int64_t size = ov_pcm_total(&vf, -1) * 4;
        std::vector<char> out(static_cast<size_t>(size));
        int64_t at = 0;
        int bitstream = 0;
        while (at < size) {
            long r = ov_read(&vf, out.data() + at, static_cast<int>(size - at), &bitstream);
            if (r <= 0) break;
            at += r;
        }
        benchmark::DoNotOptimize(at);
        ov_clear(&vf);
    }
}
BENCHMARK(BM_LibraryDecodeWhole);

}  // namespace

BENCHMARK_MAIN();
