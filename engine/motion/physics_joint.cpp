// The joint records: the table by id, destruction with dependent gears, and
// the value codes read and written by scripts.
#include "motion/physics_joint.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_friction_joint.h>
#include <box2d/b2_gear_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_pulley_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "motion/physics_error.h"
#include "motion/physics_world.h"

namespace physics_joint_detail {

// Keeps a record for each joint made through Create and gives access to it by id, with values read
// and written by code. A record pairs a library joint with its world and kind, and the kind picks
// the cast to the library's class. Records sit in buckets chosen by id, while the total is counted
// separately. Destruction runs through Destroy, which takes dependent gears first, then unlinks
// the record, destroys the library joint and frees the record. ForgetWorld and Clear free records
// only and leave the library joints alone.
struct JointTable {
    std::vector<CPhysicsJoint*> buckets[kPhysicsJointBuckets];
    // Changed wherever records enter or leave the buckets: Create, Remove, ForgetWorld and Clear.
    // A new path that edits a bucket has to change it too.
    int32_t count = 0;
    uint32_t lastId = 0;  // ids are never reused
};

JointTable& JointRecords() {
    static JointTable table;
    return table;
}

// The mask works as a remainder only because the bucket count is a power of two. With 512 buckets,
// ids 1 and 513 share bucket 1.
std::vector<CPhysicsJoint*>& BucketOf(uint32_t id) { return JointRecords().buckets[id & (kPhysicsJointBuckets - 1)]; }

// Unlinks the record without freeing it. A record that is not in its bucket leaves the count
// untouched.
void Remove(CPhysicsJoint* record) {
    std::vector<CPhysicsJoint*>& bucket = BucketOf(record->m_id);
    auto it = std::find(bucket.begin(), bucket.end(), record);
    if (it == bucket.end()) return;
    bucket.erase(it);
    --JointRecords().count;
}

// The gear joints of the same world that turn with the joint.
std::vector<CPhysicsJoint*> GearsUsing(const CPhysicsJoint* record) {
    // The matches are collected in a list of their own, because Destroy erases from the buckets
    // while it walks the result. All buckets are scanned, since a gear's id says nothing about the
    // joints it uses.
    std::vector<CPhysicsJoint*> gears;
    for (auto& bucket : JointRecords().buckets)
        for (CPhysicsJoint* r : bucket) {
            if (r == record || r->m_pWorld != record->m_pWorld || r->m_pJoint->GetType() != e_gearJoint) continue;
            auto* gear = static_cast<b2GearJoint*>(r->m_pJoint);
            if (gear->GetJoint1() == record->m_pJoint || gear->GetJoint2() == record->m_pJoint) gears.push_back(r);
        }
    return gears;
}

// The solver skips sleeping bodies, so a motor change on a resting pair would show no effect until
// something else woke them.
void Wake(b2Joint* joint) {
    joint->GetBodyA()->SetAwake(true);
    joint->GetBodyB()->SetAwake(true);
}

}  // namespace physics_joint_detail

using namespace physics_joint_detail;

CPhysicsJoint* CPhysicsJoint::Create(CPhysicsWorld* world, const b2JointDef& def, int32_t kind) {
    // The library asserts on a joint of a body with itself.
    if (def.bodyA == nullptr || def.bodyB == nullptr) return nullptr;
    // Checked ahead of CreateJoint, so the caller gets null and, when reports are on, a runtime
    // error instead of an abort.
    if (def.bodyA == def.bodyB) {
        Physics_Assert(L"def->bodyA != def->bodyB");
        return nullptr;
    }
    b2Joint* joint = world->m_pWorld->CreateJoint(&def);
    if (joint == nullptr) return nullptr;
    // The braces fill the first four members in declaration order, so reordering the fields of
    // CPhysicsJoint would break this line. Frequency and damping ratio start at 0. The id is taken
    // only after the library joint exists, so a refused joint uses none up.
    auto* record = new CPhysicsJoint{world, joint, ++JointRecords().lastId, kind};
    BucketOf(record->m_id).push_back(record);
    ++JointRecords().count;
    return record;
}

// Since ids are not reused, the id of a destroyed joint gives null rather than some newer joint.
CPhysicsJoint* CPhysicsJoint::Find(uint32_t id) {
    for (CPhysicsJoint* r : BucketOf(id))
        if (r->m_id == id) return r;
    return nullptr;
}

// Walks the whole table, because the buckets are arranged by id and not by library joint.
CPhysicsJoint* CPhysicsJoint::FindByJoint(const b2Joint* joint) {
    for (auto& bucket : JointRecords().buckets)
        for (CPhysicsJoint* r : bucket)
            if (r->m_pJoint == joint) return r;
    return nullptr;
}

void CPhysicsJoint::Destroy(CPhysicsJoint* record) {
    // Gears are looked up while the joint is still alive, since the search compares its pointer
    // and reads its type. If hinges 3 and 4 are tied by gear 5, destroying 3 destroys 5 first and
    // leaves 4 in place. A gear skips the search, so the recursion goes one level deep.
    if (record->m_pJoint->GetType() != e_gearJoint)
        for (CPhysicsJoint* gear : GearsUsing(record)) Destroy(gear);
    Remove(record);
    // The record supplies both pointers here, so it is freed only afterwards.
    record->m_pWorld->m_pWorld->DestroyJoint(record->m_pJoint);
    delete record;
}

void CPhysicsJoint::DestroyJointsOfBody(b2Body* body) {
    // Each pass removes at least the first joint of the list (and maybe gears
    // further on), so the walk always starts again at the head.
    while (b2JointEdge* edge = body->GetJointList()) {
        b2Joint* joint = edge->joint;
        if (CPhysicsJoint* record = FindByJoint(joint)) {
            Destroy(record);
            continue;
        }
        // A joint without a record still has to go: left in place, it would stay at the head of
        // the list and the loop would not end.
        body->GetWorld()->DestroyJoint(joint);
    }
}

void CPhysicsJoint::ForgetWorld(const CPhysicsWorld* world) {
    for (auto& bucket : JointRecords().buckets)
        for (size_t i = 0; i < bucket.size();) {
            if (bucket[i]->m_pWorld != world) {
                ++i;
                continue;
            }
            // After the erase the next record slides into position i, so i does not advance;
            // stepping on would skip it. The library joint is not touched.
            delete bucket[i];
            bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(i));
            --JointRecords().count;
        }
}

// The last id is kept, so joints made afterwards do not take the ids of the cleared ones.
void CPhysicsJoint::Clear() {
    for (auto& bucket : JointRecords().buckets) {
        for (CPhysicsJoint* r : bucket) delete r;
        bucket.clear();
    }
    JointRecords().count = 0;
}

int32_t CPhysicsJoint::Count() { return JointRecords().count; }

void CPhysicsJoint::EnableMotor(bool on) {
    // The casts are unchecked and rely on m_kind matching the class that Create's definition
    // produced. Kinds without a motor are left alone, and their bodies are not woken.
    switch (m_kind) {
        case kJointRevolute: Wake(m_pJoint); static_cast<b2RevoluteJoint*>(m_pJoint)->EnableMotor(on); break;
        case kJointPrismatic: Wake(m_pJoint); static_cast<b2PrismaticJoint*>(m_pJoint)->EnableMotor(on); break;
        case kJointWheel: Wake(m_pJoint); static_cast<b2WheelJoint*>(m_pJoint)->EnableMotor(on); break;
        default: break;
    }
}

// Converts frequency and damping ratio using the bodies' masses at the time of the call. A 2 kg
// body tied to a static one at 1 Hz and ratio 0.5 gets a stiffness of about 79 and a damping of
// about 12.6. Ropes take the default branch, which keeps their length limits as they are.
void CPhysicsJoint::ApplySpring() {
    b2Body* a = m_pJoint->GetBodyA();
    b2Body* b = m_pJoint->GetBodyB();
    float stiffness = 0.0f, damping = 0.0f;
    switch (m_kind) {
        case kJointDistance: {
            auto* j = static_cast<b2DistanceJoint*>(m_pJoint);
            if (m_frequency > 0.0f) {
                b2LinearStiffness(stiffness, damping, m_frequency, m_dampingRatio, a, b);
                // The limits are opened wide so that the spring alone pulls the bodies towards the
                // rest length.
                j->SetMinLength(0.0f);
                j->SetMaxLength(FLT_MAX);
            } else {
                // Rigid: the rest length is both limits.
                j->SetMaxLength(FLT_MAX);
                // SetMinLength clamps to the current maximum, which is why the maximum is opened
                // first. Going from length 2 to 5 with the maximum still at 2 would leave the
                // minimum at 2.
                j->SetMinLength(j->GetLength());
                j->SetMaxLength(j->GetLength());
            }
            j->SetStiffness(stiffness);
            j->SetDamping(damping);
            break;
        }
        case kJointWheel: {
            auto* j = static_cast<b2WheelJoint*>(m_pJoint);
            if (m_frequency > 0.0f) b2LinearStiffness(stiffness, damping, m_frequency, m_dampingRatio, a, b);
            j->SetStiffness(stiffness);
            j->SetDamping(damping);
            break;
        }
        case kJointWeld: {
            auto* j = static_cast<b2WeldJoint*>(m_pJoint);
            // At frequency 0 both numbers stay 0, which the library treats as a weld with a rigid
            // angle.
            if (m_frequency > 0.0f) b2AngularStiffness(stiffness, damping, m_frequency, m_dampingRatio, a, b);
            j->SetStiffness(stiffness);
            j->SetDamping(damping);
            break;
        }
        default: break;
    }
}

float CPhysicsJoint::GetValue(int32_t code) const {
    const float scale = m_pWorld->m_pixelToMetre;
    const float invDt = m_pWorld->m_updateSpeed != 0 ? 1.0f / static_cast<float>(m_pWorld->m_updateSpeed) : 0.0f;
    b2Joint* j = m_pJoint;
    // Each pointer is null unless the kind matches, so the cases below can test the pointer
    // instead of the kind. A code that does not apply to the joint reads as 0.
    auto* revolute = m_kind == kJointRevolute ? static_cast<b2RevoluteJoint*>(j) : nullptr;
    auto* prismatic = m_kind == kJointPrismatic ? static_cast<b2PrismaticJoint*>(j) : nullptr;
    auto* wheel = m_kind == kJointWheel ? static_cast<b2WheelJoint*>(j) : nullptr;
    // Ropes share the distance class, so cases meant for only one of the two must test m_kind and
    // not this pointer.
    auto* distance = m_kind == kJointDistance || m_kind == kJointRope ? static_cast<b2DistanceJoint*>(j) : nullptr;
    auto* friction = m_kind == kJointFriction ? static_cast<b2FrictionJoint*>(j) : nullptr;
    switch (code) {
        // Positions are held in metres and divided by the scale to give pixels: 2 metres at 0.1
        // metres per pixel read as 20.
        case kJointAnchor1X: return j->GetAnchorA().x / scale;
        case kJointAnchor1Y: return j->GetAnchorA().y / scale;
        case kJointAnchor2X: return j->GetAnchorB().x / scale;
        case kJointAnchor2Y: return j->GetAnchorB().y / scale;
        case kJointReactionForceX: return j->GetReactionForce(invDt).x;
        case kJointReactionForceY: return j->GetReactionForce(invDt).y;
        case kJointReactionTorque: return j->GetReactionTorque(invDt);
        case kJointMotorSpeed:
            if (revolute) return revolute->GetMotorSpeed();
            if (prismatic) return prismatic->GetMotorSpeed();
            if (wheel) return wheel->GetMotorSpeed();
            return 0.0f;
        case kJointAngle:
            if (revolute) return revolute->GetJointAngle();
            if (m_kind == kJointWeld) return static_cast<b2WeldJoint*>(j)->GetReferenceAngle();
            return 0.0f;
        case kJointMotorTorque:
            if (revolute) return revolute->GetMotorTorque(invDt);
            if (wheel) return wheel->GetMotorTorque(invDt);
            return 0.0f;
        case kJointMaxMotorTorque:
            if (revolute) return revolute->GetMaxMotorTorque();
            if (wheel) return wheel->GetMaxMotorTorque();
            return 0.0f;
        case kJointTranslation:
            if (prismatic) return prismatic->GetJointTranslation() / scale;
            if (wheel) return wheel->GetJointTranslation() / scale;
            return 0.0f;
        case kJointSpeed:
            if (prismatic) return prismatic->GetJointSpeed();
            if (wheel) return wheel->GetJointLinearSpeed();
            return 0.0f;
        case kJointMotorForce: return prismatic ? prismatic->GetMotorForce(invDt) : 0.0f;
        case kJointMaxMotorForce: return prismatic ? prismatic->GetMaxMotorForce() : 0.0f;
        case kJointLength1:
            if (m_kind == kJointDistance) return distance->GetLength() / scale;
            if (m_kind == kJointPulley) return static_cast<b2PulleyJoint*>(j)->GetLengthA() / scale;
            return 0.0f;
        case kJointLength2: return m_kind == kJointPulley ? static_cast<b2PulleyJoint*>(j)->GetLengthB() / scale : 0.0f;
        // Read from the record, because the library joint holds only the converted stiffness and
        // damping.
        case kJointDampingRatio:
            return m_kind == kJointDistance || m_kind == kJointWheel || m_kind == kJointWeld ? m_dampingRatio : 0.0f;
        case kJointFrequency:
            return m_kind == kJointDistance || m_kind == kJointWheel || m_kind == kJointWeld ? m_frequency : 0.0f;
        case kJointLowerAngleLimit: return revolute ? revolute->GetLowerLimit() * kPhysicsRadToDeg : 0.0f;
        case kJointUpperAngleLimit: return revolute ? revolute->GetUpperLimit() * kPhysicsRadToDeg : 0.0f;
        case kJointAngleLimits: return revolute && revolute->IsLimitEnabled() ? 1.0f : 0.0f;
        // Limited to ropes, since a springy distance joint has its maximum opened to FLT_MAX by
        // ApplySpring.
        case kJointMaxLength: return m_kind == kJointRope ? distance->GetMaxLength() / scale : 0.0f;
        case kJointMaxTorque: return friction ? friction->GetMaxTorque() : 0.0f;
        case kJointMaxForce: return friction ? friction->GetMaxForce() : 0.0f;
        default: return 0.0f;
    }
}

void CPhysicsJoint::SetValue(int32_t code, float value) {
    // Nothing that is not a number reaches the solver.
    if (!std::isfinite(value)) return;
    b2Joint* j = m_pJoint;
    // The same three kinds that ApplySpring handles.
    const bool spring = m_kind == kJointDistance || m_kind == kJointWheel || m_kind == kJointWeld;
    switch (code) {
        case kJointMotorSpeed:
            // The kind is tested before Wake, so a code that does not apply leaves sleeping bodies
            // asleep.
            if (m_kind != kJointRevolute && m_kind != kJointPrismatic && m_kind != kJointWheel) return;
            Wake(j);
            if (m_kind == kJointRevolute) static_cast<b2RevoluteJoint*>(j)->SetMotorSpeed(value);
            else if (m_kind == kJointPrismatic) static_cast<b2PrismaticJoint*>(j)->SetMotorSpeed(value);
            else static_cast<b2WheelJoint*>(j)->SetMotorSpeed(value);
            return;
        case kJointMaxMotorTorque:
            if (m_kind == kJointRevolute) static_cast<b2RevoluteJoint*>(j)->SetMaxMotorTorque(value);
            else if (m_kind == kJointWheel) static_cast<b2WheelJoint*>(j)->SetMaxMotorTorque(value);
            return;
        case kJointMaxMotorForce:
            if (m_kind == kJointPrismatic) static_cast<b2PrismaticJoint*>(j)->SetMaxMotorForce(value);
            return;
        case kJointLength1:
            if (m_kind != kJointDistance) return;
            static_cast<b2DistanceJoint*>(j)->SetLength(value);
            ApplySpring();  // a rigid joint keeps its limits at the length
            return;
        case kJointDampingRatio:
            if (!spring) return;
            m_dampingRatio = value;
            ApplySpring();
            return;
        case kJointFrequency:
            if (!spring) return;
            // Stored first, because ApplySpring reads the field. Setting 0 makes a distance joint
            // rigid at its current rest length.
            m_frequency = value;
            ApplySpring();
            return;
        case kJointLowerAngleLimit:
        case kJointUpperAngleLimit: {
            if (m_kind != kJointRevolute) return;
            auto* r = static_cast<b2RevoluteJoint*>(j);
            // Limits of 0 and 45 degrees with the lower one set to 60 become 60 and 60. The old 45
            // is not remembered if the lower limit is reduced later.
            float lower = r->GetLowerLimit(), upper = r->GetUpperLimit();
            const float angle = value * kPhysicsDegToRad;
            // The library requires lower <= upper: the kept limit moves along.
            if (code == kJointLowerAngleLimit) {
                lower = angle;
                upper = std::max(upper, lower);
            } else {
                upper = angle;
                lower = std::min(lower, upper);
            }
            r->SetLimits(lower, upper);
            return;
        }
        case kJointAngleLimits:
            if (m_kind == kJointRevolute) static_cast<b2RevoluteJoint*>(j)->EnableLimit(value > 0.5f);
            return;
        case kJointMaxLength:
            if (m_kind == kJointRope) static_cast<b2DistanceJoint*>(j)->SetMaxLength(value);
            return;
        case kJointMaxTorque:
            // The library requires a non-negative maximum.
            if (m_kind == kJointFriction && value >= 0.0f) static_cast<b2FrictionJoint*>(j)->SetMaxTorque(value);
            return;
        case kJointMaxForce:
            // A negative value is ignored and the former maximum stays in force.
            if (m_kind == kJointFriction && value >= 0.0f) static_cast<b2FrictionJoint*>(j)->SetMaxForce(value);
            return;
        default: return;
    }
}
