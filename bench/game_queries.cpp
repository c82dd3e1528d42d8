// The collision query and place commands over 5,000 instances of a 4096 x
// 4096 room: through the collision tree against the same commands walking
// the instance list (the tree option off), with the same queries and the
// same answers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "assets/asset_tables.h"
#include "gamedata/options_chunk.h"
#include "room/room.h"
#include "world/collision_queries.h"
#include "world/collision_tree.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/instance_place_move.h"
#include "world/object_kinds.h"

namespace {

// Times rectangle and place-free queries against one fixed crowd of solid instances. A static
// World builds the room, the instances, the tree and the query points once, and Queries runs a
// query set both for checking and for timing. The path is chosen by the global
// g_Options.collisionTree, so Queries sets it before each run and leaves it true for the next
// case.
constexpr int kInstances = 5000;
constexpr int kRoom = 4096;
constexpr int kQueries = 512;

struct World {
    CRoom room;
    std::vector<CInstance*> instances;
    std::vector<float> queries;  // x, y per query
    int32_t kind = 0;

    World() {
        g_Options.collisionTree = true;
        CSprite sprite;
        sprite.m_width = sprite.m_height = 32;
        // Right and bottom are the last pixel's index: 32 pixels span 0 to 31.
        sprite.m_bboxRight = sprite.m_bboxBottom = 31;
        const int32_t spriteIndex = Sprite_AddRecord("bench", sprite);
        kind = Object_Add();
        Object_Get(kind)->m_spriteIndex = spriteIndex;
        Object_Get(kind)->m_flags |= OBJECT_FLAG_SOLID;
        g_RunRoom = &room;
        // The fixed seed repeats the same layout and query points on every run of a build.
        std::mt19937 rng(7);
        for (int i = 0; i < kInstances; ++i) {
            auto* a = new CInstance(100000 + i, kind, true, static_cast<float>(rng() % kRoom),
                                    static_cast<float>(rng() % kRoom));
            a->i_solid = 1;
            a->Compute_BoundingBox(0);
            InstanceIdMap::Add(a);
            Room_AddActive(&room, a);
            instances.push_back(a);
        }
        // Runs once the whole crowd is in the room and its boxes are computed, before any query.
        Collision_RebuildTree();
        Collision_UpdateDirtyInstances();
        for (int q = 0; q < kQueries; ++q) {
            queries.push_back(static_cast<float>(rng() % kRoom));
            queries.push_back(static_cast<float>(rng() % kRoom));
        }
    }
};

World& TheWorld() {
    static World world;
    return world;
}

size_t RectangleQueries(World& w) {
    size_t found = 0;
    InstanceFoundList list;
    for (int q = 0; q < kQueries; ++q) {
        // Without this, size() would count earlier hits again: 2 then 3 hits would add 2 + 5
        // instead of 5.
        list.clear();
        // Points are stored flat, so query 3 reads entries 6 and 7.
        const float x = w.queries[2 * q], y = w.queries[2 * q + 1];
        Command_CollisionRectangle(nullptr, -3, true, false, &list, x, y, x + 96, y + 96);
        found += list.size();
    }
    return found;
}

size_t PlaceFreeQueries(World& w) {
    size_t free = 0;
    CInstance* self = w.instances[0];
    for (int q = 0; q < kQueries; ++q) free += Command_PlaceFree(self, w.queries[2 * q], w.queries[2 * q + 1]) ? 1 : 0;
    return free;
}

template <size_t (*Run)(World&)>
void Queries(benchmark::State& state, bool tree) {
    World& w = TheWorld();
    g_Options.collisionTree = true;
    // The tree's total is the reference; with tree false, the next run checks the list walk
    // against it. These runs also stay outside the timed loop.
    const size_t expected = Run(w);
    g_Options.collisionTree = tree;
    if (Run(w) != expected) {
        std::fprintf(stderr, "the two paths disagree\n");
        std::abort();
    }
    for (auto _ : state) benchmark::DoNotOptimize(Run(w));
    g_Options.collisionTree = true;
    // One iteration is a full set of 512 queries, so the reported rate is per query.
    state.SetItemsProcessed(state.iterations() * kQueries);
}

void BM_CollisionRectangleTree(benchmark::State& state) { Queries<RectangleQueries>(state, true); }
void BM_CollisionRectangleListWalk(benchmark::State& state) { Queries<RectangleQueries>(state, false); }
void BM_PlaceFreeTree(benchmark::State& state) { Queries<PlaceFreeQueries>(state, true); }
void BM_PlaceFreeListWalk(benchmark::State& state) { Queries<PlaceFreeQueries>(state, false); }

BENCHMARK(BM_CollisionRectangleTree);
BENCHMARK(BM_CollisionRectangleListWalk);
BENCHMARK(BM_PlaceFreeTree);
BENCHMARK(BM_PlaceFreeListWalk);

}  // namespace

BENCHMARK_MAIN();
