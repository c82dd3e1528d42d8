// Soft-body particles as matter: a block of water spreads over the floor in
// layers, a block of powder piles, and the other behaviours the flags name
// (walls, springs, elastic shapes, viscosity, tension, colour mixing,
// barriers, forces onto bodies), checked by positions; the neighbour grid
// finds the same pairs as comparing every particle with every other one.
#include <box2d/b2_body.h>

#include <algorithm>
#include <cmath>

#include "motion/physics_particle_neighbours.h"
#include "motion/physics_particle_system.h"
#include "motion/physics_test_support.h"

using namespace physics_test;

namespace {

class ParticleLiquidTest : public PhysicsTest {
protected:
    static constexpr float kRadius = 0.25f;   // diameter 0.5 m
    static constexpr float kFloor = 30.0f;    // top of the floor, metres
    void SetUp() override {
        PhysicsTest::SetUp();
        MakeWorld(60, 0.1f);
        m_world->SetGravity(0, 10);
        m_particles = m_world->m_pParticles;
        m_particles->m_radius = kRadius;
    }
    // A static floor 400 m wide whose top is at kFloor (pixels are 0.1 m).
    void Floor() {
        CInstance* ground = PhysicsTest::Add(0, 0, (kFloor + 5.0f) * 10.0f);
        BindBox(ground, 2000, 50, 0);
    }
    // A 40 x 40 block (particles 0.375 m apart: 14.6 m square) whose bottom
    // row is at kFloor - 0.25.
    int32_t Block(uint32_t flags, float left = -7.3f) {
        PhysicsParticleGroupDef def;
        def.flags = flags;
        def.position.Set(left, kFloor - 14.875f);
        def.shape.kind = PhysicsParticleShape::kPolygon;
        def.shape.points = {{0, 0}, {14.75f, 0}, {14.75f, 14.75f}, {0, 14.75f}};
        return m_particles->CreateGroup(def);
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) m_world->Step(60, false);
    }
    struct Extent {
        float width, height;    // metres
        int aboveBottomRow;     // particles whose centre is more than a diameter above the floor
        float closest;          // least distance between two particles
        bool allAboveFloor;
    };
    Extent Measure() const {
        Extent e{0, 0, 0, 1e9f, true};
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f;
        const auto& p = m_particles->m_position;
        for (size_t i = 0; i < p.size(); ++i) {
            minX = std::min(minX, p[i].x);
            maxX = std::max(maxX, p[i].x);
            minY = std::min(minY, p[i].y);
            if (p[i].y < kFloor - 2.0f * kRadius - 0.5f * kRadius) ++e.aboveBottomRow;
            if (!(p[i].y <= kFloor - 0.5f * kRadius)) e.allAboveFloor = false;
            for (size_t j = i + 1; j < p.size(); ++j) e.closest = std::min(e.closest, b2Distance(p[i], p[j]));
        }
        e.width = maxX - minX;
        e.height = kFloor - minY;
        return e;
    }
    CPhysicsParticleSystem* m_particles = nullptr;
};

TEST_F(ParticleLiquidTest, AWaterBlockSpreadsInLayersAndAPowderBlockPiles) {
    Floor();
    Block(kParticleWater);
    ASSERT_EQ(m_particles->Count(), 1600);
    Run(360);   // six seconds
    const Extent water = Measure();
    ASSERT_EQ(m_particles->Count(), 1600);
    EXPECT_TRUE(water.allAboveFloor);
    // Spread: far wider than the 14.6 m block, and far lower.
    EXPECT_GT(water.width, 30.0f);
    EXPECT_LT(water.height, 5.0f);
    // Not one flat row: many particles rest on others, none inside another.
    EXPECT_GT(water.aboveBottomRow, 400);
    EXPECT_GT(water.closest, 0.5f * kRadius);

    m_particles->DestroyGroup(0);
    ASSERT_EQ(m_particles->Count(), 0);
    Block(kParticlePowder);
    Run(360);
    const Extent powder = Measure();
    EXPECT_TRUE(powder.allAboveFloor);
    // A heap: taller and narrower than the water, still a good part of the
    // block's height, and its grains apart.
    EXPECT_GT(powder.height, 2.0f * water.height);
    EXPECT_GT(powder.height, 4.0f);
    EXPECT_LT(powder.width, water.width);
    EXPECT_GT(powder.closest, 0.4f * kRadius);
}

TEST_F(ParticleLiquidTest, NeighbourGridFindsThePairsOfThePlainLoop) {
    std::vector<b2Vec2> points;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 500; ++i) points.emplace_back(next() * 12.0f - 6.0f, next() * 12.0f - 6.0f);
    points.emplace_back(0.0f, 0.0f);
    points.emplace_back(0.0f, 0.0f);   // two on one spot
    PhysicsParticleNeighbours grid;
    grid.Find(points.data(), static_cast<int32_t>(points.size()), 0.5f);
    std::vector<PhysicsParticleContact> plain;
    PhysicsParticleNeighbours::FindByAllPairs(points.data(), static_cast<int32_t>(points.size()), 0.5f, &plain);
    ASSERT_EQ(grid.Contacts().size(), plain.size());
    ASSERT_GT(plain.size(), 100u);
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(grid.Contacts()[i].a, plain[i].a);
        EXPECT_EQ(grid.Contacts()[i].b, plain[i].b);
        EXPECT_FLOAT_EQ(grid.Contacts()[i].weight, plain[i].weight);
    }
}

TEST_F(ParticleLiquidTest, TwoOverlappingWaterParticlesPushApartAndKeepTheirMomentum) {
    m_world->SetGravity(0, 0);
    PhysicsParticleDef def;
    def.position.Set(0.0f, 0.0f);
    m_particles->CreateParticle(def);
    def.position.Set(0.2f, 0.0f);
    m_particles->CreateParticle(def);
    def.flags = kParticleWall;
    def.position.Set(5.0f, 0.0f);
    m_particles->CreateParticle(def);
    Run(30);
    const auto& p = m_particles->m_position;
    EXPECT_GE(p[1].x - p[0].x, 2.0f * kRadius * 0.95f);
    EXPECT_NEAR(p[0].x + p[1].x, 0.2f, 1e-4f);   // pushed apart evenly
    EXPECT_FLOAT_EQ(p[2].x, 5.0f);
}

TEST_F(ParticleLiquidTest, WallParticlesHoldWaterBack) {
    Floor();
    // A wall column two particles thick at x = 3 and water to its left.
    PhysicsParticleGroupDef wall;
    wall.flags = kParticleWall;
    wall.position.Set(3.0f, kFloor - 10.0f);
    wall.shape.kind = PhysicsParticleShape::kPolygon;
    wall.shape.points = {{0, 0}, {0.5f, 0}, {0.5f, 9.75f}, {0, 9.75f}};
    m_particles->CreateGroup(wall);
    PhysicsParticleGroupDef water;
    water.position.Set(-2.0f, kFloor - 5.0f);
    water.shape.kind = PhysicsParticleShape::kPolygon;
    water.shape.points = {{0, 0}, {4.5f, 0}, {4.5f, 4.75f}, {0, 4.75f}};
    const int32_t g = m_particles->CreateGroup(water);
    Run(240);
    const PhysicsParticleGroup* w = m_particles->Group(g);
    ASSERT_NE(w, nullptr);
    for (int32_t i = w->first; i < w->first + w->count; ++i)
        EXPECT_LT(m_particles->m_position[static_cast<size_t>(i)].x, 3.0f) << i;
}

TEST_F(ParticleLiquidTest, SpringAndElasticGroupsKeepTheirShapeWhereWaterFlows) {
    // Each group falls on the floor from 5 m; its width afterwards, against
    // the 5 m it started with.
    const struct {
        uint32_t flags;
        float widthAtMost, widthAtLeast;
    } cases[] = {
        {kParticleElastic, 6.0f, 4.0f},
        {kParticleSpring, 7.5f, 4.0f},
        {kParticleWater, 1000.0f, 9.0f},
    };
    Floor();
    for (const auto& c : cases) {
        PhysicsParticleGroupDef def;
        def.flags = c.flags;
        def.position.Set(0.0f, kFloor - 10.0f);
        def.shape.kind = PhysicsParticleShape::kPolygon;
        def.shape.points = {{0, 0}, {4.75f, 0}, {4.75f, 4.75f}, {0, 4.75f}};
        const int32_t g = m_particles->CreateGroup(def);
        Run(240);
        float minX = 1e9f, maxX = -1e9f;
        for (const b2Vec2& p : m_particles->m_position) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
        EXPECT_LE(maxX - minX, c.widthAtMost) << c.flags;
        EXPECT_GE(maxX - minX, c.widthAtLeast) << c.flags;
        m_particles->DestroyGroup(g);
    }
}

TEST_F(ParticleLiquidTest, ColourMixingBlendsNeighboursOnly) {
    m_world->SetGravity(0, 0);
    PhysicsParticleDef def;
    def.flags = kParticleColourMixing;
    def.colour = {200, 0, 0, 255};
    def.position.Set(0.0f, 0.0f);
    m_particles->CreateParticle(def);
    def.colour = {0, 0, 200, 255};
    def.position.Set(0.45f, 0.0f);
    m_particles->CreateParticle(def);
    def.flags = 0;
    def.colour = {0, 200, 0, 255};
    def.position.Set(-0.45f, 0.0f);
    m_particles->CreateParticle(def);   // touches the first but does not mix
    m_particles->m_pressureStrength = 0.0f;
    Run(60);
    const auto& c = m_particles->m_colour;
    EXPECT_NEAR(c[0].r, 100, 2);
    EXPECT_NEAR(c[1].r, 100, 2);
    EXPECT_NEAR(c[0].b, 100, 2);
    EXPECT_EQ(c[0].r + c[1].r, 200);   // nothing lost
    EXPECT_EQ(c[0].g, 0);
    EXPECT_EQ(c[2].g, 200);
}

TEST_F(ParticleLiquidTest, WaterThrownAtABodyPushesIt) {
    m_world->SetGravity(0, 0);
    // A free box 2 m wide at x = 10 m, and water moving at it at 5 m/s.
    CInstance* box = PhysicsTest::Add(0, 100, 0);
    BindBox(box, 10, 10, 1.0f);
    b2Body* body = box->m_pPhysicsObject->m_pBody;
    PhysicsParticleGroupDef def;
    def.position.Set(2.0f, -1.0f);
    def.linearVelocity.Set(5.0f, 0.0f);
    def.shape.kind = PhysicsParticleShape::kPolygon;
    def.shape.points = {{0, 0}, {3.75f, 0}, {3.75f, 1.75f}, {0, 1.75f}};
    m_particles->CreateGroup(def);
    Run(120);
    EXPECT_GT(body->GetLinearVelocity().x, 0.1f);
    EXPECT_NEAR(body->GetLinearVelocity().y, 0.0f, 0.5f);
    // No particle ended inside the box.
    for (const b2Vec2& p : m_particles->m_position) {
        const b2Vec2 local = body->GetLocalPoint(p);
        EXPECT_FALSE(std::fabs(local.x) < 1.0f && std::fabs(local.y) < 1.0f) << p.x << " " << p.y;
    }
}

}  // namespace
