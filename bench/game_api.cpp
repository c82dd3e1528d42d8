// The value wrapper against the raw calls it stands for: the same handler
// work (variable reads and assignments on self, other and the globals,
// arithmetic, a built-in call, a comparison) written both ways and called
// through the compiled-game code table, in one run.
#include <benchmark/benchmark.h>

#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/compiled_game.h"
#include "script/vm/variable_names.h"
#include "world/game_api.h"
#include "world/instance.h"
#include "world/variable_access.h"

// Both handlers run on one shared pair of instances that a static World sets up once: it registers
// the built-ins, links the code table, creates the global object and looks up each handler by
// name. Each benchmark then calls its handler through the stored pointer, so no lookup is timed.
// State carries over between calls: hp, armour and score come out the same every time, while x
// goes up by one.
LWL_NAME_COUNTS(1, 4);
LWL_VAR(hp);
LWL_VAR(armour);
LWL_VAR(bonus);
LWL_VAR(score);
LWL_VAR(x);
LWL_FUNC(bench_twice);

// hp = 10; armour = hp * 2 + other.bonus; hp += 1;
// global.score = bench_twice(armour); if (hp > 5) x = x + 1;
LWL_OBJECT_EVENT(obj_bench, Step, 0) {
    // With bonus at 3, one call gives hp 10, armour 10 * 2 + 3 = 23, hp 11 and score 46; 11 > 5,
    // so x is raised too.
    self[hp] = 10;
    self[armour] = self[hp] * 2 + other[bonus];
    self[hp] += 1;
    global[score] = bench_twice(self[armour]);
    if (self[hp] > 5) self[x] = self[x] + 1;
}

// The same with the raw calls: records by id, explicit temporaries and releases.
LWL_EVENT(lwl_Object_obj_bench_Step_1) {
    CallFrameGuard frame("lwl_Object_obj_bench_Step_1");
    const uint32_t none = 0x80000000u;
    RValue ten = RValue_MakeReal(10);
    Variable_SetValue(self, hp.id(), none, &ten);
    RValue h = RValue_MakeUndefined();
    Variable_GetValue(self, hp.id(), none, &h);
    h *= RValue_MakeReal(2);
    RValue b = RValue_MakeUndefined();
    Variable_GetValue(other, bonus.id(), none, &b);
    h += b;
    // The sum is already in h, so b can go before h is stored.
    RValue_Release(&b);
    Variable_SetValue(self, armour.id(), none, &h);
    RValue_Release(&h);
    RValue h2 = RValue_MakeUndefined();
    Variable_GetValue(self, hp.id(), none, &h2);
    // A real is bumped in place; any other kind goes through AddInt.
    if (h2.kind == VALUE_REAL) h2.val += 1;
    else h2.AddInt(1);
    Variable_SetValue(self, hp.id(), none, &h2);
    RValue_Release(&h2);
    RValue a = RValue_MakeUndefined();
    Variable_GetValue(self, armour.id(), none, &a);
    // The call takes pointers to its arguments, so a has to stay alive until it returns and is
    // released only afterwards.
    RValue* args[1] = {&a};
    RValue twice = RValue_MakeUndefined();
    Function_CallByIndex(self, other, &twice, 1, bench_twice.record().index, args);
    RValue_Release(&a);
    Variable_SetGlobal(score.id(), none, &twice);
    RValue_Release(&twice);
    RValue h3 = RValue_MakeUndefined();
    Variable_GetValue(self, hp.id(), none, &h3);
    // The difference must exceed the epsilon, so a value barely above 5 counts as equal. Here 11 -
    // 5 = 6 passes.
    const bool more = (h3.kind == VALUE_REAL) ? h3.val - 5 > g_MathEpsilon : lwl::Compare(h3, RValue_MakeReal(5)) > 0;
    // Released before the branch, so both outcomes free it.
    RValue_Release(&h3);
    if (more) {
        RValue xv = RValue_MakeUndefined();
        Variable_GetValue(self, x.id(), none, &xv);
        if (xv.kind == VALUE_REAL) xv.val += 1;
        else xv.AddInt(1);
        Variable_SetValue(self, x.id(), none, &xv);
        RValue_Release(&xv);
    }
}

namespace {

bool GV_X(CInstance* self, uint32_t, RValue* out) {
    *out = RValue_MakeReal(self->i_x());
    return true;
}
bool SV_X(CInstance* self, uint32_t, RValue* value) {
    // The cast to float limits the count: from 16777216 on, adding 1 rounds back to the same
    // value.
    self->i_x() = static_cast<float>(value->kind == VALUE_REAL ? value->val : 0);
    return true;
}
void Builtin_Twice(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, 2 * ZoGetReal(args, 0));
}

struct World {
    CompiledCodeDescriptor d{};
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    TCompiledEventFunction wrapped = nullptr;
    TCompiledEventFunction raw = nullptr;
    // Describe comes first because the name counts read below come from d.
    World() {
        BuiltInVariable_Add("x", GV_X, SV_X, true);
        Function_Add("bench_twice", Builtin_Twice, 1, 0);
        CompiledGame_Describe(&d);
        CompiledGame_Link(&d);
        Variable_CreateGlobalObject(static_cast<int32_t>(d.globalNameCount), static_cast<int32_t>(d.instanceNameCount));
        self = new CInstance(100001, -1, false, 0, 0);
        other = new CInstance(100002, -1, false, 0, 0);
        RValue three = RValue_MakeReal(3);
        Variable_SetValue(other, bonus.id(), 0x80000000u, &three);
        wrapped = d.pCodeTable[CompiledGame_FindCode(&d, "lwl_Object_obj_bench_Step_0")].pEvent;
        raw = d.pCodeTable[CompiledGame_FindCode(&d, "lwl_Object_obj_bench_Step_1")].pEvent;
    }
};

// Built on the first call from a benchmark, before its timed loop, and reused by the other one.
World& TheWorld() {
    static World world;
    return world;
}

void BM_HandlerRawCalls(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        w.raw(w.self, w.other);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HandlerRawCalls);

void BM_HandlerValueWrapper(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        w.wrapped(w.self, w.other);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HandlerValueWrapper);

}  // namespace

BENCHMARK_MAIN();
