// The physics built-ins through the function table: the room and world
// checks with their messages, fixtures bound to the caller, body
// operations, and the debug drawing written into the vertex batch.
#include "motion/physics_test_support.h"

#include <algorithm>
#include <cstring>

#include "graphics/vertex_batch.h"
#include "motion/builtins_motion.h"
#include "room/room.h"
#include "script/vm/builtin_functions.h"
#include "world/game_state.h"

using namespace physics_test;

namespace {

// Mirrors one vertex as it lies in the batch: three floats and a packed colour, 16 bytes without
// padding. It has to match the batch layout, because the bytes are copied straight into it.
struct BatchVertex {
    float x, y, z;
    uint32_t colour;
};

// Copies the vertices out, so the result stays valid after the batch is reset or drawn into again.
// An empty batch skips the copy and gives an empty vector.
std::vector<BatchVertex> BatchVertices() {
    std::vector<BatchVertex> out(static_cast<size_t>(g_VertexBatch.count));
    if (!out.empty()) std::memcpy(out.data(), GR_BatchBuffer(), out.size() * sizeof(BatchVertex));
    return out;
}

class PhysicsBuiltinsTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Function_Free();
        InitPhysicsFunctions();
        m_room.m_speed = 30;
    }
    // Instances are dropped before the room's world because their bodies live in it. The batch is
    // emptied too, so vertices drawn by one test are not counted by the next.
    void TearDown() override {
        m_instances.clear();
        g_RunRoom = nullptr;
        delete m_room.m_pPhysicsWorld;
        m_room.m_pPhysicsWorld = nullptr;
        Function_Free();
        ResetVerts();
        PhysicsTest::TearDown();
    }
    // Null until physics_world_create has succeeded for m_room.
    CPhysicsWorld* RoomWorld() { return m_room.m_pPhysicsWorld; }
    // A fixture with a box of half sizes (pixels) and a density, through the built-ins.
    double BoxFixture(double hw, double hh, double density) {
        // The definition stays registered under the returned id until the test deletes it. Density
        // decides the kind of body it produces when bound: 0 gives a static body, a positive value
        // a dynamic one.
        const double f = CallBuiltin("physics_fixture_create", {}).raw().val;
        CallBuiltin("physics_fixture_set_box_shape", {Val(f), Val(hw), Val(hh)});
        CallBuiltin("physics_fixture_set_density", {Val(f), Val(density)});
        return f;
    }
    CRoom m_room;
};

// No row ever has a world; the flag chooses whether at least a room is present. The same built-in
// can answer differently for the two: physics_world_gravity complains about the room when there is
// none and about the world when the room lacks one.
TEST_F(PhysicsBuiltinsTest, RoomAndWorldChecksReportAndChangeNothing) {
    struct Case {
        const char* name;
        std::vector<double> args;
        bool room;
        const char* message;
    };
    const Case cases[] = {
        {"physics_world_create", {0.1}, false, "No room is available to create a physics world for"},
        {"physics_world_gravity", {0, 1}, false, "No room is available to create a physics world for"},
        {"physics_world_gravity", {0, 1}, true, "The current room does not have a physics world representation"},
        {"physics_world_update_speed", {60}, true, "The current room does not have a physics world representation"},
        {"physics_world_draw_debug", {1}, false, "The current room does not have a physics world representation"},
        {"physics_pause_enable", {1}, true,
         "physics_pause_enable() The current room does not have a physics world representation"},
        {"physics_fixture_set_density", {999999, 1}, true, "The physics fixture does not exist"},
        {"physics_fixture_bind", {999999, -1}, true, "The physics fixture does not exist"},
        {"physics_apply_torque", {1}, true, "The instance does not have an associated physics representation"},
        {"physics_remove_fixture", {-1, 0}, true, "Cannot bind a fixture if no physics world exists for the current room"},
    };
    // This instance has no body, which is the condition the torque row needs.
    CInstance* self = Add(0, 0, 0);
    for (const Case& c : cases) {
        g_RunRoom = c.room ? &m_room : nullptr;
        std::vector<Val> args;
        for (double a : c.args) args.emplace_back(a);
        CallBuiltin(c.name, args, self);
        EXPECT_NE(TakeError().find(c.message), std::string::npos) << c.name;
        // A refused call must not create a world as a side effect. One left behind would also
        // spoil the later rows, which depend on its absence.
        EXPECT_EQ(m_room.m_pPhysicsWorld, nullptr) << c.name;
    }
    // A fixture id that names nothing is ignored by the delete.
    CallBuiltin("physics_fixture_delete", {Val(999999.0)});
    EXPECT_EQ(TakeError(), "");
}

TEST_F(PhysicsBuiltinsTest, WorldSettingsAndBindingToTheCaller) {
    g_RunRoom = &m_room;
    CallBuiltin("physics_world_create", {Val(0.1)});
    ASSERT_NE(RoomWorld(), nullptr);
    // The 30 is the room speed assigned in SetUp.
    EXPECT_EQ(RoomWorld()->m_updateSpeed, 30);
    CallBuiltin("physics_world_gravity", {Val(0.0), Val(9.8)});
    EXPECT_FLOAT_EQ(RoomWorld()->m_pWorld->GetGravity().y, 9.8f);
    CallBuiltin("physics_world_update_iterations", {Val(5.0)});
    EXPECT_EQ(RoomWorld()->m_iterations, 5);
    CallBuiltin("physics_pause_enable", {Val(1.0)});
    EXPECT_TRUE(RoomWorld()->m_paused);
    // Creating again while a world exists changes the scale and keeps the rest: gravity and
    // iterations still hold the values given above.
    CallBuiltin("physics_world_create", {Val(0.05)});  // the same world, rescaled
    EXPECT_FLOAT_EQ(RoomWorld()->m_pixelToMetre, 0.05f);
    EXPECT_FLOAT_EQ(RoomWorld()->m_pWorld->GetGravity().y, 9.8f);
    EXPECT_EQ(RoomWorld()->m_iterations, 5);

    m_world.reset();
    m_instances.clear();
    CInstance* self = Add(0, 50, 50);
    const double f = BoxFixture(10, 10, 1);
    // Binding returns an id local to the instance's body, not the fixture id f. The same
    // definition bound twice gives 0 and then 1, and these are the numbers the get, set and remove
    // calls below take.
    EXPECT_EQ(CallBuiltin("physics_fixture_bind", {Val(f), Val(-1.0)}, self).raw().val, 0);
    EXPECT_EQ(CallBuiltin("physics_fixture_bind_ext", {Val(f), Val(-1.0), Val(0.0), Val(20.0)}, self).raw().val, 1);
    ASSERT_NE(self->m_pPhysicsObject, nullptr);
    EXPECT_EQ(self->m_pPhysicsObject->m_pBody->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(CallBuiltin("physics_get_density", {Val(1.0)}, self).raw().val, 1.0);
    // A binding id that the body does not have reads as 0 and raises no message, as the empty
    // error text at the end confirms.
    EXPECT_EQ(CallBuiltin("physics_get_density", {Val(7.0)}, self).raw().val, 0);
    CallBuiltin("physics_set_friction", {Val(1.0), Val(0.75)}, self);
    EXPECT_FLOAT_EQ(CallBuiltin("physics_get_friction", {Val(1.0)}, self).raw().val, 0.75);
    // The first removal finds binding 1 and answers 1, the second finds nothing and answers 0.
    // Binding 0 is untouched, so the overlap test that follows still has a shape to hit.
    EXPECT_EQ(CallBuiltin("physics_remove_fixture", {Val(-1.0), Val(1.0)}, self).raw().val, 1);
    EXPECT_EQ(CallBuiltin("physics_remove_fixture", {Val(-1.0), Val(1.0)}, self).raw().val, 0);
    EXPECT_EQ(CallBuiltin("physics_test_overlap", {Val(50.0), Val(50.0), Val(0.0), Val(-1.0)}, self).raw().val, 1);
    CallBuiltin("physics_fixture_delete", {Val(f)});
    EXPECT_EQ(TakeError(), "");
}

TEST_F(PhysicsBuiltinsTest, ForcesMoveOnlyDynamicBodies) {
    g_RunRoom = &m_room;
    CallBuiltin("physics_world_create", {Val(0.1)});
    // Gravity is switched off so that the impulse is the sole cause of movement.
    CallBuiltin("physics_world_gravity", {Val(0.0), Val(0.0)});
    struct Case {
        double density;
        bool moves;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        CInstance* self = Add(0, 100, 100);
        const double f = BoxFixture(5, 5, c.density);
        CallBuiltin("physics_fixture_bind", {Val(f), Val(-1.0)}, self);
        // The impulse is applied at the instance's own position, the centre of its box, so it
        // pushes along x without turning the body. With density 0 the body is static and ignores
        // it.
        CallBuiltin("physics_apply_impulse", {Val(100.0), Val(100.0), Val(10.0), Val(0.0)}, self);
        RoomWorld()->Step(30, false);
        EXPECT_EQ(self->i_x() > 100.0f, c.moves) << c.density;
        CallBuiltin("physics_fixture_delete", {Val(f)});
    }
}

TEST_F(PhysicsBuiltinsTest, WorldDebugDrawingWritesTheShapesInPixels) {
    g_RunRoom = &m_room;
    CallBuiltin("physics_world_create", {Val(0.1)});
    CInstance* self = Add(0, 100, 60);
    const double f = BoxFixture(10, 5, 0);
    CallBuiltin("physics_fixture_bind", {Val(f), Val(-1.0)}, self);
    // The bound shape belongs to the body, so the definition can go before anything is drawn.
    CallBuiltin("physics_fixture_delete", {Val(f)});
    struct Case {
        uint32_t flags;
        int32_t vertices;
    };
    // Flags 16 and 32 add no vertices for this body, while 1 fills the box with two triangles of
    // three vertices. It comes last because the batch it leaves behind is examined below.
    for (const Case& c : {Case{16, 0}, Case{32, 0}, Case{1, 6}}) {
        ResetVerts();
        CallBuiltin("physics_world_draw_debug", {Val(static_cast<double>(c.flags))});
        EXPECT_EQ(g_VertexBatch.count, c.vertices) << c.flags;
        // The flags last for one call: they are back to 0 afterwards, so a later draw does not
        // repeat what was asked for here.
        EXPECT_EQ(RoomWorld()->m_pDebugRender->GetFlags(), 0u);
    }
    // Two triangles covering the box from (90, 55) to (110, 65).
    const std::vector<BatchVertex> v = BatchVertices();
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const BatchVertex& p : v) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // The half sizes 10 and 5 around (100, 60) give these bounds. The body itself is kept in
    // metres, at 0.1 a pixel, so its left side at 9 must come back as 90.
    EXPECT_NEAR(minX, 90, 1e-3);
    EXPECT_NEAR(maxX, 110, 1e-3);
    EXPECT_NEAR(minY, 55, 1e-3);
    EXPECT_NEAR(maxY, 65, 1e-3);

    // The caller's own body: the closed outline of the box, four lines.
    ResetVerts();
    // This call draws lines instead of filled triangles: four sides with two vertices each make 8.
    CallBuiltin("physics_draw_debug", {}, self);
    EXPECT_EQ(g_VertexBatch.kind, PR_LINELIST);
    EXPECT_EQ(g_VertexBatch.count, 8);
}

// A component is multiplied by 256 and limited to 255, with red in the low byte and blue in the
// high one. So 0.5 gives 128, which is 0x80, where a factor of 255 would give 127; 0.25 gives 64,
// which is 0x40; and 1 would give 256 and is held at 255.
TEST(PhysicsColourTest, ComponentsScaleBy256AndStopAt255) {
    EXPECT_EQ(PhysicsColour(b2Color(1, 0, 0)), 0x0000FFu);
    EXPECT_EQ(PhysicsColour(b2Color(0, 0.5f, 0)), 0x008000u);
    EXPECT_EQ(PhysicsColour(b2Color(0, 0, 0.25f)), 0x400000u);
}

}  // namespace
