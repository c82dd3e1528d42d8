// The physics world with instances: falling and resting, sub-steps and the
// events of a frame, sensors, categories, binding offsets, body types.
#include "motion/physics_test_support.h"

#include <cmath>

using namespace physics_test;

namespace {

// Object indices, not instance ids; collision pairs are made between these kinds.
constexpr int32_t kGround = 0, kBox = 1;

// Fixture for tests that step a world and compare instances, in pixels, with bodies, in metres.
// GroundAndBox builds the usual scene and Frames advances it. Events arrive through the hooks of
// PhysicsTest while Step runs, so a test that counts them clears m_events first and reads it
// afterwards.
class PhysicsWorldTest : public PhysicsTest {
protected:
    // A static ground 200 wide with its top at y = 190, and a 16 x 16 box above it.
    void GroundAndBox(int32_t updateSpeed, float boxY) {
        // Set before the boxes are bound, because binding gives a fixture its category and mask.
        m_pairs = {{kBox, kGround}};
        MakeWorld(updateSpeed);
        m_world->SetGravity(0, 10);
        m_ground = Add(kGround, 100, 200);
        m_box = Add(kBox, 100, boxY);
        BindBox(m_ground, 100, 10, 0);
        BindBox(m_box, 8, 8, 1);
    }
    // speed is the frame rate. With the world's update speed it decides the sub-steps: update 60
    // at 30 frames per second makes two a frame.
    void Frames(int32_t n, int32_t speed = 30) {
        for (int32_t k = 0; k < n; ++k) m_world->Step(speed, false);
    }
    CInstance* m_ground = nullptr;
    CInstance* m_box = nullptr;
};

TEST_F(PhysicsWorldTest, BoxFallsOntoTheGroundAndRests) {
    GroundAndBox(30, 100);
    Frames(10);
    EXPECT_GT(m_box->i_y(), 100.0f);
    // Six seconds in all. The box has a half height of 8, so it rests at 190 - 8 = 182.
    Frames(170);
    EXPECT_NEAR(m_box->i_y(), 182.0f, 1.0f);
    EXPECT_NEAR(m_box->i_x(), 100.0f, 0.5f);
    EXPECT_EQ(m_ground->i_y(), 200.0f);
    b2Body* body = m_box->m_pPhysicsObject->m_pBody;
    EXPECT_NEAR(body->GetLinearVelocity().y, 0.0f, 0.05f);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_EQ(m_ground->m_pPhysicsObject->m_pBody->GetType(), b2_staticBody);
}

TEST_F(PhysicsWorldTest, OneEventPerFramePerPairWithEveryManifoldOfTheSubSteps) {
    GroundAndBox(60, 182);  // two sub-steps a frame at 30 frames per second
    Frames(2);  // settled, and not yet asleep (a sleeping body reports no contacts)
    // Drops the events of the settling frames, so the counts below cover five frames.
    m_events.clear();
    Frames(5);
    // Ten sub-steps ran, yet each side got five events: contacts are gathered over a frame and
    // reported once at its end.
    EXPECT_EQ(EventsOf(m_box), 5);
    EXPECT_EQ(EventsOf(m_ground), 5);
    for (const Event& e : m_events) {
        // One manifold for each of the two sub-steps, so 2 x 2 = 4 points.
        EXPECT_EQ(e.manifolds, 2);
        EXPECT_EQ(e.points, 4);  // two points in each manifold of a resting box
    }
    // Outside an event nothing is being reported.
    EXPECT_EQ(m_world->GetCollisionPointCount(m_box), 0);
    float x, y;
    EXPECT_FALSE(m_world->GetCollisionPoint(m_box, 0, &x, &y));
}

TEST_F(PhysicsWorldTest, ContactPointsAndNormalsOfTheEntryInPixels) {
    GroundAndBox(30, 182);
    Frames(2);
    std::vector<float> ys, normals;
    // Installed after settling, so it sees a single frame. Contact data can be read just inside
    // this call.
    m_onEvent = [&](CInstance* self, CInstance*) {
        if (self != m_box) return;
        float x, y;
        // Indices run from 0 until the call returns false, which is how a caller finds the end.
        for (int32_t n = 0; m_world->GetCollisionPoint(self, n, &x, &y); ++n) ys.push_back(y);
        // The absolute value is taken because the direction of the normal depends on which side is
        // reporting.
        if (m_world->GetCollisionNormal(self, 0, &x, &y)) normals.push_back(std::fabs(y));
        // The first index past the last point must be refused.
        EXPECT_FALSE(m_world->GetCollisionNormal(self, m_world->GetCollisionPointCount(self), &x, &y));
    };
    Frames(1);
    // One sub-step at this speed, so one manifold with two points, both on the ground's top at
    // 190.
    ASSERT_EQ(ys.size(), 2u);
    for (float y : ys) EXPECT_NEAR(y, 190.0f, 1.0f);
    ASSERT_EQ(normals.size(), 1u);
    EXPECT_NEAR(normals[0], 1.0f, 1e-4);
}

TEST_F(PhysicsWorldTest, SensorRaisesItsEventsOnlyWhenTheOverlapStarts) {
    m_pairs = {{kBox, kGround}};
    MakeWorld(30);
    m_world->SetGravity(0, 0);
    CInstance* zone = Add(kGround, 100, 100);
    CInstance* box = Add(kBox, 100, 100);
    // The box starts inside the sensor and without gravity stays there, so the overlap starts
    // once, in the first frame.
    BindBox(zone, 50, 50, 0, true);
    BindBox(box, 8, 8, 1);
    std::vector<int32_t> perFrame;
    for (int k = 0; k < 6; ++k) {
        m_events.clear();
        Frames(1);
        perFrame.push_back(EventsOf(box));
    }
    // A solid contact would report in all six frames; a sensor reports its start and is then
    // silent.
    EXPECT_EQ(perFrame, (std::vector<int32_t>{1, 0, 0, 0, 0, 0}));
}

TEST_F(PhysicsWorldTest, KindsWithoutCollisionEventsTouchNothing) {
    GroundAndBox(30, 100);
    m_pairs.clear();
    CInstance* lone = Add(7, 100, 50);
    BindBox(lone, 8, 8, 1);
    Frames(60);
    // Two seconds of free fall cover about 20 m, or 200 pixels, from 50 to about 250. The ground
    // ends at 210.
    EXPECT_GT(lone->i_y(), 220.0f);  // fell through the ground
}

TEST_F(PhysicsWorldTest, ThirtyThirdCategoryIsAnErrorAndTouchesNothing) {
    MakeWorld(30);
    // Each kind gets a partner of its own, so no two can share a category. Categories are bits of
    // a 32-bit mask, which leaves none for the 33rd kind.
    for (int32_t o = 0; o < 33; ++o) m_pairs.emplace_back(o, 100 + o);
    for (int32_t o = 0; o < 32; ++o) EXPECT_EQ(m_world->AssignCollisionCategory(o), o);
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(m_world->AssignCollisionCategory(32), -1);
    EXPECT_NE(TakeError().find("Unable to assign a collision category for object"), std::string::npos);
    CInstance* late = Add(32, 0, 0);
    // Binding still succeeds and returns the first id, but with an empty category and mask the
    // fixture meets nothing.
    EXPECT_EQ(BindBox(late, 4, 4, 1), 0);
    // Takes the error raised by the binding so that it is not left pending.
    TakeError();
    const PhysicsFixtureFilter* f = Physics_FixtureFilter(late->m_pPhysicsObject->m_pBody->GetFixtureList());
    EXPECT_EQ(f->category, 0u);
    EXPECT_EQ(f->mask, 0u);
}

TEST_F(PhysicsWorldTest, ChildThatOnlyInheritsSharesItsParentsCategory) {
    constexpr int32_t P = 0, A = 1, B = 2;
    m_pairs = {{P, B}, {A, B}};
    m_parents = {{A, P}};
    MakeWorld(30);
    // The parent is asked for last on purpose: assigning A must already have stored P as the owner
    // of the slot, so that P then finds it.
    const int32_t slotB = m_world->AssignCollisionCategory(B);
    const int32_t slotA = m_world->AssignCollisionCategory(A);
    EXPECT_EQ(m_world->FindCategoryOwner(A, 1), P);
    EXPECT_EQ(m_world->AssignCollisionCategory(P), slotA);
    EXPECT_EQ(m_world->m_categories[slotA].objectIndex, P);
    // The pair has to be found from either side, so both masks are checked.
    EXPECT_NE(m_world->m_categories[slotA].maskBits & m_world->m_categories[slotB].categoryBits, 0u);
    EXPECT_NE(m_world->m_categories[slotB].maskBits & m_world->m_categories[slotA].categoryBits, 0u);
}

TEST_F(PhysicsWorldTest, BindingOffsetTurnsWithTheImageAngle) {
    MakeWorld(30);
    m_world->SetGravity(0, 0);
    CInstance* i = Add(kBox, 100, 100);
    i->SetImageAngle(90);
    CPhysicsFixture* f = CPhysicsFixture::Create();
    f->SetBoxShape(0.8f, 0.8f);
    EXPECT_EQ(m_world->BindFixture(f, i, 16, 0), 0);
    EXPECT_EQ(m_world->BindFixture(f, i, 16, 0), 1);  // a second binding: the next per-body id
    CPhysicsFixture::Delete(f->m_id);
    // Read after both bindings: the offset (16, 0) turned by 90 degrees is (0, 16), which puts the
    // body at y = 116, and the second binding with the same offset has not moved it again.
    const b2Vec2 p = i->m_pPhysicsObject->m_pBody->GetPosition();
    EXPECT_NEAR(p.x / 0.1f, 100.0f, 1e-3);
    EXPECT_NEAR(p.y / 0.1f, 116.0f, 1e-3);
    m_world->Step(30, false);
    // The step copies the body back to the instance and must take the turned offset off again, or
    // the instance would jump by 16 pixels.
    EXPECT_NEAR(i->i_x(), 100.0f, 1e-3);
    EXPECT_NEAR(i->i_y(), 100.0f, 1e-3);
    EXPECT_NEAR(i->i_imageangle, 90.0f, 1e-3);
}

TEST_F(PhysicsWorldTest, StaticBodyGivenAVelocityBecomesKinematic) {
    MakeWorld(30);
    struct Case {
        float vx;
        b2BodyType type;
    };
    // 50 pixels per second is 5 m/s; one frame at 30 frames per second moves the instance 50 / 30
    // = 1.67 pixels. A velocity of 0 leaves the body static.
    for (const Case& c : {Case{50, b2_kinematicBody}, Case{0, b2_staticBody}}) {
        CInstance* i = Add(kGround, 0, 0);
        BindBox(i, 4, 4, 0);
        CPhysicsObject* o = i->m_pPhysicsObject;
        o->SetLinearVelocity(c.vx * m_world->m_pixelToMetre, 0);
        EXPECT_EQ(o->m_pBody->GetType(), c.type) << c.vx;
        m_world->Step(30, false);
        EXPECT_NEAR(i->i_x(), c.vx / 30.0f, 1e-3) << c.vx;
    }
}

TEST_F(PhysicsWorldTest, UpdateSpeedGivesSubStepsOfTheFrame) {
    struct Case {
        int32_t update;
        float y;  // after one frame at 60 fps from rest under gravity 10 (y pixels, scale 0.1)
    };
    // Semi-implicit Euler: each sub-step adds g·dt to v, then v·dt to y.
    auto fall = [](std::vector<float> dts) {
        // Update 60: v = 1/6 m/s, y = 1/360 m, or 0.028 pixels. Update 120 does two half-size
        // steps and gets 1/480 m, or 0.021 pixels, so the number of sub-steps shows in the result.
        float v = 0, y = 0;
        for (float dt : dts) {
            v += 10 * dt;
            y += v * dt;
        }
        return y / 0.1f;
    };
    // A frame lasts 1/60 s. At 90 updates that is one full sub-step and half of another; at 30 it
    // is half of one. Gravity is not set here, so the world's initial value has to be 10.
    for (const Case& c : {Case{60, fall({1 / 60.f})}, Case{120, fall({1 / 120.f, 1 / 120.f})},
                          Case{90, fall({1 / 90.f, 0.5f / 90.f})}, Case{30, fall({0.5f / 30.f})}}) {
        MakeWorld(c.update);
        CInstance* i = Add(kBox, 0, 0);
        BindBox(i, 4, 4, 1);
        m_world->Step(60, false);
        EXPECT_NEAR(i->i_y(), c.y, 1e-3) << c.update;
        // The bodies must go before the next round's MakeWorld replaces their world.
        m_instances.clear();
    }
}

TEST_F(PhysicsWorldTest, CopyTakesSettingsAndGravityButNoBodies) {
    GroundAndBox(45, 100);
    m_world->SetGravity(0, 9.8f);
    m_world->m_iterations = 4;
    // The copy belongs to the caller. Its values are chosen unlike those of the other tests, so
    // that defaults would not pass.
    std::unique_ptr<CPhysicsWorld> copy(PhysicsWorld_Copy(m_world.get()));
    EXPECT_EQ(copy->m_updateSpeed, 45);
    EXPECT_EQ(copy->m_iterations, 4);
    EXPECT_FLOAT_EQ(copy->m_pixelToMetre, 0.1f);
    EXPECT_FLOAT_EQ(copy->m_pWorld->GetGravity().y, 9.8f);
    EXPECT_EQ(copy->m_pWorld->GetBodyCount(), 0);
}

TEST_F(PhysicsWorldTest, PausedAndSlowWorldsDoNotMove) {
    GroundAndBox(30, 100);
    m_world->m_paused = true;
    Frames(5);
    // Compared exactly: a paused world must not even write the position back with a rounding
    // error.
    EXPECT_EQ(m_box->i_y(), 100.0f);
    m_world->m_paused = false;
    Frames(3, 0);  // a speed below 1 does nothing
    EXPECT_EQ(m_box->i_y(), 100.0f);
}

TEST_F(PhysicsWorldTest, DestroyedWorldLeavesNoInstanceWithADanglingBody) {
    GroundAndBox(30, 100);
    // The reverse of TearDown's order: the world goes while its instances live on, so it has to
    // null their pointers. TearDown then clears the instances with no world left.
    m_world.reset();
    EXPECT_EQ(m_box->m_pPhysicsObject, nullptr);
    EXPECT_EQ(m_ground->m_pPhysicsObject, nullptr);
}

}  // namespace
