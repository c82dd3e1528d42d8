// obj_setup: the set-up object of the game's first room, rm_setup. Its Game
// Start event measures the logical screen, takes the text language from the
// settings file (-1 until one is chosen), marks the coming title start as the
// run's first (start = 1: the title loads the last used slot) and hands over
// to the title room. The touch-screen and surface set-up that belong here
// come with the rest of the game's start; until then no touch screen is
// assumed.
#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(start);
LWL_VAR(is_spanish);
LWL_VAR(touchscreen_is_connected);

LWL_FUNC(room_goto);
LWL_FUNC(scr_dementions);
LWL_FUNC(open_savefile);
LWL_FUNC(close_savefile);
LWL_FUNC(ini_read_real);
LWL_FUNC(clamp);
LWL_FUNC_AS(round_, "round");

LWL_OBJECT_EVENT(obj_setup, Other, 2) {
    scr_dementions();
    global[start] = 1;
    open_savefile("Voidtrekker_Temp");
    global[is_spanish] = clamp(round_(ini_read_real("Info", "lang", -1)), -1, 1);
    close_savefile(0);
    global[touchscreen_is_connected] = 0;
    room_goto(game_idx::rm_title);
}
