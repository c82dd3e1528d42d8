// Instance creation, change, copy and destruction.
#include "world/instance_create.h"

#include <string>

#include "world/instance_lists.h"
#include "assets/asset_tables.h"
#include "base/console.h"
#include "world/instance.h"
#include "gamedata/general_info.h"
#include "world/instance_bbox.h"
#include "world/instance_collision.h"
#include "world/instance_copy.h"
#include "world/instance_iterator.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "world/events.h"
#include "script/vm/runtime_error.h"

namespace instance_create_detail {

// Creates, copies, changes and destroys instances, and exposes those commands as script built-ins.
// The built-ins unpack script arguments and hand over to the commands, which check the object and
// the running room, obtain an instance through g_WorldRoomHooks and then run its events.
// Destroying does not unlink anything here: the instance gets its events, is marked, and is added
// to g_PendingDeletionCount. Event order matters throughout, since script code run by an event can
// call back into these same commands.
void ReportMissing(const char* text, int32_t index) {
    Error_ShowRuntime((std::string(text) + std::to_string(index)).c_str(), false);
}

// Null passes straight through, so callers can wrap a hook call directly. The created flag goes up
// only after both events have returned, so code running inside them does not yet see it set by
// this function.
CInstance* Finish(CInstance* instance) {
    if (instance == nullptr) return nullptr;
    PerformEvent(instance, instance, instance->i_objindex, EVENT_PRECREATE, 0);
    PerformEvent(instance, instance, instance->i_objindex, EVENT_CREATE, 0);
    instance->m_created = 1;
    return instance;
}

bool CheckObject(int32_t objectIndex) {
    if (Object_Exists(objectIndex)) return true;
    ReportMissing("Creating instance for non-existing object: ", objectIndex);
    return false;
}

// Leaves the list links alone, so a walk standing on this instance can still move on. The count
// rises on every call, whatever the flag was before, so callers have to filter out instances
// already marked.
void MarkDestroyed(CInstance* instance) {
    instance->i_marked() = 1;
    ++g_PendingDeletionCount;
}

// The created instance as the built-in's result: an object value with the
// script-object model, else its id (failure: `failed`).
void SetCreateResult(RValue* result, CInstance* instance, double failed) {
    // With the object model the `failed` number is not used: failure becomes a null value. The old
    // content of the result is released before its fields are overwritten.
    if (ScriptObjectModelEnabled) {
        RValue_Release(result);
        if (instance != nullptr) {
            result->pObj = instance;
            result->flags = 0;
            result->kind = VALUE_OBJECT;
        } else {
            result->v64 = 0;
            result->flags = 0;
            result->kind = VALUE_NULL;
        }
        return;
    }
    RValue_SetReal(result, instance != nullptr ? instance->i_id : failed);
}

}  // namespace instance_create_detail

using namespace instance_create_detail;

// Scripts pass x, y, object while the command takes the object first: arguments (32, 64, 5) create
// object 5 at x 32, y 64.
void F_InstanceCreate(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    SetCreateResult(result, Command_InstanceCreate(ZoGetInt32(args, 2), ZoGetFloat(args, 0), ZoGetFloat(args, 1)), -1);
}

// Script order here is x, y, depth, object.
void F_InstanceCreateDepth(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    SetCreateResult(result,
                    Command_InstanceCreateDepth(ZoGetInt32(args, 3), ZoGetInt32(args, 2), ZoGetFloat(args, 0),
                                                ZoGetFloat(args, 1)),
                    -1);
}

// Failure gives -4 here, the value of kTargetNoone, where the two built-ins above give -1.
void F_InstanceCreateLayer(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t object = ZoGetInt32(args, 3);
    const float x = ZoGetFloat(args, 0), y = ZoGetFloat(args, 1);
    // Only the low 24 bits of the kind are compared, so higher bits do not hide a string. A string
    // is looked up as a layer name, anything else is read as a layer id.
    CInstance* made = (args[2].kind & 0xFFFFFF) == VALUE_STRING
                          ? Command_InstanceCreateLayerByName(object, ZoGetString(args, 2), x, y)
                          : Command_InstanceCreateLayer(object, ZoGetInt32(args, 2), x, y);
    SetCreateResult(result, made, -4);
}

void F_InstanceCopy(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, self != nullptr ? Command_InstanceCopy(self, ZoGetBool(args, 0)) : -1);
}

void F_InstanceChange(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    if (self != nullptr) Command_InstanceChange(self, ZoGetInt32(args, 0), ZoGetBool(args, 1));
}

void F_InstanceDestroy(RValue*, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    Game_InstanceDestroy(self, other, argc, args);
}

void F_PositionDestroy(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Command_PositionDestroy(ZoGetFloat(args, 0), ZoGetFloat(args, 1));
}

// Script order is x, y, object, events.
void F_PositionChange(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Command_PositionChange(ZoGetInt32(args, 2), ZoGetBool(args, 3), ZoGetFloat(args, 0), ZoGetFloat(args, 1));
}

void F_InstanceSprite(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    if (self != nullptr) Command_InstanceSprite(self, ZoGetInt32(args, 0));
}


// The object is checked first, so a missing object is reported even when no room is running.
// Without a room the result is null with no message.
CInstance* Command_InstanceCreate(int32_t objectIndex, float x, float y) {
    using namespace instance_create_detail;
    if (!CheckObject(objectIndex) || g_RunInstances == nullptr) return nullptr;
    return Finish(g_WorldRoomHooks.addInstance(objectIndex, x, y));
}

CInstance* Command_InstanceCreateDepth(int32_t objectIndex, int32_t depth, float x, float y) {
    using namespace instance_create_detail;
    if (!CheckObject(objectIndex) || g_RunInstances == nullptr) return nullptr;
    return Finish(g_WorldRoomHooks.addInstanceWithDepth(depth, objectIndex, x, y));
}

CInstance* Command_InstanceCreateLayer(int32_t objectIndex, int32_t layerId, float x, float y) {
    using namespace instance_create_detail;
    if (!CheckObject(objectIndex) || g_RunInstances == nullptr) return nullptr;
    // `found` separates a missing layer from a hook that found the layer but made no instance. It
    // starts false, so a hook that leaves it alone counts as a missing layer.
    bool found = false;
    CInstance* made = g_WorldRoomHooks.addInstanceOnLayerId(layerId, objectIndex, x, y, &found);
    if (!found) {
        g_pDebugConsole->Output("Specified layer does not exist\n");
        return nullptr;
    }
    return Finish(made);
}

CInstance* Command_InstanceCreateLayerByName(int32_t objectIndex, const char* layerName, float x, float y) {
    using namespace instance_create_detail;
    if (!CheckObject(objectIndex) || g_RunInstances == nullptr) return nullptr;
    bool found = false;
    CInstance* made = g_WorldRoomHooks.addInstanceOnLayerName(layerName, objectIndex, x, y, &found);
    if (!found) {
        // An unknown name raises a VM error, while an unknown id only writes to the debug console.
        // The null test keeps a null pointer away from %s.
        VM_Error("instance_create_layer :: specified layer \"%s\" does not exist", layerName != nullptr ? layerName : "");
        return nullptr;
    }
    return Finish(made);
}

int32_t Command_InstanceCopy(CInstance* self, bool performEvents) {
    if (g_RunInstances == nullptr || self == nullptr) return -1;
    CInstance* made = g_WorldRoomHooks.addInstance(self->i_objindex, self->i_x(), self->i_y());
    // Saved now because CInstance_CopyFrom overwrites i_id with the id of self.
    const int32_t id = made->i_id;
    CInstance_CopyFrom(made, self, true);
    // The copy keeps its own id: the id table and the object list know it by it.
    made->i_id = id;
    // The copy step sets i_depth without moving the instance in the active list or touching
    // m_listDepth, so its place there may not match its depth until this queue is handled.
    PendingDepthChanges.Add(made);
    if (performEvents) instance_create_detail::Finish(made);
    return id;
}

void Command_InstanceDestroy(CInstance* instance) {
    if (instance == nullptr || instance->m_destroyed) return;
    // Set before the events, so a destroy event that destroys its own instance again returns at
    // once. Events therefore run once and the deletion is counted once. Marking comes last, after
    // both events have seen the instance.
    instance->m_destroyed = 1;
    PerformEvent(instance, instance, instance->i_objindex, EVENT_DESTROY, 0);
    PerformEvent(instance, instance, instance->i_objindex, EVENT_CLEANUP, 0);
    instance_create_detail::MarkDestroyed(instance);
}

// The object is checked before the instance, so a bad index is reported even for a null instance.
// Changing to the object it already has does nothing and runs no events.
void Command_InstanceChange(CInstance* instance, int32_t objectIndex, bool performEvents) {
    if (!Object_Exists(objectIndex)) {
        instance_create_detail::ReportMissing("Asking to change into non-existing object: ", objectIndex);
        return;
    }
    if (instance == nullptr || instance->i_objindex == objectIndex) return;
    if (!performEvents) {
        CInstance_ChangeObject(instance, objectIndex);
        return;
    }
    // An instance already going through destruction has had these events started by
    // Command_InstanceDestroy, so they are not run a second time.
    if (!instance->m_destroyed) {
        PerformEvent(instance, instance, instance->i_objindex, EVENT_DESTROY, 0);
        PerformEvent(instance, instance, instance->i_objindex, EVENT_CLEANUP, 0);
    }
    // The events before this line go to the old object, those after it to the new one, because
    // i_objindex is read afresh for each call.
    CInstance_ChangeObject(instance, objectIndex);
    PerformEvent(instance, instance, instance->i_objindex, EVENT_PRECREATE, 0);
    PerformEvent(instance, instance, instance->i_objindex, EVENT_CREATE, 0);
}

void Command_PositionDestroy(float x, float y) {
    if (g_RunInstances == nullptr) return;
    CInstance* next = nullptr;
    for (CInstance* i = g_RunInstances->m_pActiveFirst; i != nullptr; i = next) {
        // Taken before any event can run, since events may relink i. An instance that an event
        // inserts directly between i and next is not visited.
        next = i->m_pNext();
        if (!i->m_destroyed && CInstance_Collision_Point(i, true, x, y)) Command_InstanceDestroy(i);
    }
}

void Command_PositionChange(int32_t objectIndex, bool performEvents, float x, float y) {
    if (!Object_Exists(objectIndex)) {
        instance_create_detail::ReportMissing("Asking to change into non-existing object: ", objectIndex);
        return;
    }
    if (g_RunInstances == nullptr) return;
    CInstance* next = nullptr;
    for (CInstance* i = g_RunInstances->m_pActiveFirst; i != nullptr; i = next) {
        next = i->m_pNext();
        // Instances that already have this object are left untouched by the command, so they get
        // no events.
        if (CInstance_Collision_Point(i, true, x, y)) Command_InstanceChange(i, objectIndex, performEvents);
    }
}

void Command_InstanceSprite(CInstance* instance, int32_t sprite) {
    if (!Sprite_Exists(sprite)) {
        instance_create_detail::ReportMissing("Setting instance to non-existing sprite: ", sprite);
        return;
    }
    if (instance != nullptr) instance->SetSpriteIndex(sprite);
}

void Game_InstanceDestroyTarget(CInstance* self, CInstance* other, int32_t target, bool performDestroyEvent) {
    InstanceIterator it;
    InstanceIterator_Begin(&it, target, self, other, 0);
    for (CInstance* i; (i = InstanceIterator_Get(&it)) != nullptr; InstanceIterator_Advance(&it)) {
        // The iterator also returns marked instances. Skipping them here stops a second round of
        // events and a second count.
        if (i->i_marked() || i->i_deactivated()) continue;
        if (performDestroyEvent) {
            Command_InstanceDestroy(i);
        } else {
            // Turning off the destroy event still leaves the clean-up event in place.
            PerformEvent(i, i, i->i_objindex, EVENT_CLEANUP, 0);
            instance_create_detail::MarkDestroyed(i);
        }
    }
}

int32_t Game_InstanceCreate(int32_t objectIndex, float x, float y) {
    CInstance* made = Command_InstanceCreate(objectIndex, x, y);
    return made != nullptr ? made->i_id : -1;
}

// The default target -1 is kTargetSelf, so a call with no arguments destroys self with events.
// With one argument that target is used and events stay on; a second argument can switch them off.
void Game_InstanceDestroy(CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    int32_t target = -1;
    bool events = true;
    if (argc >= 1) target = ZoGetInt32(args, 0);
    if (argc >= 2) events = ZoGetBool(args, 1);
    Game_InstanceDestroyTarget(self, other, target, events);
}
