// The physics world of a room: creation and copy, gravity, the frame step
// with its sub-steps and the instance sync, and the end of the world.
#include "motion/physics_world.h"

#include <cmath>

#include "motion/motion_instance_hooks.h"
#include "motion/motion_step.h"
#include "motion/physics_joint.h"
#include "motion/physics_particle_system.h"

CPhysicsWorld::CPhysicsWorld(int32_t updateSpeed, float scale) { Init(updateSpeed, scale, b2Vec2(0.0f, 10.0f)); }

CPhysicsWorld::CPhysicsWorld(const CPhysicsWorld& other) {
    Init(other.m_updateSpeed, other.m_pixelToMetre, other.m_pWorld->GetGravity());
    m_iterations = other.m_iterations;
}

void CPhysicsWorld::Init(int32_t updateSpeed, float scale, const b2Vec2& gravity) {
    m_contacts.entries.resize(10);
    m_pWorld = new b2World(gravity);
    // Forces stay for every sub-step of a frame and are cleared after them.
    m_pWorld->SetAutoClearForces(false);
    m_pListener = new CRunnerContactListener(this);
    m_pWorld->SetContactListener(m_pListener);
    m_pWorld->SetContactFilter(&m_filter);
    m_pDebugRender = new CPhysicsDebugRender(this);
    m_pWorld->SetDebugDraw(m_pDebugRender);
    m_pParticles = new CPhysicsParticleSystem(m_pWorld);
    m_updateSpeed = updateSpeed;
    m_pixelToMetre = scale;
}

// Every physics object of this world goes with it, whichever list its
// instance is in (active, deactivated, or a room that is not current), so
// that none outlives its body.
CPhysicsWorld::~CPhysicsWorld() {
    m_pWorld->SetContactListener(nullptr);
    delete m_pListener;
    m_pListener = nullptr;
    delete m_pParticles;
    m_pParticles = nullptr;
    for (b2Body* b = m_pWorld->GetBodyList(); b != nullptr;) {
        b2Body* next = b->GetNext();
        CInstance* instance = Physics_BodyInstance(b);
        CPhysicsObject** slot = instance != nullptr ? g_MotionInstanceHooks.physicsSlot(instance) : nullptr;
        if (slot != nullptr && *slot != nullptr && (*slot)->m_pBody == b) {
            CPhysicsObject* object = *slot;
            *slot = nullptr;
            delete object;
        } else {
            Physics_FreeFixtureFilters(b);
        }
        b = next;
    }
    // Joints between bodies without physics objects go with the library's world.
    for (b2Body* b = m_pWorld->GetBodyList(); b != nullptr; b = b->GetNext()) CPhysicsJoint::DestroyJointsOfBody(b);
    CPhysicsJoint::ForgetWorld(this);
    delete m_pWorld;
    m_pWorld = nullptr;
    delete m_pDebugRender;
    m_pDebugRender = nullptr;
}

void CPhysicsWorld::SetGravity(float x, float y) {
    m_pWorld->SetGravity(b2Vec2(x, y));
    if (x == 0.0f && y == 0.0f) return;
    for (b2Body* b = m_pWorld->GetBodyList(); b != nullptr; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
}

void CPhysicsWorld::Step(int32_t speed, bool updatePaths) {
    if (speed < 1) return;
    if (updatePaths) UpdatePaths();
    if (m_paused) return;
    for (b2Body* b = m_pWorld->GetBodyList(); b != nullptr; b = b->GetNext()) {
        CInstance* instance = Physics_BodyInstance(b);
        if (instance == nullptr) continue;
        CPhysicsObject* object = *g_MotionInstanceHooks.physicsSlot(instance);
        if (object == nullptr) continue;
        object->m_prevX = b->GetPosition().x;
        object->m_prevY = b->GetPosition().y;
    }
    const float update = static_cast<float>(m_updateSpeed);
    for (float ratio = update / static_cast<float>(speed); ratio > 0.0f; ratio -= 1.0f) {
        const float dt = ratio > 1.0f ? 1.0f / update : ratio / update;
        m_pWorld->Step(dt, m_iterations, m_iterations);
        m_pParticles->Step(dt);
    }
    m_pWorld->ClearForces();
    SyncInstances();
    DispatchCollisions();
}

// Each instance stands at its body's origin plus its binding offset turned
// by the body's angle.
void CPhysicsWorld::SyncInstances() {
    const float inv = 1.0f / m_pixelToMetre;
    for (b2Body* b = m_pWorld->GetBodyList(); b != nullptr; b = b->GetNext()) {
        CInstance* instance = Physics_BodyInstance(b);
        if (instance == nullptr) continue;
        CPhysicsObject* object = *g_MotionInstanceHooks.physicsSlot(instance);
        if (object == nullptr) continue;
        const float angle = b->GetAngle();
        float ox = object->m_offsetX, oy = object->m_offsetY;
        if (ox != 0.0f || oy != 0.0f) {
            const float c = std::cos(angle), s = std::sin(angle);
            const float rx = c * ox - s * oy, ry = s * ox + c * oy;
            ox = rx;
            oy = ry;
        }
        const b2Vec2& p = b->GetPosition();
        g_MotionInstanceHooks.followBody(instance, p.x * inv + ox, p.y * inv + oy, angle * -kPhysicsRadToDeg);
    }
}

namespace physics_world_detail {

// A path-following body that the simulation does not move goes where its
// instance went.
void MoveBodyToInstance(CInstance* instance, void* context) {
    auto* world = static_cast<CPhysicsWorld*>(context);
    CPhysicsObject* object = *g_MotionInstanceHooks.physicsSlot(instance);
    if (object == nullptr || object->m_pBody == nullptr || object->m_pBody->GetType() == b2_dynamicBody) return;
    float x, y, direction;
    g_MotionInstanceHooks.getPosition(instance, &x, &y, &direction);
    object->SetPosition(x * world->m_pixelToMetre, y * world->m_pixelToMetre);
}

}  // namespace physics_world_detail

void CPhysicsWorld::UpdatePaths() { g_MotionInstanceHooks.updatePaths(physics_world_detail::MoveBodyToInstance, this); }

CPhysicsWorld* PhysicsWorld_Create(int32_t stepsPerSecond, float pixelsToMeters) {
    return new CPhysicsWorld(stepsPerSecond, pixelsToMeters);
}

void PhysicsWorld_SetGravity(CPhysicsWorld* world, float x, float y) {
    if (world != nullptr) world->SetGravity(x, y);
}

CPhysicsWorld* PhysicsWorld_Copy(const CPhysicsWorld* world) {
    return world != nullptr ? new CPhysicsWorld(*world) : nullptr;
}

void PhysicsWorld_Delete(CPhysicsWorld* world) { delete world; }

void PhysicsWorld_Update(CPhysicsWorld* world, int32_t stepsPerSecond, bool anyInstanceOnPath) {
    if (world != nullptr) world->Step(stepsPerSecond, anyInstanceOnPath);
}
