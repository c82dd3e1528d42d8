// The keyboard built-ins of the interaction family, and the names that this
// platform registers without any effect.
#include "platform/builtins_input.h"
#include "platform/input_checks.h"
#include "platform/input_state.h"
#include "platform/view_input.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

namespace builtins_keyboard_detail {

// Answers the keyboard queries of scripts and passes their commands on. The queries ask
// KeyboardCheckAs, clearing and key mapping go to the IO functions that hold the input state, and
// simulated keys enter through the view. Names without an effect here share one empty handler, so
// they are still registered. The table lists them all, and the init function installs it.
void SetBool(RValue* result, bool b) { RValue_SetReal(result, b ? 1.0 : 0.0); }

// The three checks differ only in the mode constant they pass: down, pressed or released.
void Check(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    SetBool(r, KeyboardCheckAs(ZoGetInt32(a, 0), kCheckDown));
}
void CheckPressed(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    SetBool(r, KeyboardCheckAs(ZoGetInt32(a, 0), kCheckPressed));
}
void CheckReleased(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    SetBool(r, KeyboardCheckAs(ZoGetInt32(a, 0), kCheckReleased));
}
// Clears the one key given, whereas IoClear below takes no key and clears the input state as a
// whole.
void Clear(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { IO_ClearKey(ZoGetInt32(a, 0)); }
void SetMap(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { IO_SetKeyMap(ZoGetInt32(a, 0), ZoGetInt32(a, 1)); }
void GetMap(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) { RValue_SetReal(r, IO_GetKeyMap(ZoGetInt32(a, 0))); }
// Takes no key, so a script cannot use it to undo a single mapping; the map is reset as a whole.
void UnsetMap(RValue*, CInstance*, CInstance*, int32_t, RValue*) { IO_ResetKeyMap(); }
// Simulated keys go in through the view's key functions instead of being written to the input
// state here. Press and release are separate: neither handler triggers the other, so a script has
// to make both calls for a full keystroke.
void KeyPress(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { View_FakeKeyDown(ZoGetInt32(a, 0)); }
void KeyRelease(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { View_FakeKeyUp(ZoGetInt32(a, 0)); }
void IoClear(RValue*, CInstance*, CInstance*, int32_t, RValue*) { IO_Clear(); }
// The platform has no pending messages to process.
void IoHandle(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}
// Leaves the result as the caller set it up.
void Nothing(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

// The third column is the argument count; two rows give -1 in place of a fixed number. To bring a
// name bound to Nothing to life, swap in a handler that reads no more arguments than its row
// declares, since the handlers do not look at the count they receive.
constexpr BuiltinRegistration kRows[] = {
    {"keyboard_check", Check, 1, 1},
    {"keyboard_check_pressed", CheckPressed, 1, 1},
    {"keyboard_check_released", CheckReleased, 1, 1},
    {"keyboard_clear", Clear, 1, 1},
    {"keyboard_set_map", SetMap, 2, 1},
    {"keyboard_get_map", GetMap, 1, 1},
    {"keyboard_unset_map", UnsetMap, 0, 1},
    {"keyboard_key_press", KeyPress, 1, 1},
    {"keyboard_key_release", KeyRelease, 1, 1},
    {"io_clear", IoClear, 0, 1},
    {"io_handle", IoHandle, 0, 1},
    {"keyboard_get_numlock", Nothing, 0, 1},
    {"keyboard_set_numlock", Nothing, 1, 1},
    {"keyboard_check_direct", Nothing, 1, 1},
    {"keyboard_virtual_show", Nothing, -1, 1},
    {"keyboard_virtual_hide", Nothing, 0, 1},
    {"keyboard_virtual_status", Nothing, 0, 1},
    {"keyboard_virtual_height", Nothing, 0, 1},
    {"joystick_exists", Nothing, 1, 1},
    {"joystick_direction", Nothing, 1, 1},
    {"joystick_name", Nothing, 1, 1},
    {"joystick_axes", Nothing, 1, 1},
    {"joystick_buttons", Nothing, 1, 1},
    {"joystick_has_pov", Nothing, 1, 1},
    {"joystick_check_button", Nothing, 2, 1},
    {"joystick_xpos", Nothing, 1, 1},
    {"joystick_ypos", Nothing, 1, 1},
    {"joystick_zpos", Nothing, 1, 1},
    {"joystick_rpos", Nothing, 1, 1},
    {"joystick_upos", Nothing, 1, 1},
    {"joystick_vpos", Nothing, 1, 1},
    {"joystick_pov", Nothing, 1, 1},
    {"keyboard_wait", Nothing, 0, 1},
    {"mouse_wait", Nothing, 0, 1},
    {"browser_input_capture", Nothing, 1, 1},
    {"gpio_set", Nothing, 1, 1},
    {"gpio_clear", Nothing, 1, 1},
    {"gpio_get", Nothing, 1, 1},
    {"gpio_set_mode", Nothing, 2, 1},
    {"F_GPIO_Set_Function", Nothing, -1, 1},
};

}  // namespace builtins_keyboard_detail

void InitKeyboardFunctions() {
    namespace d = builtins_keyboard_detail;
    // The count comes from the array size, so it follows the table when rows are added or removed.
    Function_AddTable(d::kRows, static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]));
}
