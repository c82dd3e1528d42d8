// The particle and physics-world calls of the game step and the room switch.
// particle_step.cpp and physics_world.cpp serve them.
#pragma once
#include <cstdint>

struct CPhysicsWorld;
struct CRoom;

// The per-step update of every particle system.
void Particle_UpdateAll();
// Removes every particle of the two built-in effect systems (room start).
void Particle_ClearEffects();
// Attaches the particle systems to the room's layers (room start) and
// detaches them (room end).
void Particle_AttachToRoomLayers(CRoom* room);
void Particle_DetachFromRoomLayers(CRoom* room);
// Advances a room's physics world by one game step (physics_world.cpp).
void PhysicsWorld_Update(CPhysicsWorld* world, int32_t stepsPerSecond, bool anyInstanceOnPath);
