// Defaults of the particle module's room and layer hooks: no room, no layers.
#include "motion/particle_room_hooks.h"

namespace particle_room_hooks_detail {

// Builds a hook table out of captureless lambdas, so a call through any entry has a target before
// real functions are installed. The global table takes this value when it is initialised, and the
// reset assigns a fresh one over it, dropping whatever had been installed since.
ParticleRoomHooks Defaults() {
    ParticleRoomHooks h;
    h.roomSpeed = []() -> int32_t { return 30; };
    h.roomWidth = []() -> int32_t { return 0; };
    h.roomHeight = []() -> int32_t { return 0; };
    h.gameSpeed = []() -> double { return 30.0; };
    h.measuredFps = []() -> int32_t { return 30; };
    h.currentRoom = []() -> CRoom* { return nullptr; };
    h.targetRoom = []() -> CRoom* { return nullptr; };
    // Answers false without writing the depth, so a caller has to test the result before reading
    // it.
    h.layerFromID = [](CRoom*, int32_t, int32_t*) { return false; };
    h.layerIDFromName = [](CRoom*, const char*) -> int32_t { return -1; };
    h.newElement = [](int32_t) -> void* { return nullptr; };
    h.freeElement = [](void*) {};
    h.addElement = [](CRoom*, int32_t, void*) -> int32_t { return -1; };
    h.addElementAtDepth = [](CRoom*, int32_t, void*) -> int32_t { return -1; };
    h.removeElement = [](CRoom*, int32_t) {};
    return h;
}

}  // namespace particle_room_hooks_detail

ParticleRoomHooks g_ParticleRoomHooks = particle_room_hooks_detail::Defaults();

void ParticleRoomHooks_Reset() { g_ParticleRoomHooks = particle_room_hooks_detail::Defaults(); }
