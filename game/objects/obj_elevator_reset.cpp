// The elevator reset pad: while the hero touches it, every elevator with its
// `num` is sent at 10 pixels a step in the pad's direction.
#include "game/indices.h"
#include "with_each.h"
#include "world/game_api.h"
#include "world_links.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(num);
LWL_VAR(speed);
LWL_VAR(direction);
LWL_FUNC(place_meeting);

LWL_OBJECT_EVENT(obj_elevator_reset, Step, 0) {
    if (!(place_meeting(self[x], self[y], game_idx::obj_hero) > 0.5)) return;
    game_objects::WithEach("lwl_Object_obj_elevator_reset_Step_0", self, game_idx::obj_elevader,
                          [&](lwl::Instance elevator) {
                              if (self[num] == elevator[num]) {
                                  elevator[speed] = 10;
                                  elevator[direction] = self[direction];
                              }
                              return true;
                          });
}
