// Typed operations behind the layer built-ins.
#include "room/layer_commands.h"

#include <cstdint>

#include "base/memory_manager.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "room/room_draw.h"
#include "room/tilemap_cell_access.h"
#include "world/instance.h"
#include "world/instance_activation.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"

namespace layer_commands_detail {

// The Layer_Create functions end here, so the test for the running room sits in one place. On
// g_RunRoom the element is initialised as it is added; on another room it is only entered, and
// BuildRoomLayerRuntime initialises it later.
int32_t Add(CRoom* room, CLayer* layer, CLayerElement* element) {
    return CLayerManager::AddElement(room, layer, element, room == static_cast<CRoom*>(g_RunRoom));
}

// Keys an id map cannot hold.
bool IdMapKeyUsable(int32_t id) { return id != -1 && id != INT32_MAX; }

// The instance element is the only element of the dynamic layer it lies on:
// taking it off would remove the layer itself.
bool AloneOnDynamicLayer(const CLayerElement* element, const CLayer* layer) {
    // The order of the tests matters: a null element answers false before it is read. With two
    // elements on the layer, the first fails for having a next and the second for not being first.
    return element != nullptr && element->m_pLayer == layer && layer->m_dynamic &&
           layer->m_elements.First() == element && element->m_pNext == nullptr;
}

}  // namespace layer_commands_detail

using namespace layer_commands_detail;

// An id that exists but names another kind gives null just like an unknown id, so a caller can
// cast the answer to the element type of that kind.
CLayerElement* Layer_FindElementOfKind(CRoom* room, int32_t id, int32_t kind) {
    CLayerElement* e = CLayerManager::GetElementFromID(room, id);
    return e != nullptr && e->m_type == kind ? e : nullptr;
}

int32_t Layer_CreateBackground(CRoom* room, CLayer* layer, int32_t sprite) {
    if (room == nullptr || layer == nullptr) return -1;
    CBackgroundElement* e = CLayerManager::NewBackgroundElement();
    if (e == nullptr) return -1;
    auto* b = static_cast<CLayerBackground*>(MemAllocClear(sizeof(CLayerBackground)));
    if (b == nullptr) {
        // The element is on no layer yet, so it has to be freed here.
        CLayerManager::FreeElement(e);
        return -1;
    }
    *b = CLayerBackground();
    // Alpha is a field of its own, and blend has all 32 bits set here, while backgrounds read from
    // the game data keep only the low 24.
    b->visible = 1;
    b->index = sprite;
    b->blend = 0xFFFFFFFFu;
    b->alpha = 1.0f;
    b->imageSpeed = 1.0f;
    e->m_pBackground = b;
    return Add(room, layer, e);
}

int32_t Layer_CreateSprite(CRoom* room, CLayer* layer, float x, float y, int32_t sprite) {
    if (room == nullptr || layer == nullptr) return -1;
    CSpriteElement* e = CLayerManager::NewSpriteElement();
    if (e == nullptr) return -1;
    // The fields are filled in before Add, because on the running room the element is initialised
    // inside that call.
    e->m_spriteIndex = sprite;
    e->m_x = x;
    e->m_y = y;
    return Add(room, layer, e);
}

int32_t Layer_CreateTile(CRoom* room, CLayer* layer, float x, float y, int32_t sprite, int32_t left, int32_t top,
                         int32_t width, int32_t height) {
    if (room == nullptr || layer == nullptr) return -1;
    CTileElement* e = CLayerManager::NewTileElement();
    if (e == nullptr) return -1;
    e->m_visible = 1;
    e->m_index = sprite;
    e->m_x = x;
    e->m_y = y;
    e->m_xo = left;
    e->m_yo = top;
    e->m_w = width;
    e->m_h = height;
    return Add(room, layer, e);
}

int32_t Layer_CreateTilemap(CRoom* room, CLayer* layer, float x, float y, int32_t tileset, int32_t width,
                            int32_t height) {
    // A negative side is refused before anything is made, while zero goes on: 0 by 5 gives an
    // element with m_mapWidth 0 and m_mapHeight 5.
    if (room == nullptr || layer == nullptr || width < 0 || height < 0) return -1;
    CTilemapElement* e = CLayerManager::NewTilemapElement();
    if (e == nullptr) return -1;
    // The cells come before the element joins the layer, so a failure only has to free the element
    // and the room is unchanged.
    if (!Tilemap_AllocateCells(e, width, height)) {
        CLayerManager::FreeElement(e);
        return -1;
    }
    // The size as asked, also when one side is 0 and there are no cells.
    e->m_mapWidth = width;
    e->m_mapHeight = height;
    e->m_tileset = tileset;
    e->m_x = x;
    e->m_y = y;
    return Add(room, layer, e);
}

void Layer_SetScript(CLayer* layer, bool begin, int32_t script) {
    if (layer == nullptr) return;
    (begin ? layer->m_beginScript : layer->m_endScript) = script;
    // Setting -1 leaves a script instance that already exists alone, since other layers may still
    // have scripts; CleanRoomLayerRuntime deletes it.
    if (script != -1) CLayerManager::EnsureScriptInstance();
}

int32_t Layer_IdsAtDepth(CRoom* room, int32_t depth, int32_t* out, int32_t capacity) {
    if (room == nullptr) return 0;
    int32_t n = 0;
    for (CLayer* l = room->m_Layers.m_pFirst; l != nullptr; l = l->m_pNext) {
        if (l->m_depth != depth || l->m_dynamic) continue;
        // Counting goes on past capacity. With three matches and a capacity of 2, two ids are
        // written and the answer is 3, so a caller can tell that out was too short. With capacity
        // 0, out is not touched.
        if (n < capacity) out[n] = l->m_id;
        ++n;
    }
    return n;
}

bool Layer_HasInstance(CRoom*, CLayer* layer, int32_t value, bool* missing) {
    *missing = false;
    if (layer == nullptr) return false;
    if (value <= 99999) {
        // Elements without an instance (a room that is not running) have
        // nothing to compare and answer no.
        for (CLayerElement* e = layer->m_elements.First(); e != nullptr; e = e->m_pNext) {
            if (e->m_type != kLayerElementInstance) continue;
            const CInstance* i = static_cast<CInstanceElement*>(e)->m_pInstance;
            // The inheritance test runs only when the instance's own object index differs from
            // value.
            if (i != nullptr && (i->i_objindex == value || Object_InheritsFrom(i->i_objindex, value))) return true;
        }
        return false;
    }
    const CInstance* i = InstanceIdMap::Find(value);
    if (i == nullptr) {
        *missing = true;
        return false;
    }
    // Answered from the instance's own fields without walking the layer. Both are tested because
    // m_layerId counts only while m_onLayer is set.
    return i->m_onLayer && i->m_layerId == layer->m_id;
}

// Works in two ways. In the running room the instance must exist and is moved itself; in another
// room only an element carrying the id is moved. Both take the old element off first, so that an
// instance does not end up on two layers.
LayerAddInstanceResult Layer_AddInstance(CRoom* room, CLayer* layer, int32_t instanceId) {
    if (room == static_cast<CRoom*>(g_RunRoom)) {
        // Negative ids are turned away before the map is asked, as -1 is a key it cannot hold.
        CInstance* instance = instanceId >= 0 ? InstanceIdMap::Find(instanceId) : nullptr;
        if (instance == nullptr) return kLayerAddNoInstance;
        if (instance->m_onLayer) {
            CLayer* current = CLayerManager::GetLayerFromID(room, instance->m_layerId);
            // The instance names a layer the room no longer finds, so its membership is cleared
            // and it is added as if it had been on none.
            if (current == nullptr) {
                instance->m_onLayer = 0;
                instance->m_layerId = -1;
            } else {
                // Alone on the dynamic layer named: it stays there (taking it
                // off would remove the layer it is to be put on).
                CLayerElement* e = room->m_InstanceElementLookup.Lookup(static_cast<uint32_t>(instance->i_id));
                if (current == layer && AloneOnDynamicLayer(e, layer)) return kLayerAddDone;
                // This also happens when current is the target layer and holds other elements: the
                // instance comes off and goes back on in a new place.
                CLayerManager::RemoveInstanceFromLayer(room, current, instance);
            }
        }
        CLayerManager::AddInstanceToLayer(room, layer, instance);
        return kLayerAddDone;
    }
    // The room is not running: its elements only name instances.
    if (!IdMapKeyUsable(instanceId)) return kLayerAddDone;
    CInstanceElement* held = room->m_InstanceElementLookup.Lookup(static_cast<uint32_t>(instanceId));
    if (held != nullptr && held->m_pLayer != nullptr) {
        if (AloneOnDynamicLayer(held, layer)) return kLayerAddDone;
        CLayerManager::RemoveInstanceIdFromLayer(room, held->m_pLayer, instanceId);
    }
    CInstanceElement* e = CLayerManager::NewInstanceElement();
    if (e == nullptr) return kLayerAddDone;
    e->m_instanceID = instanceId;
    CLayerManager::AddElement(room, layer, e, false);
    return kLayerAddDone;
}

void Layer_DestroyInstances(CRoom* room, CLayer* layer) {
    if (room == nullptr || layer == nullptr) return;
    CLayerElement* e = layer->m_elements.First();
    while (e != nullptr) {
        if (e->m_type != kLayerElementInstance) {
            e = e->m_pNext;
            continue;
        }
        // Noted before the removal, because e must not be read afterwards.
        CLayerElement* before = e->m_pPrev;
        CLayerElement* found = CLayerManager::GetElementFromID(room, e->m_id);
        if (found != e) {
            // Not entered under its id: passed over rather than met again.
            e = e->m_pNext;
            continue;
        }
        CLayerManager::RemoveElementFromLayer(room, layer, e, true);
        // Goes on from the element before the removed one, or from the start if there was none or
        // it has left this layer. For sprite A and instances B and C, removing B leads back to A,
        // whose next is now C.
        e = before != nullptr && before->m_pLayer == layer ? before->m_pNext : layer->m_elements.First();
    }
}

// Both walks lean on the order that SortDeactivatedToEnd sets up, with deactivated instances last.
// With A and B active and C deactivated, deactivating queues A and B and stops at C; activating
// starts at C, queues it and stops at B. Elements of other kinds are passed over and do not stop a
// walk.
void Layer_SetInstancesDeactivated(CLayer* layer, bool deactivated) {
    if (layer == nullptr) return;
    if (deactivated) {
        CLayerElement* next = nullptr;
        for (CLayerElement* e = layer->m_elements.First(); e != nullptr; e = next) {
            next = e->m_pNext;
            if (e->m_type != kLayerElementInstance) continue;
            CInstance* i = static_cast<CInstanceElement*>(e)->m_pInstance;
            if (i == nullptr) continue;
            if (i->i_deactivated()) break;
            Activation_Queue(i, true);
        }
        return;
    }
    CLayerElement* prev = nullptr;
    for (CLayerElement* e = layer->m_elements.Last(); e != nullptr; e = prev) {
        prev = e->m_pPrev;
        if (e->m_type != kLayerElementInstance) continue;
        CInstance* i = static_cast<CInstanceElement*>(e)->m_pInstance;
        if (i == nullptr) continue;
        if (!i->i_deactivated()) break;
        Activation_Queue(i, false);
    }
}

void Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth) {
    // With an equal depth the instances are not touched either, even those whose own i_depth
    // differs from the layer's.
    if (room == nullptr || layer == nullptr || layer->m_depth == depth) return;
    CLayerManager::SetLayerDepth(room, layer, depth);
    for (CLayerElement* e = layer->m_elements.First(); e != nullptr; e = e->m_pNext) {
        if (e->m_type != kLayerElementInstance) continue;
        CInstance* i = static_cast<CInstanceElement*>(e)->m_pInstance;
        if (i == nullptr) continue;
        // The instance keeps its depth as a float, so whole numbers beyond 16777216 may be
        // rounded: 16777217 becomes 16777216.
        i->i_depth = static_cast<float>(depth);
        PendingDepthChanges.Add(i);
    }
}

// The value is stored even when forced is false, so Layer_GetForcedDepth means something only
// while Layer_IsDrawDepthForced answers true.
void Layer_ForceDrawDepth(bool forced, int32_t depth) {
    g_RoomDrawState.forcedDepth = forced;
    g_RoomDrawState.forcedDepthValue = depth;
}
bool Layer_IsDrawDepthForced() { return g_RoomDrawState.forcedDepth; }
int32_t Layer_GetForcedDepth() { return g_RoomDrawState.forcedDepthValue; }
