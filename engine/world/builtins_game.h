// The game family of built-in functions: movement, placing, collision,
// instance queries, creation and activation, motion planning, rooms, game
// control and geometry. InitGameFunctions registers all of them from one
// table in their fixed order; the wrappers read their arguments and call the
// typed commands of world/ and motion/.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct CInstance;

void InitGameFunctions();

// The saved-game rows (game_load, game_save, game_save_buffer,
// game_load_buffer) sit in the middle of the family's order, but the saved
// game lives in the runner above: it fills this table before the family is
// registered. The defaults answer false and do nothing.
using TGameBuiltin = void (*)(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
struct SavedGameBuiltins {
    TGameBuiltin load;
    TGameBuiltin save;
    TGameBuiltin saveBuffer;
    TGameBuiltin loadBuffer;
};
extern SavedGameBuiltins g_SavedGameBuiltins;

// A built-in that acts on its self, registered for calls that may come
// without one (global code, a platform service's script callback): with no
// self it does nothing and the result stays as the caller set it.
template <TGameBuiltin F>
void NeedsSelf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    if (self == nullptr) return;
    F(result, self, other, argc, args);
}
// The runner core's names beside the resource family: script text, timeline and object kind editing, run-time
// rooms (builtins_game_resources.cpp).
void InitGameResourceFunctions();

#define ZIVUZO_GAME_BUILTIN(name) void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// builtins_game_place.cpp
ZIVUZO_GAME_BUILTIN(F_MoveRandom)
ZIVUZO_GAME_BUILTIN(F_PlaceFree)
ZIVUZO_GAME_BUILTIN(F_PlaceEmpty)
ZIVUZO_GAME_BUILTIN(F_PlaceMeeting)
ZIVUZO_GAME_BUILTIN(F_PlaceSnapped)
ZIVUZO_GAME_BUILTIN(F_MoveSnap)
ZIVUZO_GAME_BUILTIN(F_MoveTowardsPoint)
ZIVUZO_GAME_BUILTIN(F_MoveContact)
ZIVUZO_GAME_BUILTIN(F_MoveContactSolid)
ZIVUZO_GAME_BUILTIN(F_MoveContactAll)
ZIVUZO_GAME_BUILTIN(F_MoveOutsideSolid)
ZIVUZO_GAME_BUILTIN(F_MoveOutsideAll)
ZIVUZO_GAME_BUILTIN(F_MoveBounceSolid)
ZIVUZO_GAME_BUILTIN(F_MoveBounceAll)
ZIVUZO_GAME_BUILTIN(F_MoveWrap)
ZIVUZO_GAME_BUILTIN(F_MotionSet)
ZIVUZO_GAME_BUILTIN(F_MotionAdd)
ZIVUZO_GAME_BUILTIN(F_PathStart)
ZIVUZO_GAME_BUILTIN(F_PathEnd)
// builtins_game_query.cpp
ZIVUZO_GAME_BUILTIN(F_DistanceToPoint)
ZIVUZO_GAME_BUILTIN(F_DistanceToObject)
ZIVUZO_GAME_BUILTIN(F_CollisionPoint)
ZIVUZO_GAME_BUILTIN(F_CollisionPointList)
ZIVUZO_GAME_BUILTIN(F_CollisionRectangle)
ZIVUZO_GAME_BUILTIN(F_CollisionRectangleList)
ZIVUZO_GAME_BUILTIN(F_CollisionCircle)
ZIVUZO_GAME_BUILTIN(F_CollisionCircleList)
ZIVUZO_GAME_BUILTIN(F_CollisionEllipse)
ZIVUZO_GAME_BUILTIN(F_CollisionEllipseList)
ZIVUZO_GAME_BUILTIN(F_CollisionLine)
ZIVUZO_GAME_BUILTIN(F_CollisionLineList)
ZIVUZO_GAME_BUILTIN(F_InstanceFind)
ZIVUZO_GAME_BUILTIN(F_InstanceExists)
ZIVUZO_GAME_BUILTIN(F_InstanceNumber)
ZIVUZO_GAME_BUILTIN(F_InstancePosition)
ZIVUZO_GAME_BUILTIN(F_InstancePositionList)
ZIVUZO_GAME_BUILTIN(F_InstanceNearest)
ZIVUZO_GAME_BUILTIN(F_InstanceFurthest)
ZIVUZO_GAME_BUILTIN(F_InstancePlace)
ZIVUZO_GAME_BUILTIN(F_InstancePlaceList)
ZIVUZO_GAME_BUILTIN(F_PositionEmpty)
ZIVUZO_GAME_BUILTIN(F_PositionMeeting)
ZIVUZO_GAME_BUILTIN(F_InstanceIdGet)
// builtins_game_room.cpp
ZIVUZO_GAME_BUILTIN(F_RoomGoto)
ZIVUZO_GAME_BUILTIN(F_RoomGotoPrevious)
ZIVUZO_GAME_BUILTIN(F_RoomGotoNext)
ZIVUZO_GAME_BUILTIN(F_RoomPrevious)
ZIVUZO_GAME_BUILTIN(F_RoomNext)
ZIVUZO_GAME_BUILTIN(F_RoomRestart)
ZIVUZO_GAME_BUILTIN(F_GameEnd)
ZIVUZO_GAME_BUILTIN(F_GameRestart)
ZIVUZO_GAME_BUILTIN(F_TransitionDefine)
ZIVUZO_GAME_BUILTIN(F_TransitionExists)
ZIVUZO_GAME_BUILTIN(F_Sleep)
// builtins_game_geometry.cpp
ZIVUZO_GAME_BUILTIN(F_PointInRectangle)
ZIVUZO_GAME_BUILTIN(F_PointInTriangle)
ZIVUZO_GAME_BUILTIN(F_PointInCircle)
ZIVUZO_GAME_BUILTIN(F_RectangleInRectangle)
ZIVUZO_GAME_BUILTIN(F_RectangleInTriangle)
ZIVUZO_GAME_BUILTIN(F_RectangleInCircle)
#undef ZIVUZO_GAME_BUILTIN
