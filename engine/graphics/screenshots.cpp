// PNG encoding through libpng into memory, then one atomic whole-file write.
#include "graphics/screenshots.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>

#include "base/console.h"
#include "base/file_locations.h"
#include "graphics/pixel_transfer.h"
#include "graphics/surfaces.h"
#include "graphics/textures.h"
#include "graphics/window_mapping.h"
#include "script/vm/runtime_error.h"

namespace screenshots_detail {

// Called by libpng for each piece of output, in file order. The vector is the pointer given to
// png_set_write_fn, so the two must agree on its type.
void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Has to exist although memory needs no flushing: given a null flush function, libpng falls back
// on its own, which treats the output pointer as a FILE.
void NoFlush(png_structp) {}

void Opaque(uint8_t* p, int32_t w, int32_t h) {
    // Alpha is the fourth byte of each pixel, so pixel 2 has it at byte 11. The count is formed in
    // size_t to keep a large image from overflowing 32 bits.
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) p[i * 4 + 3] = 255;
}

// Takes over the pixel buffer, which must come from malloc: it is freed whether or not the write
// succeeds. A null buffer, meaning the read gave nothing, just answers false.
bool SaveAndFree(const char* name, uint8_t* pixels, int32_t w, int32_t h, bool opaque) {
    if (pixels == nullptr) return false;
    if (opaque) Opaque(pixels, w, h);
    const bool ok = write_png_file(name, pixels, w, h);
    std::free(pixels);
    return ok;
}

}  // namespace screenshots_detail

using namespace screenshots_detail;

bool GR_EncodePNG(const uint8_t* pixels, int32_t w, int32_t h, std::vector<uint8_t>* out) {
    if (pixels == nullptr || w < 1 || h < 1 || out == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        g_pDebugConsole->Output("[write_png_file] png_create_write_struct failed\n");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        g_pDebugConsole->Output("[write_png_file] png_create_info_struct failed\n");
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Built before setjmp, so a jump back from libpng passes over no constructor and the vector is
    // still released on return.
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    // The first pass returns 0 and goes on. An error in a later libpng call jumps back here with a
    // non-zero value, and the output vector may then hold part of a file, so callers must not use
    // it after false.
    if (setjmp(png_jmpbuf(png))) {
        g_pDebugConsole->Output("[write_png_file] Error during writing bytes");
        png_destroy_write_struct(&png, &info);
        return false;
    }
    out->clear();
    png_set_write_fn(png, out, Append, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows point into the caller's pixels without copying, and libpng only reads them. With w =
    // 100, row 3 starts at byte 1200.
    for (int32_t i = 0; i < h; ++i) rows[i] = const_cast<png_bytep>(pixels + static_cast<size_t>(i) * w * 4);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool write_png_file(const char* name, const uint8_t* pixels, int32_t w, int32_t h) {
    // Checked first, so no encoding is done for a name that cannot be written.
    if (name == nullptr || name[0] == '\0') return false;
    std::vector<uint8_t> png;
    if (!GR_EncodePNG(pixels, w, h, &png)) return false;
    // Folders made, temporary file beside, renamed over the old one.
    return LoadSave_WriteFile(name, png.data(), png.size());
}

bool GR_ScreenSave(const char* name) {
    int32_t l, t, r, b;
    GR_GetLetterbox(&l, &t, &r, &b);
    // Right and bottom lie just past the area, so plain differences give its size; an empty area
    // writes no file.
    const int32_t w = r - l, h = b - t;
    if (w < 1 || h < 1) return false;
    return SaveAndFree(name, GR_ReadBackbufferPixels(l, t, w, h), w, h, true);
}

bool GR_ScreenSavePart(const char* name, int32_t x, int32_t y, int32_t w, int32_t h) {
    int32_t cx = 0, cy = 0, cw = 0, ch = 0;
    // Reading the clipped rectangle keeps the read inside the back buffer; the image shrinks to
    // match and is not padded.
    if (!GR_ClampRect(x, y, w, h, g_BackBufferWidth, g_BackBufferHeight, &cx, &cy, &cw, &ch)) return false;
    return SaveAndFree(name, GR_ReadBackbufferPixels(cx, cy, cw, ch), cw, ch, true);
}

bool GR_ClampRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t limitW, int32_t limitH, int32_t* outX,
                  int32_t* outY, int32_t* outW, int32_t* outH) {
    // 64 bits throughout: a script's x + w must not wrap round.
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    // Cutting the left edge also shortens the width: x = -10, w = 50 with a limit of 640 gives
    // left 0, right 40, width 40.
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + w, limitW);
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + h, limitH);
    // Also catches negative sizes and zero limits. The outputs are left untouched on false.
    if (right <= left || bottom <= top) return false;
    *outX = static_cast<int32_t>(left), *outY = static_cast<int32_t>(top);
    *outW = static_cast<int32_t>(right - left), *outH = static_cast<int32_t>(bottom - top);
    return true;
}

bool GR_ActionSnapshot(const char* name) {
    // Caught here because write_png_file would refuse an empty name without telling the script.
    if (name == nullptr || name[0] == '\0') {
        Error_ShowRuntime("Trying to save screen to empty image file name.", false);
        return false;
    }
    const int32_t w = g_BackBufferWidth, h = g_BackBufferHeight;
    if (w < 1 || h < 1) return false;
    return SaveAndFree(name, GR_ReadBackbufferPixels(0, 0, w, h), w, h, false);
}

bool GR_SurfaceSavePart(int32_t surface, const char* name, int32_t x, int32_t y, int32_t w, int32_t h) {
    // The rectangle is cut to the surface: a part outside it has no pixels.
    int32_t cx = 0, cy = 0, cw = 0, ch = 0;
    if (!GR_ClampRect(x, y, w, h, GR_Surface_GetWidth(surface), GR_Surface_GetHeight(surface), &cx, &cy, &cw, &ch))
        return false;
    return SaveAndFree(name, GR_Surface_GrabRGBA(surface, cx, cy, cw, ch), cw, ch, false);
}

bool GR_SurfaceSave(int32_t surface, const char* name) {
    // Goes through the part version with the full size, so a surface without area is refused by
    // the same clipping.
    return GR_SurfaceSavePart(surface, name, 0, 0, GR_Surface_GetWidth(surface), GR_Surface_GetHeight(surface));
}
