// The size of the game's drawing area for a starting room: the room's size,
// or the extent of its visible view ports, within the display.
#include "room/display_size.h"

#include <algorithm>

#include "graphics/graphics_backend.h"
#include "room/room.h"

void Room_UpdateDisplaySize(CRoom* room) {
    if (room == nullptr) return;
    int32_t w = room->m_width, h = room->m_height;
    if (room->m_enableViews) {
        const RoomView* v0 = room->m_pViews[0];
        if (v0 != nullptr && v0->visible) {
            w = v0->xport + v0->wport;
            h = v0->yport + v0->hport;
            if (w <= 7) w = 8;
            if (h <= 7) h = 8;
        } else {
            w = h = 8;
        }
        for (int32_t n = 1; n < ROOM_VIEW_COUNT; ++n) {
            const RoomView* v = room->m_pViews[n];
            if (v == nullptr || !v->visible) continue;
            w = std::max(w, v->xport + v->wport);
            h = std::max(h, v->yport + v->hport);
        }
    }
    w = std::min(w, GR_GetDisplayWidth());
    h = std::min(h, GR_GetDisplayHeight());
    int32_t cw = 0, ch = 0;
    GR_GetScreenSize(&cw, &ch);
    if (w == cw && h == ch) return;
    GR_SetScreenSize(w, h);
}
