// The green door: opened while a green node with its `num` is on.
#include "door_rules.h"

LWL_OBJECT_EVENT(obj_door_green, Create, 0) { self[door_rules::lock] = 1; }

LWL_OBJECT_EVENT(obj_door_green, Step, 0) {
    door_rules::Step("lwl_Object_obj_door_green_Step_0", self, game_idx::obj_node_green, door_rules::Rule::Active);
}

LWL_OBJECT_EVENT(obj_door_green, Draw, 0) { door_rules::Draw(self, 32768); }
