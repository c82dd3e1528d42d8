// obj_fan: the Electric Fan. It falls to the ground, faces the way the hero
// faced (frame 1 blows right, 0 left), sends a wind streak every step and hums
// while the hero is near. Rafts, crates and others read its x, y and frame.
#include "game/indices.h"
#include "world/game_api.h"

// Keeps its blowing direction in image_index, chosen once in Create and frozen there by a zero
// image_speed. Step uses that frame to aim each new streak, then starts or stops the looping hum
// by the hero's distance. The hum is addressed by its sound, not by a handle, so all fans share
// it.
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(speed);
LWL_VAR(direction);
LWL_VAR(hspeed);
LWL_VAR(vspeed);
LWL_VAR(gravity);
LWL_VAR(gravity_direction);
LWL_VAR(image_index);
LWL_VAR(image_speed);
LWL_VAR(image_angle);
LWL_VAR(sprite_index);
LWL_VAR(alarm);
LWL_VAR(view_wview);
LWL_VAR(view_hview);
LWL_VAR(fx_volume);

LWL_FUNC(instance_destroy);
LWL_FUNC(instance_create);
LWL_FUNC(instance_exists);
LWL_FUNC(distance_to_object);
LWL_FUNC_AS(random_, "random");
LWL_FUNC_AS(abs_, "abs");
LWL_FUNC(audio_play_sound_2);
LWL_FUNC(audio_is_playing_2);
LWL_FUNC(audio_stop_sound_2);

namespace {

void StopHum() { audio_stop_sound_2(game_idx::snd_fan, "snd_fan"); }

}  // namespace

LWL_OBJECT_EVENT(obj_fan, Create, 0) {
    self[gravity_direction] = 270;
    self[gravity] = 0.5;
    if (instance_exists(game_idx::obj_hero) > 0.5 &&
        lwl::Target(game_idx::obj_hero)[sprite_index] == game_idx::spr_hero_right)
        self[image_index] = 1;
    self[image_speed] = 0;
    if (global[fx_volume] > 0) audio_play_sound_2(game_idx::snd_fan, 1, true, "snd_fan");
}

LWL_OBJECT_EVENT(obj_fan, Step, 0) {
    // Drawn before the hero test, so a random number is used up even in steps that make no streak.
    // It places the streak 1 to 8 pixels below the fan's y.
    const lwl::Value r = random_(7);
    if (!(instance_exists(game_idx::obj_hero) > 0.5)) return;
    const lwl::Target hero(game_idx::obj_hero);
    if (hero[x] > self[x] - self[view_wview][0] + 100 || abs_(hero[y] - self[y]) < self[view_hview][0] + 100) {
        const lwl::Target wind(instance_create(self[x], self[y] + 1 + r, game_idx::obj_wind));
        if (self[image_index] == 0) {
            wind[x] += 16;
            wind[speed] = 10;
            wind[image_angle] = 90;
            wind[direction] = 180;
        } else {
            wind[speed] = 10;
            wind[image_angle] = -90;
        }
        // At speed 10, 20 steps carry a streak about 200 pixels before its alarm runs.
        wind[alarm][0] = 20;
    }
    const bool humming = audio_is_playing_2(game_idx::snd_fan, "snd_fan") > 0.5;
    // Above 200 the hum stops, below 200 it starts, and at exactly 200 it stays as it is.
    if (humming && distance_to_object(game_idx::obj_hero) > 200) {
        StopHum();
        return;
    }
    if (global[fx_volume] > 0 && !humming && distance_to_object(game_idx::obj_hero) < 200)
        audio_play_sound_2(game_idx::snd_fan, 1, true, "snd_fan");
}

LWL_OBJECT_EVENT(obj_fan, Destroy, 0) { StopHum(); }

// Destroy does not run when a room ends, so the looping sound needs this stop too.
LWL_OBJECT_EVENT(obj_fan, Other, 5) { StopHum(); }

// Destroying the fan runs its Destroy event, which ends the hum.
LWL_OBJECT_EVENT(obj_fan, Collision, 73) { instance_destroy(); }

LWL_OBJECT_EVENT(obj_fan, Collision, 12) { instance_destroy(); }

LWL_OBJECT_EVENT(obj_fan, Collision, 10) { instance_destroy(); }

LWL_OBJECT_EVENT(obj_fan, Collision, 9) {
    self[vspeed] = 0;
    self[hspeed] = 0;
    // Gravity is set only in Create, so it stays off after the first contact.
    self[gravity] = 0;
}
