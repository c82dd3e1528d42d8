// Releasing a room: clean-up events for its live instances (new-format
// data), then everything the room owns.
#include "world/instance.h"
#include "motion/physics_world.h"
#include "base/memory_manager.h"
#include "base/text_lines.h"
#include "room/room.h"
#include "world/events.h"

CRoom::~CRoom() {
    // Clean-up handlers that ask for the current room see this one.
    CRoom* previous = g_RunRoom;
    g_RunRoom = this;
    if (g_NewFormat) {
        for (CInstance* instance = m_pActiveFirst; instance != nullptr;) {
            CInstance* next = instance->m_pNext();
            if (!instance->i_marked() && !instance->i_deactivated() && !instance->i_persistent) {
                Perform_Event(instance, instance, 12, 0);
            }
            instance = next;
        }
    }
    MemFree(m_pOwnedRecord);
    m_pOwnedRecord = nullptr;
    Clear();
    MemFree(m_pName);
    m_pName = nullptr;
    if (m_pPhysicsWorld != nullptr) PhysicsWorld_Delete(m_pPhysicsWorld);
    m_pPhysicsWorld = nullptr;
    g_RunRoom = previous != this ? previous : nullptr;
}
