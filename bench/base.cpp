// Base services: the memory manager's cell pools against malloc/free, for the
// pool sizes side by side. Two patterns: one block taken and released at once,
// and a batch of blocks taken and then released in mixed order.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "base/memory_manager.h"
#include "base/timing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBatch = 1024;

void Sizes(benchmark::internal::Benchmark* b) {
    for (int size : {16, 32, 64, 128, 256}) b->Arg(size);
}

void BM_MallocFree(benchmark::State& state) {
    size_t n = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = std::malloc(n);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}

void BM_MemAllocFree(benchmark::State& state) {
    MemoryManager::Init();
    uint64_t n = static_cast<uint64_t>(state.range(0));
    for (auto _ : state) {
        void* p = MemAlloc(n);
        benchmark::DoNotOptimize(p);
        MemFree(p);
    }
}

// Frees every other block first, then the rest, so the free lists get mixed.
template <class Take, class Give>
void Batch(benchmark::State& state, Take take, Give give) {
    std::vector<void*> blocks(kBatch);
    size_t n = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) blocks[i] = take(n);
        benchmark::DoNotOptimize(blocks.data());
        for (int i = 0; i < kBatch; i += 2) give(blocks[i]);
        for (int i = 1; i < kBatch; i += 2) give(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_MallocFreeBatch(benchmark::State& state) {
    Batch(state, [](size_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
}

void BM_MemAllocFreeBatch(benchmark::State& state) {
    MemoryManager::Init();
    Batch(state, [](size_t n) { return MemAlloc(n); }, [](void* p) { MemFree(p); });
}

}  // namespace

BENCHMARK(BM_MallocFree)->Apply(Sizes);
BENCHMARK(BM_MemAllocFree)->Apply(Sizes);
BENCHMARK(BM_MallocFreeBatch)->Apply(Sizes);
BENCHMARK(BM_MemAllocFreeBatch)->Apply(Sizes);

// The idle frame: one 60 fps frame's sleep with the default margin. CPU time
// against real time is the share of a core an idle game keeps busy; the
// counters give the spread of the frame end around its deadline.
void BM_IdleFrameSleep(benchmark::State& state) {
    constexpr int64_t kFrame = 16667;
    std::vector<double> late;
    for (auto _ : state) {
        const int64_t start = Timing_Time();
        Timing_Sleep(kFrame);
        late.push_back(static_cast<double>(Timing_Time() - start - kFrame));
    }
    std::sort(late.begin(), late.end());
    if (!late.empty()) {
        state.counters["late_median_us"] = late[late.size() / 2];
        state.counters["late_p99_us"] = late[std::min(late.size() - 1, late.size() * 99 / 100)];
        state.counters["late_max_us"] = late.back();
    }
}
BENCHMARK(BM_IdleFrameSleep)->Iterations(240)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
