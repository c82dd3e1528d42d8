// scr_far_from_player(margin): 1 when the calling instance lies outside the
// area view 0 shows around the hero, widened by the margin on each side;
// 0 when it is within it (the edge included) or there is no hero. Measured
// from the hero, not from where the view stands.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(view_wview);
LWL_VAR(view_hview);

LWL_FUNC(instance_exists);
LWL_FUNC_AS(abs_, "abs");

LWL_SCRIPT(scr_far_from_player) {
    if (!(instance_exists(game_idx::obj_hero) > 0.5)) return 0;
    lwl::Target hero(game_idx::obj_hero);
    const lwl::Value margin = args[0];
    if (abs_(self[x] - hero[x]) > self[view_wview][0] / 2 + margin) return 1;
    if (abs_(self[y] - hero[y]) > self[view_hview][0] / 2 + margin) return 1;
    return 0;
}
