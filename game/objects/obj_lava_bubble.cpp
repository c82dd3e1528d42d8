// obj_lava_bubble: a bubble thrown up by lava; it plays its frames once.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(image_speed);

LWL_FUNC(instance_destroy);

LWL_OBJECT_EVENT(obj_lava_bubble, Create, 0) { self[image_speed] = 0.2; }

// Animation end.
LWL_OBJECT_EVENT(obj_lava_bubble, Other, 7) { instance_destroy(); }
