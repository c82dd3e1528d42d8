// Inflating highly compressible data: 128 MB of zero bytes, compressed once,
// inflated through IBuffer::Decompress (what buffer_decompress calls; it does
// not know the inflated size and grows its block as it goes) beside zlib's
// own uncompress into a buffer presized to the known result.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <vector>

#include "base/memory_manager.h"
#include "data/buffer.h"

namespace {

constexpr uint64_t kInflated = 128ull << 20;

// The compressed form of 128 MB of zeros, made once.
const std::vector<uint8_t>& Compressed() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> zeros(kInflated, 0);
        uLongf size = compressBound(static_cast<uLong>(kInflated));
        std::vector<uint8_t> out(size);
        compress(out.data(), &size, zeros.data(), static_cast<uLong>(kInflated));
        out.resize(size);
        return out;
    }();
    return bytes;
}

void BM_BufferDecompressZeros(benchmark::State& state) {
    const std::vector<uint8_t>& packed = Compressed();
    Buffer_Standard source(static_cast<int32_t>(packed.size()), BUFFER_FIXED, 1);
    source.WriteBlock(packed.data(), 1, static_cast<int32_t>(packed.size()));
    for (auto _ : state) {
        int32_t length = 0;
        uint8_t* block = source.Decompress(&length);
        if (static_cast<uint64_t>(length) != kInflated) state.SkipWithError("wrong inflated length");
        benchmark::DoNotOptimize(block);
        MemFree(block);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kInflated));
}
BENCHMARK(BM_BufferDecompressZeros)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompressPresized(benchmark::State& state) {
    const std::vector<uint8_t>& packed = Compressed();
    for (auto _ : state) {
        // A fresh block each time, as Decompress makes one.
        auto* block = static_cast<uint8_t*>(MemAlloc(kInflated));
        uLongf length = static_cast<uLongf>(kInflated);
        if (uncompress(block, &length, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || length != kInflated)
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(block);
        MemFree(block);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kInflated));
}
BENCHMARK(BM_ZlibUncompressPresized)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
