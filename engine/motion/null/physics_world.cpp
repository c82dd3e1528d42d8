// Least stand-in for the physics glue.
#include "motion/physics_world.h"

namespace physics_null_detail {
constexpr float kDegToRad = 0.017453292f;
}

// Turning the lock on also stops the current spin; turning it off leaves the angular velocity as
// it is.
void PhysicsBody::SetFixedRotation(bool on) {
    if (on) m_flags |= PHYSICS_BODY_FIXED_ROTATION;
    else m_flags &= static_cast<uint16_t>(~PHYSICS_BODY_FIXED_ROTATION);
    m_angularVelocity = on ? 0.0f : m_angularVelocity;
    SetAwake();
}

void PhysicsBody::SetActive(bool on) {
    if (on) m_flags |= PHYSICS_BODY_ACTIVE;
    else m_flags &= static_cast<uint16_t>(~PHYSICS_BODY_ACTIVE);
}

void CPhysicsObject::SetPosition(float x, float y) {
    m_pBody->m_position = {x, y};
    m_pBody->SetAwake();
}

// Takes degrees and stores radians: 180 becomes about 3.14159.
void CPhysicsObject::SetRotation(float degrees) {
    m_pBody->m_angle = degrees * physics_null_detail::kDegToRad;
    m_pBody->SetAwake();
}

void CPhysicsObject::SetLinearVelocity(float x, float y) {
    // A static body given a non-zero velocity turns kinematic first, otherwise the next line would
    // drop the velocity. A zero velocity leaves it static.
    if ((x != 0.0f || y != 0.0f) && m_pBody->m_type == PHYSICS_BODY_STATIC) m_pBody->m_type = PHYSICS_BODY_KINEMATIC;
    if (m_pBody->m_type != PHYSICS_BODY_STATIC) m_pBody->m_linearVelocity = {x, y};
    m_pBody->SetAwake();
}

// Unlike SetLinearVelocity, this never changes the body type, so a static body ignores the spin
// but is still woken.
void CPhysicsObject::SetAngularVelocity(float degreesPerSecond) {
    if (m_pBody->m_type != PHYSICS_BODY_STATIC) m_pBody->m_angularVelocity = degreesPerSecond * physics_null_detail::kDegToRad;
    m_pBody->SetAwake();
}

// Answers 0 unless a contact is current and the instance is one of its two sides. The count is
// capped at 4, so 5 points report as 4.
int32_t CPhysicsWorld::GetCollisionPointCount(CInstance* instance) const {
    const PhysicsContact* c = m_pCurrentContact;
    if (c == nullptr || (c->m_pA != instance && c->m_pB != instance)) return 0;
    return c->m_pointCount > 4 ? 4 : c->m_pointCount;
}

bool CPhysicsWorld::GetCollisionPoint(CInstance* instance, int32_t index, float* x, float* y) const {
    // The count is 0 without a current contact, so this test also guards the dereferences below.
    // On false, x and y are left unwritten.
    if (index < 0 || index >= GetCollisionPointCount(instance)) return false;
    *x = m_pCurrentContact->m_points[index].x;
    *y = m_pCurrentContact->m_points[index].y;
    return true;
}

bool CPhysicsWorld::GetCollisionNormal(CInstance* instance, int32_t index, float* x, float* y) const {
    if (index < 0 || index >= GetCollisionPointCount(instance)) return false;
    *x = m_pCurrentContact->m_normals[index].x;
    *y = m_pCurrentContact->m_normals[index].y;
    return true;
}

// There is never a world here, so callers must cope with null.
CPhysicsWorld* PhysicsWorld_Create(int32_t /*stepsPerSecond*/, float /*pixelsToMeters*/) { return nullptr; }
void PhysicsWorld_SetGravity(CPhysicsWorld* /*world*/, float /*x*/, float /*y*/) {}
CPhysicsWorld* PhysicsWorld_Copy(const CPhysicsWorld* /*world*/) { return nullptr; }
void PhysicsWorld_Delete(CPhysicsWorld* /*world*/) {}
void PhysicsWorld_BuildFixture(CInstance* /*instance*/, CPhysicsWorld* /*world*/) {}

void PhysicsObject_Delete(CPhysicsObject* /*physics*/) {}
