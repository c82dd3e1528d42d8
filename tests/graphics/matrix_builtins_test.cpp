// The matrix built-ins, the matrix stack and the legacy transform built-ins
// and transform stack.
#include "graphics/graphics_state.h"
#include "graphics/transform_stacks.h"
#include "graphics/d3d_mode.h"
#include "graphics/renderer_state.h"
#include "graphics/d3d_fixture.h"

namespace {

// Checks the matrix built-ins by the elements they return and by where they send points, and the
// two stacks kept in g_TransformStacks. A matrix is 16 numbers with its translation in elements 12
// to 14, and points multiply from the left, so in a product the left matrix acts first. The
// d3d_transform_ calls change the world matrix itself, while the matrix_stack_ calls work on their
// own stack. The fixture adds no setup, so stack tests clear their stack first and tests that
// change other globals put them back.
class MatrixBuiltins : public D3DBuiltinsTest {};

TEST_F(MatrixBuiltins, IllegalKindsAreRefused) {
    // Kinds run from 0 to 2; these are the neighbours on either side.
    for (double kind : {-1.0, 3.0}) {
        CallBuiltin("matrix_get", {kind});
        EXPECT_NE(TakeError().find("Illegal matrix type"), std::string::npos) << kind;
    }
    CallBuiltin("matrix_set", {0.0, Array({1, 2, 3})});
    EXPECT_NE(TakeError().find("Illegal matrix"), std::string::npos);
}

TEST_F(MatrixBuiltins, SettingTheWorldMatrixMarksItChanged) {
    Val m = Array({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1});
    int32_t before = g_WorldMatrixDirtyCount;
    CallBuiltin("matrix_set", {0.0, m});
    // Setting kind 0 must leave the count alone; only kind 2, the world matrix, raises it.
    EXPECT_EQ(g_WorldMatrixDirtyCount, before);
    CallBuiltin("matrix_set", {2.0, m});
    EXPECT_EQ(g_WorldMatrixDirtyCount, before + 1);
    EXPECT_EQ(Row(CallBuiltin("matrix_get", {2.0}))[12], 5.0);
}

TEST_F(MatrixBuiltins, BuildRotatesThenScalesThenTranslates) {
    // The arguments are position, angles in degrees and scale. Turning by 90 about z gives -1 in
    // element 1 and 1 in element 4. With an x scale of 2, element 4 becomes 2 and element 1 stays
    // -1, which shows that scaling follows rotation; the other order would give -2 in element 1.
    struct Case {
        std::vector<double> args;
        int element;
        double want;
    } cases[] = {
        {{0, 0, 0, 0, 0, 90, 1, 1, 1}, 0, 0.0},  {{0, 0, 0, 0, 0, 90, 1, 1, 1}, 1, -1.0},
        {{0, 0, 0, 0, 0, 90, 1, 1, 1}, 4, 1.0},  {{0, 0, 0, 0, 0, 90, 1, 1, 1}, 5, 0.0},
        {{0, 0, 0, 0, 0, 90, 2, 1, 1}, 4, 2.0},  {{0, 0, 0, 0, 0, 90, 2, 1, 1}, 1, -1.0},
        {{3, 4, 5, 0, 0, 0, 1, 1, 1}, 13, 4.0},
    };
    for (const Case& c : cases) {
        std::vector<Val> args;
        for (double d : c.args) args.emplace_back(d);
        std::vector<double> m = Row(CallBuiltin("matrix_build", args));
        // The size is asserted first because the next line indexes the row, up to element 13.
        ASSERT_EQ(m.size(), 16u);
        EXPECT_NEAR(m[c.element], c.want, 1e-6) << c.element;
    }
}

TEST_F(MatrixBuiltins, ZeroSizedPerspectivesAreRefused) {
    CallBuiltin("matrix_build_projection_perspective", {0.0, 1.0, 1.0, 100.0});
    EXPECT_NE(TakeError().find("can't have width or height of zero"), std::string::npos);
    CallBuiltin("matrix_build_projection_perspective_fov", {60.0, 0.0, 1.0, 100.0});
    EXPECT_NE(TakeError().find("can't have fov or aspect of zero"), std::string::npos);
}

TEST_F(MatrixBuiltins, MultiplyMovesFirstThenRotates) {
    Val t = CallBuiltin("matrix_build", {10.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0});
    Val r = CallBuiltin("matrix_build", {0.0, 0.0, 0.0, 0.0, 0.0, 90.0, 1.0, 1.0, 1.0});
    Val m = CallBuiltin("matrix_multiply", {t, r});
    std::vector<double> p = Row(CallBuiltin("matrix_transform_vertex", {m, 0.0, 0.0, 0.0}));
    ASSERT_EQ(p.size(), 3u);
    // The origin moves to (10, 0) and is then turned to (0, -10). In the other order it would end
    // at (10, 0).
    EXPECT_NEAR(p[0], 0.0, 1e-4);
    EXPECT_NEAR(p[1], -10.0, 1e-4);
}

TEST_F(MatrixBuiltins, TransformVertexAddsTranslationAndRefusesShortMatrices) {
    Val t = CallBuiltin("matrix_build", {1.0, 2.0, 3.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0});
    EXPECT_EQ(Row(CallBuiltin("matrix_transform_vertex", {t, 1.0, 1.0, 1.0})), (std::vector<double>{2, 3, 4}));
    Val shortOne = CallBuiltin("matrix_transform_vertex", {Array({1, 0, 0, 0}), 1.0, 1.0, 1.0});
    EXPECT_NE(TakeError().find("Illegal matrix"), std::string::npos);
    // A refused matrix gives no array back, so the result has no coordinates to read.
    EXPECT_NE(shortOne.raw().Kind(), VALUE_ARRAY);
}

TEST_F(MatrixBuiltins, MatrixStackHoldsFiftyAboveItsBase) {
    CallBuiltin("matrix_stack_clear", {});
    for (int i = 0; i < 50; ++i) CallBuiltin("matrix_stack_push", {});
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Num(CallBuiltin("matrix_stack_is_empty", {})), 0.0);
    CallBuiltin("matrix_stack_push", {});
    EXPECT_NE(TakeError().find("matrix_stack_push() - stack is full"), std::string::npos);
    // The refused push must not move the depth past 50.
    EXPECT_EQ(g_TransformStacks.matrixDepth, 50);
    // Ten more pops than pushes, to show that the depth stops at 0 and does not go negative.
    for (int i = 0; i < 60; ++i) CallBuiltin("matrix_stack_pop", {});
    EXPECT_EQ(g_TransformStacks.matrixDepth, 0);
    EXPECT_EQ(Num(CallBuiltin("matrix_stack_is_empty", {})), 1.0);
}

TEST_F(MatrixBuiltins, PopOfEmptyStackMakesTheBaseIdentity) {
    CallBuiltin("matrix_stack_clear", {});
    CallBuiltin("matrix_stack_set", {Array({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1})});
    // The stack is already at its base, so there is nothing to remove. The pop replaces the base
    // instead, and element 0 goes from 2 to 1.
    CallBuiltin("matrix_stack_pop", {});
    EXPECT_EQ(Row(CallBuiltin("matrix_stack_top", {}))[0], 1.0);
}

TEST_F(MatrixBuiltins, PushedMatrixActsBeforeTheTop) {
    CallBuiltin("matrix_stack_clear", {});
    Val t = CallBuiltin("matrix_build", {10.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0});
    Val r = CallBuiltin("matrix_build", {0.0, 0.0, 0.0, 0.0, 0.0, 90.0, 1.0, 1.0, 1.0});
    CallBuiltin("matrix_stack_set", {r});
    CallBuiltin("matrix_stack_push", {t});
    Val top = CallBuiltin("matrix_stack_top", {});
    // Pushing t on top of r must give t times r, so the new matrix acts on a point before those
    // below it.
    std::vector<double> want = Row(CallBuiltin("matrix_multiply", {t, r}));
    std::vector<double> got = Row(top);
    ASSERT_EQ(got.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << i;
    CallBuiltin("matrix_stack_push", {1.0});
    EXPECT_NE(TakeError().find("argument must be matrix"), std::string::npos);
    CallBuiltin("matrix_stack_push", {Array({1, 2})});
    EXPECT_NE(TakeError().find("matrix not valid"), std::string::npos);
    // A number and an array of two are refused with different messages, and the depth stays at the
    // 1 left by the good push.
    EXPECT_EQ(g_TransformStacks.matrixDepth, 1);
}

TEST_F(MatrixBuiltins, TransformStackPushesFiftyAndRestores) {
    CallBuiltin("d3d_transform_stack_clear", {});
    EXPECT_EQ(Num(CallBuiltin("d3d_transform_stack_pop", {})), 0.0);
    EXPECT_EQ(Num(CallBuiltin("d3d_transform_stack_empty", {})), 1.0);
    CallBuiltin("d3d_transform_set_translation", {7.0, 0.0, 0.0});
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Num(CallBuiltin("d3d_transform_stack_push", {})), 1.0) << i;
    EXPECT_EQ(Num(CallBuiltin("d3d_transform_stack_push", {})), 0.0);
    CallBuiltin("d3d_transform_set_identity", {});
    EXPECT_EQ(Num(CallBuiltin("d3d_transform_stack_top", {})), 1.0);
    // transformTop is the index of the last used slot, so 50 pushes end at 49. Reading the top
    // restores the matrix without removing it.
    EXPECT_EQ(g_TransformStacks.transformTop, 49);
    EXPECT_EQ(GR_Matrix_Get(MATRIX_WORLD)[12], 7.0f);
    // The world matrix is reset once more so that the 7 seen next can only come from the pop.
    CallBuiltin("d3d_transform_set_identity", {});
    EXPECT_EQ(Num(CallBuiltin("d3d_transform_stack_pop", {})), 1.0);
    EXPECT_EQ(GR_Matrix_Get(MATRIX_WORLD)[12], 7.0f);
    EXPECT_EQ(Num(CallBuiltin("d3d_transform_stack_discard", {})), 1.0);
    // The pop went from 49 to 48 and the discard to 47.
    EXPECT_EQ(g_TransformStacks.transformTop, 47);
    CallBuiltin("d3d_transform_stack_clear", {});
}

TEST_F(MatrixBuiltins, AddedRotationActsAfterTheTranslation) {
    CallBuiltin("d3d_transform_set_translation", {10.0, 0.0, 0.0});
    CallBuiltin("d3d_transform_add_rotation_z", {90.0});
    std::vector<double> p = Row(CallBuiltin("d3d_transform_vertex", {0.0, 0.0, 0.0}));
    ASSERT_EQ(p.size(), 3u);
    // The same result as multiplying translation by rotation: (10, 0) is turned to (0, -10).
    EXPECT_NEAR(p[0], 0.0, 1e-4);
    EXPECT_NEAR(p[1], -10.0, 1e-4);
}

TEST_F(MatrixBuiltins, OrthoProjectionOnASurfaceFlipsItsHeight) {
    int32_t saved = g_RendererState.renderTargetSign;
    g_RendererState.renderTargetSign = -1;
    CallBuiltin("d3d_set_projection_ortho", {0.0, 0.0, 640.0, 480.0, 0.0});
    // Element 5 scales y. For a height of 480 it is 2 / 480 with the sign at -1 and -2 / 480 with
    // the sign at 1.
    EXPECT_NEAR(GR_Matrix_Get(MATRIX_PROJECTION)[5], 2.0 / 480.0, 1e-7);
    g_RendererState.renderTargetSign = 1;
    CallBuiltin("d3d_set_projection_ortho", {0.0, 0.0, 640.0, 480.0, 0.0});
    EXPECT_NEAR(GR_Matrix_Get(MATRIX_PROJECTION)[5], -2.0 / 480.0, 1e-7);
    // Setting a projection also raises this global flag, so the test lowers it again along with
    // the saved sign.
    EXPECT_TRUE(g_ProjectionOverride);
    g_RendererState.renderTargetSign = saved;
    g_ProjectionOverride = false;
}

}  // namespace
