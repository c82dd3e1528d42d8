// obj_hero: the player character of the planet rooms. Create builds its record
// and the Jetpack's exhaust; the alarms end its timers; the begin step reads
// the use, jump and Jetpack controls; the step sets gravity from what lies
// around the hero and walks it; the end step runs the exhaust, the fire
// crackle and the tools locked under water. Touching ground stops it, water
// makes it swim. User events 0 to 5 walk, jump and fly; room end frees the
// exhaust; the draw event tints the hero with its suit and draws the held tool.
// Contacts: species and the great tree are discovered by the interact
// control, the ship is boarded by its release, a closed door stops the hero,
// tools and space acorns are picked up and saved at once.
// Tools: user event 6 uses the equipped tool and 7 marks it held; Draw End
// shows where a placed tool would go.
#include <cmath>

#include "game/indices.h"
#include "../scripts/hero_kill.h"
#include "../scripts/os_type.h"
#include "world/game_api.h"
#include "world/game_with.h"
#include "gate_solids.h"
#include "hero_ground.h"
#include "with_each.h"

// Hero instance variables.
LWL_VAR(species_find);
LWL_VAR(species_name);
LWL_VAR(shoff);
LWL_VAR(bubble);
LWL_VAR(swimming);
LWL_VAR(extra_jump);
LWL_VAR(fat_lip_collide);
LWL_VAR(using_tool);
LWL_VAR(can_shoot_laser);
LWL_VAR(was_going_up);
LWL_VAR(was_going_down);
LWL_VAR(pt_spark);
LWL_VAR(pt_tp_spark);
LWL_VAR(em_spark);
LWL_VAR_AS(using_, "using");
LWL_VAR(cur_gp);
LWL_VAR_AS(i_, "i");
LWL_VAR(text);
LWL_VAR_AS(is_, "is");
// Variables of the instances touched.
LWL_VAR(species);
LWL_VAR(name);
LWL_VAR(interactable);
LWL_VAR(checkx);
LWL_VAR(checky);
LWL_VAR(tool);
LWL_VAR(cur_planet);
LWL_VAR(acorn_id);
LWL_VAR(lock);
LWL_VAR(show_pop);
LWL_VAR(show_title);
LWL_VAR(show_body);
LWL_VAR(gear_menu);
// Built-in instance variables.
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(xprevious);
LWL_VAR(yprevious);
LWL_VAR(hspeed);
LWL_VAR(vspeed);
LWL_VAR(speed);
LWL_VAR(direction);
LWL_VAR(gravity);
LWL_VAR(gravity_direction);
LWL_VAR(friction);
LWL_VAR(sprite_index);
LWL_VAR(image_index);
LWL_VAR(image_speed);
LWL_VAR(image_xscale);
LWL_VAR(bbox_left);
LWL_VAR(bbox_right);
LWL_VAR(bbox_bottom);
LWL_VAR(image_yscale);
LWL_VAR(image_alpha);
LWL_VAR(mask_index);
LWL_VAR(solid);
LWL_VAR(id);
LWL_VAR(alarm);
// Game globals.
LWL_VAR(equip);
LWL_VAR(gear);
LWL_VAR(species_got);
LWL_VAR(profile);
LWL_VAR(fx_volume);
LWL_VAR(gamepad_go);
LWL_VAR(gamepad_devices);
LWL_VAR(gp);
LWL_VAR(touch_cons);
LWL_VAR(hero_color);
LWL_VAR(key_use);
LWL_VAR(gp_face1_2);
LWL_VAR(gp_face2_2);
LWL_VAR(gp_padu_2);
LWL_VAR(gp_padd_2);
LWL_VAR(gp_padl_2);
LWL_VAR(gp_padr_2);
LWL_VAR(gp_axislh_2);
LWL_VAR(gp_axisrh_2);
LWL_VAR(gp_axislv_2);
LWL_VAR(gp_face3_2);
LWL_VAR(key_interact);
LWL_VAR(total_tools);
LWL_VAR(str_tool_name);
LWL_VAR(str_tool_info);
LWL_VAR(achorn);
LWL_VAR(total_acorns);

LWL_FUNC(draw_texture_flush);
LWL_FUNC(draw_sprite);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC(part_system_create);
LWL_FUNC(part_system_position);
LWL_FUNC(part_system_depth);
LWL_FUNC(part_system_destroy);
LWL_FUNC(part_type_create);
LWL_FUNC(part_type_sprite);
LWL_FUNC(part_type_speed);
LWL_FUNC(part_type_direction);
LWL_FUNC(part_type_orientation);
LWL_FUNC(part_type_size);
LWL_FUNC(part_type_life);
LWL_FUNC(part_type_gravity);
LWL_FUNC(part_emitter_create);
LWL_FUNC(part_emitter_region);
LWL_FUNC(part_emitter_stream);
LWL_FUNC(part_emitter_clear);
LWL_FUNC(place_meeting);
LWL_FUNC(place_free);
LWL_FUNC(collision_point);
LWL_FUNC(distance_to_object);
LWL_FUNC(move_contact_solid);
LWL_FUNC(instance_create);
LWL_FUNC(instance_exists);
LWL_FUNC(instance_nearest);
LWL_FUNC(event_user);
LWL_FUNC(gamepad_set_vibration);
LWL_FUNC(choose);
LWL_FUNC_AS(abs_, "abs");
LWL_FUNC_AS(floor_, "floor");
LWL_FUNC_AS(string_, "string");
LWL_FUNC(open_savefile);
LWL_FUNC(ini_write_real2);
LWL_FUNC(close_savefile);
LWL_FUNC(audio_play_sound_2);
LWL_FUNC(audio_is_playing_2);
LWL_FUNC(audio_stop_sound_2);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(gamepad_axis_value_2);
LWL_FUNC(gamepad_button_check_2);
LWL_FUNC(gamepad_button_check_pressed_2);
LWL_FUNC(gamepad_button_check_released_2);
LWL_FUNC(keyboard_check_2);
LWL_FUNC(keyboard_check_pressed_2);
LWL_FUNC(keyboard_check_released_2);
LWL_FUNC(virtual_key_check);
LWL_FUNC(virtual_key_check_pressed);
LWL_FUNC(virtual_key_check_released);
LWL_FUNC(scr_use_keys_down);
LWL_FUNC(scr_right_click);
LWL_FUNC(scr_set_current_gamepad);
LWL_FUNC(is_array);
LWL_FUNC(max);
LWL_FUNC(room_goto);
LWL_FUNC(instance_destroy);
LWL_FUNC(device_mouse_check_button_pressed);
LWL_FUNC(device_mouse_check_button_released);
LWL_FUNC(scr_pause_game);
LWL_FUNC(collision_line);
LWL_FUNC(collision_rectangle);
LWL_FUNC(instance_number);

namespace {

using game_idx::obj_water;

constexpr int kMask = 2, kShield = 7, kCloak = 5, kJetpack = 6, kBoots = 10, kShrink = 11;
// The tools that cannot be used under water, in the order they are locked and given back.
constexpr int kWaterLocked[7] = {6, 0, 11, 12, 17, 8, 16};
constexpr double kWhite = 16777215;

bool Android() { return game_scripts::OsType() == 4; }
bool OnMac() { return game_scripts::OsType() == 1; }
bool Key(int desktop, int android) { return keyboard_check_2(-1, Android() ? android : desktop) > 0.5; }
bool Held(int code) { return keyboard_check_2(-1, code) > 0.5; }
bool Released(int desktop, int android) { return keyboard_check_released_2(-1, Android() ? android : desktop) > 0.5; }
// Touch keys count while touch_cons, cut to a whole number, is above 0.
bool TouchOn(lwl::Globals global) { return global[touch_cons].get().int32() > 0; }
bool Flag(const lwl::Value& v) { return v.int32() > 0; }
bool Pad(int32_t slot, const lwl::Value& button) { return gamepad_button_check_2(slot, button) > 0.5; }
lwl::Value Axis(int32_t slot, const lwl::Value& axis) { return gamepad_axis_value_2(slot, axis); }
bool EffectsOn(lwl::Globals global) { return global[fx_volume] > 0; }
// Pads are read once the input-mode object has laid out their buttons and
// axes (the layout arrays exist); before that a pad counts as idle.
bool PadsLaidOut(lwl::Globals global) { return is_array(global[gp_face1_2]) > 0.5; }
bool PadsReadable(lwl::Globals global) { return gamepad_is_supported_2() > 0.5 && PadsLaidOut(global); }

// Key codes (desktop, Android).
constexpr int kUp = 38, kDown = 40, kRight = 39, kLeft = 37;
constexpr int kW[2] = {87, 51}, kS[2] = {83, 47}, kKp8[2] = {104, 152}, kKp2[2] = {98, 146}, kKp9[2] = {105, 153};
constexpr int kD[2] = {68, 32}, kA[2] = {65, 29}, kKp6[2] = {102, 150}, kKp4[2] = {100, 148};

// The Jetpack does nothing while the nearest elevator goes down.
bool ElevatorDescending(lwl::Instance self) {
    if (!(instance_exists(game_idx::obj_elevader) > 0.5)) return false;
    const lwl::Value nearest = instance_nearest(self[x], self[y], game_idx::obj_elevader);
    if (nearest < 1) return false;
    return lwl::Target(nearest)[vspeed] == 5;
}

// Rising wind under the hero lifts it: every levitation-pad streak
// (direction 90) less than 8 pixels away, measured from the streak, whose
// columns meet his box's. Wind rising only beside him does not: it lifted
// a hero standing beside a pad under a ledge into the ledge's underside and
// held him there in the air. It lifts him 2 pixels a step, or by what room
// there is above him (as the Jetpack rises): lifted into a ceiling or a
// ledge's underside the step's solid contact would put him back where the
// step began, undoing his walk, so that under a ceiling in the wind he
// could not walk out.
void WindLift(lwl::Instance self) {
    const int rise = place_free(self[x], self[y] - 2) > 0.5 ? -2 : place_free(self[x], self[y] - 1) > 0.5 ? -1 : 0;
    game_objects::WithEach("lwl_Object_obj_hero_Step_0", self, game_idx::obj_wind, [&](lwl::Instance wind) {
        if (wind[direction] == 90 && distance_to_object(self[id]) < 8 && wind[bbox_right] >= self[bbox_left] &&
            wind[bbox_left] <= self[bbox_right]) {
            self[gravity] = 0;
            self[vspeed] = rise;
            self[extra_jump] = 1;
        }
    });
}

// A walking step of user events 0 (sign 1) and 1 (sign -1).
void Walk(lwl::Instance self, lwl::Globals global, int sign, int facing) {
    if (global[equip] == kBoots) {
        self[image_speed] = 1;
        if (place_free(self[x] + 15 * sign, self[y]) > 0.5) self[x] += 15 * sign;
        else if (place_free(self[x] + 5 * sign, self[y]) > 0.5) self[x] += 5 * sign;
    } else {
        self[image_speed] = 0.25;
        if (place_free(self[x] + 5 * sign, self[y]) > 0.5) self[x] += 5 * sign;
    }
    self[sprite_index] = facing;
}

bool RightInput(lwl::Globals global) {
    return (TouchOn(global) && virtual_key_check(1) > 0.5) || Held(kRight) || Key(kD[0], kD[1]) ||
           Key(kKp6[0], kKp6[1]);
}
bool LeftInput(lwl::Globals global) {
    return (TouchOn(global) && virtual_key_check(0) > 0.5) || Held(kLeft) || Key(kA[0], kA[1]) ||
           Key(kKp4[0], kKp4[1]);
}

// No sideways input and not in water: the hero shows its standing frame.
bool Standing(lwl::Instance self, lwl::Globals global) {
    if (global[equip] == kJetpack) return true;
    if (PadsReadable(global)) {
        const int32_t pad = self[cur_gp].get().int32();
        if (!(abs_(Axis(pad, global[gp_axislh_2][pad])) < 0.35)) return false;
        if (OnMac() && !(abs_(Axis(pad, global[gp_axisrh_2][pad])) < 0.35)) return false;
        if (Pad(pad, global[gp_padl_2][pad]) || Pad(pad, global[gp_padr_2][pad])) return false;
    }
    if (global[touch_cons] > 0.5 && (virtual_key_check(0) > 0.5 || virtual_key_check(1) > 0.5)) return false;
    if (Held(kLeft) || Held(kRight) || Key(kD[0], kD[1]) || Key(kKp6[0], kKp6[1]) || Key(kKp4[0], kKp4[1]) ||
        Key(kA[0], kA[1]))
        return false;
    return !(place_meeting(self[x], self[y], obj_water) > 0.5);
}

void TextOnControl(int remark) { lwl::Target(game_idx::obj_control)[text] = remark; }

}  // namespace

LWL_OBJECT_EVENT(obj_hero, Create, 0) {
    self[species_find] = 0;
    self[species_name] = "";
    // Sprite 42's texture goes back to the card at once after the flush.
    draw_texture_flush();
    draw_sprite(42, 0, 0, 0);
    self[shoff] = 0;
    self[bubble] = 0;
    self[swimming] = 0;
    self[extra_jump] = 0;
    self[fat_lip_collide] = global[species_got][8] > 0.5 ? 0 : 1;
    self[using_tool] = 0;
    self[can_shoot_laser] = 1;
    self[was_going_up] = 0;
    self[was_going_down] = 0;
    self[pt_spark] = part_system_create();
    part_system_position(self[pt_spark], self[x], self[y]);
    part_system_depth(self[pt_spark], 1);
    self[pt_tp_spark] = part_type_create();
    part_type_sprite(self[pt_tp_spark], 33, false, false, false);
    part_type_speed(self[pt_tp_spark], 3, 4, -0.4, -0.1);
    part_type_direction(self[pt_tp_spark], 270, 270, 0, 0);
    part_type_orientation(self[pt_tp_spark], 0, 360, 1, 1, true);
    part_type_size(self[pt_tp_spark], 1, 1, -0.1, 0.1);
    part_type_life(self[pt_tp_spark], 2, 5);
    part_type_gravity(self[pt_tp_spark], 0.001, 270);
    self[em_spark] = part_emitter_create(self[pt_spark]);
    part_emitter_region(self[pt_spark], self[em_spark], 0, 0, 0, 0, 3, 1);
    self[using_] = 0;
    self[cur_gp] = 0;
}

LWL_OBJECT_EVENT(obj_hero, Alarm, 0) {
    self[species_find] = 0;
    if (global[species_got][0] == 38) {
        open_savefile(lwl::Value("Voidtrekker_Save_") + string_(global[profile]));
        ini_write_real2("species", "JobDone", 1);
        close_savefile(1);
        TextOnControl(7);
    }
}

LWL_OBJECT_EVENT(obj_hero, Alarm, 1) { self[shoff] = 0; }

LWL_OBJECT_EVENT(obj_hero, Alarm, 2) {
    if (global[equip] == kMask && place_meeting(self[x], self[y], obj_water) > 0.5) {
        instance_create(self[x] + 8, self[y], game_idx::obj_bubble);
        self[alarm][2] = 20;
        if (EffectsOn(global)) audio_play_sound_2(game_idx::snd_bubble, 1, false, "snd_bubble");
    } else {
        self[bubble] = 0;
    }
}

LWL_OBJECT_EVENT(obj_hero, Alarm, 3) { TextOnControl(9); }

LWL_OBJECT_EVENT(obj_hero, Alarm, 4) { self[using_] = 0; }

LWL_OBJECT_EVENT(obj_hero, Alarm, 5) {
    if (global[gamepad_go] > 0.5 && PadsLaidOut(global)) {
        for (self[i_] = 0; self[i_] < global[gamepad_devices]; self[i_] += 1) gamepad_set_vibration(self[i_], 0, 0);
    }
}

LWL_OBJECT_EVENT(obj_hero, Alarm, 6) { TextOnControl(12); }

LWL_OBJECT_EVENT(obj_hero, Alarm, 7) { self[can_shoot_laser] = 1; }

// Begin step: water flag, use, jump and Jetpack controls.
LWL_OBJECT_EVENT(obj_hero, Step, 1) {
    self[swimming] = place_meeting(self[x], self[y], obj_water) > 0.5 ? 1 : 0;
    self[using_tool] = 0;
    // A slot loop runs while the slot is below gamepad_devices.
    auto inSlots = [&](int32_t i) { return global[gamepad_devices] > i; };
    if (PadsReadable(global)) {
        for (int32_t i = 0; inSlots(i); ++i) {
            if (Pad(i, global[gp_face2_2][i])) event_user(7);
            if (gamepad_button_check_pressed_2(i, global[gp_face2_2][i]) > 0.5) event_user(6);
        }
    }
    if (scr_use_keys_down(0) > 0.5) event_user(7);
    if ((TouchOn(global) && virtual_key_check_pressed(4) > 0.5) ||
        keyboard_check_pressed_2(-1, global[key_use][0]) > 0.5 ||
        keyboard_check_pressed_2(-1, Android() ? kKp9[1] : kKp9[0]) > 0.5 ||
        (global[touch_cons] == 0 && scr_right_click(1) > 0.5))
        event_user(6);

    if (global[gamepad_go] > 0.5 && PadsLaidOut(global)) {
        for (int32_t i = 0; inSlots(i); ++i) {
            if (Pad(i, global[gp_face1_2][i]) || (global[equip] == kJetpack && Pad(i, global[gp_padu_2][i]))) {
                self[was_going_up] = 1;
                event_user(2);
                break;
            }
            if (global[equip] == kJetpack && Axis(i, global[gp_axislv_2][i]) < -0.5) {
                self[was_going_up] = 1;
                event_user(2);
                break;
            }
            if (global[equip] == kJetpack &&
                ((Flag(self[was_going_up]) && Axis(i, global[gp_axislv_2][i]) > -0.25) ||
                 gamepad_button_check_released_2(i, global[gp_face1_2][i]) > 0.5 ||
                 gamepad_button_check_released_2(i, global[gp_padu_2][i]) > 0.5)) {
                self[was_going_up] = 0;
                event_user(3);
            }
        }
    }

    if ((TouchOn(global) && virtual_key_check(2) > 0.5) || Held(kUp) || Key(kW[0], kW[1]) || Key(kKp8[0], kKp8[1])) {
        event_user(2);
    } else if (global[equip] == kJetpack &&
               ((TouchOn(global) && virtual_key_check_released(2) > 0.5) || Released(kUp, kUp) ||
                Released(kW[0], kW[1]) || Released(kKp8[0], kKp8[1]))) {
        event_user(3);
    }

    if (global[equip] == kJetpack) {
        if (PadsReadable(global)) {
            for (int32_t i = 0; inSlots(i); ++i) {
                if (Pad(i, global[gp_face2_2][i]) || Pad(i, global[gp_padd_2][i])) {
                    self[was_going_down] = 1;
                    event_user(4);
                    break;
                }
                if (Axis(i, global[gp_axislv_2][i]) > 0.5) {
                    self[was_going_down] = 1;
                    event_user(4);
                    break;
                }
                if (gamepad_button_check_released_2(i, global[gp_face2_2][i]) > 0.5 ||
                    (Flag(self[was_going_down]) && Axis(i, global[gp_axislv_2][i]) < 0.25) ||
                    gamepad_button_check_released_2(i, global[gp_padd_2][i]) > 0.5) {
                    self[was_going_down] = 0;
                    event_user(5);
                }
            }
        }
        if ((TouchOn(global) && virtual_key_check(3) > 0.5) || Held(kDown) || Key(kS[0], kS[1]) ||
            Key(kKp2[0], kKp2[1])) {
            event_user(4);
        } else if ((TouchOn(global) && virtual_key_check_released(3) > 0.5) || Released(kDown, kDown) ||
                   Released(kS[0], kS[1]) || Released(kKp2[0], kKp2[1])) {
            event_user(5);
        }
    }
}

// Step: gravity from the surroundings, wind lift, standing frame, the
// Shrinking Device's scale undone, then walking.
LWL_OBJECT_EVENT(obj_hero, Step, 0) {
    WindLift(self);

    if (global[equip] == kJetpack) {
        self[gravity] = 0;
    } else if (place_free(self[x], self[y] + 1) > 0.5 &&
               collision_point(self[x], self[y] + 8, obj_water, false, true) < 1) {
        self[gravity_direction] = 270;
        self[gravity] = 0.9;
        self[friction] = 0;
    } else if (self[gravity_direction] != 90 && !(place_free(self[x], self[y] + 1) > 0.5)) {
        self[gravity_direction] = 270;
        self[gravity] = 0;
        self[friction] = 0;
        if (self[vspeed] > 9) self[vspeed] = 9;
    } else if (global[equip] != kMask && !(place_free(self[x], self[y] - 1) > 0.5)) {
        self[gravity_direction] = 270;
        self[gravity] = 0;
        self[friction] = 0;
        if (self[vspeed] > 5) self[vspeed] = 5;
    }

    if (Standing(self, global)) {
        self[image_speed] = 0;
        self[image_index] = 0;
    }

    if (global[equip] != kShrink && self[image_xscale] != 1) {
        self[image_xscale] = 1;
        self[image_yscale] = 1;
        self[y] = self[y] - 15;
        // The full-size box reaches up to 8 pixels further right than the
        // small one: where that meets a solid (a shut door), he stands back
        // left to the nearest free place, so he never grows into it.
        if (!(place_free(self[x], self[y]) > 0.5)) {
            for (int back = 1; back <= 9; ++back) {
                if (place_free(self[x] - back, self[y]) > 0.5) {
                    self[x] = self[x] - back;
                    break;
                }
            }
        }
    }

    if (RightInput(global)) event_user(0);
    else if (LeftInput(global)) event_user(1);

    if (PadsReadable(global)) {
        for (int32_t d = 0; global[gamepad_devices] > d; ++d) {
            const bool right = Pad(d, global[gp_padr_2][d]) || Axis(d, global[gp_axislh_2][d]) > 0.35 ||
                               (OnMac() && Axis(d, global[gp_axisrh_2][d]) > 0.35);
            const bool left = !right && (Pad(d, global[gp_padl_2][d]) || Axis(d, global[gp_axislh_2][d]) < -0.35 ||
                                         (OnMac() && Axis(d, global[gp_axisrh_2][d]) < -0.35));
            if (!right && !left) continue;
            event_user(right ? 0 : 1);
            self[cur_gp] = d;
            if (global[gp] != d) scr_set_current_gamepad(d);
            return;
        }
    }

    WindLift(self);
}


// End step: landing on an elevator, a mine cart or a conveyor block, riding
// a conveyor block and kept out of the solids (hero_ground.h), Jetpack exhaust and sound, fire crackle,
// tools locked under water.
LWL_OBJECT_EVENT(obj_hero, Step, 2) {
    hero_ground::LandOnMovingBlocks(self);
    hero_ground::RideConveyors(self);
    hero_ground::KeepOutOfSolids(self);
    if (global[equip] == kJetpack) {
        if (self[sprite_index] == game_idx::spr_hero_left)
            part_system_position(self[pt_spark], self[x] + 14, self[y] + 13);
        else if (self[sprite_index] == game_idx::spr_hero_right)
            part_system_position(self[pt_spark], self[x] + 1, self[y] + 13);
        part_emitter_stream(self[pt_spark], self[em_spark], self[pt_tp_spark], 10);
        if (EffectsOn(global) && !(audio_is_playing_2(game_idx::snd_jetpack, "snd_jetpack") > 0.5))
            audio_play_sound_2(game_idx::snd_jetpack, 1, true, "snd_jetpack");
    } else {
        part_emitter_clear(self[pt_spark], self[em_spark]);
        audio_stop_sound_2(game_idx::snd_jetpack, "snd_jetpack");
    }

    if (EffectsOn(global)) {
        const lwl::Value near = distance_to_object(game_idx::obj_fire);
        const bool playing = audio_is_playing_2(game_idx::snd_fire, "snd_fire") > 0.5;
        if (near < 200 && !playing) audio_play_sound_2(game_idx::snd_fire, 1, true, "snd_fire");
        else if (near > 200 && playing) audio_stop_sound_2(game_idx::snd_fire, "snd_fire");
    }

    bool locked = false;
    for (int t : kWaterLocked) locked = locked || global[equip] == t;
    if (locked && place_meeting(self[x], self[y] - 5, obj_water) > 0.5) global[equip] = -1;
    if (!(place_meeting(self[x], self[y], obj_water) > 0.5)) {
        for (int t : kWaterLocked)
            if (global[gear][t] == -1) global[gear][t] = 1;
    }
}

// Ground: the engine has put the hero back; bring it up to the solid along
// its motion, stop it and play the landing sound.
LWL_OBJECT_EVENT(obj_hero, Collision, 9) {
    if (!(other[solid] > 0.5)) return;
    move_contact_solid(self[direction], 8);
    if (self[vspeed] > -3 && self[vspeed] < 0 && place_meeting(self[x], self[y] - 8, other[id]) > 0.5)
        self[y] += 2;
    self[vspeed] = 0;
    self[hspeed] = 0;
    if (EffectsOn(global) && audio_is_playing_2(game_idx::snd_land, "snd_land") == 0)
        audio_play_sound_2(game_idx::snd_land, 1, false, "snd_land");
}

// Water: buoyant without the Oxygen Mask; with it the hero sinks slowly,
// swims up and down and breathes out bubbles. Seven tools are switched off.
LWL_OBJECT_EVENT(obj_hero, Collision, 10) {
    self[extra_jump] = 1;
    if (global[equip] != kMask) {
        self[gravity_direction] = 90;
        self[gravity] = 0.2;
        self[friction] = 0.1;
        if (self[vspeed] > 3) self[vspeed] = 3;
    } else {
        self[gravity_direction] = 270;
        self[gravity] = 0.2;
        self[friction] = 0.1;
        if (self[vspeed] > 2) self[vspeed] = 2;
        const bool touch = global[touch_cons].get().int32() >= 1;
        const bool pads = PadsReadable(global);
        for (int32_t i = 0; global[gamepad_devices] > i; ++i) {
            const bool down = (touch && virtual_key_check(3) > 0.5) || Held(kDown) || Key(kS[0], kS[1]) ||
                              Key(kKp2[0], kKp2[1]) ||
                              (pads && (Axis(i, global[gp_axislv_2][i]) > 0.35 || Pad(i, global[gp_padd_2][i]) ||
                                        Pad(i, global[gp_face2_2][i])));
            if (down && place_free(self[x], self[y] + 2) > 0.5) {
                self[vspeed] = 2;
                break;
            }
            const bool up = (touch && virtual_key_check(2) > 0.5) || Held(kUp) || Key(kW[0], kW[1]) ||
                            Key(kKp8[0], kKp8[1]) ||
                            (pads && (Axis(i, global[gp_axislv_2][i]) < -0.35 || Pad(i, global[gp_padu_2][i]) ||
                                      Pad(i, global[gp_face1_2][i])));
            if (up && collision_point(self[x], self[y] - 2, obj_water, false, true) > 0 &&
                place_free(self[x], self[y] - 2) > 0.5) {
                self[vspeed] = -2;
                break;
            }
        }
        if (self[bubble] == 0) {
            self[alarm][2] = 30;
            self[bubble] = 1;
        }
    }
    self[image_speed] = 0.3;
    for (int t : kWaterLocked)
        if (global[gear][t] == 1) global[gear][t] = -1;
}

LWL_OBJECT_EVENT(obj_hero, Other, 5) {
    part_system_destroy(self[pt_spark]);
    audio_stop_sound_2(game_idx::snd_jetpack, "snd_jetpack");
}

LWL_OBJECT_EVENT(obj_hero, Other, 10) { Walk(self, global, 1, game_idx::spr_hero_right); }

LWL_OBJECT_EVENT(obj_hero, Other, 11) { Walk(self, global, -1, game_idx::spr_hero_left); }

// Jump, or the Jetpack's rise; a held jump is boosted while the hero rises.
LWL_OBJECT_EVENT(obj_hero, Other, 12) {
    bool boost = true;
    if (global[equip] == kJetpack) {
        if (!ElevatorDescending(self)) {
            if (place_free(self[x], self[y] - 5) > 0.5) {
                self[vspeed] = -5;
                self[extra_jump] = 1;
                boost = false;
            } else if (place_free(self[x], self[y] - 2) > 0.5) {
                self[vspeed] = -2;
                self[extra_jump] = 1;
                boost = false;
            }
        }
    } else if (!(collision_point(self[x], self[y], obj_water, false, true) >= 1)) {
        if (!(place_free(self[x], self[y] + 1) > 0.5)) {
            self[vspeed] = -8;
            self[extra_jump] = 0;
            boost = false;
        } else if (collision_point(self[x], self[y] + 16, obj_water, false, true) > 1 &&
                   place_free(self[x], self[y] - 8) > 0.5) {
            self[vspeed] = -8;
            self[extra_jump] = 1;
            boost = false;
        }
    }
    if (boost && self[extra_jump] < 1 && self[vspeed] < 0) {
        self[vspeed] -= 1;
        self[extra_jump] += 0.125;
    }
}

LWL_OBJECT_EVENT(obj_hero, Other, 13) {
    if (self[vspeed] != 0 && global[equip] == kJetpack && !ElevatorDescending(self) &&
        place_free(self[x], self[y] + 5) > 0.5)
        self[vspeed] = 0;
}

LWL_OBJECT_EVENT(obj_hero, Other, 14) {
    if (global[equip] != kJetpack || ElevatorDescending(self)) return;
    if (place_free(self[x], self[y] + 5) > 0.5) self[vspeed] = 5;
    else if (place_free(self[x], self[y] + 2) > 0.5) self[vspeed] = 2;
}

LWL_OBJECT_EVENT(obj_hero, Other, 15) {
    if (global[equip] == kJetpack && !ElevatorDescending(self)) self[vspeed] = 0;
}

namespace {

// One held-tool sprite: frame (-1: the hero's frame) and offset; choose
// frames are drawn at random from two.
struct HeldSprite {
    int sprite;
    int frame;
    double dx, dy;
};

void DrawHeld(lwl::Instance self, const HeldSprite& s, double xs = 1, double ys = 1) {
    draw_sprite_ext(s.sprite, s.frame, self[x] + s.dx, self[y] + s.dy, xs, ys, 0, kWhite, 1);
}

}  // namespace

// Draw: boots' afterimages, the tinted hero, its mask and cloak, the held tool.
LWL_OBJECT_EVENT(obj_hero, Draw, 0) {
    const lwl::Value tool = global[equip];
    if (tool == kBoots && self[xprevious] != self[x]) {
        draw_sprite_ext(self[sprite_index], -1, self[x] - 2 * (self[x] - self[xprevious]),
                        self[y] - 2 * (self[y] - self[yprevious]), 1, 1, 0, global[hero_color], 0.2);
        draw_sprite_ext(self[sprite_index], -1, self[xprevious], self[yprevious], 1, 1, 0, global[hero_color], 0.5);
    }
    draw_sprite_ext(self[sprite_index], -1, self[x], self[y], self[image_xscale], self[image_yscale], 0,
                    global[hero_color], self[image_alpha]);
    if (tool != kShield) self[mask_index] = self[sprite_index];
    self[image_alpha] = tool == kCloak ? 0.25 : 1;

    const bool right = self[sprite_index] == game_idx::spr_hero_right;
    const bool left = !right && self[sprite_index] == game_idx::spr_hero_left;
    if (tool == kShield) {
        DrawHeld(self, {89, 0, 8, 0});
        return;
    }
    if (!right && !left) return;
    const bool inUse = self[using_tool] > 0.5;
    const double sh = self[shoff].get().real();
    switch (tool.int32()) {
        case 1: DrawHeld(self, right ? HeldSprite{82, 0, 5, -1 + sh} : HeldSprite{82, 0, -5, -1 + sh}); break;
        case 2: DrawHeld(self, right ? HeldSprite{79, 1, 5, 0} : HeldSprite{79, 0, 3, 0}); break;
        case 3: DrawHeld(self, right ? HeldSprite{84, 1, 9, 6} : HeldSprite{84, 0, -3, 6}); break;
        case 6: DrawHeld(self, right ? HeldSprite{88, 1, 0, 0} : HeldSprite{88, 0, 0, 0}); break;
        case 10: DrawHeld(self, right ? HeldSprite{93, -1, 0, 0} : HeldSprite{92, -1, 0, 0}); break;
        case 11: {
            const double xs = self[image_xscale].get().real(), ys = self[image_yscale].get().real();
            DrawHeld(self, right ? HeldSprite{86, -1, 11 * xs, 3 * ys} : HeldSprite{86, -1, -2 * xs, 3 * ys}, xs, ys);
            break;
        }
        case 13:
            if (inUse) {
                const int frame = right ? choose(1, 3).int32() : choose(0, 2).int32();
                DrawHeld(self, right ? HeldSprite{96, frame, 11, -2} : HeldSprite{96, frame, -16, -2});
            } else {
                DrawHeld(self, right ? HeldSprite{95, 1, 11, -2} : HeldSprite{95, 0, -12, -2});
            }
            break;
        case 14: {
            const int spr = inUse ? 98 : 97;
            DrawHeld(self, right ? HeldSprite{spr, 1, 10, 5} : HeldSprite{spr, 0, -4, 5});
            break;
        }
        case 15: DrawHeld(self, right ? HeldSprite{100, 1, 10, 1} : HeldSprite{100, 0, -12, 1}); break;
        default: break;
    }
}

namespace {


lwl::Value SlotFile(lwl::Globals global) { return lwl::Value("Voidtrekker_Save_") + string_(global[profile]); }

// The interact control pressed this step (species, great tree): touch key 5,
// the first interact key, keypad 7 and the middle mouse button are tested
// on the first pass; a pad's face button 3 counts while it is held. At least
// one pass is made, with no pad at all.
bool InteractPressed(lwl::Globals global) {
    const bool pads = PadsReadable(global);
    const int32_t passes = max(global[gamepad_devices], 1).int32();
    for (int32_t i = 0; i < passes; ++i) {
        if (i == 0 && ((TouchOn(global) && virtual_key_check_pressed(5) > 0.5) ||
                       keyboard_check_pressed_2(-1, global[key_interact][0]) > 0.5 ||
                       keyboard_check_pressed_2(-1, Android() ? 151 : 103) > 0.5 ||
                       device_mouse_check_button_pressed(0, 3) > 0.5))
            return true;
        if (pads && Pad(i, global[gp_face3_2][i])) return true;
    }
    return false;
}

// The interact control released this step (the ship): the pads first (no
// pass without a pad slot), then touch, keys and the middle mouse button.
bool InteractReleased(lwl::Globals global) {
    if (PadsReadable(global)) {
        for (int32_t i = 0; global[gamepad_devices] > i; ++i)
            if (gamepad_button_check_released_2(i, global[gp_face3_2][i]) > 0.5) return true;
    }
    return (TouchOn(global) && virtual_key_check_released(5) > 0.5) ||
           keyboard_check_released_2(-1, global[key_interact][0]) > 0.5 ||
           keyboard_check_released_2(-1, Android() ? 151 : 103) > 0.5 || device_mouse_check_button_released(0, 3) > 0.5;
}

// A species found: counted, flagged, named in the notice and saved at once.
void Discover(lwl::Instance self, lwl::Globals global, const lwl::Value& s, const lwl::Value& shownName, int notice) {
    global[species_got][0] += 1;
    global[species_got][(s + 1).int32()] = 1;
    self[species_name] = shownName;
    self[species_find] = 1;
    self[alarm][0] = notice;
    open_savefile(SlotFile(global));
    ini_write_real2("species", string_(s + 1), 1);
    ini_write_real2("species", "total", global[species_got][0]);
    close_savefile(1);
}

constexpr int kFatLipFemale = 7, kFatLipMaleFlag = 18, kMousetrap = 28, kFlashlight = 15;
constexpr double kAcornsInGame = 535, kAcornsHeldMax = 999999;

}  // namespace

// Species: discovery by the interact control, the Fat Lip remark, the Venus
// Mousetrap that holds and kills a shrunk hero.
LWL_OBJECT_EVENT(obj_hero, Collision, 15) {
    const lwl::Value s = other[species];
    self[is_] = s;
    const int32_t flag = (s + 1).int32();
    if (flag >= 1 && flag <= 38 && global[species_got][flag] == 0 && InteractPressed(global)) {
        Discover(self, global, s, other[name], 50);
        other[interactable] = 0;
        game_objects::WithEach("lwl_Object_obj_hero_Collision_15", self, game_idx::obj_species, [&](lwl::Instance each) {
            if (each[species] == self[is_]) each[interactable] = 0;
        });
        if (s == kFatLipFemale) {
            self[alarm][3] = 50;
            self[fat_lip_collide] = 1;
        }
    }
    if (s == kFatLipFemale && !(self[fat_lip_collide] > 0.5) && !(global[species_got][kFatLipMaleFlag] > 0.5) &&
        global[equip] != kFlashlight) {
        self[alarm][3] = 20;
        self[fat_lip_collide] = 1;
    }
    if (s == kMousetrap) {
        if (self[image_xscale] < 0.5) {
            self[speed] = 0;
            self[gravity] = 0;
            self[x] = other[x] - 3;
            self[y] = other[y] - 3;
            other[image_speed] = 0.1;
            if (other[image_index] >= 2.9) HeroKill(other[checkx], other[checky], false);
        } else {
            other[image_speed] = 0;
        }
    }
}

// Great tree: discovered like a species, with a longer notice.
LWL_OBJECT_EVENT(obj_hero, Collision, 19) {
    const lwl::Value s = other[species];
    const int32_t flag = (s + 1).int32();
    if (flag < 1 || flag > 38 || global[species_got][flag] != 0) return;
    if (!InteractPressed(global)) return;
    Discover(self, global, s, "Great Tree", 100);
    other[interactable] = 0;
}

// Ship: releasing interact beside it leaves for the space hub.
LWL_OBJECT_EVENT(obj_hero, Collision, 17) {
    if (InteractReleased(global)) room_goto(game_idx::rm_space);
}

// Door: a closed one stops the hero against it.
LWL_OBJECT_EVENT(obj_hero, Collision, 43) {
    if (other[lock] == 1) {
        move_contact_solid(self[direction], 8);
        self[vspeed] = 0;
        self[hspeed] = 0;
    }
}

// Tool pickup: found, shown in the controller's pop-up behind a pause, saved.
// The pause leaves the pickup deactivated, so it goes in its own step once
// play resumes. A pickup holding no tool index 0-19 is refused.
LWL_OBJECT_EVENT(obj_hero, Collision, 16) {
    const lwl::Value given = other[tool];
    if (!IsNumber(given) || !(given > -1 && given < 20)) return;
    const int32_t t = given.int32();  // truncated toward zero
    const bool control = instance_exists(game_idx::obj_control) > 0.5;
    lwl::Target controller(game_idx::obj_control);
    if (control) controller[gear_menu] = 1;
    global[gear][t] = 1;
    if (control) {
        controller[show_pop] = 1;
        controller[show_title] = global[str_tool_name][t];
        controller[show_body] = global[str_tool_info][t];
    }
    game_objects::WithEach("lwl_Object_obj_hero_Collision_16", self, game_idx::obj_control, [](lwl::Instance) { scr_pause_game(1); });
    game_objects::WithEach("lwl_Object_obj_hero_Collision_16", self, other[id].get().int32(), [](lwl::Instance) { instance_destroy(); });
    global[total_tools] += 1;
    open_savefile(SlotFile(global));
    ini_write_real2("tools", "total", global[total_tools]);
    ini_write_real2("tools", string_(given), 1);
    close_savefile(1);
}

// Space acorn: gone at once with its sound; counted and saved while below
// the limits, its own key only while not every acorn has been counted.
LWL_OBJECT_EVENT(obj_hero, Collision, 14) {
    game_objects::WithEach("lwl_Object_obj_hero_Collision_14", self, other[id].get().int32(), [](lwl::Instance) { instance_destroy(); });
    if (EffectsOn(global)) audio_play_sound_2(game_idx::snd_acorn, 1, false, "snd_acorn");
    if (!(global[achorn] < kAcornsHeldMax)) return;
    open_savefile(SlotFile(global));
    global[achorn] += 1;
    ini_write_real2("acorns", "current", global[achorn]);
    if (global[total_acorns] < kAcornsInGame) {
        global[total_acorns] += 1;
        ini_write_real2("acorns", "total", global[total_acorns]);
        ini_write_real2("acorns", lwl::Value("n_") + string_(other[cur_planet]) + "_" + string_(other[acorn_id]), 1);
    }
    close_savefile(1);
}

namespace {

// A placed tool: the probe segment on each side (from, to), the spot on each
// side, the object made there and the kind cleared first (-1 none).
struct Placement {
    int tool;
    double rsx, rsy, rex, rey, rx, ry;
    double lsx, lsy, lex, ley, lx, ly;
    int object, clears;
};
constexpr Placement kPlacements[] = {
    {0, 0, 0, 48, 3, 16, 3, 0, 0, -32, 3, -32, 3, game_idx::obj_levetational_pad, game_idx::obj_levetational_pad},
    {4, 0, 0, 48, 7, 16, -5, 0, 0, -32, 7, -32, -5, game_idx::obj_raft, game_idx::obj_raft},
    {8, 0, 0, 32, 3, 16, -5, 0, 0, -16, 3, -16, -5, game_idx::obj_cube, -1},
    {12, 0, 0, 48, 3, 16, 3, 0, 0, -32, 3, -32, 3, game_idx::obj_telaporter, -1},
    {16, 0, 0, 64, 3, 16, -5, 0, 0, -48, 3, -48, -5, game_idx::obj_heat_raft, -1},
    {17, 0, 0, 32, -2, 16, -2, 0, 0, -16, -2, -16, -2, game_idx::obj_fan, game_idx::obj_fan},
    {18, 2, 5, 32, 7, 16, 0, -2, 5, -16, 7, -16, 0, game_idx::obj_pipe, -1},
};

// No ground and no shut door or lock on the segment from (x + sx, y + sy) to
// (x + ex, y + ey): a tool is not set down on the far side of a shut door.
bool ClearWay(lwl::Instance self, double sx, double sy, double ex, double ey) {
    const lwl::Value x1 = self[x] + sx, y1 = self[y] + sy, x2 = self[x] + ex, y2 = self[y] + ey;
    return collision_line(x1, y1, x2, y2, game_idx::obj_ground, false, true) < 1 &&
           !gate_solids::ShutGateOnLine(x1, y1, x2, y2);
}

void DestroyAll(lwl::Instance self, int object) {
    game_objects::WithEach("lwl_Object_obj_hero_Other_16", self, object, [](lwl::Instance) { instance_destroy(); });
}

void PlaceTool(lwl::Instance self, const Placement& p) {
    const bool right = self[sprite_index] == game_idx::spr_hero_right;
    const bool left = !right && self[sprite_index] == game_idx::spr_hero_left;
    if (!right && !left) return;
    if (right ? !ClearWay(self, p.rsx, p.rsy, p.rex, p.rey) : !ClearWay(self, p.lsx, p.lsy, p.lex, p.ley)) return;
    const bool pad = p.tool == 0;
    if (pad && self[using_] != 0) return;
    if (p.clears >= 0) DestroyAll(self, p.clears);
    instance_create(self[x] + (right ? p.rx : p.lx), self[y] + (right ? p.ry : p.ly), p.object);
    if (pad) {
        // The old pad's rising streaks go with it.
        game_objects::WithEach("lwl_Object_obj_hero_Other_16", self, game_idx::obj_wind, [](lwl::Instance wind) {
            if (wind[direction] == 90) instance_destroy();
        });
        self[using_] = 1;
        self[alarm][4] = 30;
    }
}

void Dig(lwl::Instance self, lwl::Globals global) {
    const lwl::Value dirt =
        collision_rectangle(self[x], self[y] + 16, self[x] + 16, self[y] + 24, game_idx::obj_hard_dirt, false, true);
    self[shoff] = 6;
    self[alarm][1] = 4;
    if (dirt > 0) {
        instance_destroy(dirt);
        if (EffectsOn(global)) audio_play_sound_2(game_idx::snd_crunch, 1, false, "snd_crunch");
    } else if (EffectsOn(global)) {
        audio_play_sound_2(game_idx::snd_clank, 1, false, "snd_clank");
    }
    self[can_shoot_laser] = 0;
    self[alarm][7] = 4;
}

void FireLaser(lwl::Instance self) {
    if (self[sprite_index] == game_idx::spr_hero_left) {
        const lwl::Value shot = instance_create(self[x], self[y] + 6, game_idx::obj_lazer);
        const lwl::Target fired(shot);
        fired[image_xscale] = -1;
        fired[direction] = 180;
    } else {
        instance_create(self[x] + 16, self[y] + 6, game_idx::obj_lazer);
    }
    self[can_shoot_laser] = 0;
    self[alarm][7] = 4;
}

// The Shrinking Device: shrink, or grow back where the room above allows.
// Each size change keeps the hero's box out of solids: shrunk, he moves 3
// pixels under the middle of where he stood only where the small box is free
// there, and stays full size where it is free neither there nor where he
// stands (his head against a ceiling: the small box reaches one row higher
// than the full-size one, and the ground's put-back held him in it). Grown,
// his feet stay where the
// small hero's feet were (his box's bottom row kept, from a whole y), so he
// stands on the floor the small hero stood on; where the full-size box
// meets a solid there he stays small. A fixed lift of 10 pixels left him 4
// to 5 pixels inside the floor once the small hero had settled on it, and
// the ground's put-back then held him there, unable to walk or jump.
void Shrink(lwl::Instance self) {
    if (self[image_yscale] == 1) {
        self[image_xscale] = 0.4;
        self[image_yscale] = 0.4;
        if (place_free(self[x] + 3, self[y]) > 0.5) {
            self[x] += 3;
        } else if (!(place_free(self[x], self[y]) > 0.5)) {
            self[image_xscale] = 1;
            self[image_yscale] = 1;
        }
        return;
    }
    auto roomy = [&](double x0, double x1) {
        return collision_rectangle(self[x] + x0, self[y] - 10, self[x] + x1, self[y] + 5, game_idx::obj_ground, true,
                                   true) < 1;
    };
    lwl::Value grownX = self[x];
    if (roomy(0, 15)) {
    } else if (roomy(-16, -3)) {
        grownX = grownX - 16;
    } else {
        return;
    }
    const lwl::Value smallY = self[y];
    const lwl::Value feet = self[bbox_bottom];
    self[image_xscale] = 1;
    self[image_yscale] = 1;
    self[y] = floor_(smallY);
    const lwl::Value grownY = self[y] + (feet - self[bbox_bottom]);
    if (!(place_free(grownX, grownY) > 0.5)) {
        self[image_xscale] = 0.4;
        self[image_yscale] = 0.4;
        self[y] = smallY;
        return;
    }
    self[x] = grownX;
    self[y] = grownY;
}

}  // namespace

// Tool use: place, dig, fire or shrink with the equipped tool.
LWL_OBJECT_EVENT(obj_hero, Other, 16) {
    const lwl::Value tool = global[equip];
    for (const Placement& p : kPlacements) {
        if (p.tool == 18 ? tool > 17 : tool == p.tool) {
            PlaceTool(self, p);
            return;
        }
    }
    if (tool == 9) {
        if (instance_number(game_idx::obj_c4) < 4) {
            const bool right = self[sprite_index] == game_idx::spr_hero_right;
            instance_create(self[x] + (right ? 16 : -8), self[y], game_idx::obj_c4);
        }
    } else if (tool == 1) {
        if (self[can_shoot_laser] > 0.5) Dig(self, global);
    } else if (tool == 3) {
        if (self[can_shoot_laser] > 0.5) FireLaser(self);
    } else if (tool == kShrink) {
        if (self[vspeed] == 0) Shrink(self);
    }
}

// The use control is held this step.
LWL_OBJECT_EVENT(obj_hero, Other, 17) { self[using_tool] = 1; }

namespace {

// A placement preview: sprite, frame per side, probe per side, spot per side.
struct Preview {
    int tool, sprite, rframe, lframe;
    double rsx, rsy, rex, rey, rx, ry;
    double lsx, lsy, lex, ley, lx, ly;
    bool probed;
};
// Tested in this order; the Teleporter's frame is the number of teleporters.
constexpr Preview kPreviews[] = {
    {0, 80, 0, 0, 0, 0, 48, 3, 16, 3, 0, 0, -32, 3, -32, 3, true},
    {4, 87, 0, 0, 0, 0, 48, 7, 16, -5, 0, 0, -32, 7, -32, -5, true},
    {8, 90, 0, 0, 0, 0, 32, 3, 16, -5, 0, 0, -16, 3, -16, -5, true},
    {9, 91, 1, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, -8, 0, false},
    // The heat raft and the pipes preview with probes of their own, so red
    // here does not always mean the placement fails.
    {16, 103, 0, 0, 0, 0, 64, -5, 16, -5, 0, 0, -48, -5, -48, -5, true},
    {17, 102, 1, 0, 0, 0, 32, -2, 16, -2, 0, 0, -16, -2, -16, -2, true},
    {18, 101, 0, 0, 0, 0, 32, 7, 16, 0, 0, 0, -16, 7, -16, 0, true},
    {19, 101, 1, 1, 2, 0, 32, 7, 16, 0, -2, 0, -16, 7, -16, 0, true},
    {12, 81, -1, -1, 0, 0, 48, 3, 16, 3, 0, 0, -32, 3, -32, 3, true},
};
constexpr double kRed = 255;

}  // namespace

// Draw End: a half-transparent preview of the placed tool at its spot, white
// where the way is clear and red where ground is in it.
LWL_OBJECT_EVENT(obj_hero, Draw, 73) {
    const lwl::Value tool = global[equip];
    for (const Preview& p : kPreviews) {
        if (!(tool == p.tool)) continue;
        const bool right = self[sprite_index] == 108;
        if (!right && !(self[sprite_index] == 107)) return;
        const bool free = !p.probed || (right ? ClearWay(self, p.rsx, p.rsy, p.rex, p.rey)
                                              : ClearWay(self, p.lsx, p.lsy, p.lex, p.ley));
        const lwl::Value frame =
            p.rframe < 0 ? instance_number(game_idx::obj_telaporter) : lwl::Value(right ? p.rframe : p.lframe);
        draw_sprite_ext(p.sprite, frame, self[x] + (right ? p.rx : p.lx), self[y] + (right ? p.ry : p.ly), 1, 1, 0,
                        free ? kWhite : kRed, 0.5);
        return;
    }
}
