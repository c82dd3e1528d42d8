// The action family's registration table in its fixed order, and what the
// actions share: the relative rule, texts, calls of other built-ins by name.
#include "world/builtins_action.h"
#include "world/builtins_game.h"

#include <vector>

#include "base/memory_manager.h"
#include "base/text_lines.h"
#include "motion/builtins_motion.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/code.h"
#include "world/builtins_action_support.h"
#include "world/instance.h"

// Registers the action built-ins by name and gives their implementations a common set of helpers.
// InitActionFunctions runs before the actions are used: it empties the shared particle state and
// then hands over the whole name table. When an action runs, it passes coordinates through
// Action_X and Action_Y, turns values into text with Action_Text, and reaches other built-ins by
// name through Action_CallBuiltin. The particle state defined here outlives single calls: one
// action fills a slot and later actions find the same system, type or emitter in it.
ActionParticleState g_ActionParticles;

// Reads the flag at the moment of the call, so two coordinates of one action agree only while
// nothing changes the flag between them.
bool Action_Relative() { return Code_GetArgumentRelative(); }

// With the flag set and self at x 100, an argument of -20 gives 80; with the flag clear it stays
// -20. A null self also leaves the argument as it is, which lets actions registered without
// NeedsSelf use this helper.
float Action_X(CInstance* self, float x) { return Action_Relative() && self != nullptr ? x + self->i_x() : x; }

// Same rule as Action_X on the other axis. An action with two corners shifts both of them, so the
// size of the shape does not change: 0,0 to 10,10 with self at 100,50 becomes 100,50 to 110,60.
float Action_Y(CInstance* self, float y) { return Action_Relative() && self != nullptr ? y + self->i_y() : y; }

// The form for values that have no position: the flag adds to the current value instead of to
// self's coordinates. With a current value of 5 and an argument of 3 it gives 8 when relative,
// otherwise 3.
float Action_Quantity(float current, float value) { return Action_Relative() ? current + value : value; }

// Returns an owned std::string so that callers need not free anything. A value that yields no text
// becomes an empty string, never a null pointer.
std::string Action_Text(const RValue* value) {
    char* text = RValue_PrintToNewText(value);
    if (text == nullptr) return std::string();
    // Works in place on the fresh buffer, so the script's own value keeps its text unchanged.
    Text_ConvertHashNewlines(text);
    std::string s = text;
    // The buffer belongs to this function; it may be freed only after the copy into s above.
    MemFree(text);
    return s;
}

// Looks the built-in up by name on each call and runs it with self standing as both self and
// other. False means that the name was not found, and then result is left untouched, so a caller
// must give it a valid starting value. True says only that the call was made, not that the
// built-in succeeded.
bool Action_CallBuiltin(const char* name, CInstance* self, std::initializer_list<RValue> args, RValue* result) {
    int32_t id = -1;
    // Both the answer and the id are tested, so that a negative id never reaches
    // Function_CallByIndex.
    if (!Function_Find(name, &id) || id < 0) return false;
    std::vector<RValue> values;
    // The callee gets pointers to values it could change, while the list's elements are const. It
    // therefore works on copies, and the caller still owns what it passed in: Action_DrawText
    // releases its own string after the call.
    for (const RValue& v : args) {
        values.emplace_back();
        values.back().CopyFrom(v);
    }
    // The pointers are taken in a second pass on purpose. Growing the vector can move its
    // elements, so an address taken during the copy loop could be stale by the time of the call.
    std::vector<RValue*> pointers;
    for (RValue& v : values) pointers.push_back(&v);
    RValue answer = RValue_MakeUndefined();
    // The answer starts as undefined, so it is valid to hand on or release even when the built-in
    // sets nothing.
    Function_CallByIndex(self, self, &answer, static_cast<int32_t>(pointers.size()), id, pointers.data());
    if (result != nullptr) {
        // Whatever the caller's value held is released before it is overwritten. The answer then
        // passes to the caller, who has to release it; releasing it here as well would free it
        // twice.
        RValue_Release(result);
        *result = answer;
    } else {
        // Nobody wants the answer, so a string or other counted value in it has to be dropped
        // here.
        RValue_Release(&answer);
    }
    // Ends the copies made above; pointers refers into this vector, so this must come after the
    // call.
    for (RValue& v : values) RValue_Release(&v);
    return true;
}

// Operation 1 is less than, 2 is greater than, and every other number is equality. A quantity of 3
// against a value of 5 is true for 1 and false for 2 and 0. F_ActionIfVariable has its own wider
// list of operations, so the two must not be swapped.
bool Action_Compare(double quantity, double value, int32_t operation) {
    if (operation == 1) return quantity < value;
    if (operation == 2) return quantity > value;
    // An exact comparison of doubles with no tolerance: health of 49.999 does not equal 50.
    return quantity == value;
}

// Takes final coordinates: the relative shift must already be done by the caller, as adding it
// here would apply it twice.
void Action_DrawText(CInstance* self, float x, float y, const std::string& text) {
    RValue s = RValue_MakeUndefined();
    RValue_SetString(&s, text.c_str());
    Action_CallBuiltin("draw_text", self, {RValue_MakeReal(x), RValue_MakeReal(y), s});
    // Action_CallBuiltin used its own copy, so this string is still ours to release.
    RValue_Release(&s);
}

// Resets the particle state without calling any particle built-in, then adds the table. It has to
// run before the first action that touches a particle slot, because the slot arrays have no
// initial values of their own in the struct.
void InitActionFunctions() {
    g_ActionParticles.system = -1;
    // Slots start empty, so a type or emitter action before the first
    // action_partsyst_create makes its own rather than using index 0.
    for (int32_t k = 0; k < ACTION_PARTICLE_SLOTS; ++k) {
        g_ActionParticles.types[k] = -1;
        g_ActionParticles.emitters[k] = -1;
    }
    // Each row pairs a script name with its function and argument count. The color and colour
    // spellings are separate rows that share one function. Actions that use self without testing
    // it, such as F_ActionIfAligned, go in through NeedsSelf; the unwrapped ones have to cope with
    // a null self. The array is static, so it stays in place after this function returns.
    static const BuiltinRegistration rows[] = {
        {"action_path_old", F_ActionNothing, 3, 0},
        {"action_set_sprite", NeedsSelf<F_ActionSetSprite>, 2, 0},
        {"action_draw_font", F_ActionNothing, 1, 0},
        {"action_draw_font_old", F_ActionNothing, 6, 0},
        {"action_fill_color", F_ActionNothing, 1, 0},
        {"action_fill_colour", F_ActionNothing, 1, 0},
        {"action_line_color", F_ActionNothing, 1, 0},
        {"action_line_colour", F_ActionNothing, 1, 0},
        {"action_highscore", F_ActionNothing, 0, 0},
        {"action_set_relative", F_ActionSetRelative, 1, 0},
        {"action_move", NeedsSelf<F_ActionMove>, 2, 0},
        {"action_set_motion", NeedsSelf<F_ActionSetMotion>, 2, 0},
        {"action_set_hspeed", NeedsSelf<F_ActionSetHspeed>, 1, 0},
        {"action_set_vspeed", NeedsSelf<F_ActionSetVspeed>, 1, 0},
        {"action_set_gravity", NeedsSelf<F_ActionSetGravity>, 2, 0},
        {"action_set_friction", NeedsSelf<F_ActionSetFriction>, 1, 0},
        {"action_move_point", NeedsSelf<F_ActionMovePoint>, 3, 0},
        {"action_move_to", NeedsSelf<F_ActionMoveTo>, 2, 0},
        {"action_move_start", NeedsSelf<F_ActionMoveStart>, 0, 0},
        {"action_move_random", NeedsSelf<F_ActionMoveRandom>, 2, 0},
        {"action_snap", NeedsSelf<F_ActionSnap>, 2, 0},
        {"action_wrap", NeedsSelf<F_ActionWrap>, 1, 0},
        {"action_reverse_xdir", NeedsSelf<F_ActionReverseXdir>, 0, 0},
        {"action_reverse_ydir", NeedsSelf<F_ActionReverseYdir>, 0, 0},
        {"action_move_contact", NeedsSelf<F_ActionMoveContact>, 3, 0},
        {"action_bounce", NeedsSelf<F_ActionBounce>, 2, 0},
        {"action_path", NeedsSelf<F_ActionPath>, 4, 0},
        {"action_path_end", NeedsSelf<F_ActionPathEnd>, 0, 0},
        {"action_path_position", NeedsSelf<F_ActionPathPosition>, 1, 0},
        {"action_path_speed", NeedsSelf<F_ActionPathSpeed>, 1, 0},
        {"action_linear_step", NeedsSelf<F_ActionLinearStep>, 4, 0},
        {"action_potential_step", NeedsSelf<F_ActionPotentialStep>, 4, 0},
        {"action_kill_object", NeedsSelf<F_ActionKillObject>, 0, 0},
        {"action_create_object", F_ActionCreateObject, 3, 0},
        {"action_create_object_motion", F_ActionCreateObjectMotion, 5, 0},
        {"action_create_object_random", F_ActionCreateObjectRandom, 6, 0},
        {"action_change_object", NeedsSelf<F_ActionChangeObject>, 2, 0},
        {"action_kill_position", F_ActionKillPosition, 2, 0},
        {"action_sprite_set", NeedsSelf<F_ActionSpriteSet>, 3, 0},
        {"action_sprite_transform", NeedsSelf<F_ActionSpriteTransform>, 4, 0},
        {"action_sprite_color", NeedsSelf<F_ActionSpriteColor>, 2, 0},
        {"action_sprite_colour", NeedsSelf<F_ActionSpriteColor>, 2, 0},
        {"action_sound", F_ActionSound, 2, 0},
        {"action_end_sound", F_ActionEndSound, 1, 0},
        {"action_if_sound", F_ActionIfSound, 1, 0},
        {"action_another_room", F_ActionAnotherRoom, 1, 0},
        {"action_current_room", F_ActionCurrentRoom, 0, 0},
        {"action_previous_room", F_ActionPreviousRoom, 0, 0},
        {"action_next_room", F_ActionNextRoom, 0, 0},
        {"action_if_previous_room", F_ActionIfPreviousRoom, 0, 0},
        {"action_if_next_room", F_ActionIfNextRoom, 0, 0},
        {"action_set_alarm", NeedsSelf<F_ActionSetAlarm>, 2, 0},
        {"action_sleep", F_ActionSleep, 2, 0},
        {"action_set_timeline", NeedsSelf<F_ActionSetTimeline>, 2, 0},
        {"action_set_timeline_position", NeedsSelf<F_ActionSetTimelinePosition>, 1, 0},
        {"action_set_timeline_speed", NeedsSelf<F_ActionSetTimelineSpeed>, 1, 0},
        {"action_timeline_set", NeedsSelf<F_ActionTimelineSet>, 4, 0},
        {"action_timeline_start", NeedsSelf<F_ActionTimelineStart>, 0, 0},
        {"action_timeline_pause", NeedsSelf<F_ActionTimelinePause>, 0, 0},
        {"action_timeline_stop", NeedsSelf<F_ActionTimelineStop>, 0, 0},
        {"action_message", F_ActionMessage, 1, 0},
        {"action_show_info", F_ActionShowInfo, 0, 0},
        {"action_show_video", F_ActionShowVideo, 3, 0},
        {"action_end_game", F_ActionEndGame, 0, 0},
        {"action_restart_game", F_ActionRestartGame, 0, 0},
        {"action_save_game", F_ActionSaveGame, 1, 0},
        {"action_load_game", F_ActionLoadGame, 1, 0},
        {"action_replace_sprite", F_ActionReplaceSprite, 3, 0},
        {"action_replace_sound", F_ActionReplaceSound, 2, 0},
        {"action_replace_background", F_ActionReplaceBackground, 2, 0},
        {"action_if_empty", NeedsSelf<F_ActionIfEmpty>, 3, 0},
        {"action_if_collision", NeedsSelf<F_ActionIfCollision>, 3, 0},
        {"action_if", F_ActionIf, 1, 0},
        {"action_if_number", F_ActionIfNumber, 3, 0},
        {"action_if_object", NeedsSelf<F_ActionIfObject>, 3, 0},
        {"action_if_question", F_ActionIfQuestion, 1, 0},
        {"action_if_dice", F_ActionIfDice, 1, 0},
        {"action_if_mouse", F_ActionIfMouse, 1, 0},
        {"action_if_aligned", NeedsSelf<F_ActionIfAligned>, 2, 0},
        {"action_execute_script", F_ActionExecuteScript, 6, 0},
        {"action_inherited", F_ActionInherited, 0, 0},
        {"action_if_variable", F_ActionIfVariable, 3, 0},
        {"action_draw_variable", F_ActionDrawVariable, 3, 0},
        {"action_set_score", F_ActionSetScore, 1, 0},
        {"action_if_score", F_ActionIfScore, 2, 0},
        {"action_draw_score", F_ActionDrawScore, 3, 0},
        {"action_highscore_show", F_ActionHighscoreShow, 11, 0},
        {"action_highscore_clear", F_ActionHighscoreClear, 0, 0},
        {"action_set_life", F_ActionSetLife, 1, 0},
        {"action_if_life", F_ActionIfLife, 2, 0},
        {"action_draw_life", F_ActionDrawLife, 3, 0},
        {"action_draw_life_images", F_ActionDrawLifeImages, 3, 0},
        {"action_set_health", F_ActionSetHealth, 1, 0},
        {"action_if_health", F_ActionIfHealth, 2, 0},
        {"action_draw_health", F_ActionDrawHealth, 6, 0},
        {"action_set_caption", F_ActionSetCaption, 6, 0},
        {"action_partsyst_create", F_ActionPartsystCreate, 1, 0},
        {"action_partsyst_destroy", F_ActionPartsystDestroy, 0, 0},
        {"action_partsyst_clear", F_ActionPartsystClear, 0, 0},
        {"action_parttype_create_old", F_ActionParttypeCreateOld, 6, 0},
        {"action_parttype_create", F_ActionParttypeCreate, 6, 0},
        {"action_parttype_color", F_ActionParttypeColor, 6, 0},
        {"action_parttype_colour", F_ActionParttypeColor, 6, 0},
        {"action_parttype_life", F_ActionParttypeLife, 3, 0},
        {"action_parttype_speed", F_ActionParttypeSpeed, 6, 0},
        {"action_parttype_gravity", F_ActionParttypeGravity, 3, 0},
        {"action_parttype_secondary", F_ActionParttypeSecondary, 5, 0},
        {"action_partemit_create", F_ActionPartemitCreate, 6, 0},
        {"action_partemit_destroy", F_ActionPartemitDestroy, 1, 0},
        {"action_partemit_burst", F_ActionPartemitBurst, 3, 0},
        {"action_partemit_stream", F_ActionPartemitStream, 3, 0},
        {"action_cd_play", F_ActionCdPlay, 2, 0},
        {"action_cd_stop", F_ActionCdStop, 0, 0},
        {"action_cd_pause", F_ActionCdPause, 0, 0},
        {"action_cd_resume", F_ActionCdResume, 0, 0},
        {"action_cd_present", F_ActionCdPresent, 0, 0},
        {"action_cd_playing", F_ActionCdPlaying, 0, 0},
        {"action_set_cursor", F_ActionSetCursor, 2, 0},
        {"action_webpage", F_ActionWebpage, 1, 0},
        {"action_draw_sprite", F_ActionDrawSprite, 4, 0},
        {"action_draw_background", F_ActionDrawBackground, 4, 0},
        {"action_draw_text", F_ActionDrawText, 3, 0},
        {"action_draw_text_transformed", F_ActionDrawTextTransformed, 6, 0},
        {"action_draw_rectangle", F_ActionDrawRectangle, 5, 0},
        {"action_draw_gradient_hor", F_ActionDrawGradientHor, 6, 0},
        {"action_draw_gradient_vert", F_ActionDrawGradientVert, 6, 0},
        {"action_draw_ellipse", F_ActionDrawEllipse, 5, 0},
        {"action_draw_ellipse_gradient", F_ActionDrawEllipseGradient, 6, 0},
        {"action_draw_line", F_ActionDrawLine, 4, 0},
        {"action_draw_arrow", F_ActionDrawArrow, 5, 0},
        {"action_color", F_ActionColor, 1, 0},
        {"action_colour", F_ActionColor, 1, 0},
        {"action_font", F_ActionFont, 2, 0},
        {"action_fullscreen", F_ActionFullscreen, 1, 0},
        {"action_snapshot", F_ActionSnapshot, 1, 0},
        {"action_effect", F_ActionEffect, 6, 0},
    };
    // The count comes from the array itself, so adding a row needs no second change here.
    Function_AddTable(rows, static_cast<int32_t>(sizeof rows / sizeof rows[0]));
}
