// Value operators against the raw operations they stand for: adding two
// real values against adding two doubles, and copying a string value against
// copying a plain pointer.
#include <benchmark/benchmark.h>

#include "base/memory_manager.h"
#include "script/value/rvalue.h"

static void BM_RawDoubleAdd(benchmark::State& state) {
    double a = 1.0;
    double b = 0.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b);
        a += b;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_RawDoubleAdd);

static void BM_RealValueAdd(benchmark::State& state) {
    RValue a = RValue_MakeReal(1.0);
    RValue b = RValue_MakeReal(0.5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(b);
        a += b;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_RealValueAdd);

static void BM_RealValueAddTwoOperand(benchmark::State& state) {
    RValue a = RValue_MakeReal(1.0);
    RValue b = RValue_MakeReal(0.5);
    RValue r = RValue_MakeUndefined();
    for (auto _ : state) {
        benchmark::DoNotOptimize(b);
        RValue_Add(&r, a, b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RealValueAddTwoOperand);

static void BM_RawPointerCopy(benchmark::State& state) {
    char text[] = "a shared string";
    char* src = text;
    char* dst = nullptr;
    for (auto _ : state) {
        benchmark::DoNotOptimize(src);
        dst = src;
        benchmark::DoNotOptimize(dst);
    }
}
BENCHMARK(BM_RawPointerCopy);

static void BM_StringValueCopy(benchmark::State& state) {
    MemoryManager::Init();
    RValue src = RValue_MakeUndefined();
    RValue_SetString(&src, "a shared string");
    RValue dst = RValue_MakeUndefined();
    for (auto _ : state) {
        benchmark::DoNotOptimize(src);
        copy_value(&dst, &src);
        benchmark::DoNotOptimize(dst);
    }
    RValue_Release(&dst);
    RValue_Release(&src);
}
BENCHMARK(BM_StringValueCopy);

BENCHMARK_MAIN();
