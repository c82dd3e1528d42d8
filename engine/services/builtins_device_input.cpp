// Virtual keys, device mouse, tilt and keypad, GUI size and the application
// surface switches.
#include "graphics/graphics_state.h"
#include "graphics/window_mapping.h"
#include "platform/input_checks.h"
#include "platform/virtual_buttons.h"
#include "script/value/ref_array.h"
#include "script/vm/arguments.h"
#include "script/vm/runtime_error.h"
#include "services/gui_settings.h"
#include "services/zoko_builtins.h"

namespace builtins_device_input_detail {

// The entry index of a handle, or -1 after reporting a bad handle.
int32_t EntryOf(const RValue* args) {
    const int32_t handle = ZoGetInt32(args, 0);
    // Handles start at 1 and entries at 0. With 3 buttons, handles 1 to 3 become entries 0 to 2,
    // while 0 and 4 are reported as errors.
    if (handle < 1 || handle > IO_GetVirtualButtonCount()) {
        Error_ShowRuntime("Illegal virtual key handle", false);
        return -1;
    }
    return handle - 1;
}

// The three button built-ins share this and differ only in the check they pass. The indexes look
// swapped because MouseCheckButtonAs takes the button before the device, while a script gives the
// device first.
void Check(RValue* r, const RValue* a, InputCheck check) {
    // Arguments: device, then button.
    RValue_SetReal(r, MouseCheckButtonAs(ZoGetInt32(a, 1), ZoGetInt32(a, 0), check) ? 1.0 : 0.0);
}

}  // namespace builtins_device_input_detail

void F_VirtualKeyAdd(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, IO_AddVirtualButton(ZoGetInt32(a, 0), ZoGetInt32(a, 1), ZoGetInt32(a, 2), ZoGetInt32(a, 3),
                                          ZoGetInt32(a, 4)));
}

void F_VirtualKeyDelete(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    const int32_t at = builtins_device_input_detail::EntryOf(a);
    // A result of -1 means EntryOf has already reported the bad handle, so the call just ends.
    // Entry 0 is valid, hence >= and not >.
    if (at >= 0) IO_DeleteVirtualButton(at);
}

void F_VirtualKeyShow(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    const int32_t at = builtins_device_input_detail::EntryOf(a);
    // Showing and hiding are one call with opposite flags; the button keeps its entry, so its
    // handle can be used again afterwards.
    if (at >= 0) IO_ShowVirtualButton(at, true);
}

void F_VirtualKeyHide(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    const int32_t at = builtins_device_input_detail::EntryOf(a);
    if (at >= 0) IO_ShowVirtualButton(at, false);
}

void F_DeviceMouseCheckButton(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    builtins_device_input_detail::Check(r, a, kCheckDown);
}
void F_DeviceMouseCheckButtonPressed(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    builtins_device_input_detail::Check(r, a, kCheckPressed);
}
void F_DeviceMouseCheckButtonReleased(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    builtins_device_input_detail::Check(r, a, kCheckReleased);
}

void F_DeviceMouseX(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    // This position goes through the views; the raw variants below give the window position
    // instead.
    RValue_SetReal(r, GR_ViewsMouseGetX(ZoGetInt32(a, 0)));
}
void F_DeviceMouseY(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, GR_ViewsMouseGetY(ZoGetInt32(a, 0)));
}
void F_DeviceMouseRawX(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    // A device outside the range gives 0 here, which can't be told apart from a real position at
    // the window's edge.
    RValue_SetReal(r, Zoko_GetDeviceMouseX(ZoGetInt32(a, 0)));
}
void F_DeviceMouseRawY(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, Zoko_GetDeviceMouseY(ZoGetInt32(a, 0)));
}

// A device outside 0 .. 9 leaves the result undefined.
void F_DeviceMouseXToGui(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    // Zoko_DeviceToGUI writes through both pointers without a null test, so both variables must be
    // supplied although one is used.
    float x = 0.0f, y = 0.0f;
    if (Zoko_DeviceToGUI(ZoGetInt32(a, 0), &x, &y)) RValue_SetReal(r, x);
}
void F_DeviceMouseYToGui(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    float x = 0.0f, y = 0.0f;
    if (Zoko_DeviceToGUI(ZoGetInt32(a, 0), &x, &y)) RValue_SetReal(r, y);
}

// No tilt sensor or on-screen keypad on this platform.
void F_DeviceGetTiltX(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }
void F_DeviceGetTiltY(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }
void F_DeviceGetTiltZ(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }
void F_DeviceIsKeypadOpen(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 0.0); }

void F_DisplaySetGuiSize(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    // Besides storing the size, this ends maximise mode, drops its scales and offsets and rebuilds
    // the GUI mapping.
    GUI_SetSize(ZoGetInt32(a, 0), ZoGetInt32(a, 1));
    RValue_SetReal(r, 0.0);
}

void F_DisplaySetGuiMaximise(RValue*, CInstance*, CInstance*, int32_t argc, RValue* a) {
    // The order is x scale, y scale, x offset, y offset, and arguments given by the script replace
    // these defaults from the left.
    float values[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    // The cap keeps the loop inside the array when more than four arguments arrive. The count is
    // also passed on: with two arguments GUI_SetMaximise sets the scales and leaves the offsets
    // unset, and with none it still turns maximise on.
    const int32_t n = argc < 4 ? argc : 4;
    for (int32_t i = 0; i < n; ++i) values[i] = ZoGetFloat(a, i);
    GUI_SetMaximise(n, values);
}

void F_DisplayGetGuiWidth(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, GUI_GetWidth()); }
void F_DisplayGetGuiHeight(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, GUI_GetHeight()); }

void F_ApplicationSurfaceEnable(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    // The test is strictly above 0.5, so 1 turns the surface on while 0.5, 0 and not-a-number turn
    // it off. Only the wish is recorded here; the surface itself isn't touched.
    g_DisplayMapping.appSurfaceWanted = ZoGetReal(a, 0) > 0.5;
}

void F_ApplicationSurfaceDrawEnable(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    g_GuiSettings.surfaceDrawAutomatically = ZoGetReal(a, 0) > 0.5 ? 1 : 0;
}

void F_ApplicationSurfaceIsEnabled(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    // Answers the recorded wish, not whether the surface exists at this moment.
    RValue_SetReal(r, g_DisplayMapping.appSurfaceWanted ? 1.0 : 0.0);
}

void F_ApplicationGetPosition(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    // The edges are left, top, right and bottom in window pixels, the same order in which the
    // script finds them in the array.
    int32_t edges[4] = {0, 0, 0, 0};
    GR_GetLetterbox(&edges[0], &edges[1], &edges[2], &edges[3]);
    // The result becomes an array of four elements, which the loop then fills in place; r must not
    // be overwritten after this.
    RValue* row = RefArray_NewRow(r, 4);
    for (int i = 0; i < 4; ++i) RValue_SetReal(&row[i], edges[i]);
}
