// obj_great_tree_2: the second picture of the great tree (frame 1), grown
// over the first from 0.06, so it ends 0.01 larger. No interaction.
#include "world/game_api.h"

LWL_VAR(image_speed);
LWL_VAR(image_index);
LWL_VAR(image_xscale);
LWL_VAR(image_yscale);

LWL_OBJECT_EVENT(obj_great_tree_2, Create, 0) {
    self[image_speed] = 0;
    self[image_index] = 1;
    self[image_xscale] = 0.06;
    self[image_yscale] = 0.06;
}

LWL_OBJECT_EVENT(obj_great_tree_2, Step, 0) {
    if (self[image_yscale] < 1) self[image_yscale] += 0.0166666666666667;
    self[image_xscale] = self[image_yscale];
}
