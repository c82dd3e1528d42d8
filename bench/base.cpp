// Base services: the memory manager's cell pools against malloc/free, for the
// pool sizes side by side. Two patterns: one block taken and released at once,
// and a batch of blocks taken and then released in mixed order.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "base/memory_manager.h"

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

BENCHMARK_MAIN();
