// scr_subtitles: one voiced line with its subtitle box. A speaker calls it
// once a step from a draw event while its `text` holds the line's number:
// every call draws the box (black frame, blue gradient, the speaker's
// portrait, the line in white); the first call with `voice` at 1 and the
// clip silent starts the clip and sets the global countdown `dialogTime` to
// the line's length. The line ends once the countdown has run out and the
// clip has stopped, or at the latest 71 calls after the countdown ran out:
// then `voice` = 1, `text` = 0, `dialogTime` = 0 and every remark zone waits
// (`talk` = -1) until the hero has left it.
//
// scr_subtitles(frame, line, sound, sound name, length in steps) -> 0
#include <cmath>

#include "game/indices.h"
#include "world/game_api.h"

LWL_VAR(width);
LWL_VAR(height);
LWL_VAR(dialogTime);
LWL_VAR(voice);
LWL_VAR(text);
LWL_VAR(talk);

LWL_FUNC(scr_dementions);
LWL_FUNC(audio_is_playing_2);
LWL_FUNC(audio_play_sound_2);
LWL_FUNC(draw_set_colour);
LWL_FUNC(draw_rectangle);
LWL_FUNC(draw_rectangle_color);
LWL_FUNC(draw_sprite);
LWL_FUNC(draw_text_ext);
LWL_FUNC(instance_number);
LWL_FUNC(instance_find);

namespace {
constexpr double c_black = 0;
constexpr double c_white = 16777215;
constexpr double kTopBlue = 16711680;     // pure blue
constexpr double kBottomBlue = 11468800;  // darker blue
// The countdown stops here; below -70 the line ends even while its clip plays.
constexpr double kFloor = -71;
}  // namespace

LWL_SCRIPT(scr_subtitles) {
    scr_dementions();
    const lwl::Value w = global[width];
    const lwl::Value h = global[height];
    draw_set_colour(c_black);
    draw_rectangle(w / 2 - 253, h - 203, w / 2 + 253, h - 7, 0);
    draw_rectangle_color(w / 2 - 250, h - 200, w / 2 + 250, h - 10, kTopBlue, kTopBlue, kBottomBlue, kBottomBlue, 0);
    // The frame truncated toward zero (1.9 is the boss); a frame below zero
    // draws the caller's own frame.
    draw_sprite(game_idx::spr_portraits, std::trunc(args[0].real()), w / 2 - 240, h - 190);
    draw_set_colour(c_white);
    draw_text_ext(w / 2 - 102, h - 190, args[1], 20, 340);

    if (global[dialogTime] > kFloor) global[dialogTime] -= 1;
    const bool playing = audio_is_playing_2(args[2], args[3]) > 0.5;
    if (!playing && self[voice] == 1) {
        global[dialogTime] = args[4];
        audio_play_sound_2(args[2], 1, 0, args[3]);
        self[voice] = 0;
        return 0;
    }
    if (global[dialogTime] <= 0 && (!playing || global[dialogTime] < kFloor + 1)) {
        self[voice] = 1;
        self[text] = 0;
        global[dialogTime] = 0;
        // Every remark zone, if there are any.
        const int32_t zones = instance_number(game_idx::obj_collide_text).int32();
        for (int32_t k = 0; k < zones; ++k) lwl::Target(instance_find(game_idx::obj_collide_text, k))[talk] = -1;
    }
    return 0;
}
