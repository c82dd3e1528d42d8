// The view's raw input rules over the live half of the input state.
#include "platform/view_input.h"

#include <cmath>
#include <mutex>

#include "platform/input_state.h"

namespace view_input_detail {

// The key handlers and the pass update hold the view's lock.
std::recursive_mutex g_ViewLock;
// Raised by a button press and lowered by a release or by the next View_UpdateEvents, so it marks
// the first pass of a press.
bool g_NewMouseDown = false;
// Held state per modifier and side, 0 for left and 1 for right. View_ModifierKey derives the
// generic code's state from the pair.
bool g_ModifierSide[4][2] = {};

// The -1 is no key: it must be tested for before it reaches ModifierDown or ModifierUp, which
// index the key arrays unchecked.
constexpr int32_t kGeneric[4] = {16, 17, 18, -1};
constexpr int32_t kSideKey[4][2] = {{160, 161}, {162, 163}, {164, 165}, {92, 91}};

// The unsigned cast turns a negative key into a huge number, so one comparison covers both ends of
// the range.
bool InRange(int32_t key) { return static_cast<uint32_t>(key) < static_cast<uint32_t>(kIOKeys); }

// A modifier code goes down: current, last, pressed when it was not down, down.
void ModifierDown(int32_t key) {
    IOState& s = g_IOState;
    s.liveCurrentKey = s.liveLastKey = key;
    if (s.liveKeyDown[key] == 0) s.liveKeyPressed[key] = 1;
    s.liveKeyDown[key] = 1;
}

void ModifierUp(int32_t key) {
    IOState& s = g_IOState;
    // A release is recorded only for a code that was down, unlike in View_KeyUp, which records it
    // regardless.
    if (s.liveKeyDown[key] != 0) s.liveKeyReleased[key] = 1;
    s.liveKeyDown[key] = 0;
    if (s.liveCurrentKey == key) s.liveCurrentKey = 0;
}

}  // namespace view_input_detail

bool View_KeyDown(int32_t tableKey) {
    using namespace view_input_detail;
    std::lock_guard<std::recursive_mutex> lock(g_ViewLock);
    const int32_t key = IO_MapKey(tableKey);
    if (!InRange(key)) return false;
    IOState& s = g_IOState;
    s.liveCurrentKey = s.liveLastKey = key;
    // Must be read before liveKeyDown is set. A repeat while the key is held still renews the
    // current and last key but records no second press.
    const bool fresh = s.liveKeyDown[key] == 0;
    if (fresh) s.liveKeyPressed[key] = 1;
    s.liveKeyDown[key] = 1;
    return fresh;
}

void View_KeyUp(int32_t tableKey) {
    using namespace view_input_detail;
    std::lock_guard<std::recursive_mutex> lock(g_ViewLock);
    const int32_t key = IO_MapKey(tableKey);
    if (!InRange(key)) return;
    IOState& s = g_IOState;
    s.liveKeyReleased[key] = 1;
    s.liveKeyDown[key] = 0;
    // With A held, then B pressed, releasing A leaves B as the current key.
    if (s.liveCurrentKey == key) s.liveCurrentKey = 0;
}

void View_ModifierKey(ViewModifier modifier, bool right, bool down) {
    using namespace view_input_detail;
    std::lock_guard<std::recursive_mutex> lock(g_ViewLock);
    const int32_t m = static_cast<int32_t>(modifier);
    if (m < 0 || m > 3) return;
    g_ModifierSide[m][right ? 1 : 0] = down;
    // Computed after the side is stored, so it already counts this event.
    const bool flag = g_ModifierSide[m][0] || g_ModifierSide[m][1];
    const int32_t side = kSideKey[m][right ? 1 : 0];
    if (flag) {
        // The generic code goes first so that the side's code ends up as current and last key:
        // left shift down gives 16, then 160. With both shifts held, releasing the right one keeps
        // 16 down without a new press, and only 161 is released.
        if (kGeneric[m] >= 0) ModifierDown(kGeneric[m]);
        // The side's own code follows its own key (the other side may still
        // hold the flag).
        if (down) ModifierDown(side);
        else ModifierUp(side);
    } else {
        // Neither side is held any more, so the generic code is released together with the last
        // side.
        if (kGeneric[m] >= 0) ModifierUp(kGeneric[m]);
        ModifierUp(side);
    }
}

void View_AppendToIOString(int32_t c) {
    IOState& s = g_IOState;
    if (c < 32 || c > 255) {
        s.liveLastChar = 0;
        return;
    }
    s.liveLastChar = static_cast<uint16_t>(c);
    // One place is kept for the closing zero, so the text counts as full one character short of
    // kIOStringChars.
    if (s.liveStringLength >= kIOStringChars - 1) {
        // Saved before the loop wipes the text, since this character becomes the first one of the
        // new text.
        const uint16_t last = s.liveStringLength > 0 ? s.liveKeyboardString[s.liveStringLength - 1] : 0;
        for (int32_t i = 0; i <= kIOStringChars; ++i) s.liveKeyboardString[i] = 0;
        s.liveKeyboardString[0] = last;
        s.liveStringLength = last != 0 ? 1 : 0;
    }
    if (c == 127 && s.liveKeyboardString[0] != 0) {
        if (s.liveStringLength > 0) --s.liveStringLength;
        s.liveKeyboardString[s.liveStringLength] = 0;
        return;
    }
    s.liveKeyboardString[s.liveStringLength++] = static_cast<uint16_t>(c);
    // The text is kept zero-terminated after each change, because other code here tests its first
    // element to see whether it is empty.
    s.liveKeyboardString[s.liveStringLength] = 0;
}

void View_FakeKeyDown(int32_t key) {
    const int32_t k = IO_MapKey(key);
    if (!view_input_detail::InRange(k)) return;
    IOState& s = g_IOState;
    s.liveCurrentKey = s.liveLastKey = k;
    // Tested before the key is marked down, so repeated calls without a release give a single
    // press.
    if (s.liveKeyDown[k] == 0) s.liveKeyPressed[k] = 1;
    s.liveKeyDown[k] = 1;
}

void View_FakeKeyUp(int32_t key) {
    const int32_t k = IO_MapKey(key);
    if (!view_input_detail::InRange(k)) return;
    g_IOState.liveKeyReleased[k] = 1;
    g_IOState.liveKeyDown[k] = 0;
}

void View_ClearKeys() {
    IOState& s = g_IOState;
    // Only the three key arrays are cleared. The current and last key, the typed text and the
    // mouse state stay.
    for (int32_t k = 0; k < kIOKeys; ++k) s.liveKeyDown[k] = s.liveKeyPressed[k] = s.liveKeyReleased[k] = 0;
}

void View_UpdateMousePos(double x, double y, double w, double h, int32_t W, int32_t H) {
    IOState& s = g_IOState;
    // Multiplies before dividing, then cuts toward zero: x = 101 in a view 1280 wide over a 640
    // pixel back buffer gives 50. A view without width answers 0 instead of dividing by it.
    s.liveMouseX = w > 0.0 ? static_cast<int32_t>(std::trunc(static_cast<double>(W) * x / w)) : 0;
    s.liveMouseY = h > 0.0 ? static_cast<int32_t>(std::trunc(static_cast<double>(H) * y / h)) : 0;
}

void View_MouseButton(int32_t button, bool down, bool control) {
    // Changed before the bit is chosen, so a control-click sets bit 2 and leaves bit 1 alone.
    if (button == 1 && control) button = 2;
    if (button != 1 && button != 2) return;
    const uint32_t bit = button == 1 ? 1u : 2u;
    IOState& s = g_IOState;
    if (down) {
        s.liveButtons |= bit;
        // A release clears liveButtons only, so the press of a short click stays recorded here.
        s.liveButtonsPressed |= bit;
        view_input_detail::g_NewMouseDown = true;
    } else {
        s.liveButtons &= ~bit;
        view_input_detail::g_NewMouseDown = false;
    }
}

void View_ScrollWheel(double deltaY) {
    // A flag, not a count: several notches before it is read look like one.
    if (deltaY > 0.0) g_IOState.liveWheelUp = 1;
    else if (deltaY < 0.0) g_IOState.liveWheelDown = 1;
}

void View_UpdateEvents() {
    using namespace view_input_detail;
    std::lock_guard<std::recursive_mutex> lock(g_ViewLock);
    const IOState& s = g_IOState;
    // The top bit tells IO_UpdateVirtualKeys that the record is new. A held button gives
    // 0x80000003 on its first pass and 0x80000002 on later ones; no button gives 0.
    g_IOClickRecord.flags = s.liveButtons != 0 ? (0x80000002u | (g_NewMouseDown ? 1u : 0u)) : 0u;
    g_IOClickRecord.x = s.liveMouseX;
    g_IOClickRecord.y = s.liveMouseY;
    g_NewMouseDown = false;
}

void View_ResetInput() {
    using namespace view_input_detail;
    g_NewMouseDown = false;
    // A side left set would keep the generic code down after the other side is released.
    for (auto& m : g_ModifierSide) m[0] = m[1] = false;
}
