#include "graphics/matrix_state.h"

#include <cstring>

namespace matrix_state_detail {

float g_matrices[MATRICES_MAX][16] = {
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

}  // namespace matrix_state_detail

const float* GR_Matrix_Get(int32_t which) {
    if (which < 0 || which >= MATRICES_MAX) which = MATRIX_WORLD;
    return matrix_state_detail::g_matrices[which];
}

const float* GR_Matrix_All() { return matrix_state_detail::g_matrices[0]; }

void GR_Matrix_Multiply(const float a[16], const float b[16], float out[16]) {
    float r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = s;
        }
    std::memcpy(out, r, sizeof(r));
}

void GR_Matrix_Set(int32_t which, const float m[16]) {
    using namespace matrix_state_detail;
    if (which < MATRIX_VIEW || which > MATRIX_WORLD) return;
    std::memcpy(g_matrices[which], m, sizeof(float) * 16);
    GR_Matrix_Multiply(g_matrices[MATRIX_WORLD], g_matrices[MATRIX_VIEW], g_matrices[MATRIX_WORLD_VIEW]);
    GR_Matrix_Multiply(g_matrices[MATRIX_WORLD_VIEW], g_matrices[MATRIX_PROJECTION],
                       g_matrices[MATRIX_WORLD_VIEW_PROJECTION]);
}
