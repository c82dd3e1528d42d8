// The per-step input latch. The keyboard and mouse event phases, the virtual
// buttons and the gamepads are not part of this platform yet: their calls do
// nothing here.
#include "platform/input_step.h"

#include <cstring>

#include "platform/gamepad.h"
#include "platform/input_latch_hook.h"
#include "platform/input_recording.h"
#include "platform/input_state.h"
#include "platform/virtual_buttons.h"
#include "platform/window_options.h"

void (*g_VirtualKeyDrawHook)() = nullptr;

void IO_Update() {
    IOState& s = g_IOState;
    std::memset(s.keyPressed, 0, sizeof(s.keyPressed));
    std::memset(s.keyReleased, 0, sizeof(s.keyReleased));
    std::memset(s.mousePressed, 0, sizeof(s.mousePressed));
    std::memset(s.mouseReleased, 0, sizeof(s.mouseReleased));
    std::memset(s.wheelUp, 0, sizeof(s.wheelUp));
    std::memset(s.wheelDown, 0, sizeof(s.wheelDown));
    if (IO_IsPlayingBack()) {
        // Playback replaces the platform input: the frame already holds the
        // recorded run's pads and virtual buttons.
        IO_ReadInputFrame();
        // The frame carries the pointer as the live position: latch it as
        // device 0's, as a live step would.
        s.mouseX[0] = s.liveMouseX;
        s.mouseY[0] = s.liveMouseY;
        return;
    }
    IO_LatchPlatformInput();
    if (g_InputLatchHook != nullptr) g_InputLatchHook();
    GamePadUpdate();
    IO_UpdateVirtualKeys();
    if (IO_IsRecording()) IO_WriteInputFrame();
}

void IO_LatchPlatformInput() {
    IOState& s = g_IOState;
    s.mouseX[0] = s.liveMouseX;
    s.mouseY[0] = s.liveMouseY;
    // A button pressed and released again since the previous latch (a quick
    // click or a touchpad tap) is reported held and pressed in this step and
    // released in the next, so that no click is lost between two steps.
    const uint32_t quick = s.liveButtonsPressed & ~s.liveButtons & ~s.previousButtons & 3u;
    const uint32_t w = s.liveButtons | quick;
    for (int32_t bit = 0; bit < 2; ++bit) {
        const uint32_t now = (w >> bit) & 1u;
        s.mouseDown[bit] = static_cast<uint8_t>(now);
        if (now != ((s.previousButtons >> bit) & 1u)) {
            if (now != 0) s.mousePressed[bit] = 1;
            else s.mouseReleased[bit] = 1;
        }
    }
    s.liveButtonsPressed = 0;
    s.wheelUp[0] = s.liveWheelUp;
    s.wheelDown[0] = (s.liveWheelDown != 0 && s.liveWheelUp == 0) ? 1 : 0;
    s.liveWheelUp = s.liveWheelDown = 0;
    std::memcpy(s.keyboardString, s.liveKeyboardString, sizeof(s.keyboardString));
    s.lastChar = s.liveLastChar;
    s.previousButtons = w;
    s.currentKey = s.liveCurrentKey;
    s.lastKey = s.liveLastKey;
    std::memcpy(s.keyDown, s.liveKeyDown, sizeof(s.keyDown));
    std::memcpy(s.keyPressed, s.liveKeyPressed, sizeof(s.keyPressed));
    std::memcpy(s.keyReleased, s.liveKeyReleased, sizeof(s.keyReleased));
    std::memset(s.liveKeyPressed, 0, sizeof(s.liveKeyPressed));
    std::memset(s.liveKeyReleased, 0, sizeof(s.liveKeyReleased));
}

void IO_DrawVirtualKeys() {
    if (g_VirtualKeyDrawHook != nullptr) g_VirtualKeyDrawHook();
}

void Platform_ShowCursor(bool show) {
    if (show) Shell_ShowMouseCursor();
    else Shell_HideMouseCursor();
}
