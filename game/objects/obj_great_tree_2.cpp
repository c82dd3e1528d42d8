// obj_great_tree_2: the second picture of the great tree (frame 1), grown
// over the first from 0.06, so it ends 0.01 larger. No interaction.
#include "tree_growth.h"
#include "world/game_api.h"

LWL_VAR(image_speed);
LWL_VAR(image_index);

LWL_OBJECT_EVENT(obj_great_tree_2, Create, 0) {
    self[image_speed] = 0;
    self[image_index] = 1;
    game_tree_growth::StartGrowth(self, 0.06);
}

LWL_OBJECT_EVENT(obj_great_tree_2, Step, 0) { game_tree_growth::Grow(self); }
