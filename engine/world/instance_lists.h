// Older include for the room's instance lists and the pending lists, kept for
// the files that still use it: the room record is room/room.h, the pending
// lists runner/instance_pending_lists.h.
#pragma once
#include <cstdint>

#include "room/layer_manager.h"
#include "room/room.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"

// First instance of the current room's active list, or null.
CInstance* Room_FirstActive();
// Appends to the room's active list (no depth order), counted.
void Room_AddActive(CRoom* room, CInstance* instance);
// Unlinks from the room's active list, counted.
void Room_RemoveActive(CRoom* room, CInstance* instance);
