// Fixture definitions: ids, settings, shapes, the polygon check, and the
// shapes the library would assert on, refused before they reach it.
#include <box2d/b2_edge_shape.h>

#include "motion/physics_test_support.h"

#include <box2d/b2_chain_shape.h>

using namespace physics_test;

namespace {

class PhysicsFixtureTest : public PhysicsTest {};

// Ids are compared with the first one and not with fixed numbers, because the counter may have
// advanced in earlier tests. After b is deleted the next fixture gets a + 3, so an old id held by
// a script cannot come to mean a different fixture.
TEST_F(PhysicsFixtureTest, IdsCountOnAndAreNeverReused) {
    const uint32_t a = CPhysicsFixture::Create()->m_id;
    const uint32_t b = CPhysicsFixture::Create()->m_id;
    const uint32_t c = CPhysicsFixture::Create()->m_id;
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, a + 2);
    EXPECT_TRUE(CPhysicsFixture::Delete(b));
    EXPECT_FALSE(CPhysicsFixture::Delete(b));
    EXPECT_EQ(CPhysicsFixture::Find(b), nullptr);
    EXPECT_EQ(CPhysicsFixture::Create()->m_id, a + 3);
    CPhysicsFixture::DeleteAll();
    EXPECT_EQ(CPhysicsFixture::Find(a), nullptr);
}

TEST_F(PhysicsFixtureTest, DefaultsAndTheSixteenBitGroup) {
    CPhysicsFixture* f = CPhysicsFixture::Create();
    EXPECT_FLOAT_EQ(f->m_def.friction, 0.2f);
    EXPECT_EQ(f->m_def.density, 0.0f);
    EXPECT_TRUE(f->m_awake);
    EXPECT_EQ(f->m_def.shape, nullptr);
    // The group is stored in 16 bits, so a larger number wraps: 70000 - 65536 = 4464.
    f->SetCollisionGroup(70000);
    EXPECT_EQ(f->m_def.filter.groupIndex, 4464);
    CPhysicsFixture::Delete(f->m_id);
}

// The direction is judged by the turn at the newest point. With y pointing down, going (10, 0) and
// then (0, 10) has the cross product 100 and is accepted; (10, 10) and then (0, -10) gives -100
// and is refused. Points in a line give 0, which passes here and is caught later, at binding.
TEST_F(PhysicsFixtureTest, PolygonPointsMustRunClockwiseOnScreen) {
    struct Case {
        std::vector<b2Vec2> points;
        bool lastAccepted;
        int exits;
    };
    const Case cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}}, true, 0},
        {{{0, 0}, {10, 10}, {10, 0}}, false, 1},
        {{{0, 0}, {5, 0}, {10, 0}}, true, 0},  // collinear points pass the check
    };
    for (const Case& c : cases) {
        CPhysicsFixture* f = CPhysicsFixture::Create();
        f->SetPolygonShape();
        bool last = false;
        // The result of the last point is the one that counts: with fewer than three there is no
        // turn to judge.
        for (const b2Vec2& p : c.points) last = f->AddPoint(p.x, p.y);
        EXPECT_EQ(last, c.lastAccepted);
        EXPECT_EQ(ExitCount(), c.exits);
        if (c.exits) {
            EXPECT_NE(TakeError().find("is concave or ordered anti-clockwise"), std::string::npos);
        }
        EXPECT_EQ(f->m_points.size(), c.points.size());  // the point stays stored
        CPhysicsFixture::Delete(f->m_id);
        // The exit count is compared per case, so the one raised by the refused polygon must not
        // reach the next.
        ResetErrors();
    }
}

TEST_F(PhysicsFixtureTest, NinthPolygonPointAndPointsOnOtherShapesAreRefused) {
    CPhysicsFixture* f = CPhysicsFixture::Create();
    EXPECT_FALSE(f->AddPoint(1, 1));  // no shape
    f->SetCircleShape(1);
    EXPECT_FALSE(f->AddPoint(1, 1));
    f->SetPolygonShape();
    // An octagon, clockwise on screen.
    const float pts[8][2] = {{2, 0}, {4, 0}, {6, 2}, {6, 4}, {4, 6}, {2, 6}, {0, 4}, {0, 2}};
    for (const auto& p : pts) EXPECT_TRUE(f->AddPoint(p[0], p[1]));
    // Eight is the most vertices the library takes in a polygon. Unlike a point that turns the
    // wrong way, the ninth is not stored, as the unchanged size shows.
    EXPECT_FALSE(f->AddPoint(3, 3));
    EXPECT_EQ(f->m_points.size(), 8u);
    // Choosing the shape again starts a new outline: the points go, while the room for eight
    // remains.
    f->SetPolygonShape();
    EXPECT_TRUE(f->m_points.empty());
    EXPECT_EQ(f->m_pointCapacity, 8);
    CPhysicsFixture::Delete(f->m_id);
}

// Room starts at 8 and grows by half of itself when full: 8 + 4 = 12, 12 + 6 = 18, 18 + 9 = 27,
// which holds the 20 points. A capacity is noted when it differs from the last one.
TEST_F(PhysicsFixtureTest, ChainRoomGrowsByHalves) {
    CPhysicsFixture* f = CPhysicsFixture::Create();
    f->SetChainShape(false);
    std::vector<int32_t> capacities;
    for (int i = 0; i < 20; ++i) {
        f->AddPoint(static_cast<float>(i), 0);
        if (capacities.empty() || capacities.back() != f->m_pointCapacity) capacities.push_back(f->m_pointCapacity);
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{8, 12, 18, 27}));
    CPhysicsFixture::Delete(f->m_id);
}

// These definitions can be built up without being stopped, so BindFixture is the last place to
// refuse them before the library sees them. A refusal returns -1, reports once and leaves the
// instance without a body.
TEST_F(PhysicsFixtureTest, ShapesTheLibraryWouldAssertOnAreRefusedAtBinding) {
    MakeWorld(30);
    struct Case {
        const char* what;
        std::function<void(CPhysicsFixture*)> shape;
        const char* message;
    };
    const Case cases[] = {
        {"two polygon points", [](CPhysicsFixture* f) { f->SetPolygonShape(); f->AddPoint(0, 0); f->AddPoint(1, 0); },
         "Too few vertices in polygon shape fixture for"},
        {"collinear polygon", [](CPhysicsFixture* f) { f->SetPolygonShape(); f->AddPoint(0, 0); f->AddPoint(1, 0); f->AddPoint(2, 0); },
         "Too few vertices in polygon shape fixture for"},
        {"one-point chain", [](CPhysicsFixture* f) { f->SetChainShape(false); f->AddPoint(0, 0); },
         "Too few vertices in polygon shape fixture for"},
        {"two-point loop", [](CPhysicsFixture* f) { f->SetChainShape(true); f->AddPoint(0, 0); f->AddPoint(1, 0); },
         "Too few vertices in polygon shape fixture for"},
        {"zero-length edge", [](CPhysicsFixture* f) { f->SetEdgeShape(1, 1, 1, 1); }, "No fixture shape data present for"},
        {"flat box", [](CPhysicsFixture* f) { f->SetBoxShape(1, 0); }, "No fixture shape data present for"},
        {"no shape", [](CPhysicsFixture*) {}, "No fixture shape data present for"},
    };
    for (const Case& c : cases) {
        // A fresh instance for each case, so a body found afterwards could only have come from the
        // refused binding.
        CInstance* i = Add(0, 10, 10);
        CPhysicsFixture* f = CPhysicsFixture::Create();
        c.shape(f);
        // Clears whatever building the shape reported, so the single exit counted below belongs to
        // the binding.
        ResetErrors();
        EXPECT_EQ(m_world->BindFixture(f, i, 0, 0), -1) << c.what;
        EXPECT_EQ(ExitCount(), 1) << c.what;
        EXPECT_NE(TakeError().find(c.message), std::string::npos) << c.what;
        EXPECT_EQ(i->m_pPhysicsObject, nullptr) << c.what;
        CPhysicsFixture::Delete(f->m_id);
    }
}

TEST_F(PhysicsFixtureTest, ChainDropsRepeatedPointsAndCarriesABox) {
    // A chain binds as two-sided edges: a box rests on it from either side.
    struct Case {
        float gravity, startY, restY;
    };
    for (const Case& c : {Case{10, 50, 95}, Case{-10, 150, 105}}) {
        // The previous round's instances are released before MakeWorld replaces the world their
        // bodies are in.
        m_instances.clear();
        m_pairs = {{0, 1}};
        MakeWorld(30);
        m_world->SetGravity(0, c.gravity);
        CInstance* floor = Add(0, 0, 0);
        CPhysicsFixture* f = CPhysicsFixture::Create();
        f->SetChainShape(false);
        // Points are given here in metres, so y = 10 is the line at 100 pixels. Five points with
        // one repeat leave four, hence three segments.
        for (float x : {0.0f, 5.0f, 5.0f, 10.0f, 20.0f}) f->AddPoint(x, 10);  // a repeated point is dropped
        EXPECT_EQ(m_world->BindFixture(f, floor, 0, 0), 0);
        // One edge per segment, all under the binding's id.
        int32_t edges = 0;
        for (const b2Fixture* e = floor->m_pPhysicsObject->m_pBody->GetFixtureList(); e != nullptr; e = e->GetNext()) {
            EXPECT_EQ(e->GetShape()->GetType(), b2Shape::e_edge);
            // A one-sided edge would collide from its front only, and one of the two rounds would
            // let the box through.
            EXPECT_FALSE(static_cast<const b2EdgeShape*>(e->GetShape())->m_oneSided);
            ++edges;
        }
        EXPECT_EQ(edges, 3);
        EXPECT_EQ(floor->m_pPhysicsObject->m_fixtures.size(), 3u);
        // The edges already belong to the floor's body, so the box can land on them after the
        // definition is gone.
        CPhysicsFixture::Delete(f->m_id);
        CInstance* box = Add(1, 100, c.startY);
        BindBox(box, 5, 5, 1);
        for (int k = 0; k < 60; ++k) m_world->Step(30, false);
        // The box has a half size of 5 pixels, so it stops at 100 - 5 = 95 when falling down and
        // at 100 + 5 = 105 when gravity pulls it up. The tolerance covers the small gap or overlap
        // the solver leaves at rest.
        EXPECT_NEAR(box->i_y(), c.restY, 1.0f) << c.gravity;  // against the chain at y = 100 pixels
        // Removing the binding takes every edge.
        EXPECT_TRUE(floor->m_pPhysicsObject->RemoveFixture(0));
        // The body outlives its last fixture, so its list can still be read and must be empty.
        EXPECT_EQ(floor->m_pPhysicsObject->m_pBody->GetFixtureList(), nullptr);
    }
}

}  // namespace
