// obj_water_ripple: an animated ripple on a water surface, drawn with linear
// filtering; it stands still while the game is paused or a pop-up is up.
#include "scenery.h"

LWL_FUNC(texture_set_interpolation);
LWL_FUNC(draw_self);

LWL_OBJECT_EVENT(obj_water_ripple, Create, 0) { game_scenery::StartAnimation(self); }
LWL_OBJECT_EVENT(obj_water_ripple, Step, 0) { game_scenery::HoldWhilePaused(self); }
LWL_OBJECT_EVENT(obj_water_ripple, Draw, 0) {
    texture_set_interpolation(true);
    draw_self();
    texture_set_interpolation(false);
}
