// obj_sun_shaft: an animated shaft of sunlight; it stands still while the game
// is paused or a pop-up is up.
#include "scenery.h"

LWL_OBJECT_EVENT(obj_sun_shaft, Create, 0) { game_scenery::StartAnimation(self); }
LWL_OBJECT_EVENT(obj_sun_shaft, Step, 0) { game_scenery::HoldWhilePaused(self); }
