#include "assets/image_decoders_install.h"

#include <cstdlib>
#include <cstring>

#include "assets/bitmap.h"
#include "assets/image_ahead.h"
#include "assets/image_decode.h"
#include "assets/pvrtc.h"
#include "graphics/texture_handles.h"
#include "graphics/textures.h"

namespace image_install_detail {

// A sheet decoded ahead comes from its store; the others are decoded here,
// straight into the block the texture layer frees.
bool DecodePNG(const uint8_t* data, size_t size, bool allowHalving, int32_t* width, int32_t* height,
               uint8_t** pixels) {
    if (ImageAhead_Take(data, size, allowHalving, width, height, pixels)) return true;
    int32_t w = 0, h = 0;
    if (!Image_DecodePNGBlock(data, size, false, &w, &h, pixels)) return false;
    if (allowHalving) Image_HalveForGlobalScale(*pixels, &w, &h);
    *width = w;
    *height = h;
    return true;
}

}  // namespace image_install_detail

void Image_InstallDecoders() {
    g_TextureImageHooks.pngSize = Image_ReadPNGSize;
    g_TextureImageHooks.decodePNG = image_install_detail::DecodePNG;
    g_TextureImageHooks.decompressPVRTC = PVRTC_Decompress;
    Bitmap_InstallStreamLoader();
    g_pTextureGlobalScale = &g_TextureGlobalScale;
}
