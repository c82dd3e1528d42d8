// Texture handles as scripts hold them and what the texture built-ins answer
// about them: a handle is a texture id, -1 for none, or (from 16385 up) the
// checked handle of a texture-page entry; never an address.
#pragma once
#include <cstdint>

struct GPUTexture;
struct RValue;
struct ZoTPageEntry;

// [left, top, right, bottom, x offset, y offset, width ratio, height ratio]
// of a page entry on its page texture; [0, 0, 1, 1, 0, 0, 1, 1] for a texture
// id, -1 or a handle that names nothing.
void GR_Texture_GetUVs(int64_t handle, double out[8]);
void GR_PageEntry_GetUVs(const ZoTPageEntry* entry, double out[8]);

// The texture object a handle names: a live texture id's, or the page texture
// of a live page-entry handle; null otherwise.
GPUTexture* GR_Texture_OfHandle(int64_t handle);
// texture_set_stage: flushes the batch and binds the handle's texture at the
// sampler stage (0..7). A page-entry handle that names nothing binds nothing;
// -1 or an id that names no texture shows the default white texture there.
void GR_Texture_SetStage(int32_t stage, int64_t handle);
// texture_get_texel_width / _height: 1 / the texture object's size; 1 when
// the handle names no texture.
double GR_Texture_TexelWidth(int64_t handle);
double GR_Texture_TexelHeight(int64_t handle);

// Makes the result a new one-row array of the n reals.
void CreateRealArray(RValue* result, int32_t n, const double* values);

// surface_resize of the application surface is carried out by room drawing
// at its next frame, which clears the request.
struct ApplicationSurfaceResize {
    bool pending = false;
    int32_t width = 0, height = 0;
};
extern ApplicationSurfaceResize g_ApplicationSurfaceResize;

// texture_global_scale: where the image decoding keeps the scale (filled by
// the assets folder; null: the setting is not kept).
extern int32_t* g_pTextureGlobalScale;

// Registers the texture built-ins.
void InitTextureFunctions();
