// obj_setup: the set-up object of the game's first room, rm_setup. Its Game
// Start event hands over to the title room; the display set-up that comes
// before it is added with the rest of the game's start.
#include "game/indices.h"
#include "world/game_api.h"

LWL_FUNC(room_goto);

LWL_OBJECT_EVENT(obj_setup, Other, 2) { room_goto(game_idx::rm_title); }
