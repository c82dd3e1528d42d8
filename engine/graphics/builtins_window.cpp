// The window built-ins over the window commands and the window mapping.
// Names with "colour" are registered a second time with "color".
#include <string>
#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/window_commands.h"
#include "graphics/window_mapping.h"
#include "script/value/ref_array.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

namespace builtins_window_detail {

// Sets kind and value together. The wrappers around commands call it with 0, so a script gets 0
// back whatever the command did.
void Real(RValue* r, double v) {
    r->kind = VALUE_REAL;
    r->val = v;
}
// Reads one argument as an integer. The index must lie within the arguments passed, since the
// macro leaves the count unnamed and the wrappers can't see it.
int32_t I(RValue* a, int32_t i) { return ZoGetInt32(a, i); }

// Gives the wrappers the one signature that the table stores. The argument array is marked as
// possibly unused because the plain getters don't read it.
#define WINDOW_FN(name) void name(RValue* r, CInstance*, CInstance*, int32_t, [[maybe_unused]] RValue* a)

// The comma operator fixes the order: the result becomes 0 first, then the argument is read and
// the command runs. The other setters follow the same pattern.
WINDOW_FN(SetCaption) { Real(r, 0), GR_Window_SetCaption(ZoGetString(a, 0)); }
WINDOW_FN(GetCaption) { RValue_SetString(r, GR_Window_GetCaption().c_str()); }
WINDOW_FN(SetFullscreen) { Real(r, 0), GR_SetFullscreen(ZoGetBool(a, 0)); }
WINDOW_FN(GetFullscreen) { Real(r, GR_GetFullscreen() ? 1 : 0); }
WINDOW_FN(SetCursor) { Real(r, 0), GR_Window_SetCursor(I(a, 0)); }
WINDOW_FN(GetCursor) { Real(r, GR_Window_GetCursor()); }
// The cast keeps all 32 bits of the signed argument, so -1 arrives as 0xFFFFFFFF.
WINDOW_FN(SetColour) { Real(r, 0), GR_SetWindowColour(static_cast<uint32_t>(I(a, 0))); }
WINDOW_FN(GetColour) { Real(r, GR_GetWindowColour()); }
WINDOW_FN(SetMinWidth) { Real(r, 0), GR_SetWindowMinWidth(I(a, 0)); }
WINDOW_FN(SetMaxWidth) { Real(r, 0), GR_SetWindowMaxWidth(I(a, 0)); }
WINDOW_FN(SetMinHeight) { Real(r, 0), GR_SetWindowMinHeight(I(a, 0)); }
WINDOW_FN(SetMaxHeight) { Real(r, 0), GR_SetWindowMaxHeight(I(a, 0)); }
WINDOW_FN(SetPosition) { Real(r, 0), GR_Window_SetPosition(I(a, 0), I(a, 1)); }
WINDOW_FN(SetSize) { Real(r, 0), GR_Window_SetSize(I(a, 0), I(a, 1)); }
WINDOW_FN(SetRectangle) { Real(r, 0), GR_SetWindowRectangle(I(a, 0), I(a, 1), I(a, 2), I(a, 3)); }
WINDOW_FN(Center) { Real(r, 0), GR_Window_Center(); }
WINDOW_FN(GetX) { Real(r, GR_Window_GetX()); }
WINDOW_FN(GetY) { Real(r, GR_Window_GetY()); }
// Width and height are taken from the back buffer, while the position getters above ask the window
// commands.
WINDOW_FN(GetWidth) { Real(r, GR_GetBackbufferWidth()); }
WINDOW_FN(GetHeight) { Real(r, GR_GetBackbufferHeight()); }
// Returns the rectangles as one flat row of numbers, eight for each rectangle counted in n.
WINDOW_FN(GetVisibleRects) {
    std::vector<double> rects;
    const int32_t n = GR_Window_GetVisibleRects(rects, ZoGetReal(a, 0), ZoGetReal(a, 1), ZoGetReal(a, 2),
                                                ZoGetReal(a, 3));
    // A count of zero or less gives an empty row. With n = 2 the row has 16 entries, and rects
    // must hold no more than that, because the loop below is bounded by rects and not by the row.
    RValue* row = RefArray_NewRow(r, n > 0 ? 8 * n : 0);
    for (size_t k = 0; k < rects.size(); ++k) row[k].val = rects[k];
}
WINDOW_FN(MouseGetX) { Real(r, GR_MouseGetX()); }
WINDOW_FN(MouseGetY) { Real(r, GR_MouseGetY()); }
WINDOW_FN(MouseSet) { Real(r, 0), GR_Window_SetMousePos(I(a, 0), I(a, 1)); }
WINDOW_FN(ViewMouseGetX) { Real(r, GR_ViewMouseGetX(I(a, 0))); }
WINDOW_FN(ViewMouseGetY) { Real(r, GR_ViewMouseGetY(I(a, 0))); }
// Takes no script argument, so it passes a constant 0, unlike ViewMouseGetX, which passes the
// script's view number.
WINDOW_FN(ViewsMouseGetX) { Real(r, GR_ViewsMouseGetX(0)); }
WINDOW_FN(ViewsMouseGetY) { Real(r, GR_ViewsMouseGetY(0)); }
// A constant answer: window_set_visible is bound to Nothing, so no call in this table can change
// it.
WINDOW_FN(GetVisible) { Real(r, 1); }
// Accepts a call, ignores its arguments and returns 0. The names bound to it stay callable from
// scripts without having an effect.
WINDOW_FN(Nothing) { Real(r, 0); }

#undef WINDOW_FN

// The first number in a row covers the arguments its wrapper reads: SetRectangle reads indexes 0
// to 3 and its row says 4. Keep the two in step when a wrapper starts reading another argument.
const BuiltinRegistration kTable[] = {
    {"window_set_caption", SetCaption, 1, 0},
    {"window_get_caption", GetCaption, 0, 0},
    {"window_set_fullscreen", SetFullscreen, 1, 0},
    {"window_get_fullscreen", GetFullscreen, 0, 0},
    {"window_set_cursor", SetCursor, 1, 0},
    {"window_get_cursor", GetCursor, 0, 0},
    {"window_set_colour", SetColour, 1, 0},
    {"window_get_colour", GetColour, 0, 0},
    {"window_set_min_width", SetMinWidth, 1, 0},
    {"window_set_max_width", SetMaxWidth, 1, 0},
    {"window_set_min_height", SetMinHeight, 1, 0},
    {"window_set_max_height", SetMaxHeight, 1, 0},
    {"window_set_position", SetPosition, 2, 0},
    {"window_set_size", SetSize, 2, 0},
    {"window_set_rectangle", SetRectangle, 4, 0},
    {"window_center", Center, 0, 0},
    {"window_get_x", GetX, 0, 0},
    {"window_get_y", GetY, 0, 0},
    {"window_get_width", GetWidth, 0, 0},
    {"window_get_height", GetHeight, 0, 0},
    {"window_get_visible_rects", GetVisibleRects, 4, 0},
    {"window_mouse_get_x", MouseGetX, 0, 0},
    {"window_mouse_get_y", MouseGetY, 0, 0},
    {"window_mouse_set", MouseSet, 2, 0},
    {"window_view_mouse_get_x", ViewMouseGetX, 1, 0},
    {"window_view_mouse_get_y", ViewMouseGetY, 1, 0},
    {"window_views_mouse_get_x", ViewsMouseGetX, 0, 0},
    {"window_views_mouse_get_y", ViewsMouseGetY, 0, 0},
    {"window_view_mouse_set", Nothing, 3, 0},
    {"window_views_mouse_set", Nothing, 2, 0},
    {"window_get_visible", GetVisible, 0, 0},
    {"window_set_visible", Nothing, 1, 0},
    {"window_set_showborder", Nothing, 1, 0},
    {"window_set_showicons", Nothing, 1, 0},
    {"window_set_stayontop", Nothing, 1, 0},
    {"window_set_sizeable", Nothing, 1, 0},
    {"window_default", Nothing, 0, 0},
    {"window_get_showborder", Nothing, 0, 0},
    {"window_get_showicons", Nothing, 0, 0},
    {"window_get_stayontop", Nothing, 0, 0},
    {"window_get_sizeable", Nothing, 0, 0},
};

}  // namespace builtins_window_detail

void InitWindowFunctions() {
    using namespace builtins_window_detail;
    // The two colour rows appear once in the table and get their second name from this call, so a
    // plain Function_AddTable would lose window_set_color and window_get_color.
    Function_AddTableWithColorSpelling(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
