// Older helpers over the room's active list.
#include "world/instance_lists.h"

#include "world/instance.h"

CInstance* Room_FirstActive() { return g_RunRoom != nullptr ? g_RunRoom->m_pActiveFirst : nullptr; }

void Room_AddActive(CRoom* room, CInstance* instance) {
    instance->m_pNext = nullptr;
    instance->m_pPrev = room->m_pActiveLast;
    if (room->m_pActiveLast != nullptr) room->m_pActiveLast->m_pNext = instance;
    else room->m_pActiveFirst = instance;
    room->m_pActiveLast = instance;
    instance->m_listDepth = instance->i_depth;
    room->m_instanceCount++;
}

void Room_RemoveActive(CRoom* room, CInstance* instance) { room->RemoveActive(instance); }
