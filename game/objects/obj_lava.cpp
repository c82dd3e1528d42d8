// obj_lava: a strip of lava, 32 px wide per unit of x scale. It kills the
// hero on contact (unless the Electric Shield is equipped), putting it back
// at the strip's own respawn point; a strip with an open top throws lava
// bubbles at random moments while the hero is near. Its animation stands
// still while the game is paused or a pop-up is shown.
#include "game/indices.h"
#include "../scripts/hero_kill.h"
#include "world/game_api.h"

LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(image_speed);
LWL_VAR(image_xscale);
LWL_VAR(alarm);
LWL_VAR(checkx);
LWL_VAR(checky);
LWL_VAR(pause);
LWL_VAR(show_pop);
LWL_VAR(equip);

LWL_FUNC(collision_line);
LWL_FUNC(place_free);
LWL_FUNC(place_meeting);
LWL_FUNC(instance_create);
LWL_FUNC(instance_exists);
LWL_FUNC_AS(random_, "random");
LWL_FUNC(draw_self);
LWL_FUNC(scr_far_from_player);

namespace {

constexpr int kShield = 7;
constexpr double kSpeed = 0.15;

// A flag of the first instance of an object, cut to a whole number; 0 when
// there is none.
bool FlagOf(int32_t object, const lwl::Var& var) {
    if (!(instance_exists(object) > 0.5)) return false;
    return lwl::Target(object)[var].get().int32() > 0;
}

}  // namespace

LWL_OBJECT_EVENT(obj_lava, Create, 0) {
    self[image_speed] = kSpeed;
    if (collision_line(self[x], self[y] - 4, self[x] + 32 * self[image_xscale], self[y] - 4, game_idx::obj_lava, false,
                       true) < 1 &&
        place_free(self[x], self[y] - 4) > 0.5)
        self[alarm][0] = random_(90);
}

LWL_OBJECT_EVENT(obj_lava, Alarm, 0) {
    if (!(scr_far_from_player(100) > 0.5))
        instance_create(self[x] + random_(32) * self[image_xscale], self[y], game_idx::obj_lava_bubble);
    self[alarm][0] = random_(90);
}

LWL_OBJECT_EVENT(obj_lava, Step, 0) {
    if (FlagOf(game_idx::obj_pause, pause) || FlagOf(game_idx::obj_control, show_pop)) self[image_speed] = 0;
    else self[image_speed] = kSpeed;
    if (global[equip] != kShield && place_meeting(self[x], self[y], game_idx::obj_hero) > 0.5)
        HeroKill(self[checkx], self[checky], true);
}

// Drawn again over the frame (the engine draws the sprite in the draw phase too).
LWL_OBJECT_EVENT(obj_lava, Draw, 73) { draw_self(); }
