// Elements on layers: adding (new elements go to the front), moving and
// removing them, and building and dropping their runtime state.
#include <cmath>

#include "base/memory_manager.h"
#include "room/layer_manager.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "world/instance.h"
#include "world/instance_create.h"

using namespace layer_detail;

namespace {

// Files the element under its own id and, for an instance element, also under the id of its
// instance, so both lookups lead to the same object. Both ids must be set before the call, and
// whoever takes the element away has to clear both entries.
void EnterInMaps(CRoom* room, CLayerElement* element) {
    room->m_ElementLookup.Insert(static_cast<uint32_t>(element->m_id), element);
    if (element->m_type == kLayerElementInstance) {
        auto* ie = static_cast<CInstanceElement*>(element);
        room->m_InstanceElementLookup.Insert(static_cast<uint32_t>(ie->m_instanceID), ie);
    }
}

}  // namespace

// Gives the element a fresh id, overwriting one it already carried, then links it before building
// its runtime state, because the instance set-up expects the element to be on its layer and in the
// maps. Returns -1 when nothing was added.
int32_t CLayerManager::AddElement(CRoom* room, CLayer* layer, CLayerElement* element, bool initialise) {
    if (room == nullptr || layer == nullptr || element == nullptr) return -1;
    element->m_id = g_LayerManager.nextElementId++;
    layer->m_elements.AddFirst(element);
    element->m_pLayer = layer;
    EnterInMaps(room, element);
    // An element that is already set up is skipped: a second pass over a tile list would append
    // all its blocks again.
    if (initialise && !element->m_bRuntimeDataInitialised) {
        if (element->m_type == kLayerElementTileList) InitTileListElement(static_cast<CTileListElement*>(element));
        else InitElement(room, layer, element);
    }
    return element->m_id;
}

// With dynamicOnly set, a missing layer is created at that depth; without it the call returns -1
// and the element stays unlinked.
int32_t CLayerManager::AddNewElementAtDepth(CRoom* room, int32_t depth, CLayerElement* element, bool initialise,
                                            bool dynamicOnly) {
    if (room == nullptr || element == nullptr) return -1;
    CLayer* layer = GetLayerAtDepth(room, depth, dynamicOnly);
    if (layer == nullptr) {
        if (!dynamicOnly) return -1;
        layer = AddDynamicLayer(room, depth);
    }
    return AddElement(room, layer, element, initialise);
}

// Links an element that keeps the id it has, and leaves its runtime state unbuilt, unlike
// AddElement. Adding at the end lets a caller keep the order in which it hands elements over.
void CLayerManager::LinkElement(CRoom* room, CLayer* layer, CLayerElement* element, bool atEnd) {
    if (room == nullptr || layer == nullptr || element == nullptr) return;
    if (atEnd) layer->m_elements.AddLast(element);
    else layer->m_elements.AddFirst(element);
    element->m_pLayer = layer;
    EnterInMaps(room, element);
}

// Moves only the link: the maps are keyed by ids, which don't change, so they need no update.
// Moving to the layer the element is already on does nothing, not even a change of order.
void CLayerManager::MoveElement(CRoom* room, CLayerElement* element, CLayer* layer) {
    if (room == nullptr || element == nullptr || layer == nullptr || element->m_pLayer == layer) return;
    if (element->m_pLayer != nullptr) element->m_pLayer->m_elements.Remove(element);
    CInstance* instance = nullptr;
    if (element->m_type == kLayerElementInstance) {
        instance = static_cast<CInstanceElement*>(element)->m_pInstance;
        if (instance != nullptr) {
            instance->m_layerId = layer->m_id;
            instance->m_onLayer = 1;
        }
    }
    layer->m_elements.AddFirst(element);
    element->m_pLayer = layer;
    // Runs last because it finds the layer through the instance's m_layerId and relinks the
    // element in m_pLayer. It sends a deactivated instance's element from the front to the end.
    if (instance != nullptr) UpdateInstanceActivation(room, instance);
}

// Takes the element out of the maps and caches, frees what its kind owns, unlinks it and gives it
// back. The caller must not touch the element afterwards.
void CLayerManager::RemoveElementFromLayer(CRoom* room, CLayer* layer, CLayerElement* element, bool destroyInstance) {
    if (room == nullptr || layer == nullptr || element == nullptr) return;
    room->m_ElementLookup.Delete(static_cast<uint32_t>(element->m_id));
    ForgetCached(room, element);
    // Must come before the destroy below: it clears the instance's m_onLayer, so a RemoveInstance
    // call made during the destroy returns at once instead of dropping this same element a second
    // time.
    UninitElement(element);
    switch (element->m_type) {
        case kLayerElementBackground: {
            auto* b = static_cast<CBackgroundElement*>(element);
            MemFree(b->m_pBackground);
            b->m_pBackground = nullptr;
            break;
        }
        case kLayerElementInstance: {
            auto* ie = static_cast<CInstanceElement*>(element);
            // The map may already name another element for this instance id, and that entry has to
            // survive.
            if (room->m_InstanceElementLookup.Lookup(static_cast<uint32_t>(ie->m_instanceID)) == ie)
                room->m_InstanceElementLookup.Delete(static_cast<uint32_t>(ie->m_instanceID));
            if (destroyInstance) {
                // Looked up by id, since UninitElement has already cleared m_pInstance.
                CInstance* instance = InstanceIdMap::Find(ie->m_instanceID);
                if (instance != nullptr && !instance->i_marked()) Command_InstanceDestroy(instance);
            }
            break;
        }
        case kLayerElementTileList: {
            auto* t = static_cast<CTileListElement*>(element);
            // The element owns its records. Pointer and count are cleared together, so a build
            // from this state would make no tiles rather than read freed memory.
            MemFree(t->m_pRecords);
            t->m_pRecords = nullptr;
            t->m_recordCount = 0;
            while (CTileBlock* b = t->m_blocks.First()) {
                t->m_blocks.Remove(b);
                g_LayerManager.tileBlocks.Give(b);
            }
            break;
        }
        case kLayerElementTilemap: {
            auto* m = static_cast<CTilemapElement*>(element);
            // Tiles the element does not own are only let go of, not freed.
            if (m->m_ownsTiles) MemFree(m->m_pTiles);
            m->m_pTiles = nullptr;
            m->m_ownsTiles = 0;
            break;
        }
        default: break;
    }
    // The element may have left the layer already (an instance destroyed by
    // its destroy event removes itself); only a linked element is unlinked.
    if (element->m_pLayer == layer) layer->m_elements.Remove(element);
    element->m_pLayer = nullptr;
    GiveElement(element);
}

void CLayerManager::RemoveElement(CRoom* room, int32_t elementId, bool removeEmptiedDynamicLayer, bool destroyInstance) {
    if (room == nullptr) return;
    CLayerElement* e = GetElementFromID(room, elementId);
    if (e == nullptr) return;
    // Read before the removal, because the element is given back there and the layer is still
    // needed for the emptiness test.
    CLayer* layer = e->m_pLayer;
    if (layer == nullptr) return;
    RemoveElementFromLayer(room, layer, e, destroyInstance);
    if (removeEmptiedDynamicLayer && layer->m_dynamic && layer->m_elements.Empty()) RemoveLayer(room, layer->m_id);
}

// An instance element whose instance can't be found keeps its flag clear, so a later call can try
// again. Kinds without runtime state of their own just get the flag.
void CLayerManager::InitElement(CRoom* room, CLayer* layer, CLayerElement* element) {
    if (element == nullptr) return;
    switch (element->m_type) {
        case kLayerElementInstance:
            InitInstanceElement(room, layer, static_cast<CInstanceElement*>(element));
            break;
        case kLayerElementTileList: InitTileListElement(static_cast<CTileListElement*>(element)); break;
        default: element->m_bRuntimeDataInitialised = 1; break;
    }
}

// Undoes InitElement without destroying anything lasting: the instance lives on, marked as being
// on no layer, and a tile list keeps its records, from which its blocks can be built again.
void CLayerManager::UninitElement(CLayerElement* element) {
    if (element == nullptr) return;
    if (element->m_type == kLayerElementInstance) {
        auto* ie = static_cast<CInstanceElement*>(element);
        if (CInstance* instance = InstanceIdMap::Find(ie->m_instanceID)) {
            instance->m_onLayer = 0;
            instance->m_layerId = -1;
        }
        ie->m_pInstance = nullptr;
    } else if (element->m_type == kLayerElementTileList) {
        auto* t = static_cast<CTileListElement*>(element);
        while (CTileBlock* b = t->m_blocks.First()) {
            t->m_blocks.Remove(b);
            g_LayerManager.tileBlocks.Give(b);
        }
    }
    element->m_bRuntimeDataInitialised = 0;
}

// Unpacks the records into blocks of 32 tiles, in record order. With 70 records the blocks hold
// 32, 32 and 6 tiles, and record 69 lands in slot 69 % 32 = 5 of the third. If no block can be
// had, the build stops with the tiles made so far.
void CLayerManager::InitTileListElement(CTileListElement* element) {
    if (element == nullptr) return;
    const int32_t n = element->m_recordCount;
    element->m_tileCount = n;
    CTileBlock* block = nullptr;
    for (int32_t i = 0; i < n; ++i) {
        if (i % 32 == 0) {
            block = NewTileBlock();
            if (block == nullptr) break;
            element->m_blocks.AddLast(block);
        }
        const RoomTile& r = element->m_pRecords[i];
        LegacyTile& t = block->m_tiles[i % 32];
        t.x = static_cast<float>(r.x);
        t.y = static_cast<float>(r.y);
        t.index = r.background;
        t.xo = r.left;
        t.yo = r.top;
        t.w = r.width;
        t.h = r.height;
        t.depth = static_cast<float>(r.depth);
        t.id = r.id;
        t.xscale = r.scaleX;
        t.yscale = r.scaleY;
        // The low 24 bits are the blend colour and the top byte is the alpha, scaled to 0..1. For
        // 0x40FFFFFF the blend is 0xFFFFFF and the alpha 64 * 0.003921569, about 0.251.
        t.blend = r.colour & 0xFFFFFFu;
        t.alpha = static_cast<float>(r.colour >> 24) * 0.003921569f;
        t.visible = 1;
        // The draw walk reads only the first m_used slots, so the count goes up once a slot is
        // filled.
        block->m_used++;
    }
    element->m_bRuntimeDataInitialised = 1;
}
