// The motion-planning built-ins: grids (mp_grid_*), straight and potential
// steps and the planners that record them into paths. Each reads its
// arguments, calls the typed function and writes the answer.
#include "motion/builtins_motion.h"

#include "motion/motion_planning.h"
#include "motion/mp_grid.h"
#include "motion/path_table.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/code.h"
#include "script/vm/runtime_error.h"
#include "world/instance.h"
#include "world/instance_iterator.h"

namespace builtins_motion_planning_detail {

// Adapts script calls to the typed grid and motion functions: each built-in picks its arguments by
// position, reorders them for the call and writes back the answer if there is one. The plain steps
// and planners pass kAll as the target and take a flag from the script, while the object versions
// read a target from that same slot and fix the flag at true. Planners look up their path first
// and give up after a report when it does not exist. The two step actions at the end reuse the
// step functions with a goal that may be relative, and drop the answer.
constexpr int32_t kAll = -3;

// Yes and no reach the script as the reals 1 and 0.
void Answer(RValue* result, bool value) { RValue_SetReal(result, value ? 1.0 : 0.0); }

// The path a planner writes into; null after the report when it does not exist.
CPath* TargetPath(RValue* args, int32_t index) {
    // The slot is a parameter because mp_grid_path has the grid in front of the path, while the
    // other planners start with the path. Existence is tested before Path_Get, so a bad id ends in
    // a report and not in a lookup.
    const int32_t id = ZoGetInt32(args, index);
    if (!Path_Exists(id)) {
        Error_ShowRuntime("Trying to assign to a non-existing path.", false);
        return nullptr;
    }
    return Path_Get(id);
}

}  // namespace builtins_motion_planning_detail

using namespace builtins_motion_planning_detail;

// ---- Grids ----

void F_MpGridCreate(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, MPGrid_Create(ZoGetInt32(args, 0), ZoGetInt32(args, 1), ZoGetInt32(args, 2),
                                         ZoGetInt32(args, 3), ZoGetInt32(args, 4), ZoGetInt32(args, 5)));
}

void F_MpGridDestroy(RValue*, CInstance*, CInstance*, int32_t, RValue* args) { MPGrid_Destroy(ZoGetInt32(args, 0)); }

void F_MpGridClearAll(RValue*, CInstance*, CInstance*, int32_t, RValue* args) { MPGrid_ClearAll(ZoGetInt32(args, 0)); }

void F_MpGridClearCell(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    MPGrid_ClearCell(ZoGetInt32(args, 0), ZoGetInt32(args, 1), ZoGetInt32(args, 2));
}

void F_MpGridAddCell(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    MPGrid_AddCell(ZoGetInt32(args, 0), ZoGetInt32(args, 1), ZoGetInt32(args, 2));
}

void F_MpGridGetCell(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    // The cell's number is passed on as it is, not reduced to 1 or 0 through Answer.
    RValue_SetReal(result, MPGrid_GetCell(ZoGetInt32(args, 0), ZoGetInt32(args, 1), ZoGetInt32(args, 2)));
}

void F_MpGridClearRectangle(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    MPGrid_ClearRectangle(ZoGetInt32(args, 0), ZoGetInt32(args, 1), ZoGetInt32(args, 2), ZoGetInt32(args, 3),
                          ZoGetInt32(args, 4));
}

void F_MpGridAddRectangle(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    MPGrid_AddRectangle(ZoGetInt32(args, 0), ZoGetInt32(args, 1), ZoGetInt32(args, 2), ZoGetInt32(args, 3),
                        ZoGetInt32(args, 4));
}

void F_MpGridAddInstances(RValue*, CInstance* self, CInstance* other, int32_t, RValue* args) {
    const int32_t id = ZoGetInt32(args, 0);
    const int32_t target = ZoGetInt32(args, 1);
    const bool precise = ZoGetBool(args, 2);
    // An unknown grid ends the call here, before any instance is visited.
    if (MPGrid_Get(id) == nullptr) return;
    InstanceIterator it;
    InstanceIterator_Begin(&it, target, self, other, 0);
    for (CInstance* i; (i = InstanceIterator_Get(&it)) != nullptr; InstanceIterator_Advance(&it)) {
        // Marked and deactivated instances are skipped, so they block no cells even when the
        // target matches them.
        if (i->i_marked() || i->i_deactivated()) continue;
        MPGrid_AddInstance(id, i, precise);
    }
}

void F_MpGridPath(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    CPath* path = TargetPath(args, 1);
    if (path == nullptr) return;  // the result stays as the caller set it
    // Slot 1 held the path, so the four coordinates follow in slots 2 to 5 and the flag in slot 6.
    Answer(result, MPGrid_Path(ZoGetInt32(args, 0), path, ZoGetInt32(args, 2), ZoGetInt32(args, 3), ZoGetInt32(args, 4),
                               ZoGetInt32(args, 5), ZoGetBool(args, 6)));
}

void F_MpGridToDsGrid(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    MPGrid_ToDSGrid(ZoGetInt32(args, 0), ZoGetInt32(args, 1));
}

// ---- Steps and planners ----

void F_MpLinearStep(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    // The script gives goal, step size and flag, but the typed function wants target and flag
    // first: arguments 100, 50, 4, true become a call with kAll, true, 100, 50, 4.
    Answer(result, Motion_LinearStep(self, kAll, ZoGetBool(args, 3), ZoGetFloat(args, 0), ZoGetFloat(args, 1),
                                     ZoGetFloat(args, 2)));
}

void F_MpLinearStepObject(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    // Slot 3 holds the target here and not a flag: arguments 100, 50, 4, 7 become a call with
    // target 7, true, 100, 50, 4.
    Answer(result, Motion_LinearStep(self, ZoGetInt32(args, 3), true, ZoGetFloat(args, 0), ZoGetFloat(args, 1),
                                     ZoGetFloat(args, 2)));
}

void F_MpPotentialStep(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    // Same argument layout as the linear step. The tuning values are not among the arguments; they
    // are set separately through F_MpPotentialSettings.
    Answer(result, Motion_PotentialStep(self, kAll, ZoGetBool(args, 3), ZoGetFloat(args, 0), ZoGetFloat(args, 1),
                                        ZoGetFloat(args, 2)));
}

void F_MpPotentialStepObject(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    Answer(result, Motion_PotentialStep(self, ZoGetInt32(args, 3), true, ZoGetFloat(args, 0), ZoGetFloat(args, 1),
                                        ZoGetFloat(args, 2)));
}

void F_MpPotentialSettings(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // The flag is last in the script's order and first in the typed function's, as with the steps.
    Motion_PotentialSettings(ZoGetBool(args, 3), ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2));
}

void F_MpLinearPath(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    CPath* path = TargetPath(args, 0);
    if (path == nullptr) return;  // the result stays as the caller set it
    // With the path in slot 0, the step layout moves up by one: goal in 1 and 2, step size in 3
    // and flag in 4.
    Answer(result, Motion_LinearPath(self, path, kAll, ZoGetBool(args, 4), ZoGetFloat(args, 1), ZoGetFloat(args, 2),
                                     ZoGetFloat(args, 3)));
}

void F_MpLinearPathObject(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    CPath* path = TargetPath(args, 0);
    if (path == nullptr) return;  // the result stays as the caller set it
    Answer(result, Motion_LinearPath(self, path, ZoGetInt32(args, 4), true, ZoGetFloat(args, 1), ZoGetFloat(args, 2),
                                     ZoGetFloat(args, 3)));
}

void F_MpPotentialPath(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    CPath* path = TargetPath(args, 0);
    if (path == nullptr) return;  // the result stays as the caller set it
    // The potential planner takes one more number than the linear one, in slot 4, which pushes the
    // flag to slot 5.
    Answer(result, Motion_PotentialPath(self, path, kAll, ZoGetBool(args, 5), ZoGetFloat(args, 1), ZoGetFloat(args, 2),
                                        ZoGetFloat(args, 3), ZoGetFloat(args, 4)));
}

void F_MpPotentialPathObject(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    CPath* path = TargetPath(args, 0);
    if (path == nullptr) return;  // the result stays as the caller set it
    // The target sits in slot 5, where the plain version has its flag; reading slot 4 as in the
    // linear planner would pick up a number meant for the planner.
    Answer(result, Motion_PotentialPath(self, path, ZoGetInt32(args, 5), true, ZoGetFloat(args, 1),
                                        ZoGetFloat(args, 2), ZoGetFloat(args, 3), ZoGetFloat(args, 4)));
}

namespace builtins_motion_planning_detail {

// The goal of a step action: relative actions count from the instance.
void ActionGoal(CInstance* self, RValue* args, float* x, float* y) {
    *x = ZoGetFloat(args, 0);
    *y = ZoGetFloat(args, 1);
    // An action given 10 and -5 as relative, run by an instance at 100, 200, aims for 110, 195.
    // Without the relative setting the goal stays 10, -5.
    if (Code_GetArgumentRelative()) {
        *x += self->i_x();
        *y += self->i_y();
    }
}

}  // namespace builtins_motion_planning_detail

void F_ActionLinearStep(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    float x, y;
    ActionGoal(self, args, &x, &y);
    // The step's answer is not written anywhere, so an action cannot tell the script whether the
    // goal was reached.
    Motion_LinearStep(self, kAll, ZoGetBool(args, 3), x, y, ZoGetFloat(args, 2));
}

void F_ActionPotentialStep(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    float x, y;
    ActionGoal(self, args, &x, &y);
    // This flag is read as an integer and must be above zero, so -1 counts as off, whereas the
    // linear action reads its flag with ZoGetBool.
    Motion_PotentialStep(self, kAll, ZoGetInt32(args, 3) > 0, x, y, ZoGetFloat(args, 2));
}
