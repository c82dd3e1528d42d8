// The application surface copied into the window, stretched or letterboxed.
#include <initializer_list>

#include "graphics/graphics_state.h"
#include "graphics/render_state.h"
#include "graphics/surfaces.h"
#include "graphics/vertex_batch.h"
#include "room/room_draw.h"

void Room_DrawApplicationSurface(int32_t surface, float x, float y, float width, float height, bool keepAspect,
                                 bool resetStates) {
    FlushVerts();
    if (GR_Surface_GetTexture(g_ApplicationSurface) < 0) return;
    const auto sw = static_cast<float>(GR_Surface_GetWidth(surface));
    const auto sh = static_cast<float>(GR_Surface_GetHeight(surface));
    if (resetStates) {
        for (int32_t state : {RS_CULLMODE, RS_ZTESTENABLE, RS_LIGHTINGENABLE, RS_FOGENABLE, RS_BLENDENABLE,
                              RS_ALPHATESTENABLE, RS_STENCILENABLE})
            ApplyRenderStateGL(state, 0);
        // A colour mask the room's draw events left set was meant for the
        // room: the copy writes every channel of the surface, as the room
        // drawn straight into the window leaves it.
        ApplyRenderStateGL(RS_COLORWRITEENABLE, 15);
    }
    float px = x, py = y, pw = width, ph = height;
    if (keepAspect && sw > 0.0f && sh > 0.0f) {
        const float a = sw / sh, hf = width / a;
        if (hf >= height) {
            pw = a * height;
            if (hf > height) px = x + (width - pw) / 2.0f;
        } else {
            ph = (sh / sw) * width;
            py = y + (height - ph) / 2.0f;
        }
    }
    // A surface that holds only the room's clear fills the window with that
    // colour instead of a shaded pass over every pixel.
    if (!resetStates || !GR_Surface_FillInsteadOfStretched(g_ApplicationSurface, px, py, pw, ph)) {
        GR_Surface_DrawStretched(g_ApplicationSurface, 0xFFFFFF, px, py, pw, ph, 1.0f);
        FlushVerts();
    }
    if (resetStates) RenderStateManager::ForceAll();
}
