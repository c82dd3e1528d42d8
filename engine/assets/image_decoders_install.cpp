#include "assets/image_decoders_install.h"

#include <cstdlib>
#include <cstring>

#include "assets/bitmap.h"
#include "assets/image_decode.h"
#include "assets/pvrtc.h"
#include "graphics/texture_handles.h"
#include "graphics/textures.h"

namespace image_install_detail {

bool DecodePNG(const uint8_t* data, size_t size, bool allowHalving, int32_t* width, int32_t* height,
               uint8_t** pixels) {
    DecodedImage image;
    if (!Image_DecodePNG(data, size, image, allowHalving)) return false;
    *pixels = static_cast<uint8_t*>(std::malloc(image.pixels.size() > 0 ? image.pixels.size() : 1));
    if (*pixels == nullptr) return false;
    std::memcpy(*pixels, image.pixels.data(), image.pixels.size());
    *width = image.width;
    *height = image.height;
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
