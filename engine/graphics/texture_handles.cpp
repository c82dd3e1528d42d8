// UVs of texture handles and the array result of several reals.
#include "graphics/texture_handles.h"

#include "graphics/primitives_page_handles.h"
#include "graphics/surfaces.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"
#include "script/value/ref_array.h"
#include "script/value/rvalue.h"

// Turns script-held handles into textures, UV rectangles and texel sizes. Values from
// kFirstPageHandle up are looked up with GR_PageHandle_Find, and smaller non-negative ones are
// taken as texture ids. GR_Texture_OfHandle does this lookup for stage binding and texel sizes,
// while the UV query looks only at page entries.
ApplicationSurfaceResize g_ApplicationSurfaceResize;
int32_t* g_pTextureGlobalScale = nullptr;

void GR_PageEntry_GetUVs(const ZoTPageEntry* e, double out[8]) {
    // The whole-texture answer is written first, so a missing entry or a freed page leaves a
    // complete result.
    const double whole[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    for (int k = 0; k < 8; ++k) out[k] = whole[k];
    const TextureEntry* page = e != nullptr ? GR_Texture_Entry(e->tp) : nullptr;
    if (page == nullptr) return;
    // The page texture's own size, through its UV scale, in single precision.
    const float u = page->uScale, v = page->vScale;
    out[0] = static_cast<float>(e->x * u);
    out[1] = static_cast<float>(e->y * v);
    // With x 64, cropWidth 32 and a page 256 wide, left is 64 / 256 = 0.25 and right is 96 / 256 =
    // 0.375.
    out[2] = static_cast<float>((e->x + e->cropWidth) * u);
    out[3] = static_cast<float>((e->y + e->cropHeight) * v);
    out[4] = e->xOffset;
    out[5] = e->yOffset;
    // The cast keeps this from being an integer division: w 32 in a frame of 64 gives 0.5, not 0.
    out[6] = e->ow != 0 ? static_cast<double>(e->w) / e->ow : 1.0;
    out[7] = e->oh != 0 ? static_cast<double>(e->h) / e->oh : 1.0;
}

void GR_Texture_GetUVs(int64_t handle, double out[8]) {
    // The range is tested before the cast, since a larger 64-bit value would be cut down to some
    // unrelated handle.
    const ZoTPageEntry* e = handle >= kFirstPageHandle && handle <= INT32_MAX
                                ? GR_PageHandle_Find(static_cast<int32_t>(handle))
                                : nullptr;
    GR_PageEntry_GetUVs(e, out);
}

namespace texture_handles_detail {

bool IsPageHandle(int64_t handle) { return handle >= kFirstPageHandle && handle <= INT32_MAX; }

}  // namespace texture_handles_detail

GPUTexture* GR_Texture_OfHandle(int64_t handle) {
    using namespace texture_handles_detail;
    if (handle >= 0 && handle < kFirstPageHandle && GR_Texture_Exists(static_cast<int32_t>(handle)))
        return GR_Texture_Get(static_cast<int32_t>(handle));
    if (!IsPageHandle(handle)) return nullptr;
    const ZoTPageEntry* e = GR_PageHandle_Find(static_cast<int32_t>(handle));
    return e != nullptr && GR_Texture_Exists(e->tp) ? GR_Texture_Get(e->tp) : nullptr;
}

void GR_Texture_SetStage(int32_t stage, int64_t handle) {
    using namespace texture_handles_detail;
    // Vertices already batched must be drawn before the stage changes, or they would sample the
    // new texture.
    FlushVerts();
    GPUTexture* t = GR_Texture_OfHandle(handle);
    if (t == nullptr && IsPageHandle(handle)) return;
    if (t != nullptr && t == g_WindowStandInTexture) GR_Surface_StandInSampled();
    SetTexture(stage, t);
}

double GR_Texture_TexelWidth(int64_t handle) {
    // For a page handle this is the width of the whole sheet, not of the entry's image.
    const GPUTexture* t = GR_Texture_OfHandle(handle);
    return t != nullptr && t->width > 0 ? 1.0 / t->width : 1.0;
}

double GR_Texture_TexelHeight(int64_t handle) {
    const GPUTexture* t = GR_Texture_OfHandle(handle);
    return t != nullptr && t->height > 0 ? 1.0 / t->height : 1.0;
}

void CreateRealArray(RValue* result, int32_t n, const double* values) {
    RValue* row = RefArray_NewRow(result, n);
    for (int32_t k = 0; k < n; ++k) row[k].val = values[k];
}
