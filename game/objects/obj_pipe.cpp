// obj_pipe: a pipe piece the hero puts down for a connector to take; frame 0
// lies horizontal, frame 1 stands vertical. At most four stay in a room.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(image_index);
LWL_VAR(image_speed);
LWL_VAR(equip);

LWL_FUNC(instance_destroy);
LWL_FUNC(instance_number);

LWL_OBJECT_EVENT(obj_pipe, Create, 0) {
    if (global[equip] == 19) self[image_index] = 1;
    self[image_speed] = 0;
}

LWL_OBJECT_EVENT(obj_pipe, Step, 0) {
    if (instance_number(game_idx::obj_pipe) >= 5) instance_destroy();
}
