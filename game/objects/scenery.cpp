#include "scenery.h"
#include <cmath>

LWL_VAR(image_speed);
LWL_VAR(pause);
LWL_VAR(show_pop);

LWL_FUNC(instance_exists);

namespace game_scenery {

namespace {
// A flag of the first instance of the object, its whole part; 0 without one.
double Flag(int object, const lwl::Var& flag) {
    if (!(instance_exists(object) > 0.5)) return 0;
    const double v = lwl::Target(object)[flag].get().real();
    return v < 0 ? -std::floor(-v) : std::floor(v);
}
}  // namespace

void StartAnimation(lwl::Instance self) { self[image_speed] = 0.5; }

void HoldWhilePaused(lwl::Instance self) {
    if (Flag(game_idx::obj_pause, pause) > 0 || Flag(game_idx::obj_control, show_pop) > 0) self[image_speed] = 0;
    else self[image_speed] = 0.5;
}

}  // namespace game_scenery
