// The weight: sinks 104 pixels below its start at 2 pixels a step, climbs back
// at 2 and from then on drops at 4 and climbs at 2, for ever. It is solid, and
// the hero has no collision event with it: where this step's move would take
// it into his box it pushes him along by its move, where he has room there,
// and otherwise goes only as far as it can without meeting him (it rests on
// him until he walks out from under it). So it never passes through him,
// and a hero who followed it up its housing is pushed back down into the cave.
#include "game/indices.h"
#include "with_each.h"
#include "world/game_api.h"

LWL_VAR(direction);
LWL_VAR(speed);
LWL_VAR(y);
LWL_VAR(x);
LWL_VAR(ystart);
LWL_VAR(vspeed);
LWL_VAR(pace);
LWL_FUNC(instance_exists);
LWL_FUNC(place_meeting);
LWL_FUNC(place_free);

LWL_OBJECT_EVENT(obj_weight, Create, 0) {
    self[direction] = 270;
    self[speed] = 2;
    self[pace] = 2;
}

LWL_OBJECT_EVENT(obj_weight, Step, 0) {
    if (self[ystart] < self[y] - 104) {
        self[direction] = 90;
        self[pace] = 2;
    } else if (self[y] < self[ystart]) {
        self[direction] = 270;
        self[pace] = 4;
    }
    self[speed] = self[pace];
    if (!(instance_exists(game_idx::obj_hero) > 0.5)) return;
    const lwl::Value dy = self[direction] == 90 ? -self[pace] : self[pace];
    // Already in him (put there by other means): it moves on, out of him.
    if (place_meeting(self[x], self[y], game_idx::obj_hero) > 0.5 ||
        !(place_meeting(self[x], self[y] + dy, game_idx::obj_hero) > 0.5))
        return;
    bool pushed = false;
    game_objects::WithEach("lwl_Object_obj_weight_Step_0", self, game_idx::obj_hero, [&](lwl::Instance hero) {
        if (place_free(hero[x], hero[y] + dy) > 0.5) {
            hero[y] += dy;
            if (dy * hero[vspeed] < 0) hero[vspeed] = 0;
            pushed = true;
        }
    });
    if (pushed && !(place_meeting(self[x], self[y] + dy, game_idx::obj_hero) > 0.5)) return;
    // No room for him there: as far as it goes without meeting him.
    for (double part = 0.75; part >= 0; part -= 0.25) {
        self[speed] = self[pace] * part;
        if (!(place_meeting(self[x], self[y] + dy * part, game_idx::obj_hero) > 0.5)) break;
    }
}
