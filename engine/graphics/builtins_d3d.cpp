// The legacy 3-D switches, the flush and frustum built-ins, and the
// registrar of all 3-D families.
#include "graphics/builtins_d3d.h"

#include "gamedata/general_info.h"
#include "graphics/d3d_mode.h"
#include "graphics/model.h"
#include "graphics/primitives.h"
#include "graphics/render_state.h"
#include "graphics/render_state_setters.h"
#include "graphics/texture_table.h"
#include "graphics/transform_stacks.h"
#include "graphics/vertex_batch.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "world/misc_functions.h"

namespace builtins_d3d_detail {

// Binds script names to the 3-D switches, the flush calls and the frustum calls, and picks the
// families of names to register. The wrappers turn script arguments into plain C++ values and pass
// them to the graphics layer, or write a wanted value into RenderStateManager. Tables tie names to
// wrappers, and Init3DFunctionsFor adds them by era. Wrappers that don't call SetReal leave the
// script result as the caller set it up.
void SetReal(RValue* result, double v) {
    result->kind = VALUE_REAL;
    result->val = v;
}

void F_Start(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, GR_D3D_Enable(true) ? 1 : 0); }
void F_End(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, GR_D3D_Enable(false) ? 1 : 0); }
void F_Perspective(RValue*, CInstance*, CInstance*, int32_t, RValue* args) { GR_D3D_SetPerspective(ZoGetBool(args, 0)); }
void F_Hidden(RValue*, CInstance*, CInstance*, int32_t, RValue* args) { GR_D3D_SetHidden(ZoGetBool(args, 0) ? 1 : 0); }
void F_Depth(RValue*, CInstance*, CInstance*, int32_t, RValue* args) { GR_SetDepth(ZoGetFloat(args, 0)); }
void F_Lighting(RValue*, CInstance*, CInstance*, int32_t, RValue* args) { GR_D3D_SetLightingFlag(ZoGetBool(args, 0)); }
void F_Shading(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // Both branches write a non-zero value: true gives 2, false gives 1.
    RenderStateManager::SetRenderState(RS_SHADING, ZoGetBool(args, 0) ? 2u : 1u);
}
void F_Fog(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    double c = ZoGetReal(args, 1);
    // Rounds half away from zero, so 254.5 becomes 255. The step through int64_t matters for
    // negatives: -1 turns into 0xFFFFFFFF by wrapping, while casting a negative double straight to
    // an unsigned type is undefined.
    auto colour = static_cast<uint32_t>(static_cast<int64_t>(c < 0 ? c - 0.5 : c + 0.5));
    GR_D3D_SetFog(ZoGetBool(args, 0), colour, static_cast<int16_t>(ZoGetInt32(args, 2)),
                  static_cast<int16_t>(ZoGetInt32(args, 3)));
}
void F_Culling(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // True gives 2 and false 0; gpu_set_cullmode writes the same state but takes the number
    // itself.
    RenderStateManager::SetRenderState(RS_CULLMODE, ZoGetBool(args, 0) ? 2u : 0u);
}
void F_ZWrite(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    RenderStateManager::SetRenderState(RS_ZWRITEENABLE, ZoGetBool(args, 0) ? 1u : 0u);
}
void F_AlphaBlend(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // The integer goes in unchanged rather than as 0 or 1; gpu_get_blendenable later reads
    // non-zero as true.
    RenderStateManager::SetRenderState(RS_BLENDENABLE, static_cast<uint32_t>(ZoGetInt32(args, 0)));
}
void F_Flush(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    FlushVerts();
    SetReal(result, 0);
}
void F_TextureFlush(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    // Pending vertices go out before the textures are flushed, since they may have been batched
    // against those textures.
    FlushVerts();
    GR_Texture_FlushAll(false);
    if (Misc_DebugTagsEnabled()) Debug_AddEventTag(4, "Flushed all textures");
    SetReal(result, 0);
}
void F_FrustumBuild(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Frustum_Build();
    SetReal(result, 0);
}
void F_FrustumTest(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    bool in = Frustum_TestSphere(ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2), ZoGetFloat(args, 3));
    SetReal(result, in ? 1 : 0);
}

// The third column is the script argument count, which must cover the highest index the wrapper
// reads: F_Fog reads args 0 to 3, hence 4.
const BuiltinRegistration kLegacySwitches[] = {
    {"d3d_start", F_Start, 0, 1},
    {"d3d_end", F_End, 0, 1},
    {"d3d_set_perspective", F_Perspective, 1, 1},
    {"d3d_set_hidden", F_Hidden, 1, 1},
    {"d3d_set_depth", F_Depth, 1, 1},
    {"d3d_set_shading", F_Shading, 1, 1},
    {"d3d_set_fog", F_Fog, 4, 1},
    {"d3d_set_culling", F_Culling, 1, 1},
    {"d3d_set_zwriteenable", F_ZWrite, 1, 1},
};
const BuiltinRegistration kLegacyLighting[] = {
    {"d3d_set_lighting", F_Lighting, 1, 1},
};
const BuiltinRegistration kLegacyBlend[] = {
    {"Zoko_EnableAlphaBlend", F_AlphaBlend, 1, 0},
    {"draw_enable_alphablend", F_AlphaBlend, 1, 0},
};
// Added in both eras, so these names must not also appear in an era table.
const BuiltinRegistration kAlways[] = {
    {"frustum_build", F_FrustumBuild, 0, 1},
    {"frustum_test_sphere", F_FrustumTest, 4, 1},
    {"draw_texture_flush", F_TextureFlush, 0, 0},
    {"draw_flush", F_Flush, 0, 0},
};
// Same wrapper as d3d_set_lighting; just one of the two names is registered in a given era.
const BuiltinRegistration kLayerEraLighting[] = {
    {"draw_set_lighting", F_Lighting, 1, 1},
};

// Taking the array by reference lets the compiler deduce N, so the count follows the table when
// rows are added. A plain pointer would not compile here.
template <size_t N>
void Add(const BuiltinRegistration (&rows)[N]) {
    Function_AddTable(rows, static_cast<int32_t>(N));
}

}  // namespace builtins_d3d_detail

void Init3DFunctionsFor(bool layerEra) {
    using namespace builtins_d3d_detail;
    if (!layerEra) {
        Add(kLegacySwitches);
        InitLegacy3DFunctions();
        InitModelFunctions();
        InitLegacyTransformFunctions();
        InitLightFunctions(false);
        Add(kLegacyLighting);
        Add(kLegacyBlend);
    }
    InitMatrixFunctions();
    Add(kAlways);
    if (layerEra) {
        // The layer era starts with opaque white as the draw colour, all four bytes 0xFF.
        GR_SetDrawColour(0xFFFFFFFFu);
        InitMatrixStackFunctions();
        InitGpuStateFunctions();
        Add(kLayerEraLighting);
        InitLightFunctions(true);
        MatrixStack_Clear();
    }
}

// Reads newFormat at the moment of the call, so the general info must be filled in first or the
// wrong set of names is registered.
void Init3DFunctions() { Init3DFunctionsFor(g_GeneralInfo.newFormat); }
