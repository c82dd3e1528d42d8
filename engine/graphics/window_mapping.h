// Where the game's picture sits in the window (the letterbox of the
// keep-aspect option), the per-frame records of what each view drew, the
// mapping between window pixels and room coordinates, and the small window
// settings the window built-ins keep.
#pragma once
#include <cstdint>

struct ViewPortRecord {
    uint8_t inUse = 0;
    float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
    float portX = 0, portY = 0, portWidth = 0, portHeight = 0;
    float angle = 0;
    int32_t surface = -1;
    int32_t camera = -1;
};
constexpr int32_t kViewPortRecords = 32;

struct DisplayMapping {
    ViewPortRecord records[kViewPortRecords];
    int32_t recordsInUse = 0;
    bool appSurfaceWanted = true;
    bool appSurfaceInUse = true;
    int32_t windowWidth = 640, windowHeight = 480;
    int32_t minWidth = -1, maxWidth = -1, minHeight = -1, maxHeight = -1;
    uint32_t windowColour = 0xFF000000u;
    float portScaleX = 1.0f, portScaleY = 1.0f;
};
extern DisplayMapping g_DisplayMapping;

void GR_InitDisplayMapping();
void GR_ClearAllViewPorts();
void GR_RecordViewPort(int32_t n, int32_t surface, int32_t camera, float portX, float portY, float portWidth,
                       float portHeight, float viewX, float viewY, float viewWidth, float viewHeight, float angle);
void GR_ClearViewPort(int32_t n);

// Letterbox offsets and the game area's edges (left, top, right, bottom).
void GR_GetLetterboxOffsets(int32_t* ox, int32_t* oy);
void GR_GetLetterbox(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);

// Window pixels to room coordinates through view record n, and back. The
// outputs stay as they were (window to view) or the rounded input (room to
// window) when record n cannot map.
void GR_MapWindowToView(int32_t n, int32_t wx, int32_t wy, int32_t* x, int32_t* y);
void GR_MapRoomToWindow(int32_t n, int32_t* x, int32_t* y, float rx, float ry);

// The current room as the mapping needs it (filled by the runner; without
// it there is no room).
struct DisplayRoomHooks {
    bool (*hasRoom)() = nullptr;
    void (*roomSize)(int32_t* width, int32_t* height) = nullptr;
    bool (*viewVisible)(int32_t n) = nullptr;   // the room's view n is visible
};
extern DisplayRoomHooks g_DisplayRoomHooks;

// The view (0..7, drawn to the screen this frame, visible in the room) under
// the window point, the highest number first; -1 for none.
int32_t GR_FindViewAtWindowPoint(int32_t wx, int32_t wy);
// The window point in room coordinates through the view under it (or the
// lowest candidate view, or the room stretched over the game area).
void GR_MapWindowToRoom(int32_t wx, int32_t wy, int32_t* x, int32_t* y);

// Mouse queries: device 0's window position, device 0 through view n, and a
// device (0..9) through the views of the room.
int32_t GR_MouseGetX();
int32_t GR_MouseGetY();
int32_t GR_ViewMouseGetX(int32_t n);
int32_t GR_ViewMouseGetY(int32_t n);
// Moves the mouse to the room point through record n / the lowest record in
// use (nothing when it cannot map).
void GR_ViewMouseSet(int32_t n, float rx, float ry);

int32_t GR_GetWindowWidth();
int32_t GR_GetWindowHeight();
void GR_SetWindowSize(int32_t width, int32_t height);
void GR_SetWindowMinWidth(int32_t value);
void GR_SetWindowMaxWidth(int32_t value);
void GR_SetWindowMinHeight(int32_t value);
void GR_SetWindowMaxHeight(int32_t value);
// Moves and resizes the window through the window layer.
void GR_SetWindowRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
void GR_SetWindowColour(uint32_t colour);
uint32_t GR_GetWindowColour();
