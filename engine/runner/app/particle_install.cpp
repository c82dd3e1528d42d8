// The particle module's view of the running room and the frame timer. The
// layer-element entries keep their defaults until the layer manager gives
// out particle-system elements.
#include "runner/app/particle_install.h"

#include "motion/particle_room_hooks.h"
#include "room/room.h"
#include "world/game_state.h"

void Runner_InstallParticleHooks() {
    ParticleRoomHooks& h = g_ParticleRoomHooks;
    h.roomSpeed = []() -> int32_t { return g_RunRoom != nullptr ? g_RunRoom->m_speed : 30; };
    h.roomWidth = []() -> int32_t { return g_RunRoom != nullptr ? g_RunRoom->m_width : 0; };
    h.roomHeight = []() -> int32_t { return g_RunRoom != nullptr ? g_RunRoom->m_height : 0; };
    h.gameSpeed = []() -> double { return g_RunnerGlobals.m_frameTimer.GetFPS(); };
    h.measuredFps = []() -> int32_t { return g_RunnerGlobals.m_fps; };
    h.currentRoom = []() -> CRoom* { return g_RunRoom; };
}
