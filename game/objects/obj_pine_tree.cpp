// obj_pine_tree: a still pine tree; the snowy one (frame 1) in rm_planet_4.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(image_speed);
LWL_VAR(image_index);
LWL_VAR(room);

LWL_OBJECT_EVENT(obj_pine_tree, Create, 0) {
    self[image_speed] = 0;
    if (self[room] == game_idx::rm_planet_4) self[image_index] = 1;
}
