// obj_leaf: a falling leaf. It drifts along the leaf path laid from where it
// was made, fading by 0.01 a step, and goes at the path's end or once faded.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(image_alpha);
LWL_VAR(path_position);

LWL_FUNC(path_start);
LWL_FUNC(instance_destroy);

LWL_OBJECT_EVENT(obj_leaf, Create, 0) { path_start(game_idx::path_leaf, 1, 0, false); }

LWL_OBJECT_EVENT(obj_leaf, Step, 1) {
    self[image_alpha] -= 0.01;
    if (self[path_position] == 1 || self[image_alpha] <= 0.005) instance_destroy();
}
