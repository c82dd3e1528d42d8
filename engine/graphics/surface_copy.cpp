// Surface to surface copies drawn as one textured quad.
#include "graphics/surface_copy.h"

#include <cstring>

#include "graphics/graphics_backend.h"
#include "graphics/matrix_state.h"
#include "graphics/render_state.h"
#include "graphics/surfaces.h"
#include "graphics/texture_draw.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"
#include "graphics/view_area.h"
#include "script/vm/runtime_error.h"

// Copies a rectangle between surfaces by drawing the source texture as one white quad into the
// destination. GR_Surface_CopyWhole supplies the full source size to GR_Surface_Copy, which checks
// both surfaces, sets the target and render states and calls GR_SurfaceCopy for the draw. Each
// layer undoes its own changes in reverse order, so the quad must be flushed before anything is
// restored.
void GR_SurfaceCopy(int32_t destination, int32_t x, int32_t y, int32_t source, int32_t sx, int32_t sy, int32_t sw,
                    int32_t sh) {
    const TextureEntry* dst = GR_Texture_Entry(destination);
    const TextureEntry* src = GR_Texture_Entry(source);
    if (dst == nullptr || src == nullptr) return;
    // Vertices already batched belong to the old matrices and viewport, so they go out before
    // these change.
    FlushVerts();
    float saved[3][16];
    for (int32_t m = 0; m < 3; ++m) std::memcpy(saved[m], GR_Matrix_Get(m), sizeof(saved[m]));
    int32_t viewport[4];
    Graphics_GetAppliedViewport(viewport);
    GR_SetViewArea(0, 0, dst->width, dst->height, 0);
    Graphics_SetViewport(0, 0, dst->width, dst->height);
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    const float x2 = static_cast<float>(x + sw), y2 = static_cast<float>(y + sh);
    // The scales turn source pixels into texture coordinates: with uScale 1/256, sx = 64 and sw =
    // 64 span 0.25 to 0.5.
    GR_Texture_DrawQuad(src->texture, white, static_cast<float>(x), static_cast<float>(y), x2, static_cast<float>(y),
                        x2, y2, static_cast<float>(x), y2, sx * src->uScale, sy * src->vScale,
                        (sx + sw) * src->uScale, (sy + sh) * src->vScale);
    // Without this the quad could be drawn later, under the restored matrices.
    FlushVerts();
    GR_SetMatrices(saved[MATRIX_WORLD], saved[MATRIX_VIEW], saved[MATRIX_PROJECTION]);
    Graphics_SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

bool GR_Surface_Copy(int32_t destination, int32_t x, int32_t y, int32_t source, int32_t sx, int32_t sy, int32_t sw,
                     int32_t sh) {
    if (!GR_Surface_Exists(destination) || !GR_Surface_Exists(source)) {
        Error_ShowRuntime("Trying to use non-existing surface.", false);
        return false;
    }
    // Tested before the push, so a refusal leaves no render state to pop.
    if (!GR_Surface_SetTarget(0, destination)) return false;
    RenderStateManager::Push();
    // A copy writes the source's pixels as they are, alpha included.
    RenderStateManager::SetRenderState(RS_BLENDENABLE, 0);
    RenderStateManager::SetRenderState(RS_ZTESTENABLE, 0);
    GR_SurfaceCopy(GR_Surface_GetTexture(destination), x, y, GR_Surface_GetTexture(source), sx, sy, sw, sh);
    RenderStateManager::Pop();
    GR_Surface_ResetTarget();
    return true;
}

bool GR_Surface_CopyWhole(int32_t destination, int32_t x, int32_t y, int32_t source) {
    return GR_Surface_Copy(destination, x, y, source, 0, 0, GR_Surface_GetWidth(source), GR_Surface_GetHeight(source));
}
