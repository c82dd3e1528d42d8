// The plain door: open by default, shut while a camera with its `num` sees the hero
// (one "snd_door" as it shuts).
#include "door_rules.h"

LWL_OBJECT_EVENT(obj_door, Create, 0) { self[door_rules::lock] = 0; }

LWL_OBJECT_EVENT(obj_door, Step, 0) {
    door_rules::Step("lwl_Object_obj_door_Step_0", self, game_idx::obj_camera, door_rules::Rule::Camera);
}
