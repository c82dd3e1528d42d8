// Typed buffer transfers against a plain byte vector: 10,000,000 u32 values
// written through buffer_write's typed function (IBuffer::Write on a grow
// buffer, from real values as scripts hold them) and read back through
// buffer_read's (IBuffer::Read), beside memcpy of each value into and out
// of a std::vector<uint8_t> growing the same way. Compression of the written
// 40 MB sits beside zlib's own compress/uncompress.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/memory_manager.h"
#include "data/buffer.h"
#include "script/value/rvalue.h"

namespace {

// Ten million values of 4 bytes make 40,000,000 bytes. That product is also computed as an int32_t
// below, so a count above 536,870,911 would overflow it.
constexpr int32_t kCount = 10000000;

void BM_BufferWriteReadU32(benchmark::State& state) {
    for (auto _ : state) {
        // Built inside the timed loop from a size of 1, so each iteration pays for all the growth
        // again.
        Buffer_Standard b(1, BUFFER_GROW, 4);
        RValue v = RValue_MakeReal(0.0);
        for (int32_t i = 0; i < kCount; ++i) {
            // The product is unsigned and wraps modulo 2^32: i = 2 gives 5308871522 - 4294967296 =
            // 1013904226. Each result fits a u32, and a double holds it exactly.
            v.val = static_cast<double>(i * 2654435761u);
            b.Write(BUFFER_U32, &v);
        }
        b.Seek(0, 0);
        RValue out = RValue_MakeUndefined();
        int64_t sum = 0;
        for (int32_t i = 0; i < kCount; ++i) {
            b.Read(BUFFER_U32, &out);
            sum += out.v64;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BufferWriteReadU32)->Unit(benchmark::kMillisecond);

void BM_MemcpyVectorU32(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<uint8_t> bytes(1);
        size_t position = 0;
        for (int32_t i = 0; i < kCount; ++i) {
            // The detour through double matches the conversion that a real value needs on the
            // buffer side.
            uint32_t value = static_cast<uint32_t>(static_cast<double>(i * 2654435761u));
            // Doubling from 1 byte gives 4, 8, 16 and so on, ending at 67,108,864 bytes for the
            // 40,000,000 written.
            if (position + 4 > bytes.size()) bytes.resize(std::max(bytes.size() * 2, position + 4));
            std::memcpy(bytes.data() + position, &value, 4);
            position += 4;
        }
        int64_t sum = 0;
        // Bounded by the bytes written, not by bytes.size(), which would take in the unused tail
        // left by doubling.
        for (size_t p = 0; p + 4 <= static_cast<size_t>(kCount) * 4; p += 4) {
            uint32_t value;
            std::memcpy(&value, bytes.data() + p, 4);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_MemcpyVectorU32)->Unit(benchmark::kMillisecond);

// Built on the first call and then shared. Both compression cases call it before their loops, so
// filling it is not timed.
std::vector<uint8_t>& Written() {
    static std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b(static_cast<size_t>(kCount) * 4);
        for (int32_t i = 0; i < kCount; ++i) {
            uint32_t value = static_cast<uint32_t>(i) / 3;  // a slowly rising counter: compressible
            std::memcpy(b.data() + static_cast<size_t>(i) * 4, &value, 4);
        }
        return b;
    }();
    return bytes;
}

void BM_BufferCompressRoundTrip(benchmark::State& state) {
    Buffer_Standard b(kCount * 4, BUFFER_FIXED, 1);
    std::memcpy(b.m_pData, Written().data(), Written().size());
    for (auto _ : state) {
        int32_t packed = 0, length = 0;
        uint8_t* block = b.Compress(0, -1, &packed);
        // The packed block is handed to z, so only the inflated block is freed by hand below.
        Buffer_Standard z;
        z.InitWrapping(block, packed, BUFFER_FIXED, 1, true);
        uint8_t* out = z.Decompress(&length);
        benchmark::DoNotOptimize(out);
        MemFree(out);
    }
}
BENCHMARK(BM_BufferCompressRoundTrip)->Unit(benchmark::kMillisecond);

void BM_ZlibCompressRoundTrip(benchmark::State& state) {
    const std::vector<uint8_t>& in = Written();
    for (auto _ : state) {
        // On entry to compress this is the capacity of z, on return the packed size, which
        // uncompress then takes as its input length.
        uLongf packed = compressBound(in.size());
        std::vector<uint8_t> z(packed);
        compress(z.data(), &packed, in.data(), in.size());
        uLongf length = in.size();
        std::vector<uint8_t> out(length);
        uncompress(out.data(), &length, z.data(), packed);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ZlibCompressRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
