// Element lookups in a room of 20 layers holding 4,000 sprite and tile
// elements: the layer manager's id map (as the element built-ins use it)
// against a walk of every layer's element list, with the same ids and the
// same answers. Also adding and removing elements at a depth with pooled
// records against the same linking with records from the general allocator.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "gamedata/general_info.h"
#include "room/layer_manager.h"
#include "room/room.h"

namespace {

constexpr int kLayers = 20;
constexpr int kPerLayer = 200;
constexpr int kLookups = 1024;

struct LayerWorld {
    CRoom room;
    std::vector<int32_t> ids;

    LayerWorld() {
        g_GeneralInfo.newFormat = true;
        CLayerManager::InitPools();
        std::vector<int32_t> all;
        for (int l = 0; l < kLayers; ++l) {
            CLayer* layer = CLayerManager::AddLayer(&room, l * 10, nullptr);
            for (int e = 0; e < kPerLayer; ++e) {
                CLayerElement* element = (e % 2) == 0 ? static_cast<CLayerElement*>(CLayerManager::NewSpriteElement())
                                                      : static_cast<CLayerElement*>(CLayerManager::NewTileElement());
                all.push_back(CLayerManager::AddElement(&room, layer, element, true));
            }
        }
        std::mt19937 rng(7);
        for (int k = 0; k < kLookups; ++k) ids.push_back(all[rng() % all.size()]);
    }
};

LayerWorld& World() {
    static LayerWorld world;
    return world;
}

CLayerElement* WalkLookup(CRoom* room, int32_t id) {
    for (CLayer* l = room->m_Layers.m_pFirst; l != nullptr; l = l->m_pNext)
        if (CLayerElement* e = CLayerManager::FindElementInLayerByID(l, id)) return e;
    return nullptr;
}

void BM_ElementLookup_IdMap(benchmark::State& state) {
    LayerWorld& w = World();
    for (auto _ : state) {
        for (int32_t id : w.ids) benchmark::DoNotOptimize(CLayerManager::GetElementFromID(&w.room, id));
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}

void BM_ElementLookup_ListWalk(benchmark::State& state) {
    LayerWorld& w = World();
    for (int32_t id : w.ids) {
        if (WalkLookup(&w.room, id) != CLayerManager::GetElementFromID(&w.room, id)) {
            std::fprintf(stderr, "lookups disagree for %d\n", id);
            std::abort();
        }
    }
    for (auto _ : state) {
        for (int32_t id : w.ids) benchmark::DoNotOptimize(WalkLookup(&w.room, id));
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}

// 256 sprite elements added at a depth (its dynamic layer made on first
// need) and removed again, the emptied dynamic layer going with the last.
void BM_ElementChurn_Pooled(benchmark::State& state) {
    LayerWorld& w = World();
    std::vector<int32_t> made(256);
    for (auto _ : state) {
        for (int32_t& id : made)
            id = CLayerManager::AddNewElementAtDepth(&w.room, 5, CLayerManager::NewSpriteElement(), true, true);
        for (int32_t id : made) CLayerManager::RemoveElement(&w.room, id, true, false);
    }
    state.SetItemsProcessed(state.iterations() * 256);
}

// The same linking and map entries with each record made by new and
// destroyed by delete.
void BM_ElementChurn_Allocated(benchmark::State& state) {
    LayerWorld& w = World();
    std::vector<CSpriteElement*> made(256);
    int32_t nextId = 50000000;
    for (auto _ : state) {
        CLayer* layer = CLayerManager::AddDynamicLayer(&w.room, 5);
        for (CSpriteElement*& e : made) {
            e = new CSpriteElement();
            e->m_id = nextId++;
            CLayerManager::LinkElement(&w.room, layer, e, false);
        }
        for (CSpriteElement* e : made) {
            w.room.m_ElementLookup.Delete(static_cast<uint32_t>(e->m_id));
            layer->m_elements.Remove(e);
            delete e;
        }
        CLayerManager::RemoveLayer(&w.room, layer->m_id);
    }
    state.SetItemsProcessed(state.iterations() * 256);
}

BENCHMARK(BM_ElementLookup_IdMap);
BENCHMARK(BM_ElementLookup_ListWalk);
BENCHMARK(BM_ElementChurn_Pooled);
BENCHMARK(BM_ElementChurn_Allocated);

}  // namespace

BENCHMARK_MAIN();
