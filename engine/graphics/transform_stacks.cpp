/*
 * Both stacks live in one global as fixed arrays with an index, so pushing allocates nothing and a
 * full stack refuses. World-matrix data flows in through TransformStack_Push and back out through
 * TransformStack_Top, which hands the entry to GR_SetWorldMatrix so the change is also marked
 * dirty. The matrix stack keeps products instead: each push combines its argument with the entry
 * below, so the top holds the whole chain.
 */
#include "graphics/transform_stacks.h"

#include <cstring>

#include "graphics/graphics_state.h"
#include "graphics/matrix_maths.h"
#include "graphics/matrix_state.h"

TransformStacks g_TransformStacks;

void GR_SetWorldMatrix(const float m[16]) {
    GR_Matrix_Set(MATRIX_WORLD, m);
    GR_SetWorldMatrixDirty();
}

void TransformStack_Clear() { g_TransformStacks.transformTop = -1; }
bool TransformStack_Empty() { return g_TransformStacks.transformTop < 0; }

bool TransformStack_Push() {
    TransformStacks& s = g_TransformStacks;
    // transformTop indexes the last used entry, so 49 means all 50 are taken.
    if (s.transformTop >= TRANSFORM_STACK_SIZE - 1) return false;
    ++s.transformTop;
    std::memcpy(s.transform[s.transformTop], GR_Matrix_Get(MATRIX_WORLD), sizeof(float) * 16);
    return true;
}

bool TransformStack_Top() {
    TransformStacks& s = g_TransformStacks;
    if (s.transformTop < 0) return false;
    GR_SetWorldMatrix(s.transform[s.transformTop]);
    return true;
}

bool TransformStack_Pop() {
    // Top does both the empty check and the restore; the entry is dropped after it has been copied
    // out.
    if (!TransformStack_Top()) return false;
    --g_TransformStacks.transformTop;
    return true;
}

bool TransformStack_Discard() {
    TransformStacks& s = g_TransformStacks;
    if (s.transformTop < 0) return false;
    --s.transformTop;
    return true;
}

// The base entry starts as zeros, so it becomes an identity through this call or a pop at depth 0.
void MatrixStack_Clear() {
    g_TransformStacks.matrixDepth = 0;
    Matrix_Identity(g_TransformStacks.matrix[0]);
}

bool MatrixStack_Push(const float* m) {
    TransformStacks& s = g_TransformStacks;
    // Depth 50 is still a valid index, because entry 0 is the base and the array has 51.
    if (s.matrixDepth >= MATRIX_STACK_MAX_DEPTH) return false;
    const float* below = s.matrix[s.matrixDepth];
    float* top = s.matrix[s.matrixDepth + 1];
    if (m == nullptr) {
        std::memcpy(top, below, sizeof(float) * 16);
    } else {
        Matrix_Multiply(top, m, below);
    }
    ++s.matrixDepth;
    return true;
}

void MatrixStack_Pop() {
    TransformStacks& s = g_TransformStacks;
    if (s.matrixDepth > 0) {
        --s.matrixDepth;
    } else {
        // The base cannot be removed; popping it undoes whatever MatrixStack_Set stored there.
        Matrix_Identity(s.matrix[0]);
    }
}

void MatrixStack_Set(const float m[16]) {
    std::memcpy(g_TransformStacks.matrix[g_TransformStacks.matrixDepth], m, sizeof(float) * 16);
}

const float* MatrixStack_Top() { return g_TransformStacks.matrix[g_TransformStacks.matrixDepth]; }
bool MatrixStack_IsEmpty() { return g_TransformStacks.matrixDepth == 0; }
