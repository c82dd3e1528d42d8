// A room's two instance lists: insertion by depth, creation of new
// instances, deletion, removal of the instances marked for deletion, the
// moves between the lists when activation changes, and the dump.
#include <cstdio>

#include "base/console.h"
#include "motion/physics_world.h"
#include "world/instance_physics.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "room/layer_manager.h"
#include "room/layer_runtime.h"
#include "room/room.h"
#include "room/room_table.h"
#include "world/collision_tree.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"
#include "world/game_state.h"
#include "world/events.h"

namespace room_instances_detail {

// The instance no longer waits for a depth change.
void ForgetDepthChange(CInstance* instance) { PendingDepthChanges.Remove(instance); }

// Steps shared by every new instance once it exists: physics fixture, the
// active list, the id table, a layer, the collision index.
CInstance* Link(CRoom* room, CInstance* instance, CLayer* layer) {
    // The instance must already carry its final depth, because the insertion below reads i_depth
    // to find the place in the active list.
    CInstance_BuildPhysicsFixture(instance, room->m_pPhysicsWorld);
    room->InsertActiveByDepth(instance, instance->i_depth);
    InstanceIdMap::Add(instance);
    // A caller that names a layer gets exactly that one; otherwise the layer manager is left to
    // place the instance in the room.
    if (layer != nullptr) CLayerManager::AddInstanceToLayer(room, layer, instance);
    else CLayerManager::AddInstance(room, instance);
    Collision_AddInstance(instance);
    return instance;
}

}  // namespace room_instances_detail





CInstance* CRoom::AddInstance(int32_t objectIndex, float x, float y) {
    const auto id = static_cast<int32_t>(Room_NextInstanceId());
    auto* instance = new CInstance(id, objectIndex, true, x, y);
    return room_instances_detail::Link(this, instance, nullptr);
}

// The requested depth replaces the one the constructor left, and it has to be set before Link.
// Changing i_depth afterwards would leave the instance at the wrong place in the depth-ordered
// list.
CInstance* CRoom::AddInstanceWithDepth(int32_t depth, int32_t objectIndex, float x, float y) {
    const auto id = static_cast<int32_t>(Room_NextInstanceId());
    auto* instance = new CInstance(id, objectIndex, true, x, y);
    instance->i_depth = static_cast<float>(depth);
    return room_instances_detail::Link(this, instance, nullptr);
}

CInstance* CRoom::AddInstanceOnLayer(CLayer* layer, int32_t objectIndex, float x, float y) {
    // Tested before an id is drawn, so a call without a layer uses up no instance id and creates
    // nothing.
    if (layer == nullptr) return nullptr;
    const auto id = static_cast<int32_t>(Room_NextInstanceId());
    auto* instance = new CInstance(id, objectIndex, true, x, y);
    instance->i_depth = static_cast<float>(layer->m_depth);
    return room_instances_detail::Link(this, instance, layer);
}

// Runs all the linking steps on an instance built elsewhere, at the depth it already has. Nothing
// checks whether it is linked already, so the caller must pass an instance that is on neither
// list.
void CRoom::AddExistingInstance(CInstance* instance) {
    if (instance != nullptr) room_instances_detail::Link(this, instance, nullptr);
}

void CRoom::DeleteInstance(CInstance* instance) {
    if (instance == nullptr) return;
    CLayerManager::RemoveInstance(this, instance);
    InstanceIdMap::Remove(instance);
    // The list that holds the instance is found from its links, not from its
    // deactivated flag, which may have changed before the lists caught up.
    if (OnActiveList(instance)) RemoveActive(instance);
    else if (OnDeactivatedList(instance)) RemoveDeactivated(instance);
    // The list of pending depth changes holds plain pointers, so the entry has to go before the
    // delete or it would point at freed memory.
    room_instances_detail::ForgetDepthChange(instance);
    delete instance;
}

void CRoom::DeleteActiveInstances() {
    for (CInstance* instance = m_pActiveFirst; instance != nullptr;) {
        // The follower is taken first because the delete at the end of the round destroys the
        // links.
        CInstance* next = instance->m_pNext();
        CLayerManager::RemoveInstance(this, instance);
        InstanceIdMap::Remove(instance);
        RemoveActive(instance);
        PendingLists_Forget(instance);
        room_instances_detail::ForgetDepthChange(instance);
        delete instance;
        instance = next;
    }
    m_pActiveFirst = m_pActiveLast = nullptr;
    m_instanceCount = 0;
    ++g_ActiveListChanges;
}

// Empties only the deactivated list; the active list, its ends and its count are left alone.
void CRoom::DeleteDeactivatedInstances() {
    for (CInstance* instance = m_pDeactiveFirst; instance != nullptr;) {
        CInstance* next = instance->m_pNext();
        CLayerManager::RemoveInstance(this, instance);
        InstanceIdMap::Remove(instance);
        RemoveDeactivated(instance);
        delete instance;
        instance = next;
    }
    m_pDeactiveFirst = m_pDeactiveLast = nullptr;
    m_deactiveCount = 0;
}


void CRoom::RemoveDeadInstances() {
    const int32_t n = g_PendingDeletionCount;
    // With many deletions at once and a collision tree in use, the tree is dropped before the walk
    // and built once after it, when the dead instances are gone. Below the threshold it is kept.
    // The threshold decides only this; the walk itself runs for any count, even zero.
    const bool rebuild = n >= kRoomCollisionRebuildThreshold && Collision_TreeInUse();
    if (rebuild) Collision_DestroyTree();
    for (CInstance* instance = m_pActiveFirst; instance != nullptr;) {
        CInstance* next = instance->m_pNext();
        // Only marked instances on the active list are found here; the deactivated list is not
        // walked.
        if (instance->i_marked()) {
            CLayerManager::RemoveInstance(this, instance);
            InstanceIdMap::Remove(instance);
            RemoveActive(instance);
            room_instances_detail::ForgetDepthChange(instance);
            delete instance;
        }
        instance = next;
    }
    if (rebuild) Collision_RebuildTree();
    g_PendingDeletionCount = 0;
}

// Brings the two lists into line with the deactivated flags, which may have changed since the last
// call. An instance that the first walk moves to the active list has its flag clear, so the second
// walk leaves it there and no instance moves twice. The object's own instance list is updated with
// each move.
void CRoom::ProcessActivationChanges() {
    for (CInstance* instance = m_pDeactiveFirst; instance != nullptr;) {
        CInstance* next = instance->m_pNext();
        if (!instance->i_deactivated()) {
            RemoveDeactivated(instance);
            InsertActiveByDepth(instance, instance->i_depth);
            if (instance->m_pObject() != nullptr) Object_AddInstance(instance->m_pObject(), instance);
        }
        instance = next;
    }
    for (CInstance* instance = m_pActiveFirst; instance != nullptr;) {
        CInstance* next = instance->m_pNext();
        if (instance->i_deactivated()) {
            RemoveActive(instance);
            // The deactivated list is not kept by depth, so the instance simply goes to the end;
            // its depth matters again when InsertActiveByDepth puts it back.
            AppendDeactivated(instance);
            if (instance->m_pObject() != nullptr) Object_RemoveInstance(instance->m_pObject(), instance);
        }
        instance = next;
    }
}

// Runs event 12, sub-event 0, on the persistent instances of the active list. It neither unlinks
// nor deletes them, and the follower is read before the event because the event may change the
// links.
void CRoom::CleanUpPersistentInstances() {
    for (CInstance* instance = m_pActiveFirst; instance != nullptr;) {
        CInstance* next = instance->m_pNext();
        if (instance->i_persistent) Perform_Event(instance, instance, 12, 0);
        instance = next;
    }
}

void CRoom::DumpActiveList() {
    g_pDebugConsole->Output("Dump active list\n");
    int32_t lines = 0;
    // Prints at most 1000 instances, from the first to the last, which is the reverse of the order
    // in which the drawing walks visit them.
    for (CInstance* instance = m_pActiveFirst; instance != nullptr && lines < 1000; instance = instance->m_pNext()) {
        const char* name = instance->m_pObject() != nullptr && instance->m_pObject()->m_pName != nullptr
                               ? instance->m_pObject()->m_pName
                               : "<undefined>";
        g_pDebugConsole->Output("0x%p\t%f\t%s\n", static_cast<void*>(instance), static_cast<double>(instance->i_depth),
                                name);
        ++lines;
    }
}

namespace room_instances_detail {

// The adding hooks call straight into the current room, so one must be set before they are used.
CInstance* AddToCurrent(int32_t objectIndex, float x, float y) { return g_RunRoom->AddInstance(objectIndex, x, y); }

CInstance* AddToCurrentWithDepth(int32_t depth, int32_t objectIndex, float x, float y) {
    return g_RunRoom->AddInstanceWithDepth(depth, objectIndex, x, y);
}

// Always writes found, so the caller can tell an unknown layer id, which gives false and a null
// result, from a layer that exists.
CInstance* AddToLayerId(int32_t layerId, int32_t objectIndex, float x, float y, bool* found) {
    CLayer* layer = CLayerManager::GetLayerFromID(g_RunRoom, layerId);
    *found = layer != nullptr;
    return layer != nullptr ? g_RunRoom->AddInstanceOnLayer(layer, objectIndex, x, y) : nullptr;
}

CInstance* AddToLayerName(const char* layerName, int32_t objectIndex, float x, float y, bool* found) {
    CLayer* layer = Room_FindLayerByName(g_RunRoom, layerName);
    *found = layer != nullptr;
    return layer != nullptr ? g_RunRoom->AddInstanceOnLayer(layer, objectIndex, x, y) : nullptr;
}

void SetDeactivatedOnLayer(CInstance* instance) { Layer_SetInstanceDeactivated(g_RunRoom, instance); }

// Having no current room counts as not persistent.
bool CurrentPersistent() { return g_RunRoom != nullptr && g_RunRoom->m_persistent; }

}  // namespace room_instances_detail

void Room_InstallWorldHooks() {
    using namespace room_instances_detail;
    // The functions are matched to the hooks by position, so this order must follow the order of
    // the members of g_WorldRoomHooks.
    g_WorldRoomHooks = {AddToCurrent,   AddToCurrentWithDepth,  AddToLayerId,
                        AddToLayerName, SetDeactivatedOnLayer, CurrentPersistent};
}
