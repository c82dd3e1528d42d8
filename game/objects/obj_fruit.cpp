// Fruit of the Fruit Tree: hangs until the hero, a fan's wind or another
// fruit moves it; from then on (`active`) it falls when nothing is under it
// and rolls away from the hero and other fruit, turning as it rolls.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(image_direction);
LWL_VAR(active);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(hspeed);
LWL_VAR(vspeed);
LWL_VAR(gravity);
LWL_VAR(gravity_direction);
LWL_VAR(friction);
LWL_VAR(image_index);
LWL_FUNC(instance_exists);
LWL_FUNC(place_meeting);
LWL_FUNC(place_free);
LWL_FUNC(event_user);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC_AS(abs_, "abs");

namespace {
// Rolls 8 pixels away from `object` touching one side when the other is free.
// Answers whether it moved; `before` runs just before a move.
template <class Before>
bool RollAway(lwl::Instance self, int32_t object, Before before) {
    if (place_meeting(self[x] - 5, self[y], object) > 0.5 && place_free(self[x] + 5, self[y]) > 0.5) {
        before();
        self[x] += 8;
        self[image_direction] -= 8;
        return true;
    }
    if (place_meeting(self[x] + 5, self[y], object) > 0.5 && place_free(self[x] - 5, self[y]) > 0.5) {
        before();
        self[x] -= 8;
        self[image_direction] += 8;
        return true;
    }
    return false;
}
}  // namespace

LWL_OBJECT_EVENT(obj_fruit, Create, 0) {
    self[image_direction] = 0;
    self[active] = 0;
}

LWL_OBJECT_EVENT(obj_fruit, Step, 0) {
    if (instance_exists(game_idx::obj_fan) > 0.5) {
        lwl::Target fan(game_idx::obj_fan);
        if (fan[x] < self[x] && fan[x] > self[x] - 128 && abs_(fan[y] - self[y]) < 32 && fan[image_index] == 1) {
            self[active] = 1;
            self[x] += 2;
            self[image_direction] -= 2;
        } else if (fan[x] > self[x] && fan[x] < self[x] + 128 && abs_(fan[y] - self[y]) < 32 &&
                   fan[image_index] == 0) {
            self[active] = 1;
            self[x] -= 2;
            self[image_direction] += 2;
        }
    }
    event_user(0);
    if (self[active] == 1 && place_free(self[x], self[y] + 1) > 0.5) {
        self[gravity_direction] = 270;
        self[gravity] = 0.9;
        self[friction] = 0;
    }
}

LWL_OBJECT_EVENT(obj_fruit, Other, 10) {
    RollAway(self, game_idx::obj_hero, [&] { self[active] = 1; });
}

LWL_OBJECT_EVENT(obj_fruit, Collision, 65) {
    self[active] = 1;
    RollAway(self, game_idx::obj_fruit, [] {});
}

LWL_OBJECT_EVENT(obj_fruit, Collision, 9) {
    self[vspeed] = 0;
    self[hspeed] = 0;
    self[gravity] = 0;
}

LWL_OBJECT_EVENT(obj_fruit, Collision, 0) {
    self[gravity_direction] = 270;
    self[gravity] = 0.5;
    self[active] = 1;
    event_user(0);
}

LWL_OBJECT_EVENT(obj_fruit, Draw, 0) {
    draw_sprite_ext(game_idx::spr_fruit, 0, self[x], self[y], 1, 1, self[image_direction], 16777215, 1);
}
