// GIF decoding through giflib, read from memory by a bounded callback. Only
// the records up to the first image are read.
#include <gif_lib.h>

#include <cstring>
#include <vector>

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

// Reads extension records until the first image descriptor. A graphics-
// control block (4 bytes, bit 0 of the first set) gives the transparent
// index; the last one before the image wins.
bool FindFirstImage(GifFileType* file, int& transparent) {
    transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(file, &type) != GIF_OK) return false;
        if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(file) == GIF_OK;
        if (type == TERMINATE_RECORD_TYPE) return false;
        if (type != EXTENSION_RECORD_TYPE) continue;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(file, &code, &block) != GIF_OK) return false;
        bool first = true;
        while (block != nullptr) {
            if (first && code == GRAPHICS_EXT_FUNC_CODE && block[0] == 4 && (block[1] & 1)) transparent = block[4];
            first = false;
            if (DGifGetExtensionNext(file, &block) != GIF_OK) return false;
        }
    }
}

// The image's index rows in display order (interlaced images come in four
// passes).
bool ReadRaster(GifFileType* file, int width, int height, bool interlaced, std::vector<GifPixelType>& raster) {
    raster.assign(static_cast<size_t>(width) * height, 0);
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            if (DGifGetLine(file, raster.data() + static_cast<size_t>(y) * width, width) != GIF_OK) return false;
        return true;
    }
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass])
            if (DGifGetLine(file, raster.data() + static_cast<size_t>(y) * width, width) != GIF_OK) return false;
    return true;
}

bool Decode(GifFileType* file, DecodedImage& out) {
    const int width = file->SWidth, height = file->SHeight;
    if (width <= 0 || height <= 0 || width > kImageMaxSide || height > kImageMaxSide) return false;
    int transparent = -1;
    if (!FindFirstImage(file, transparent)) return false;
    const GifImageDesc& d = file->Image;
    const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : file->SColorMap;
    if (map == nullptr || map->Colors == nullptr || d.Width <= 0 || d.Height <= 0 || d.Width > kImageMaxSide ||
        d.Height > kImageMaxSide)
        return false;
    std::vector<GifPixelType> raster;
    if (!ReadRaster(file, d.Width, d.Height, d.Interlace, raster)) return false;
    out.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < d.Height; ++y) {
        const int sy = d.Top + y;
        if (sy < 0 || sy >= height) continue;
        for (int x = 0; x < d.Width; ++x) {
            const int sx = d.Left + x;
            if (sx < 0 || sx >= width) continue;
            const int index = raster[static_cast<size_t>(y) * d.Width + x];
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
    return true;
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
    const bool ok = Decode(file, out);
    DGifCloseFile(file, &error);
    if (!ok) out = DecodedImage{};
    return ok;
}
