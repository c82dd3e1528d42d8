// Joints between the bodies of two instances: the record that scripts reach
// by id, the table of records, the value codes read and written by scripts,
// and the creators of every joint kind (physics_joint_create.cpp).
//
// Box2D 2.4 has no rope joint: a rope is a distance joint that may shorten
// to nothing and stretch to its maximum length; the record keeps the kind
// "rope". Springs take stiffness and damping in the library: the record keeps
// the script's frequency and damping ratio and converts them when they change.
#pragma once
#include <box2d/b2_joint.h>

#include <cstdint>

class CPhysicsWorld;

// Joint kinds as scripts and the debug drawing see them.
enum PhysicsJointKind : int32_t {
    kJointRevolute = 1,
    kJointPrismatic = 2,
    kJointDistance = 3,
    kJointPulley = 4,
    kJointGear = 6,
    kJointWheel = 7,
    kJointWeld = 8,
    kJointFriction = 9,
    kJointRope = 10,
};

// The value codes of physics_joint_get_value / physics_joint_set_value.
enum PhysicsJointValue : int32_t {
    kJointAnchor1X = 0,
    kJointAnchor1Y = 1,
    kJointAnchor2X = 2,
    kJointAnchor2Y = 3,
    kJointReactionForceX = 4,
    kJointReactionForceY = 5,
    kJointReactionTorque = 6,
    kJointMotorSpeed = 7,
    kJointAngle = 8,
    kJointMotorTorque = 9,
    kJointMaxMotorTorque = 10,
    kJointTranslation = 11,
    kJointSpeed = 12,
    kJointMotorForce = 13,
    kJointMaxMotorForce = 14,
    kJointLength1 = 15,
    kJointLength2 = 16,
    kJointDampingRatio = 17,
    kJointFrequency = 18,
    kJointLowerAngleLimit = 19,
    kJointUpperAngleLimit = 20,
    kJointAngleLimits = 21,
    kJointMaxLength = 22,
    kJointMaxTorque = 23,
    kJointMaxForce = 24,
};

constexpr int32_t kPhysicsJointBuckets = 512;

class CPhysicsJoint {
public:
    CPhysicsWorld* m_pWorld;
    b2Joint* m_pJoint;  // owned by the world's b2World
    uint32_t m_id;
    int32_t m_kind;
    float m_frequency = 0.0f;     // Hz; 0 is rigid
    float m_dampingRatio = 0.0f;

    // Creates the library joint and enters a record with the next id.
    static CPhysicsJoint* Create(CPhysicsWorld* world, const b2JointDef& def, int32_t kind);
    static CPhysicsJoint* Find(uint32_t id);
    static CPhysicsJoint* FindByJoint(const b2Joint* joint);
    // Destroys the library joint and frees the record, after the gear joints
    // that use it (a gear left with a destroyed joint would crash the step).
    static void Destroy(CPhysicsJoint* record);
    // Every joint attached to the body, before the body goes.
    static void DestroyJointsOfBody(b2Body* body);
    // Frees the records of a world that is ending (its b2World frees the joints).
    static void ForgetWorld(const CPhysicsWorld* world);
    // Frees every record (program end).
    static void Clear();
    static int32_t Count();

    void EnableMotor(bool on);
    float GetValue(int32_t code) const;
    void SetValue(int32_t code, float value);
    // Applies the kept frequency and damping ratio to the library joint.
    void ApplySpring();
};
