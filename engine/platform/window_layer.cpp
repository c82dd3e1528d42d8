// The window layer over the shell's window and its options.
#include "platform/window_layer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/console.h"
#include "platform/shell.h"
#include "platform/window_options.h"

// Remembers the requested window size and full-screen state, and passes changes on to the shell.
// Calls go either to Shell_ functions or through the g_ShellView table, whose entries are checked
// for null before use, so a missing one makes the call do nothing or answer a default. The size
// kept here decides whether Window_SetSize has work to do, and `fullScreen` is the wanted state
// that Window_SyncFullscreen compares with the view's real one.
WindowLayerState g_WindowLayer;

namespace window_layer_detail {

// The glue's fixed text buffer.
constexpr size_t kTextBuffer = 512;

bool WindowIsFullScreen() { return g_ShellView.isFullScreen != nullptr && g_ShellView.isFullScreen(); }

}  // namespace window_layer_detail

size_t CopyWithoutQuotes(const char* source, char* destination, size_t size) {
    if (destination == nullptr || size == 0) return 0;
    destination[0] = '\0';
    if (source == nullptr) return 0;
    size_t length = std::strlen(source);
    if (length > 0 && source[0] == '"') {
        ++source;
        --length;
        // The closing quote goes only when there was an opening one. The length test covers a text
        // that is a single quote, which becomes empty.
        if (length > 0 && source[length - 1] == '"') --length;
    }
    // Longer text is cut to leave room for the terminator: a 512-byte buffer keeps 511 bytes.
    length = std::min(length, size - 1);
    std::memcpy(destination, source, length);
    destination[length] = '\0';
    return length;
}

void Window_SetGameName(const char* text) {
    char buffer[window_layer_detail::kTextBuffer];
    CopyWithoutQuotes(text, buffer, sizeof(buffer));
    // Null is passed on as null, so the shell can tell a missing text from an empty one.
    Shell_PropagateGameName(text != nullptr ? buffer : nullptr);
}

void Window_SetNoticeText(const char* text) {
    char buffer[window_layer_detail::kTextBuffer];
    CopyWithoutQuotes(text, buffer, sizeof(buffer));
    Shell_PropagateCopyright(text != nullptr ? buffer : nullptr);
}

void Window_ApplyOptions() { Shell_SetWindowOptions(); }

void Window_Create(int32_t width, int32_t height) {
    // Must come before the fields are set: with the new size already stored, Window_SetSize would
    // return at once and the shell would not hear of it. The lines below then put the requested
    // size over any size read back from the view.
    Window_SetSize(width, height);
    g_WindowLayer.gameWidth = g_WindowLayer.platformWidth = width;
    g_WindowLayer.gameHeight = g_WindowLayer.platformHeight = height;
    Window_ApplyOptions();
}

void Window_HideCursor() { Shell_HideMouseCursor(); }
void Window_ShowCursor() { Shell_ShowMouseCursor(); }

void Window_SetSize(int32_t width, int32_t height) {
    WindowLayerState& w = g_WindowLayer;
    if (w.platformWidth == width && w.platformHeight == height) return;
    w.gameWidth = w.platformWidth = width;
    w.gameHeight = w.platformHeight = height;
    Shell_UpdateRoomSize(width, height);
    int32_t cw = 0, ch = 0;
    // The view may end up with another size than requested; when it can tell, its real content
    // size is kept.
    if (g_ShellView.contentSize != nullptr && g_ShellView.contentSize(&cw, &ch)) {
        w.gameWidth = w.platformWidth = cw;
        w.gameHeight = w.platformHeight = ch;
    }
    // Asks the view for its real state, while the moving functions below test the requested one.
    if (window_layer_detail::WindowIsFullScreen()) {
        g_WindowShell.needsResize = true;
        g_pReleaseConsole->Output("Setting needs resize flag in setwindowsize\n");
    }
}

void Window_SetPosition(int32_t x, int32_t y) {
    if (g_WindowLayer.fullScreen) return;
    if (g_ShellView.setPosition) g_ShellView.setPosition(x, y);
    // Moving the window changes where the pointer lies within it, so its position is taken again.
    Shell_UpdateMousePos();
}

void Window_Center() {
    if (g_WindowLayer.fullScreen) return;
    if (g_ShellView.centre) g_ShellView.centre();
}

int32_t Window_GetX() {
    int32_t x = 0, y = 0;
    // A missing entry and a failed query both answer 0, which cannot be told from a window at 0.
    if (g_ShellView.position == nullptr || !g_ShellView.position(&x, &y)) return 0;
    return x;
}

int32_t Window_GetY() {
    int32_t x = 0, y = 0;
    if (g_ShellView.position == nullptr || !g_ShellView.position(&x, &y)) return 0;
    return y;
}

void Window_SetMousePos(int32_t x, int32_t y) {
    if (g_ShellView.warpMouse) g_ShellView.warpMouse(x, y);
}

int32_t Window_GetVisibleRects(std::vector<double>& out, double x1, double y1, double x2, double y2) {
    out.clear();
    const int32_t n = g_ShellView.screenCount != nullptr ? g_ShellView.screenCount() : 0;
    if (n <= 0) return n;
    // Eight numbers per screen: the visible part in 0..3 and the screen's bounds in 4..7. The
    // zeros remain for a screen whose bounds are unknown, and in 0..3 where nothing overlaps.
    out.assign(static_cast<size_t>(n) * 8, 0.0);
    for (int32_t i = 0; i < n; ++i) {
        int32_t fx = 0, top = 0, fw = 0, fh = 0;
        if (g_ShellView.screenBounds == nullptr || !g_ShellView.screenBounds(i, &fx, &top, &fw, &fh)) continue;
        double* e = out.data() + static_cast<size_t>(i) * 8;
        e[4] = fx, e[5] = top, e[6] = fx + fw, e[7] = top + fh;
        // Strict comparisons, so edges that merely touch do not overlap. A window from x 1800 to
        // 2100 on a screen from 0 to 1920 gives 1800 to 1920.
        if (x2 > fx && top < y2 && fx + fw > x1 && top + fh > y1) {
            e[0] = std::max<double>(fx, x1);
            e[1] = std::max<double>(y1, top);
            e[2] = std::min<double>(fx + fw, x2);
            e[3] = std::min<double>(top + fh, y2);
        }
    }
    return n;
}

void Window_SyncFullscreen() {
    // The shell call is a toggle, so it may run only when the states differ; otherwise it would
    // leave the wanted state.
    if (g_ShellView.isFullScreen != nullptr && g_ShellView.isFullScreen() != g_WindowLayer.fullScreen)
        Shell_ToggleFullScreen();
}

bool Platform_DeleteFile(const char* path) {
    if (path == nullptr) return false;
    // On POSIX systems std::remove also deletes an empty directory. A path that does not exist
    // answers false.
    return std::remove(path) == 0;
}
