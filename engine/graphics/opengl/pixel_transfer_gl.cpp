// Reads and writes of GL pixels: the back buffer (rows turned top first),
// surfaces through their framebuffers, texture sub-images.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "graphics/graphics_backend.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/pixel_transfer.h"
#include "graphics/renderer_state.h"
#include "graphics/texture_handles.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"

namespace pixel_transfer_detail {

bool Ready() { return g_RendererState.initialised && g_GL.glReadPixels != nullptr; }

uint8_t* NewBuffer(int32_t w, int32_t h) {
    return static_cast<uint8_t*>(std::calloc(static_cast<size_t>(w) * static_cast<size_t>(h), 4));
}

// The current target's framebuffer, bound again after a read through another.
void RebindCurrentTarget() {
    int32_t w = 0, h = 0;
    BindFramebuffer(Textures_CurrentFramebuffer(&w, &h));
}

}  // namespace pixel_transfer_detail

using namespace pixel_transfer_detail;

uint8_t* GR_ReadBackbufferPixels(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!Ready() || w < 1 || h < 1) return nullptr;
    // 64 bits: a rectangle whose far edge lies past the int32 range cannot be
    // handed to GL, whose own x + w and y + h would wrap.
    if (static_cast<int64_t>(x) + w > INT32_MAX || static_cast<int64_t>(y) + h > INT32_MAX) return nullptr;
    FlushVerts();
    int32_t tw = 0, th = 0;
    const uint32_t framebuffer = Textures_CurrentFramebuffer(&tw, &th);
    // The window's rows lie bottom first; a surface bound as the target keeps
    // its top row first (as it is drawn and shown), so it is read as it lies.
    const bool window = framebuffer == 0;
    const int64_t glY = window ? static_cast<int64_t>(g_BackBufferHeight) - (static_cast<int64_t>(y) + h) : y;
    if (glY < INT32_MIN) return nullptr;
    GR_MakePendingClearOn(framebuffer);
    uint8_t* out = NewBuffer(w, h);
    if (out == nullptr) return nullptr;
    g_GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    g_GL.glReadPixels(x, static_cast<GLint>(glY), w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
    const size_t stride = static_cast<size_t>(w) * 4;
    auto* row = window ? static_cast<uint8_t*>(std::malloc(stride)) : nullptr;
    if (row != nullptr) {
        for (int32_t top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
            std::memcpy(row, out + top * stride, stride);
            std::memcpy(out + top * stride, out + bottom * stride, stride);
            std::memcpy(out + bottom * stride, row, stride);
        }
        std::free(row);
    }
    return out;
}

uint32_t GR_GetPixel(int32_t x, int32_t y) {
    // A point outside the target (the back buffer, or the surface bound) has no pixel.
    int32_t w = g_BackBufferWidth, h = g_BackBufferHeight;
    int32_t tw = 0, th = 0;
    if (Textures_CurrentFramebuffer(&tw, &th) != 0) w = tw, h = th;
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    uint8_t* p = GR_ReadBackbufferPixels(x, y, 1, 1);
    if (p == nullptr) return 0;
    uint32_t c = 0;
    std::memcpy(&c, p, 4);   // bytes red, green, blue, alpha: red lands in the low byte
    std::free(p);
    return c;
}

uint8_t* Graphics_ReadSurfacePixels(int32_t texture, int32_t x, int32_t y, int32_t w, int32_t h) {
    GPUTexture* t = GR_Texture_Get(texture);
    if (!Ready() || t == nullptr || t->framebuffer == kNoGLName || w < 1 || h < 1) return nullptr;
    // Only rectangles inside the texture are read (64-bit bounds).
    if (x < 0 || y < 0 || static_cast<int64_t>(x) + w > t->width || static_cast<int64_t>(y) + h > t->height)
        return nullptr;
    FlushVerts();
    GR_MakePendingClearOn(t->framebuffer);
    uint8_t* out = NewBuffer(w, h);
    if (out == nullptr) return nullptr;
    g_GL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    BindFramebuffer(t->framebuffer);
    g_GL.glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
    RebindCurrentTarget();
    return out;
}

uint8_t* Graphics_ReadTexturePixels(int32_t texture, int32_t x, int32_t y, int32_t w, int32_t h) {
    GPUTexture* t = GR_Texture_Get(texture);
    if (t == nullptr || w < 1 || h < 1 || x < 0 || y < 0) return nullptr;
    const int64_t tw = t->width, th = t->height;
    if (x + static_cast<int64_t>(w) > tw || y + static_cast<int64_t>(h) > th) return nullptr;
    const bool scaled = g_pTextureGlobalScale != nullptr && *g_pTextureGlobalScale != 1;
    if (t->framebuffer == kNoGLName && (scaled || t->glTexture == kNoGLName)) {
        const uint8_t* pixels = t->pixels;
        uint8_t* decoded = nullptr;
        if (pixels == nullptr && t->source != nullptr && g_TextureImageHooks.decodePNG != nullptr &&
            Texture_SheetKind(t->source, t->sourceSize) == SheetKind::PNG) {
            int32_t dw = 0, dh = 0;
            // The decoded image must have the texture's size for the rectangle to hold.
            if (g_TextureImageHooks.decodePNG(t->source, t->sourceSize, scaled, &dw, &dh, &decoded) &&
                (dw != tw || dh != th)) {
                std::free(decoded);
                decoded = nullptr;
            }
            pixels = decoded;
        }
        if (pixels != nullptr) {
            uint8_t* out = NewBuffer(w, h);
            if (out != nullptr)
                for (int32_t row = 0; row < h; ++row)
                    std::memcpy(out + static_cast<size_t>(row) * w * 4,
                                pixels + (static_cast<size_t>(y + row) * tw + x) * 4, static_cast<size_t>(w) * 4);
            std::free(decoded);
            return out;
        }
        if (t->glTexture == kNoGLName) return nullptr;
    }
    if (!Ready() || t->glTexture == kNoGLName) return nullptr;
    FlushVerts();
    GR_MakePendingClearOn(t->framebuffer);
    uint8_t* out = NewBuffer(w, h);
    if (out == nullptr) return nullptr;
    g_GL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    g_GL.glFinish();
    GLuint fbo = 0;
    g_GL.glGenFramebuffers(1, &fbo);
    g_GL.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    g_GL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->glTexture, 0);
    g_GL.glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
    g_GL.glDeleteFramebuffers(1, &fbo);
    RebindCurrentTarget();
    return out;
}

void Graphics_WriteSurfacePixels(const uint8_t* data, int32_t texture, int32_t x, int32_t y, int32_t w, int32_t h) {
    GPUTexture* t = GR_Texture_Get(texture);
    if (!Ready() || t == nullptr || data == nullptr) return;
    FlushVerts();
    EnsureTextureUploaded(t, false, -1);
    if (t->glTexture == kNoGLName) return;
    GR_MakePendingClearOn(t->framebuffer);
    const int32_t tw = static_cast<int32_t>(t->width), th = static_cast<int32_t>(t->height);
    int32_t skipX = 0, skipY = 0, cw = w, ch = h, dx = x, dy = y;
    if (dx < 0) skipX = -dx, cw += dx, dx = 0;
    if (dy < 0) skipY = -dy, ch += dy, dy = 0;
    if (dx + cw > tw) cw = tw - dx;
    if (dy + ch > th) ch = th - dy;
    if (cw < 1 || ch < 1) return;
    GLint previous = 0;
    g_GL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    g_GL.glBindTexture(GL_TEXTURE_2D, t->glTexture);
    g_GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GR_NoteTargetWrite();
    if (cw == w && ch == h) {
        g_GL.glTexSubImage2D(GL_TEXTURE_2D, 0, dx, dy, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, data);
    } else {
        for (int32_t row = 0; row < ch; ++row)
            g_GL.glTexSubImage2D(GL_TEXTURE_2D, 0, dx, dy + row, cw, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                                 data + ((static_cast<size_t>(skipY + row) * w) + skipX) * 4);
    }
    g_GL.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}
