// The particle calls of the game step and the room switch.
#include "motion/motion_step.h"
#include "motion/particle_effects.h"
#include "motion/particle_system.h"

void Particle_UpdateAll() { ParticleSystem_UpdateAll(); }

void Particle_ClearEffects() { Effect_Clear(); }

// Both act on the current room, which is the room passed in.
void Particle_AttachToRoomLayers(CRoom* /*room*/) { ParticleSystem_AttachToRoom(); }
void Particle_DetachFromRoomLayers(CRoom* /*room*/) { ParticleSystem_DetachFromRoom(); }
