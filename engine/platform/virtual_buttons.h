// Virtual buttons: rectangles in GUI coordinates that act as a key or a mouse
// button while the pointer is held down over them. They come from the options
// INI file and from the virtual_key_* built-ins; each step the pointer's new
// click record is tested against them and the buttons hit add pressed, held
// and released edges of their own to the latched input state.
#pragma once
#include <cstdint>

class IniFile;
class IBuffer;

constexpr int32_t kVirtualButtonSlots = 128;
// Only entries below 32 have a bit in the hit mask.
constexpr int32_t kVirtualButtonMaskBits = 32;
constexpr int32_t kVirtualButtonsFormVersion = 851;

constexpr uint16_t kVirtualButtonInUse = 1;
constexpr uint16_t kVirtualButtonVisible = 2;

struct VirtualButton {
    uint16_t flags;  // 0 free
    uint16_t index;  // position in the table; handles are index + 1
    int32_t left, top, right, bottom;  // right and bottom lie outside
    int32_t width, height;
    int32_t u, v;
    int32_t key;     // 0..255, 0 none
    int32_t button;  // 1..3 on device 0, used when key is 0
};

// The window-to-GUI transform of the drawing side (a 4 x 4 column-order
// matrix); the do-nothing default is the identity.
struct VirtualButtonHooks {
    void (*windowToGui)(float* matrix16) = nullptr;
};
extern VirtualButtonHooks g_VirtualButtonHooks;

// Creates the table (128 free entries, count 128) unless it exists already:
// the options file of the game is read before the input starts.
void IO_CreateVirtualButtons();
// Frees the table and forgets it.
void IO_FreeVirtualButtons();
// The entry, or null when the table is missing or i is outside 0..127.
VirtualButton* IO_GetVirtualButton(int32_t i);
int32_t IO_GetVirtualButtonCount();

void IO_LoadVirtualButtonsFromIni(const IniFile& ini);
// First free entry below the count, or -1.
int32_t IO_FindFreeVirtualButton();
// virtual_key_add: answers the handle (index + 1), or -1 when none is free.
int32_t IO_AddVirtualButton(int32_t x, int32_t y, int32_t w, int32_t h, int32_t key);
void IO_DeleteVirtualButton(int32_t index);
void IO_ShowVirtualButton(int32_t index, bool visible);
// Room end: every entry becomes free.
void IO_ClearVirtualButtons();
void IO_WriteVirtualButtons(IBuffer* buffer);
// False (nothing read) for another form version. A stored count outside
// 0..128 is clamped, and only that many entries are read.
bool IO_ReadVirtualButtons(IBuffer* buffer);
// Once per step outside playback, after the latch and the gamepads.
void IO_UpdateVirtualKeys();
// The window rectangles (x1, y1, x2, y2 per visible entry) that the overlay
// draws; answers their number. Scale: GUI size W x H (or the window's) and
// letterbox offsets inside a window of windowW x windowH.
int32_t IO_VirtualKeyRects(float* out, int32_t capacity, float guiW, float guiH, float windowW, float windowH,
                           float offsetX, float offsetY);
