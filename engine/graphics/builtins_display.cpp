// The display built-ins: display queries and modes of the back end, the
// frame timing settings, the display reset and draw_enable_drawevent.
#include "base/timing.h"
#include "graphics/frame.h"
#include "graphics/graphics_backend.h"
#include "graphics/window_commands.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

namespace builtins_display_detail {

// Gives scripts access to display queries, display modes, frame timing and the draw-event switch.
// The functions store a real in the result and call the back end or touch a global such as
// g_SleepMargin or g_DrawEventsEnabled, which other code shares. kTable pairs them with script
// names, and InitDisplayFunctions registers the table.
void Real(RValue* r, double v) {
    r->kind = VALUE_REAL;
    r->val = v;
}
int32_t I(RValue* a, int32_t i) { return ZoGetInt32(a, i); }

// Gives the functions the one signature the table needs. The bodies rely on the names r and a; a
// is marked maybe_unused because the queries don't read it.
#define DISPLAY_FN(name) void name(RValue* r, CInstance*, CInstance*, int32_t, [[maybe_unused]] RValue* a)

DISPLAY_FN(GetWidth) { Real(r, GR_GetDisplayWidth()); }
DISPLAY_FN(GetHeight) { Real(r, GR_GetDisplayHeight()); }
DISPLAY_FN(GetColourDepth) { Real(r, GR_GetDisplayColourDepth()); }
DISPLAY_FN(GetFrequency) { Real(r, GR_GetDisplayFrequency()); }
DISPLAY_FN(GetOrientation) { Real(r, 0); }
DISPLAY_FN(SetSize) {
    // The answer is stored before the reset, so the script learns whether the set call succeeded
    // and hears nothing of the reset. The next three setters follow the same order.
    Real(r, GR_SetDisplaySize() ? 1 : 0);
    GR_ResetDisplay();
}
DISPLAY_FN(SetColourDepth) {
    Real(r, GR_SetDisplayColourDepth() ? 1 : 0);
    GR_ResetDisplay();
}
DISPLAY_FN(SetFrequency) {
    Real(r, GR_SetDisplayFrequency() ? 1 : 0);
    GR_ResetDisplay();
}
DISPLAY_FN(SetAll) {
    Real(r, GR_SetDisplayMode() ? 1 : 0);
    GR_ResetDisplay();
}
DISPLAY_FN(TestAll) { Real(r, GR_TestDisplayMode() ? 1 : 0); }
DISPLAY_FN(Reset) {
    Real(r, 0);
    // Only the low byte is kept, so 4 stays 4 and 256 becomes 0. Both settings are handed over
    // before the reset is requested, so that it finds them in place.
    GR_SetAntialiasing(I(a, 0) & 0xFF);
    GR_SetVSync(ZoGetBool(a, 1));
    GR_RequestDisplayReset();
}
DISPLAY_FN(MouseGetX) { Real(r, GR_GetDisplayMouseX()); }
DISPLAY_FN(MouseGetY) { Real(r, GR_GetDisplayMouseY()); }
DISPLAY_FN(MouseSet) { Real(r, 0), GR_SetDisplayMouse(I(a, 0), I(a, 1)); }
// Shared by names that have no effect here; they stay registered so scripts calling them still run
// and get 0.
DISPLAY_FN(Zero) { Real(r, 0); }
DISPLAY_FN(SetTimingMethod) { Real(r, 0), GR_SetTimingMethod(I(a, 0)); }
DISPLAY_FN(GetTimingMethod) { Real(r, GR_GetSleepTiming() ? 1 : 0); }
// Stored as given in the global that GetSleepMargin reads back, so set and get agree.
DISPLAY_FN(SetSleepMargin) { Real(r, 0), g_SleepMargin = I(a, 0); }
DISPLAY_FN(GetSleepMargin) { Real(r, g_SleepMargin); }
DISPLAY_FN(EnableDrawEvent) { Real(r, 0), g_DrawEventsEnabled = ZoGetBool(a, 0); }

#undef DISPLAY_FN

// The third column is the argument count; Zero appears with 0 and with 1, as it reads no argument.
const BuiltinRegistration kTable[] = {
    {"display_get_width", GetWidth, 0, 0},
    {"display_get_height", GetHeight, 0, 0},
    {"display_get_colordepth", GetColourDepth, 0, 0},
    {"display_get_frequency", GetFrequency, 0, 0},
    {"display_get_orientation", GetOrientation, 0, 0},
    {"display_set_size", SetSize, 2, 0},
    {"display_set_colordepth", SetColourDepth, 1, 0},
    {"display_set_frequency", SetFrequency, 1, 0},
    {"display_set_all", SetAll, 4, 0},
    {"display_test_all", TestAll, 4, 0},
    {"display_reset", Reset, 2, 0},
    {"display_mouse_get_x", MouseGetX, 0, 0},
    {"display_mouse_get_y", MouseGetY, 0, 0},
    {"display_mouse_set", MouseSet, 2, 0},
    {"display_get_windows_vertex_buffer_method", Zero, 0, 0},
    {"display_get_windows_alternate_sync", Zero, 0, 0},
    {"display_set_windows_vertex_buffer_method", Zero, 1, 0},
    {"display_set_windows_alternate_sync", Zero, 1, 0},
    {"display_set_ui_visibility", Zero, 1, 0},
    {"display_set_timing_method", SetTimingMethod, 1, 0},
    {"display_get_timing_method", GetTimingMethod, 0, 0},
    {"display_set_sleep_margin", SetSleepMargin, 1, 0},
    {"display_get_sleep_margin", GetSleepMargin, 0, 0},
    {"draw_enable_drawevent", EnableDrawEvent, 1, 0},
};

}  // namespace builtins_display_detail

void InitDisplayFunctions() {
    using namespace builtins_display_detail;
    // The row count comes from the array's size, so a new row needs no other change.
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
