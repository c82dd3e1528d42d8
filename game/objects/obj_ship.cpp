// obj_ship: the hero's ship in a planet room, showing the variant equipped
// in the store (the first entry of `ship_mod` at 2); it never animates.
// With none equipped it shows frame 0 (the engine's first animation advance,
// before this step stops it, would otherwise leave frame 1). Boarding is the
// hero's contact with it.
#include "world/game_api.h"

LWL_VAR(image_speed);
LWL_VAR(image_index);
LWL_VAR(ship_mod);

LWL_OBJECT_EVENT(obj_ship, Step, 0) {
    self[image_speed] = 0;
    for (int k = 0; k < 8; ++k) {
        if (global[ship_mod][k] == 2) {
            self[image_index] = k;
            return;
        }
    }
    self[image_index] = 0;
}
