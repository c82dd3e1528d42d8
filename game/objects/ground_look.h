// The ground's look: a ground cell with another ground cell right above it
// is deep soil and shows spr_ground_deep, without the grass strip; the others
// keep spr_ground. obj_ground has no events of its own, so the planet rooms'
// controller makes the choice at room start, once every cell exists. Only the
// picture changes: obj_ground's mask is spr_ground, so collisions stay as they
// were.
#pragma once
#include "world/game_api.h"

namespace game_objects {

// Gives every instance of obj_ground itself (not of its child kinds) its
// picture; `caller` is the instance whose event asks (the `with` block's
// other).
void Ground_ShowDeep(lwl::Instance caller);

}  // namespace game_objects
