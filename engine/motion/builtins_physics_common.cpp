// The current room's world as the physics built-ins see it.
#include "motion/builtins_physics_common.h"

#include "gamedata/general_info.h"
#include "motion/physics_world.h"
#include "room/room.h"
#include "world/game_state.h"

namespace builtins_physics_common {

// Looks up the running room's physics world through g_RunRoom on each call, so the built-ins
// follow a room change without keeping a pointer, and creates or retunes that world.
bool HasRoom() { return g_RunRoom != nullptr; }

CPhysicsWorld* CurrentWorld() { return g_RunRoom != nullptr ? g_RunRoom->m_pPhysicsWorld : nullptr; }

int32_t FrameRate() {
    if (g_GeneralInfo.newFormat) return static_cast<int32_t>(g_RunnerGlobals.m_frameTimer.GetFPS());
    return g_RunRoom != nullptr ? g_RunRoom->m_speed : 0;
}

void World_Create(float scale) {
    CRoom* room = g_RunRoom;
    if (room == nullptr) return;
    const int32_t rate = FrameRate();
    // An existing world is changed in place, keeping its contents: calls with 0.1 and then 0.05
    // leave one world at 0.05.
    if (room->m_pPhysicsWorld != nullptr) {
        room->m_pPhysicsWorld->m_pixelToMetre = scale;
        room->m_pPhysicsWorld->m_updateSpeed = rate;
        return;
    }
    room->m_pPhysicsWorld = new CPhysicsWorld(rate, scale);
}

}  // namespace builtins_physics_common
