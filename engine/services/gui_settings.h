// The GUI layer's size and placement (display_set_gui_size and
// display_set_gui_maximise), the window-to-GUI matrix made from them, and the
// raw window positions of the mouse and touch devices.
#pragma once
#include <cstdint>

constexpr float kGuiOffsetUnset = 2147483648.0f;  // 2^31

struct GuiSettings {
    int32_t width = -1;   // -1: the window's
    int32_t height = -1;
    uint8_t maximise = 0;
    float offsetX = kGuiOffsetUnset;
    float offsetY = kGuiOffsetUnset;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Set by the room renderer while it runs the GUI draw events.
    bool guiPhase = false;
    // Window position to GUI position: x' = m[0]x + m[4]y + m[12],
    // y' = m[1]x + m[5]y + m[13] (4 x 4, column by column).
    float windowToGui[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The application surface is drawn into the window automatically.
    uint8_t surfaceDrawAutomatically = 1;
};
extern GuiSettings g_GuiSettings;

// Width and height unset, no maximise, offsets unset, scales 1, GUI phase
// off; the matrix back to the identity.
void GUI_ResetSettings();
void GUI_SetSize(int32_t width, int32_t height);
// n of the four values (x scale, y scale, x offset, y offset) are given.
void GUI_SetMaximise(int32_t n, const float* values);
// The GUI size the game sees: the set one, else the window's.
int32_t GUI_GetWidth();
int32_t GUI_GetHeight();
// GUI_SetupProjection, which makes the window-to-GUI matrix from these
// settings, and the rest of the GUI projection.
#include "services/gui_projection.h"

// Raw window position of device 0 .. 9 (0 for any other).
int32_t Zoko_GetDeviceMouseX(int32_t device);
int32_t Zoko_GetDeviceMouseY(int32_t device);
// Window position to GUI position through the matrix.
void Zoko_WindowToGUI(float* outX, float* outY, float x, float y);
// The device's raw position mapped to the GUI, rounded down; false for a
// device outside 0 .. 9.
bool Zoko_DeviceToGUI(int32_t device, float* x, float* y);
// Copies the matrix (the virtual buttons' hit test takes it this way).
void Zoko_CopyWindowToGUIMatrix(float* matrix16);
