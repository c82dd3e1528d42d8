// The gamepad built-ins over the pads and the mapping database.
#include <cstdio>
#include <string>

#include "base/console.h"
#include "base/file_names.h"
#include "platform/builtins_dialogs.h"
#include "platform/builtins_input.h"
#include "platform/gamepad.h"
#include "platform/gestures.h"
#include "platform/gamepad_mapping.h"
#include "platform/http_load_save.h"
#include "platform/buffer_async.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_families.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_gamepad_detail {

// Puts the pads and the mapping database within reach of scripts. A handler that concerns one pad
// looks it up by the index in argument 0, and when the lookup gives null it answers with a neutral
// value (false, 0 or an empty string) instead of raising an error. Button and axis numbers from
// scripts go through a translation step before they reach the pad. The table near the end ties
// script names to handlers; the registration function installs it, then rebuilds the mapping
// database and starts the pad library, in that order.
LWGamePad* Pad(const RValue* a) { return GamePad_Get(ZoGetInt32(a, 0)); }

// Truth values go back to scripts as reals: true is 1.0 and false is 0.0.
void SetBool(RValue* r, bool b) { RValue_SetReal(r, b ? 1.0 : 0.0); }

void IsSupported(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 1.0); }
void DeviceCount(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, LWGamePad::msGamePadCount); }
void IsConnected(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    LWGamePad* p = Pad(a);
    // A pad object can be found while its connected flag is false, so both conditions must hold.
    // The null test comes first because the flag is read through the pointer.
    SetBool(r, p != nullptr && p->connected);
}
void Description(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    LWGamePad* p = Pad(a);
    RValue_SetString(r, p != nullptr ? p->description : "");
}
void GetThreshold(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    LWGamePad* p = Pad(a);
    RValue_SetReal(r, p != nullptr ? p->buttonThreshold : 0.0);
}
void SetThreshold(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    // The result is written before the lookup, so the early return for a missing pad and the
    // rejected-value path both leave a defined 0 behind.
    RValue_SetReal(r, 0.0);
    LWGamePad* p = Pad(a);
    if (p == nullptr) return;
    const float v = ZoGetFloat(a, 1);
    // Both ends are accepted: 0.0 and 1.0 are stored, while 1.2 shows the error and leaves the old
    // threshold in place. NaN fails both comparisons and so also ends in the error branch.
    if (v >= 0.0f && v <= 1.0f) p->buttonThreshold = v;
    else Error_Show("Button threshold is outside the accepted range", false);
}
void GetDeadZone(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    LWGamePad* p = Pad(a);
    RValue_SetReal(r, p != nullptr ? p->axisDeadZone : 0.0);
}
void SetDeadZone(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, 0.0);
    LWGamePad* p = Pad(a);
    if (p == nullptr) return;
    const float v = ZoGetFloat(a, 1);
    // Same inclusive 0 to 1 range as the button threshold; a refused value leaves the current dead
    // zone unchanged.
    if (v >= 0.0f && v <= 1.0f) p->axisDeadZone = v;
    else Error_Show("Axis dead zone is outside the accepted range", false);
}
void ButtonCount(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    LWGamePad* p = Pad(a);
    RValue_SetReal(r, p != nullptr ? p->ButtonCount() : 0);
}
void AxisCount(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    LWGamePad* p = Pad(a);
    RValue_SetReal(r, p != nullptr ? p->AxisCount() : 0);
}

// Translation takes the pad index as well as the button number, so both arguments are read here.
// Callers reach this only after their null test has passed, because && and ?: skip the right-hand
// side otherwise.
int32_t Button(const RValue* a) { return GamePadTranslateButton(ZoGetInt32(a, 0), ZoGetInt32(a, 1)); }

void ButtonCheck(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    LWGamePad* p = Pad(a);
    SetBool(r, p != nullptr && p->ButtonDown(Button(a)));
}
void ButtonPressed(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    LWGamePad* p = Pad(a);
    SetBool(r, p != nullptr && p->ButtonPressed(Button(a)));
}
void ButtonReleased(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    LWGamePad* p = Pad(a);
    SetBool(r, p != nullptr && p->ButtonReleased(Button(a)));
}
void ButtonValue(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    LWGamePad* p = Pad(a);
    RValue_SetReal(r, p != nullptr ? p->ButtonValue(Button(a)) : 0.0);
}
void AxisValue(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    LWGamePad* p = Pad(a);
    // Axis numbers have their own translation, separate from the one for buttons; it too runs only
    // once a pad was found.
    RValue_SetReal(r, p != nullptr ? p->AxisValue(GamePadTranslateAxis(ZoGetInt32(a, 0), ZoGetInt32(a, 1))) : 0.0);
}
void Vibration(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, 0.0);
    // The two motor speeds are handed over as given: unlike the threshold setters, this handler
    // checks no range.
    if (LWGamePad* p = Pad(a)) p->SetMotorSpeeds(ZoGetFloat(a, 1), ZoGetFloat(a, 2));
}
void Colour(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, 0.0);
    LWGamePad* p = Pad(a);
    if (p == nullptr) return;
    // The mask keeps the low 24 bits and the OR then sets bit 24. For example 0xFF3366CC becomes
    // 0x3366CC and then 0x13366CC. Black (0) becomes 0x1000000, so the value passed on is never
    // zero.
    const uint32_t colour = (ZoGetUint32(a, 1) & 0xFFFFFFu) | 0x1000000u;
    g_pDebugConsole->Output("setting pad color to 0x%x\n", colour);
    p->SetColour(ZoGetInt32(a, 0), colour);
}
void AddMappingString(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    const char* text = ZoGetString(a, 0);
    // A string that yields no mapping is reported on the console only; the result slot is not
    // written in either case. The null check in the message matters because printing a null
    // pointer with %s is undefined.
    if (SGamepadMapping::CreateFromString(text) == nullptr)
        g_pDebugConsole->Output("Unable to parse mapping string - %s\n", text != nullptr ? text : "");
}
void AddMappingFile(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, SGamepadMapping::CreateFromFile(ZoGetString(a, 0)));
}
void GetMappings(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    // The exported text is held in a local so that the pointer from c_str() stays valid for the
    // whole of the next call.
    const std::string text = SGamepadMapping::Export();
    RValue_SetString(r, text.c_str());
}

// The handlers ignore the argument count they are passed, so the third column must cover the
// highest index a handler reads: Vibration reads up to a[2] and its row says 3. Both spellings of
// colour share one handler.
constexpr BuiltinRegistration kRows[] = {
    {"gamepad_is_supported", IsSupported, 0, 1},
    {"gamepad_get_device_count", DeviceCount, 0, 1},
    {"gamepad_is_connected", IsConnected, 1, 1},
    {"gamepad_get_description", Description, 1, 1},
    {"gamepad_get_button_threshold", GetThreshold, 1, 1},
    {"gamepad_set_button_threshold", SetThreshold, 2, 1},
    {"gamepad_get_axis_deadzone", GetDeadZone, 1, 1},
    {"gamepad_set_axis_deadzone", SetDeadZone, 2, 1},
    {"gamepad_button_count", ButtonCount, 1, 1},
    {"gamepad_button_check", ButtonCheck, 2, 1},
    {"gamepad_button_check_pressed", ButtonPressed, 2, 1},
    {"gamepad_button_check_released", ButtonReleased, 2, 1},
    {"gamepad_button_value", ButtonValue, 2, 1},
    {"gamepad_axis_count", AxisCount, 1, 1},
    {"gamepad_axis_value", AxisValue, 2, 1},
    {"gamepad_set_vibration", Vibration, 3, 1},
    {"gamepad_set_colour", Colour, 2, 1},
    {"gamepad_set_color", Colour, 2, 1},
    {"gamepad_add_hardware_mapping_from_string", AddMappingString, 1, 1},
    {"gamepad_add_hardware_mapping_from_file", AddMappingFile, 1, 1},
    {"gamepad_get_hardware_mappings", GetMappings, 0, 1},
};

}  // namespace builtins_gamepad_detail

void Function_Gamepad_Init() {
    namespace d = builtins_gamepad_detail;
    // The row count is computed from the array, so a row can be added without touching this call.
    Function_AddTable(d::kRows, static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]));
    // A relaunch registers again: start the database afresh.
    SGamepadMapping::FreeAll();
    // Loading must follow FreeAll, which would otherwise throw away the fresh mappings, and it
    // precedes the library start so that the database is filled by the time pads are set up.
    GamepadMappings_LoadAll();
    LoadGamepadLibrary();
}

// Passes on function pointers under family names and calls none of the registration functions
// itself. A family name may be given more than once: five registrations share "Interaction", and
// the HTTP functions are placed under "File".
void Platform_AddBuiltinFamilies() {
    Runner_AddBuiltinFamily("Interaction", Function_Dialogs_Init);
    Runner_AddBuiltinFamily("Interaction", Function_Highscore_Init);
    Runner_AddBuiltinFamily("Interaction", InitKeyboardFunctions);
    Runner_AddBuiltinFamily("Interaction", InitMouseFunctions);
    Runner_AddBuiltinFamily("Interaction", Function_Gesture_Init);
    Runner_AddBuiltinFamily("Gamepad", Function_Gamepad_Init);
    Runner_AddBuiltinFamily("File", InitHttpFunctions);
    Runner_AddBuiltinFamily("Buffers", InitBufferAsyncFunctions);
}
