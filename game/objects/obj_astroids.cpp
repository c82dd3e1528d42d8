// obj_astroids: one of the ten asteroids that drift around the title on the
// ring path. Each sits at its tenth of the path (by `number`), shows its own
// frame, is drawn in front of or behind the middle line by its height on the
// screen, copies the title's fade, and puts itself back on the path whenever
// the logical screen size changes.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(alarm);
LWL_VAR(number);
LWL_VAR(width_cur);
LWL_VAR(height_cur);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(depth);
LWL_VAR(sprite_index);
LWL_VAR(image_index);
LWL_VAR(image_speed);
LWL_VAR(image_alpha);
LWL_VAR(path_position);

LWL_FUNC(window_get_width);
LWL_FUNC(window_get_height);
LWL_FUNC(path_start);
LWL_FUNC(path_end);
LWL_FUNC(draw_sprite_ext);

namespace {

constexpr double kRingPath = 1;
constexpr double c_white = 16777215;

// The ring path from the current position, one pixel a step, restarting at
// its end.
void StartRing() { path_start(kRingPath, 1, 1, 0); }

}  // namespace

LWL_OBJECT_EVENT(obj_astroids, Create, 0) {
    self[alarm][0] = 1;
    self[width_cur] = window_get_width();
    self[height_cur] = window_get_height();
    // Estimate the logical screen as the display sizing does: the longer side
    // of a window under 1024 pixels is taken up to 1024, keeping the shape.
    const lwl::Value w = self[width_cur];
    const lwl::Value h = self[height_cur];
    if (w < 1024 && w > h) {
        self[height_cur] = h / w * 1024;
        self[width_cur] = 1024;
    } else if (h < 1024 && w < h) {
        self[width_cur] = w / h * 1024;
        self[height_cur] = 1024;
    }
}

LWL_OBJECT_EVENT(obj_astroids, Alarm, 0) {
    StartRing();
    self[image_speed] = 0;
    self[path_position] = self[number] / 10;
    self[image_index] = self[number];
}

LWL_OBJECT_EVENT(obj_astroids, Step, 2) {
    self[depth] = global[height] / 2 - self[y];
    if (self[height_cur] != global[height] || self[width_cur] != global[width]) {
        path_end();
        self[x] = global[width] / 2 + 250;
        self[y] = global[height] / 2;
        self[width_cur] = global[width];
        self[height_cur] = global[height];
        StartRing();
        self[path_position] = self[number] / 10;
    }
    self[image_alpha] = lwl::Target(game_idx::obj_title)[image_alpha];
}

LWL_OBJECT_EVENT(obj_astroids, Draw, 0) {
    draw_sprite_ext(self[sprite_index], self[image_index], self[x], self[y], 1, 1, 0, c_white, self[image_alpha]);
}
