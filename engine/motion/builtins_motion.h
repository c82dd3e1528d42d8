// Registration of the motion folder's built-in families.
#pragma once

#include "script/value/rvalue.h"

struct CInstance;

// path_* and draw_path.
void InitPathFunctions();
// physics_world_*, physics_fixture_* and the body built-ins.
void InitPhysicsFunctions();

// draw_path (path, x, y, absolute), and mp_grid_draw, which lives beside it
// (both draw in the same style).
void F_DrawPath(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_MpGridDraw(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// The motion-planning built-ins and the two step actions; the game and
// action families' tables register them.
#define ZIVUZO_BUILTIN(name) void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
ZIVUZO_BUILTIN(F_MpLinearStep)
ZIVUZO_BUILTIN(F_MpLinearPath)
ZIVUZO_BUILTIN(F_MpLinearStepObject)
ZIVUZO_BUILTIN(F_MpLinearPathObject)
ZIVUZO_BUILTIN(F_MpPotentialSettings)
ZIVUZO_BUILTIN(F_MpPotentialStep)
ZIVUZO_BUILTIN(F_MpPotentialPath)
ZIVUZO_BUILTIN(F_MpPotentialStepObject)
ZIVUZO_BUILTIN(F_MpPotentialPathObject)
ZIVUZO_BUILTIN(F_MpGridCreate)
ZIVUZO_BUILTIN(F_MpGridDestroy)
ZIVUZO_BUILTIN(F_MpGridClearAll)
ZIVUZO_BUILTIN(F_MpGridClearCell)
ZIVUZO_BUILTIN(F_MpGridClearRectangle)
ZIVUZO_BUILTIN(F_MpGridAddCell)
ZIVUZO_BUILTIN(F_MpGridGetCell)
ZIVUZO_BUILTIN(F_MpGridAddRectangle)
ZIVUZO_BUILTIN(F_MpGridAddInstances)
ZIVUZO_BUILTIN(F_MpGridPath)
ZIVUZO_BUILTIN(F_MpGridToDsGrid)
ZIVUZO_BUILTIN(F_ActionLinearStep)
ZIVUZO_BUILTIN(F_ActionPotentialStep)
#undef ZIVUZO_BUILTIN
