// obj_story_start: the opening phone call of the story room. The phone
// rings, then five voiced lines alternate between the hero and the boss over
// a picture that spans the window; after the last line, or two steps after
// a skip, the game goes on to the space hub.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(text);
LWL_VAR(voice);
LWL_VAR(alarm);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(image_index);
LWL_VAR(image_speed);
LWL_VAR(image_xscale);
LWL_VAR(image_yscale);
LWL_VAR(application_surface);
LWL_VAR(view_enabled);
LWL_VAR(view_visible);
LWL_VAR(view_wport);
LWL_VAR(view_hport);
LWL_VAR(view_wview);
LWL_VAR(view_hview);

LWL_VAR(fx_volume);
LWL_VAR(is_spanish);
LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(gamepad_devices);
LWL_VAR(gp_face2_2);
LWL_VAR(gp_select_2);

LWL_FUNC(audio_play_sound_2);
LWL_FUNC(scr_subtitles);
LWL_FUNC(scr_dementions);
LWL_FUNC(scr_menu_back_keys);
LWL_FUNC(keep_screen_on);
LWL_FUNC(gamepad_is_supported_2);
LWL_FUNC(gamepad_button_check_released_2);
LWL_FUNC(is_array);
LWL_FUNC(surface_resize);
LWL_FUNC(room_goto);
LWL_FUNC(draw_self);

namespace {

constexpr int kFirstLineSteps = 90;  // the phone rings this long
constexpr int kPollSteps = 4;        // a line still speaking is looked at again this often
constexpr int kSkipSteps = 2;
constexpr double kPictureWidth = 1271;

// The five lines: portrait frame (2 the hero, 1 the boss), clip, shortest
// time and the two texts. The English texts are what the clips say
// (game/data/sounds.txt) after the speaker's name.
struct Line {
    int frame;
    int32_t sound;
    const char* soundName;
    int steps;
    const char* en;
    const char* es;
};
const Line kLines[5] = {
    {2, game_idx::snd_story_1, "snd_story_1", 15, "Zavo (Hero): Hello", "Zavo (Héroe): Hola"},
    {1, game_idx::snd_story_2, "snd_story_2", 100,
     "Dr. Vidovir (Boss): Hello Zavo, I heard you're an explorer, and that you take on work for hire.",
     "Dr. Vidovir (Jefe): Hola Zavo, escuché que eres un explorador y que aceptas trabajos por encargo."},
    {2, game_idx::snd_story_3, "snd_story_3", 25, "Zavo (Hero): Who is this?", "Zavo (Héroe): ¿Quién es?"},
    {1, game_idx::snd_story_4, "snd_story_4", 240,
     "Dr. Vidovir (Boss): My name is Dr. Vidovir. I'm the director of a galactic organization that has helped "
     "society recover its health for hundreds of years.",
     "Dr. Vidovir (Jefe): Mi nombre es Dr. Vidovir. Soy el director de una organización galáctica que ha "
     "ayudado a la sociedad a recuperar su salud durante cientos de años."},
    {2, game_idx::snd_story_5, "snd_story_5", 50, "Zavo (Hero): Alright, what's the job?",
     "Zavo (Héroe): Bien, ¿cuál es el trabajo?"},
};

// After line `line` (1 to 4) is over: the picture's frame for the next
// line, the wait before the alarm after it, and the next line.
struct Next {
    int frame;
    int wait;
};
constexpr Next kAfter[4] = {{2, 120}, {1, 43}, {2, 250}, {0, 75}};

// Alarm n (1 to 4): once line n is over, line n + 1 starts; until then the
// alarm looks again every few steps.
void NextLine(lwl::Instance self, int n) {
    if (!(self[text] == 0)) {
        self[alarm][n] = kPollSteps;
        return;
    }
    self[image_index] = kAfter[n - 1].frame;
    self[alarm][n + 1] = kAfter[n - 1].wait;
    self[text] = n + 1;
}

}  // namespace

LWL_OBJECT_EVENT(obj_story_start, Create, 0) {
    self[image_speed] = 0;
    self[image_index] = 0;
    self[alarm][0] = kFirstLineSteps;
    if (global[fx_volume] > 0) audio_play_sound_2(game_idx::snd_phone, 1, 0, "snd_phone");
    self[voice] = 1;
    self[text] = 0;
}

LWL_OBJECT_EVENT(obj_story_start, Other, 4) {
    self[view_enabled] = 1;
    self[view_visible][0] = 1;
    keep_screen_on(1);
}

LWL_OBJECT_EVENT(obj_story_start, Other, 5) { keep_screen_on(0); }

// The picture and view follow the window; a released skip button or back
// key leaves two steps later.
LWL_OBJECT_EVENT(obj_story_start, Step, 0) {
    scr_dementions();
    surface_resize(self[application_surface], global[width], global[height]);
    self[view_wport][0] = global[width];
    self[view_hport][0] = global[height];
    self[view_wview][0] = global[width];
    self[view_hview][0] = global[height];
    self[image_xscale] = global[width] / kPictureWidth;
    self[image_yscale] = global[width] / kPictureWidth;
    self[x] = global[width] / 2;
    self[y] = global[height] / 2;
    // Pads count once their layout arrays exist.
    if (gamepad_is_supported_2() > 0.5 && is_array(global[gp_face2_2]) > 0.5 &&
        is_array(global[gp_select_2]) > 0.5) {
        for (lwl::Value i = 0; i < global[gamepad_devices]; i = i + 1) {
            const int32_t slot = i.int32();
            if (gamepad_button_check_released_2(i, global[gp_face2_2][slot]) > 0.5 ||
                gamepad_button_check_released_2(i, global[gp_select_2][slot]) > 0.5) {
                self[alarm][6] = kSkipSteps;
                break;
            }
        }
    }
    if (scr_menu_back_keys() > 0.5) self[alarm][6] = kSkipSteps;
}

LWL_OBJECT_EVENT(obj_story_start, Alarm, 0) {
    self[image_index] = 1;
    self[alarm][1] = 30;
    self[text] = 1;
}
LWL_OBJECT_EVENT(obj_story_start, Alarm, 1) { NextLine(self, 1); }
LWL_OBJECT_EVENT(obj_story_start, Alarm, 2) { NextLine(self, 2); }
LWL_OBJECT_EVENT(obj_story_start, Alarm, 3) { NextLine(self, 3); }
LWL_OBJECT_EVENT(obj_story_start, Alarm, 4) { NextLine(self, 4); }

// After the last line, to the space hub.
LWL_OBJECT_EVENT(obj_story_start, Alarm, 5) {
    if (self[text] == 0) room_goto(game_idx::rm_space);
    else self[alarm][5] = kPollSteps;
}

// After a skip.
LWL_OBJECT_EVENT(obj_story_start, Alarm, 6) { room_goto(game_idx::rm_space); }

// The picture, then the current line's subtitle and voice.
LWL_OBJECT_EVENT(obj_story_start, Draw, 0) {
    draw_self();
    for (int n = 1; n <= 5; ++n) {
        if (!(self[text] == n)) continue;
        const Line& l = kLines[n - 1];
        scr_subtitles(l.frame, global[is_spanish] > 0.5 ? l.es : l.en, l.sound, l.soundName, l.steps);
        return;
    }
}
