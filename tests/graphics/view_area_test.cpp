// The view area's cull rectangle and projection, matrix building, and the
// recorder's lists for strips and fans.
#include <cmath>

#include "batch_fixture.h"
#include "graphics/graphics_recorder.h"
#include "graphics/graphics_state.h"
#include "graphics/matrix_maths.h"
#include "graphics/matrix_state.h"
#include "graphics/view_area.h"

namespace {

using ViewAreaTest = BatchTest;

// A point through world-view-projection, then divided by w.
void Project(float x, float y, float& px, float& py) {
    // Row-vector layout: the translation sits in m[12] and m[13], and w comes from m[3], m[7] and
    // m[15]. The point's z is taken as 0, so the third row drops out.
    const float* m = GR_Matrix_Get(MATRIX_WORLD_VIEW_PROJECTION);
    const float cx = x * m[0] + y * m[4] + m[12], cy = x * m[1] + y * m[5] + m[13], w = x * m[3] + y * m[7] + m[15];
    px = cx / w;
    py = cy / w;
}

TEST_F(ViewAreaTest, TwoDimensionalViewMapsTheTopToTheTop) {
    float identity[16];
    Matrix_Identity(identity);
    // The world matrix is part of the product Project reads, so it must be identity for room
    // coordinates to go in unchanged.
    GR_Matrix_Set(MATRIX_WORLD, identity);
    GR_SetViewArea(0, 0, 640, 480, 0);
    int32_t cull[4];
    GR_GetViewCullRect(cull);
    EXPECT_EQ(cull[0], 0);
    EXPECT_EQ(cull[1], 0);
    EXPECT_EQ(cull[2], 640);
    EXPECT_EQ(cull[3], 480);
    float px, py;
    Project(0, 0, px, py);
    EXPECT_NEAR(px, -1.0f, 1e-4);
    // Room y grows downwards and clip y upwards, so the top edge, y = 0, must land on +1 and the
    // bottom edge, 480, on -1.
    EXPECT_NEAR(py, 1.0f, 1e-4);
    Project(640, 480, px, py);
    EXPECT_NEAR(px, 1.0f, 1e-4);
    EXPECT_NEAR(py, -1.0f, 1e-4);
    GR_SetViewArea(0, 0, 640, 480, 0.0005f);   // below the threshold: no rotation
    GR_GetViewCullRect(cull);
    EXPECT_EQ(cull[2], 640);
    GR_SetViewArea(0, 0, 100, 100, 45);
    GR_GetViewCullRect(cull);
    // Turned by 45 degrees, the square reaches half its diagonal from its centre at 50: 50 - 70.71
    // = -20.71, which the cast truncates towards zero to -20.
    EXPECT_EQ(cull[0], static_cast<int32_t>(50 - 100 * std::sqrt(2.0f) / 2));
}

TEST_F(ViewAreaTest, WorldCullBoxFollowsTheInverseWorld) {
    GR_SetViewArea(0, 0, 100, 50, 0);
    float world[16];
    Matrix_Identity(world);
    world[12] = 10;   // the world moves right by 10: the box moves left
    GR_Matrix_Set(MATRIX_WORLD, world);
    GR_SetWorldMatrixDirty();
    GR_WorldMatrixCull();
    int32_t box[4];
    GR_GetWorldCullBox(box);
    // The box is the view rectangle in the world's own coordinates: 0 - 10 = -10 on the left and
    // 100 - 10 = 90 on the right.
    EXPECT_EQ(box[0], -10);
    EXPECT_EQ(box[2], 90);
    Matrix_Identity(world);
    GR_Matrix_Set(MATRIX_WORLD, world);
    // The matrix is global state, so identity goes back for later tests, marked dirty like the
    // change before it.
    GR_SetWorldMatrixDirty();
}

TEST(MatrixMaths, DegenerateProjectionsAreIdentity) {
    float m[16], identity[16];
    Matrix_Identity(identity);
    // Equal near and far planes here, a zero width and a zero field of view below: each would put
    // a zero in a divisor. The comparison is bytewise, so even a negative zero would fail it.
    Matrix_BuildPerspective(m, 10, 10, 5, 5);
    EXPECT_EQ(0, std::memcmp(m, identity, sizeof(m)));
    Matrix_BuildOrtho(m, 0, 10, 1, 5);
    EXPECT_EQ(0, std::memcmp(m, identity, sizeof(m)));
    Matrix_BuildPerspectiveFov(m, 0, 1, 1, 5);
    EXPECT_EQ(0, std::memcmp(m, identity, sizeof(m)));
    float r[16], inv[16], back[16];
    Matrix_BuildRotationZ(r, 30);
    // Adding a translation to the rotation makes the inverse undo both parts.
    r[12] = 5;
    ASSERT_TRUE(Matrix_Invert(inv, r));
    Matrix_Multiply(back, r, inv);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(back[i], identity[i], 1e-5) << i;
    float zero[16] = {};
    EXPECT_FALSE(Matrix_Invert(inv, zero));
    float axis[3] = {0, 0, 2};
    Matrix_BuildRotationAxis(m, axis, 90);
    EXPECT_NEAR(axis[2], 1.0f, 1e-5);   // normalised in place
    // With row vectors m[1] is the sine of the angle, so 1 shows that the 90 is taken as degrees.
    EXPECT_NEAR(m[1], 1.0f, 1e-5);
}

TEST(GraphicsRecorder, StripsAndFansBecomeTrianglesAndShortOnesNothing) {
    RecordedVertex p[5] = {};
    // Each x holds its vertex's index, so the output shows which vertex went where.
    for (int i = 0; i < 5; ++i) p[i].x = static_cast<float>(i);
    GraphicsRecorder r;
    GraphicsRecorder_Add(&r, PR_TRIANGLESTRIP, 5, p);
    ASSERT_EQ(r.triangles.count, 9);
    // The middle triangle is 3, 2, 1 instead of 1, 2, 3: strips alternate their winding, and the
    // swap keeps the three triangles facing the same way.
    const float expected[9] = {0, 1, 2, 3, 2, 1, 2, 3, 4};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r.triangles.vertices[i].x, expected[i]) << i;
    // The last two columns count vertices, not primitives: a fan of 4 gives 2 triangles, so 6, and
    // a line strip of 3 gives 2 lines, so 4.
    struct Case {
        int32_t kind, n, triangles, lines;
    } cases[] = {{PR_TRIANGLESTRIP, 2, 0, 0}, {PR_TRIANGLESTRIP, 1, 0, 0}, {PR_TRIANGLEFAN, 2, 0, 0},
                 {PR_TRIANGLEFAN, 4, 6, 0},   {PR_LINESTRIP, 1, 0, 0},     {PR_LINESTRIP, 3, 0, 4},
                 {PR_LINESTRIP, 0, 0, 0},     {PR_TRIANGLESTRIP, -3, 0, 0}};
    for (const Case& c : cases) {
        GraphicsRecorder s;
        GraphicsRecorder_Add(&s, c.kind, c.n, p);
        EXPECT_EQ(s.triangles.count, c.triangles) << c.kind << " " << c.n;
        EXPECT_EQ(s.lines.count, c.lines) << c.kind << " " << c.n;
        GraphicsRecorder_Free(&s);
    }
    r.colour = 0xFFFFFFFFu;   // bit 0 set: no single colour, recolouring does nothing
    GraphicsRecorder_Recolour(&r, 0x00FF00);
    EXPECT_EQ(r.colour, 0xFFFFFFFFu);
    GraphicsRecorder_Free(&r);
}

}  // namespace
