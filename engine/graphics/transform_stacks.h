// Two script-side stacks of matrices: the legacy transform stack, which saves
// and restores the world matrix, and the matrix stack, which only stores.
#pragma once
#include <cstdint>

constexpr int32_t TRANSFORM_STACK_SIZE = 50;
constexpr int32_t MATRIX_STACK_MAX_DEPTH = 50;  // 51 entries, entry 0 the base

struct TransformStacks {
    float transform[TRANSFORM_STACK_SIZE][16] = {};
    int32_t transformTop = -1;
    float matrix[MATRIX_STACK_MAX_DEPTH + 1][16] = {};
    int32_t matrixDepth = 0;
};
extern TransformStacks g_TransformStacks;

// Legacy stack: false when refused (full push; pop, top or discard when empty).
void TransformStack_Clear();
bool TransformStack_Empty();
bool TransformStack_Push();
bool TransformStack_Pop();
bool TransformStack_Top();
bool TransformStack_Discard();

// Matrix stack. Push copies the top (m null) or pushes m x top; false when full.
void MatrixStack_Clear();
bool MatrixStack_Push(const float* m);
void MatrixStack_Pop();
void MatrixStack_Set(const float m[16]);
const float* MatrixStack_Top();
bool MatrixStack_IsEmpty();

// Replaces the world matrix and marks it changed.
void GR_SetWorldMatrix(const float m[16]);
