// obj_collide_text: a remark zone. When the hero walks in, it asks the
// in-game controller for remark `num`, at most twice in its life; it waits
// for the remark to end and the hero to leave before it can ask again, and
// goes away once its room's rule says the remark no longer applies.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(num);
LWL_VAR(talk);
LWL_VAR(talk_count);
LWL_VAR(text);
LWL_VAR(gear);
LWL_VAR(species_got);
LWL_VAR(room);

LWL_FUNC(place_meeting);
LWL_FUNC(instance_destroy);

namespace {
constexpr int kC4 = 9;
// species_got holds species n at n + 1.
constexpr int kGiantChicken = 24, kSpider = 33, kRockMonster = 34;
}  // namespace

LWL_OBJECT_EVENT(obj_collide_text, Create, 0) {
    self[talk] = 0;
    self[talk_count] = 0;
}

LWL_OBJECT_EVENT(obj_collide_text, Step, 0) {
    if (self[talk] == -1 && !(place_meeting(self[x], self[y], game_idx::obj_hero) > 0.5)) self[talk] = 0;
    // The rule of this room that retires the remark; the step goes on after it.
    const lwl::Value r = self[room];
    if (global[gear][kC4] == 1 && r == game_idx::rm_planet_1) instance_destroy();
    else if (global[species_got][kGiantChicken] == 1 && r == game_idx::rm_planet_5) instance_destroy();
    else if (global[species_got][kSpider] == 1 && r == game_idx::rm_planet_3 && self[num] == 10) instance_destroy();
    else if (global[species_got][kRockMonster] == 1 && r == game_idx::rm_planet_3 && self[num] == 11)
        instance_destroy();
    if (self[talk] == 0 && self[talk_count] - 2 < -1e-10 && place_meeting(self[x], self[y], game_idx::obj_hero) > 0.5) {
        lwl::Target(game_idx::obj_control)[text] = self[num];
        self[talk] = 1;
        self[talk_count] += 1;
    }
}
