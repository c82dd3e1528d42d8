// A surface that holds one colour drawn stretched over the whole viewport:
// the same pixels come from a clear of the viewport with that colour, which
// costs the GL almost nothing beside a shaded pass over every pixel.
#include <cmath>
#include <initializer_list>

#include "graphics/draw_settings.h"
#include "graphics/graphics_backend.h"
#include "graphics/matrix_state.h"
#include "graphics/render_state.h"
#include "graphics/renderer_state.h"
#include "graphics/shader_table.h"
#include "graphics/surfaces.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"

namespace surface_fill_detail {

// Window-space corners this close to the viewport's edges cover it whole
// (pixel centres lie half a pixel inside).
constexpr float kEdgeSlack = 1.0f / 64.0f;

bool Near(float a, float b) { return std::fabs(a - b) <= kEdgeSlack; }

// True when the quad of corners (x0, y0) .. (x1, y1) at depth z, through the
// matrices the shaders get and the applied viewport, covers the whole
// viewport and nothing of it is clipped away.
bool CoversViewport(float x0, float y0, float x1, float y1, float z) {
    const float* m = GR_Matrix_Get(MATRIX_WORLD_VIEW_PROJECTION);
    const int32_t* v = g_GraphicsBackEnd.appliedViewport;
    const float vx = static_cast<float>(v[0]), vw = static_cast<float>(v[2]), vh = static_cast<float>(v[3]);
    const float vy = static_cast<float>(GR_TargetRowsBottomUp() ? g_BackBufferHeight - (v[1] + v[3])
                                                                               : v[1]);
    if (!(vw > 0) || !(vh > 0)) return false;
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    int corners = 0;   // bit 2 * top + right for each viewport corner reached
    for (int k = 0; k < 4; ++k) {
        float clip[4];
        for (int j = 0; j < 4; ++j) clip[j] = xs[k] * m[j] + ys[k] * m[4 + j] + z * m[8 + j] + m[12 + j];
        if (!(clip[3] > 0.0f)) return false;
        const float nz = clip[2] / clip[3];
        if (!(nz >= -1.0f && nz <= 1.0f)) return false;
        const float wx = vx + (clip[0] / clip[3] + 1.0f) * 0.5f * vw;
        const float wy = vy + (clip[1] / clip[3] + 1.0f) * 0.5f * vh;
        const int right = Near(wx, vx + vw) ? 1 : Near(wx, vx) ? 0 : -1;
        const int top = Near(wy, vy + vh) ? 1 : Near(wy, vy) ? 0 : -1;
        if (right < 0 || top < 0) return false;
        corners |= 1 << (2 * top + right);
    }
    return corners == 15;
}

// The states a copy drawn after the fixed-function reset of the application
// surface's draw runs with: each of those is off (and every colour channel
// written) unless a wanted value waits for the flush the draw makes.
bool CopiesUnchanged() {
    for (int32_t n : {RS_CULLMODE, RS_ZTESTENABLE, RS_LIGHTINGENABLE, RS_FOGENABLE, RS_BLENDENABLE,
                      RS_ALPHATESTENABLE, RS_STENCILENABLE})
        if (RenderStateManager::IsRenderDirty(n) && RenderStateManager::GetRenderState(n) != 0) return false;
    if (RenderStateManager::IsRenderDirty(RS_COLORWRITEENABLE) &&
        RenderStateManager::GetRenderState(RS_COLORWRITEENABLE) != 15)
        return false;
    return Shader_Wanted() == nullptr && !g_RendererState.projectionOverride;
}

}  // namespace surface_fill_detail

bool g_SurfaceFillByClear = true;

bool GR_Surface_HeldClearColour(int32_t id, uint32_t* colour) {
    const GraphicsBackEnd& b = g_GraphicsBackEnd;
    const CSurface* s = GR_Surface_Find(id);
    const GPUTexture* t = s != nullptr ? GR_Texture_Get(s->texture) : nullptr;
    if (t == nullptr || t->framebuffer == 0 || t->framebuffer == kNoGLName || t->framebuffer != b.clearedFramebuffer ||
        b.targetWrites != b.writesAtClear)
        return false;
    *colour = b.clearedColour;
    return true;
}

bool GR_Surface_FillInsteadOfStretched(int32_t id, float x, float y, float w, float h) {
    using namespace surface_fill_detail;
    if (!g_SurfaceFillByClear || !g_RendererState.initialised) return false;
    FlushVerts();
    uint32_t colour = 0;
    if (!GR_Surface_HeldClearColour(id, &colour)) return false;
    const CSurface* s = GR_Surface_Find(id);
    const TextureEntry* e = GR_Texture_Entry(s->texture);
    if (e == nullptr || !(w > 0) || !(h > 0) || s->width < 1 || s->height < 1) return false;
    int32_t tw = 0, th = 0;
    if (Textures_CurrentFramebuffer(&tw, &th) != 0 || !CopiesUnchanged()) return false;
    // The corners as the stretched draw places them.
    const float xs = w / static_cast<float>(s->width), ys = h / static_cast<float>(s->height);
    const float x1 = x + static_cast<float>(e->width) * xs, y1 = y + static_cast<float>(e->height) * ys;
    if (!CoversViewport(x, y, x1, y1, g_DrawSettings.depth)) return false;
    GR_FillViewport(colour);
    ++g_GraphicsBackEnd.surfaceFills;
    return true;
}
