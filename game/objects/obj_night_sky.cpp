// obj_night_sky: the sky picture behind rm_planet_4 (background 23) and
// rm_planet_5 (background 25), scaled to the view's width and pinned to the
// view. It moves itself to depth 9999999 in its first Draw and from then on
// draws there, behind every other instance.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(depth);
LWL_VAR(back_scale);
LWL_VAR(room);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(view_xview);
LWL_VAR(view_yview);
LWL_VAR(view_wview);

LWL_FUNC(draw_background_ext);
LWL_FUNC(event_user);

namespace {
constexpr int kSnowSky = 23, kForestSky = 25;
}

LWL_OBJECT_EVENT(obj_night_sky, Other, 10) {
    const lwl::Value vw = self[view_wview][0];
    self[back_scale] = vw / 365;
    lwl::Value sky = -1;
    if (self[room] == game_idx::rm_planet_4) sky = kSnowSky;
    else if (self[room] == game_idx::rm_planet_5) sky = kForestSky;
    if (sky < 0) return;
    const lwl::Value top = self[view_yview][0] + (vw * (global[height] / global[width] - 1)) / 2 - 183 * self[back_scale];
    draw_background_ext(sky, self[view_xview][0], top, self[back_scale], self[back_scale], 0, 16777215, 1);
}

LWL_OBJECT_EVENT(obj_night_sky, Draw, 72) {
    if (self[depth] == 9999998) event_user(0);
}

LWL_OBJECT_EVENT(obj_night_sky, Draw, 0) {
    if (self[depth] == 9999999) event_user(0);
    else self[depth] = 9999999;
}
