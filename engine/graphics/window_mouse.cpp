// Finding the view under a window point, window points in room coordinates,
// the mouse queries and placement of the window built-ins, and the window
// size settings they keep.
#include <cmath>

#include "graphics/graphics_state.h"
#include "graphics/surfaces.h"
#include "graphics/textures.h"
#include "graphics/window_commands.h"
#include "graphics/window_mapping.h"
#include "gamedata/general_info.h"
#include "platform/input_state.h"
#include "platform/window_layer.h"

// Turns window points into room coordinates by trying the room's views from number 7 down to 0,
// mapping the point through each view's record and testing whether it landed inside. The mouse
// queries feed device positions from g_IOState into that mapping, and the placement functions go
// the other way, from a room point to a window position. Everything works on the view records and
// letterbox offsets as they stand at the call, so answers follow what was last recorded. Most of
// the window setters only store numbers in g_DisplayMapping.
DisplayRoomHooks g_DisplayRoomHooks;

namespace window_mouse_detail {

constexpr int32_t kRoomViews = 8;
constexpr int32_t kMouseDevices = 10;

bool HasRoom() { return g_DisplayRoomHooks.hasRoom != nullptr && g_DisplayRoomHooks.hasRoom(); }

// The index is not checked here, so it must lie inside the records; the callers pass 0 to 7.
// Without a viewVisible hook no view qualifies.
bool Candidate(int32_t n) {
    const ViewPortRecord& r = g_DisplayMapping.records[n];
    return r.inUse && r.surface == -1 && g_DisplayRoomHooks.viewVisible != nullptr && g_DisplayRoomHooks.viewVisible(n);
}

// The window point in application-surface pixels, measured from the
// letterbox edge (the first step of the window-to-view mapping).
void ToSurfacePixels(int32_t wx, int32_t wy, int32_t* x, int32_t* y) {
    int32_t ox, oy;
    GR_GetLetterboxOffsets(&ox, &oy);
    float sw = 0, sh = 0;
    if (g_DisplayMapping.appSurfaceInUse && GR_Surface_Exists(g_ApplicationSurface)) {
        sw = static_cast<float>(GR_Surface_GetWidth(g_ApplicationSurface));
        sh = static_cast<float>(GR_Surface_GetHeight(g_ApplicationSurface));
    }
    // Without a usable surface the back buffer size stands in. With no letterbox and a port scale
    // of 1 the ratio sw / rw is then 1 and pixels map one to one.
    if (sw < 1 || sh < 1) sw = static_cast<float>(g_BackBufferWidth), sh = static_cast<float>(g_BackBufferHeight);
    // The letterbox takes ox from both sides. A back buffer 1280 wide with ox 160 and scale 1
    // leaves rw 960; on a surface 480 wide, wx 640 gives 480 / 960 * 480 = 240.
    const float rw = static_cast<float>(g_BackBufferWidth - 2 * ox) * g_DisplayMapping.portScaleX;
    const float rh = static_cast<float>(g_BackBufferHeight - 2 * oy) * g_DisplayMapping.portScaleY;
    *x = rw > 0 ? static_cast<int32_t>(sw / rw * static_cast<float>(wx - ox)) : wx - ox;
    *y = rh > 0 ? static_cast<int32_t>(sh / rh * static_cast<float>(wy - oy)) : wy - oy;
}

// The test of a candidate view once the point was mapped through it.
bool Hit(int32_t n, int32_t wx, int32_t wy, int32_t x, int32_t y) {
    const ViewPortRecord& r = g_DisplayMapping.records[n];
    // New-format games compare surface pixels with the port and ignore x and y; the others compare
    // the mapped room point with the view. Both tests leave out the right and bottom edges, so of
    // two ports covering 0..320 and 320..640, pixel 320 belongs to the second alone.
    if (g_GeneralInfo.newFormat) {
        int32_t px, py;
        ToSurfacePixels(wx, wy, &px, &py);
        return r.portX <= px && px < r.portX + r.portWidth && r.portY <= py && py < r.portY + r.portHeight;
    }
    return r.viewX <= x && x < r.viewX + r.viewWidth && r.viewY <= y && y < r.viewY + r.viewHeight;
}

}  // namespace window_mouse_detail

using namespace window_mouse_detail;

int32_t GR_FindViewAtWindowPoint(int32_t wx, int32_t wy) {
    if (!HasRoom()) return -1;
    for (int32_t n = kRoomViews - 1; n >= 0; --n) {
        if (!Candidate(n)) continue;
        int32_t x = 0, y = 0;
        GR_MapWindowToView(n, wx, wy, &x, &y);
        if (Hit(n, wx, wy, x, y)) return n;
    }
    return -1;
}

void GR_MapWindowToRoom(int32_t wx, int32_t wy, int32_t* outX, int32_t* outY) {
    int32_t ox, oy;
    GR_GetLetterboxOffsets(&ox, &oy);
    if (!HasRoom()) {
        *outX = wx - ox;
        *outY = wy - oy;
        return;
    }
    bool tried = false;
    for (int32_t n = kRoomViews - 1; n >= 0; --n) {
        if (!Candidate(n)) continue;
        tried = true;
        // Each try writes straight into the outputs, so a miss is overwritten by the next
        // candidate and the last one tried remains after the loop.
        GR_MapWindowToView(n, wx, wy, outX, outY);
        if (Hit(n, wx, wy, *outX, *outY)) return;
    }
    if (tried) return;   // the mapping through the lowest candidate stands
    int32_t rw = 0, rh = 0;
    if (g_DisplayRoomHooks.roomSize) g_DisplayRoomHooks.roomSize(&rw, &rh);
    // The room is stretched over what the letterbox leaves: with gw 960 and a room 480 wide, a
    // point 480 pixels past the left bar lands at 480 * 480 / 960 = 240.
    const int32_t gw = g_BackBufferWidth - 2 * ox, gh = g_BackBufferHeight - 2 * oy;
    // Without a drawable (no window yet) the window point is taken as it is.
    *outX = gw > 0 ? static_cast<int32_t>(static_cast<float>(wx - ox) * rw / gw) : wx - ox;
    *outY = gh > 0 ? static_cast<int32_t>(static_cast<float>(wy - oy) * rh / gh) : wy - oy;
}

int32_t GR_MouseGetX() { return g_IOState.mouseX[0]; }
int32_t GR_MouseGetY() { return g_IOState.mouseY[0]; }

// A view that cannot map answers the window position as it is.
int32_t GR_ViewMouseGetX(int32_t n) {
    int32_t x = g_IOState.mouseX[0], y = g_IOState.mouseY[0];
    GR_MapWindowToView(n, g_IOState.mouseX[0], g_IOState.mouseY[0], &x, &y);
    return x;
}
int32_t GR_ViewMouseGetY(int32_t n) {
    int32_t x = g_IOState.mouseX[0], y = g_IOState.mouseY[0];
    GR_MapWindowToView(n, g_IOState.mouseX[0], g_IOState.mouseY[0], &x, &y);
    return y;
}

int32_t GR_ViewsMouseGetX(int32_t device) {
    if (device < 0 || device >= kMouseDevices) return 0;
    // Without a room the raw window position is returned, still including the letterbox offset
    // that GR_MapWindowToRoom would take off.
    if (!HasRoom()) return g_IOState.mouseX[device];
    int32_t x = 0, y = 0;
    GR_MapWindowToRoom(g_IOState.mouseX[device], g_IOState.mouseY[device], &x, &y);
    return x;
}
int32_t GR_ViewsMouseGetY(int32_t device) {
    if (device < 0 || device >= kMouseDevices) return 0;
    if (!HasRoom()) return g_IOState.mouseY[device];
    int32_t x = 0, y = 0;
    GR_MapWindowToRoom(g_IOState.mouseX[device], g_IOState.mouseY[device], &x, &y);
    return y;
}

void GR_ViewMouseSet(int32_t n, float rx, float ry) {
    if (n < 0 || n >= kViewPortRecords) return;
    const ViewPortRecord& r = g_DisplayMapping.records[n];
    // Leaving here keeps the mouse where it is; going on would move it to the rounded room point,
    // which is no window position.
    if (!r.inUse || r.viewWidth == 0 || r.viewHeight == 0) return;
    int32_t x = 0, y = 0;
    GR_MapRoomToWindow(n, &x, &y, rx, ry);
    Window_SetMousePos(x, y);
}

void GR_ViewsMouseSet(int32_t x, int32_t y) {
    for (int32_t n = 0; n < kViewPortRecords; ++n) {
        if (!g_DisplayMapping.records[n].inUse) continue;
        GR_ViewMouseSet(n, static_cast<float>(x), static_cast<float>(y));
        // The search ends at the first record in use, even when GR_ViewMouseSet found that it
        // could not map.
        return;
    }
}

void GR_SetWindowSize(int32_t width, int32_t height) {
    g_DisplayMapping.windowWidth = width;
    g_DisplayMapping.windowHeight = height;
}
void GR_SetWindowMinWidth(int32_t value) { g_DisplayMapping.minWidth = value; }
void GR_SetWindowMaxWidth(int32_t value) { g_DisplayMapping.maxWidth = value; }
void GR_SetWindowMinHeight(int32_t value) { g_DisplayMapping.minHeight = value; }
void GR_SetWindowMaxHeight(int32_t value) { g_DisplayMapping.maxHeight = value; }

void GR_SetWindowRectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
    GR_Window_SetPosition(x, y);
    GR_Window_SetSize(width, height);
}
