// Vector sprites drawn into a surface on Mesa and read back: a solid square,
// a linear gradient, a clip layer, the anti-alias fringe and frame wrapping.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "assets/builtins_assets.h"
#include "assets/sprite_record.h"
#include "assets/vector/vector_sprite.h"
#include "gamepack/chunk_writers_vector.h"
#include "graphics/draw_settings.h"
#include "graphics/render_state.h"
#include "graphics/surfaces.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"
#include "graphics/view_area.h"
#include "graphics_gl/vector_gl_fixture.h"
#include "vector/vector_fixture.h"

namespace {

using namespace vector_test;
using vector_gl::kSide;
using vector_gl::Rgba;

// Frame 0: red square (0..10). Frame 1: plus a black-to-white gradient
// square (20..30). Frame 2: a clip square (0..5) limiting the red square, the
// gradient above the clip's depth.
VectorData DrawingData() {
    VectorData v;
    v.version = 6;
    // Colours are packed with red in the low byte, so 0xFF0000FF is opaque red and 0xFF00FF00
    // opaque green.
    FillStyle solid;
    solid.type = FILL_SOLID;
    solid.colour = 0xFF0000FFu;
    v.items.push_back(ShapeItem(1, solid, 0, 0, 10));
    FillStyle grad;
    grad.type = FILL_GRADIENT;
    grad.kind = 0;
    // Shape x 400..600 twips onto the whole ramp (-16384..16384).
    grad.matrix[0] = 32768.0f / 200.0f;
    // Fill matrices work in twips, 20 to a pixel, so the square at 20..30 spans 400..600. The
    // scale is 163.84 and the offset -16384 - 65536 = -81920: x 400 gives -16384 and x 600 gives
    // 16384.
    grad.matrix[2] = -16384.0f - 400.0f * grad.matrix[0];
    grad.matrix[4] = 1;
    grad.entries = {{0, 0xFF000000u}, {255, 0xFFFFFFFFu}};
    v.items.push_back(ShapeItem(2, grad, 20, 0, 10));
    FillStyle clip;
    clip.type = FILL_SOLID;
    clip.colour = 0xFF00FF00u;
    v.items.push_back(ShapeItem(3, clip, 0, 0, 5));
    // `index` is the position in v.items (0 red, 1 gradient, 2 clip), not the id 1..3 given to
    // ShapeItem.
    auto plain = [](int32_t index, int32_t depth, int32_t clipDepth) {
        DisplayObject d = Place(index, depth, clipDepth);
        d.add[1] = 0;
        return d;
    };
    Frame f0, f1, f2;
    f0.objects = {plain(0, 1, 0)};
    f1.objects = {plain(0, 1, 0), plain(1, 2, 0)};
    // The clip at depth 1 holds depths up to 2, so it cuts the red square but not the gradient at
    // depth 3.
    f2.objects = {plain(2, 1, 2), plain(0, 2, 0), plain(1, 3, 0)};
    v.timeline.frames = {f0, f1, f2};
    v.timeline.right = v.timeline.bottom = 30;
    return v;
}

// Each test gets the same three-frame sprite. Drawing only batches vertices; Grab flushes them
// before it reads the surface.
class VectorSpriteGL : public vector_gl::VectorGL {
protected:
    void SetUp() override {
        VectorGL::SetUp();
        Load(DrawingData());
        // Must follow the base SetUp, which puts the vector draw settings back to their defaults.
        g_VectorDrawSettings.antiAlias = false;
    }
    void Draw(int32_t frame) { m_sprite.Draw(frame, 0xFFFFFF, 0, 0, 1, 1, 0, 1); }
};

TEST_F(VectorSpriteGL, SolidSquareCoversItsPixels) {
    Draw(0);
    const auto px = Grab();
    // With blending off the shape's alpha of 254 replaces the target's 255, so covered pixels
    // differ from black in alpha too.
    const Rgba red{254, 0, 0, 254}, black{0, 0, 0, 255};
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) ASSERT_EQ(At(px, x, y), (x < 10 && y < 10) ? red : black) << x << "," << y;
}

TEST_F(VectorSpriteGL, LinearGradientRunsAcrossTheSquare) {
    Draw(1);
    const auto px = Grab();
    // Starts below 0 so that a first column of 0 passes.
    int previous = -1;
    for (int x = 20; x < 30; ++x) {
        const Rgba c = At(px, x, 5);
        EXPECT_EQ(c[0], c[1]) << x;
        EXPECT_GE(c[0], previous) << x;
        previous = c[0];
    }
    // Pixel centres sample the ramp: column 20 lies at 0.05 (about 13), column 25 at 0.55 (about
    // 140) and column 29 at 0.95 (about 242).
    EXPECT_LT(At(px, 20, 5)[0], 40);
    EXPECT_GT(At(px, 29, 5)[0], 215);
    EXPECT_NEAR(At(px, 25, 5)[0], 140, 30);
    EXPECT_EQ(At(px, 31, 5), (Rgba{0, 0, 0, 255}));
}

TEST_F(VectorSpriteGL, ClipLayerLimitsTheLayersBelowItsDepth) {
    Draw(2);
    const auto px = Grab();
    EXPECT_EQ(At(px, 2, 2), (Rgba{254, 0, 0, 254}));   // inside the clip
    EXPECT_EQ(At(px, 7, 7), (Rgba{0, 0, 0, 255}));     // red square outside the clip
    EXPECT_EQ(At(px, 7, 2), (Rgba{0, 0, 0, 255}));
    EXPECT_GT(At(px, 29, 5)[0], 215);                    // above the clip's depth: drawn whole
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_STENCILENABLE), 0u);   // states put back
}

TEST_F(VectorSpriteGL, FringeCoversPartOfTheOutlinePixels) {
    // Blending lets the fringe mix with the black target. Column 10, the first outside the square,
    // then reads a partial red.
    NewTarget(true);
    g_VectorDrawSettings.antiAlias = true;
    Draw(0);
    auto px = Grab();
    const int edge = At(px, 10, 5)[0];
    EXPECT_GT(edge, 40);
    EXPECT_LT(edge, 220);
    EXPECT_GT(At(px, 9, 5)[0], 240);
    EXPECT_EQ(At(px, 12, 5), (Rgba{0, 0, 0, 255}));
    // Level 0: the fringe has no width.
    NewTarget(true);
    // antiAlias stays on, so the 0 at column 10 comes from the level alone.
    g_VectorDrawSettings.level = 0;
    Draw(0);
    px = Grab();
    EXPECT_EQ(At(px, 10, 5)[0], 0);
}

TEST_F(VectorSpriteGL, FramesWrapAndAdvance) {
    // Three frames wrap in both directions: 3 gives 0, 4 gives 1, -2 gives 1 and -3 gives 0.
    const struct {
        int32_t frame;
        bool gradient;
    } cases[] = {{0, false}, {1, true}, {3, false}, {4, true}, {-2, true}, {-3, false}};
    for (const auto& c : cases) {
        // Without a fresh target, the gradient of one case would still show in the next.
        NewTarget(false);
        Draw(c.frame);
        const auto px = Grab();
        EXPECT_EQ(At(px, 29, 5)[0] > 200, c.gradient) << c.frame;
        // Also tells frame 1 from frame 2, whose clip ends at 5 and would leave this pixel black.
        EXPECT_EQ(At(px, 5, 5)[0], 254) << c.frame;
    }
}

TEST_F(VectorSpriteGL, ImmediateShapeDrawsOrOpensAClip) {
    const vector_sprite::VectorAA aa;
    // Mode -1 begins a pass and -2 ends it, closing the layers still open. Other values are item
    // ids, so 2 below is the gradient.
    vector_sprite::DrawShapeImmediate(m_sprite, -1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, aa);
    vector_sprite::DrawShapeImmediate(m_sprite, 1, 1, 0, 0xFFFFFF, 0, 4, 6, 0, 1, 1, 1, aa);
    vector_sprite::DrawShapeImmediate(m_sprite, 2, 1, 3, 0xFFFFFF, 0, 0, 0, 0, 1, 1, 1, aa);   // a clip: not seen
    EXPECT_EQ(vector_sprite::ImmediateClipCount(), 1u);
    vector_sprite::DrawShapeImmediate(m_sprite, -2, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, aa);
    EXPECT_EQ(vector_sprite::ImmediateClipCount(), 0u);
    const auto px = Grab();
    // The red square moved to (4, 6) covers 4..14 by 6..16, and it is drawn before the clip opens,
    // so nothing limits it.
    EXPECT_EQ(At(px, 5, 7), (Rgba{254, 0, 0, 254}));
    EXPECT_EQ(At(px, 2, 2), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(At(px, 25, 5), (Rgba{0, 0, 0, 255}));
}

}  // namespace
