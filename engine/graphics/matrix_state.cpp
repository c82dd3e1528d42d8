#include "graphics/matrix_state.h"

#include <cstring>

#include "graphics/render_state.h"
#include "graphics/renderer_state.h"
#include "graphics/vertex_batch.h"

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

float* GR_Matrix_Storage(int32_t which) { return matrix_state_detail::g_matrices[which]; }

// Derives world-view (when world or view changed) and world-view-projection.
void GR_Matrix_Refresh(bool products) {
    using namespace matrix_state_detail;
    if (products)
        GR_Matrix_Multiply(g_matrices[MATRIX_WORLD], g_matrices[MATRIX_VIEW], g_matrices[MATRIX_WORLD_VIEW]);
    GR_Matrix_Multiply(g_matrices[MATRIX_WORLD_VIEW], g_matrices[MATRIX_PROJECTION],
                       g_matrices[MATRIX_WORLD_VIEW_PROJECTION]);
}

// A new projection may flip the target's orientation: the cull state is
// sent again from its mirrored code.
void GR_Matrix_ReapplyCulling() {
    if (g_RendererState.initialised && g_RendererState.shaderFlag == 1) ApplyRenderStateGL(RS_CULLMODE, g_GLStateMirror.cullCode);
}

// Nothing before graphics start-up; the pending batch is drawn with the old
// matrices first.
void GR_Matrix_Set(int32_t which, const float m[16]) {
    using namespace matrix_state_detail;
    if (which < MATRIX_VIEW || which > MATRIX_WORLD || !g_RendererState.initialised) return;
    FlushVerts();
    std::memcpy(g_matrices[which], m, sizeof(float) * 16);
    GR_Matrix_Refresh(which != MATRIX_PROJECTION);
    if (which == MATRIX_PROJECTION) GR_Matrix_ReapplyCulling();
}
