// Soft-body particles: the store and its compaction, groups in slots, the
// minimum simulation, data written into buffers and quads into the batch.
#include <cstring>

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"
#include "motion/physics_particle_output.h"
#include "motion/physics_particle_system.h"
#include "motion/physics_test_support.h"

using namespace physics_test;

namespace {

// Fixture around the particle system that the world owns; m_particles is a borrowed pointer that
// ends with the world. Tests add single particles or square groups in metres, then look straight
// into the store's parallel arrays, where one index means the same particle in each. Indices shift
// when a particle is destroyed, while a group keeps its slot number, so group tests ask Group()
// again after a change.
class PhysicsParticleTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        MakeWorld(60, 0.1f);
        m_particles = m_world->m_pParticles;
        // A diameter of 1 m, so groups fill their shapes on a 1 m grid and the expected counts are
        // easy to work out. It is set before a particle exists.
        m_particles->m_radius = 0.5f;
    }
    // Hides PhysicsTest::Add, so a test here that wants an instance has to name the base class.
    // The four colour parts differ so that a swapped channel shows up in the layout tests.
    int32_t Add(float x, float y, uint32_t flags = 0, uintptr_t category = 0) {
        PhysicsParticleDef def;
        def.flags = flags;
        def.position.Set(x, y);
        def.colour = {10, 20, 30, 255};
        def.userData = category;
        return m_particles->CreateParticle(def);
    }
    // A square with sides of 2 * half. With half = 1 it holds 3 x 3 = 9 particles; with half = 0.4
    // just the one at its centre.
    int32_t Box(float x, float y, float half, bool autoDestroy = true) {
        PhysicsParticleGroupDef def;
        def.position.Set(x, y);
        def.destroyAutomatically = autoDestroy;
        def.shape.kind = PhysicsParticleShape::kPolygon;
        def.shape.points = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        return m_particles->CreateGroup(def);
    }
    CPhysicsParticleSystem* m_particles = nullptr;
};

TEST_F(PhysicsParticleTest, StoreCompactsAndIgnoresIndicesOutOfRange) {
    EXPECT_EQ(Add(0, 0), 0);
    EXPECT_EQ(Add(1, 0), 1);
    EXPECT_EQ(Add(2, 0), 2);
    m_particles->DestroyParticle(-1);
    m_particles->DestroyParticle(3);
    EXPECT_EQ(m_particles->Count(), 3);
    m_particles->DestroyParticle(1);
    ASSERT_EQ(m_particles->Count(), 2);
    // The particle from x = 2 has moved down from index 2 to fill the gap.
    EXPECT_EQ(m_particles->m_position[1].x, 2.0f);
    m_particles->m_maxCount = 2;
    // A full store refuses the particle with -1 and keeps what it has.
    EXPECT_EQ(Add(5, 5), -1);
    // Both remaining particles were added with category 0, so both get the flag.
    m_particles->SetCategoryFlags(0, kParticleWall);
    EXPECT_EQ(m_particles->m_flags[0], kParticleWall);
    EXPECT_EQ(m_particles->m_flags[1], kParticleWall);
    // Takes the particle at x = 0; the other, 2 m away, is outside the circle.
    m_particles->DestroyParticlesInCircle(b2Vec2(0, 0), 0.5f);
    EXPECT_EQ(m_particles->Count(), 1);
}

TEST_F(PhysicsParticleTest, GroupsTakeSlotsInOrderAndReuseAFreedOne) {
    EXPECT_EQ(Box(0, 0, 1), 0);
    EXPECT_EQ(Box(10, 0, 1), 1);
    EXPECT_EQ(Box(20, 0, 1), 2);
    EXPECT_EQ(m_particles->m_groups.size(), 3u);  // 0 -> 1 -> 3
    const int32_t perGroup = m_particles->Group(0)->count;
    EXPECT_EQ(perGroup, 9);  // -1, 0, 1 in each direction, one diameter apart
    m_particles->DestroyGroup(1);
    EXPECT_EQ(m_particles->Count(), 2 * perGroup);
    // Group 2 started at 18. Once the nine particles of group 1 are gone it starts at 9, so the
    // stored start must follow the compaction.
    EXPECT_EQ(m_particles->Group(2)->first, perGroup);
    // The lowest free slot is taken first. After that slots 0 to 2 are full, so the next group
    // gets 3 and the slot array grows from 3 to 6.
    EXPECT_EQ(Box(30, 0, 1), 1);
    EXPECT_EQ(Box(40, 0, 1), 3);
    EXPECT_EQ(m_particles->m_groups.size(), 6u);

    // A join keeps the groups contiguous; joining a group with itself does nothing.
    m_particles->JoinGroups(0, 0);
    EXPECT_EQ(m_particles->Group(0)->count, perGroup);
    m_particles->JoinGroups(0, 2);
    EXPECT_EQ(m_particles->Group(2), nullptr);
    EXPECT_EQ(m_particles->Group(0)->count, 2 * perGroup);
    for (int32_t i = 0; i < 2 * perGroup; ++i) EXPECT_EQ(m_particles->m_groupOf[static_cast<size_t>(i)], 0);
    // Nine particles around x = 0 and nine around x = 20 average to 10; no step has moved them.
    EXPECT_NEAR(m_particles->GroupCentre(0).x, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m_particles->GroupMass(0), 2 * perGroup * m_particles->ParticleMass());
    EXPECT_GT(m_particles->GroupInertia(0), 0.0f);
}

TEST_F(PhysicsParticleTest, GroupDestroyedWithItsLastParticleFreesItsSlot) {
    const int32_t g = Box(0, 0, 0.4f);
    ASSERT_EQ(m_particles->Group(g)->count, 1);
    // Created not to be destroyed automatically, so it outlives its last particle with a count of
    // 0 and keeps its slot.
    const int32_t keep = Box(5, 5, 0.4f, false);
    m_particles->DestroyParticle(m_particles->Group(g)->first);
    EXPECT_EQ(m_particles->Group(g), nullptr);
    // The start is asked for again because destroying the first group's particle moved this one
    // down an index.
    m_particles->DestroyParticle(m_particles->Group(keep)->first);
    ASSERT_NE(m_particles->Group(keep), nullptr);
    EXPECT_EQ(m_particles->Group(keep)->count, 0);
    EXPECT_EQ(Box(9, 9, 0.4f), g);
}

TEST_F(PhysicsParticleTest, ParticlesFallAndRestOnAFixture) {
    // At 0.1 m per pixel the ground's centre is at 10 m and its half height is 1 m.
    CInstance* ground = PhysicsTest::Add(0, 0, 100);  // pixels: 10 m below
    BindBox(ground, 100, 10, 0);
    m_world->SetGravity(0, 10);
    Add(0, 0);
    Add(0.2f, -3, kParticleWall);
    // Three seconds; the 8.5 m fall takes about 1.3 s, which leaves time to settle.
    for (int i = 0; i < 180; ++i) m_world->Step(60, false);
    // The ground's top is at 9 m; the particle rests one radius above it.
    EXPECT_NEAR(m_particles->m_position[0].y, 8.5f, 0.05f);
    EXPECT_NEAR(m_particles->m_velocity[0].y, 0.0f, 0.2f);
    EXPECT_EQ(m_particles->m_position[1].y, -3.0f);  // walls stay
}

TEST_F(PhysicsParticleTest, DataIsWrittenInItsLayoutAndTheBufferPositionKept) {
    Add(1, 2, kParticleElastic, 7);
    m_particles->m_velocity[0].Set(0.5f, -0.5f);
    const int32_t id = Buffer_Create(64, BUFFER_GROW, 1);
    IBuffer* buffer = Buffer_Get(id);
    // A start other than 0 shows that writing begins at the buffer's position and that this
    // position is put back afterwards.
    buffer->Seek(0, 4);
    // Mask 31 sets five bits and five fields come out: flags, position, velocity, colour and
    // category, 4 + 8 + 8 + 4 + 4 = 28 bytes.
    PhysicsParticles_WriteData(*m_particles, 0.1f, buffer, 31, 0, 1);
    EXPECT_EQ(buffer->m_position, 4);
    uint8_t bytes[28];
    std::memcpy(bytes, buffer->m_pData + 4, sizeof bytes);
    uint32_t flags, colour;
    float x, y, vx, vy;
    int32_t category;
    std::memcpy(&flags, bytes, 4);
    std::memcpy(&x, bytes + 4, 4);
    std::memcpy(&y, bytes + 8, 4);
    std::memcpy(&vx, bytes + 12, 4);
    std::memcpy(&vy, bytes + 16, 4);
    std::memcpy(&colour, bytes + 20, 4);
    std::memcpy(&category, bytes + 24, 4);
    EXPECT_EQ(flags, kParticleElastic);
    // Positions and velocities are both divided by the scale: 1 m gives 10 pixels, 0.5 m/s gives
    // 5.
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 20);
    EXPECT_FLOAT_EQ(vx, 5);
    EXPECT_FLOAT_EQ(vy, -5);
    // Blue is in the lowest byte here, whereas the vertices in the drawing test carry red there.
    EXPECT_EQ(colour, 30u | 20u << 8 | 10u << 16 | 255u << 24);
    EXPECT_EQ(category, 7);
    // A range outside the store writes nothing.
    buffer->Seek(0, 40);
    // The store holds one particle. A start of 1 is past its end, and a request for two writes not
    // even the one that exists.
    PhysicsParticles_WriteData(*m_particles, 0.1f, buffer, 2, 1, 1);
    PhysicsParticles_WriteData(*m_particles, 0.1f, buffer, 2, 0, 2);
    EXPECT_EQ(buffer->m_position, 40);
    for (int32_t k = 40; k < 48; ++k) EXPECT_EQ(buffer->m_pData[k], 0) << k;
    // The buffer lives in a shared table, so TearDown would not release it.
    Buffer_Free(id);
}

TEST_F(PhysicsParticleTest, DrawEmitsSixVerticesPerMatchingParticle) {
    Add(1, 1, 0);
    Add(2, 2, kParticleWall, 3);
    Add(3, 3, kParticleSpring, 3);
    GPUTexture texture;
    PhysicsParticleFrame frame;
    frame.texture = &texture;
    frame.width = 4;
    frame.height = 0;  // counts as 1
    frame.xOrigin = 2;
    struct Case {
        uint32_t mask;
        int32_t category;
        int32_t particles;
    };
    // A particle is drawn when its flags have no bit outside the mask, so mask 0 draws just the
    // plain one. Category 0 accepts any category; another value must match.
    const Case cases[] = {{0, 0, 1}, {kParticleWall, 0, 2}, {kParticleWall | kParticleSpring, 0, 3},
                          {kParticleWall | kParticleSpring, 3, 2}, {kParticleViscous, 3, 0}};
    for (const Case& c : cases) {
        // Empties the batch so that the count belongs to this case alone.
        ResetVerts();
        PhysicsParticles_Draw(*m_particles, 0.1f, c.mask, c.category, frame);
        EXPECT_EQ(g_VertexBatch.count, 6 * c.particles) << c.mask << " " << c.category;
    }
    ResetVerts();
    PhysicsParticles_Draw(*m_particles, 0.1f, 0, 0, frame);
    // Has to match the batch's 24-byte vertex: three floats, a packed colour, two floats.
    struct V {
        float x, y, z;
        uint32_t colour;
        float u, v;
    } v[6];
    std::memcpy(v, GR_BatchBuffer(), sizeof v);
    // The particle at 1 m is at 10 pixels. Its quad runs from 8 to 8 + 4 = 12 across and, with
    // height 1, from 10 to 11 down.
    EXPECT_FLOAT_EQ(v[0].x, 8);  // 10 - origin 2
    EXPECT_FLOAT_EQ(v[1].x, 12);
    EXPECT_FLOAT_EQ(v[2].y, 11);
    EXPECT_EQ(v[0].colour, 10u | 20u << 8 | 30u << 16 | 255u << 24);
    EXPECT_EQ(v[5].x, v[0].x);
    ResetVerts();
}

}  // namespace
