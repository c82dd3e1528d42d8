// The keyboard and mouse tests behind the built-ins.
#include "platform/input_checks.h"

#include "platform/input_state.h"

namespace input_checks_detail {

// Any check value other than pressed or released falls to the default and gets the held test.
bool Key(int32_t key, InputCheck check) {
    switch (check) {
        case kCheckPressed: return IO_KeyPressed(key);
        case kCheckReleased: return IO_KeyReleased(key);
        default: return IO_KeyDown(key);
    }
}

bool Button(int32_t button, int32_t device, InputCheck check) {
    switch (check) {
        case kCheckPressed: return IO_ButtonPressed(button, device);
        case kCheckReleased: return IO_ButtonReleased(button, device);
        default: return IO_ButtonDown(button, device);
    }
}

bool AnyButton(int32_t device, InputCheck check) {
    for (int32_t b = 1; b <= kIOButtons; ++b)
        if (Button(b, device, check)) return true;
    return false;
}

}  // namespace input_checks_detail

bool KeyboardCheckAs(int32_t key, InputCheck check) {
    using namespace input_checks_detail;
    if (key < 0 || key >= kIOKeys) return false;
    // Codes from 2 up name one key; only 0 and 1 go on to the scan below.
    if (key >= 2) return Key(key, check);
    bool anyHeld = false;
    // The scan covers the whole key table, slots 0 and 1 included, and stops at the first hit. It
    // follows the check passed in, so for kCheckPressed a hit means a key pressed this step, not
    // one held.
    for (int32_t k = 0; k < kIOKeys && !anyHeld; ++k) anyHeld = Key(k, check);
    return key == 1 ? anyHeld : !anyHeld;
}

bool MouseCheckButtonAs(int32_t button, int32_t device, InputCheck check) {
    using namespace input_checks_detail;
    if (button == -1) return AnyButton(device, check);
    // "None" negates the same check: with kCheckReleased it is true whenever no button was
    // released.
    if (button == 0) return !AnyButton(device, check);
    return Button(button, device, check);
}

void MouseClear(int32_t button) {
    if (button != -1) {
        IO_ClearButton(button, 0);
        return;
    }
    for (int32_t b = 1; b <= kIOButtons; ++b) IO_ClearButton(b, 0);
}
