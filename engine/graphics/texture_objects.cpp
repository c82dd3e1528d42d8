// GPUTexture objects on the CPU side: sizes, creation from sheets and pixels,
// release, pixel copies and the mip-level and rescale arithmetic.
#include <cstdlib>
#include <cstring>

#include "base/console.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"

// Keeps GPUTexture objects in one linked list from creation to FreeTexture and does the CPU work
// on their pixels. A texture either points at an encoded sheet it does not own, with its size read
// from the header at creation, or owns a zeroed block that CopyPixelsToTexture fills and uploads.
// Render targets have neither and get their GL objects at once. GetTexturePixels later picks the
// pixel source by the same distinction, and the scaling helpers work on plain RGBA buffers.
TextureImageHooks g_TextureImageHooks;
TextureCaps g_TextureCaps;
int32_t g_BackBufferWidth = 1024, g_BackBufferHeight = 768;

// Uploads a texture now (GL side; nothing before graphics start-up).
void Textures_UploadNow(GPUTexture* texture);

namespace texture_objects_detail {

GPUTexture* g_first = nullptr;
int32_t g_count = 0;

// Reads byte by byte, so the address need not be aligned and the host's byte order does not
// matter. The cast keeps the shift into bit 31 unsigned.
uint32_t LE32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// New textures go to the head, so a walk from Textures_First meets the newest first.
void Link(GPUTexture* t) {
    t->next = g_first;
    g_first = t;
    ++g_count;
}

void Unlink(GPUTexture* t) {
    // Walks the links rather than the nodes, so removing the head needs no special case. A texture
    // that is not listed changes nothing, the count included.
    for (GPUTexture** p = &g_first; *p != nullptr; p = &(*p)->next)
        if (*p == t) {
            *p = t->next;
            --g_count;
            return;
        }
}

// A zeroed pixel block of width x height x 4 bytes plus 16 spare.
void GivePixels(GPUTexture* t) {
    const size_t bytes = static_cast<size_t>(t->width) * t->height * 4 + 16;
    t->ownedBlock = static_cast<uint8_t*>(std::calloc(1, bytes));
    t->pixels = t->ownedBlock;
}

}  // namespace texture_objects_detail

SheetKind Texture_SheetKind(const uint8_t* source, uint32_t size) {
    using texture_objects_detail::LE32;
    // Each size test comes before the read it covers. RAW needs 16 bytes because
    // CreateTextureFromData goes on to read header words at offsets 4, 8 and 12 without testing
    // again.
    if (source == nullptr || size < 4) return SheetKind::Unknown;
    if (LE32(source) == 0x474E5089u) return SheetKind::PNG;
    if (LE32(source) == 0x20574152u) return size >= 16 ? SheetKind::RAW : SheetKind::Unknown;
    if (size >= 48 && LE32(source + 44) == 0x21525650u) return SheetKind::PVR;
    return SheetKind::Unknown;
}

int32_t GetMaxTextureSize() { return g_TextureCaps.maxTextureSize; }

// n & (n - 1) clears the lowest set bit: 64 & 63 is 0, but 96 & 95 is 64. Zero would pass that
// test, hence n > 0.
bool IsPowerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

// Rounds up to a power of two, but not beyond the cap: with a cap of 2048, 300 gives 512 and 3000
// gives 2048. The last line matters when the cap is no power of two: with a cap of 3000, 2900
// steps to 4096 and is cut to 3000.
int32_t RoundToTextureSize(int32_t n) {
    const int32_t m = g_TextureCaps.maxTextureSize;
    int32_t p = 1;
    while (p < n && p < m) p <<= 1;
    return p > m ? m : p;
}

void MarkNonPowerOfTwo(GPUTexture* t) {
    if (t != nullptr && (!IsPowerOfTwo(static_cast<int32_t>(t->width)) || !IsPowerOfTwo(static_cast<int32_t>(t->height))))
        t->flags |= TEXFLAG_NON_POW2;
}

GPUTexture* AllocTexture(int32_t width, int32_t height, uint32_t mipMarking, uint32_t request, uint32_t format) {
    auto* t = new GPUTexture;
    t->format = format;
    texture_objects_detail::Link(t);
    // An empty size still yields a listed object, not null, with size 0 and no pixel block, so
    // CopyPixelsToTexture refuses it.
    if (width <= 0 || height <= 0) return t;
    // With a cap below 1, rounding would return the cap itself, so the size is then kept as asked.
    if (g_TextureCaps.nonPowerOfTwo || g_TextureCaps.maxTextureSize < 1) {
        t->width = static_cast<uint32_t>(width);
        t->height = static_cast<uint32_t>(height);
    } else {
        t->width = static_cast<uint32_t>(RoundToTextureSize(width));
        t->height = static_cast<uint32_t>(RoundToTextureSize(height));
    }
    t->mipMarking = mipMarking;
    // Bit 1 of the request means render target. It gets no CPU pixel block, so CopyPixelsToTexture
    // and GetTexturePixels have nothing to work with there.
    if (request & 2) {
        Textures_UploadNow(t);   // a render target: GL texture and framebuffer at once
        MarkNonPowerOfTwo(t);
    } else {
        texture_objects_detail::GivePixels(t);
    }
    return t;
}

GPUTexture* CreateTextureFromData(const uint8_t* source, uint32_t size, TextureInfo* info, uint32_t format,
                                  bool scalable) {
    using texture_objects_detail::LE32;
    auto* t = new GPUTexture;
    texture_objects_detail::Link(t);
    t->format = format;
    // Only the pointer is kept, so the sheet's memory must outlive the texture's use of it.
    t->source = source;
    t->sourceSize = size;
    if (!scalable) t->flags |= TEXFLAG_NO_SCALE;
    int32_t w = 0, h = 0;
    // Each recognised kind replaces the format passed in; only an unknown sheet keeps it, with
    // size 0 x 0.
    switch (Texture_SheetKind(source, size)) {
        case SheetKind::PNG:
            if (g_TextureImageHooks.pngSize == nullptr || !g_TextureImageHooks.pngSize(source, size, &w, &h)) w = h = 0;
            t->format = TEXFMT_RGBA8;
            break;
        case SheetKind::RAW:
            w = static_cast<int32_t>(LE32(source + 4));
            h = static_cast<int32_t>(LE32(source + 8));
            t->format = LE32(source + 12) == 1 ? TEXFMT_RGBA4444 : TEXFMT_RGBA8;
            break;
        case SheetKind::PVR:
            // This header has the height at offset 4 and the width at 8, the reverse of RAW.
            w = static_cast<int32_t>(LE32(source + 8));
            h = static_cast<int32_t>(LE32(source + 4));
            t->format = TEXFMT_RGBA8;
            break;
        default: break;
    }
    // Header words are unsigned, so a value above INT32_MAX turns negative in the cast; the sheet
    // then counts as empty.
    if (w < 0 || h < 0) w = h = 0;
    t->width = static_cast<uint32_t>(w);
    t->height = static_cast<uint32_t>(h);
    if (info != nullptr) {
        *info = TextureInfo{};
        info->width = w;
        info->height = h;
        info->bitsPerPixel = t->format == TEXFMT_RGBA8 ? 32 : 16;
        info->format = static_cast<int32_t>(t->format);
    }
    return t;
}

bool CopyPixelsToTexture(GPUTexture* t, const uint8_t* pixels, int32_t width, int32_t height) {
    if (t == nullptr || t->pixels == nullptr || pixels == nullptr || width <= 0 || height <= 0) return false;
    // An image smaller than the texture is accepted, as happens when AllocTexture rounded the size
    // up.
    if (static_cast<uint32_t>(width) > t->width || static_cast<uint32_t>(height) > t->height) return false;
    // Clears what the image will not cover: a 100 x 50 image in a 128 x 64 texture leaves zeros to
    // the right and below.
    if (static_cast<uint32_t>(width) != t->width || static_cast<uint32_t>(height) != t->height)
        std::memset(t->pixels, 0, static_cast<size_t>(t->width) * t->height * 4);
    // Rows are copied singly because the strides can differ: with widths 100 and 128, row 1 moves
    // from byte 400 to byte 512.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(t->pixels + static_cast<size_t>(y) * t->width * 4, pixels + static_cast<size_t>(y) * width * 4,
                    static_cast<size_t>(width) * 4);
    Textures_UploadNow(t);
    return true;
}

GPUTexture* CreateTextureFromPixels(const uint8_t* pixels, int32_t width, int32_t height, TextureInfo* info,
                                    uint32_t /*format*/) {
    GPUTexture* t = AllocTexture(width, height, 0, 0, TEXFMT_RGBA8);
    CopyPixelsToTexture(t, pixels, width, height);
    if (info != nullptr) {
        *info = TextureInfo{};
        // Reports the object's size, which can differ from the requested one after rounding.
        info->width = static_cast<int32_t>(t->width);
        info->height = static_cast<int32_t>(t->height);
        info->bitsPerPixel = 32;
        info->pixelKind = 6;
        info->pixelMarker = -1;
        info->format = TEXFMT_RGBA8;
    }
    g_pDebugConsole->Output("finished(2)!!\n");
    return t;
}

void FreeTexture(GPUTexture* t) {
    if (t == nullptr) return;
    // Full batches kept for one draw are drawn with the texture they had.
    if (g_VertexBatch.texture == t) VertexBatch_DrawChained();
    // The flag is shared with the rest of the layer, so its former value is put back after this
    // one release.
    const bool release = g_TextureLayer.fullRelease;
    g_TextureLayer.fullRelease = true;   // render targets go too
    DeleteTexture(t);
    g_TextureLayer.fullRelease = release;
    std::free(t->ownedBlock);
    t->ownedBlock = t->pixels = nullptr;
    t->source = nullptr;
    // The batch must not keep a pointer to the object about to be deleted.
    if (g_VertexBatch.texture == t) g_VertexBatch.texture = nullptr;
    // Has to come before the delete, since unlinking reads the texture's next pointer.
    texture_objects_detail::Unlink(t);
    delete t;
}

GPUTexture* Textures_First() { return texture_objects_detail::g_first; }
int32_t Textures_Count() { return texture_objects_detail::g_count; }

void ScaleTexture(int32_t dw, int32_t dh, uint8_t* destination, int32_t sw, int32_t sh, const uint8_t* source) {
    g_pDebugConsole->Output("ScaleTexture( %d, %d, 0x%X, %d,%d, 0x%X\n", dw, dh,
                            static_cast<unsigned>(reinterpret_cast<uintptr_t>(destination)), sw, sh,
                            static_cast<unsigned>(reinterpret_cast<uintptr_t>(source)));
    if (dw <= 0 || dh <= 0) return;
    // Nearest-pixel scaling in 16.16 fixed point. From 100 to 50 pixels the step is 131072, so x =
    // 3 takes source pixel 6. Steps round down, which keeps the last index below the source size;
    // source sides must stay under 65536 for the shift to fit.
    const uint32_t xs = (static_cast<uint32_t>(sw) << 16) / static_cast<uint32_t>(dw);
    const uint32_t ys = (static_cast<uint32_t>(sh) << 16) / static_cast<uint32_t>(dh);
    for (int32_t y = 0; y < dh; ++y) {
        const uint32_t sy = static_cast<uint32_t>((static_cast<uint64_t>(y) * ys) >> 16);
        for (int32_t x = 0; x < dw; ++x) {
            const uint32_t sx = static_cast<uint32_t>((static_cast<uint64_t>(x) * xs) >> 16);
            std::memcpy(destination + (static_cast<size_t>(y) * dw + x) * 4, source + (sy * sw + sx) * 4, 4);
        }
    }
}

void Texture_HalveLevel(const uint8_t* s, int32_t w, int32_t h, uint8_t* out, int32_t* ow, int32_t* oh) {
    // An odd side loses its last row or column: 5 x 3 becomes 2 x 1. A side of 1 stays 1.
    const int32_t nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
    if (w > 1 && h > 1) {
        for (int32_t y = 0; y < nh; ++y)
            for (int32_t x = 0; x < nw; ++x) {
                const uint8_t* a = s + (static_cast<size_t>(2 * y) * w + 2 * x) * 4;
                const uint8_t* c = a + static_cast<size_t>(w) * 4;
                uint8_t* o = out + (static_cast<size_t>(y) * nw + x) * 4;
                // The sum is an int, at most 1020, so it cannot wrap; the shift rounds down, 10 +
                // 11 + 11 + 11 giving 10.
                for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + a[k + 4] + c[k] + c[k + 4]) >> 2);
            }
    } else {
        // One side is 1: the pixels form a line; average consecutive pairs.
        const int32_t n = nw * nh;
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t* a = s + static_cast<size_t>(2 * i) * 4;
            uint8_t* o = out + static_cast<size_t>(i) * 4;
            for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + a[k + 4]) >> 1);
        }
    }
    *ow = nw;
    *oh = nh;
}

uint8_t* GetTexturePixels(GPUTexture* t, bool* decoded) {
    // Cleared first, so that on every path but a successful PNG decode the caller knows not to
    // free the result.
    if (decoded != nullptr) *decoded = false;
    if (t == nullptr) return nullptr;
    if (t->source == nullptr) return t->pixels;
    switch (Texture_SheetKind(t->source, t->sourceSize)) {
        case SheetKind::PNG: {
            int32_t w = 0, h = 0;
            uint8_t* pixels = nullptr;
            // Halving is off, so the buffer has the sheet's full size; the decoder's width and
            // height are not passed on.
            if (g_TextureImageHooks.decodePNG == nullptr ||
                !g_TextureImageHooks.decodePNG(t->source, t->sourceSize, false, &w, &h, &pixels))
                return nullptr;
            if (decoded != nullptr) *decoded = true;
            return pixels;
        }
        case SheetKind::RAW: {
            using texture_objects_detail::LE32;
            // Header plus four bytes a pixel: a 64 x 64 sheet needs 16 + 16384 = 16400 bytes.
            const uint64_t need = 16ull + 4ull * LE32(t->source + 4) * LE32(t->source + 8);
            if (LE32(t->source + 12) == 1 || need > t->sourceSize) return nullptr;
            // Points into the sheet itself, not a copy: writing through it changes the sheet, and
            // it must not be freed.
            return const_cast<uint8_t*>(t->source + 16);
        }
        case SheetKind::PVR: return nullptr;
        default: g_pDebugConsole->Output("FAILED\n"); return nullptr;
    }
}
