// The menu cursor after a layout pass for a new window size or shape.
#pragma once
#include "world/game_api.h"

namespace cursor_place {

// The controllers' layout pass puts the menu cursor (obj_mouse) at a point
// of the new GUI, (x, y), for keys and pads to start from. While the mouse
// drives the cursor (keyboard-and-mouse mode, the cursor not handed to the
// keys) it goes to the pointer's place in the new GUI instead: the mouse
// object's step has already read the pointer this step, so a cursor put at
// the point would be drawn there for a frame and then leap back to the
// pointer. Call it after the GUI has its new size.
void AfterLayout(lwl::Globals global, const lwl::Value& x, const lwl::Value& y);

}  // namespace cursor_place
