// The gear menu's layout: the box of 5 x 4 cells on a tall GUI or when the
// player chose the box in the options, else the bar along the top.
#include "world/game_api.h"

LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(opt_gear);

LWL_SCRIPT(scr_gear_menu_is_box) {
    if (global[height] > global[width]) return 1;
    return global[opt_gear] == 1 ? 1 : 0;
}
