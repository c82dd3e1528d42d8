// Stand-in for the current room's instance lists, enough for variable access
// and with-iteration to walk them: the room with its active and deactivated
// lists, and the two lists of instances waiting to enter their lists (kind
// changed, reactivated) during a step. The object kinds with their instance
// lists are real (runner/object_kinds.h, included here for the callers that
// reach them through this header); the room code replaces the rest.
#pragma once
#include <cstdint>

#include "runner/object_kinds.h"

struct CInstance;

// The current room: its active list (walked through CInstance::m_pNext) and
// its deactivated list.
struct CRoom {
    CInstance* m_pActiveFirst = nullptr;
    CInstance* m_pActiveLast = nullptr;
    CInstance* m_pDeactiveFirst = nullptr;
    CInstance* m_pDeactiveLast = nullptr;
    int32_t m_instanceCount = 0;
    bool m_usesLayers = false;
    const uint8_t* m_pRecord = nullptr;  // the room's record in the game data, or null
};
extern CRoom* g_RunRoom;

// First instance of the current room's active list, or null.
CInstance* Room_FirstActive();
// Appends to the active list of the room.
void Room_AddActive(CRoom* room, CInstance* instance);
// Unlinks from the room's active list.
void Room_RemoveActive(CRoom* room, CInstance* instance);
void Layer_SetInstanceDeactivated(CRoom* room, CInstance* instance);

// Growable array of instance pointers with a count.
struct InstancePointerList {
    CInstance** m_pItems = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;

    void Add(CInstance* instance);
    void Remove(CInstance* instance);
    void Clear();
};
extern InstancePointerList ObjectChangeList;
extern InstancePointerList ReactivationList;
