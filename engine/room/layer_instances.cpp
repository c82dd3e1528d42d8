// Instances on layers: every instance of a running room of a new-format game
// sits on one layer, held by an instance element. Instances placed by depth
// go to dynamic layers; deactivated instances' elements lie at the end of
// their layer.
#include "base/console.h"
#include "gamedata/general_info.h"
#include "room/layer_manager.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "world/instance.h"

using namespace layer_detail;

namespace {

bool NewFormat() { return g_GeneralInfo.newFormat; }

// Takes an element off its layer and out of both maps and gives it back.
void DropInstanceElement(CRoom* room, CLayer* layer, CInstanceElement* e) {
    room->m_ElementLookup.Delete(static_cast<uint32_t>(e->m_id));
    // Deleted only while it names this element, as another one may have taken over the instance
    // id. The instance's own m_onLayer and m_layerId are not touched here; that is left to the
    // callers.
    if (room->m_InstanceElementLookup.Lookup(static_cast<uint32_t>(e->m_instanceID)) == e)
        room->m_InstanceElementLookup.Delete(static_cast<uint32_t>(e->m_instanceID));
    layer->m_elements.Remove(e);
    ForgetCached(room, e);
    e->m_pLayer = nullptr;
    GiveElement(e);
}

}  // namespace

// A layer id set on the instance wins over its depth. If the id is -1 or names no layer of this
// room, the instance goes to the dynamic layer at its depth, which is made when there is none.
void CLayerManager::AddInstance(CRoom* room, CInstance* instance) {
    if (room == nullptr || instance == nullptr || !NewFormat() || instance->m_onLayer) return;
    if (instance->m_layerId != -1) {
        if (CLayer* layer = GetLayerFromID(room, instance->m_layerId)) {
            AddInstanceToLayer(room, layer, instance);
            return;
        }
    }
    // The cast drops the fraction towards zero, so depths 100.7 and 100.2 both look for a layer at
    // 100. Joining that layer then sets i_depth to the layer's own depth.
    const auto depth = static_cast<int32_t>(instance->i_depth);
    CLayer* layer = GetLayerAtDepth(room, depth, true);
    if (layer == nullptr) layer = AddDynamicLayer(room, depth);
    AddInstanceToLayer(room, layer, instance);
}

// Handles three cases: an element that already holds an instance is reported and left alone, an
// element waiting without its instance is filled in, and otherwise a new element is made and
// linked.
void CLayerManager::AddInstanceToLayer(CRoom* room, CLayer* layer, CInstance* instance) {
    if (room == nullptr || layer == nullptr || instance == nullptr || instance->m_onLayer) return;
    CInstanceElement* e = room->m_InstanceElementLookup.Lookup(static_cast<uint32_t>(instance->i_id));
    if (e != nullptr && e->m_pInstance != nullptr) {
        g_pDebugConsole->Output("Attempting to add instance %d multiple times to a layer", instance->i_id);
        return;
    }
    const bool used = e != nullptr;
    if (!used) {
        e = NewInstanceElement();
        if (e == nullptr) return;
        e->m_id = g_LayerManager.nextElementId++;
        e->m_instanceID = instance->i_id;
    }
    e->m_pInstance = instance;
    // A waiting element that already lies on a layer decides the place, whatever layer was passed.
    // If it sits on a layer of depth 50 and the argument has depth 100, the instance takes the
    // first one's id and depth 50.
    instance->m_layerId = used && e->m_pLayer != nullptr ? e->m_pLayer->m_id : layer->m_id;
    instance->m_onLayer = 1;
    instance->i_depth = static_cast<float>(used && e->m_pLayer != nullptr ? e->m_pLayer->m_depth : layer->m_depth);
    e->m_bRuntimeDataInitialised = 1;
    // A waiting element is already in the maps, so nothing is inserted again. It keeps its
    // position unless the instance is deactivated and must go to the end.
    if (used) {
        if (instance->i_deactivated()) UpdateInstanceActivation(room, instance);
        return;
    }
    // Room_DrawLayers leaves a layer at the first deactivated instance it meets, so one at the
    // front would keep the elements behind it from being drawn.
    if (instance->i_deactivated()) layer->m_elements.AddLast(e);
    else layer->m_elements.AddFirst(e);
    e->m_pLayer = layer;
    room->m_ElementLookup.Insert(static_cast<uint32_t>(e->m_id), e);
    room->m_InstanceElementLookup.Insert(static_cast<uint32_t>(instance->i_id), e);
}

// Binds an element to the existing instance with its id. When there is no such instance it returns
// with the element's runtime flag still clear.
void CLayerManager::InitInstanceElement(CRoom* room, CLayer* layer, CInstanceElement* element) {
    if (room == nullptr || layer == nullptr || element == nullptr || element->m_instanceID < 0) return;
    CInstance* instance = InstanceIdMap::Find(element->m_instanceID);
    if (instance == nullptr) return;
    if (instance->m_layerId != -1 && instance->m_onLayer) {
        // The instance is held by another element: that one goes.
        for (CLayer* l = room->m_Layers.m_pFirst; l != nullptr; l = l->m_pNext) {
            if (l->m_id != instance->m_layerId) continue;
            for (CLayerElement* o = l->m_elements.First(); o != nullptr; o = o->m_pNext) {
                if (o == element || o->m_type != kLayerElementInstance) continue;
                auto* other = static_cast<CInstanceElement*>(o);
                if (other->m_pInstance != instance) continue;
                DropInstanceElement(room, l, other);
                // Leaving the loop here is required: the dropped element has been given back, so
                // its m_pNext must not be read.
                break;
            }
        }
    }
    element->m_pInstance = instance;
    instance->m_layerId = layer->m_id;
    instance->m_onLayer = 1;
    element->m_bRuntimeDataInitialised = 1;
    // The element is the one the map names for the instance.
    room->m_InstanceElementLookup.Insert(static_cast<uint32_t>(instance->i_id), element);
}

void CLayerManager::RemoveInstance(CRoom* room, CInstance* instance) {
    if (room == nullptr || instance == nullptr || !instance->m_onLayer) return;
    if (CLayer* layer = GetLayerFromID(room, instance->m_layerId)) {
        RemoveInstanceFromLayer(room, layer, instance);
        return;
    }
    // The layer the instance names is not in this room, so there is no element to reach through it
    // and only the instance's own marks are cleared.
    instance->m_onLayer = 0;
    instance->m_layerId = -1;
}

// The map, not a walk over the layer, finds the element. If that element lies on a different
// layer, the mismatch is logged and nothing changes.
void CLayerManager::RemoveInstanceFromLayer(CRoom* room, CLayer* layer, CInstance* instance) {
    if (room == nullptr || layer == nullptr || instance == nullptr || !instance->m_onLayer) return;
    CInstanceElement* e = room->m_InstanceElementLookup.Lookup(static_cast<uint32_t>(instance->i_id));
    if (e == nullptr || e->m_pLayer == nullptr) return;
    if (e->m_pLayer != layer) {
        g_pDebugConsole->Output("Layer system integrity compromised, instance %d not on layer %d\n", instance->i_id, layer->m_id);
        return;
    }
    DropInstanceElement(room, layer, e);
    instance->m_onLayer = 0;
    instance->m_layerId = -1;
    // A dynamic layer goes with its last element, so callers must not use the layer pointer after
    // this call.
    if (layer->m_dynamic && layer->m_elements.Empty()) RemoveLayer(room, layer->m_id);
}

// Works from the id alone, so it needs no instance object; for the same reason it resets no
// instance fields.
void CLayerManager::RemoveInstanceIdFromLayer(CRoom* room, CLayer* layer, int32_t instanceId) {
    if (room == nullptr || layer == nullptr || instanceId == -1) return;
    CInstanceElement* e = room->m_InstanceElementLookup.Lookup(static_cast<uint32_t>(instanceId));
    if (e == nullptr || e->m_pLayer == nullptr) return;
    if (e->m_pLayer != layer) {
        g_pDebugConsole->Output("Layer system integrity compromised, instance %d not on layer %d\n", instanceId, layer->m_id);
        return;
    }
    DropInstanceElement(room, layer, e);
    if (layer->m_dynamic && layer->m_elements.Empty()) RemoveLayer(room, layer->m_id);
}

// Relinks the element by the instance's current state: deactivated to the end, active to the
// front. Calling it without a change of state still moves an active instance to the front.
void CLayerManager::UpdateInstanceActivation(CRoom* room, CInstance* instance) {
    if (room == nullptr || instance == nullptr || !NewFormat() || !instance->m_onLayer) return;
    CLayer* layer = GetLayerFromID(room, instance->m_layerId);
    CInstanceElement* e = room->m_InstanceElementLookup.Lookup(static_cast<uint32_t>(instance->i_id));
    if (layer == nullptr || e == nullptr || e->m_pLayer == nullptr) return;
    // The relinking uses the layer that holds the element, since removing it from any other list
    // would damage the links.
    CLayer* holder = e->m_pLayer;
    holder->m_elements.Remove(e);
    if (instance->i_deactivated()) holder->m_elements.AddLast(e);
    else holder->m_elements.AddFirst(e);
}

void CLayerManager::ChangeInstanceDepth(CRoom* room, CInstance* instance) {
    if (room == nullptr || instance == nullptr || !instance->m_onLayer) return;
    CLayer* layer = GetLayerFromID(room, instance->m_layerId);
    // Compared as whole numbers: on a layer of depth 100, an i_depth of 100.9 counts as unchanged
    // and the instance stays.
    if (layer == nullptr || layer->m_depth == static_cast<int32_t>(instance->i_depth)) return;
    const float depth = instance->i_depth;
    RemoveInstanceFromLayer(room, layer, instance);
    // AddInstance goes by depth only when the id leads to no layer, so the old id must not remain;
    // otherwise the instance would return to the layer it just left.
    instance->m_layerId = -1;
    instance->i_depth = depth;
    AddInstance(room, instance);
}

// Answers from the element's layer rather than the instance's m_layerId, so the id is enough.
// Returns -1 when no element is known for it or the element is on no layer.
int32_t CLayerManager::GetInstanceLayerID(CRoom* room, int32_t instanceId) {
    if (room == nullptr) return -1;
    CInstanceElement* e = room->m_InstanceElementLookup.Lookup(static_cast<uint32_t>(instanceId));
    return e != nullptr && e->m_pLayer != nullptr ? e->m_pLayer->m_id : -1;
}

// The instance's deactivated state must be set before this call, because the new position is
// chosen by reading it.
void Layer_SetInstanceDeactivated(CRoom* room, CInstance* instance) {
    CLayerManager::UpdateInstanceActivation(room, instance);
}
