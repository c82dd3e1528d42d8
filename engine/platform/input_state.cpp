// The keyboard and mouse state: both halves, the key remap table and the
// readers and writers of the latched half.
#include "platform/input_state.h"

#include <cstring>

#include "base/utf8.h"
#include "gamedata/command_line.h"
#include "platform/gamepad.h"
#include "platform/input_recording.h"
#include "platform/virtual_buttons.h"

// Keeps the engine's one keyboard and mouse state and answers questions about it during a step.
// Input arrives in two stages: event handlers fill the live half, IO_Update copies it into the
// latched half, and the readers here look at the latched half alone. A change made only to a
// latched field that the latch copies is therefore lost at the next step, so setters whose value
// must survive write the live field too. Key, button and device numbers are range-checked before
// they index an array.
IOState g_IOState;
IOClickRecord g_IOClickRecord;

namespace input_state_detail {

// Stored as the difference from the key, so that the zeroed table is the identity
// even before IO_Init.
uint32_t g_KeyMapDelta[kIOKeys];
// A 16-bit character takes at most three UTF-8 bytes, so 1024 of them need 3072 bytes plus the
// terminator.
char g_StringText[kIOStringChars * 3 + 1];

// One unsigned comparison covers both ends: -1 becomes 4294967295 and fails just as 256 does.
bool KeyInRange(int32_t key) { return static_cast<uint32_t>(key) < static_cast<uint32_t>(kIOKeys); }

// Index of button 1..3 of device 0..9, or -1.
int32_t ButtonIndex(int32_t button, int32_t device) {
    if (button < 1 || button > kIOButtons || device < 0 || device >= kIODevices) return -1;
    // Each device has three slots in a row: button 3 of device 2 is 2 * 3 + 3 - 1 = 8.
    return device * kIOButtons + button - 1;
}

bool DeviceInRange(int32_t device) { return device >= 0 && device < kIODevices; }

void ClearLatchedKeysAndDevice0() {
    IOState& s = g_IOState;
    s.keyboardString[0] = 0;
    s.liveStringLength = 0;
    // The live text, and below it the live current and last key, are emptied too, since the next
    // latch copies them over the latched fields and would bring the old values back.
    std::memcpy(s.liveKeyboardString, s.keyboardString, sizeof(s.liveKeyboardString));
    s.lastKey = s.currentKey = 0;
    s.lastChar = 0;
    s.liveCurrentKey = s.liveLastKey = 0;
    std::memset(s.keyDown, 0, sizeof(s.keyDown));
    std::memset(s.keyPressed, 0, sizeof(s.keyPressed));
    std::memset(s.keyReleased, 0, sizeof(s.keyReleased));
    s.lastButton[0] = s.currentButton[0] = 0;
    for (int32_t b = 0; b < kIOButtons; ++b) s.mouseDown[b] = s.mouseReleased[b] = s.mousePressed[b] = 0;
    s.wheelUp[0] = s.wheelDown[0] = 0;
}

}  // namespace input_state_detail

void IO_Init() {
    using namespace input_state_detail;
    g_IOClickRecord = IOClickRecord{};
    g_IOState = IOState{};
    ClearLatchedKeysAndDevice0();
    IO_ResetKeyMap();
    const RunnerSettings& settings = g_RunnerSettings;
    IO_OpenRecording(settings.recordInput, settings.playbackInput, settings.inputFile.c_str());
    IO_CreateVirtualButtons();
}

void IO_Shutdown() {
    g_IOClickRecord = IOClickRecord{};
    GamePadQuit();
    IO_CloseRecording();
    IO_FreeVirtualButtons();
}

int32_t IO_MapKey(int32_t key) {
    return input_state_detail::KeyInRange(key) ? static_cast<int32_t>(static_cast<uint32_t>(key) + input_state_detail::g_KeyMapDelta[key]) : key;
}

int32_t IO_GetKeyMap(int32_t key) { return IO_MapKey(key); }

void IO_SetKeyMap(int32_t key, int32_t value) {
    // Unsigned arithmetic wraps, so a smaller target works as well: mapping 65 to 37 stores
    // 4294967268, and adding 65 in IO_MapKey gives 37 again.
    if (input_state_detail::KeyInRange(key)) input_state_detail::g_KeyMapDelta[key] = static_cast<uint32_t>(value) - static_cast<uint32_t>(key);
}

void IO_ResetKeyMap() {
    std::memset(input_state_detail::g_KeyMapDelta, 0, sizeof(input_state_detail::g_KeyMapDelta));
}

bool IO_KeyDown(int32_t key) { return input_state_detail::KeyInRange(key) && g_IOState.keyDown[key] != 0; }
bool IO_KeyPressed(int32_t key) { return input_state_detail::KeyInRange(key) && g_IOState.keyPressed[key] != 0; }
bool IO_KeyReleased(int32_t key) { return input_state_detail::KeyInRange(key) && g_IOState.keyReleased[key] != 0; }

void IO_ClearKey(int32_t key) {
    if (!input_state_detail::KeyInRange(key)) return;
    // Only the latched flags go; a key still held in liveKeyDown is down again after the next
    // latch.
    g_IOState.keyDown[key] = g_IOState.keyPressed[key] = g_IOState.keyReleased[key] = 0;
}

bool IO_ButtonDown(int32_t button, int32_t device) {
    const int32_t i = input_state_detail::ButtonIndex(button, device);
    return i >= 0 && g_IOState.mouseDown[i] != 0;
}

bool IO_ButtonPressed(int32_t button, int32_t device) {
    const int32_t i = input_state_detail::ButtonIndex(button, device);
    return i >= 0 && g_IOState.mousePressed[i] != 0;
}

bool IO_ButtonReleased(int32_t button, int32_t device) {
    const int32_t i = input_state_detail::ButtonIndex(button, device);
    return i >= 0 && g_IOState.mouseReleased[i] != 0;
}

void IO_ClearButton(int32_t button, int32_t device) {
    const int32_t i = input_state_detail::ButtonIndex(button, device);
    // previousButtons keeps its value, so a left or right button of device 0 that stays held comes
    // back as down at the next latch, but not as a new press.
    if (i >= 0) g_IOState.mouseDown[i] = g_IOState.mousePressed[i] = g_IOState.mouseReleased[i] = 0;
}

bool IO_WheelUp(int32_t device) { return input_state_detail::DeviceInRange(device) && g_IOState.wheelUp[device] != 0; }
bool IO_WheelDown(int32_t device) {
    return input_state_detail::DeviceInRange(device) && g_IOState.wheelDown[device] != 0;
}

int32_t IO_GetCurrentButton(int32_t device) {
    return input_state_detail::DeviceInRange(device) ? g_IOState.currentButton[device] : 0;
}

int32_t IO_GetLastButton(int32_t device) {
    return input_state_detail::DeviceInRange(device) ? g_IOState.lastButton[device] : 0;
}

void IO_SetCurrentButton(int32_t button, int32_t device) {
    // ButtonIndex serves only as the range check here. Button 0 fails it, so this call cannot set
    // the field back to 0.
    if (input_state_detail::ButtonIndex(button, device) >= 0) g_IOState.currentButton[device] = button;
}

void IO_SetLastButton(int32_t button, int32_t device) {
    if (input_state_detail::ButtonIndex(button, device) >= 0) g_IOState.lastButton[device] = button;
}

int32_t IO_GetCurrentKey() { return g_IOState.currentKey; }

void IO_SetCurrentKey(int32_t key) {
    if (input_state_detail::KeyInRange(key)) g_IOState.currentKey = key;
}

int32_t IO_GetLastKey() { return g_IOState.lastKey; }

void IO_SetLastKey(int32_t key) {
    g_IOState.lastKey = g_IOState.liveLastKey = key;
    // currentKey itself keeps its value until the next latch copies this zero into it.
    g_IOState.liveCurrentKey = 0;
}

void IO_SetKeyboardKey(int32_t key) { IO_SetLastKey(key); }

uint16_t IO_GetLastChar() { return g_IOState.lastChar; }

void IO_SetLastChar(int32_t character) {
    g_IOState.lastChar = g_IOState.liveLastChar = static_cast<uint16_t>(character & 0xFFFF);
}

void IO_SetKeyboardLastKey(uint16_t character) { IO_SetLastChar(character); }

const char* IO_GetKeyboardString() {
    // The encoder moves this pointer forward, and the terminator goes where it stops; the text is
    // rebuilt from the start on each call.
    char* out = input_state_detail::g_StringText;
    for (int32_t i = 0; i < kIOStringChars && g_IOState.keyboardString[i] != 0; ++i)
        UTF8_EncodeChar(&out, g_IOState.keyboardString[i]);
    *out = '\0';
    return input_state_detail::g_StringText;
}

void IO_SetKeyboardString(const char* text) {
    IOState& s = g_IOState;
    int32_t n = 0;
    if (text != nullptr) {
        const char* p = text;
        // Stopping at 1024 leaves the last of the 1025 elements for the terminator.
        while (*p != '\0' && n < kIOStringChars) {
            const uint16_t c = UTF8_DecodeChar(&p);
            if (c == 0) break;
            s.keyboardString[n++] = c;
        }
    }
    s.keyboardString[n] = 0;
    s.liveStringLength = n;
    // Without this copy the next latch would put the previous live text back over the new one.
    std::memcpy(s.liveKeyboardString, s.keyboardString, sizeof(s.liveKeyboardString));
}

void IO_Clear() { input_state_detail::ClearLatchedKeysAndDevice0(); }
