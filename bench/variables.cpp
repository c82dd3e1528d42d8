// Variable access by id on an instance against a plain array of values, in
// one run: through the value wrapper compiled game code uses (self[var]), by
// Variable_GetValue / Variable_SetValue, and a built-in variable's
// getter/setter.
#include <benchmark/benchmark.h>

#include <vector>

#include "world/instance.h"
#include "script/value/rvalue.h"
#include "script/vm/builtin_variables.h"
#include "world/game_api.h"
#include "world/variable_access.h"

namespace {

// Passed as the index wherever a variable is accessed as a single value and not as an array
// element.
constexpr uint32_t kNoIndex = 0x80000000u;
constexpr int32_t kVariables = 32;

bool GV_X(CInstance* self, uint32_t, RValue* out) {
    *out = RValue_MakeReal(self->i_x());
    return true;
}
// Reads val without looking at the value's kind, so callers must pass a real. The double is
// narrowed to float, so x keeps only float precision.
bool SV_X(CInstance* self, uint32_t, RValue* value) {
    self->i_x() = static_cast<float>(value->val);
    return true;
}

// The caller owns the instance and must delete it.
CInstance* MakeInstance() {
    // Several benchmarks call this in one process, so x is registered only while the table is
    // empty. That also makes it the first entry, which the built-in benchmark reaches as id 0.
    if (g_VariableTable.count == 0) BuiltInVariable_Add("x", GV_X, SV_X, true);
    auto* inst = new CInstance(100001, -1, false, 0, 0);
    for (int32_t i = 0; i < kVariables; ++i) {
        RValue v = RValue_MakeReal(i);
        // Ids 100000 to 100031 all start as reals, which lets the loops below add to val directly.
        Variable_SetValue(inst, 100000 + i, kNoIndex, &v);
    }
    return inst;
}

void BM_PlainArrayReadWrite(benchmark::State& state) {
    std::vector<RValue> slots(kVariables, RValue_MakeReal(0));
    int32_t i = 0;
    for (auto _ : state) {
        RValue out = slots[i];
        out.val += 1.0;
        // Writes 7 slots ahead of the read, wrapping at 32: i = 0 writes slot 7 and i = 30 writes
        // slot 5. The slot read and the slot written always differ. The instance benchmarks use
        // the same pattern, so change them together.
        slots[(i + 7) % kVariables] = out;
        benchmark::DoNotOptimize(slots.data());
        i = (i + 1) % kVariables;
    }
}
BENCHMARK(BM_PlainArrayReadWrite);

void BM_InstanceVariableReadWrite(benchmark::State& state) {
    CInstance* inst = MakeInstance();
    int32_t i = 0;
    for (auto _ : state) {
        RValue out = RValue_MakeUndefined();
        Variable_GetValue(inst, 100000 + i, kNoIndex, &out);
        out.val += 1.0;
        Variable_SetValue(inst, 100000 + (i + 7) % kVariables, kNoIndex, &out);
        benchmark::DoNotOptimize(out);
        i = (i + 1) % kVariables;
    }
    delete inst;
}
BENCHMARK(BM_InstanceVariableReadWrite);

// What `self[b] = self[a] + 1` compiles to.
void BM_InstanceVariableWrapperReadWrite(benchmark::State& state) {
    CInstance* inst = MakeInstance();
    const lwl::InstanceAccess self{inst};
    int32_t i = 0;
    for (auto _ : state) {
        // get() yields a separate value, so the addition does not touch the variable; the
        // assignment to the second VarRef is what stores it.
        lwl::Value out = lwl::VarRef<lwl::InstanceAccess>(self, 100000 + i, lwl::NO_INDEX).get();
        out += 1.0;
        lwl::VarRef<lwl::InstanceAccess>(self, 100000 + (i + 7) % kVariables, lwl::NO_INDEX) = out;
        benchmark::DoNotOptimize(out);
        i = (i + 1) % kVariables;
    }
    delete inst;
}
BENCHMARK(BM_InstanceVariableWrapperReadWrite);

void BM_BuiltinVariableReadWrite(benchmark::State& state) {
    CInstance* inst = MakeInstance();
    for (auto _ : state) {
        RValue out = RValue_MakeUndefined();
        // Each pass reads and writes the same id, so x climbs by one. As a float it would stop at
        // 16777216, since 16777217 rounds back, but the calls made per pass stay the same.
        Variable_GetValue(inst, 0, kNoIndex, &out);
        out.val += 1.0;
        Variable_SetValue(inst, 0, kNoIndex, &out);
        benchmark::DoNotOptimize(out);
    }
    delete inst;
}
BENCHMARK(BM_BuiltinVariableReadWrite);

}  // namespace

BENCHMARK_MAIN();
