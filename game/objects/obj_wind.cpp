// obj_wind: a wind streak. Its creator gives it motion and lifetime; it picks
// its own height, ends when its alarm runs out or it runs into a solid block.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(image_yscale);

LWL_FUNC(instance_destroy);
LWL_FUNC(place_meeting);
LWL_FUNC_AS(random_, "random");

LWL_OBJECT_EVENT(obj_wind, Create, 0) { self[image_yscale] = random_(150) / 100 + 0.5; }

LWL_OBJECT_EVENT(obj_wind, Alarm, 0) { instance_destroy(); }

LWL_OBJECT_EVENT(obj_wind, Step, 0) {
    if (place_meeting(self[x], self[y], game_idx::obj_block) > 0.5) instance_destroy();
}
