// obj_block_destroy: a trigger that, while the hero touches it, destroys every
// hard dirt block of the room, each with its own dust burst.
#include "game/indices.h"
#include "hazards.h"
#include "with_each.h"

LWL_VAR(x);
LWL_VAR(y);

LWL_FUNC(place_meeting);
LWL_FUNC(instance_destroy);

LWL_OBJECT_EVENT(obj_block_destroy, Step, 0) {
    if (place_meeting(self[x], self[y], game_idx::obj_hero) > 0.5)
        game_objects::WithEach("lwl_Object_obj_block_destroy_Step_0", self, game_idx::obj_hard_dirt,
                           [](lwl::Instance) { instance_destroy(); });
}
