// The machine: started for good by a pipe connector with its `num` that is on;
// it then puts out its spout, grows the two great trees at (2016, 208) and
// shakes, its two pumping parts and rocking part following `shift`.
#include "game/indices.h"
#include "with_each.h"
#include "world/game_api.h"
#include "world_links.h"

LWL_VAR(shift);
LWL_VAR(active);
LWL_VAR(shifting);
LWL_VAR(num);
LWL_VAR(x);
LWL_VAR(y);
LWL_FUNC(instance_create);
LWL_FUNC(draw_sprite);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC(draw_self);

LWL_OBJECT_EVENT(obj_machine, Create, 0) {
    self[shift] = 0;
    self[active] = 0;
    self[shifting] = -1;
}

LWL_OBJECT_EVENT(obj_machine, Step, 0) {
    game_objects::WithEach("lwl_Object_obj_machine_Step_0", self, game_idx::obj_pipe_connector,
                          [&](lwl::Instance pipe) {
                              if (pipe[num] == self[num] && pipe[active] == 1 && self[active] == 0) {
                                  self[active] = 1;
                                  instance_create(self[x] + 50, self[y] + 35, game_idx::obj_machine_spout);
                                  instance_create(2016, 208, game_idx::obj_great_tree);
                                  instance_create(2016, 208, game_idx::obj_great_tree_2);
                              }
                              return true;
                          });
    if (self[active] == 1) {
        if (self[shift] < -4)
            self[shifting] = 1;
        else if (self[shift] > 4)
            self[shifting] = -1;
        self[shift] += self[shifting];
    }
}

LWL_OBJECT_EVENT(obj_machine, Draw, 0) {
    draw_sprite(game_idx::spr_machine_parts, 1, self[x] + 24, self[y] + 3 + self[shift]);
    draw_sprite(game_idx::spr_machine_parts, 1, self[x] + 42, self[y] + 3 - self[shift]);
    draw_sprite_ext(game_idx::spr_machine_parts, 0, self[x] + 23, self[y] + 1, 1, 1, self[shift] * 3, 16777215, 1);
    draw_self();
}
