// Textures of vector fills: gradient ramps and embedded bitmaps, decoded into
// buffers the sprite owns until the texture is made.
#include <zlib.h>

#include <cstring>

#include "assets/image_decode.h"
#include "assets/vector/vector_sprite.h"
#include "graphics/texture_table.h"

namespace vector_sprite {
namespace {

// Turns the embedded bitmaps and gradient fills of a sprite's vector data into textures.
// MakeTextures walks the items once, gets pixels from DecodeBitmap or GradientPixels, stores each
// texture id in its item or fill and records the valid ones in ownedTextures, from which the
// destructor frees them. DecodeBitmap picks the method by bitmapKind; the kinds that need an image
// decoder pass through Decoded, which refuses a failed or empty result and moves the pixels out
// instead of copying them.
bool Decoded(bool ok, DecodedImage& img, std::vector<uint8_t>& rgba, int32_t& w, int32_t& h) {
    if (!ok || img.width <= 0 || img.height <= 0) return false;
    w = img.width, h = img.height;
    rgba = std::move(img.pixels);
    return true;
}

}  // namespace

bool DecodeBitmap(const Item& it, const std::vector<uint8_t>& tables, std::vector<uint8_t>& rgba, int32_t& w,
                  int32_t& h) {
    DecodedImage img;
    const std::vector<uint8_t>& d = it.data;
    switch (it.bitmapKind) {
        case 0: {
            // This kind keeps its JPEG tables apart from the item, so they are put in front of its
            // bytes to give the decoder one stream.
            std::vector<uint8_t> stream(tables);
            stream.insert(stream.end(), d.begin(), d.end());
            return Decoded(JPEG_Decode(stream.data(), stream.size(), img), img, rgba, w, h);
        }
        case 1:
            return Decoded(JPEG_Decode(d.data(), d.size(), img), img, rgba, w, h);
        case 2: {
            if (!Decoded(JPEG_Decode(d.data(), d.size(), img), img, rgba, w, h)) return false;
            const size_t pixels = static_cast<size_t>(w) * h;
            std::vector<uint8_t> alpha(pixels);
            uLongf got = static_cast<uLongf>(pixels);
            // The alpha plane is zlib data with one byte per pixel. A plane that inflates to more
            // than w * h bytes fails and is ignored whole, leaving the decoder's alpha; a shorter
            // one changes only the first `got` pixels.
            if (!it.alpha.empty() &&
                uncompress(alpha.data(), &got, it.alpha.data(), static_cast<uLong>(it.alpha.size())) == Z_OK)
                for (size_t i = 0; i < got && i < pixels; ++i) rgba[i * 4 + 3] = alpha[i];
            return true;
        }
        case 3:
            return Decoded(Image_DecodePNG(d.data(), d.size(), img, false), img, rgba, w, h);
        case 4:
            return Decoded(GIF_Decode(d.data(), d.size(), img), img, rgba, w, h);
        case 5:
        case 8: {
            if (it.width <= 0 || it.height <= 0 || it.width > kImageMaxSide || it.height > kImageMaxSide) return false;
            // Rows of indices are padded to a multiple of 4 bytes: width 5 gives (5 + 3) & ~3 = 8,
            // width 8 stays 8.
            const size_t stride = (static_cast<size_t>(it.width) + 3) & ~size_t{3};
            if (d.size() < stride * it.height) return false;
            w = it.width, h = it.height;
            rgba.assign(static_cast<size_t>(w) * h * 4, 0);
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    const size_t index = d[y * stride + x] * 4u;
                    // An index past the end of the palette leaves its pixel at zero, which is
                    // transparent black.
                    if (index + 4 <= it.palette.size())
                        std::memcpy(&rgba[(static_cast<size_t>(y) * w + x) * 4], &it.palette[index], 4);
                }
            return true;
        }
        case 6:
        case 7:
        case 9: {
            if (it.width <= 0 || it.height <= 0 || it.width > kImageMaxSide || it.height > kImageMaxSide) return false;
            const size_t bytes = static_cast<size_t>(it.width) * it.height * 4;
            w = it.width, h = it.height;
            rgba.assign(bytes, 0);
            // Copies whole pixels only and no more than the image holds: for a 2 x 2 image, 10
            // data bytes give 8 copied and the last two pixels stay zero.
            std::memcpy(rgba.data(), d.data(), d.size() / 4 * 4 < bytes ? d.size() / 4 * 4 : bytes);
            return true;
        }
        default:
            return false;
    }
}

void VectorSprite::MakeTextures() {
    if (texturesMade) return;
    // Set before the work, so an item that fails to decode is not tried again on later draws.
    texturesMade = true;
    for (Item& it : data.items) {
        if (it.kind == ITEM_BITMAP && it.pageEntry < 0) {
            std::vector<uint8_t> rgba;
            int32_t w = 0, h = 0;
            if (DecodeBitmap(it, data.tables, rgba, w, h)) {
                it.textureId = GR_Texture_CreateFromPixels(w, h, rgba.data(), static_cast<uint32_t>(rgba.size()));
                it.width = w, it.height = h;
                if (it.textureId >= 0) ownedTextures.push_back(it.textureId);
            }
        }
        for (Subshape& s : it.subshapes)
            for (FillStyle& f : s.fills) {
                if (f.type != FILL_GRADIENT || f.pageEntry >= 0) continue;
                int32_t w = 0, h = 0;
                const std::vector<uint32_t> px = GradientPixels(f, w, h);
                if (px.empty()) continue;
                f.textureId = GR_Texture_CreateFromPixels(w, h, reinterpret_cast<const uint8_t*>(px.data()),
                                                          static_cast<uint32_t>(px.size() * 4));
                if (f.textureId >= 0) ownedTextures.push_back(f.textureId);
            }
    }
}

VectorSprite::~VectorSprite() {
    for (int32_t id : ownedTextures)
        if (GR_Texture_Exists(id)) GR_Texture_Free(id);
}

}  // namespace vector_sprite
