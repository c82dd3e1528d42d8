// The shell's own drawing outside the renderer: images loaded into GL
// textures, and a texture drawn over the whole view, stretched or at its own
// aspect ratio (the splash). Needs the view's GL context current.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct _tTexture {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t tid = 0;  // GL texture name, 0 = none
};

// Uploads pixels of 1 (luminance), 2 (luminance-alpha), 3 (RGB) or 4 (RGBA)
// bytes each into a new texture with linear filtering. Always true.
bool Texture_LoadData(const void* pixels, int32_t width, int32_t height, int32_t bpp, _tTexture* out);
// An encoded image (PNG). A texture of 0 x 0 when it does not decode.
bool Texture_LoadEncoded(const void* data, size_t size, _tTexture* out);
// An encoded image (PNG) decoded to RGBA rows, top down; false (and
// nothing) when it does not decode.
bool Texture_DecodeEncoded(const void* data, size_t size, std::vector<uint8_t>* rgba, int32_t* width,
                           int32_t* height);
// An RGBA picture drawn into a w x h one as the full-screen blit draws it
// proportionally (Texture_ProportionalQuad, nearest pixels), black around it.
std::vector<uint8_t> Texture_ProportionalPicture(const std::vector<uint8_t>& rgba, int32_t texW, int32_t texH,
                                                 int32_t w, int32_t h);
// A file, looked up as given and then in `fallbackFolder` (may be null),
// decoded (Texture_DecodeEncoded) or loaded as a texture.
bool Texture_DecodeFile(const char* path, const char* fallbackFolder, std::vector<uint8_t>* rgba, int32_t* width,
                        int32_t* height);
bool Texture_LoadFile(const char* path, const char* fallbackFolder, _tTexture* out);
void Texture_Free(_tTexture* texture);

// The blit's geometry. Fixed-function path: the quad in view pixels (top-left
// origin). Shader path: the half extents of the strip in clip space.
struct BlitRect { float x0, y0, x1, y1; };
BlitRect Texture_ProportionalQuad(int32_t texW, int32_t texH, float viewW, float viewH);
BlitRect Texture_ProportionalStrip(int32_t texW, int32_t texH, float viewW, float viewH);

// Renderer kinds: 0 fixed function, 1 shaders; others draw nothing.
void Texture_RenderFullScreenProportional(const _tTexture& texture, float viewW, float viewH, int32_t rendererKind);
void Texture_RenderFullScreen(const _tTexture& texture, float viewW, float viewH);

// Decompresses PVRTC into RGBA (2-bit mode when `twoBit`); supplied by the
// image layer. Without it PVR uploads do nothing.
extern void (*g_PVRTCDecompressHook)(const void* data, bool twoBit, int32_t width, int32_t height, uint8_t* out);
// Uploads a PVR container (header then data) into the bound 2-D texture; a
// header without the "PVR!" tag uploads nothing.
void Texture_UploadPVR(void* unused1, void* unused2, const void* header);
