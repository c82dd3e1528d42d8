// The paddle wheel: a fan blowing on it turns it and moves the nearest diamond
// one pixel a step (up when blown from the left, down from the right).
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(image_angle);
LWL_VAR(image_index);
LWL_FUNC(instance_exists);
LWL_FUNC(instance_nearest);
LWL_FUNC_AS(abs_, "abs");

namespace {
void MoveDiamond(lwl::Instance self, double dy) {
    const lwl::Value d = instance_nearest(self[x], self[y], game_idx::obj_diamond);
    if (d > 0) lwl::Target(d)[y] += dy;
}
}  // namespace

LWL_OBJECT_EVENT(obj_paddle_wheele, Step, 0) {
    if (!(instance_exists(game_idx::obj_fan) > 0.5)) return;
    lwl::Target fan(game_idx::obj_fan);
    if (fan[x] < self[x] && fan[x] > self[x] - 128 && abs_(fan[y] - self[y]) < 32 && fan[image_index] == 1) {
        self[image_angle] -= 2;
        MoveDiamond(self, -1);
    } else if (fan[x] > self[x] && fan[x] < self[x] + 128 && abs_(fan[y] - self[y]) < 32 &&
               fan[image_index] == 0) {
        self[image_angle] += 2;
        MoveDiamond(self, 1);
    }
}
