// The orb: filled one frame a step by a diamond's beam; full at frame 7 it
// stays full, is drawn in front (depth -51, in Draw End) and gives every trap
// door within 400 pixels its fall.
#include "game/indices.h"
#include "with_each.h"
#include "world/game_api.h"
#include "world_links.h"

LWL_VAR(image_index);
LWL_VAR(image_speed);
LWL_VAR(depth);
LWL_VAR(gravity);
LWL_VAR(id);
LWL_FUNC(distance_to_object);
LWL_FUNC(draw_self);

LWL_OBJECT_EVENT(obj_orb, Create, 0) { self[image_speed] = 0; }

LWL_OBJECT_EVENT(obj_orb, Step, 0) {
    if (self[image_index] != 7) return;
    self[image_speed] = 0;
    const lwl::Value orb = self[id];
    game_objects::WithEach("lwl_Object_obj_orb_Step_0", self, game_idx::obj_trap_door, [&](lwl::Instance door) {
        if (distance_to_object(orb) < 400) door[gravity] = 0.3;
        return true;
    });
    self[depth] = -51;
}

LWL_OBJECT_EVENT(obj_orb, Draw, 73) {
    if (self[depth] == -51) draw_self();
}

LWL_OBJECT_EVENT(obj_orb, Draw, 0) {
    if (self[depth] != -51) draw_self();
}
