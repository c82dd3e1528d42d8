// Stand-ins for the particle and physics-world calls of the game step.
#include "motion/motion_step.h"

void Particle_UpdateAll() {}
void Particle_ClearEffects() {}
void Particle_AttachToRoomLayers(CRoom* /*room*/) {}
void Particle_DetachFromRoomLayers(CRoom* /*room*/) {}
void PhysicsWorld_Update(CPhysicsWorld* /*world*/, int32_t /*steps*/, bool /*onPath*/) {}
