// Copies between buffers and drawing surfaces through g_BufferSurfaceHooks.
// See buffer_surface.h and buffer.h.
#include "data/buffer_surface.h"

#include <cstdint>
#include <cstring>

#include "base/memory_manager.h"
#include "data/buffer.h"

namespace buffer_surface_detail {

bool NoSurface(int32_t, int32_t*, int32_t*) { return false; }
bool NoPixels(int32_t, uint8_t*) { return false; }
int32_t NoWrite(int32_t, const uint8_t*) { return 0; }

// Width and height of an existing, non-empty surface.
bool SurfaceSize(int32_t surface, int64_t* width, int64_t* height) {
    int32_t w = 0, h = 0;
    if (!g_BufferSurfaceHooks.getSize(surface, &w, &h) || w < 0 || h < 0) return false;
    *width = w;
    *height = h;
    return true;
}

}  // namespace buffer_surface_detail

BufferSurfaceHooks g_BufferSurfaceHooks = {
    buffer_surface_detail::NoSurface,
    buffer_surface_detail::NoPixels,
    buffer_surface_detail::NoWrite,
};

bool Buffer_SurfaceExists(int32_t surface) {
    int64_t w, h;
    return buffer_surface_detail::SurfaceSize(surface, &w, &h);
}

void IBuffer::GetSurface(int32_t surface, int32_t /*mode*/, int32_t offset, int32_t modulo) {
    int64_t w, h;
    if (!buffer_surface_detail::SurfaceSize(surface, &w, &h) || w == 0 || h == 0) return;
    if (offset < 0 || modulo < 0 || m_pData == nullptr) return;
    int64_t row = 4 * w;
    // Each factor is checked against the size first, so no product overflows.
    if (row > m_size || h > m_size || modulo > m_size) return;
    if (offset + h * row + (h - 1) * modulo > m_size) return;
    auto* pixels = static_cast<uint8_t*>(MemAlloc(static_cast<uint64_t>(h * row)));
    if (pixels == nullptr) return;
    if (g_BufferSurfaceHooks.readPixels(surface, pixels)) {
        for (int64_t r = 0; r < h; ++r)
            std::memcpy(m_pData + offset + r * (row + modulo), pixels + r * row, static_cast<size_t>(row));
    }
    MemFree(pixels);
}

int32_t IBuffer::SetSurface(int32_t surface, int32_t offset) {
    int64_t w, h;
    if (!buffer_surface_detail::SurfaceSize(surface, &w, &h)) return 0;
    if (offset < 0) return -1;
    // w and h are below 2^31, so 4wh fits in 64 bits unsigned.
    uint64_t pixels = 4 * static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    int64_t needed = pixels > 0x7FFFFFFFu ? INT64_MAX : offset + static_cast<int64_t>(pixels);
    if (m_size < needed || m_pData == nullptr) return needed > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(needed);
    return g_BufferSurfaceHooks.writePixels(surface, m_pData + offset);
}
