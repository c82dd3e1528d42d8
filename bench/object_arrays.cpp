// Array objects of the script object library against a std::vector of the
// same values, in one run: appending 10000 numbers one push at a time (the
// element store grows by half when full), and a strict-equality search for
// the last one (indexOf over the cells).
#include <benchmark/benchmark.h>

#include <vector>

#include "objectlib/js_array.h"
#include "objectlib/js_array_methods.h"
#include "objectlib/js_primitives.h"
#include "script/vm/context_stack.h"
#include "script/vm/garbage_collector.h"
#include "script/vm/variable_names.h"

namespace {

constexpr int32_t kCount = 10000;

// Both array object benchmarks call this, and each may be entered more than once; the flag keeps
// the set-up to one run per process.
void SetUpLibrary() {
    static bool done = false;
    if (done) return;
    done = true;
    Variable_InitTables(0, 0);
    ScriptObjectModelEnabled = 1;
    JS_InstallHooks();
    JS_InitGlobalObjects(nullptr);
}

RValue FilledArray() {
    RValue a = RValue_MakeUndefined();
    JS_NewArrayObject(&a, 0);
    // The push method is given no self, so it finds its array on top of the context stack. The
    // matching pop has to follow the last push, or the array would stay the current context for
    // later calls.
    ContextStack_Push(a.pObj);
    RValue r = RValue_MakeUndefined();
    for (int32_t i = 0; i < kCount; ++i) {
        RValue v = RValue_MakeReal(i);
        JS_ArrayProto_Push(&r, nullptr, nullptr, 1, &v);
    }
    ContextStack_Pop();
    return a;
}

void BM_ArrayObjectPush(benchmark::State& state) {
    SetUpLibrary();
    for (auto _ : state) {
        RValue a = FilledArray();
        benchmark::DoNotOptimize(a.pObj);
        state.PauseTiming();
        // Each iteration leaves a new array of 10000 cells behind. Collecting with the timer
        // stopped keeps that cost out of the push figure.
        ObjectGC_Collect();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ArrayObjectPush);

void BM_VectorPushBaseline(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<RValue> v;
        // No reserve beforehand, so the vector's regrowth is timed just as the array's is.
        for (int32_t i = 0; i < kCount; ++i) v.push_back(RValue_MakeReal(i));
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_VectorPushBaseline);

void BM_ArrayObjectIndexOf(benchmark::State& state) {
    SetUpLibrary();
    RValue a = FilledArray();
    // The value 9999 sits in the last cell, so each search has to pass over the whole array.
    RValue last = RValue_MakeReal(kCount - 1);
    RValue r = RValue_MakeUndefined();
    for (auto _ : state) {
        ContextStack_Push(a.pObj);
        JS_Array_IndexOf(&r, nullptr, nullptr, 1, &last);
        ContextStack_Pop();
        benchmark::DoNotOptimize(r.val);
    }
    // Items are cells examined, not searches: one indexOf counts as 10000.
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ArrayObjectIndexOf);

void BM_VectorFindBaseline(benchmark::State& state) {
    std::vector<RValue> v;
    for (int32_t i = 0; i < kCount; ++i) v.push_back(RValue_MakeReal(i));
    const double last = kCount - 1;
    for (auto _ : state) {
        int32_t found = -1;
        for (int32_t i = 0; i < kCount; ++i) {
            // Checks the kind before the number, as strict equality does, so a cell of another
            // kind cannot match through its raw bits.
            if (v[static_cast<size_t>(i)].Kind() == VALUE_REAL && v[static_cast<size_t>(i)].val == last) {
                found = i;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_VectorFindBaseline);

}  // namespace

BENCHMARK_MAIN();
