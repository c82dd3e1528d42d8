// Registration of the motion folder's built-in families.
#pragma once

#include "script/value/rvalue.h"

struct CInstance;

// mp_grid_*, mp_linear_*, mp_potential_* and the two step actions.
void InitMotionPlanningFunctions();
// path_* and draw_path.
void InitPathFunctions();
// physics_world_*, physics_fixture_* and the body built-ins.
void InitPhysicsFunctions();

// draw_path (path, x, y, absolute), and mp_grid_draw, which lives beside it
// (both draw in the same style).
void F_DrawPath(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_MpGridDraw(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
