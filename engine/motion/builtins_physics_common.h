// What the physics built-ins share: the current room's world, its making,
// the non-fatal error report, and the registration of the body family.
#pragma once
#include <cmath>

#include "motion/physics_error.h"

class CPhysicsWorld;
class CPhysicsObject;
struct CInstance;

namespace builtins_physics_common {

bool HasRoom();
// The current room's world, null without a room or a world.
CPhysicsWorld* CurrentWorld();
// physics_world_create: a new world for the room, or the room's world
// with the new scale and update speed.
void World_Create(float scale);
// Steps per second: the game speed for rooms built from layers, else the room speed.
int32_t FrameRate();

}  // namespace builtins_physics_common

// physics_apply_*, physics_mass_properties, physics_test_overlap,
// physics_*_fixture and the per-fixture material built-ins.
void Physics_AddBodyFunctions();
// physics_joint_*.
void Physics_AddJointFunctions();
// physics_particle_*.
void Physics_AddParticleFunctions();
