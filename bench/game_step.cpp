// One game step over 10,000 instances that have a step event and move by
// their speeds, against a plain C++ loop over the same instances that calls
// the same handler and does the same per-instance work (previous position,
// image animation, friction and gravity, the move).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_turns.h"
#include "assets/asset_tables.h"
#include "gamedata/options_chunk.h"
#include "world/collision_tree.h"
#include "world/builtin_variables_instance.h"
#include "script/value/rvalue.h"
#include "script/vm/builtin_variables.h"
#include "world/instance.h"
#include "room/room.h"
#include "room/room_table.h"
#include "world/event_tables.h"
#include "runner/step/game_step.h"
#include "world/instance_motion.h"
#include "world/object_kinds.h"
#include "script/vm/host.h"
#include "script/vm/code.h"
#include "script/vm/compiled_game.h"
#include "world/events.h"

namespace {

constexpr int kInstances = 10000;

int64_t g_handlerRuns = 0;

bool g_depthFollowsY = false;

// Assigns the built-in `depth` as game code does, through its setter.
void SetDepth(CInstance* self, double depth) {
    static PFN_SetVariable setter = [] {
        if (BuiltInVariable_Find("depth") < 0) Variable_RegisterInstanceBuiltins();
        return g_VariableTable.rows[BuiltInVariable_Find("depth")].setter;
    }();
    RValue v;
    v.val = depth;
    v.flags = 0;
    v.kind = VALUE_REAL;
    setter(self, 0x80000000u, &v);
}

// The step handler: a few lines of game code's weight; with depth changes on
// it sets `depth = -y`, the usual way of drawing lower instances in front.
void StepHandler(CInstance* self, CInstance* /*other*/) {
    ++g_handlerRuns;
    if (self->i_x() > 4096.0f) self->i_x() -= 4096.0f;
    if (self->i_y() > 4096.0f) self->i_y() -= 4096.0f;
    if (g_depthFollowsY) SetDepth(self, -self->i_y());
}

struct World {
    CRoom* room = nullptr;
    CompiledCodeEntry entry{"bench_step", StepHandler, nullptr};
    CCode code;
    std::vector<CInstance*> instances;

    explicit World(bool tree = false, bool depthChanges = false, int count = kInstances) {
        g_Options.collisionTree = tree;
        g_depthFollowsY = depthChanges;
        New_Room = -1;
        Room_SetLastInstanceId(100000);
        CSprite sprite;
        sprite.m_frameCount = 4;
        sprite.m_width = sprite.m_height = 16;
        sprite.m_bboxRight = sprite.m_bboxBottom = 15;
        const int32_t spriteIndex = Sprite_AddRecord("bench_step", sprite);
        Object_Define(0, "obj_bench", -1);
        Object_Get(0)->m_spriteIndex = spriteIndex;
        code.m_pCompiled = &entry;
        CEvent* step = Object_Get(0)->GetOrAddEvent(EVENT_STEP, EVENT_STEP_NORMAL);
        step->m_pCode = &code;
        step->m_pDefined = step;
        Object_BuildEventLists();
        room = new CRoom();
        Room_SetCurrent(0, room);
        if (tree) Collision_ResetTree();
        for (int i = 0; i < count; ++i) {
            CInstance* inst = room->AddInstance(0, static_cast<float>(i % 100) * 40.0f, static_cast<float>(i / 100) * 40.0f);
            inst->i_hspeed() = 1.0f;
            inst->i_vspeed() = 0.5f;
            inst->i_imagespeed() = 0.25f;
            instances.push_back(inst);
        }
    }
    ~World() {
        g_depthFollowsY = false;
        Room_SetCurrent(0, nullptr);
        delete room;
        Object_FreeEventLists();
        Object_ClearAll();
        Assets_ClearTables();
        Collision_DestroyTree();
        g_Options.collisionTree = false;
    }
};

// Arguments: collision tree on (1) or off (0); every instance sets its depth
// each step (1) or not (0).
void BM_GameStep(benchmark::State& state) {
    World world(state.range(0) != 0, state.range(1) != 0);
    for (auto _ : state) GameStep();
    benchmark::DoNotOptimize(g_handlerRuns);
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_GameStep)->ArgNames({"tree", "depth"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The collision tree's cost as one figure: worlds with the tree off and on
// take turns (a warm-up, then a timed block of steps each), the order
// reversed every turn, so that both sides see the same load of a shared
// machine; the counters give each side's time per step and the median
// turn's ratio.
void BM_GameStepTreeRatio(benchmark::State& state) {
    constexpr int kWarmSteps = 100, kTimedSteps = 300;
    double seconds[2] = {0.0, 0.0};
    std::vector<double> ratios;
    int turn = 0;
    for (auto _ : state) {
        double took[2] = {0.0, 0.0};
        auto block = [&](int tree) {
            World world(tree != 0, false);
            for (int s = 0; s < kWarmSteps; ++s) GameStep();
            const double start = bench_turns::WallSeconds();
            for (int s = 0; s < kTimedSteps; ++s) GameStep();
            took[tree] = bench_turns::WallSeconds() - start;
        };
        bench_turns::InTurn(turn++, [&] { block(0); }, [&] { block(1); });
        seconds[0] += took[0];
        seconds[1] += took[1];
        if (took[0] > 0.0) ratios.push_back(took[1] / took[0]);
        state.SetIterationTime(took[0] + took[1]);
    }
    const double steps = static_cast<double>(state.iterations()) * kTimedSteps;
    state.counters["off_us"] = seconds[0] / steps * 1e6;
    state.counters["on_us"] = seconds[1] / steps * 1e6;
    state.counters["ratio"] = bench_turns::Median(ratios);
    benchmark::DoNotOptimize(g_handlerRuns);
}
BENCHMARK(BM_GameStepTreeRatio)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// Creating 10,000 instances of varied depth during one step (they wait for
// the re-sort at the end of the phase) next to a room that already holds
// 10,000; the reference creates them into an empty room.
void CreateAndSettle(CRoom* room) {
    for (int i = 0; i < kInstances; ++i) {
        CInstance* inst = room->AddInstanceWithDepth(0, 0, static_cast<float>(i % 100), static_cast<float>(i / 100));
        SetDepth(inst, static_cast<double>((i * 7919) % 1000));
    }
    Run_ApplyPendingChanges();
}

void BM_CreateInstances(benchmark::State& state) {
    World world(false, false, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CreateAndSettle(world.room);
        state.PauseTiming();
        for (CInstance* i = world.room->m_pActiveFirst; i != nullptr; i = i->m_pNext()) {
            if (i->i_id >= 100000 + static_cast<int32_t>(state.range(0)) + 1) i->i_marked() = 1;
        }
        world.room->RemoveDeadInstances();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_CreateInstances)->ArgName("existing")->Arg(0)->Arg(kInstances)->Unit(benchmark::kMicrosecond);

// The reference: the same work written as one loop.
void BM_PlainLoop(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        for (CInstance* i : world.instances) {
            CInstance_RecordPrevious(i);
            i->i_imageindex() += i->i_imagespeed();
            const int32_t frames = i->GetImageNumber();
            if (static_cast<int32_t>(i->i_imageindex()) >= frames) i->i_imageindex() -= static_cast<float>(frames);
            StepHandler(i, i);
            CInstance_ApplyFrictionAndGravity(i);
            i->SetPosition(i->i_x() + i->i_hspeed(), i->i_y() + i->i_vspeed());
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(g_handlerRuns);
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
