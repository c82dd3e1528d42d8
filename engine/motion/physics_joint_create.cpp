// The joint creators of the world: each builds the library's definition from
// the bodies' current transforms (positions in pixels times the scale).
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_friction_joint.h>
#include <box2d/b2_gear_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_pulley_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_wheel_joint.h>

#include <algorithm>
#include <cmath>

#include "motion/physics_joint.h"
#include "motion/physics_world.h"

namespace physics_joint_create_detail {

// Builds joints between two bodies from script values and returns the new record's id, or -1 when
// the joint is refused. Most creators wake both bodies, fill a library definition and pass it to
// Enter, which registers the joint and applies its spring; the rope goes to CPhysicsJoint::Create
// directly. Positions and lengths are multiplied by m_pixelToMetre, and angles given in degrees
// become radians. Pulleys and gears check their input before waking anything. Deletion goes
// through CPhysicsJoint::Destroy, so gears that depend on the joint go with it.
void Wake(b2Body* a, b2Body* b) {
    a->SetAwake(true);
    b->SetAwake(true);
}

// The spring values must be stored before ApplySpring, which reads them from the record. It needs
// the finished joint, so it cannot run on the definition. Kinds without a spring pass through it
// unchanged.
int32_t Enter(CPhysicsWorld* world, const b2JointDef& def, int32_t kind, float frequency = 0.0f, float ratio = 0.0f) {
    CPhysicsJoint* record = CPhysicsJoint::Create(world, def, kind);
    if (record == nullptr) return -1;
    record->m_frequency = frequency;
    record->m_dampingRatio = ratio;
    record->ApplySpring();
    return static_cast<int32_t>(record->m_id);
}

}  // namespace physics_joint_create_detail

using namespace physics_joint_create_detail;

int32_t CPhysicsWorld::CreateDistanceJoint(b2Body* a, b2Body* b, float x1, float y1, float x2, float y2, bool collide) {
    Wake(a, b);
    const float k = m_pixelToMetre;
    b2DistanceJointDef def;
    // Initialize takes world points and uses the distance between them as the rest length. At 0.1
    // metres per pixel, anchors 100 pixels apart give 10 metres; with frequency 0, Enter then
    // fixes both limits there.
    def.Initialize(a, b, b2Vec2(x1 * k, y1 * k), b2Vec2(x2 * k, y2 * k));
    def.collideConnected = collide;
    return Enter(this, def, kJointDistance);
}

int32_t CPhysicsWorld::CreateRopeJoint(b2Body* a, b2Body* b, float x1, float y1, float x2, float y2, float maxLength,
                                       bool collide) {
    Wake(a, b);
    const float k = m_pixelToMetre;
    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    // The anchors are set by hand, because Initialize would derive the length from the current
    // distance instead of from maxLength.
    def.localAnchorA = a->GetLocalPoint(b2Vec2(x1 * k, y1 * k));
    def.localAnchorB = b->GetLocalPoint(b2Vec2(x2 * k, y2 * k));
    // A rope may go slack down to nothing and never stretches past its length.
    def.maxLength = std::max(maxLength * k, b2_linearSlop);
    // A maxLength of zero or less ends up as one slop, so the length stays positive. The
    // definition has no stiffness, so the rest length itself pulls on nothing.
    def.length = def.maxLength;
    def.minLength = 0.0f;
    def.collideConnected = collide;
    CPhysicsJoint* record = CPhysicsJoint::Create(this, def, kJointRope);
    return record != nullptr ? static_cast<int32_t>(record->m_id) : -1;
}

int32_t CPhysicsWorld::CreateRevoluteJoint(b2Body* a, b2Body* b, float x, float y, float lower, float upper,
                                           bool limit, float maxTorque, float speed, bool motor, bool collide) {
    Wake(a, b);
    b2RevoluteJointDef def;
    // Initialize records the bodies' present relative angle as the joint's zero. The limits
    // therefore count from the pose at creation, not from the world's axes.
    def.Initialize(a, b, b2Vec2(x * m_pixelToMetre, y * m_pixelToMetre));
    def.lowerAngle = lower * kPhysicsDegToRad;
    def.upperAngle = upper * kPhysicsDegToRad;
    def.enableLimit = limit;
    def.maxMotorTorque = maxTorque;
    def.motorSpeed = speed;
    def.enableMotor = motor;
    def.collideConnected = collide;
    return Enter(this, def, kJointRevolute);
}

int32_t CPhysicsWorld::CreatePrismaticJoint(b2Body* a, b2Body* b, float x, float y, float axisX, float axisY,
                                            float lower, float upper, bool limit, float maxForce, float speed,
                                            bool motor, bool collide) {
    Wake(a, b);
    const float k = m_pixelToMetre;
    b2PrismaticJointDef def;
    // The axis is a world direction, so it is not scaled; the library turns it into the first
    // body's frame and normalises it. The limits are distances and are scaled: 50 pixels at 0.1
    // become 5 metres.
    def.Initialize(a, b, b2Vec2(x * k, y * k), b2Vec2(axisX, axisY));
    def.lowerTranslation = lower * k;
    def.upperTranslation = upper * k;
    def.enableLimit = limit;
    def.maxMotorForce = maxForce;
    def.motorSpeed = speed;
    def.enableMotor = motor;
    def.collideConnected = collide;
    return Enter(this, def, kJointPrismatic);
}

int32_t CPhysicsWorld::CreatePulleyJoint(b2Body* a, b2Body* b, float g1x, float g1y, float g2x, float g2y, float l1x,
                                         float l1y, float l2x, float l2y, float ratio, bool collide) {
    // The library asserts on a ratio that is not positive.
    if (!(ratio > b2_epsilon) || !std::isfinite(ratio)) return -1;
    Wake(a, b);
    const float k = m_pixelToMetre;
    // The local anchors are taken as metres.
    const b2Vec2 anchorA = b2Mul(a->GetTransform(), b2Vec2(l1x, l1y));
    // Initialize expects world points, so each local anchor goes through its body's transform.
    const b2Vec2 anchorB = b2Mul(b->GetTransform(), b2Vec2(l2x, l2y));
    b2PulleyJointDef def;
    // The ground anchors are in pixels, unlike the local ones. The library keeps the first length
    // plus ratio times the second constant, so at ratio 2 the second side shortening by 1 metre
    // lets out 2 on the first.
    def.Initialize(a, b, b2Vec2(g1x * k, g1y * k), b2Vec2(g2x * k, g2y * k), anchorA, anchorB, ratio);
    def.collideConnected = collide;
    return Enter(this, def, kJointPulley);
}

int32_t CPhysicsWorld::CreateWheelJoint(b2Body* a, b2Body* b, float x, float y, float axisX, float axisY, bool motor,
                                        float maxTorque, float speed, float frequency, float dampingRatio,
                                        bool collide) {
    Wake(a, b);
    b2WheelJointDef def;
    def.Initialize(a, b, b2Vec2(x * m_pixelToMetre, y * m_pixelToMetre), b2Vec2(axisX, axisY));
    def.enableMotor = motor;
    def.maxMotorTorque = maxTorque;
    def.motorSpeed = speed;
    def.collideConnected = collide;
    // The definition carries no stiffness; the suspension gets it in Enter, from the frequency and
    // the bodies' masses.
    return Enter(this, def, kJointWheel, frequency, dampingRatio);
}

int32_t CPhysicsWorld::CreateWeldJoint(b2Body* a, b2Body* b, float x, float y, float referenceAngle, float frequency,
                                       float dampingRatio, bool collide) {
    Wake(a, b);
    b2WeldJointDef def;
    // Initialize fills referenceAngle from the bodies' present angles, so the script's angle has
    // to be assigned after this call or it would be overwritten.
    def.Initialize(a, b, b2Vec2(x * m_pixelToMetre, y * m_pixelToMetre));
    // Degrees, converted like the revolute joint's limits.
    def.referenceAngle = referenceAngle * kPhysicsDegToRad;
    def.collideConnected = collide;
    return Enter(this, def, kJointWeld, frequency, dampingRatio);
}

int32_t CPhysicsWorld::CreateFrictionJoint(b2Body* a, b2Body* b, float x, float y, float maxForce, float maxTorque,
                                           bool collide) {
    Wake(a, b);
    b2FrictionJointDef def;
    def.Initialize(a, b, b2Vec2(x * m_pixelToMetre, y * m_pixelToMetre));
    // Negative maxima become 0, which means no friction. SetValue differs: it ignores a negative
    // value.
    def.maxForce = std::max(maxForce, 0.0f);
    def.maxTorque = std::max(maxTorque, 0.0f);
    def.collideConnected = collide;
    return Enter(this, def, kJointFriction);
}

int32_t CPhysicsWorld::CreateGearJoint(b2Body* a, b2Body* b, uint32_t joint1, uint32_t joint2, float ratio) {
    CPhysicsJoint* j1 = CPhysicsJoint::Find(joint1);
    CPhysicsJoint* j2 = CPhysicsJoint::Find(joint2);
    // Both joints must be known and belong to this world, as the gear will hold direct pointers to
    // them.
    if (j1 == nullptr || j2 == nullptr || j1->m_pWorld != this || j2->m_pWorld != this) return -1;
    // The library accepts only revolute and prismatic joints under a gear. Gears are thereby
    // excluded too, which lets Destroy skip the search for gears that use a gear.
    auto turns = [](const CPhysicsJoint* j) { return j->m_kind == kJointRevolute || j->m_kind == kJointPrismatic; };
    if (!turns(j1) || !turns(j2) || !std::isfinite(ratio)) return -1;
    Wake(a, b);
    b2GearJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.joint1 = j1->m_pJoint;
    def.joint2 = j2->m_pJoint;
    // The gear holds the first joint's coordinate plus ratio times the second's constant. At ratio
    // 2, one radian on the second hinge turns the first by two the other way.
    def.ratio = ratio;
    def.collideConnected = false;
    return Enter(this, def, kJointGear);
}

// An unknown id gives false. That includes a gear already destroyed along with one of its joints,
// so scripts may delete in any order.
bool CPhysicsWorld::DeleteJoint(uint32_t id) {
    CPhysicsJoint* record = CPhysicsJoint::Find(id);
    if (record == nullptr) return false;
    CPhysicsJoint::Destroy(record);
    return true;
}
