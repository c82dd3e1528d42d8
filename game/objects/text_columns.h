// A list of controls drawn as two columns: "Walk/Jump:      Arrows or A,W,S,D"
// lines, "#"-separated, each split at its label's colon into the label and
// the keys, the labels at x and the keys at one x past the widest label, so
// the second column stands straight in the game's proportional font. A
// paragraph after an empty line ("##": the log book tip of the help) is drawn
// below the list, wrapped. The settings page's keyboard list and the help
// pop-up's control list use it.
#pragma once
#include "world/game_api.h"

namespace game_text {

// Draws `text` from (x, y): lines `sep` apart, the paragraph wrapped at
// `wrap`, all at `scale` (the pixels apart and the wrap before scaling, as
// draw_text_ext_transformed takes them). Answers the keys' column x.
double DrawControlColumns(double x, double y, const lwl::Value& text, double sep, double wrap, double scale);

}  // namespace game_text
