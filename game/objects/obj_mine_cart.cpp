// The mine cart: pushed half a pixel a step by a fan blowing toward it within
// 200 pixels and pulled by the Electric Magnet of a hero facing it; carries a
// hero standing on it; object 55 stops it. `loop` runs its rolling sound:
// 0 silent, 1 set moving, 2 playing. Room End stops the sound, so it never
// outlives the room.
#include "game/indices.h"
#include "world/game_api.h"
#include "world_links.h"

LWL_VAR(loop);
LWL_VAR_AS(i_, "i");
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(xprevious);
LWL_VAR(image_index);
LWL_VAR(sprite_index);
LWL_VAR(equip);
LWL_VAR(fx_volume);
LWL_FUNC(instance_exists);
LWL_FUNC(place_meeting);
LWL_FUNC(distance_to_object);
LWL_FUNC(audio_play_sound_2);
LWL_FUNC(audio_stop_sound_2);
LWL_FUNC_AS(ceil_, "ceil");

namespace {
constexpr int kMagnet = 13;

bool Blocked(lwl::Instance self, double dx) {
    return place_meeting(self[x] + dx, self[y], game_idx::obj_hero) > 0.5;
}
void Roll(lwl::Instance self, double dx) {
    self[x] += dx;
    if (self[loop] == 0) self[loop] = 1;
}
}  // namespace

LWL_OBJECT_EVENT(obj_mine_cart, Create, 0) { self[loop] = 0; }

LWL_OBJECT_EVENT(obj_mine_cart, Step, 0) {
    if (instance_exists(game_idx::obj_fan) > 0.5) {
        lwl::Target fan(game_idx::obj_fan);
        if (fan[x] < self[x] && fan[image_index] == 1 && !Blocked(self, 2)) {
            if (distance_to_object(game_idx::obj_fan) < 200) Roll(self, 0.5);
        } else if (fan[x] > self[x] && fan[image_index] == 0 && !Blocked(self, -2)) {
            if (distance_to_object(game_idx::obj_fan) < 200) Roll(self, -0.5);
        }
    }
    if (global[equip] == kMagnet && instance_exists(game_idx::obj_hero) > 0.5) {
        double counter = 0;
        const bool held = world_links::HeldUse(counter);
        self[i_] = counter;
        if (held) {
            lwl::Target hero(game_idx::obj_hero);
            if (hero[x] < self[x] && hero[sprite_index] == game_idx::spr_hero_right && !Blocked(self, 2)) {
                if (distance_to_object(game_idx::obj_hero) < 200) Roll(self, -0.5);
            } else if (hero[x] > self[x] && hero[sprite_index] == game_idx::spr_hero_left && !Blocked(self, -2)) {
                if (distance_to_object(game_idx::obj_hero) < 200) Roll(self, 0.5);
            }
        }
    }
    if (self[x] != self[xprevious] && place_meeting(self[x], self[y] - 5, game_idx::obj_hero) > 0.5 &&
        !(place_meeting(self[x], self[y], game_idx::obj_cart_stop) > 0.5)) {
        lwl::Target hero(game_idx::obj_hero);
        hero[x] += self[x] - self[xprevious];
        hero[x] = ceil_(hero[x]);
    }
}

LWL_OBJECT_EVENT(obj_mine_cart, Collision, 55) { self[x] = self[xprevious]; }

LWL_OBJECT_EVENT(obj_mine_cart, Step, 2) {
    if (self[loop] == 1 && self[x] != self[xprevious]) {
        if (global[fx_volume] > 0) audio_play_sound_2(game_idx::snd_mine_cart, 1, true, "snd_mine_cart");
        self[loop] = 2;
    }
    if (self[loop] == 2 && self[x] == self[xprevious]) {
        if (global[fx_volume] > 0) audio_stop_sound_2(game_idx::snd_mine_cart, "snd_mine_cart");
        self[loop] = 0;
    }
}

// The rolling sound is looped: leaving the room while it plays stops it.
LWL_OBJECT_EVENT(obj_mine_cart, Other, 5) {
    if (self[loop] == 2) audio_stop_sound_2(game_idx::snd_mine_cart, "snd_mine_cart");
    self[loop] = 0;
}
