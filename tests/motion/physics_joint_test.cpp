// Joints: the value codes of every kind, writes of the codes that change a
// joint, gear joints and their removal with the joints they turn with.
#include <box2d/b2_distance_joint.h>

#include <map>

#include "motion/physics_joint.h"
#include "motion/physics_test_support.h"

using namespace physics_test;

namespace {

// Fixture with a static box a at (10, 10) m and a moving box b at (20, 10) m, given in pixels at
// 0.1 m per pixel. The tests create joints through the world, which hands back an integer id or
// -1, and look the joint up with CPhysicsJoint::Find. They then read and write it by value code or
// step the world. Joints live in a store shared by the process, so counts are compared with a
// baseline and not with zero.
class PhysicsJointTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        MakeWorld(60, 0.1f);
        m_a = Add(0, 100, 100);
        m_b = Add(1, 200, 100);
        BindBox(m_a, 10, 10, 0);
        BindBox(m_b, 10, 10, 1);
    }
    // Valid once SetUp has bound the boxes, since binding is what gives an instance its physics
    // object and body.
    b2Body* A() const { return m_a->m_pPhysicsObject->m_pBody; }
    b2Body* B() const { return m_b->m_pPhysicsObject->m_pBody; }
    CInstance* m_a = nullptr;
    CInstance* m_b = nullptr;
};

// Reads straight after creation, with no step in between, so the anchors and lengths are still
// those passed in.
TEST_F(PhysicsJointTest, ValueCodesOfEveryKind) {
    CPhysicsWorld* w = m_world.get();
    CInstance* c = Add(2, 300, 100);
    BindBox(c, 10, 10, 1);
    b2Body* cb = c->m_pPhysicsObject->m_pBody;
    // These two are created ahead of the table because the gear row needs their ids as well as
    // their own rows.
    const int32_t revolute = w->CreateRevoluteJoint(A(), B(), 150, 100, -45, 45, true, 10, 2, true, false);
    const int32_t prismatic = w->CreatePrismaticJoint(A(), cb, 150, 100, 1, 0, -10, 10, true, 5, 3, true, false);
    struct Case {
        const char* name;
        int32_t id;
        int32_t kind;
        std::map<int32_t, float> values;  // codes not listed read 0
    };
    // Lengths follow from the anchors: the distance row reads 200 - 100 = 100, and each pulley
    // side runs from y = 0 to y = 100. The weld's 30 degrees read back in radians. The prismatic
    // joint has limits of -10 and 10, yet codes 19 to 21 read 0 for it, as they belong to the
    // revolute row.
    const Case cases[] = {
        {"distance", w->CreateDistanceJoint(A(), B(), 100, 100, 200, 100, false), kJointDistance,
         {{0, 100}, {1, 100}, {2, 200}, {3, 100}, {15, 100}}},
        {"rope", w->CreateRopeJoint(A(), B(), 100, 100, 200, 100, 150, false), kJointRope,
         {{0, 100}, {1, 100}, {2, 200}, {3, 100}, {22, 150}}},
        {"revolute", revolute, kJointRevolute,
         {{0, 150}, {1, 100}, {2, 150}, {3, 100}, {7, 2}, {10, 10}, {19, -45}, {20, 45}, {21, 1}}},
        {"prismatic", prismatic, kJointPrismatic, {{0, 150}, {1, 100}, {2, 150}, {3, 100}, {7, 3}, {14, 5}}},
        {"pulley", w->CreatePulleyJoint(A(), B(), 100, 0, 200, 0, 0, 0, 0, 0, 1, false), kJointPulley,
         {{0, 100}, {1, 100}, {2, 200}, {3, 100}, {15, 100}, {16, 100}}},
        {"wheel", w->CreateWheelJoint(A(), B(), 200, 100, 0, 1, true, 7, 4, 3, 0.5f, false), kJointWheel,
         {{0, 200}, {1, 100}, {2, 200}, {3, 100}, {7, 4}, {10, 7}, {17, 0.5f}, {18, 3}}},
        {"weld", w->CreateWeldJoint(A(), B(), 150, 100, 30, 2, 0.3f, false), kJointWeld,
         {{0, 150}, {1, 100}, {2, 150}, {3, 100}, {8, 30 * kPhysicsDegToRad}, {17, 0.3f}, {18, 2}}},
        {"friction", w->CreateFrictionJoint(A(), B(), 150, 100, 6, 8, false), kJointFriction,
         {{0, 150}, {1, 100}, {2, 150}, {3, 100}, {23, 8}, {24, 6}}},
        {"gear", w->CreateGearJoint(B(), cb, static_cast<uint32_t>(revolute), static_cast<uint32_t>(prismatic), 2),
         kJointGear, {{0, 150}, {1, 100}, {2, 150}, {3, 100}}},
    };
    for (const Case& c : cases) {
        CPhysicsJoint* j = CPhysicsJoint::Find(static_cast<uint32_t>(c.id));
        ASSERT_NE(j, nullptr) << c.name;
        EXPECT_EQ(j->m_kind, c.kind) << c.name;
        // Runs one past the codes in use at both ends: -1 and 25 are in no row, so they must read
        // 0 for all kinds.
        for (int32_t code = -1; code <= 25; ++code) {
            auto it = c.values.find(code);
            const float expected = it != c.values.end() ? it->second : 0.0f;
            EXPECT_NEAR(j->GetValue(code), expected, 1e-3f) << c.name << " code " << code;
        }
    }
}

TEST_F(PhysicsJointTest, WrittenCodesChangeTheirKindsOnly) {
    CPhysicsWorld* w = m_world.get();
    CPhysicsJoint* distance = CPhysicsJoint::Find(w->CreateDistanceJoint(A(), B(), 100, 100, 200, 100, false));
    // Read in pixels, written in metres.
    distance->SetValue(kJointLength1, 100);
    // 100 m at 0.1 m per pixel reads back as 1000 pixels.
    EXPECT_NEAR(distance->GetValue(kJointLength1), 1000, 1e-2);
    // Still rigid: both limits follow the length.
    auto* dj = static_cast<b2DistanceJoint*>(distance->m_pJoint);
    EXPECT_FLOAT_EQ(dj->GetMinLength(), 100);
    EXPECT_FLOAT_EQ(dj->GetMaxLength(), 100);
    // A distance joint has no motor, so the write is dropped and the code still reads 0.
    distance->SetValue(kJointMotorSpeed, 5);
    EXPECT_EQ(distance->GetValue(kJointMotorSpeed), 0);
    distance->SetValue(kJointFrequency, 4);
    distance->SetValue(kJointDampingRatio, 0.25f);
    EXPECT_FLOAT_EQ(distance->GetValue(kJointFrequency), 4);
    EXPECT_FLOAT_EQ(distance->GetValue(kJointDampingRatio), 0.25f);
    // dj was fetched before these writes and is read again here, so a write has to change the
    // Box2D joint in place and not replace it.
    EXPECT_GT(dj->GetStiffness(), 0);
    EXPECT_LT(dj->GetMinLength(), dj->GetMaxLength());  // a spring, no longer rigid

    // Limits and motor start switched off. The values written below must be kept and read back all
    // the same.
    CPhysicsJoint* revolute = CPhysicsJoint::Find(w->CreateRevoluteJoint(A(), B(), 150, 100, -45, 45, false, 0, 0, false, false));
    revolute->SetValue(kJointLowerAngleLimit, -90);
    revolute->SetValue(kJointAngleLimits, 1);
    EXPECT_NEAR(revolute->GetValue(kJointLowerAngleLimit), -90, 1e-3);
    // Moving the lower limit leaves the upper one alone as long as the two stay in order.
    EXPECT_NEAR(revolute->GetValue(kJointUpperAngleLimit), 45, 1e-3);
    EXPECT_EQ(revolute->GetValue(kJointAngleLimits), 1);
    // A lower limit above the upper one takes the upper one along.
    revolute->SetValue(kJointLowerAngleLimit, 60);
    // 60 is above the old upper limit of 45, and Box2D asserts that lower is not above upper, so
    // both become 60.
    EXPECT_NEAR(revolute->GetValue(kJointUpperAngleLimit), 60, 1e-3);
    revolute->SetValue(kJointMotorSpeed, 3);
    revolute->SetValue(kJointMaxMotorTorque, 9);
    EXPECT_FLOAT_EQ(revolute->GetValue(kJointMotorSpeed), 3);
    EXPECT_FLOAT_EQ(revolute->GetValue(kJointMaxMotorTorque), 9);

    CPhysicsJoint* rope = CPhysicsJoint::Find(w->CreateRopeJoint(A(), B(), 100, 100, 200, 100, 150, false));
    rope->SetValue(kJointMaxLength, 20);  // metres
    // 20 m / 0.1 = 200 pixels.
    EXPECT_NEAR(rope->GetValue(kJointMaxLength), 200, 1e-3);
    CPhysicsJoint* friction = CPhysicsJoint::Find(w->CreateFrictionJoint(A(), B(), 150, 100, 6, 8, false));
    friction->SetValue(kJointMaxForce, 11);
    friction->SetValue(kJointMaxTorque, -1);  // refused: the maximum is never negative
    EXPECT_FLOAT_EQ(friction->GetValue(kJointMaxForce), 11);
    EXPECT_FLOAT_EQ(friction->GetValue(kJointMaxTorque), 8);
}

// Covers the id sequence first, then leaves the rope as the one joint on the box and lets gravity
// pull on it.
TEST_F(PhysicsJointTest, IdsCountOnAndARopeHoldsTheBodyWithinItsLength) {
    const int32_t first = m_world->CreateRopeJoint(A(), B(), 100, 100, 200, 100, 150, false);
    const int32_t second = m_world->CreateDistanceJoint(A(), B(), 100, 100, 200, 100, false);
    EXPECT_EQ(second, first + 1);
    EXPECT_TRUE(m_world->DeleteJoint(static_cast<uint32_t>(second)));
    // The id is already gone, so a second delete reports false and changes nothing.
    EXPECT_FALSE(m_world->DeleteJoint(static_cast<uint32_t>(second)));
    // A deleted id is not handed out again: the next joint gets second + 1, so a stale id cannot
    // reach a newer joint.
    EXPECT_EQ(m_world->CreateDistanceJoint(A(), B(), 100, 100, 200, 100, false), second + 1);
    // This rigid 100 pixel joint has to go, or it would hold the box closer than the rope does and
    // the length check would prove nothing.
    m_world->DeleteJoint(static_cast<uint32_t>(second + 1));
    m_world->SetGravity(0, 10);
    // Two seconds. The box starts 10 m beside the anchor and drops about 11.2 m (the root of 15² -
    // 10²) before the 15 m rope goes taut, which takes roughly 1.5 s.
    for (int i = 0; i < 120; ++i) m_world->Step(60, false);
    // The box swings below the anchor, never further than 150 pixels from it.
    const b2Vec2 p = B()->GetPosition();
    EXPECT_LE((p - b2Vec2(10, 10)).Length(), 15.0f + 0.1f);
    EXPECT_GT(p.y, 10.5f);
}

// Removes a gear's support in two ways, by joint id and by deleting a body, and steps the world
// after each to show that the solver meets no leftover gear.
TEST_F(PhysicsJointTest, DeletingAJointOrABodyDeletesTheGearFirst) {
    CInstance* c = Add(2, 300, 100);
    BindBox(c, 10, 10, 1);
    b2Body* cb = c->m_pPhysicsObject->m_pBody;
    CPhysicsWorld* w = m_world.get();
    const int32_t before = CPhysicsJoint::Count();
    // Each revolute joint is anchored at the centre of its own box, so both boxes turn in place
    // like wheels on the static one.
    const auto r1 = static_cast<uint32_t>(w->CreateRevoluteJoint(A(), B(), 200, 100, 0, 0, false, 0, 0, false, false));
    const auto r2 = static_cast<uint32_t>(w->CreateRevoluteJoint(A(), cb, 300, 100, 0, 0, false, 0, 0, false, false));
    const int32_t gear = w->CreateGearJoint(B(), cb, r1, r2, 1);
    ASSERT_GT(gear, 0);
    EXPECT_EQ(CPhysicsJoint::Find(static_cast<uint32_t>(gear))->m_kind, kJointGear);
    // A gear needs two revolute or prismatic joints.
    const auto d = static_cast<uint32_t>(w->CreateDistanceJoint(A(), B(), 100, 100, 200, 100, false));
    EXPECT_EQ(w->CreateGearJoint(B(), cb, r1, d, 1), -1);
    w->DeleteJoint(d);

    // Turning one wheel turns the other.
    B()->SetAngularVelocity(1);
    for (int i = 0; i < 10; ++i) w->Step(60, false);
    // A Box2D gear keeps angle1 + ratio * angle2 constant. With ratio 1 the second wheel turns as
    // far as the first, the other way.
    EXPECT_NEAR(cb->GetAngle(), -B()->GetAngle(), 0.05f);

    // The gear refers to both of its joints, so it must be destroyed before r1 is. Of the three,
    // r2 is left, hence before + 1.
    EXPECT_TRUE(w->DeleteJoint(r1));
    EXPECT_EQ(CPhysicsJoint::Find(static_cast<uint32_t>(gear)), nullptr);
    EXPECT_EQ(CPhysicsJoint::Count(), before + 1);
    // A joint needs two bodies.
    EXPECT_EQ(w->CreateDistanceJoint(B(), B(), 100, 100, 200, 100, false), -1);
    for (int i = 0; i < 5; ++i) w->Step(60, false);

    // Through a body: its joints and the gears on them go with it.
    const auto r3 = static_cast<uint32_t>(w->CreateRevoluteJoint(A(), B(), 200, 100, 0, 0, false, 0, 0, false, false));
    const int32_t gear2 = w->CreateGearJoint(B(), cb, r3, r2, 1);
    ASSERT_GT(gear2, 0);
    // r2 hangs on this body and gear2 turns with r2, so both go. r3 joins the other two boxes and
    // stays.
    PhysicsObject_Delete(c->m_pPhysicsObject);
    // c is still in m_instances and must not keep a pointer to the deleted object when the
    // instances are cleared below.
    c->m_pPhysicsObject = nullptr;
    EXPECT_EQ(CPhysicsJoint::Find(r2), nullptr);
    EXPECT_EQ(CPhysicsJoint::Find(static_cast<uint32_t>(gear2)), nullptr);
    EXPECT_NE(CPhysicsJoint::Find(r3), nullptr);
    for (int i = 0; i < 5; ++i) w->Step(60, false);
    // The world's end frees the rest.
    m_instances.clear();
    // Done here by hand so the count can be checked. TearDown repeats both calls, which do nothing
    // on an empty vector and a null pointer.
    m_world.reset();
    EXPECT_EQ(CPhysicsJoint::Count(), before);
}

}  // namespace
