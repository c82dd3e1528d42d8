// The colour arithmetic and the blend, write-mask and alpha-test built-ins.
// Names with "colour" are registered a second time with "color".
#include <cstring>
#include <string>

#include "base/colour.h"
#include "graphics/primitives.h"
#include "graphics/render_state_setters.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

namespace builtins_colour_detail {

// Gives scripts colour packing, unpacking and merging, and access to the blend, write-mask and
// alpha-test state. The colour functions compute on their arguments alone and keep nothing, while
// the state functions pass theirs to the GR_ setters and getters. Setters answer 0.
// InitColourFunctions registers the table.
void Real(RValue* r, double v) {
    r->kind = VALUE_REAL;
    r->val = v;
}
int32_t I(RValue* a, int32_t i) { return ZoGetInt32(a, i); }

#define COLOUR_FN(name) void name(RValue* r, CInstance*, CInstance*, int32_t, [[maybe_unused]] RValue* a)

// 32-bit integer arithmetic without masking or clamping.
COLOUR_FN(MakeColour) {
    // Unsigned sums wrap instead of overflowing. (255, 128, 0) gives 33023; a red of 300 spills
    // into green and reads back as red 44, green 1.
    const uint32_t c = static_cast<uint32_t>(I(a, 0)) + static_cast<uint32_t>(I(a, 1)) * 256u +
                       static_cast<uint32_t>(I(a, 2)) * 65536u;
    Real(r, static_cast<int32_t>(c));
}
COLOUR_FN(MakeColourHSV) {
    // Each input keeps its low 8 bits, so a hue of 256 becomes 0. Packing and unpacking only
    // spreads them over the three bytes.
    const uint32_t packed = Colour_MakeRGB(I(a, 0) & 0xFF, I(a, 1) & 0xFF, I(a, 2) & 0xFF);
    uint8_t hsv[3] = {static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8), static_cast<uint8_t>(packed >> 16)};
    Real(r, Colour_FromHSV(hsv));
}
// Truncating signed division and remainder: negative colours give 0 or less.
COLOUR_FN(GetRed) { Real(r, I(a, 0) % 256); }
// For 33023 this is 128 % 256 = 128. For -1 the division already gives 0, where GetRed gives -1.
COLOUR_FN(GetGreen) { Real(r, (I(a, 0) / 256) % 256); }
COLOUR_FN(GetBlue) { Real(r, (I(a, 0) / 65536) % 256); }
// Colour_ToHSV returns one packed number: hue in the low byte, saturation in the next and value in
// the third.
COLOUR_FN(GetHue) { Real(r, Colour_ToHSV(static_cast<uint32_t>(I(a, 0))) & 0xFF); }
// The shift binds tighter than the mask, so the byte is moved down first and then cut out.
COLOUR_FN(GetSaturation) { Real(r, Colour_ToHSV(static_cast<uint32_t>(I(a, 0))) >> 8 & 0xFF); }
COLOUR_FN(GetValue) { Real(r, Colour_ToHSV(static_cast<uint32_t>(I(a, 0))) >> 16 & 0xFF); }
COLOUR_FN(Merge) {
    Real(r, Colour_Merge(static_cast<uint32_t>(I(a, 0)), static_cast<uint32_t>(I(a, 1)), ZoGetFloat(a, 2)));
}
// The comma keeps both steps in one statement: the result is set to 0, then the state changes.
COLOUR_FN(BlendMode) { Real(r, 0), GR_SetBlendMode(I(a, 0)); }
COLOUR_FN(BlendModeExt) { Real(r, 0), GR_SetBlendModeExt(I(a, 0), I(a, 1)); }
COLOUR_FN(WriteEnable) {
    Real(r, 0), GR_SetColourWriteEnable(ZoGetBool(a, 0), ZoGetBool(a, 1), ZoGetBool(a, 2), ZoGetBool(a, 3));
}
// Any script value is reduced to 1 or 0 before it is stored, and the getter answers in the same
// two values.
COLOUR_FN(SetAlphaTest) { Real(r, 0), GR_SetAlphaTest(ZoGetBool(a, 0) ? 1 : 0); }
COLOUR_FN(GetAlphaTest) { Real(r, GR_GetAlphaTest() ? 1 : 0); }
COLOUR_FN(SetAlphaTestRef) { Real(r, 0), GR_SetAlphaTestRef(I(a, 0)); }
COLOUR_FN(GetAlphaTestRef) { Real(r, GR_GetAlphaTestRef()); }

#undef COLOUR_FN

const BuiltinRegistration kTable[] = {
    {"make_colour", MakeColour, 3, 0},
    {"make_colour_hsv", MakeColourHSV, 3, 0},
    {"colour_get_red", GetRed, 1, 0},
    {"colour_get_green", GetGreen, 1, 0},
    {"colour_get_blue", GetBlue, 1, 0},
    {"colour_get_hue", GetHue, 1, 0},
    {"colour_get_saturation", GetSaturation, 1, 0},
    {"colour_get_value", GetValue, 1, 0},
    {"merge_colour", Merge, 3, 0},
    {"draw_set_blend_mode", BlendMode, 1, 0},
    {"draw_set_blend_mode_ext", BlendModeExt, 2, 0},
    {"draw_set_colour_write_enable", WriteEnable, 4, 0},
    {"draw_set_alpha_test", SetAlphaTest, 1, 0},
    {"draw_get_alpha_test", GetAlphaTest, 0, 0},
    {"draw_set_alpha_test_ref_value", SetAlphaTestRef, 1, 0},
    {"draw_get_alpha_test_ref_value", GetAlphaTestRef, 0, 0},
};

}  // namespace builtins_colour_detail

void InitColourFunctions() {
    using namespace builtins_colour_detail;
    Function_AddTableWithColorSpelling(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
