// Least stand-in for the layer manager.
#include "room/layer_manager.h"

#include "world/instance.h"
#include "base/memory_manager.h"
#include "room/room.h"

// Keeps a room's layers in a doubly linked list with an id lookup beside it, and the two change
// together: adding links and inserts, freeing deletes each id and then empties the list. Layers
// hold no list of instances here; an instance carries its layer's id, an on-layer flag and a
// depth. A depth change finds the old layer by that id, then moves the instance to a layer of the
// new depth, adding one when none matches.
CLayer* Room_AddLayer(CRoom* room, int32_t id, int32_t depth, bool dynamic) {
    if (room == nullptr) return nullptr;
    auto* layer = new CLayer();
    layer->m_id = id;
    layer->m_depth = depth;
    layer->m_dynamic = dynamic ? 1 : 0;
    RoomLayerList& list = room->m_Layers;
    layer->m_pPrev = list.m_pLast;
    if (list.m_pLast != nullptr) list.m_pLast->m_pNext = layer;
    else list.m_pFirst = layer;
    list.m_pLast = layer;
    list.m_Count++;
    // The key is the id's unsigned form, so -1 becomes 0xFFFFFFFF; LayerList_Free must cast the
    // same way to delete it.
    room->m_LayerLookup.Insert(static_cast<uint32_t>(id), layer);
    return layer;
}

CLayer* CLayerManager::GetLayerFromID(CRoom* room, int32_t id) {
    if (room == nullptr) return nullptr;
    for (CLayer* l = room->m_Layers.m_pFirst; l != nullptr; l = l->m_pNext) {
        if (l->m_id == id) return l;
    }
    return nullptr;
}

int32_t CLayerManager::GetInstanceLayerID(CRoom* /*room*/, int32_t /*instanceId*/) { return -1; }

void CLayerManager::AddInstance(CRoom* /*room*/, CInstance* /*instance*/) {}

void CLayerManager::AddInstanceToLayer(CRoom* /*room*/, CLayer* layer, CInstance* instance) {
    if (layer == nullptr || instance == nullptr || instance->m_onLayer) return;
    instance->m_layerId = layer->m_id;
    instance->m_onLayer = 1;
    instance->i_depth = static_cast<float>(layer->m_depth);
}

void CLayerManager::RemoveInstance(CRoom* /*room*/, CInstance* instance) {
    // m_layerId keeps its old value, so it means something only while m_onLayer is set.
    if (instance != nullptr) instance->m_onLayer = 0;
}

void CLayerManager::ChangeInstanceDepth(CRoom* room, CInstance* instance) {
    if (room == nullptr || instance == nullptr || !instance->m_onLayer) return;
    CLayer* layer = GetLayerFromID(room, instance->m_layerId);
    const int32_t depth = static_cast<int32_t>(instance->i_depth);
    if (layer == nullptr) {
        instance->m_onLayer = 0;
        return;
    }
    // Compared as whole numbers: depth 10.5 truncates to 10 and stays on a layer of depth 10.
    if (layer->m_depth == depth) return;
    CLayer* target = nullptr;
    int32_t freeId = 0;
    for (CLayer* l = room->m_Layers.m_pFirst; l != nullptr; l = l->m_pNext) {
        if (target == nullptr && l->m_depth == depth) target = l;
        // Ends one past the highest id: ids 0 and 3 give 4.
        if (l->m_id >= freeId) freeId = l->m_id + 1;
    }
    if (target == nullptr) target = Room_AddLayer(room, freeId, depth, true);
    const float keptDepth = instance->i_depth;
    // AddInstanceToLayer ignores an instance whose flag is still set.
    instance->m_onLayer = 0;
    AddInstanceToLayer(room, target, instance);
    // Joining the layer wrote its whole depth, so 10.5 would otherwise become 10.
    instance->i_depth = keptDepth;
}

void CLayerManager::CopyRoomLayers(CRoom* target, CRoom* source) {
    // Copying a room onto itself would free the layers about to be read.
    if (target == nullptr || source == nullptr || target == source) return;
    LayerList_Free(target, target->m_Layers.m_DeleteType);
    for (CLayer* l = source->m_Layers.m_pFirst; l != nullptr; l = l->m_pNext) {
        Room_AddLayer(target, l->m_id, l->m_depth, l->m_dynamic != 0);
    }
}

void CLayerManager::BuildLayersFromData(CRoom* /*room*/, const uint8_t* /*layerList*/) {}

void CLayerManager::ReleaseLayer(CLayer* /*layer*/) {}

void LayerList_Free(CRoom* room, uint32_t mode) {
    if (room == nullptr) return;
    RoomLayerList& list = room->m_Layers;
    for (CLayer* l = list.m_pFirst; l != nullptr;) {
        // Read first, because the switch may free l.
        CLayer* next = l->m_pNext;
        room->m_LayerLookup.Delete(static_cast<uint32_t>(l->m_id));
        switch (mode) {
            case 1:
                CLayerManager::ReleaseLayer(l);
                delete l;
                break;
            case 2: MemFree(l); break;
            case 3:
                CLayerManager::ReleaseLayer(l);
                MemFree(l);
                break;
            // Any other mode only unlinks the records, without freeing them.
            default: break;
        }
        l = next;
    }
    list.m_pFirst = list.m_pLast = nullptr;
    list.m_Count = 0;
}

void Layer_SetInstanceDeactivated(CRoom* /*room*/, CInstance* /*instance*/) {}
