// obj_puzzle: a wind blower that blows to the left. While the hero is within
// reach of the view it sends a wind streak left every step and pushes a hero
// standing in front of it (left of it, within 16 px above and 64 px below its
// origin, closer than 144 px) back to the left: 6 px a step up close, then
// 16 / (3 (d - 112)) px beyond 112 px, never more than 6 px a step, since
// that fall-off grows without bound just past 112 px.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(speed);
LWL_VAR(image_angle);
LWL_VAR(direction);
LWL_VAR(alarm);

LWL_FUNC(scr_far_from_player);
LWL_FUNC(distance_to_object);
LWL_FUNC(instance_create);
LWL_FUNC(instance_exists);
LWL_FUNC_AS(random_, "random");
LWL_FUNC_AS(abs_, "abs");
LWL_FUNC_AS(min_, "min");

LWL_OBJECT_EVENT(obj_puzzle, Step, 1) {
    if (scr_far_from_player(200) > 0.5) return;
    const lwl::Value d = distance_to_object(game_idx::obj_hero);
    if (d < 144 && instance_exists(game_idx::obj_hero) > 0.5) {
        const lwl::Target hero(game_idx::obj_hero);
        if (self[y] - 16 < hero[y] && hero[y] < self[y] + 64 && hero[x] < self[x]) {
            if (d - 112 > 1e-10) hero[x] -= min_(6, abs_(32 / (112 - d) / 6));
            else hero[x] -= 6;
        }
    }
    const lwl::Value r = random_(46);
    const lwl::Value streak = instance_create(self[x], self[y] + 1 + r, game_idx::obj_wind);
    const lwl::Target wind(streak);
    wind[x] += 21;
    wind[speed] = 20;
    wind[image_angle] = 90;
    wind[direction] = 180;
    wind[alarm][0] = 8;
}
