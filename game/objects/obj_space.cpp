// obj_space: the space hub's controller. It sizes the display to the window
// and lays the hub's buttons and planets out again when the screen's size
// changes, steers the menu cursor, goes back to the title on a back input,
// colours the hero's suit after the equipped suit, runs the menu music,
// picks the boss's remark for this visit, draws the space backdrop and
// speaks the remark with its subtitle.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(text);
LWL_VAR(voice);
LWL_VAR(orient);
LWL_VAR(cur_orient);
LWL_VAR(laid_width);
LWL_VAR(laid_height);
LWL_VAR(room_started);
LWL_VAR(alarm);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(xstart);
LWL_VAR(ystart);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(costume_mod);
LWL_VAR(hero_color);
LWL_VAR(level_acorns);
LWL_VAR(music);
LWL_VAR(species_got);
LWL_VAR(total_tools);
LWL_VAR(total_acorns);
LWL_VAR(gear);
LWL_VAR(gamepad_go);
LWL_VAR(gamepad_devices);
LWL_VAR(gp_select_2);
LWL_VAR(gp_face2_2);
LWL_VAR(application_surface);
LWL_VAR(view_wport);
LWL_VAR(view_hport);
LWL_VAR(view_wview);
LWL_VAR(view_hview);
LWL_VAR(view_enabled);
LWL_VAR(view_visible);
LWL_VAR(is_spanish);

LWL_FUNC(scr_dementions);
LWL_FUNC(display_set_gui_size);
LWL_FUNC(surface_resize);
LWL_FUNC(keep_screen_on);
LWL_FUNC(scr_play_menu_music);
LWL_FUNC(audio_stop_sound_2);
LWL_FUNC(scr_menu_back_keys);
LWL_FUNC(gamepad_button_check_released_2);
LWL_FUNC(scr_gamepad_mouse);
LWL_FUNC(scr_keyboard_mouse);
LWL_FUNC(room_goto);
LWL_FUNC(instance_number);
LWL_FUNC(instance_find);
LWL_FUNC(draw_sprite_ext);
LWL_FUNC(scr_subtitles);
LWL_FUNC(is_real);

namespace {

constexpr double c_white = 16777215;
// The suit colours by costume_mod entry (blue in the high byte).
constexpr double kSuitColour[8] = {16777215, 255, 16711680, 32768, 4210752, 65535, 4235519, 65280};
// Steps from a back input to the title.
constexpr int kBackSteps = 2;

void SetView(lwl::Instance self, lwl::Globals global) {
    self[view_wport][0] = global[width];
    self[view_wview][0] = global[width];
    self[view_hport][0] = global[height];
    self[view_hview][0] = global[height];
}

// Puts every instance of a kind at its placed position scaled from the
// 640 x 480 design layout to the screen.
void PlaceKind(int32_t kind, lwl::Globals global) {
    const int32_t n = instance_number(kind).int32();
    for (int32_t i = 0; i < n; ++i) {
        lwl::Target t(instance_find(kind, i));
        t[x] = global[width] * (t[xstart] / 640);
        t[y] = global[height] * (t[ystart] / 480);
    }
}

}  // namespace

LWL_OBJECT_EVENT(obj_space, Create, 0) {
    scr_dementions();
    display_set_gui_size(global[width], global[height]);
    self[orient] = global[height] > global[width] ? 1 : 0;
    self[laid_width] = 0;
    self[laid_height] = 0;
    SetView(self, global);
    self[text] = 0;
    self[voice] = 1;
    global[level_acorns] = 0;
    self[room_started] = 0;
}

LWL_OBJECT_EVENT(obj_space, Other, 4) {
    // Every equipped entry overwrites the colour, so the last one wins. With
    // none equipped (a hand-edited or damaged slot) the colour stays, or is
    // the default suit's when there is none yet: the hero is drawn with it.
    for (int k = 0; k < 8; ++k) {
        if (global[costume_mod][k] == 2) global[hero_color] = kSuitColour[k];
    }
    if (!is_real(global[hero_color])) global[hero_color] = kSuitColour[0];
    if (global[music] > 0) {
        scr_play_menu_music();
    } else {
        audio_stop_sound_2(game_idx::snd_game_finish, "snd_game_finish");
        audio_stop_sound_2(game_idx::snd_intro, "snd_intro");
    }
    if (global[species_got][0] == 0 && global[total_tools] == 0 && global[total_acorns] == 0)
        self[text] = 1;
    else if (global[gear][2] > 0.5 && global[gear][3] == 0)
        self[text] = 2;
    surface_resize(self[application_surface], global[width], global[height]);
    display_set_gui_size(global[width], global[height]);
    self[view_enabled] = 1;
    self[view_visible][0] = 1;
    keep_screen_on(0);
}

LWL_OBJECT_EVENT(obj_space, Step, 0) {
    if (scr_menu_back_keys() > 0.5) self[alarm][0] = kBackSteps;
    if (global[gamepad_go] > 0.5) {
        const lwl::Value devices = global[gamepad_devices];
        for (int32_t i = 0; i < devices.real(); ++i) {
            if (gamepad_button_check_released_2(i, global[gp_select_2][i]) > 0.5 ||
                gamepad_button_check_released_2(i, global[gp_face2_2][i]) > 0.5) {
                self[alarm][0] = kBackSteps;
                break;
            }
        }
    }
    scr_dementions();
    self[cur_orient] = global[height] / global[width];
    if (self[orient] != self[cur_orient] || self[laid_width] != global[width] ||
        self[laid_height] != global[height]) {
        if (self[room_started] > 0.5) {
            lwl::Target cursor(game_idx::obj_mouse);
            cursor[x] = global[width] / 2;
            cursor[y] = global[height] / 2;
        }
        self[room_started] = 1;
        surface_resize(self[application_surface], global[width], global[height]);
        display_set_gui_size(global[width], global[height]);
        SetView(self, global);
        for (int32_t kind : {game_idx::obj_planets, game_idx::obj_store, game_idx::obj_settings, game_idx::obj_sun,
                             game_idx::obj_title_back})
            PlaceKind(kind, global);
        self[orient] = self[cur_orient];
        self[laid_width] = global[width];
        self[laid_height] = global[height];
    }
    scr_gamepad_mouse();
    scr_keyboard_mouse();
}

LWL_OBJECT_EVENT(obj_space, Alarm, 0) { room_goto(game_idx::rm_title); }

// The backdrop, stretched over the screen plus a pixel on each side.
LWL_OBJECT_EVENT(obj_space, Draw, 0) {
    draw_sprite_ext(game_idx::spr_backdrop, 0, global[width] / 2, global[height] / 2, (global[width] + 2) / 64,
                    (global[height] + 2) / 64, 0, c_white, 0.9);
}

// The boss's remark of this visit, voiced with its subtitle until
// scr_subtitles ends it (text back to 0). Drawn in the GUI's end, over the
// hub's buttons and labels (a narrow window lays the sun's label under the
// box), under the pointer.
LWL_OBJECT_EVENT(obj_space, Draw, 75) {
    constexpr double kBossPortrait = 1;
    const bool spanish = global[is_spanish] > 0.5;
    if (self[text] == 1) {
        scr_subtitles(kBossPortrait,
                      spanish ? "Dr. Vidovir (Jefe): Tu trabajo es descubrir especies en estos cinco planetas "
                                "abandonados. Recoge cualquier artefacto que encuentres, ya que será útil "
                                "para encontrar especies y más artefactos."
                              : "Dr. Vidovir (Boss): Your job is to discover species on these five abandoned "
                                "planets. Collect any artifacts you come across as they will become helpful in "
                                "finding species and more artifacts.",
                      game_idx::snd_the_job, "snd_the_job", 320);
    } else if (self[text] == 2) {
        scr_subtitles(kBossPortrait,
                      spanish ? "Dr. Vidovir (Jefe): Buen trabajo, tienes algunos artefactos que te ayudarán a "
                                "descubrir algunas especies. Se ha desbloqueado un nuevo planeta."
                              : "Dr. Vidovir (Boss): Good job, you've got some artifacts that will help you "
                                "discover some species. A new planet has been unlocked.",
                      game_idx::snd_some_artifacts, "snd_some_artifacts", 185);
    }
}
