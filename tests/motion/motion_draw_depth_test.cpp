// Paths, grids and physics outlines written into the vertex batch at the
// 2-D drawing depth, in the draw colour with the draw alpha.
#include <gtest/gtest.h>
#include <box2d/b2_body.h>
#include <box2d/b2_polygon_shape.h>

#include <cstring>

#include "graphics/draw_settings.h"
#include "graphics/primitives.h"
#include "graphics/vertex_batch.h"
#include "motion/builtins_motion.h"
#include "motion/mp_grid.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "motion/physics_world.h"
#include "script/value/rvalue.h"

namespace {

// Matches the 16-byte vertex layout: three floats of position and then the packed colour, with no
// padding, so a vertex can be copied out of the batch whole.
struct V16 {
    float x, y, z;
    uint32_t colour;
};

class MotionDrawDepth : public ::testing::Test {
protected:
    void SetUp() override {
        ResetVerts();
        g_DrawSettings = DrawSettings{};
        // A depth other than 0, so a vertex written with a plain z of 0 fails the check.
        g_DrawSettings.depth = 250.0f;
        GR_SetDrawColour(0x123456u);
        GR_SetDrawAlpha(0.5f);
    }
    void TearDown() override {
        ResetVerts();
        g_DrawSettings = DrawSettings{};
        GR_SetDrawColour(0);
        GR_SetDrawAlpha(1.0f);
    }
    // Every vertex of the open batch at the depth, in the colour given.
    static void ExpectAll(uint32_t colour, const char* what) {
        // An empty batch would let the loop below pass without checking anything, so a draw that
        // wrote no vertices has to fail here.
        ASSERT_GT(g_VertexBatch.count, 0) << what;
        ASSERT_EQ(g_VertexBatch.format, 16u) << what;
        for (int32_t i = 0; i < g_VertexBatch.count; ++i) {
            V16 v;
            std::memcpy(&v, GR_BatchBuffer() + 16 * i, sizeof v);
            EXPECT_EQ(v.z, 250.0f) << what << " vertex " << i;
            EXPECT_EQ(v.colour, colour) << what << " vertex " << i;
        }
        // Empties the batch so the next draw is judged on its own vertices alone.
        ResetVerts();
    }
};

TEST_F(MotionDrawDepth, PathGridAndPhysicsOutlineTakeTheDepthColourAndAlpha) {
    // Half of 255 is 127.5, cut to 127 = 0x7F in the top byte; the low three bytes are the draw
    // colour from SetUp.
    const uint32_t drawn = 0x7F123456u;   // the draw colour, alpha 127 on top
    Path_Init();
    const int32_t id = Path_Add();
    Path_Get(id)->AddPoint(0, 0, 100);
    // Two points make one straight segment, enough for the path to put vertices in the batch.
    Path_Get(id)->AddPoint(40, 0, 100);
    RValue args[4], result;
    RValue_SetReal(&args[0], id);
    RValue_SetReal(&args[1], 0);
    RValue_SetReal(&args[2], 0);
    RValue_SetReal(&args[3], 1);
    RValue_SetReal(&result, 0);
    F_DrawPath(&result, nullptr, nullptr, 4, args);
    ExpectAll(drawn, "path");
    Path_FreeAll();

    const int32_t grid = MPGrid_Create(0, 0, 1, 1, 8, 8);
    RValue g;
    RValue_SetReal(&g, grid);
    F_MpGridDraw(&result, nullptr, nullptr, 1, &g);
    // The cell colour 0x008000 is the grid's own and not the draw colour; only the alpha 0x7F and
    // the depth come from the draw settings.
    ExpectAll(0x7F008000u, "free grid cell: green in the draw alpha");
    MPGrid_Destroy(grid);

    CPhysicsWorld world(30, 1.0f);
    b2BodyDef def;
    b2Body* body = world.m_pWorld->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(4.0f, 4.0f);
    body->CreateFixture(&box, 0.0f);
    // The object wraps a body made directly in the world. It is declared after the world and so is
    // destroyed before it.
    CPhysicsObject object(&world, body, 0.0f, 0.0f, 0);
    object.DrawDebug(GR_GetDrawColour());
    ExpectAll(drawn, "body outline");
    // The body is destroyed by hand on the next line, so the object must let go of it first;
    // otherwise its destructor would run with a pointer to a dead body.
    object.m_pBody = nullptr;
    world.m_pWorld->DestroyBody(body);
}

}  // namespace
