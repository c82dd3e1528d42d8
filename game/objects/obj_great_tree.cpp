// obj_great_tree: the great tree (species 31), made by the machine. It grows
// from 0.05 to full size, x scale following y, and is interactable until the
// species is found (the hero's contact records it).
#include "tree_growth.h"
#include "world/game_api.h"

LWL_VAR(image_speed);
LWL_VAR(species);
LWL_VAR(interactable);
LWL_VAR(species_got);

LWL_OBJECT_EVENT(obj_great_tree, Create, 0) {
    self[image_speed] = 0;
    game_tree_growth::StartGrowth(self, 0.05);
    self[species] = 31;
    self[interactable] = global[species_got][32] > 0.5 ? 0 : 1;
}

LWL_OBJECT_EVENT(obj_great_tree, Step, 0) { game_tree_growth::Grow(self); }
