// draw_shape on Mesa: clip layers given by the game are counted into the
// stencil, limit the shapes up to their clip depth, end when a deeper shape
// comes or the pass ends, and leave the stencil as they found it.
#include "graphics_gl/vector_gl_fixture.h"

namespace {

using namespace vector_gl;
using namespace vector_sprite;

constexpr uint32_t kRedShape = 1, kClipShape = 3;

class VectorShapeClipsGL : public VectorGL {
protected:
    void SetUp() override {
        VectorGL::SetUp();
        VectorData v;
        v.version = 6;
        FillStyle red, green;
        red.type = green.type = FILL_SOLID;
        red.colour = 0xFF0000FFu;
        green.colour = 0xFF00FF00u;
        v.items.push_back(vector_test::ShapeItem(kRedShape, red, 0, 0, 10));
        v.items.push_back(vector_test::ShapeItem(kClipShape, green, 0, 0, 5));
        OneFrame(v, {0});
        Load(v);
    }
    void TearDown() override {
        Shape(-2, 0, 0, 0, 0);
        VectorGL::TearDown();
    }
    // draw_shape with the sprite, white (or `colour`), scale 1, no angle.
    void Shape(int32_t idOrMode, int32_t depth, int32_t clipDepth, float x, float y, uint32_t colour = 0xFFFFFF) {
        DrawShapeImmediate(m_sprite, idOrMode, depth, clipDepth, colour, 0, x, y, 0, 1, 1, 1, m_aa);
    }
    VectorAA m_aa;
};

TEST_F(VectorShapeClipsGL, ClipLimitsTheShapesUpToItsClipDepth) {
    const uint32_t stencilBefore = RenderStateManager::GetRenderState(RS_STENCILENABLE);
    Shape(-1, 0, 0, 0, 0);
    Shape(kClipShape, 1, 3, 0, 0);
    EXPECT_EQ(ImmediateClipCount(), 1u);
    Shape(kRedShape, 2, 0, 0, 0);    // inside the clip: 0..5 only
    Shape(kRedShape, 4, 0, 12, 0);   // deeper than the clip: ends it, drawn whole
    EXPECT_EQ(ImmediateClipCount(), 0u);
    Shape(-2, 0, 0, 0, 0);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_STENCILENABLE), stencilBefore);
    const auto px = Grab();
    const Rgba red{254, 0, 0, 254};
    const struct {
        int x, y;
        Rgba want;
    } points[] = {{2, 2, red},     {4, 4, red},     {7, 7, kBlack}, {7, 2, kBlack},
                  {2, 7, kBlack},  {15, 5, red},    {21, 9, red},   {23, 5, kBlack}};
    for (const auto& p : points) EXPECT_EQ(At(px, p.x, p.y), p.want) << p.x << "," << p.y;
}

TEST_F(VectorShapeClipsGL, NestedClipsIntersectAndCountBackToZero) {
    // Two open layers (0..5 and 3..8): only their overlap is drawn.
    Shape(-1, 0, 0, 0, 0);
    Shape(kClipShape, 1, 10, 0, 0);
    Shape(kClipShape, 2, 10, 3, 3);
    Shape(kRedShape, 3, 0, 0, 0);
    Shape(-2, 0, 0, 0, 0);
    // A second pass over the same pixels in half red: had the first left
    // counts behind, its overlap would not match the new single layer.
    Shape(-1, 0, 0, 0, 0);
    Shape(kClipShape, 1, 5, 2, 2);
    Shape(kRedShape, 2, 0, 0, 0, 0x80);
    Shape(-2, 0, 0, 0, 0);
    // After the pass, shapes draw unclipped.
    Shape(kRedShape, 1, 0, 20, 20);
    const auto px = Grab();
    const struct {
        int x, y, red;
    } points[] = {{1, 1, 0}, {2, 2, 127}, {4, 4, 127}, {6, 6, 127}, {8, 8, 0}, {3, 8, 0}, {21, 21, 254}, {29, 29, 254}};
    for (const auto& p : points) EXPECT_EQ(At(px, p.x, p.y)[0], p.red) << p.x << "," << p.y;
}

TEST_F(VectorShapeClipsGL, OpenLayersAreBounded) {
    Shape(-1, 0, 0, 0, 0);
    for (size_t k = 0; k < kMaxImmediateClips + 3; ++k) Shape(kClipShape, 1, 100, 0, 0);
    EXPECT_EQ(ImmediateClipCount(), kMaxImmediateClips);
    Shape(-2, 0, 0, 0, 0);
    EXPECT_EQ(ImmediateClipCount(), 0u);
    // The stencil is back at 0: a single layer clips as usual.
    Shape(-1, 0, 0, 0, 0);
    Shape(kClipShape, 1, 5, 0, 0);
    Shape(kRedShape, 2, 0, 0, 0);
    Shape(-2, 0, 0, 0, 0);
    const auto px = Grab();
    EXPECT_EQ(At(px, 2, 2)[0], 254);
    EXPECT_EQ(At(px, 7, 7)[0], 0);
}

// Placement by position, angle and scales: the pixels drawn are the points
// collision_shape reports inside.
TEST_F(VectorShapeClipsGL, DrawnPixelsMatchTheHitTest) {
    const float x = 9, y = 6, angle = 30, xs = 1.5f, ys = 1.2f;
    DrawShapeImmediate(m_sprite, kRedShape, 1, 0, 0xFFFFFF, 0, x, y, angle, xs, ys, 1, m_aa);
    const auto px = Grab();
    int inside = 0;
    for (int py = 0; py < kSide; ++py)
        for (int pxl = 0; pxl < kSide; ++pxl) {
            const bool hit = PointInShape(m_sprite.m_pVector->data, kRedShape, x, y, angle, xs, ys, pxl + 0.5f,
                                          py + 0.5f);
            inside += hit;
            EXPECT_EQ(At(px, pxl, py)[0] != 0, hit) << pxl << "," << py;
        }
    EXPECT_GT(inside, 150);
}

}  // namespace
