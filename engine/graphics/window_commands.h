// The graphics side of the window layer: what the window and display
// built-ins call (caption, full screen, cursor, position, size, the mouse,
// the screens), the display settings they keep (timing method, sleep margin)
// and the drawable size. The window itself is the platform's
// (platform/window_layer.h); calls into the runner go through
// `g_DisplayRunnerHooks`.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DisplayRunnerHooks {
    void (*requestDisplayReset)() = nullptr;       // the next frame resets the display
    void (*setSleepTiming)(bool sleep) = nullptr;  // the main loop sleeps instead of counting refreshes
};
extern DisplayRunnerHooks g_DisplayRunnerHooks;

void GR_Window_SetCaption(const char* text);
// The kept caption ("" when none was set).
const std::string& GR_Window_GetCaption();
// Records the wish and arms the display reset; the window follows at the
// next frame.
void GR_SetFullscreen(bool on);
bool GR_GetFullscreen();
// -1 and -5 hide the system cursor, every other value shows it.
void GR_Window_SetCursor(int32_t cursor);
int32_t GR_Window_GetCursor();
void GR_Window_SetPosition(int32_t x, int32_t y);
// Nothing unless both sides are at least 1.
void GR_Window_SetSize(int32_t width, int32_t height);
void GR_Window_Center();
int32_t GR_Window_GetX();
int32_t GR_Window_GetY();
void GR_Window_SetMousePos(int32_t x, int32_t y);
int32_t GR_Window_GetVisibleRects(std::vector<double>& out, double x1, double y1, double x2, double y2);
// The drawable size in pixels.
int32_t GR_GetBackbufferWidth();
int32_t GR_GetBackbufferHeight();

// display_set_timing_method: 0 sleeps (the timing flag), 1 counts refreshes.
void GR_SetTimingMethod(int32_t method);
bool GR_GetSleepTiming();
void GR_RequestDisplayReset();

// Registers the display and window built-ins.
void InitDisplayFunctions();
void InitWindowFunctions();
