// Value operators against the raw operations they stand for: summing an
// array of real values against summing an array of doubles, the two-operand
// add, and copying a string value against copying a plain pointer.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/memory_manager.h"
#include "script/value/rvalue.h"

// Summing an array: the accumulator is the only thing carried from one
// element to the next, and nothing else sits in the loop on either side.
constexpr int kTerms = 1000;

static void BM_RawDoubleAdd(benchmark::State& state) {
    std::vector<double> terms(kTerms);
    for (int i = 0; i < kTerms; ++i) terms[i] = 0.5 + i % 7;
    for (auto _ : state) {
        double sum = 0.0;
        for (double t : terms) sum += t;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTerms);
}
BENCHMARK(BM_RawDoubleAdd);

static void BM_RealValueAdd(benchmark::State& state) {
    std::vector<RValue> terms(kTerms);
    for (int i = 0; i < kTerms; ++i) terms[i] = RValue_MakeReal(0.5 + i % 7);
    for (auto _ : state) {
        RValue sum = RValue_MakeReal(0.0);
        for (const RValue& t : terms) sum += t;
        benchmark::DoNotOptimize(sum.val);
    }
    state.SetItemsProcessed(state.iterations() * kTerms);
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
