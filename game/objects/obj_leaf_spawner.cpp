// obj_leaf_spawner: drops a leaf at its own place at random intervals while
// the hero is near. The delay is random(120) but at least one step: the
// engine rounds an alarm to whole steps and an alarm of 0 never fires, so a
// delay of 0.5 or less would stop the spawner for good.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(alarm);

LWL_FUNC_AS(random_, "random");
LWL_FUNC_AS(max_, "max");
LWL_FUNC(instance_create);
LWL_FUNC(scr_far_from_player);

namespace {
lwl::Value NextDelay() { return max_(1, random_(120)); }
}  // namespace

LWL_OBJECT_EVENT(obj_leaf_spawner, Create, 0) { self[alarm][0] = NextDelay(); }

LWL_OBJECT_EVENT(obj_leaf_spawner, Alarm, 0) {
    if (!(scr_far_from_player(150) > 0.5)) instance_create(self[x], self[y], game_idx::obj_leaf);
    self[alarm][0] = NextDelay();
}
