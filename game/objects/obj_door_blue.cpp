// The blue door: opened by a plain node with its `num`.
#include "door_rules.h"

LWL_OBJECT_EVENT(obj_door_blue, Create, 0) { self[door_rules::lock] = 1; }

LWL_OBJECT_EVENT(obj_door_blue, Step, 0) {
    door_rules::Step("lwl_Object_obj_door_blue_Step_0", self, game_idx::obj_node, door_rules::Rule::Active);
}
