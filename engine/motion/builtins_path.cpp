// The path built-ins and the drawing of paths and grids: each looks the path
// up by id and calls the path record or the table; a missing path makes an
// editing built-in do nothing and a query answer -1 (0 for the closed flag),
// unless a message is given below.
#include <cmath>

#include "graphics/draw_settings.h"
#include "graphics/primitives.h"
#include "motion/builtins_motion.h"
#include "motion/mp_grid.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_path_detail {

// Index 0 is the usual place for the path id; path_append also uses index 1 for its source. The
// result is null when there is no such path, so callers test it before use.
CPath* PathArg(RValue* args, int32_t index = 0) { return Path_Get(ZoGetInt32(args, index)); }

}  // namespace builtins_path_detail

using namespace builtins_path_detail;

// The script arguments are the path, x, y and the absolute flag, in that order.
void F_DrawPath(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    const CPath* path = PathArg(args);
    if (path == nullptr) return;
    // Read ahead of x and y because it decides whether they are used at all.
    const bool absolute = ZoGetBool(args, 3);
    // In absolute mode the position arguments are ignored: (p, 100, 50, true) draws with 0 and 0,
    // while (p, 100, 50, false) draws with 100 and 50.
    const float x = absolute ? 0.0f : ZoGetFloat(args, 1);
    const float y = absolute ? 0.0f : ZoGetFloat(args, 2);
    // The draw colour with the draw alpha in its top byte, at the 2-D depth.
    path->Draw(absolute, x, y, GR_GetDrawColour(), GR_GetDepth());
}

void F_MpGridDraw(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // Only the draw alpha is passed, not a colour with alpha in its top byte as F_DrawPath does.
    // The grid id is not looked up here; MPGrid_Draw receives it as read.
    MPGrid_Draw(ZoGetInt32(args, 0), GR_GetDrawAlpha(), GR_GetDepth());
}

// ---- The table ----

void F_PathAdd(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(result, Path_Add()); }

void F_PathExists(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // Answers 1.0 or 0.0 and gives no message for an unknown id, so a script can use it to test an
    // id before path_delete or path_duplicate, which do report one.
    RValue_SetReal(result, Path_Exists(ZoGetInt32(args, 0)) ? 1.0 : 0.0);
}

void F_PathGetName(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // There is no lookup here, so what an unknown id yields is decided by Path_GetName.
    RValue_SetString(result, Path_GetName(ZoGetInt32(args, 0)));
}

void F_PathDelete(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t id = ZoGetInt32(args, 0);
    // Looking the path up first separates two failures: a missing path gives the message and 0,
    // while a path that Path_Delete declines to remove gives 0 without a message from here.
    if (Path_Get(id) == nullptr) {
        Error_ShowRuntime("Trying to delete non-existing path.", false);
        // Set after the message so that the result is defined if the script carries on. Note that
        // it is 0, not the -1 of the queries.
        RValue_SetReal(result, 0.0);
        return;
    }
    RValue_SetReal(result, Path_Delete(id) ? 1.0 : 0.0);
}

void F_PathDuplicate(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t id = ZoGetInt32(args, 0);
    // Checked here so that a missing source is reported and Path_Duplicate is only called with an
    // id that was found.
    if (Path_Get(id) == nullptr) {
        Error_ShowRuntime("Trying to duplicate non-existing path.", false);
        RValue_SetReal(result, 0.0);
        return;
    }
    // On success the script receives the value of Path_Duplicate, stored as a real.
    RValue_SetReal(result, Path_Duplicate(id));
}

void F_PathAssign(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // Both ids go straight to Path_Assign, and its single false covers every reason for failing,
    // so the message does not say which path was at fault.
    if (!Path_Assign(ZoGetInt32(args, 0), ZoGetInt32(args, 1))) Error_ShowRuntime("Error assigning a path.", false);
}

void F_PathAppend(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CPath* path = PathArg(args);
    // The destination is tested before the source, so when both are missing only this message
    // appears. Returning the call is allowed because both functions are void.
    if (path == nullptr) return Error_ShowRuntime("Appending to non-existing path.", false);
    const CPath* source = PathArg(args, 1);
    if (source == nullptr) return Error_ShowRuntime("Appending a non-existing path.", false);
    // Both arguments may name the same path, in which case Append receives its own record as the
    // source.
    path->Append(source);
}

// ---- Editing ----

void F_PathAddPoint(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // The pattern of the editing built-ins: the path is looked up in the condition, and the
    // remaining arguments are read only if it was found. A missing path therefore ends the call
    // silently.
    if (CPath* path = PathArg(args)) path->AddPoint(ZoGetFloat(args, 1), ZoGetFloat(args, 2), ZoGetFloat(args, 3));
}

void F_PathInsertPoint(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // Argument 1 is the position in the point list and the three floats follow it. The position is
    // not checked against the number of points here.
    if (CPath* path = PathArg(args))
        path->InsertPoint(ZoGetInt32(args, 1), ZoGetFloat(args, 2), ZoGetFloat(args, 3), ZoGetFloat(args, 4));
}

void F_PathChangePoint(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // Takes the same arguments as the insert form, but goes to ChangePoint, so a script can swap
    // one call for the other without reordering.
    if (CPath* path = PathArg(args))
        path->ChangePoint(ZoGetInt32(args, 1), ZoGetFloat(args, 2), ZoGetFloat(args, 3), ZoGetFloat(args, 4));
}

void F_PathDeletePoint(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // The position is passed on as read, so the handling of one outside the list belongs to
    // DeletePoint.
    if (CPath* path = PathArg(args)) path->DeletePoint(ZoGetInt32(args, 1));
}

void F_PathClearPoints(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // Calls Clear on the record and leaves the table alone, so the id is not given up as it is by
    // path_delete.
    if (CPath* path = PathArg(args)) path->Clear();
}

void F_PathSetKind(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // The kind is passed as a plain integer with no check here; path_get_kind reads it back
    // through GetKind.
    if (CPath* path = PathArg(args)) path->SetKind(ZoGetInt32(args, 1));
}

void F_PathSetClosed(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CPath* path = PathArg(args)) path->SetClosed(ZoGetBool(args, 1));
}

void F_PathSetPrecision(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // No range is enforced at this point, so any limit on the precision has to be kept by
    // SetPrecision.
    if (CPath* path = PathArg(args)) path->SetPrecision(ZoGetInt32(args, 1));
}

void F_PathReverse(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CPath* path = PathArg(args)) path->Reverse();
}

void F_PathMirror(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CPath* path = PathArg(args)) path->Mirror();
}

void F_PathFlip(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CPath* path = PathArg(args)) path->Flip();
}

void F_PathRotate(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CPath* path = PathArg(args)) path->Rotate(ZoGetFloat(args, 1));
}

void F_PathRescale(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // Two separate factors, so the path can be stretched differently in each direction.
    if (CPath* path = PathArg(args)) path->Scale(ZoGetFloat(args, 1), ZoGetFloat(args, 2));
}

void F_PathShift(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CPath* path = PathArg(args)) path->Shift(ZoGetFloat(args, 1), ZoGetFloat(args, 2));
}

// ---- Queries ----

// A missing path answers `missing` (-1, or 0 for the closed flag).
#define ZV_PATH_QUERY(Name, expression, missing)                               \
    void Name(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) { \
        const CPath* path = PathArg(args);                                     \
        if (path == nullptr) return RValue_SetReal(result, (missing));         \
        RValue_SetReal(result, (expression));                                  \
    }

// Each expression is placed after the null test, so it may use path freely, and it reads args[1]
// only for a path that exists. The expressions rely on the macro's names path and args. The last
// row multiplies the path's time by argument 1 in double precision: a time of 0.5 and an argument
// of 3 answer 1.5.
ZV_PATH_QUERY(F_PathGetX, path->GetX(ZoGetFloat(args, 1)), -1)
ZV_PATH_QUERY(F_PathGetY, path->GetY(ZoGetFloat(args, 1)), -1)
ZV_PATH_QUERY(F_PathGetSpeed, path->GetSpeed(ZoGetFloat(args, 1)), -1)
ZV_PATH_QUERY(F_PathGetPointX, path->GetPoint(ZoGetInt32(args, 1)).x, -1)
ZV_PATH_QUERY(F_PathGetPointY, path->GetPoint(ZoGetInt32(args, 1)).y, -1)
ZV_PATH_QUERY(F_PathGetPointSpeed, path->GetPoint(ZoGetInt32(args, 1)).speed, -1)
ZV_PATH_QUERY(F_PathGetLength, path->GetLength(), -1)
ZV_PATH_QUERY(F_PathGetKind, path->GetKind(), -1)
ZV_PATH_QUERY(F_PathGetClosed, path->IsClosed() ? 1.0 : 0.0, 0)
ZV_PATH_QUERY(F_PathGetPrecision, path->GetPrecision(), -1)
ZV_PATH_QUERY(F_PathGetNumber, path->GetCount(), -1)
ZV_PATH_QUERY(F_PathGetTime, static_cast<double>(path->GetTime()) * ZoGetReal(args, 1), -1)

#undef ZV_PATH_QUERY

void InitPathFunctions() {
    // The third field is the argument count and must cover the highest index read: F_DrawPath
    // reads index 3, so it says 4. In this table the last field is 1 for rows that change a path
    // or the path table and 0 for those that only read or draw. path_name and path_get_name share
    // one function.
    static const BuiltinRegistration rows[] = {
        {"path_add", F_PathAdd, 0, 1},
        {"path_exists", F_PathExists, 1, 0},
        {"path_get_name", F_PathGetName, 1, 0},
        {"path_name", F_PathGetName, 1, 0},
        {"path_delete", F_PathDelete, 1, 1},
        {"path_duplicate", F_PathDuplicate, 1, 1},
        {"path_assign", F_PathAssign, 2, 1},
        {"path_append", F_PathAppend, 2, 1},
        {"path_add_point", F_PathAddPoint, 4, 1},
        {"path_insert_point", F_PathInsertPoint, 5, 1},
        {"path_change_point", F_PathChangePoint, 5, 1},
        {"path_delete_point", F_PathDeletePoint, 2, 1},
        {"path_clear_points", F_PathClearPoints, 1, 1},
        {"path_set_kind", F_PathSetKind, 2, 1},
        {"path_set_closed", F_PathSetClosed, 2, 1},
        {"path_set_precision", F_PathSetPrecision, 2, 1},
        {"path_reverse", F_PathReverse, 1, 1},
        {"path_mirror", F_PathMirror, 1, 1},
        {"path_flip", F_PathFlip, 1, 1},
        {"path_rotate", F_PathRotate, 2, 1},
        {"path_rescale", F_PathRescale, 3, 1},
        {"path_shift", F_PathShift, 3, 1},
        {"path_get_x", F_PathGetX, 2, 0},
        {"path_get_y", F_PathGetY, 2, 0},
        {"path_get_speed", F_PathGetSpeed, 2, 0},
        {"path_get_point_x", F_PathGetPointX, 2, 0},
        {"path_get_point_y", F_PathGetPointY, 2, 0},
        {"path_get_point_speed", F_PathGetPointSpeed, 2, 0},
        {"path_get_length", F_PathGetLength, 1, 0},
        {"path_get_kind", F_PathGetKind, 1, 0},
        {"path_get_closed", F_PathGetClosed, 1, 0},
        {"path_get_precision", F_PathGetPrecision, 1, 0},
        {"path_get_number", F_PathGetNumber, 1, 0},
        {"path_get_time", F_PathGetTime, 2, 0},
        {"draw_path", F_DrawPath, 4, 0},
    };
    Function_AddTable(rows, static_cast<int32_t>(sizeof rows / sizeof rows[0]));
}
