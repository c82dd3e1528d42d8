// The motion, instance, sprite, room, alarm and timeline actions.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/random.h"
#include "base/timing.h"
#include "graphics/frame.h"
#include "room/room_draw.h"
#include "room/room.h"
#include "room/room_table.h"
#include "script/vm/arguments.h"
#include "script/vm/code.h"
#include "script/vm/event_kinds.h"
#include "script/vm/runtime_error.h"
#include "world/builtins_action.h"
#include "world/builtins_action_support.h"
#include "world/events.h"
#include "world/game_commands.h"
#include "world/game_state.h"
#include "world/instance.h"
#include "world/instance_create.h"
#include "world/instance_lists.h"
#include "world/instance_motion.h"
#include "world/instance_path.h"
#include "world/instance_place_move.h"
#include "world/object_kinds.h"

namespace builtins_action_motion_detail {

constexpr int32_t kActionMoveRandomTries = 99;
// Raised ahead of EVENT_CREATE for new instances, both here and in F_ActionCreateObjectMotion, so
// the number has to match the kind under which Perform_Event finds pre-create code.
constexpr int32_t kPreCreateEvent = 14;

// With no running room both sizes are 0, so the random-move and wrap actions can pass them on
// without testing g_RunRoom themselves.
int32_t ActionRoomWidth() { return g_RunRoom != nullptr ? g_RunRoom->m_width : 0; }
int32_t ActionRoomHeight() { return g_RunRoom != nullptr ? g_RunRoom->m_height : 0; }

// A new instance of an existing object at (x, y): pre-create and create
// events on it, then its created flag.
CInstance* CreateAt(int32_t object, float x, float y) {
    // The hook is a function pointer that may be unset. In that case, or when it yields no
    // instance, no event runs and the caller gets null.
    if (g_WorldRoomHooks.addInstance == nullptr) return nullptr;
    CInstance* made = g_WorldRoomHooks.addInstance(object, x, y);
    if (made == nullptr) return nullptr;
    // The new instance is both self and other in its own events. Pre-create has to finish before
    // create, and m_created is set only after both, so code in these events still runs before that
    // mark.
    Perform_Event(made, made, kPreCreateEvent, 0);
    Perform_Event(made, made, EVENT_CREATE, 0);
    made->m_created = 1;
    return made;
}

// Returns true when the object is missing, so callers leave at once on true. The error names the
// offending index.
bool ReportMissingObject(int32_t object) {
    if (Object_Exists(object)) return false;
    char message[256];
    std::snprintf(message, sizeof message, "Creating instance for non-existing object: %d", object);
    Error_ShowRuntime(message, false);
    return true;
}

}  // namespace builtins_action_motion_detail

using namespace builtins_action_motion_detail;

void F_ActionNothing(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

// Sets the flag that Action_Relative reads and on which Action_X, Action_Y and Action_Quantity
// depend. It has to run before the action it is meant for, and no action in this group clears it
// afterwards.
void F_ActionSetRelative(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Code_SetArgumentRelative(ZoGetBool(args, 0) ? 1 : 0);
}

// Nine cells of a 3 by 3 grid from the bottom row up; the centre stops.
void F_ActionMove(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    // Indexed by the position of the mark in the string: index 0 is bottom left (225), index 8 top
    // right (45). The -1 at index 4 is a filler, because the centre is handled before the table is
    // read.
    static const float kAngles[9] = {225, 270, 315, 180, -1, 0, 135, 90, 45};
    const char* directions = RValue_GetString(&args[0]);
    // Exactly nine characters are required because the draw below indexes the string with any
    // value from 0 to 8.
    if (directions == nullptr || std::strlen(directions) != 9) {
        Error_ShowRuntime("Wrong argument to action_move().", false);
        return;
    }
    // Without a marked cell the draw below would never end. Leaving here also keeps the current
    // speed and direction untouched.
    if (std::strchr(directions, '1') == nullptr) return;
    self->SetSpeed(Action_Quantity(self->i_speed(), ZoGetFloat(args, 1)));
    uint32_t k;
    // Draws again until a marked cell comes up, which gives each marked cell the same chance.
    // "100000001" yields 225 or 45 equally often.
    do k = Random_Int(9);
    while (directions[k] != '1');
    // The centre overrides the speed set just above, so "000010000" stops the instance even when a
    // relative speed was asked for.
    if (k == 4) {
        self->SetDirection(0);
        self->SetSpeed(0);
    } else {
        self->SetDirection(kAngles[k]);
    }
}

void F_ActionSetMotion(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    const float direction = ZoGetFloat(args, 0), speed = ZoGetFloat(args, 1);
    // The relative case passes direction and speed together as one motion to add, instead of
    // adding each number to its current value as the other setters do.
    if (Action_Relative()) return CInstance_AddMotion(self, direction, speed);
    self->SetDirection(direction);
    self->SetSpeed(speed);
}

void F_ActionSetHspeed(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    self->SetHspeed(Action_Quantity(self->i_hspeed(), ZoGetFloat(args, 0)));
}

void F_ActionSetVspeed(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    self->SetVspeed(Action_Quantity(self->i_vspeed(), ZoGetFloat(args, 0)));
}

void F_ActionSetGravity(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    self->i_gravitydir = Action_Quantity(self->i_gravitydir, ZoGetFloat(args, 0));
    self->SetGravity(Action_Quantity(self->i_gravity, ZoGetFloat(args, 1)));
}

void F_ActionSetFriction(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    self->SetFriction(Action_Quantity(self->i_friction, ZoGetFloat(args, 0)));
}

// Only the target point follows the relative rule; the speed is taken as given.
void F_ActionMovePoint(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_MoveTowardsPoint(self, Action_X(self, ZoGetFloat(args, 0)), Action_Y(self, ZoGetFloat(args, 1)),
                             ZoGetFloat(args, 2));
}

void F_ActionMoveTo(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    self->SetPosition(Action_X(self, ZoGetFloat(args, 0)), Action_Y(self, ZoGetFloat(args, 1)));
}

void F_ActionMoveStart(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    self->SetPosition(self->i_xstart, self->i_ystart);
}

void F_ActionMoveRandom(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_MoveRandom(self, ZoGetInt32(args, 0), ZoGetInt32(args, 1), ActionRoomWidth(), ActionRoomHeight(), kActionMoveRandomTries);
}

void F_ActionSnap(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_MoveSnap(self, ZoGetFloat(args, 0), ZoGetFloat(args, 1));
}

void F_ActionWrap(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    const int32_t direction = ZoGetInt32(args, 0);
    // Mode 0 sets the first flag, 1 the second and 2 both. With any other value both flags are
    // false.
    Command_WrapBySprite(self, direction == 0 || direction == 2, direction == 1 || direction == 2, ActionRoomWidth(),
                         ActionRoomHeight());
}

void F_ActionReverseXdir(RValue*, CInstance* self, CInstance*, int32_t, RValue*) { self->SetHspeed(-self->i_hspeed()); }

void F_ActionReverseYdir(RValue*, CInstance* self, CInstance*, int32_t, RValue*) { self->SetVspeed(-self->i_vspeed()); }

void F_ActionMoveContact(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    // The arguments are reordered: the flag comes last in the action but goes first to the
    // command.
    Command_MoveContact(self, ZoGetBool(args, 2), ZoGetFloat(args, 0), ZoGetFloat(args, 1));
}

void F_ActionBounce(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_MoveBounce(self, ZoGetBool(args, 0), ZoGetBool(args, 1));
}

void F_ActionPath(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    // Argument 3 is passed inverted, and arguments 1 and 2 change places on the way.
    CInstance_StartPath(self, ZoGetInt32(args, 0), !ZoGetBool(args, 3), ZoGetInt32(args, 2), ZoGetFloat(args, 1), 1.0f,
                        0.0f);
}

void F_ActionPathEnd(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    // Ending goes through the same entry point as starting, with -1 in place of a path index and a
    // speed of 0.
    CInstance_StartPath(self, -1, false, 0, 0.0f, 1.0f, 0.0f);
}

void F_ActionPathPosition(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    self->SetPathPosition(Action_Quantity(self->i_pathposition, ZoGetFloat(args, 0)));
}

void F_ActionPathSpeed(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    self->SetPathSpeed(Action_Quantity(self->i_pathspeed, ZoGetFloat(args, 0)));
}

// Takes just the instance, so it can be called without built-in arguments; null does nothing.
void Action_KillObject(CInstance* self) {
    if (self != nullptr) Command_InstanceDestroy(self);
}

void F_ActionKillObject(RValue*, CInstance* self, CInstance*, int32_t, RValue*) { Action_KillObject(self); }

void F_ActionCreateObject(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    const int32_t object = ZoGetInt32(args, 0);
    if (ReportMissingObject(object)) return;
    CreateAt(object, Action_X(self, ZoGetFloat(args, 1)), Action_Y(self, ZoGetFloat(args, 2)));
}

// Repeats the steps of CreateAt because speed and direction have to be in place before the events
// run. Create code can then read or replace them. The position follows the relative rule, while
// speed and direction do not.
void F_ActionCreateObjectMotion(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    const int32_t object = ZoGetInt32(args, 0);
    if (ReportMissingObject(object)) return;
    const float x = Action_X(self, ZoGetFloat(args, 1)), y = Action_Y(self, ZoGetFloat(args, 2));
    const float speed = ZoGetFloat(args, 3), direction = ZoGetFloat(args, 4);
    if (g_WorldRoomHooks.addInstance == nullptr) return;
    CInstance* made = g_WorldRoomHooks.addInstance(object, x, y);
    if (made == nullptr) return;
    made->SetSpeed(speed);
    made->SetDirection(direction);
    Perform_Event(made, made, kPreCreateEvent, 0);
    Perform_Event(made, made, EVENT_CREATE, 0);
    made->m_created = 1;
}

void F_ActionCreateObjectRandom(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    int32_t objects[4];
    bool any = false;
    for (int32_t k = 0; k < 4; ++k) {
        objects[k] = ZoGetInt32(args, k);
        // Missing objects are tolerated silently here, as long as at least one of the four exists.
        any = any || Object_Exists(objects[k]);
    }
    // Guards the loop below, which could not end if none of the four existed.
    if (!any) return;
    int32_t object;
    // Redraws until an existing object is hit, so a repeated entry weighs more. With 5, 5, 7 and a
    // missing object, 5 is made two times out of three.
    do object = objects[Random_Int(4)];
    while (!Object_Exists(object));
    CreateAt(object, Action_X(self, ZoGetFloat(args, 4)), Action_Y(self, ZoGetFloat(args, 5)));
}

void F_ActionChangeObject(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_InstanceChange(self, ZoGetInt32(args, 0), ZoGetBool(args, 1));
}

void F_ActionKillPosition(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_PositionDestroy(Action_X(self, ZoGetFloat(args, 0)), Action_Y(self, ZoGetFloat(args, 1)));
}

void F_ActionSetSprite(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_InstanceSprite(self, ZoGetInt32(args, 0));
    const float scale = ZoGetFloat(args, 1);
    // A scale of zero or less keeps the present scale; the sprite has been changed either way.
    if (scale > 0.0f) {
        self->SetImageScaleX(scale);
        self->SetImageScaleY(scale);
    }
}

void F_ActionSpriteSet(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Command_InstanceSprite(self, ZoGetInt32(args, 0));
    const float subimage = ZoGetFloat(args, 1);
    // A negative subimage keeps the current frame, while the animation speed below is always
    // replaced.
    if (subimage >= 0.0f) self->i_imageindex() = subimage;
    self->i_imagespeed() = ZoGetFloat(args, 2);
}

void F_ActionSpriteTransform(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    const float xscale = ZoGetFloat(args, 0), yscale = ZoGetFloat(args, 1);
    const int32_t mirror = ZoGetInt32(args, 3);
    self->SetImageScaleX(xscale);
    self->SetImageScaleY(yscale);
    self->SetImageAngle(ZoGetFloat(args, 2));
    // Mirroring negates the given scale: 1 flips x, 2 flips y, 3 both. Scales 2 and 1 with mirror
    // 3 end as -2 and -1, and an x scale that is already negative turns positive.
    if (mirror == 1 || mirror == 3) self->SetImageScaleX(-xscale);
    if (mirror == 2 || mirror == 3) self->SetImageScaleY(-yscale);
}

void F_ActionSpriteColor(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    self->i_imageblend = static_cast<uint32_t>(ZoGetInt32(args, 0));
    self->i_imagealpha = ZoGetFloat(args, 1);
}

void F_ActionAnotherRoom(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Command_RoomGoto(ZoGetInt32(args, 0), 0);
}

void F_ActionCurrentRoom(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Command_RoomRestart(0); }
void F_ActionPreviousRoom(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Command_RoomGotoPrevious(0); }
void F_ActionNextRoom(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Command_RoomGotoNext(0); }

void F_ActionIfPreviousRoom(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    // Answers 1 unless the current room is the first one; F_ActionIfNextRoom does the same with
    // the last.
    RValue_SetReal(result, g_RunnerGlobals.m_currentRoom != Room_First() ? 1.0 : 0.0);
}

void F_ActionIfNextRoom(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, g_RunnerGlobals.m_currentRoom != Room_Last() ? 1.0 : 0.0);
}

void F_ActionSetAlarm(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    int32_t steps = ZoGetInt32(args, 0);
    const int32_t alarm = ZoGetInt32(args, 1);
    // Zero counts as running, only negative values as off. Five relative steps on an alarm at 10
    // give 15, on one at -1 they give 5.
    const int32_t current = self->GetTimer(static_cast<uint32_t>(alarm));
    // An alarm that is off is simply set, even relatively.
    if (Action_Relative() && current >= 0) steps += current;
    self->SetTimer(static_cast<uint32_t>(alarm), steps);
}

void F_ActionSleep(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // Far beyond the sleep's own cap, kept where the conversion is defined;
    // a time that is no number waits not at all (fmin would give the cap).
    const double asked = ZoGetReal(args, 0);
    const double milliseconds = std::isnan(asked) ? 0.0 : std::fmin(asked, 1e12);
    // Shows the room's present state before the wait, as nothing is drawn during it. The frame is
    // ended to present it, and a new one is started so that later drawing has an open frame.
    if (ZoGetBool(args, 1)) {
        if (g_RunRoom != nullptr) Room_Draw(g_RunRoom);
        GR_EndFrame(true);
        GR_StartFrame();
    }
    // Converts to microseconds, so 1.5 becomes 1500. The cap of 1e12 gives 1e15, which fits in 64
    // bits.
    Timing_Sleep(static_cast<int64_t>(std::llrint(milliseconds * 1000.0)));
}

// Position is absolute and the timeline runs at once; speed and looping keep their earlier values.
void F_ActionSetTimeline(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    self->i_timelineindex = ZoGetInt32(args, 0);
    self->i_timelineposition = ZoGetFloat(args, 1);
    self->Hot().i_timelinerunning = 1;
}

void F_ActionSetTimelinePosition(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    self->i_timelineposition = Action_Quantity(self->i_timelineposition, ZoGetFloat(args, 0));
}

void F_ActionSetTimelineSpeed(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    self->i_timelinespeed = Action_Quantity(self->i_timelinespeed, ZoGetFloat(args, 0));
}

void F_ActionTimelineSet(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    self->i_timelineindex = ZoGetInt32(args, 0);
    self->i_timelineposition = ZoGetFloat(args, 1);
    // The sense is inverted: 0 starts the timeline and any other value leaves it halted. Looping,
    // in contrast, is on only for exactly 1.
    self->Hot().i_timelinerunning = ZoGetInt32(args, 2) == 0 ? 1 : 0;
    self->i_timelineloop = ZoGetInt32(args, 3) == 1 ? 1 : 0;
}

// Leaves the position alone, so it resumes where a pause left off.
void F_ActionTimelineStart(RValue*, CInstance* self, CInstance*, int32_t, RValue*) { self->Hot().i_timelinerunning = 1; }
void F_ActionTimelinePause(RValue*, CInstance* self, CInstance*, int32_t, RValue*) { self->Hot().i_timelinerunning = 0; }

// Unlike pause, this rewinds to 0, so a later start plays from the beginning. The timeline index
// is kept.
void F_ActionTimelineStop(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    self->i_timelineposition = 0;
    self->Hot().i_timelinerunning = 0;
}
