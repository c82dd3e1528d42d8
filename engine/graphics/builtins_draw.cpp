// The draw colour, shape, primitive and pixel built-ins over the typed shape
// functions. Names with "colour" are registered a second time with "color".
#include <cstring>
#include <string>

#include "base/colour.h"
#include "graphics/graphics_state.h"
#include "graphics/pixel_transfer.h"
#include "graphics/primitives.h"
#include "graphics/primitives_widgets.h"
#include "graphics/window_mapping.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

namespace builtins_draw_detail {

// Adapts script calls to the typed drawing functions: colour and alpha settings, shapes,
// primitives and pixel reads. The wrappers store a real in the result, convert arguments by index
// with F, C or CA, and reorder them for the C++ call. Primitives span several calls, a begin, then
// vertices, then an end, with the open primitive held by the graphics layer between them.
// InitDrawFunctions registers the table under both spellings.
void Real(RValue* r, double v) {
    r->kind = VALUE_REAL;
    r->val = v;
}
float F(RValue* a, int32_t i) { return static_cast<float>(ZoGetReal(a, i)); }
uint32_t C(RValue* a, int32_t i) { return static_cast<uint32_t>(ZoGetInt32(a, i)); }
// Mixes the current draw alpha into the script's colour, so draw_set_alpha also affects shapes
// with their own colours. Wrappers that use C instead pass the colour without this step.
uint32_t CA(RValue* a, int32_t i) { return GR_ColourWithDrawAlpha(C(a, i)); }

#define DRAW_FN(name) void name(RValue* r, CInstance*, CInstance*, int32_t, [[maybe_unused]] RValue* a)

DRAW_FN(SetColour) { Real(r, 0), GR_SetDrawColour(C(a, 0)); }
// Drops the top byte, so a stored 0xFF0000FF is reported as 255.
DRAW_FN(GetColour) { Real(r, GR_GetDrawColour() & 0xFFFFFFu); }
DRAW_FN(SetAlpha) { Real(r, 0), GR_SetDrawAlpha(F(a, 0)); }
// The factor is about 1/255 and maps the byte back to the 0 to 1 scale: 128 gives about 0.502.
// Finer steps than a byte can't be reported.
DRAW_FN(GetAlpha) { Real(r, GR_GetDrawAlphaByte() * 0.003921569); }
// Forces the top byte to 0xFF, so 0x0000FF clears with 0xFF0000FF; draw_clear_alpha is the way to
// choose the alpha.
DRAW_FN(Clear) { Real(r, 0), GR_DrawClear(C(a, 0) | 0xFF000000u); }
DRAW_FN(ClearAlpha) { Real(r, 0), GR_DrawClearAlpha(C(a, 0), F(a, 1)); }
DRAW_FN(Point) { Real(r, 0), GR_DrawPoint(F(a, 0), F(a, 1)); }
// Scripts give coordinates first and colours after them, while the C++ functions take colours
// first. The indexes are therefore crossed here and in the other coloured shapes; check both
// orders when changing one.
DRAW_FN(PointColour) { Real(r, 0), GR_DrawPointColour(CA(a, 2), F(a, 0), F(a, 1)); }
DRAW_FN(Line) { Real(r, 0), GR_DrawLine(F(a, 0), F(a, 1), F(a, 2), F(a, 3)); }
DRAW_FN(LineColour) { Real(r, 0), GR_DrawLineColour(CA(a, 4), CA(a, 5), F(a, 0), F(a, 1), F(a, 2), F(a, 3)); }
DRAW_FN(LineWidth) { Real(r, 0), GR_DrawLineWidth(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4)); }
DRAW_FN(LineWidthColour) {
    Real(r, 0), GR_DrawLineWidthColour(CA(a, 5), CA(a, 6), F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4));
}
// The flag is the last script argument but the first C++ parameter, as in the other shapes that
// take one.
DRAW_FN(Rectangle) { Real(r, 0), GR_DrawRectangle(ZoGetBool(a, 4), F(a, 0), F(a, 1), F(a, 2), F(a, 3)); }
DRAW_FN(RectangleColour) {
    Real(r, 0);
    GR_DrawRectangleColour(CA(a, 4), CA(a, 5), CA(a, 6), CA(a, 7), ZoGetBool(a, 8), F(a, 0), F(a, 1), F(a, 2),
                           F(a, 3));
}
DRAW_FN(Triangle) {
    Real(r, 0), GR_DrawTriangle(ZoGetBool(a, 6), F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5));
}
DRAW_FN(TriangleColour) {
    Real(r, 0);
    GR_DrawTriangleColour(CA(a, 6), CA(a, 7), CA(a, 8), ZoGetBool(a, 9), F(a, 0), F(a, 1), F(a, 2), F(a, 3),
                          F(a, 4), F(a, 5));
}
DRAW_FN(Circle) { Real(r, 0), GR_DrawCircle(ZoGetBool(a, 3), F(a, 0), F(a, 1), F(a, 2)); }
DRAW_FN(CircleColour) {
    Real(r, 0), GR_DrawCircleColour(CA(a, 3), CA(a, 4), ZoGetBool(a, 5), F(a, 0), F(a, 1), F(a, 2));
}
DRAW_FN(Ellipse) { Real(r, 0), GR_DrawEllipse(ZoGetBool(a, 4), F(a, 0), F(a, 1), F(a, 2), F(a, 3)); }
DRAW_FN(EllipseColour) {
    Real(r, 0), GR_DrawEllipseColour(CA(a, 4), CA(a, 5), ZoGetBool(a, 6), F(a, 0), F(a, 1), F(a, 2), F(a, 3));
}
DRAW_FN(Arrow) { Real(r, 0), GR_DrawArrow(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4)); }
// The last two values are fixed at 10 here; the ext form reads them from arguments 4 and 5, which
// moves its flag to index 6.
DRAW_FN(RoundRect) { Real(r, 0), GR_DrawRoundRect(ZoGetBool(a, 4), F(a, 0), F(a, 1), F(a, 2), F(a, 3), 10, 10); }
DRAW_FN(RoundRectExt) {
    // The flag is tested as a real above zero, so 0.25 counts as true and -1 as false.
    Real(r, 0), GR_DrawRoundRect(ZoGetReal(a, 6) > 0, F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5));
}
DRAW_FN(RoundRectColour) {
    // Colours go through C, so the draw alpha is not mixed in at this point, unlike in
    // RectangleColour.
    Real(r, 0), GR_DrawRoundRectColour(C(a, 4), C(a, 5), ZoGetBool(a, 6), F(a, 0), F(a, 1), F(a, 2), F(a, 3), 10, 10);
}
DRAW_FN(RoundRectColourExt) {
    Real(r, 0);
    GR_DrawRoundRectColour(C(a, 6), C(a, 7), ZoGetBool(a, 8), F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5));
}
DRAW_FN(Button) { Real(r, 0), GR_DrawButton(ZoGetBool(a, 4), F(a, 0), F(a, 1), F(a, 2), F(a, 3)); }
DRAW_FN(Healthbar) {
    Real(r, 0);
    // The script gives only the two end colours; the middle one is made by merging them half and
    // half and is passed between them.
    const uint32_t cMin = C(a, 6), cMax = C(a, 7);
    GR_DrawHealthbar(C(a, 5), cMin, Colour_Merge(cMin, cMax, 0.5f), cMax, ZoGetInt32(a, 8), ZoGetBool(a, 9),
                     ZoGetBool(a, 10), F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4));
}
DRAW_FN(CirclePrecision) { Real(r, 0), GR_SetCirclePrecision(ZoGetInt32(a, 0)); }
// Passes -1 where the textured form passes its handle, which marks the primitive as having no
// texture.
DRAW_FN(PrimitiveBegin) { Real(r, 0), GR_PrimitiveBegin(ZoGetInt32(a, 0), -1); }
// The texture is a handle: a texture id or page-entry handle, as a number or
// as the pointer value the texture queries answer.
DRAW_FN(PrimitiveBeginTexture) {
    // ZoGetPtrOrInt accepts both forms of the handle; the cast then keeps 32 bits, so a handle has
    // to fit in them.
    Real(r, 0), GR_PrimitiveBegin(ZoGetInt32(a, 0), static_cast<int32_t>(ZoGetPtrOrInt(a, 1)));
}
DRAW_FN(Vertex) { Real(r, 0), GR_PrimitiveVertex(F(a, 0), F(a, 1)); }
// The colour is passed unmixed because the vertex brings its own fourth value, handed on
// separately as the last parameter.
DRAW_FN(VertexColour) { Real(r, 0), GR_PrimitiveVertexColour(C(a, 2), F(a, 0), F(a, 1), F(a, 3)); }
DRAW_FN(VertexTexture) { Real(r, 0), GR_PrimitiveVertexTexture(F(a, 0), F(a, 1), F(a, 2), F(a, 3)); }
DRAW_FN(VertexTextureColour) {
    Real(r, 0), GR_PrimitiveVertexTextureColour(C(a, 4), F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 5));
}
DRAW_FN(PrimitiveEnd) { Real(r, 0), GR_PrimitiveEnd(); }

// Scripts give room coordinates, but pixels are read in window coordinates. The mapping uses
// g_CurrentView, so the same point can yield different pixels in different views.
uint32_t PixelAtRoomPoint(RValue* a) {
    int32_t wx = 0, wy = 0;
    GR_MapRoomToWindow(g_CurrentView, &wx, &wy, F(a, 0), F(a, 1));
    return GR_GetPixel(wx, wy);
}
// Keeps the low 24 bits; the ext form answers all 32. A pixel 0xFF0000FF is 255 here and
// 4278190335 there.
DRAW_FN(GetPixel) { Real(r, PixelAtRoomPoint(a) & 0xFFFFFFu); }
DRAW_FN(GetPixelExt) { Real(r, PixelAtRoomPoint(a)); }
DRAW_FN(MakeColourRGB) { Real(r, MakeColour(ZoGetInt32(a, 0), ZoGetInt32(a, 1), ZoGetInt32(a, 2))); }

#undef DRAW_FN

// Write new names with "colour" only, as the registrar adds the "color" form itself; a row for
// each spelling would register the name twice.
const BuiltinRegistration kTable[] = {
    {"draw_set_colour", SetColour, 1, 0},
    {"draw_get_colour", GetColour, 0, 0},
    {"draw_set_alpha", SetAlpha, 1, 0},
    {"draw_get_alpha", GetAlpha, 0, 0},
    {"draw_clear", Clear, 1, 0},
    {"draw_clear_alpha", ClearAlpha, 2, 0},
    {"draw_point", Point, 2, 0},
    {"draw_point_colour", PointColour, 3, 0},
    {"draw_line", Line, 4, 0},
    {"draw_line_colour", LineColour, 6, 0},
    {"draw_line_width", LineWidth, 5, 0},
    {"draw_line_width_colour", LineWidthColour, 7, 0},
    {"draw_rectangle", Rectangle, 5, 0},
    {"draw_rectangle_colour", RectangleColour, 9, 0},
    {"draw_triangle", Triangle, 7, 0},
    {"draw_triangle_colour", TriangleColour, 10, 0},
    {"draw_circle", Circle, 4, 0},
    {"draw_circle_colour", CircleColour, 6, 0},
    {"draw_ellipse", Ellipse, 5, 0},
    {"draw_ellipse_colour", EllipseColour, 7, 0},
    {"draw_arrow", Arrow, 5, 0},
    {"draw_roundrect", RoundRect, 5, 0},
    {"draw_roundrect_ext", RoundRectExt, 7, 0},
    {"draw_roundrect_colour", RoundRectColour, 7, 0},
    {"draw_roundrect_colour_ext", RoundRectColourExt, 9, 0},
    {"draw_button", Button, 5, 0},
    {"draw_healthbar", Healthbar, 11, 0},
    {"draw_set_circle_precision", CirclePrecision, 1, 0},
    {"draw_primitive_begin", PrimitiveBegin, 1, 0},
    {"draw_primitive_begin_texture", PrimitiveBeginTexture, 2, 0},
    {"draw_vertex", Vertex, 2, 0},
    {"draw_vertex_colour", VertexColour, 4, 0},
    {"draw_vertex_texture", VertexTexture, 4, 0},
    {"draw_vertex_texture_colour", VertexTextureColour, 6, 0},
    {"draw_primitive_end", PrimitiveEnd, 0, 0},
    {"draw_getpixel", GetPixel, 2, 0},
    {"draw_getpixel_ext", GetPixelExt, 2, 0},
    {"make_colour_rgb", MakeColourRGB, 3, 0},
};

}  // namespace builtins_draw_detail

void InitDrawFunctions() {
    using namespace builtins_draw_detail;
    // Uses the registrar that handles both spellings; plain Function_AddTable would leave scripts
    // written with "color" without these names.
    Function_AddTableWithColorSpelling(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
