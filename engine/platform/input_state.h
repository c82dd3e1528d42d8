// The engine's keyboard, mouse and typed-text state, `IOState`. The live half
// is written between steps by the view's event handlers; the latched half is
// what every reader sees during a step. `IO_Update` (input_step.h) copies the
// live half into the latched half once per step.
#pragma once
#include <cstdint>

constexpr int32_t kIOKeys = 256;
constexpr int32_t kIODevices = 10;
constexpr int32_t kIOButtons = 3;
constexpr int32_t kIOStringChars = 1024;

struct IOState {
    // Latched half.
    uint8_t keyDown[kIOKeys];
    uint8_t keyPressed[kIOKeys];
    uint8_t keyReleased[kIOKeys];
    int32_t currentKey;
    int32_t lastKey;
    uint16_t lastChar;
    uint16_t keyboardString[kIOStringChars + 1];
    uint8_t mouseDown[kIODevices * kIOButtons];
    uint8_t mousePressed[kIODevices * kIOButtons];
    uint8_t mouseReleased[kIODevices * kIOButtons];
    uint8_t wheelUp[kIODevices];
    uint8_t wheelDown[kIODevices];
    int32_t currentButton[kIODevices];
    int32_t lastButton[kIODevices];
    int32_t mouseX[kIODevices];
    int32_t mouseY[kIODevices];

    // Live half.
    uint8_t liveKeyDown[kIOKeys];
    uint8_t liveKeyPressed[kIOKeys];
    uint8_t liveKeyReleased[kIOKeys];
    int32_t liveCurrentKey;
    int32_t liveLastKey;
    uint16_t liveLastChar;
    uint16_t liveKeyboardString[kIOStringChars + 1];
    int32_t liveStringLength;
    uint32_t liveButtons;      // bit 0 left, bit 1 right
    uint32_t previousButtons;  // the buttons as the previous latch reported them
    uint32_t liveButtonsPressed;  // buttons that went down since the previous latch
    uint8_t liveWheelUp;
    uint8_t liveWheelDown;
    int32_t liveMouseX;
    int32_t liveMouseY;
};

extern IOState g_IOState;

// Click record 0: the pointer as the view hands it over once per pass.
struct IOClickRecord {
    uint32_t flags;  // 0x80000002 while a button is held, bit 0 for a new press
    int32_t x, y;
};
extern IOClickRecord g_IOClickRecord;

// Clears both halves and sets the key remap table to the identity.
void IO_Init();
void IO_Shutdown();
// The remap entry for keys 0..255; any other value is returned unchanged.
int32_t IO_MapKey(int32_t key);
int32_t IO_GetKeyMap(int32_t key);
void IO_SetKeyMap(int32_t key, int32_t value);
void IO_ResetKeyMap();

// Latched keys 0..255 and buttons 1..3 of devices 0..9; other values answer
// false and setters change nothing.
bool IO_KeyDown(int32_t key);
bool IO_KeyPressed(int32_t key);
bool IO_KeyReleased(int32_t key);
void IO_ClearKey(int32_t key);
bool IO_ButtonDown(int32_t button, int32_t device);
bool IO_ButtonPressed(int32_t button, int32_t device);
bool IO_ButtonReleased(int32_t button, int32_t device);
void IO_ClearButton(int32_t button, int32_t device);
bool IO_WheelUp(int32_t device);
bool IO_WheelDown(int32_t device);

int32_t IO_GetCurrentButton(int32_t device);
int32_t IO_GetLastButton(int32_t device);
// Stored only for device 0 .. 9 and button 1 .. 3.
void IO_SetCurrentButton(int32_t button, int32_t device);
void IO_SetLastButton(int32_t button, int32_t device);
int32_t IO_GetCurrentKey();
// Stored only when the key, taken as unsigned, is below 256 (latched only).
void IO_SetCurrentKey(int32_t key);
int32_t IO_GetLastKey();
// lastKey = liveLastKey = key; liveCurrentKey = 0.
void IO_SetLastKey(int32_t key);
void IO_SetKeyboardKey(int32_t key);  // the same, under the built-in's name
uint16_t IO_GetLastChar();
// lastChar and liveLastChar = the low 16 bits.
void IO_SetLastChar(int32_t character);
void IO_SetKeyboardLastKey(uint16_t character);  // the same, under the built-in's name
// The typed characters as UTF-8 (module-owned, valid until the next call).
const char* IO_GetKeyboardString();
// Replaces the typed characters by at most the first 1024 characters of the
// text; null empties them. The view goes on appending after them.
void IO_SetKeyboardString(const char* text);
// Clears the latched state and the live text, keys and last key; live key
// arrays, buttons and wheel flags stay (a held key reappears at the next latch).
void IO_Clear();
