// Buffers read and write surfaces through the data layer's hook table.
#include <cstdlib>
#include <cstring>

#include "data/buffer_surface.h"
#include "graphics/pixel_transfer.h"
#include "graphics/surfaces.h"

namespace surfaces_buffer_detail {

// The lookup goes through GR_Surface_Find, so a surface the window stands in for is first filled
// from the window. On false, w and h stay untouched.
bool Size(int32_t id, int32_t* w, int32_t* h) {
    const CSurface* s = GR_Surface_Find(id);
    if (s == nullptr || s->texture < 0) return false;
    *w = s->width;
    *h = s->height;
    return true;
}

// No length is passed: rgba must have room for width * height * 4 bytes, so a 64 x 32 surface
// needs 8192.
bool Read(int32_t id, uint8_t* rgba) {
    const CSurface* s = GR_Surface_Find(id);
    if (s == nullptr) return false;
    uint8_t* p = Graphics_ReadSurfacePixels(s->texture, 0, 0, s->width, s->height);
    if (p == nullptr) return false;
    std::memcpy(rgba, p, static_cast<size_t>(s->width) * s->height * 4);
    std::free(p);
    return true;
}

// Replaces the whole surface at its current size; there is no partial write.
int32_t Write(int32_t id, const uint8_t* rgba) {
    const CSurface* s = GR_Surface_Find(id);
    if (s == nullptr) return 0;
    Graphics_WriteSurfacePixels(rgba, s->texture, 0, 0, s->width, s->height);
    return 0;
}

}  // namespace surfaces_buffer_detail

void GR_Surface_InstallBufferHooks() {
    // Filled by position, so the order must match the hook table's members.
    g_BufferSurfaceHooks = {surfaces_buffer_detail::Size, surfaces_buffer_detail::Read,
                            surfaces_buffer_detail::Write};
}
