// CRC-32 over 1 MB: the engine's register against zlib's crc32 on the same bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "base/crc32.h"

namespace {

// Times two CRC-32 routines on one shared block of generated bytes, which the first call builds
// and later calls reuse, so both read the same memory.
const std::vector<unsigned char>& Megabyte() {
    static const std::vector<unsigned char> data = [] {
        std::vector<unsigned char> d(1 << 20);
        uint32_t x = 12345;
        for (auto& b : d) {
            // Unsigned arithmetic wraps modulo 2^32 and the start value is fixed, so each run gets
            // the same bytes; the top byte is kept because the low bits repeat quickly.
            x = x * 1103515245u + 12345u;
            b = static_cast<unsigned char>(x >> 24);
        }
        return d;
    }();
    return data;
}

void BM_Crc32Engine(benchmark::State& state) {
    const auto& data = Megabyte();
    for (auto _ : state) benchmark::DoNotOptimize(CRC32_Buffer(data.data(), static_cast<int32_t>(data.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_Crc32Engine);

void BM_Crc32Zlib(benchmark::State& state) {
    const auto& data = Megabyte();
    for (auto _ : state) benchmark::DoNotOptimize(::crc32(0L, data.data(), static_cast<uInt>(data.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_Crc32Zlib);

}  // namespace

BENCHMARK_MAIN();
