// The light built-ins (d3d_light_ names outside layer-era data, draw_light_
// names in it) over the light tables.
#include "graphics/builtins_d3d.h"
#include "graphics/d3d_mode.h"
#include "graphics/light_state.h"
#include "graphics/texture_handles.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_light_detail {

// Shared by the three handlers that change an indexed light. They do not test the index
// themselves; a false return from the light table call is what leads here.
void IndexError() { Error_ShowRuntime("Light index out of range - must be between 0 and 7 (inclusive)", false); }

// Ambient has no light index, so there is no failure to report.
void F_Ambient(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Lights_DefineAmbient(static_cast<uint32_t>(ZoGetInt32(args, 0)));
}

// Index first, then three floats, then the colour at index 4, reinterpreted as unsigned with its
// bits kept.
void F_Direction(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (!Lights_DefineDirection(ZoGetInt32(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2), ZoGetFloat(args, 3),
                                static_cast<uint32_t>(ZoGetInt32(args, 4)))) IndexError();
}

// One float more than a directional light, which moves the colour to index 5.
void F_Point(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (!Lights_DefinePoint(ZoGetInt32(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2), ZoGetFloat(args, 3),
                            ZoGetFloat(args, 4), static_cast<uint32_t>(ZoGetInt32(args, 5)))) IndexError();
}

void F_Enable(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (!Lights_Enable(ZoGetInt32(args, 0), ZoGetBool(args, 1))) IndexError();
}

void F_GetAmbient(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    result->kind = VALUE_REAL;
    result->val = static_cast<double>(g_LightRecord.ambient);
}

void F_Get(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // The count is tested before args[0] is touched. Both error paths return without writing the
    // result.
    if (argc != 1) {
        Error_ShowRuntime("draw_light_get() - wrong number of arguments - should take light index", false);
        return;
    }
    // Left uninitialised, so it may be read only after Lights_Get has succeeded. Its length must
    // agree with what Lights_Get fills in and with the 7 passed to CreateRealArray.
    double v[7];
    if (!Lights_Get(ZoGetInt32(args, 0), v)) {
        Error_ShowRuntime("draw_light_get() - light index out of range", false);
        return;
    }
    CreateRealArray(result, 7, v);
}

void F_GetLighting(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    result->kind = VALUE_REAL;
    // Scripts receive the flag as a real, 1.0 or 0.0.
    result->val = g_D3DScriptState.lighting ? 1.0 : 0.0;
}

const BuiltinRegistration kLegacy[] = {
    {"d3d_light_define_ambient", F_Ambient, 1, 1},
    {"d3d_light_define_direction", F_Direction, 5, 1},
    {"d3d_light_define_point", F_Point, 6, 1},
    {"d3d_light_enable", F_Enable, 2, 1},
};

// The first four rows reuse the handlers of kLegacy under the other prefix, so a change to one of
// those handlers affects both sets of names. The three getters are registered in this table alone.
const BuiltinRegistration kLayerEra[] = {
    {"draw_light_define_ambient", F_Ambient, 1, 1},
    {"draw_light_define_direction", F_Direction, 5, 1},
    {"draw_light_define_point", F_Point, 6, 1},
    {"draw_light_enable", F_Enable, 2, 1},
    {"draw_light_get_ambient", F_GetAmbient, 0, 1},
    {"draw_light_get", F_Get, 1, 1},
    {"draw_get_lighting", F_GetLighting, 0, 1},
};

}  // namespace builtins_light_detail

// A call registers one table or the other, so the two families of names are not both added by the
// same call.
void InitLightFunctions(bool layerEra) {
    using namespace builtins_light_detail;
    if (layerEra) {
        Function_AddTable(kLayerEra, static_cast<int32_t>(sizeof(kLayerEra) / sizeof(kLayerEra[0])));
    } else {
        Function_AddTable(kLegacy, static_cast<int32_t>(sizeof(kLegacy) / sizeof(kLegacy[0])));
    }
}
