// The physics glue read by the phy_* built-in variables: an instance's physics
// object with its body, and the room's physics world with its scale and the
// contact being reported. Until the
// subsystem is built, null/physics_world.cpp stands in.
#pragma once
#include <cstdint>

struct CInstance;

struct PhysicsVec2 {
    float x = 0.0f, y = 0.0f;
};

// Body flag bits.
constexpr uint16_t PHYSICS_BODY_AWAKE = 2;
constexpr uint16_t PHYSICS_BODY_BULLET = 8;
constexpr uint16_t PHYSICS_BODY_FIXED_ROTATION = 16;
constexpr uint16_t PHYSICS_BODY_ACTIVE = 32;
// Body types.
constexpr int32_t PHYSICS_BODY_STATIC = 0, PHYSICS_BODY_KINEMATIC = 1, PHYSICS_BODY_DYNAMIC = 2;

struct PhysicsBody {
    int32_t m_type = PHYSICS_BODY_DYNAMIC;
    uint16_t m_flags = PHYSICS_BODY_AWAKE | PHYSICS_BODY_ACTIVE;
    PhysicsVec2 m_position;      // origin, metres
    float m_angle = 0.0f;        // radians
    PhysicsVec2 m_localCenter;   // centre of mass, body frame
    PhysicsVec2 m_worldCenter;   // centre of mass, world
    PhysicsVec2 m_linearVelocity;
    float m_angularVelocity = 0.0f;  // radians per second
    float m_mass = 0.0f;
    float m_inertia = 0.0f;      // about the centre of mass
    float m_linearDamping = 0.0f, m_angularDamping = 0.0f;

    void SetAwake() { m_flags |= PHYSICS_BODY_AWAKE; }
    void SetFixedRotation(bool on);
    void SetActive(bool on);
};

struct CPhysicsObject {
    PhysicsBody* m_pBody = nullptr;  // not owned by the stand-in
    float m_prevX = 0.0f, m_prevY = 0.0f;  // previous position, metres

    void SetPosition(float x, float y);
    void SetRotation(float degrees);
    void SetLinearVelocity(float x, float y);
    void SetAngularVelocity(float degreesPerSecond);
};

// One contact between two instances, with its points and normals in pixels.
struct PhysicsContact {
    CInstance* m_pA = nullptr;
    CInstance* m_pB = nullptr;
    int32_t m_pointCount = 0;
    PhysicsVec2 m_points[4];
    PhysicsVec2 m_normals[4];
};

struct CPhysicsWorld {
    float m_pixelToMetre = 0.1f;  // pixels = metres / scale
    PhysicsContact* m_pCurrentContact = nullptr;

    int32_t GetCollisionPointCount(CInstance* instance) const;
    bool GetCollisionPoint(CInstance* instance, int32_t index, float* x, float* y) const;
    bool GetCollisionNormal(CInstance* instance, int32_t index, float* x, float* y) const;
};

// A room's physics world: made when a room with physics starts (null without
// a physics layer), its gravity, a copy for a duplicated room, and the end.
CPhysicsWorld* PhysicsWorld_Create(int32_t stepsPerSecond, float pixelsToMeters);
void PhysicsWorld_SetGravity(CPhysicsWorld* world, float x, float y);
CPhysicsWorld* PhysicsWorld_Copy(const CPhysicsWorld* world);
void PhysicsWorld_Delete(CPhysicsWorld* world);
// The instance's physics fixture in the room's world (nothing without one).
void PhysicsWorld_BuildFixture(CInstance* instance, CPhysicsWorld* world);

// Ends an instance's physics object.
struct CPhysicsObject;
void PhysicsObject_Delete(CPhysicsObject* physics);
