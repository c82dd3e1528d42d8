// rm_setup (room 0): the game's first room. Its creation code runs after
// obj_setup's Game Start event and gives view 0 the window's own size, port
// and view alike, one room pixel to one window pixel.
#include "world/game_api.h"

LWL_VAR(view_wport);
LWL_VAR(view_hport);
LWL_VAR(view_wview);
LWL_VAR(view_hview);
LWL_FUNC(window_get_width);
LWL_FUNC(window_get_height);

// Code 597.
LWL_ROOM_CREATE(rm_setup) {
    const lwl::Value w = window_get_width();
    const lwl::Value h = window_get_height();
    self[view_wport][0] = w;
    self[view_hport][0] = h;
    self[view_wview][0] = w;
    self[view_hview][0] = h;
}
