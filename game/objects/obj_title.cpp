// obj_title: the title screen's controller. Create, alarms and step lay the
// screen out (again on each size change), spawn the asteroid ring, fade the
// title in after the intro, play the title music and end the game one step
// after the quit control is used; pre-draw and draw GUI handle the quit
// control and draw logo, overlay and caption. The Room Start and Room End
// events: the first start of a run loads the last used save slot, and the
// room end loads the chosen slot and records slot and language in the
// settings file. Both run the same slot loader, with three differences
// (full screen on Linux, touch_cons, rounding of death_count).
#include <cmath>
#include <string>

#include "game/indices.h"
#include "cursor_place.h"
#include "fullscreen_choice.h"
#include "world/game_api.h"

// Game globals.
LWL_VAR(profile);
LWL_VAR(default_touch_size);
LWL_VAR(touchscreen_is_connected);
LWL_VAR(total_acorns);
LWL_VAR(achorn);
LWL_VAR(total_tools);
LWL_VAR(gear);
LWL_VAR(ship_mod);
LWL_VAR(costume_mod);
LWL_VAR(species_got);
LWL_VAR(touch_size);
LWL_VAR(music);
LWL_VAR(opt_gear);
LWL_VAR(fx_volume);
LWL_VAR(voice_volume);
LWL_VAR(touch_alpha);
LWL_VAR(key_use);
LWL_VAR(key_interact);
LWL_VAR(key_gear_menu);
LWL_VAR(left_touch_x);
LWL_VAR(left_touch_y);
LWL_VAR(right_touch_x);
LWL_VAR(right_touch_y);
LWL_VAR(up_touch_x);
LWL_VAR(up_touch_y);
LWL_VAR(down_touch_x);
LWL_VAR(down_touch_y);
LWL_VAR(use_touch_x);
LWL_VAR(use_touch_y);
LWL_VAR(interact_touch_x);
LWL_VAR(interact_touch_y);
LWL_VAR(touch_cons);
LWL_VAR(death_count);
LWL_VAR(has_keys);
LWL_VAR(start);
LWL_VAR(equip);
LWL_VAR(vir_left);
LWL_VAR(vir_right);
LWL_VAR(vir_up);
LWL_VAR(vir_down);
LWL_VAR(vir_use);
LWL_VAR(vir_interact);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(is_spanish);
// Built-in and instance variables.
LWL_VAR(os_type);
LWL_VAR(i);
LWL_VAR(loaded_was_fullscreen);
LWL_VAR(alarm);
LWL_VAR(orient);
LWL_VAR(fade);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(image_alpha);
LWL_VAR(view_wport);
LWL_VAR(view_hport);
LWL_VAR(view_wview);
LWL_VAR(view_hview);
LWL_VAR(view_enabled);
LWL_VAR(view_visible);
LWL_VAR(str_select_file);
LWL_VAR(str_quit_game);
LWL_VAR(str_press_escape);
LWL_VAR(number);
LWL_VAR(cur_orient);
LWL_VAR(laid_width);
LWL_VAR(laid_height);
LWL_VAR(gogo);
LWL_VAR(room_started);
LWL_VAR(application_surface);
LWL_VAR(gamepad_go);
LWL_VAR(gamepad_devices);
LWL_VAR(gp_face1_2);
LWL_VAR(mouse_mode);
LWL_VAR(button_hover);
LWL_VAR(item_is_locked);

LWL_FUNC(open_savefile);
LWL_FUNC(close_savefile);
LWL_FUNC(ini_write_real2);
LWL_FUNC(ini_read_real);
LWL_FUNC(ini_read_string);
LWL_FUNC(clamp);
LWL_FUNC_AS(round_, "round");
LWL_FUNC_AS(string_, "string");
LWL_FUNC(device_is_windowed);
LWL_FUNC(scr_get_key);
LWL_FUNC(device_keyboard);
LWL_FUNC(virtual_key_add_2);
LWL_FUNC(scr_voice_volume);
LWL_FUNC(scr_fx_volume);
LWL_FUNC(scr_dementions);
LWL_FUNC(audio_stop_sound_2);
LWL_FUNC(draw_set_alpha_test);
LWL_FUNC(draw_set_alpha_test_ref_value);
LWL_FUNC(texture_set_interpolation);
LWL_FUNC(instance_create);
LWL_FUNC(instance_exists);
LWL_FUNC(instance_deactivate_object);
LWL_FUNC(game_end_2);
LWL_FUNC(scr_gamepad_mouse);
LWL_FUNC(scr_keyboard_mouse);
LWL_FUNC(virtual_key_delete_2);
LWL_FUNC(audio_is_playing_2);
LWL_FUNC(audio_sound_gain_2);
LWL_FUNC(audio_play_sound_2);
LWL_FUNC(surface_resize);
LWL_FUNC(display_set_gui_size);
LWL_FUNC(device_can_quit_game);
LWL_FUNC(device_mouse_check_button_released);
LWL_FUNC(device_mouse_x_to_gui_2);
LWL_FUNC(device_mouse_y_to_gui_2);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(gamepad_button_check_pressed_2);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC(draw_sprite);
LWL_FUNC(draw_text);
LWL_FUNC(draw_set_halign);
LWL_FUNC(draw_set_colour);
LWL_FUNC(is_array);

namespace obj_title_detail {

constexpr double kOsLinux = 6;

// The slot loader: every key of the slot file `profile`, read with its
// default, clamped and (where the key is a count or a flag) rounded. The
// room start and the room end differ only where `atRoomStart` is tested.
void LoadSlot(lwl::Instance self, lwl::Globals global, bool atRoomStart) {
    auto read = [](const char* section, const lwl::Value& key, const lwl::Value& d) {
        return ini_read_real(section, key, d);
    };
    auto rounded = [&](const char* section, const lwl::Value& key, double d, double lo, double hi) {
        return round_(clamp(read(section, key, d), lo, hi));
    };
    open_savefile(lwl::Value("Voidtrekker_Save_") + string_(global[profile]));
    if (device_is_windowed()) {
        if (atRoomStart && self[os_type].get() == kOsLinux) {
            self[loaded_was_fullscreen] = read("options", "fullscreen", 1);
            self[alarm][1] = 1;
        } else {
            fullscreen_choice::Ask(fullscreen_choice::Wanted(read("options", "fullscreen", 1)));
        }
    }
    global[total_acorns] = rounded("acorns", "total", 0, 0, 535);
    global[achorn] = rounded("acorns", "current", 0, 0, 999999);
    global[total_tools] = rounded("tools", "total", 0, 0, 20);
    for (self[i] = 0; self[i].get() < 20; self[i] += 1)
        global[gear][self[i].get().int32()] = rounded("tools", string_(self[i]), 0, 0, 1);
    for (int k = 0; k < 8; ++k)
        global[ship_mod][k] = rounded("store", ("ship" + std::to_string(k)).c_str(), k == 0 ? 2 : 0, 0, 2);
    for (int k = 0; k < 8; ++k)
        global[costume_mod][k] = rounded("store", ("suit" + std::to_string(k)).c_str(), k == 0 ? 2 : 0, 0, 2);
    for (self[i] = 1; self[i].get() < 39; self[i] += 1)
        global[species_got][self[i].get().int32()] = rounded("species", string_(self[i]), 0, 0, 1);
    global[species_got][0] = rounded("species", "total", 0, 0, 39);
    global[touch_size] = read("options", "touch_size", global[default_touch_size]);
    global[music] = clamp(read("options", "music_volume", 1), 0, 1);
    global[opt_gear] = clamp(read("options", "gear_mode", 0), 0, 1);
    global[fx_volume] = clamp(read("options", "fx_volume", 1), 0, 1);
    global[voice_volume] = clamp(read("options", "voice_volume", 1), 0, 1);
    global[touch_alpha] = clamp(read("options", "touch_alpha", 1), 0, 1);
    global[key_use][0] = scr_get_key(ini_read_string("options", "key_use1", "Z"));
    global[key_interact][0] = scr_get_key(ini_read_string("options", "key_interact1", "X"));
    global[key_gear_menu][0] = scr_get_key(ini_read_string("options", "key_gear_menu1", "SPACE"));
    global[key_use][1] = ini_read_string("options", "key_use1", "Z");
    global[key_interact][1] = ini_read_string("options", "key_interact1", "X");
    global[key_gear_menu][1] = ini_read_string("options", "key_gear_menu1", "SPACE");
    global[left_touch_x] = clamp(read("options", "left_touch_x", 0.04), 0, 0.99);
    global[left_touch_y] = clamp(read("options", "left_touch_y", 0.83), 0, 0.99);
    global[right_touch_x] = clamp(read("options", "right_touch_x", 0.22), 0, 0.99);
    global[right_touch_y] = clamp(read("options", "right_touch_y", 0.83), 0, 0.99);
    global[up_touch_x] = clamp(read("options", "up_touch_x", 0.82), 0, 0.99);
    global[up_touch_y] = clamp(read("options", "up_touch_y", 0.61), 0, 0.99);
    global[down_touch_x] = clamp(read("options", "down_touch_x", 0.82), 0, 0.99);
    global[down_touch_y] = clamp(read("options", "down_touch_y", 0.74), 0, 0.99);
    global[use_touch_x] = clamp(read("options", "use_touch_x", 0.82), 0, 0.99);
    global[use_touch_y] = clamp(read("options", "use_touch_y", 0.48), 0, 0.99);
    global[interact_touch_x] = clamp(read("options", "interact_touch_x", 0.82), 0, 0.99);
    global[interact_touch_y] = clamp(read("options", "interact_touch_y", 0.35), 0, 0.99);
    if (atRoomStart || global[touchscreen_is_connected])
        global[touch_cons] = read("controls", "touch_cons", 1);
    else
        global[touch_cons] = 0;
    if (atRoomStart)
        global[death_count] = clamp(read("stats", "death_count", 0), 0, 1000000);
    else
        global[death_count] = rounded("stats", "death_count", 0, 0, 1000000);
    close_savefile(0);
}

constexpr double c_white = 16777215;

// View 0 shows the whole logical screen at its own size.
void SetView(lwl::Instance self, lwl::Globals global) {
    self[view_wport][0] = global[width];
    self[view_hport][0] = global[height];
    self[view_wview][0] = global[width];
    self[view_hview][0] = global[height];
}

// Deletes the registered touch keys (if any) and registers the six again at
// their stored places, 75 x 50 times touch_size.
void LayOutTouchKeys(lwl::Globals global) {
    if (global[vir_left] != -1) {
        virtual_key_delete_2(global[vir_left]);
        virtual_key_delete_2(global[vir_right]);
        virtual_key_delete_2(global[vir_up]);
        virtual_key_delete_2(global[vir_down]);
        virtual_key_delete_2(global[vir_use]);
        virtual_key_delete_2(global[vir_interact]);
        global[vir_left] = -1;
    }
    const lwl::Value w = global[width];
    const lwl::Value h = global[height];
    const lwl::Value kw = global[touch_size] * 75;
    const lwl::Value kh = global[touch_size] * 50;
    global[vir_left] = virtual_key_add_2(global[left_touch_x] * w, global[left_touch_y] * h, kw, kh, 0);
    global[vir_right] = virtual_key_add_2(global[right_touch_x] * w, global[right_touch_y] * h, kw, kh, 1);
    global[vir_up] = virtual_key_add_2(global[up_touch_x] * w, global[up_touch_y] * h, kw, kh, 2);
    global[vir_down] = virtual_key_add_2(global[down_touch_x] * w, global[down_touch_y] * h, kw, kh, 3);
    global[vir_use] = virtual_key_add_2(global[use_touch_x] * w, global[use_touch_y] * h, kw, kh, 4);
    global[vir_interact] = virtual_key_add_2(global[interact_touch_x] * w, global[interact_touch_y] * h, kw, kh, 5);
}

// Starts the title music (looping) unless it is already playing.
void PlayTitleMusic(lwl::Globals global) {
    if (audio_is_playing_2(game_idx::snd_intro) > 0.5) return;
    audio_sound_gain_2(game_idx::snd_intro, global[music], 0, "snd_intro");
    audio_play_sound_2(game_idx::snd_intro, 1, 1, "snd_intro");
}

// The quit control shows when the game can quit and a language is chosen.
bool QuitAvailable(lwl::Globals global) {
    return device_can_quit_game() > 0.5 && global[is_spanish] != -1;
}

// The button form (rather than the Escape hint).
bool QuitAsButton(lwl::Globals global) {
    return lwl::Target(game_idx::obj_mouse)[mouse_mode] == 0 || global[gamepad_go] == 1;
}

}  // namespace obj_title_detail

// Create: first layout, the asteroid ring, flags.
LWL_OBJECT_EVENT(obj_title, Create, 0) {
    scr_dementions();
    for (self[i] = 0; self[i] < 10; self[i] += 1) {
        const lwl::Value rock = instance_create(global[width] / 2 + 230, global[height] / 2, game_idx::obj_astroids);
        lwl::Target{rock}[number] = self[i];
    }
    obj_title_detail::SetView(self, global);
    self[orient] = global[height] / global[width];
    self[laid_width] = global[width];
    self[laid_height] = global[height];
    self[x] = global[width] / 2;
    self[y] = global[height] / 2;
    self[fade] = 0;
    self[gogo] = 1;
    self[room_started] = 0;
}

// Alarm 0: the quit control was used last step.
LWL_OBJECT_EVENT(obj_title, Alarm, 0) { game_end_2(); }

// Alarm 1: the full-screen flag that the room start deferred, or the newer
// change held since the language box or the title.
LWL_OBJECT_EVENT(obj_title, Alarm, 1) {
    fullscreen_choice::Ask(fullscreen_choice::Wanted(self[loaded_was_fullscreen]));
}

// Alarm 2: title music.
LWL_OBJECT_EVENT(obj_title, Alarm, 2) {
    if (global[music] > 0) obj_title_detail::PlayTitleMusic(global);
}

// Alarm 3: title music, and the end-of-game menu music off.
LWL_OBJECT_EVENT(obj_title, Alarm, 3) {
    if (!(global[music] > 0)) return;
    obj_title_detail::PlayTitleMusic(global);
    if (audio_is_playing_2(game_idx::snd_game_finish) > 0.5) {
        audio_sound_gain_2(game_idx::snd_game_finish, global[music], 0, "snd_game_finish");
        audio_stop_sound_2(game_idx::snd_game_finish, "snd_game_finish");
    }
}

// Step: layout on the first step and on each size change, the fade in,
// the cursor by pads and keys.
LWL_OBJECT_EVENT(obj_title, Step, 0) {
    scr_dementions();
    self[cur_orient] = global[height] / global[width];
    if (self[orient] != self[cur_orient] || self[laid_width] != global[width] ||
        self[laid_height] != global[height] || self[gogo] == 1) {
        const bool recentre = self[room_started] > 0.5;
        self[room_started] = 1;
        surface_resize(self[application_surface], global[width], global[height]);
        display_set_gui_size(global[width], global[height]);
        if (recentre) cursor_place::AfterLayout(global, global[width] / 2, global[height] / 2);
        if (global[touchscreen_is_connected] > 0.5) obj_title_detail::LayOutTouchKeys(global);
        obj_title_detail::SetView(self, global);
        self[orient] = self[cur_orient];
        self[laid_width] = global[width];
        self[laid_height] = global[height];
        self[x] = global[width] / 2;
        if (global[height] - 650 > 0)
            self[y] = global[height] / 2;
        else
            self[y] = global[height] / 2 - (650 - global[height]) / 2;
        self[gogo] = 0;
    }
    if (self[fade] == 1 && self[image_alpha] < 1) self[image_alpha] += 0.05;
    scr_gamepad_mouse();
    scr_keyboard_mouse();
}

// Pre-draw: a left release inside the quit button, or a pad's first face
// button while the cursor is over it, arms alarm 0.
LWL_OBJECT_EVENT(obj_title, Draw, 76) {
    if (!obj_title_detail::QuitAvailable(global) || !obj_title_detail::QuitAsButton(global)) return;
    const lwl::Value w = global[width];
    const lwl::Value h = global[height];
    if (device_mouse_check_button_released(0, 1)) {
        const lwl::Value mx = device_mouse_x_to_gui_2(0);
        const lwl::Value my = device_mouse_y_to_gui_2(0);
        if (mx > w - 220 && mx < w - 70 && my > h - 83 && my < h - 33) self[alarm][0] = 1;
        return;
    }
    // No pad counts before the pads' layouts are matched (no button table).
    if (!(gamepad_is_supported_2() > 0.5) || !(is_array(global[gp_face1_2]) > 0.5)) return;
    lwl::Target cursor(game_idx::obj_mouse);
    const lwl::Value cx = cursor[x];
    const lwl::Value cy = cursor[y];
    if (!(cx > w - 220 && cx < w - 70 && cy > h - 85 && cy < h - 33)) return;
    cursor[button_hover] = 1;
    cursor[item_is_locked] = 0;
    for (self[i] = 0; self[i] < global[gamepad_devices]; self[i] += 1) {
        if (gamepad_button_check_pressed_2(self[i], global[gp_face1_2][self[i].get().int32()]) > 0.5) {
            self[alarm][0] = 1;
            break;
        }
    }
}

// Draw GUI: logo, overlay, caption and the quit button or the Escape hint.
LWL_OBJECT_EVENT(obj_title, Draw, 64) {
    using obj_title_detail::c_white;
    const lwl::Value w = global[width];
    const lwl::Value h = global[height];
    if (self[image_alpha] >= 1) draw_sprite_ext(1, 0, self[x], self[y], 4, 4, 0, c_white, 1);
    draw_set_halign(1);
    draw_set_colour(c_white);
    draw_sprite_ext(105, 0, w / 2, h / 2, (w + 2) / 64, (h + 2) / 64, 0, c_white, 1);
    if (self[image_alpha] >= 1) draw_text(self[x], self[y] + 50, self[str_select_file]);
    if (obj_title_detail::QuitAvailable(global)) {
        const lwl::Value mode = lwl::Target(game_idx::obj_mouse)[mouse_mode];
        if (obj_title_detail::QuitAsButton(global)) {
            draw_sprite(5, 0, w - 220, h - 83);
            draw_text(w - 145, h - 70, self[str_quit_game]);
        } else if (!(global[touchscreen_is_connected] > 0.5 && mode != 1)) {
            if (std::trunc(global[has_keys].get().real()) > 0) {
                draw_set_halign(2);
                draw_text(w - 5, h - 25, self[str_press_escape]);
            }
        }
    }
    draw_set_halign(0);
}

// Room Start.
LWL_OBJECT_EVENT(obj_title, Other, 4) {
    global[has_keys] = device_keyboard();
    if (global[start].get() == 1) {
        draw_set_alpha_test(1);
        draw_set_alpha_test_ref_value(1);
        global[vir_left] = -1;
        scr_dementions();
        open_savefile("Voidtrekker_Temp");
        global[profile] = clamp(round_(ini_read_real("Info", "last_save", 1)), 1, 4);
        close_savefile(0);
        obj_title_detail::LoadSlot(self, global, true);
        global[equip] = -1;
        if (global[touchscreen_is_connected]) {
            const lwl::Value w = global[width];
            const lwl::Value h = global[height];
            global[vir_left] = virtual_key_add_2(global[left_touch_x] * w, global[left_touch_y] * h, 75, 50, 0);
            global[vir_right] = virtual_key_add_2(global[right_touch_x] * w, global[right_touch_y] * h, 75, 50, 1);
            global[vir_up] = virtual_key_add_2(global[up_touch_x] * w, global[up_touch_y] * h, 75, 50, 2);
            global[vir_down] = virtual_key_add_2(global[down_touch_x] * w, global[down_touch_y] * h, 75, 50, 3);
            global[vir_use] = virtual_key_add_2(global[use_touch_x] * w, global[use_touch_y] * h, 75, 50, 4);
            global[vir_interact] =
                virtual_key_add_2(global[interact_touch_x] * w, global[interact_touch_y] * h, 75, 50, 5);
        }
        self[view_wport][0] = global[width];
        self[view_hport][0] = global[height];
        self[view_wview][0] = global[width];
        self[view_hview][0] = global[height];
        self[orient] = global[height] / global[width];
        self[laid_width] = global[width];
        self[laid_height] = global[height];
        self[x] = global[width] / 2;
        self[y] = global[height] / 2;
        texture_set_interpolation(0);
        self[alarm][2] = 1;
        instance_create(self[x], self[y], game_idx::obj_intro);
        instance_deactivate_object(game_idx::obj_profile);
        instance_deactivate_object(game_idx::obj_profile_delete);
        self[image_alpha] = 0;
        self[fade] = 0;
        global[start] = 0;
        lwl::Target(game_idx::obj_mouse)[x] = global[width] / 2;
        lwl::Target(game_idx::obj_mouse)[y] = global[height] / 2;
        scr_voice_volume();
    }
    if (global[is_spanish] > 0.5) {
        self[str_select_file] = "- Seleccione un archivo guardado -";
        self[str_quit_game] = "Salir";
        self[str_press_escape] = "Pulsa (Escape) para salir del juego.";
    } else {
        self[str_select_file] = "- Select Save File -";
        self[str_quit_game] = "Quit Game";
        self[str_press_escape] = "Press (Escape) to exit game.";
    }
    self[alarm][3] = 1;
    self[view_enabled] = 1;
    self[view_visible][0] = 1;
    // The voice clean-up lives on through every room: one is enough.
    if (!(instance_exists(game_idx::obj_dialog_end) > 0.5)) instance_create(self[x], self[y], game_idx::obj_dialog_end);
}

// Room End.
LWL_OBJECT_EVENT(obj_title, Other, 5) {
    obj_title_detail::LoadSlot(self, global, false);
    open_savefile("Voidtrekker_Temp");
    ini_write_real2("Info", "last_save", global[profile]);
    ini_write_real2("Info", "lang", global[is_spanish]);
    close_savefile(1);
    global[equip] = -1;
    scr_fx_volume();
    scr_voice_volume();
    audio_stop_sound_2(game_idx::snd_start, "snd_start");
}
