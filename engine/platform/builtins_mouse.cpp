// The mouse built-ins of the interaction family.
#include "platform/builtins_input.h"
#include "platform/input_checks.h"
#include "platform/input_state.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

namespace builtins_mouse_detail {

// Answers mouse button and wheel queries for scripts and returns the outcome as 1.0 or 0.0. The
// state itself is kept elsewhere: these handlers only forward the button number to the shared
// mouse checks and hold nothing between calls.
void SetBool(RValue* result, bool b) { RValue_SetReal(result, b ? 1.0 : 0.0); }

// Scripts choose only the button; the second parameter is fixed at 0 here, as it is in the
// pressed, released and wheel queries.
void Check(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { SetBool(r, MouseCheckButton(ZoGetInt32(a, 0), 0)); }
void CheckPressed(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    SetBool(r, MouseCheckButtonPressed(ZoGetInt32(a, 0), 0));
}
void CheckReleased(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    SetBool(r, MouseCheckButtonReleased(ZoGetInt32(a, 0), 0));
}
void WheelUp(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { SetBool(r, IO_WheelUp(0)); }
void WheelDown(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { SetBool(r, IO_WheelDown(0)); }
void Clear(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { MouseClear(ZoGetInt32(a, 0)); }
// Accepts its argument and does nothing, leaving the result slot as the caller set it.
void DoubleClickEnable(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

constexpr BuiltinRegistration kRows[] = {
    {"mouse_check_button", Check, 1, 1},
    {"mouse_check_button_pressed", CheckPressed, 1, 1},
    {"mouse_check_button_released", CheckReleased, 1, 1},
    {"mouse_wheel_up", WheelUp, 0, 1},
    {"mouse_wheel_down", WheelDown, 0, 1},
    {"mouse_clear", Clear, 1, 1},
    {"device_mouse_dbclick_enable", DoubleClickEnable, 1, 1},
};

}  // namespace builtins_mouse_detail

void InitMouseFunctions() {
    namespace d = builtins_mouse_detail;
    // Installs the rows above, with the count taken from the array itself.
    Function_AddTable(d::kRows, static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]));
}
