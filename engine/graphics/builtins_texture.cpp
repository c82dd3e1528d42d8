// The texture built-ins: handles and their UVs, texture queries, the
// sampling settings, the global scale and the corner-id switch.
#include "graphics/draw_settings.h"
#include "graphics/render_state_setters.h"
#include "graphics/texture_handles.h"
#include "graphics/texture_table.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_texture_detail {

// Script calls about textures end up either as a query whose answer becomes the result, or as a
// setting passed on with a result of 0. The UV query uses the full-width handle, while the calls
// that work on a texture id go through Id and use only its low 32 bits. Two handlers write shared
// settings directly: the global scale and the corner-id switch.
void Real(RValue* r, double v) {
    r->kind = VALUE_REAL;
    r->val = v;
}
// Texture-id built-ins take the handle's low 32 bits.
int32_t Id(RValue* a, int32_t i) { return static_cast<int32_t>(ZoGetPtrOrInt(a, i)); }

#define TEXTURE_FN(name) void name(RValue* r, CInstance*, CInstance*, int32_t, [[maybe_unused]] RValue* a)

TEXTURE_FN(GetUVs) {
    // GR_Texture_GetUVs gets room for eight values, and the script receives them as an array of
    // eight reals.
    double uvs[8];
    GR_Texture_GetUVs(ZoGetPtrOrInt(a, 0), uvs);
    CreateRealArray(r, 8, uvs);
}
TEXTURE_FN(Exists) { Real(r, GR_Texture_Exists(Id(a, 0)) ? 1 : 0); }
TEXTURE_FN(Width) { Real(r, GR_Texture_GetUScale(Id(a, 0))); }
TEXTURE_FN(Height) { Real(r, GR_Texture_GetVScale(Id(a, 0))); }
// The comma stores the result first and then applies the setting, as in the other one-line
// setters.
TEXTURE_FN(SetInterpolation) { Real(r, 0), GR_SetTextureInterpolation(ZoGetBool(a, 0)); }
TEXTURE_FN(SetInterpolationExt) { Real(r, 0), GR_SetTextureInterpolationExt(ZoGetInt32(a, 0), ZoGetBool(a, 1)); }
TEXTURE_FN(SetBlending) { Real(r, 0), GR_SetTextureBlending(ZoGetBool(a, 0)); }
TEXTURE_FN(SetRepeat) { Real(r, 0), GR_SetTextureRepeat(ZoGetBool(a, 0)); }
TEXTURE_FN(SetRepeatExt) { Real(r, 0), GR_SetTextureRepeatExt(ZoGetInt32(a, 0), ZoGetBool(a, 1)); }
TEXTURE_FN(Preload) { Real(r, 0), GR_Texture_Preload(Id(a, 0)); }
TEXTURE_FN(SetPriority) { Real(r, 0), GR_Texture_SetPriority(Id(a, 0), ZoGetInt32(a, 1)); }
TEXTURE_FN(GlobalScale) {
    Real(r, 0);
    const int32_t scale = ZoGetInt32(a, 0);
    // A power of two has a single bit set, so clearing the lowest set bit leaves 0: 8 & 7 is 0,
    // but 6 & 5 is 4 and is refused. The test for scale <= 0 is needed too, because 0 would pass
    // the bit test.
    if (scale <= 0 || (scale & (scale - 1)) != 0)
        VM_Error("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
    // The scale lives behind a pointer that may be null, in which case nothing is stored.
    if (g_pTextureGlobalScale != nullptr) *g_pTextureGlobalScale = scale;
}
TEXTURE_FN(CornerId) { Real(r, 0), g_DrawSettings.cornerIds = ZoGetBool(a, 0); }

#undef TEXTURE_FN

const BuiltinRegistration kTable[] = {
    {"texture_get_uvs", GetUVs, 1, 0},
    {"texture_exists", Exists, 1, 0},
    {"texture_get_width", Width, 1, 0},
    {"texture_get_height", Height, 1, 0},
    {"texture_set_interpolation", SetInterpolation, 1, 0},
    {"texture_set_interpolation_ext", SetInterpolationExt, 2, 0},
    {"texture_set_blending", SetBlending, 1, 0},
    {"texture_set_repeat", SetRepeat, 1, 0},
    {"texture_set_repeat_ext", SetRepeatExt, 2, 0},
    {"texture_preload", Preload, 1, 0},
    {"texture_set_priority", SetPriority, 2, 0},
    {"texture_global_scale", GlobalScale, 1, 0},
    {"shader_enable_corner_id", CornerId, 1, 0},
};

}  // namespace builtins_texture_detail

void InitTextureFunctions() {
    using namespace builtins_texture_detail;
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
