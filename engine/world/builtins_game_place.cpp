// The place, move, motion and path built-ins over the typed commands; the
// room-wide ones read the current room's size.
#include "room/room.h"
#include "script/vm/arguments.h"
#include "world/builtins_game.h"
#include "world/instance.h"
#include "world/instance_iterator.h"
#include "world/instance_motion.h"
#include "world/instance_path.h"
#include "world/instance_place_move.h"

namespace builtins_game_place_detail {

// Turns script calls for placing, moving, motion and paths into typed commands on self. The place
// tests answer 1.0 or 0.0 through Answer, while the moving functions leave the result as the
// caller set it. Self is handed on unchecked, and F_MoveContact even dereferences it, so these
// functions count on the NeedsSelf wrapper they are registered with. Wrapping and random moves
// also take the size of the current room, which counts as 0 by 0 when there is none.
void Answer(RValue* result, bool value) { RValue_SetReal(result, value ? 1.0 : 0.0); }

// Read at each call and not kept, so a room change takes effect on the next move.
int32_t RoomWidth() { return g_RunRoom != nullptr ? g_RunRoom->m_width : 0; }
int32_t RoomHeight() { return g_RunRoom != nullptr ? g_RunRoom->m_height : 0; }

// Passed to Command_MoveRandom as its limit on tries, so the search for a position stays bounded
// in a crowded room.
constexpr int32_t kMoveRandomTries = 100;

}  // namespace builtins_game_place_detail

using namespace builtins_game_place_detail;

void F_PlaceFree(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    Answer(result, Command_PlaceFree(self, ZoGetFloat(args, 0), ZoGetFloat(args, 1)));
}

void F_PlaceEmpty(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    Answer(result, Command_PlaceEmpty(self, ZoGetFloat(args, 0), ZoGetFloat(args, 1)));
}

// Replaces the self and other targets with the id of the actual instance before the test. If self
// has id 100005, a target of kTargetSelf becomes 100005; if other is null, kTargetOther becomes
// kTargetNoone and the answer is 0.0 without a test.
void F_PlaceMeeting(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    int32_t target = ZoGetInt32(args, 2);
    if (target == kTargetSelf) target = self != nullptr ? self->i_id : kTargetNoone;
    else if (target == kTargetOther) target = other != nullptr ? other->i_id : kTargetNoone;
    // Also catches a script that passes kTargetNoone itself, so the command is not asked about it.
    if (target == kTargetNoone) return Answer(result, false);
    Answer(result, Command_PlaceMeeting(self, target, ZoGetFloat(args, 0), ZoGetFloat(args, 1)));
}

void F_PlaceSnapped(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    // Read as doubles, where the neighbouring place tests read floats, so the snap test sees the
    // script's full precision.
    Answer(result, Command_PlaceSnapped(self, ZoGetReal(args, 0), ZoGetReal(args, 1)));
}

void F_MoveSnap(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_MoveSnap(self, ZoGetFloat(args, 0), ZoGetFloat(args, 1));
}

void F_MoveTowardsPoint(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_MoveTowardsPoint(self, ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2));
}

// The one-argument form: -1.0f stands where move_contact_solid passes its second script argument.
void F_MoveContact(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    const float direction = ZoGetFloat(args, 0);
    // Tests the instance at its own position first. If that place is taken it is moved out along
    // the direction; if it is free it is moved up to contact. One call does one of the two, not
    // both.
    if (!Command_PlaceFree(self, self->i_x(), self->i_y())) Command_MoveOutside(self, false, direction, -1.0f);
    else Command_MoveContact(self, false, direction, -1.0f);
}

// The false or true before the direction is what separates the solid form from the all form, here
// and in the move_outside pair.
void F_MoveContactSolid(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_MoveContact(self, false, ZoGetFloat(args, 0), ZoGetFloat(args, 1));
}

void F_MoveContactAll(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_MoveContact(self, true, ZoGetFloat(args, 0), ZoGetFloat(args, 1));
}

void F_MoveOutsideSolid(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_MoveOutside(self, false, ZoGetFloat(args, 0), ZoGetFloat(args, 1));
}

void F_MoveOutsideAll(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_MoveOutside(self, true, ZoGetFloat(args, 0), ZoGetFloat(args, 1));
}

// Serves both move_bounce and move_bounce_solid in the registration table, so a change here alters
// both names.
void F_MoveBounceSolid(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_MoveBounce(self, ZoGetBool(args, 0), false);
}

void F_MoveBounceAll(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_MoveBounce(self, ZoGetBool(args, 0), true);
}

void F_MoveWrap(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_MoveWrap(self, ZoGetBool(args, 0), ZoGetBool(args, 1), ZoGetFloat(args, 2), RoomWidth(), RoomHeight());
}

void F_MoveRandom(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_MoveRandom(self, ZoGetInt32(args, 0), ZoGetInt32(args, 1), RoomWidth(), RoomHeight(), kMoveRandomTries);
}

void F_MotionSet(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Game_MotionSet(self, ZoGetFloat(args, 0), ZoGetFloat(args, 1));
}

void F_MotionAdd(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    CInstance_AddMotion(self, ZoGetFloat(args, 0), ZoGetFloat(args, 1));
}

// The script's order differs from the command's, and the last flag is inverted. path_start(3, 4,
// 1, true) becomes CInstance_StartPath(self, 3, false, 1, 4.0f, 1.0f, 0.0f).
void F_PathStart(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    CInstance_StartPath(self, ZoGetInt32(args, 0), !ZoGetBool(args, 3), ZoGetInt32(args, 2), ZoGetFloat(args, 1), 1.0f,
                        0.0f);
}

// Ending a path is starting path -1 with speed 0, so both go through the same command and no
// separate clean-up is needed here.
void F_PathEnd(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    CInstance_StartPath(self, -1, false, 0, 0.0f, 1.0f, 0.0f);
}
