// Bodies of instances built from their object kinds, rebuilt when the kind
// changes or the instance enters another room, and the collision event that
// changes the instance's kind while its contacts are being reported.
#include "motion/physics_test_support.h"

#include <cstring>

#include "assets/asset_tables.h"
#include "base/memory_manager.h"
#include "world/instance_create.h"
#include "world/instance_physics.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"

using namespace physics_test;

namespace {

class PhysicsBodyTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        CSprite s;
        s.m_width = s.m_height = 16;
        m_sprite = Sprite_AddRecord("square", s);
        m_ground = Object_Add();
        m_box = Object_Add();
        m_plain = Object_Add();
        // Boxes 16 x 16 around the origin, clockwise on screen.
        for (int32_t kind : {m_ground, m_box}) {
            CObject* o = Object_Get(kind);
            o->m_spriteIndex = m_sprite;
            o->m_physics = 1;
            o->m_shape = 1;
            o->m_friction = 0.2f;
            o->m_awake = 1;
            o->m_pointCount = 4;
            // The kind frees its points through the memory manager.
            o->m_pPoints = static_cast<float*>(MemAlloc(sizeof(float) * 8));
            const float square[8] = {-8, -8, 8, -8, 8, 8, -8, 8};
            std::memcpy(o->m_pPoints, square, sizeof square);
        }
        Object_Get(m_box)->m_density = 1;
        Object_Get(m_plain)->m_spriteIndex = m_sprite;
        m_pairs = {{m_box, m_ground}, {m_box, m_box}};
    }
    void TearDown() override {
        m_instances.clear();
        m_world.reset();
        PendingDepthChanges.Clear();
        PendingObjectChanges.Clear();
        Object_ClearAll();
        Assets_ClearTables();
        PhysicsTest::TearDown();
    }
    CInstance* Make(int32_t kind, float x, float y) {
        CInstance* i = Add(kind, x, y);
        i->SetSpriteIndex(m_sprite);
        i->m_pObject() = Object_Get(kind);
        CInstance_BuildPhysicsFixture(i, m_world.get());
        return i;
    }
    int32_t m_sprite = -1, m_ground = -1, m_box = -1, m_plain = -1;
};

TEST_F(PhysicsBodyTest, KindsWithPhysicsGetTheirBodiesAndRest) {
    MakeWorld(30);
    m_world->SetGravity(0, 10);
    CInstance* g = Make(m_ground, 100, 200);
    CInstance* b = Make(m_box, 100, 150);
    ASSERT_NE(g->m_pPhysicsObject, nullptr);
    ASSERT_NE(b->m_pPhysicsObject, nullptr);
    EXPECT_EQ(g->m_pPhysicsObject->m_pBody->GetType(), b2_staticBody);
    EXPECT_EQ(b->m_pPhysicsObject->m_pBody->GetType(), b2_dynamicBody);
    CInstance* none = Make(m_plain, 0, 0);
    EXPECT_EQ(none->m_pPhysicsObject, nullptr);
    for (int k = 0; k < 90; ++k) m_world->Step(30, false);
    EXPECT_NEAR(b->i_y(), 184.0f, 1.0f);
}

TEST_F(PhysicsBodyTest, CarriedInstanceGetsItsBodyInTheNextRoomsWorld) {
    MakeWorld(30);
    CInstance* b = Make(m_box, 40, 60);
    std::unique_ptr<CPhysicsWorld> next(new CPhysicsWorld(60, 0.05f));
    CInstance_RebuildPhysicsBody(b, next.get());
    ASSERT_NE(b->m_pPhysicsObject, nullptr);
    EXPECT_EQ(b->m_pPhysicsObject->m_pWorld, next.get());
    EXPECT_EQ(m_world->m_pWorld->GetBodyCount(), 0);
    EXPECT_NEAR(b->m_pPhysicsObject->m_pBody->GetPosition().x, 40 * 0.05f, 1e-5);
    m_world.reset();  // the old room's world goes; the body lives on in the new one
    next->Step(60, false);
    EXPECT_NEAR(b->i_x(), 40.0f, 1e-3);
    m_instances.clear();
}

// Changing kind inside a collision event destroys the body: every later
// entry of its fixtures is skipped, and the entry being reported no longer
// answers for it.
TEST_F(PhysicsBodyTest, CollisionEventThatChangesTheInstancesKind) {
    MakeWorld(30);
    m_world->SetGravity(0, 10);
    Make(m_ground, 100, 200);
    CInstance* a = Make(m_box, 92, 184);
    CInstance* b = Make(m_box, 108, 184);
    bool changed = false;
    int32_t pointsOfAAfter = -1, eventsWithAAfter = 0;
    m_onEvent = [&](CInstance* self, CInstance* other) {
        if (changed) {
            if (self != a && other != a) return;
            ++eventsWithAAfter;
            pointsOfAAfter = m_world->GetCollisionPointCount(a);
            return;
        }
        if (self == a || other == a) {
            Command_InstanceChange(a, m_plain, false);
            changed = true;
            EXPECT_EQ(a->m_pPhysicsObject, nullptr);
            EXPECT_EQ(m_world->GetCollisionPointCount(a), 0);
        }
    };
    m_world->Step(30, false);
    ASSERT_TRUE(changed);
    // At most the other half of the entry that was being reported.
    EXPECT_LE(eventsWithAAfter, 1);
    if (eventsWithAAfter == 1) {
        EXPECT_EQ(pointsOfAAfter, 0);
    }
    m_onEvent = nullptr;
    m_events.clear();
    m_world->Step(30, false);
    EXPECT_EQ(EventsOf(a), 0);
    EXPECT_GT(EventsOf(b), 0);
}

}  // namespace
