// Layer query and element built-ins: the target room, the lists of layers
// and elements, layer names and depths, the layer and kind of an element,
// moving an element, the forced drawing depth, the instance of an instance
// element; and switching a layer's instances off and on together.
#include <cstdio>

#include "room/builtins_layer_functions.h"
#include "room/builtins_layer_support.h"
#include "room/layer_manager.h"
#include "script/value/ref_array.h"
#include "world/instance.h"

using namespace layer_builtins;

// The chosen room outlives this call: Target() asks the same manager, so later layer functions
// work on it until it is set again or reset. No result is written.
LAYER_BUILTIN(F_LayerSetTargetRoom) {
    // The count is not checked; without an argument there is nothing to set.
    if (argc >= 1) CLayerManager::SetTargetRoom(ZoGetInt32(a, 0));
}

LAYER_BUILTIN(F_LayerGetTargetRoom) { Real(r, CLayerManager::GetTargetRoomIndex()); }

// The index -1 takes the choice of room back. Arguments are ignored and no result is written.
LAYER_BUILTIN(F_LayerResetTargetRoom) { CLayerManager::SetTargetRoom(-1); }

LAYER_BUILTIN(F_LayerGetAll) {
    Real(r, -1);
    if (!CountIsOr("layer_get_all() - doesn't take any arguments", argc, 0)) return;
    CRoom* room = Target();
    if (room == nullptr) return;
    // The row needs its length up front, so the list is walked twice. Both walks must skip the
    // dynamic layers by the same test, or k would run past the end of the row. Five layers with
    // two dynamic ones give n = 3, and k ends at 3.
    int32_t n = 0;
    for (CLayer* l = room->m_Layers.m_pFirst; l != nullptr; l = l->m_pNext) n += l->m_dynamic ? 0 : 1;
    // With no layer to list, a row of length 0 is asked for instead of leaving -1, so -1 is kept
    // for a wrong count or a missing room.
    RValue* row = RefArray_NewRow(r, n);
    int32_t k = 0;
    for (CLayer* l = room->m_Layers.m_pFirst; l != nullptr; l = l->m_pNext)
        if (!l->m_dynamic) row[k++] = RValue_MakeReal(l->m_id);
}

LAYER_BUILTIN(F_LayerGetAllElements) {
    Real(r, -1);
    if (!CountIsOr("layer_get_all_elements() - takes one argument", argc, 1)) return;
    CRoom* room = Target();
    if (room == nullptr) return;
    CLayer* l = LayerArg(room, a, 0);
    if (l == nullptr) return DebugLine("layer_get_all_elements() - can't find specified layer\n");
    // Elements of every kind are counted, with no filter as in layer_get_all. The list must not
    // change between this walk and the next.
    int32_t n = 0;
    for (CLayerElement* e = l->m_elements.First(); e != nullptr; e = e->m_pNext) ++n;
    RValue* row = RefArray_NewRow(r, n);
    int32_t k = 0;
    for (CLayerElement* e = l->m_elements.First(); e != nullptr; e = e->m_pNext) row[k++] = RValue_MakeReal(e->m_id);
}

LAYER_BUILTIN(F_LayerGetName) {
    Real(r, -1);
    if (!CountIsOr("layer_get_name() - takes a layer name or ID", argc, 1)) return;
    // A layer without a name answers an empty string, while a layer that can't be found leaves the
    // number -1, so the two can be told apart.
    if (CLayer* l = LayerArg(Target(), a, 0)) RValue_SetString(r, l->m_pName != nullptr ? l->m_pName : "");
}

LAYER_BUILTIN(F_LayerDepth) {
    Real(r, -1);
    if (!CountIsOr("layer_depth() - wrong number of parameters", argc, 2)) return;
    CRoom* room = Target();
    if (room == nullptr) return;
    CLayer* l = LayerArg(room, a, 0);
    if (l == nullptr) return DebugLine("layer_depth() - can't find specified layer\n");
    // The depth is changed through a call that also gets the room, not by a plain store into
    // m_depth as the offsets and speeds are. Keep to that call when changing depths elsewhere.
    Layer_SetDepth(room, l, ZoGetInt32(a, 1));
}

namespace builtins_layer_query_detail {

// The element of argument 0 for the two element queries, with their lines.
CLayerElement* QueriedElement(const char* name, RValue* r, int32_t argc, const RValue* a) {
    // The callers overwrite this -1 only when they get an element back.
    Real(r, -1);
    char line[128];
    // A wrong count is a mistake in the call and goes to the error routine. A missing room or
    // element goes only to the debug console.
    if (argc != 1) {
        std::snprintf(line, sizeof line, "%s() - takes a single parameter", name);
        ShowError(line);
        return nullptr;
    }
    CRoom* room = Target();
    if (room == nullptr) {
        std::snprintf(line, sizeof line, "%s() - room is invalid\n", name);
        DebugLine(line);
        return nullptr;
    }
    CLayerElement* e = CLayerManager::GetElementFromID(room, ZoGetInt32(a, 0));
    // The null is returned below after its line is written. Every null from this function has thus
    // been reported already, and callers add nothing.
    if (e == nullptr) {
        std::snprintf(line, sizeof line, "%s() - can't find specified element\n", name);
        DebugLine(line);
    }
    return e;
}

}  // namespace builtins_layer_query_detail

using namespace builtins_layer_query_detail;

LAYER_BUILTIN(F_LayerGetElementLayer) {
    CLayerElement* e = QueriedElement("layer_get_element_layer", r, argc, a);
    if (e == nullptr) return;
    // An element can be found and still have no layer, so this case has its own line and leaves
    // -1.
    if (e->m_pLayer == nullptr) return DebugLine("layer_get_element_layer() - element is not on a valid layer\n");
    Real(r, e->m_pLayer->m_id);
}

// The stored kind number is answered as it is, the same one the other element functions compare
// with the kLayerElement constants.
LAYER_BUILTIN(F_LayerGetElementType) {
    if (CLayerElement* e = QueriedElement("layer_get_element_type", r, argc, a)) Real(r, e->m_type);
}

LAYER_BUILTIN(F_LayerElementMove) {
    Real(r, -1);
    if (!CountIsOr("layer_element_move() - takes two parameters", argc, 2)) return;
    CRoom* room = Target();
    if (room == nullptr) return DebugLine("layer_element_move() - room is invalid\n");
    CLayerElement* e = CLayerManager::GetElementFromID(room, ZoGetInt32(a, 0));
    if (e == nullptr) return DebugLine("layer_element_move() - can't find specified element\n");
    // The target layer is taken by id only; a layer name does not work here as it does with
    // LayerArg. Both lookups come before the move, so a failed call changes nothing.
    CLayer* target = CLayerManager::GetLayerFromID(room, ZoGetInt32(a, 1));
    if (target == nullptr) return DebugLine("layer_element_move() - can't find target layer\n");
    CLayerManager::MoveElement(room, e, target);
}

// No result is written here, on success or on a wrong count. The first argument switches the
// forcing on or off, the second is the depth.
LAYER_BUILTIN(F_LayerForceDrawDepth) {
    if (!CountIsOr("layer_force_draw_depth() - takes two parameters", argc, 2)) return;
    Layer_ForceDrawDepth(ZoGetBool(a, 0), ZoGetInt32(a, 1));
}

LAYER_BUILTIN(F_LayerIsDrawDepthForced) { Real(r, Layer_IsDrawDepthForced() ? 1 : 0); }

// The depth is answered whether or not forcing is on, so a script should ask
// layer_is_draw_depth_forced as well.
LAYER_BUILTIN(F_LayerGetForcedDepth) { Real(r, Layer_GetForcedDepth()); }

LAYER_BUILTIN(F_LayerInstanceGetInstance) {
    // The default is -4 here, not the -1 of the other queries, and a wrong count leaves it too.
    Real(r, -4);
    if (!CountIs("layer_instance_get_instance", argc, 1)) return;
    auto* e = ElementArg<CInstanceElement>(Target(), a, 0, kLayerElementInstance);
    // An instance element may have no instance attached; it then answers -4, just like an unknown
    // id.
    if (e != nullptr && e->m_pInstance != nullptr) Real(r, e->m_pInstance->i_id);
}

// This and the next function share one call. Its flag means deactivated, so activating passes
// false. The answer is 0 in every case.
LAYER_BUILTIN(F_InstanceActivateLayer) {
    Real(r, 0);
    if (!CountIs("instance_activate_layer", argc, 1)) return;
    Layer_SetInstancesDeactivated(LayerArg(Target(), a, 0), false);
}

LAYER_BUILTIN(F_InstanceDeactivateLayer) {
    Real(r, 0);
    if (!CountIs("instance_deactivate_layer", argc, 1)) return;
    Layer_SetInstancesDeactivated(LayerArg(Target(), a, 0), true);
}
