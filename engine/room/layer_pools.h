// The pools of the layer manager and its run-wide state. Only the layer files
// of this folder include it.
#pragma once
#include <cstdint>
#include <new>

#include "base/memory_manager.h"
#include "base/intrusive_list.h"
#include "room/layer_types.h"

// A pool of one record type, linked on its free list through the pointers
// of Link (the element header for elements, the record itself otherwise). The
// first filling makes the initial total; each refill as many again as made
// so far; freeing the pool makes the next filling start from the initial total.
template <typename T, typename Link = CLayerElement>
class ElementPool {
public:
    explicit ElementPool(int32_t initialTotal) : m_initial(initialTotal), m_total(initialTotal) {}
    ~ElementPool() { FreeAll(); }
    ElementPool(const ElementPool&) = delete;
    ElementPool& operator=(const ElementPool&) = delete;

    void Fill() {
        if (m_filled) return;
        m_total = Make(m_initial);
        m_filled = m_total > 0;
    }
    T* Take() {
        if (!m_filled) Fill();
        else if (m_free.Empty() && m_total <= INT32_MAX / 2) m_total += Make(m_total);
        Link* e = m_free.First();
        if (e == nullptr) return nullptr;
        m_free.Remove(e);
        return static_cast<T*>(e);
    }
    void Give(T* record) {
        if (record == nullptr) return;
        record->~T();
        new (record) T();
        m_free.AddFirst(record);
    }
    // Frees the records on the free list; the pool is unfilled again.
    void FreeAll() {
        while (Link* e = m_free.First()) {
            m_free.Remove(e);
            static_cast<T*>(e)->~T();
            MemFree(e);
        }
        m_filled = false;
        m_total = m_initial;
    }
    int32_t Total() const { return m_total; }

private:
    int32_t Make(int32_t n) {
        int32_t made = 0;
        for (; made < n; ++made) {
            void* memory = MemAllocClear(sizeof(T));
            if (memory == nullptr) break;
            m_free.AddFirst(new (memory) T());
        }
        return made;
    }

    LinkedList<Link> m_free{kListKeepItems};
    int32_t m_initial;
    int32_t m_total;
    bool m_filled = false;
};

struct LayerManagerState {
    ElementPool<CLayer, CLayer> layers{32};
    ElementPool<CBackgroundElement> backgrounds{32};
    ElementPool<CInstanceElement> instances{256};
    ElementPool<CTileListElement> tileLists{32};
    ElementPool<CSpriteElement> sprites{64};
    ElementPool<CTilemapElement> tilemaps{32};
    ElementPool<CParticleSystemElement> particleSystems{32};
    ElementPool<CTileElement> tiles{1024};
    ElementPool<CTileBlock, CTileBlock> tileBlocks{32};
    bool poolsInitialised = false;
    int32_t largestDataLayerId = 0;
    int32_t nextLayerId = 0;
    int32_t nextElementId = 0;
    int32_t targetRoom = -1;
    CInstance* scriptInstance = nullptr;
};
extern LayerManagerState g_LayerManager;

namespace layer_detail {
// Gives an element record back to the pool of its kind.
void GiveElement(CLayerElement* element);
// Gives a layer back (its name released, its remaining elements returned).
void GiveLayer(CLayer* layer);
// Links and unlinks layers in a room's list.
void LinkLayerAfter(CRoom* room, CLayer* layer, CLayer* after);
void UnlinkLayer(CRoom* room, CLayer* layer);
// Drops a removed element from the room's element cache.
void ForgetCached(CRoom* room, CLayerElement* element);
}  // namespace layer_detail
