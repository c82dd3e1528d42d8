// An instance's physics body built from its object kind's physics settings.
#pragma once

struct CInstance;
class CPhysicsWorld;

// Binds the fixture described by the kind (circle or polygon, material and
// body settings) when the kind has physics, the sprite exists and there is
// a world; nothing otherwise.
void CInstance_BuildPhysicsFixture(CInstance* self, CPhysicsWorld* world);
// The current room's physics world (null without one); filled at start-up
// by the runner, which sees the rooms.
extern CPhysicsWorld* (*g_InstancePhysicsWorld)();

// Destroys the instance's body (if any) and builds it anew in the world.
void CInstance_RebuildPhysicsBody(CInstance* self, CPhysicsWorld* world);
