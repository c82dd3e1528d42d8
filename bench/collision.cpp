// Rectangle queries over 10,000 instances of a 4096 x 4096 room: through the
// collision tree against a brute-force scan of every instance's box, with
// the same queries and the same answers. Also the cost of keeping the tree
// up to date when a tenth of the instances move each step.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "assets/asset_tables.h"
#include "world/instance.h"
#include "world/collision_tree.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "world/instance_lists.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"
#include "world/object_kinds.h"
#include "gamedata/options_chunk.h"

namespace {

// Builds one world of instances and queries, then times searches and moves on it. The benchmarks
// share that World, so positions changed by the upkeep benchmark stay changed for whatever runs
// later. The first query benchmark to run compares tree and scan before timing, and the upkeep
// benchmark does so after its moves; a mismatch ends the process.
constexpr int kInstances = 10000;
constexpr int kRoom = 4096;
constexpr int kQueries = 1024;
constexpr int kQuerySize = 64;

struct World {
    CRoom room;
    std::vector<CInstance*> instances;
    std::vector<int32_t> queries;  // left, top per query

    World() {
        g_Options.collisionTree = true;
        CSprite sprite;
        sprite.m_width = sprite.m_height = 32;
        sprite.m_bboxRight = sprite.m_bboxBottom = 31;
        sprite.m_xOrigin = sprite.m_yOrigin = 16;
        const int32_t spriteIndex = Sprite_AddRecord("bench", sprite);
        const int32_t kind = Object_Add();
        Object_Get(kind)->m_spriteIndex = spriteIndex;
        // Points at a member of this World, so the object must stay where it was built; TheWorld
        // keeps it as a static.
        g_RunRoom = &room;
        std::mt19937 rng(42);
        for (int i = 0; i < kInstances; ++i) {
            auto* a = new CInstance(100000 + i, kind, true, static_cast<float>(rng() % kRoom),
                                    static_cast<float>(rng() % kRoom));
            a->SetImageScaleX(0.5f + static_cast<float>(rng() % 100) / 100.0f);
            a->SetImageScaleY(0.5f + static_cast<float>(rng() % 100) / 100.0f);
            a->Compute_BoundingBox(0);
            Room_AddActive(&room, a);
            instances.push_back(a);
        }
        // Comes after all instances are in the room and have their boxes, and before the first
        // query.
        Collision_RebuildTree();
        Collision_UpdateDirtyInstances();
        for (int q = 0; q < kQueries; ++q) {
            queries.push_back(static_cast<int32_t>(rng() % kRoom));
            queries.push_back(static_cast<int32_t>(rng() % kRoom));
        }
    }
};

World& TheWorld() {
    static World world;
    return world;
}

// The context must point at an int64_t; TreeQuery passes its local counter.
bool CountHit(CInstance* /*item*/, void* context) {
    ++*static_cast<int64_t*>(context);
    return true;
}

int64_t TreeQuery(const World& w, int q) {
    int64_t hits = 0;
    const int32_t l = w.queries[2 * q], t = w.queries[2 * q + 1];
    // Edges are inclusive, hence the - 1: left 100 covers 100 to 163, which is 64 pixels.
    Collision_SearchRect(l, t, l + kQuerySize - 1, t + kQuerySize - 1, CountHit, &hits);
    return hits;
}

int64_t BruteQuery(const World& w, int q) {
    int64_t hits = 0;
    const int32_t l = w.queries[2 * q], t = w.queries[2 * q + 1];
    const int32_t r = l + kQuerySize - 1, b = t + kQuerySize - 1;
    for (const CInstance* a : w.instances) {
        const int32_t* box = a->i_bbox;
        // Inclusive overlap on both axes: for a query from 100 to 163, a box from 150 to 181 hits
        // and one starting at 164 misses. The stored box is read as it is, so it must be current.
        if (box[0] <= r && l <= box[2] && box[1] <= b && t <= box[3]) ++hits;
    }
    return hits;
}

void VerifyAnswers(const World& w) {
    for (int q = 0; q < kQueries; ++q) {
        if (TreeQuery(w, q) != BruteQuery(w, q)) {
            std::fprintf(stderr, "tree and brute force disagree on query %d\n", q);
            std::abort();
        }
    }
}

void CheckSameAnswers(const World& w) {
    // The library may call a benchmark function several times with different iteration counts; the
    // flag keeps the full comparison to one run.
    static bool checked = false;
    if (!checked) VerifyAnswers(w);
    checked = true;
}

void BM_RectQueryTree(benchmark::State& state) {
    World& w = TheWorld();
    CheckSameAnswers(w);
    int q = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TreeQuery(w, q));
        q = (q + 1) % kQueries;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RectQueryTree);

void BM_RectQueryBruteForce(benchmark::State& state) {
    World& w = TheWorld();
    CheckSameAnswers(w);
    int q = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BruteQuery(w, q));
        q = (q + 1) % kQueries;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RectQueryBruteForce);

// One step's upkeep: 1,000 instances move, then the dirty list is applied.
void BM_TreeUpkeep1000Moves(benchmark::State& state) {
    World& w = TheWorld();
    std::mt19937 rng(7);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Picks can repeat within a step, so about 950 different instances move on average,
            // not exactly 1,000.
            CInstance* a = w.instances[rng() % kInstances];
            a->SetPosition(static_cast<float>(rng() % kRoom), static_cast<float>(rng() % kRoom));
        }
        Collision_UpdateDirtyInstances();
    }
    Collision_ClearMovedList();
    // Calls the comparison directly, since the flag in CheckSameAnswers would skip it although the
    // instances have moved.
    VerifyAnswers(w);
}
BENCHMARK(BM_TreeUpkeep1000Moves);

}  // namespace

BENCHMARK_MAIN();
