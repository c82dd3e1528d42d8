// GIF decoding through giflib, read from memory by a bounded callback.
#include <gif_lib.h>

#include <cstring>

#include "assets/image_decode.h"

namespace image_gif_detail {

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t position;
};

// Copies at most what is left; giflib treats a short read as an error.
int ReadCallback(GifFileType* file, GifByteType* out, int count) {
    auto* r = static_cast<MemoryReader*>(file->UserData);
    if (count <= 0) return 0;
    size_t n = static_cast<size_t>(count);
    if (n > r->size - r->position) n = r->size - r->position;
    std::memcpy(out, r->data + r->position, n);
    r->position += n;
    return static_cast<int>(n);
}

// The transparent index from the image's graphics-control blocks (the last
// one wins), or -1.
int TransparentIndex(const SavedImage& image) {
    int index = -1;
    for (int k = 0; k < image.ExtensionBlockCount; ++k) {
        const ExtensionBlock& b = image.ExtensionBlocks[k];
        if (b.Function == GRAPHICS_EXT_FUNC_CODE && b.ByteCount == 4 && b.Bytes != nullptr && (b.Bytes[0] & 1))
            index = b.Bytes[3];
    }
    return index;
}

}  // namespace image_gif_detail

bool GIF_Decode(const uint8_t* data, size_t size, DecodedImage& out) {
    using namespace image_gif_detail;
    out = DecodedImage{};
    if (data == nullptr || size < 6) return false;
    MemoryReader reader{data, size, 0};
    int error = 0;
    GifFileType* file = DGifOpen(&reader, ReadCallback, &error);
    if (file == nullptr) return false;
    bool ok = false;
    if (file->SWidth > 0 && file->SHeight > 0 && file->SWidth <= kImageMaxSide && file->SHeight <= kImageMaxSide &&
        DGifSlurp(file) == GIF_OK && file->ImageCount > 0) {
        const SavedImage& image = file->SavedImages[0];
        const GifImageDesc& d = image.ImageDesc;
        const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : file->SColorMap;
        if (map != nullptr && map->Colors != nullptr && image.RasterBits != nullptr && d.Width > 0 && d.Height > 0) {
            const int width = file->SWidth, height = file->SHeight;
            const int transparent = TransparentIndex(image);
            out.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
            for (int y = 0; y < d.Height; ++y) {
                const int sy = d.Top + y;
                if (sy < 0 || sy >= height) continue;
                for (int x = 0; x < d.Width; ++x) {
                    const int sx = d.Left + x;
                    if (sx < 0 || sx >= width) continue;
                    const int index = image.RasterBits[static_cast<size_t>(y) * d.Width + x];
                    if (index >= map->ColorCount) continue;   // outside the map: left clear
                    uint8_t* o = out.pixels.data() + (static_cast<size_t>(sy) * width + sx) * 4;
                    o[0] = map->Colors[index].Red;
                    o[1] = map->Colors[index].Green;
                    o[2] = map->Colors[index].Blue;
                    o[3] = index == transparent ? 0 : 255;
                }
            }
            out.width = width;
            out.height = height;
            ok = true;
        }
    }
    DGifCloseFile(file, &error);
    if (!ok) out = DecodedImage{};
    return ok;
}
