// The keyboard and mouse tests of the built-ins, with their special codes:
// key 0 "no key", 1 "any key", 2..255 a key; button -1 "any", 0 "none",
// 1..3 a button. Everything reads the latched state.
#pragma once
#include <cstdint>

enum InputCheck : int32_t { kCheckDown = 0, kCheckPressed = 1, kCheckReleased = 2 };

bool KeyboardCheckAs(int32_t key, InputCheck check);
inline bool KeyboardCheck(int32_t key) { return KeyboardCheckAs(key, kCheckDown); }
// Buttons of device 0..9.
bool MouseCheckButtonAs(int32_t button, int32_t device, InputCheck check);
inline bool MouseCheckButton(int32_t button, int32_t device) { return MouseCheckButtonAs(button, device, kCheckDown); }
inline bool MouseCheckButtonPressed(int32_t button, int32_t device) {
    return MouseCheckButtonAs(button, device, kCheckPressed);
}
inline bool MouseCheckButtonReleased(int32_t button, int32_t device) {
    return MouseCheckButtonAs(button, device, kCheckReleased);
}
// mouse_clear: -1 clears buttons 1 to 3, any other value that button (device 0).
void MouseClear(int32_t button);
