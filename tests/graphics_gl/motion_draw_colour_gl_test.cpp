// Paths, motion-planning grids and a body's physics outline on Mesa: drawn in
// the current draw colour and alpha, read back.
#include <box2d/b2_body.h>
#include <box2d/b2_polygon_shape.h>

#include <array>

#include "graphics/primitives.h"
#include "graphics/render_state.h"
#include "graphics_gl/back_end_fixture.h"
#include "motion/builtins_motion.h"
#include "motion/mp_grid.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "motion/physics_world.h"
#include "script/value/rvalue.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

// Draws motion shapes with blending on over opaque black and reads them back from the framebuffer.
// Since the background is black, a pixel's expected colour is simply the drawn colour times its
// alpha. TearDown puts draw colour, alpha and blending back, so a test may change them freely.
class MotionDrawColourGL : public BackEndGLFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_started);
        ResetVerts();
        g_DrawSettings = DrawSettings{};
        GR_SetViewArea(0, 0, kSize, kSize, 0);
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 1);
        GR_Clear(0xFF000000u, 0, 3, 1.0f);
    }
    void TearDown() override {
        FlushVerts();
        GR_SetDrawColour(0);
        GR_SetDrawAlpha(1.0f);
        RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
    }
    static Rgba Pixel(int x, int y) {
        FlushVerts();
        Rgba p{};
        // GL counts rows from the bottom while the tests count from the top, so row 0 is read at
        // kSize - 1.
        g_GL.glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    // Alpha is not compared, and a tolerance of 2 absorbs rounding in the blend.
    static void ExpectRgb(const Rgba& p, int r, int g, int b, const char* what) {
        EXPECT_NEAR(p[0], r, 2) << what;
        EXPECT_NEAR(p[1], g, 2) << what;
        EXPECT_NEAR(p[2], b, 2) << what;
    }
};

// Draw colour orange-ish (red 240, green 120, blue 60), alpha 1 then 0.5.
struct Pen {
    float alpha;
    int r, g, b;
};
// Over black, alpha 0.5 halves each channel: 240, 120, 60 becomes 120, 60, 30.
constexpr Pen kPens[] = {{1.0f, 240, 120, 60}, {0.5f, 120, 60, 30}};

TEST_F(MotionDrawColourGL, DrawPathUsesTheDrawColourAndAlpha) {
    Path_Init();
    const int32_t id = Path_Add();
    CPath* path = Path_Get(id);
    ASSERT_NE(path, nullptr);
    // The half-pixel coordinates run the line through the centres of row 20, where the probe at
    // (34, 20) sits.
    path->AddPoint(4.5f, 20.5f, 100.0f);
    path->AddPoint(60.5f, 20.5f, 100.0f);
    path->SetClosed(false);   // a closed path would run back over the same pixels
    for (const Pen& pen : kPens) {
        // Each pen needs a fresh background: half alpha over the first pass would give 240 x 0.5 +
        // 240 x 0.5 = 240, not 120.
        GR_Clear(0xFF000000u, 0, 3, 1.0f);
        GR_SetDrawColour(MakeColour(240, 120, 60));
        GR_SetDrawAlpha(pen.alpha);
        RValue args[4];
        RValue_SetReal(&args[0], id);
        RValue_SetReal(&args[1], 0);
        RValue_SetReal(&args[2], 0);
        RValue_SetReal(&args[3], 1);   // absolute
        RValue result;
        RValue_SetReal(&result, 0);
        F_DrawPath(&result, nullptr, nullptr, 4, args);
        ExpectRgb(Pixel(34, 20), pen.r, pen.g, pen.b, "on the path");
        ExpectRgb(Pixel(32, 40), 0, 0, 0, "off the path");
    }
    Path_FreeAll();
}

TEST_F(MotionDrawColourGL, MpGridDrawUsesTheDrawAlpha) {
    // Two 16-pixel cells side by side; the right one blocked.
    const int32_t grid = MPGrid_Create(0, 0, 2, 1, 16, 16);
    // Blocks column 1, row 0, which covers x from 16 to 31; its centre is the probe at (24, 8).
    MPGrid_AddCell(grid, 1, 0);
    for (const Pen& pen : kPens) {
        GR_Clear(0xFF000000u, 0, 3, 1.0f);
        GR_SetDrawAlpha(pen.alpha);
        RValue arg, result;
        RValue_SetReal(&arg, grid);
        RValue_SetReal(&result, 0);
        F_MpGridDraw(&result, nullptr, nullptr, 1, &arg);
        // No draw colour is set in this test: green for free and red for blocked come from the
        // grid drawing itself, and only the alpha scales them, 255 to about 128 and 128 to 64.
        const int full = pen.alpha == 1.0f ? 255 : 128, green = pen.alpha == 1.0f ? 128 : 64;
        ExpectRgb(Pixel(8, 8), 0, green, 0, "free cell");
        ExpectRgb(Pixel(24, 8), full, 0, 0, "blocked cell");
    }
    MPGrid_Destroy(grid);
}

TEST_F(MotionDrawColourGL, PhysicsBodyOutlineUsesTheDrawColourAndAlpha) {
    // Scale 1: a metre is a pixel, so a 40 x 40 box around (32, 32).
    CPhysicsWorld world(30, 1.0f);
    b2BodyDef def;
    def.position.Set(32.0f, 32.0f);
    b2Body* body = world.m_pWorld->CreateBody(&def);
    b2PolygonShape box;
    // SetAsBox takes half-widths, so the box runs from 32 - 20 = 12 to 52 on both axes and its top
    // edge falls on row 12.
    box.SetAsBox(20.0f, 20.0f);
    // A default body definition is static, so a density of 0 is enough; Box2D clones the shape.
    body->CreateFixture(&box, 0.0f);
    CPhysicsObject object(&world, body, 0.0f, 0.0f, 0);
    for (const Pen& pen : kPens) {
        GR_Clear(0xFF000000u, 0, 3, 1.0f);
        GR_SetDrawColour(MakeColour(240, 120, 60));
        GR_SetDrawAlpha(pen.alpha);
        object.DrawDebug(GR_GetDrawColour());
        ExpectRgb(Pixel(32, 12), pen.r, pen.g, pen.b, "top edge");
        // The centre must stay black, which shows that the shape is outlined and not filled.
        ExpectRgb(Pixel(32, 32), 0, 0, 0, "inside");
    }
    // The object lives until the end of the scope, after the body is destroyed, so its pointer is
    // cleared first.
    object.m_pBody = nullptr;
    world.m_pWorld->DestroyBody(body);
}

}  // namespace
