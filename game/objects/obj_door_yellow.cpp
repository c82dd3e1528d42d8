// The yellow door: open while its lever's `active` equals the door's `check`.
#include "door_rules.h"

LWL_OBJECT_EVENT(obj_door_yellow, Create, 0) { self[door_rules::lock] = 1; }

LWL_OBJECT_EVENT(obj_door_yellow, Step, 0) {
    door_rules::Step("lwl_Object_obj_door_yellow_Step_0", self, game_idx::obj_lever, door_rules::Rule::Check);
}

LWL_OBJECT_EVENT(obj_door_yellow, Draw, 0) { door_rules::Draw(self, 65535); }
