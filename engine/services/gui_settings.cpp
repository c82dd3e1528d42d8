// GUI size, placement and the window-to-GUI mapping.
#include "services/gui_settings.h"

#include "services/gui_projection.h"

#include <cmath>
#include <cstring>

#include "graphics/window_mapping.h"
#include "platform/input_state.h"
#include "services/zoko_library.h"

// Keeps the GUI's size and placement and maps mouse positions from the window into the GUI. Both
// setters rewrite the whole placement and then call GUI_SetupProjection, which refreshes
// windowToGui. Zoko_DeviceToGUI reads a device's raw position and sends it through that matrix, so
// its answers are as current as the last rebuild.
GuiSettings g_GuiSettings;

// Nothing is rebuilt here, so the matrix stays the identity until the projection is next set up.
void GUI_ResetSettings() { g_GuiSettings = GuiSettings(); }

void GUI_SetSize(int32_t width, int32_t height) {
    GuiSettings& g = g_GuiSettings;
    g.width = width;
    g.height = height;
    g.maximise = 0;
    g.offsetX = g.offsetY = kGuiOffsetUnset;
    g.scaleX = g.scaleY = 1.0f;
    // This must come last, because the matrix is computed from the fields set above.
    GUI_SetupProjection();
}

void GUI_SetMaximise(int32_t n, const float* values) {
    GuiSettings& g = g_GuiSettings;
    g.maximise = 1;
    g.offsetX = g.offsetY = kGuiOffsetUnset;
    g.scaleX = g.scaleY = 1.0f;
    // Maximise and a fixed size exclude each other, so an earlier size is dropped.
    g.width = g.height = -1;
    // Values beyond n are not read; an offset not given keeps the unset mark, which
    // GUI_BuildMatrices takes as 0.
    if (n >= 1) g.scaleX = values[0];
    if (n >= 2) g.scaleY = values[1];
    if (n >= 3) g.offsetX = values[2];
    if (n >= 4) g.offsetY = values[3];
    GUI_SetupProjection();
}

int32_t GUI_GetWidth() {
    return g_GuiSettings.width >= 0 ? g_GuiSettings.width : static_cast<int32_t>(Zoko_GetBrowserWidth());
}
int32_t GUI_GetHeight() {
    return g_GuiSettings.height >= 0 ? g_GuiSettings.height : static_cast<int32_t>(Zoko_GetBrowserHeight());
}

int32_t Zoko_GetDeviceMouseX(int32_t device) {
    return device >= 0 && device < kIODevices ? g_IOState.mouseX[device] : 0;
}

int32_t Zoko_GetDeviceMouseY(int32_t device) {
    return device >= 0 && device < kIODevices ? g_IOState.mouseY[device] : 0;
}

void Zoko_WindowToGUI(float* outX, float* outY, float x, float y) {
    const float* m = g_GuiSettings.windowToGui;
    if (outX != nullptr) *outX = m[0] * x + m[4] * y + m[12];
    if (outY != nullptr) *outY = m[1] * x + m[5] * y + m[13];
}

bool Zoko_DeviceToGUI(int32_t device, float* x, float* y) {
    // As an unsigned number -1 becomes 4294967295, so one comparison rejects negative devices too.
    // x and y are then left unwritten.
    if (static_cast<uint32_t>(device) > 9u) return false;
    float gx = 0.0f, gy = 0.0f;
    Zoko_WindowToGUI(&gx, &gy, static_cast<float>(Zoko_GetDeviceMouseX(device)),
                     static_cast<float>(Zoko_GetDeviceMouseY(device)));
    *x = std::floor(gx);
    *y = std::floor(gy);
    return true;
}

void Zoko_CopyWindowToGUIMatrix(float* matrix16) {
    // The destination must have room for 16 floats.
    std::memcpy(matrix16, g_GuiSettings.windowToGui, sizeof g_GuiSettings.windowToGui);
}
