// Helpers for the event tests: declare an event of an object kind with a code
// record, and place a new instance in a room's active list.
#pragma once
#include <cstdint>

#include "world/instance.h"
#include "room/room.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "world/instance_lists.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"
#include "world/object_kinds.h"
#include "script/vm/code.h"

inline void DeclareEvent(int32_t object, int32_t kind, int32_t sub, CCode* code) {
    CEvent* event = Object_Get(object)->GetOrAddEvent(kind, sub);
    event->m_pCode = code;
    event->m_pDefined = event;
}

// The instance is owned by the id map (InstanceIdMap::DeleteAll frees it).
inline CInstance* SpawnInRoom(CRoom* room, int32_t id, int32_t objectIndex) {
    auto* inst = new CInstance(id, objectIndex, true, 0, 0);
    InstanceIdMap::Add(inst);
    Room_AddActive(room, inst);
    return inst;
}
