// Screen and surface grabs into bitmaps, bitmap textures and PNG files.
#include "assets/bitmap_transfer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/pixel_transfer.h"
#include "graphics/renderer_state.h"
#include "graphics/screenshots.h"
#include "graphics/surfaces.h"
#include "graphics/texture_table.h"
#include "graphics/view_area.h"

namespace bitmap_transfer_detail {

// A 32-bit TBitmap of w x h from red-first rows (stride w x 4).
std::unique_ptr<IBitmap> FromRGBA(const uint8_t* rgba, int32_t w, int32_t h) {
    // A new TBitmap has no buffer, so the format and size set here decide what LockBits allocates.
    // The source is only read and stays the caller's.
    auto bitmap = TBitmap::Create();
    bitmap->SetPixelFormat(kBitmap32);
    bitmap->SetWidth(w);
    bitmap->SetHeight(h);
    int32_t stride = 0;
    uint8_t* rows = bitmap->LockBits(0, nullptr, &stride);
    if (rows == nullptr) return nullptr;
    // Holds one row of words and is reused for each row, so the extra memory does not grow with
    // the height.
    std::unique_ptr<uint32_t[]> words(new uint32_t[static_cast<size_t>(w)]);
    for (int32_t y = 0; y < h; ++y) {
        Bitmap_RGBAToPixels(rgba + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w), words.get());
        uint8_t* out = rows + static_cast<ptrdiff_t>(y) * stride;
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = words[static_cast<size_t>(x)];
            // Written byte by byte, low byte first, so the blue-first layout does not depend on
            // the host's byte order.
            out[4 * x] = static_cast<uint8_t>(p);
            out[4 * x + 1] = static_cast<uint8_t>(p >> 8);
            out[4 * x + 2] = static_cast<uint8_t>(p >> 16);
            out[4 * x + 3] = static_cast<uint8_t>(p >> 24);
        }
    }
    bitmap->UnlockBits(rows);
    return bitmap;
}

}  // namespace bitmap_transfer_detail

std::unique_ptr<IBitmap> GR_Screen_GrabBitmap(int32_t x, int32_t y, int32_t w, int32_t h) {
    int32_t cull[4];
    GR_GetViewCullRect(cull);
    const int32_t clipW = cull[2] - cull[0], clipH = cull[3] - cull[1];
    const int32_t x0 = x > 0 ? x : 0, y0 = y > 0 ? y : 0;
    // 64-bit: a corner and a size near the int32 limit must not wrap round.
    if (static_cast<int64_t>(x0) + w > clipW) w = static_cast<int32_t>(std::max<int64_t>(int64_t{clipW} - x0, 0));
    if (static_cast<int64_t>(y0) + h > clipH) h = static_cast<int32_t>(std::max<int64_t>(int64_t{clipH} - y0, 0));
    if (w < 1 || h < 1) return nullptr;
    uint8_t* pixels = GR_ReadBackbufferPixels(x0, y0, w, h);
    if (pixels == nullptr) return nullptr;
    std::unique_ptr<IBitmap> bitmap = bitmap_transfer_detail::FromRGBA(pixels, w, h);
    // The pixels were copied into the bitmap, so the read-back buffer is released here, also when
    // FromRGBA returned null.
    std::free(pixels);
    return bitmap;
}

// Uses w and h unchanged to walk the grabbed rows, so the grab has to supply the full w x h x 4
// bytes. As with the screen, the buffer is freed once copied.
std::unique_ptr<IBitmap> GR_Surface_GrabPixels(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
    uint8_t* pixels = GR_Surface_GrabRGBA(id, x, y, w, h);
    if (pixels == nullptr) return nullptr;
    std::unique_ptr<IBitmap> bitmap = bitmap_transfer_detail::FromRGBA(pixels, w, h);
    std::free(pixels);
    return bitmap;
}

std::unique_ptr<uint8_t[]> Bitmap_ToRGBA(const CBitmap32& bitmap) {
    int32_t bytes = 0;
    const uint32_t* words = bitmap.GetData(&bytes);
    // The byte count is tested too, because a valid bitmap with a zero side has no pixels to
    // convert.
    if (words == nullptr || bytes <= 0) return nullptr;
    std::unique_ptr<uint8_t[]> rgba(new uint8_t[static_cast<size_t>(bytes)]);
    // The byte count covers 4 bytes per word, so a quarter of it is the pixel count.
    Bitmap_PixelsToRGBA(words, static_cast<size_t>(bytes) / 4, rgba.get());
    return rgba;
}

int32_t GR_Texture_CreateFromBitmap(const CBitmap32* bitmap) {
    if (bitmap == nullptr) return -1;
    std::unique_ptr<uint8_t[]> rgba = Bitmap_ToRGBA(*bitmap);
    if (!rgba) return -1;
    const int32_t w = bitmap->GetWidth(), h = bitmap->GetHeight();
    // The product stays in range because a CBitmap32 holds its byte count in an int32_t. The RGBA
    // copy is freed on return, so it lasts only for the duration of this call.
    return GR_Texture_CreateFromPixels(w, h, rgba.get(), static_cast<uint32_t>(w) * h * 4);
}

int32_t GR_Texture_CreateFromIBitmap(IBitmap* image, bool removeBackground, bool smooth) {
    if (image == nullptr) return -1;
    // This is the plain form, so the source's alpha is dropped and transparency comes only from
    // background removal. A source that is neither 24- nor 32-bit makes an empty bitmap, and the
    // call below then returns -1.
    CBitmap32 bitmap(image, removeBackground, smooth);
    return GR_Texture_CreateFromBitmap(&bitmap);
}

bool Bitmap_WritePNG(const CBitmap32& bitmap, const char* name) {
    std::unique_ptr<uint8_t[]> rgba = Bitmap_ToRGBA(bitmap);
    // An empty bitmap returns false before any file is written; otherwise the result is the PNG
    // writer's own.
    if (!rgba) return false;
    return write_png_file(name, rgba.get(), bitmap.GetWidth(), bitmap.GetHeight());
}
