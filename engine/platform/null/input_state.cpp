// Least stand-in for the keyboard and mouse state.
#include "platform/input_state.h"

#include <cstring>

#include "base/utf8.h"

namespace input_state_null_detail {

// Keeps the mouse buttons of each device, the current and last key, the last character and the
// typed string in plain globals, which the setters overwrite and the getters read. No real input
// is read here: values change only through the setters and IO_Clear. The string is held as 16-bit
// characters and turned into UTF-8 when it is asked for.
constexpr int32_t kDevices = 10;
constexpr int32_t kStringChars = 1024;

int32_t g_CurrentButton[kDevices];
int32_t g_LastButton[kDevices];
int32_t g_CurrentKey = 0;
int32_t g_LastKey = 0, g_KeyWord2 = 0, g_KeyWord3 = 0;
uint16_t g_LastChar = 0, g_LastChar2 = 0;
uint16_t g_String[kStringChars];
int32_t g_StringLength = 0;
// A 16-bit character takes at most 3 bytes in UTF-8, so 1024 of them and the end mark fit in 3073
// bytes.
char g_StringText[kStringChars * 3 + 1];

}  // namespace input_state_null_detail

int32_t IO_GetCurrentButton(int32_t device) {
    using namespace input_state_null_detail;
    return device >= 0 && device < kDevices ? g_CurrentButton[device] : 0;
}

int32_t IO_GetLastButton(int32_t device) {
    using namespace input_state_null_detail;
    return device >= 0 && device < kDevices ? g_LastButton[device] : 0;
}

void IO_SetCurrentButton(int32_t button, int32_t device) {
    using namespace input_state_null_detail;
    // 0 is refused like any other value outside 1..3, so only IO_Clear puts a button back to 0.
    if (device >= 0 && device < kDevices && button >= 1 && button <= 3) g_CurrentButton[device] = button;
}

void IO_SetLastButton(int32_t button, int32_t device) {
    using namespace input_state_null_detail;
    if (device >= 0 && device < kDevices && button >= 1 && button <= 3) g_LastButton[device] = button;
}

int32_t IO_GetCurrentKey() { return input_state_null_detail::g_CurrentKey; }

void IO_SetCurrentKey(int32_t key) {
    // The cast turns a negative key into a huge number, so one test keeps 0..255.
    if (static_cast<uint32_t>(key) < 256) input_state_null_detail::g_CurrentKey = key;
}

int32_t IO_GetLastKey() { return input_state_null_detail::g_LastKey; }

void IO_SetKeyboardKey(int32_t key) {
    using namespace input_state_null_detail;
    g_LastKey = key;
    g_KeyWord2 = key;
    g_KeyWord3 = 0;
}

uint16_t IO_GetLastChar() { return input_state_null_detail::g_LastChar; }

void IO_SetKeyboardLastKey(uint16_t character) {
    input_state_null_detail::g_LastChar = character;
    input_state_null_detail::g_LastChar2 = character;
}

const char* IO_GetKeyboardString() {
    using namespace input_state_null_detail;
    char* out = g_StringText;
    for (int32_t i = 0; i < g_StringLength; ++i) UTF8_EncodeChar(&out, g_String[i]);
    *out = '\0';
    // The text lives in one static buffer, which the next call overwrites.
    return g_StringText;
}

void IO_SetKeyboardString(const char* text) {
    using namespace input_state_null_detail;
    // Emptied before the null test, so null text leaves an empty string.
    g_StringLength = 0;
    if (text == nullptr) return;
    const char* p = text;
    while (*p != '\0' && g_StringLength < kStringChars) g_String[g_StringLength++] = UTF8_DecodeChar(&p);
}

// The typed string is not touched; IO_SetKeyboardString empties it.
void IO_Clear() {
    using namespace input_state_null_detail;
    std::memset(g_CurrentButton, 0, sizeof(g_CurrentButton));
    std::memset(g_LastButton, 0, sizeof(g_LastButton));
    g_CurrentKey = g_LastKey = g_KeyWord2 = g_KeyWord3 = 0;
    g_LastChar = g_LastChar2 = 0;
}
