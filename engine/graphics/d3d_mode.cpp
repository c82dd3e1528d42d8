/*
 * Switches the 3-D mode and tests spheres against a view frustum. The frustum is a snapshot:
 * Frustum_Build takes it from the view and projection of that moment, and Frustum_TestSphere uses
 * those planes until the next build. After a camera change, build again before testing.
 */
#include "graphics/d3d_mode.h"

#include <cmath>

#include "gamedata/general_info.h"
#include "graphics/draw_settings.h"
#include "graphics/matrix_maths.h"
#include "graphics/matrix_state.h"
#include "graphics/render_state_setters.h"
#include "graphics/renderer_state.h"
#include "graphics/vertex_batch.h"

D3DScriptState g_D3DScriptState;
bool g_ProjectionOverride = false;

bool GR_D3D_Enable(bool on) {
    if (g_RendererState.mode3D == on) return true;
    // Vertices already batched belong to the old mode, so they go out before perspective and the
    // depth test change.
    FlushVerts();
    g_RendererState.mode3D = on;
    GR_D3D_SetPerspective(on);
    GR_D3D_SetHidden(on ? 1 : 0);
    return true;
}

void GR_SetDepth(float value) {
    if (!g_RendererState.mode3D && !g_GeneralInfo.newFormat) {
        g_DrawSettings.depth = 0.0f;
        return;
    }
    if (value < -16000.0f) value = -16000.0f;
    if (value > 16000.0f) value = 16000.0f;
    g_DrawSettings.depth = value;
}

void GR_D3D_SetLightingFlag(bool on) {
    g_D3DScriptState.lighting = on;
    GR_D3D_SetLighting(on ? 1 : 0);
}

void Frustum_Build() {
    float m[16];
    Matrix_Multiply(m, GR_Matrix_Get(MATRIX_VIEW), GR_Matrix_Get(MATRIX_PROJECTION));
    auto col = [&](int j, int r) { return m[r * 4 + j]; };
    float(*p)[4] = g_D3DScriptState.frustum;
    for (int r = 0; r < 4; ++r) {
        p[0][r] = col(0, r) + col(3, r);
        p[1][r] = col(3, r) - col(0, r);
        p[2][r] = col(3, r) - col(1, r);
        p[3][r] = col(1, r) + col(3, r);
        p[4][r] = col(2, r);
        p[5][r] = col(3, r) - col(2, r);
    }
    // Unit normals turn the plane equations into distances in world units, so the test can add the
    // radius directly.
    for (int i = 0; i < 6; ++i) {
        float len = std::sqrt(p[i][0] * p[i][0] + p[i][1] * p[i][1] + p[i][2] * p[i][2]);
        for (int r = 0; r < 4; ++r) p[i][r] /= len;
    }
}

bool Frustum_TestSphere(float x, float y, float z, float radius) {
    for (const float* p : g_D3DScriptState.frustum) {
        float s = p[0] * x + p[1] * y + p[2] * z + radius + p[3];
        // Written as a negation so that a NaN distance counts as outside.
        if (!(s >= 0.0f)) return false;
    }
    return true;
}
