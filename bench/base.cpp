// Base services: memory manager against malloc/free.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "base/memory_manager.h"

static void BM_MallocFree(benchmark::State& state) {
    size_t n = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = std::malloc(n);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}
BENCHMARK(BM_MallocFree)->Arg(16)->Arg(64)->Arg(256);

static void BM_MemoryManager(benchmark::State& state) {
    MemoryManager::Init();
    uint64_t n = static_cast<uint64_t>(state.range(0));
    for (auto _ : state) {
        void* p = MemAlloc(n);
        benchmark::DoNotOptimize(p);
        MemFree(p);
    }
}
BENCHMARK(BM_MemoryManager)->Arg(16)->Arg(64)->Arg(256);

BENCHMARK_MAIN();
