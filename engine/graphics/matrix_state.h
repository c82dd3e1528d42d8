// The current matrices the shaders receive: 4 x 4 floats, row-major with row
// vectors (translation in elements 12..14), uploaded as they are.
#pragma once
#include <cstdint>

enum MatrixId : int32_t {
    MATRIX_VIEW = 0,
    MATRIX_PROJECTION = 1,
    MATRIX_WORLD = 2,
    MATRIX_WORLD_VIEW = 3,
    MATRIX_WORLD_VIEW_PROJECTION = 4,
    MATRICES_MAX = 5,
};

// The five matrices back to back (80 floats), identity at start.
const float* GR_Matrix_Get(int32_t which);
const float* GR_Matrix_All();
// Sets view, projection or world and derives world-view and
// world-view-projection.
void GR_Matrix_Set(int32_t which, const float m[16]);
void GR_Matrix_Multiply(const float a[16], const float b[16], float out[16]);
