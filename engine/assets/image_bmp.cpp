// Windows bitmap decoding (uncompressed 8, 24 and 32 bits per pixel), and
// picking the decoder for an encoded image by its first bytes.
#include <cstring>

#include "assets/image_decode.h"

namespace image_bmp_detail {

// Turns an uncompressed Windows bitmap held in memory into RGBA rows from the top, and routes an
// encoded image to its decoder by the leading bytes. BMP_Decode reads the little-endian header
// fields and checks sizes and offsets against the data before it allocates, so its pixel loops
// need no bounds test beyond the palette index. Image_Decode is the general entry: it asks
// Image_Kind for the format and passes the same data on. A failed bitmap decode leaves the output
// empty.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace image_bmp_detail

bool BMP_Decode(const uint8_t* data, size_t size, DecodedImage& out) {
    using namespace image_bmp_detail;
    out = DecodedImage{};
    // 54 bytes is the 14-byte file header plus the smallest info header accepted below (40), so
    // the fixed-offset reads, the last covering bytes 46 to 49, stay inside the data.
    if (data == nullptr || size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t pixelOffset = U32(data + 10);
    const uint32_t headerSize = U32(data + 14);
    if (headerSize < 40 || 14ull + headerSize > size) return false;
    const int32_t width = static_cast<int32_t>(U32(data + 18));
    const int32_t rawHeight = static_cast<int32_t>(U32(data + 22));
    const uint16_t bits = U16(data + 28);
    const uint32_t compression = U32(data + 30);
    uint32_t paletteCount = U32(data + 46);
    // INT32_MIN is refused because negating it for a top-down image would overflow.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return false;
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    if (width > kImageMaxSide || height > kImageMaxSide) return false;
    // Plain pixels only (bit fields allowed for 32 bits as the usual BGRA layout).
    if (!(compression == 0 || (compression == 3 && bits == 32))) return false;
    if (bits != 8 && bits != 24 && bits != 32) return false;
    const uint8_t* palette = data + 14 + headerSize;
    if (bits == 8) {
        // A count of 0 stands for the full 256 entries; a larger one is cut to what an 8-bit index
        // can reach.
        if (paletteCount == 0 || paletteCount > 256) paletteCount = 256;
        if (14ull + headerSize + 4ull * paletteCount > size) return false;
    }
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so 12
    // bytes for 9 of colour.
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // Testing the offset first keeps the subtraction from wrapping. The last row's padding must be
    // present too.
    if (pixelOffset > size || stride * height > size - pixelOffset) return false;
    out.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    bool anyAlpha = false;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = data + pixelOffset + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
        uint8_t* o = out.pixels.data() + static_cast<size_t>(y) * width * 4;
        for (int32_t x = 0; x < width; ++x, o += 4) {
            if (bits == 8) {
                const uint32_t index = row[x];
                // An index past the palette keeps the zero fill and comes out as opaque black.
                if (index < paletteCount) {
                    const uint8_t* c = palette + 4 * index;
                    o[0] = c[2], o[1] = c[1], o[2] = c[0];
                }
                o[3] = 255;
            } else if (bits == 24) {
                const uint8_t* c = row + 3 * x;
                o[0] = c[2], o[1] = c[1], o[2] = c[0], o[3] = 255;
            } else {
                const uint8_t* c = row + 4 * x;
                o[0] = c[2], o[1] = c[1], o[2] = c[0], o[3] = c[3];
                anyAlpha = anyAlpha || c[3] != 0;
            }
        }
    }
    // 32-bit bitmaps that leave the fourth byte zero are opaque.
    if (bits == 32 && !anyAlpha)
        for (size_t k = 3; k < out.pixels.size(); k += 4) out.pixels[k] = 255;
    out.width = width;
    out.height = height;
    return true;
}

ImageKind Image_Kind(const uint8_t* data, size_t size) {
    if (data == nullptr) return ImageKind::Unknown;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageKind::JPEG;
    if (size >= 4 && std::memcmp(data, "GIF8", 4) == 0) return ImageKind::GIF;
    if (size >= 4 && data[0] == 0x89 && std::memcmp(data + 1, "PNG", 3) == 0) return ImageKind::PNG;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return ImageKind::BMP;
    return ImageKind::Unknown;
}

// PNGs are never halved on this path, whatever the global scale.
bool Image_Decode(const uint8_t* data, size_t size, DecodedImage& out) {
    switch (Image_Kind(data, size)) {
        case ImageKind::JPEG: return JPEG_Decode(data, size, out);
        case ImageKind::GIF: return GIF_Decode(data, size, out);
        case ImageKind::PNG: return Image_DecodePNG(data, size, out, false);
        case ImageKind::BMP: return BMP_Decode(data, size, out);
        default: out = DecodedImage{}; return false;
    }
}
