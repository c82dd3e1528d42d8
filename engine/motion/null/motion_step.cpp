// Stand-ins for the particle calls of the game step (the physics world's
// step lives in physics_world.cpp).
#include "motion/motion_step.h"

void Particle_UpdateAll() {}
void Particle_ClearEffects() {}
void Particle_AttachToRoomLayers(CRoom* /*room*/) {}
void Particle_DetachFromRoomLayers(CRoom* /*room*/) {}
