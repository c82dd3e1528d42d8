// obj_story_rewatch: the statistics screen's button that plays the opening
// story again (room 11, which leads on to the hub).
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(str_rewatch);
LWL_VAR(mouse_on);
LWL_VAR(x);
LWL_VAR(y);
LWL_VAR(is_spanish);
LWL_VAR_AS(log_open, "logb");

LWL_FUNC(event_inherited);
LWL_FUNC(event_user);
LWL_FUNC(instance_exists);
LWL_FUNC(scr_input_act);
LWL_FUNC(scr_mouse_pressed);
LWL_FUNC(room_goto);
LWL_FUNC(draw_self);
LWL_FUNC(draw_text_ext);

LWL_OBJECT_EVENT(obj_story_rewatch, Create, 0) {
    event_inherited();
    self[str_rewatch] = global[is_spanish] > 0.5 ? "Volver a ver#la intro" : "Rewatch Intro";
}

LWL_OBJECT_EVENT(obj_story_rewatch, Step, 0) {
    if (self[mouse_on] > 0.5 && scr_input_act() > 0.5) event_user(0);
}

// Pre-draw: a left press inside the button.
LWL_OBJECT_EVENT(obj_story_rewatch, Draw, 76) {
    if (scr_mouse_pressed(1) > 0.5) event_user(0);
}

// User event 0: not while the log book is open over the screen.
LWL_OBJECT_EVENT(obj_story_rewatch, Other, 10) {
    if (instance_exists(game_idx::obj_log_book) > 0.5 && lwl::Target(game_idx::obj_log_book)[log_open] > 0.5) return;
    room_goto(game_idx::rm_story);
}

// The Spanish label has two lines, so it starts 8 px higher.
LWL_OBJECT_EVENT(obj_story_rewatch, Draw, 0) {
    draw_self();
    draw_text_ext(self[x] + 10, self[y] + 10 - 8 * global[is_spanish], self[str_rewatch], 19, 10000);
}
