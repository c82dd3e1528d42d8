// Display sizing: the logical screen (width x height, small,
// default_touch_size) measured from the window and the display, and the room
// views that follow it (shorter side 200 pixels).
#include "world/game_api.h"

LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(small);
LWL_VAR(default_touch_size);
LWL_VAR(view_wport);
LWL_VAR(view_hport);
LWL_VAR(view_wview);
LWL_VAR(view_hview);

LWL_FUNC(window_get_width);
LWL_FUNC(window_get_height);
LWL_FUNC(display_get_dpi_x);
LWL_FUNC(display_get_dpi_y);
LWL_FUNC(room_set_view);

// scr_dementions(): the window's size kept within an aspect of 2.1, a long
// side of at least 1024, a short side of at least 600 and a long side of at
// most 1366 (1280 on a display under 6.5 inches both ways).
LWL_SCRIPT(scr_dementions) {
    global[default_touch_size] = 1.75;
    lwl::Value w = window_get_width();
    lwl::Value h = window_get_height();
    global[width] = w;
    global[height] = h;
    if (!(w < 1000) && !(h < 1000)) global[default_touch_size] = 2;
    global[small] = 0;
    if (h < 700) global[small] = 1;
    const lwl::Value wIn = w / display_get_dpi_x();
    const lwl::Value hIn = h / display_get_dpi_y();
    double longest = 1366;
    if (wIn < 6.5 && hIn < 6.5) longest = 1280;

    // Aspect limit: the shorter side grows.
    if (h / w > 2.1) w = h / 2.1;
    else if (w / h > 2.1) h = w / 2.1;
    // Long side minimum.
    if (w < 1024 && w > h) {
        h = h / w * 1024;
        w = 1024;
        global[small] = 1;
    } else if (h < 1024 && w < h) {
        w = w / h * 1024;
        h = 1024;
        global[small] = 1;
    }
    // Short side minimum.
    if (w < 600 && w < h) {
        h = h / w * 600;
        w = 600;
        global[small] = 1;
    } else if (h < 600 && w > h) {
        w = w / h * 600;
        h = 600;
        global[small] = 1;
    }
    // Longest side limit.
    if (w > longest && w > h) {
        h = h / w * longest;
        w = longest;
    } else if (h > longest && w < h) {
        w = w / h * longest;
        h = longest;
    }
    global[width] = w;
    global[height] = h;
    return 0;
}

// scr_set_view_size(): view 0 of the current room, shorter side 200.
LWL_SCRIPT(scr_set_view_size) {
    const lwl::Value w = global[width];
    const lwl::Value h = global[height];
    if (h > w) {
        self[view_wport][0] = 200;
        self[view_hport][0] = 200 * (h / w);
        self[view_wview][0] = 200;
        self[view_hview][0] = 200 * (h / w);
    } else {
        self[view_wport][0] = 200 * (w / h);
        self[view_hport][0] = 200;
        self[view_wview][0] = 200 * (w / h);
        self[view_hview][0] = 200;
    }
    return 0;
}

// scr_adjust_room_view(room): the same sizes stored in view 0 of a room,
// following obj_hero (object 0) with borders of 400 and unlimited speed.
LWL_SCRIPT(scr_adjust_room_view) {
    const lwl::Value w = global[width];
    const lwl::Value h = global[height];
    lwl::Value vw, vh;
    if (h > w) {
        vw = 200;
        vh = 200 * (h / w);
    } else {
        vw = 200 * (w / h);
        vh = 200;
    }
    room_set_view(args[0], 0, 1, 0, 0, vw, vh, 0, 0, vw, vh, 400, 400, -1, -1, 0);
    return 0;
}
