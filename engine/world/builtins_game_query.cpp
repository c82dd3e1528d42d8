// The collision and instance query built-ins. Coordinates are floats, targets
// and ids int32, flags booleans; instance results are ids (-4 for none).
#include <cmath>

#include "data/ds_list.h"
#include "data/ds_pools.h"
#include "script/value/script_object.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_variables.h"
#include "world/builtins_game.h"
#include "world/collision_queries.h"
#include "world/instance.h"
#include "world/instance_iterator.h"
#include "world/instance_queries.h"

namespace builtins_game_query_detail {

// Answers collision and instance queries from scripts. A wrapper reads its arguments, runs a typed
// command and stores either one instance's id through AnswerInstance or, in the _list forms, a
// count through AnswerList, which also fills the script's list. The same command serves both
// forms: a null list pointer asks for one instance, a real one collects them. Circles take an
// extra step through CircleQuery, which chooses between float and double sides. F_InstanceFind can
// answer with an object instead of an id, depending on ScriptObjectModelEnabled.
void AnswerInstance(RValue* result, const CInstance* found) {
    RValue_SetReal(result, found != nullptr ? found->i_id : kTargetNoone);
}

// The _list forms: the command collects into a temporary list, whose ids are
// appended to the script's list; the answer is the number found. A missing
// list raises the data-structure error and leaves the result alone.
template <typename Query>
void AnswerList(RValue* result, int32_t listId, bool ordered, float px, float py, Query query) {
    // Looked up before the query runs, so a bad list id costs no search and nothing is half
    // filled.
    CDS_List* list = DS_GetList(listId);
    if (list == nullptr) return;
    // Collecting into a local list first lets the fill step order the new ids as a group, around
    // px and py, before they join the script's list.
    InstanceFoundList found;
    query(&found);
    Collision_FillResultList(found, list, ordered, px, py);
    // Counts what this query found, not the length of the list. If the list held 2 ids and the
    // query finds 3, the answer is 3 and the list ends with 5.
    RValue_SetReal(result, static_cast<double>(found.size()));
}

// collision_circle (x, y, r in arguments 0..2) as the ellipse of its box: the
// float sides while every one is a number the float range holds, so that
// ordinary circles answer exactly as they always have; otherwise the sides
// built from the double arguments. A side past the float range would become
// an infinity held at the largest float, and a centre or radius past it an
// infinity whose difference is NaN: either moves or loses the circle.
CInstance* CircleQuery(CInstance* self, RValue* args, int32_t target, bool precise, bool notme,
                       InstanceFoundList* found) {
    // Works from the raw arguments and not from ready floats, because the fallback below needs the
    // values before they were narrowed.
    const float x = ZoGetFloat(args, 0), y = ZoGetFloat(args, 1), r = ZoGetFloat(args, 2);
    const float x1 = x - r, y1 = y - r, x2 = x + r, y2 = y + r;
    // All four sides must be finite, and the test rejects NaN as well as infinity. With x = 3e38
    // and r = 1e38, x + r is 4e38, past the float limit of about 3.4e38, so x2 is infinite and the
    // wide command is used. With x = 100 and r = 20 the sides are 80 and 120 and the float command
    // runs.
    if (std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2))
        return Command_CollisionEllipse(self, target, precise, notme, found, x1, y1, x2, y2);
    // Read again as doubles, since widening the floats would not bring back what was lost: a
    // radius of 1e39 is already infinite as a float but an ordinary number as a double.
    const double X = ZoGetReal(args, 0), Y = ZoGetReal(args, 1), R = ZoGetReal(args, 2);
    return Command_CollisionEllipseWide(self, target, precise, notme, found, X - R, Y - R, X + R, Y + R);
}

}  // namespace builtins_game_query_detail

using namespace builtins_game_query_detail;

// ---- Collision queries ----

void F_CollisionPoint(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    // The null pointer selects the single-instance form; the returned pointer becomes its id, or
    // kTargetNoone when nothing was hit.
    AnswerInstance(result, Command_CollisionPoint(self, ZoGetInt32(args, 2), ZoGetBool(args, 3), ZoGetBool(args, 4),
                                                  nullptr, ZoGetFloat(args, 0), ZoGetFloat(args, 1)));
}

// Args 0 to 4 are the same as for collision_point, followed by the list id and the ordering flag.
// The tested point doubles as the reference point for the ordering.
void F_CollisionPointList(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    const float x = ZoGetFloat(args, 0), y = ZoGetFloat(args, 1);
    const int32_t target = ZoGetInt32(args, 2);
    const bool precise = ZoGetBool(args, 3), notme = ZoGetBool(args, 4);
    // The lambda captures by reference, which holds because AnswerList runs it before returning,
    // while these locals still exist.
    AnswerList(result, ZoGetInt32(args, 5), ZoGetBool(args, 6), x, y, [&](InstanceFoundList* found) {
        Command_CollisionPoint(self, target, precise, notme, found, x, y);
    });
}

// Four coordinates come first, so the target is arg 4 and the two flags are args 5 and 6. The
// command takes them the other way round, with the coordinates last.
void F_CollisionRectangle(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    AnswerInstance(result,
                   Command_CollisionRectangle(self, ZoGetInt32(args, 4), ZoGetBool(args, 5), ZoGetBool(args, 6), nullptr,
                                              ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2),
                                              ZoGetFloat(args, 3)));
}

void F_CollisionRectangleList(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    const float x1 = ZoGetFloat(args, 0), y1 = ZoGetFloat(args, 1), x2 = ZoGetFloat(args, 2), y2 = ZoGetFloat(args, 3);
    const int32_t target = ZoGetInt32(args, 4);
    const bool precise = ZoGetBool(args, 5), notme = ZoGetBool(args, 6);
    // Ordering is measured from the middle of the rectangle. Corners (10, 20) and (30, 60) give
    // (20, 40), and swapping the corners gives the same point.
    AnswerList(result, ZoGetInt32(args, 7), ZoGetBool(args, 8), (x1 + x2) / 2, (y1 + y2) / 2,
               [&](InstanceFoundList* found) {
                   Command_CollisionRectangle(self, target, precise, notme, found, x1, y1, x2, y2);
               });
}

void F_CollisionCircle(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    // A circle has three numbers instead of four, so the target and flags sit one place earlier
    // than for the rectangle: args 3, 4 and 5.
    AnswerInstance(result, CircleQuery(self, args, ZoGetInt32(args, 3), ZoGetBool(args, 4), ZoGetBool(args, 5), nullptr));
}

// The float centre read here serves as the reference point for the ordering; the query reads the
// circle again by itself.
void F_CollisionCircleList(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    const float x = ZoGetFloat(args, 0), y = ZoGetFloat(args, 1);
    const int32_t target = ZoGetInt32(args, 3);
    const bool precise = ZoGetBool(args, 4), notme = ZoGetBool(args, 5);
    // Passes args on whole, so that CircleQuery can still fall back to the double values.
    AnswerList(result, ZoGetInt32(args, 6), ZoGetBool(args, 7), x, y,
               [&](InstanceFoundList* found) { CircleQuery(self, args, target, precise, notme, found); });
}

// Same argument layout as collision_rectangle, with the four numbers giving the box around the
// ellipse.
void F_CollisionEllipse(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    AnswerInstance(result,
                   Command_CollisionEllipse(self, ZoGetInt32(args, 4), ZoGetBool(args, 5), ZoGetBool(args, 6), nullptr,
                                            ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2),
                                            ZoGetFloat(args, 3)));
}

void F_CollisionEllipseList(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    const float x1 = ZoGetFloat(args, 0), y1 = ZoGetFloat(args, 1), x2 = ZoGetFloat(args, 2), y2 = ZoGetFloat(args, 3);
    const int32_t target = ZoGetInt32(args, 4);
    const bool precise = ZoGetBool(args, 5), notme = ZoGetBool(args, 6);
    // The middle of the box is the centre of the ellipse, so the ordering starts from there.
    AnswerList(result, ZoGetInt32(args, 7), ZoGetBool(args, 8), (x1 + x2) / 2, (y1 + y2) / 2,
               [&](InstanceFoundList* found) {
                   Command_CollisionEllipse(self, target, precise, notme, found, x1, y1, x2, y2);
               });
}

// The four numbers are the two end points of the line; target and flags follow as for the
// rectangle.
void F_CollisionLine(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    AnswerInstance(result, Command_CollisionLine(self, ZoGetInt32(args, 4), ZoGetBool(args, 5), ZoGetBool(args, 6),
                                                 nullptr, ZoGetFloat(args, 0), ZoGetFloat(args, 1),
                                                 ZoGetFloat(args, 2), ZoGetFloat(args, 3)));
}

void F_CollisionLineList(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    const float x1 = ZoGetFloat(args, 0), y1 = ZoGetFloat(args, 1), x2 = ZoGetFloat(args, 2), y2 = ZoGetFloat(args, 3);
    const int32_t target = ZoGetInt32(args, 4);
    const bool precise = ZoGetBool(args, 5), notme = ZoGetBool(args, 6);
    // Ordered from the first end point and not from the middle, unlike the rectangle and ellipse.
    // A script that wants hits in order along a ray should therefore pass the ray's origin first.
    AnswerList(result, ZoGetInt32(args, 7), ZoGetBool(args, 8), x1, y1, [&](InstanceFoundList* found) {
        Command_CollisionLine(self, target, precise, notme, found, x1, y1, x2, y2);
    });
}

// ---- Instance queries ----

void F_InstanceFind(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    // The search is the same in both modes; what follows only decides how the found instance is
    // represented.
    CInstance* found = Command_InstanceFind(self, other, ZoGetInt32(args, 0), ZoGetInt32(args, 1));
    // Without the object model the script gets an id as a real, or kTargetNoone, and the steps
    // below are skipped.
    if (!ScriptObjectModelEnabled) return AnswerInstance(result, found);
    // The fields are written by hand from here on, so the old value must be released first, while
    // its kind and payload still describe it.
    RValue_Release(result);
    result->flags = 0;
    if (found != nullptr) {
        // Stores the instance pointer itself; no reference is counted here. The kind has to be set
        // with it, because it tells readers which member of the payload is valid.
        result->pObj = found;
        result->kind = VALUE_OBJECT;
    } else {
        // Clears the full 64 bits along with the kind, so no part of the old payload stays behind
        // a null value.
        result->v64 = 0;
        result->kind = VALUE_NULL;
    }
}

// Self and other are both passed on, so the target is interpreted in the context of the calling
// event, as in F_InstanceNumber.
void F_InstanceExists(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    RValue_SetReal(result, Game_InstanceExists(self, other, ZoGetInt32(args, 0)) ? 1.0 : 0.0);
}

void F_InstanceNumber(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    RValue_SetReal(result, Game_InstanceNumber(self, other, ZoGetInt32(args, 0)));
}

// Takes neither self nor flags: only a point and a target, so it can be called from global code.
void F_InstancePosition(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    AnswerInstance(result,
                   Command_InstancePosition(ZoGetInt32(args, 2), nullptr, ZoGetFloat(args, 0), ZoGetFloat(args, 1)));
}

void F_InstancePositionList(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const float x = ZoGetFloat(args, 0), y = ZoGetFloat(args, 1);
    const int32_t target = ZoGetInt32(args, 2);
    // With no flags in between, the list id and the ordering flag are args 3 and 4, not 5 and 6 as
    // for collision_point_list.
    AnswerList(result, ZoGetInt32(args, 3), ZoGetBool(args, 4), x, y,
               [&](InstanceFoundList* found) { Command_InstancePosition(target, found, x, y); });
}

// The script gives the point first and the target last; the command wants the target first.
void F_InstanceNearest(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    AnswerInstance(result,
                   Command_InstanceNearest(ZoGetInt32(args, 2), ZoGetFloat(args, 0), ZoGetFloat(args, 1)));
}

void F_InstanceFurthest(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    AnswerInstance(result,
                   Command_InstanceFurthest(ZoGetInt32(args, 2), ZoGetFloat(args, 0), ZoGetFloat(args, 1)));
}

// The position is where self is tried, not where it stands, and self is needed for the test; its
// row is wrapped in NeedsSelf.
void F_InstancePlace(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    AnswerInstance(result, Command_InstancePlace(self, ZoGetInt32(args, 2), nullptr, ZoGetFloat(args, 0),
                                                 ZoGetFloat(args, 1)));
}

void F_InstancePlaceList(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    const float x = ZoGetFloat(args, 0), y = ZoGetFloat(args, 1);
    const int32_t target = ZoGetInt32(args, 2);
    // Ordering is measured from the tried position (x, y), not from where self is at the time.
    AnswerList(result, ZoGetInt32(args, 3), ZoGetBool(args, 4), x, y,
               [&](InstanceFoundList* found) { Command_InstancePlace(self, target, found, x, y); });
}

// Takes doubles, unlike the float queries above, and stores the distance as a real.
void F_DistanceToPoint(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, Command_DistanceToPoint(self, ZoGetReal(args, 0), ZoGetReal(args, 1)));
}

void F_DistanceToObject(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    RValue_SetReal(result, Command_DistanceToObject(self, other, ZoGetInt32(args, 0)));
}

// The inverse of a meeting test against kTargetAll: 1.0 when no instance is at the point, 0.0 when
// one is.
void F_PositionEmpty(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, Command_PositionMeeting(kTargetAll, ZoGetFloat(args, 0), ZoGetFloat(args, 1)) ? 0.0 : 1.0);
}

void F_PositionMeeting(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    const bool meets = Game_PositionMeeting(self, other, ZoGetInt32(args, 2), ZoGetFloat(args, 0), ZoGetFloat(args, 1));
    // Stored with boolean kind, where F_PositionEmpty and place_meeting store a real.
    RValue_SetBool(result, meets);
}

// Function form of the instance_id built-in array: it finds that variable's row by name and lets
// its getter write the result for index n.
void F_InstanceIdGet(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    const int32_t n = ZoGetInt32(args, 0);
    const int32_t row = BuiltInVariable_Find("instance_id");
    // A missing row or a row without a getter answers kTargetNoone, the same as a failed query, so
    // the call through the pointer below is not reached.
    if (row < 0 || g_VariableTable.rows[row].getter == nullptr) return RValue_SetReal(result, kTargetNoone);
    g_VariableTable.rows[row].getter(self, static_cast<uint32_t>(n), result);
}
