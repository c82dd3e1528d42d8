// Window and display commands over the platform's window layer.
#include "graphics/window_commands.h"

#include "graphics/textures.h"
#include "graphics/window_mapping.h"
#include "platform/window_layer.h"
#include "platform/window_options.h"

// Both pointers are null until they are filled in, so each call through them is checked first.
DisplayRunnerHooks g_DisplayRunnerHooks;

namespace window_commands_detail {

struct WindowCommandState {
    std::string caption;
    int32_t cursor = 0;
    bool sleepTiming = false;
};
WindowCommandState g_State;

}  // namespace window_commands_detail

using window_commands_detail::g_State;

void GR_Window_SetCaption(const char* text) {
    // A null text becomes an empty caption. The window gets the kept copy, so its text does not
    // depend on the caller's memory.
    g_State.caption = text != nullptr ? text : "";
    Window_SetGameName(g_State.caption.c_str());
}

const std::string& GR_Window_GetCaption() { return g_State.caption; }

void GR_RequestDisplayReset() {
    if (g_DisplayRunnerHooks.requestDisplayReset) g_DisplayRunnerHooks.requestDisplayReset();
}

void GR_SetFullscreen(bool on) {
    // The flag is set before the reset is requested, so whatever handles the request finds the new
    // mode.
    g_WindowLayer.fullScreen = on;
    GR_RequestDisplayReset();
}

bool GR_GetFullscreen() { return g_WindowLayer.fullScreen; }

void GR_Window_SetCursor(int32_t cursor) {
    g_State.cursor = cursor;
    // The script's own value stays in g_State, so after -5 the getter still answers -5 while the
    // shell is given -1.
    const bool hidden = cursor == -1 || cursor == -5;
    // The shell's own rule (mouse enter and leave) follows the same choice.
    g_WindowShell.windowCursor = hidden ? -1 : cursor;
    if (hidden) Window_HideCursor();
    else Window_ShowCursor();
}

int32_t GR_Window_GetCursor() { return g_State.cursor; }

void GR_Window_SetPosition(int32_t x, int32_t y) { Window_SetPosition(x, y); }

void GR_Window_SetSize(int32_t width, int32_t height) {
    // A refused size leaves both the window and the recorded size unchanged.
    if (width < 1 || height < 1) return;
    Window_SetSize(width, height);
    // Records the size the window layer holds after the call, not the one asked for, so this must
    // come after Window_SetSize.
    GR_SetWindowSize(g_WindowLayer.platformWidth, g_WindowLayer.platformHeight);
}

void GR_Window_Center() { Window_Center(); }
int32_t GR_Window_GetX() { return Window_GetX(); }
int32_t GR_Window_GetY() { return Window_GetY(); }
void GR_Window_SetMousePos(int32_t x, int32_t y) { Window_SetMousePos(x, y); }

int32_t GR_Window_GetVisibleRects(std::vector<double>& out, double x1, double y1, double x2, double y2) {
    return Window_GetVisibleRects(out, x1, y1, x2, y2);
}

int32_t GR_GetBackbufferWidth() { return g_BackBufferWidth; }
int32_t GR_GetBackbufferHeight() { return g_BackBufferHeight; }

void GR_SetTimingMethod(int32_t method) {
    // Any other method is ignored and the current one stays.
    if (method != 0 && method != 1) return;
    // The choice is kept even when no hook is installed, so the getter still reports it.
    g_State.sleepTiming = method == 0;
    if (g_DisplayRunnerHooks.setSleepTiming) g_DisplayRunnerHooks.setSleepTiming(g_State.sleepTiming);
}

bool GR_GetSleepTiming() { return g_State.sleepTiming; }
