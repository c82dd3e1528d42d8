// Weak stand-ins for the particle and physics-world calls of the game step.
#include "motion/motion_step.h"

__attribute__((weak)) void Particle_UpdateAll() {}
__attribute__((weak)) void Particle_ClearEffects() {}
__attribute__((weak)) void Particle_AttachToRoomLayers(CRoom* /*room*/) {}
__attribute__((weak)) void Particle_DetachFromRoomLayers(CRoom* /*room*/) {}
__attribute__((weak)) void PhysicsWorld_Update(CPhysicsWorld* /*world*/, int32_t /*steps*/, bool /*onPath*/) {}
