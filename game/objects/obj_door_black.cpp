// The black door: opened by a pipe connector with its `num` once a pipe is fitted.
#include "door_rules.h"

LWL_OBJECT_EVENT(obj_door_black, Create, 0) { self[door_rules::lock] = 1; }

LWL_OBJECT_EVENT(obj_door_black, Step, 0) {
    door_rules::Step("lwl_Object_obj_door_black_Step_0", self, game_idx::obj_pipe_connector, door_rules::Rule::Active);
}

LWL_OBJECT_EVENT(obj_door_black, Draw, 0) { door_rules::Draw(self, 0); }
