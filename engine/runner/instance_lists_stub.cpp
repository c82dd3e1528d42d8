// Stand-in for the current room's instance lists.
#include "runner/instance_lists_stub.h"

#include "base/instance.h"
#include "base/memory_manager.h"

CRoom* g_RunRoom = nullptr;
InstancePointerList ObjectChangeList;
InstancePointerList ReactivationList;

CInstance* Room_FirstActive() { return g_RunRoom != nullptr ? g_RunRoom->m_pActiveFirst : nullptr; }

// Appends at the tail, so walking m_pNext visits instances in the order they were added. The
// instance must not be in a list already, as both its links are overwritten.
void Room_AddActive(CRoom* room, CInstance* instance) {
    instance->m_pNext = nullptr;
    instance->m_pPrev = room->m_pActiveLast;
    if (room->m_pActiveLast != nullptr) room->m_pActiveLast->m_pNext = instance;
    else room->m_pActiveFirst = instance;
    room->m_pActiveLast = instance;
    room->m_instanceCount++;
}

// The instance must be in this room's list, since the count drops without a check. Its links are
// cleared, so a loop that removes while walking has to read m_pNext first.
void Room_RemoveActive(CRoom* room, CInstance* instance) {
    if (instance->m_pPrev != nullptr) instance->m_pPrev->m_pNext = instance->m_pNext;
    else if (room->m_pActiveFirst == instance) room->m_pActiveFirst = instance->m_pNext;
    if (instance->m_pNext != nullptr) instance->m_pNext->m_pPrev = instance->m_pPrev;
    else if (room->m_pActiveLast == instance) room->m_pActiveLast = instance->m_pPrev;
    instance->m_pNext = instance->m_pPrev = nullptr;
    room->m_instanceCount--;
}

void Layer_SetInstanceDeactivated(CRoom* /*room*/, CInstance* /*instance*/) {}

void InstancePointerList::Add(CInstance* instance) {
    if (m_count == m_capacity) {
        // Capacity runs 0, 8, 16, 32; the ninth Add grows it to 16. Growing may move the array, so
        // don't hold m_pItems across an Add.
        int32_t grown = m_capacity == 0 ? 8 : m_capacity * 2;
        m_pItems = static_cast<CInstance**>(MemReAlloc(m_pItems, sizeof(CInstance*) * grown));
        m_capacity = grown;
    }
    m_pItems[m_count++] = instance;
}

// Compacts in place and keeps the order, dropping every occurrence: removing A from A, B, A, C
// leaves B, C.
void InstancePointerList::Remove(CInstance* instance) {
    int32_t kept = 0;
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_pItems[i] != instance) m_pItems[kept++] = m_pItems[i];
    }
    m_count = kept;
}

// The array stays allocated for reuse, and the instances themselves are not touched.
void InstancePointerList::Clear() { m_count = 0; }
