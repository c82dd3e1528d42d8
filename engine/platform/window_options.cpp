// Window options, content fitting, full screen, cursor, focus and names.
#include "platform/window_options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/console.h"
#include "gamedata/general_info.h"
#include "platform/shell.h"
#include "platform/window_layer.h"

// Keeps the game window in line with the game by combining three things: the flag word in
// g_GeneralInfo, the state held in g_WindowShell, and the optional hooks of g_ShellView, each
// tested before it is called. A size request runs through GameWindowSize, FitOnScreen and, when
// the size had to shrink, PlaceFitted. While full screen is on, a request is only recorded, and
// Shell_DidExitFullScreen replays it. The two Did functions keep the full-screen flags here and in
// g_WindowLayer equal.
WindowShellState g_WindowShell;

namespace window_options_detail {

constexpr const char* kDefaultCopyright = "Copyright the game's authors. All rights reserved.";
constexpr const char* kProgramName = "zivuzo";

uint32_t Flags() { return g_GeneralInfo.infoFlags; }

}  // namespace window_options_detail

void Shell_SetWindowOptions() {
    using namespace window_options_detail;
    WindowShellState& w = g_WindowShell;
    const uint32_t flags = Flags();
    if (flags & 0x100u) w.flag100Note = true;
    if (g_ShellView.centre) g_ShellView.centre();
    w.textureInterpolation = (flags & 0x8u) != 0;
    // This step can only hide: running the function again with 0x20 set does not bring back a
    // cursor hidden earlier.
    if ((flags & 0x20u) == 0) Shell_HideMouseCursor();
    w.waitForVBlank = (flags & 0x2u) != 0;
    Mac_SetWaitForVBlank(w.waitForVBlank ? 1 : 0);
    if (g_ShellView.setResizable) g_ShellView.setResizable((flags & 0x40u) != 0);
    if (g_ShellView.setSizeLimits) g_ShellView.setSizeLimits(w.minWidth, w.minHeight, w.maxWidth, w.maxHeight);
    // From here on Shell_ConstrainResize obeys the resizable flag; until then it applies only the
    // size limits.
    w.windowOptionsSet = true;
}

// Scales by width first, then by height if the result is still too tall, so the aspect holds. For
// 1600 x 1200 into 1000 x 700 with minHeight 0, the width step gives 1000 x 750 and the height
// step 933.3 x 700. Content that already fits is returned unchanged, never enlarged.
ContentSize Shell_FitContentSize(float gw, float gh, float vw, float vh, float minHeight) {
    // The height left for content, later used as a divisor, so it must be above zero;
    // Shell_FitWindow checks its room before calling.
    const float a = vh - minHeight;
    float w, h;
    if (gw > vw) {
        const float r = gw / vw;
        h = gh / r;
        w = vw;
        if (h > a) {
            const float r2 = h / a;
            w = vw / r2;
            h = a;
        }
    } else {
        w = gw;
        h = gh;
        if (gh > a) {
            const float r2 = gh / a;
            w = gw / r2;
            h = a;
        }
    }
    return {w, h};
}

// With a 1920 x 1040 area at (0, 0) and borders of 8 left, right and bottom and 30 on top, the
// room is 1904 x 1002, so 800 x 480 content lands at (560, 291).
WindowRect Shell_CentreWindow(int32_t width, int32_t height, const WindowRect& area, const WindowBorders& borders) {
    const int32_t roomW = area.width - borders.left - borders.right;
    const int32_t roomH = area.height - borders.top - borders.bottom;
    return {area.x + borders.left + (roomW - width) / 2, area.y + borders.top + (roomH - height) / 2, width, height};
}

WindowRect Shell_FitWindow(int32_t width, int32_t height, const WindowRect& area, const WindowBorders& borders) {
    const int32_t roomW = area.width - borders.left - borders.right;
    const int32_t roomH = area.height - borders.top - borders.bottom;
    int32_t w = width, h = height;
    // A size or room that is not positive skips the scaling, which also keeps the clamps below
    // valid, as their upper bound is then at least 1.
    if (width > 0 && height > 0 && roomW > 0 && roomH > 0 && (width > roomW || height > roomH)) {
        const ContentSize c = Shell_FitContentSize(static_cast<float>(width), static_cast<float>(height),
                                                   static_cast<float>(roomW), static_cast<float>(roomH), 0.0f);
        // Rounding can reach 0 for extreme shapes: 10000 x 4 in a room 1000 wide scales to a
        // height of 0.4, which the clamp raises to 1.
        w = std::clamp(static_cast<int32_t>(std::lround(c.width)), 1, roomW);
        h = std::clamp(static_cast<int32_t>(std::lround(c.height)), 1, roomH);
    }
    return Shell_CentreWindow(w, h, area, borders);
}

namespace window_options_detail {

// The game's window size: the one it last asked for, else its options'.
void GameWindowSize(int32_t* width, int32_t* height) {
    // Width and height fall back separately, so a game that set only one of them gets the other
    // from the options.
    const WindowShellState& ws = g_WindowShell;
    *width = ws.gameWidth > 0 ? ws.gameWidth : static_cast<int32_t>(g_GeneralInfo.windowWidth);
    *height = ws.gameHeight > 0 ? ws.gameHeight : static_cast<int32_t>(g_GeneralInfo.windowHeight);
}

// The window for w x h on the window's screen; without a screen to fit
// into, the asked size stands.
WindowRect FitOnScreen(int32_t width, int32_t height) {
    WindowRect area;
    WindowBorders borders;
    // The (0, 0) here is no real position. Callers move the window only when the size differs, and
    // here it equals the asked one.
    if (g_ShellView.usableArea == nullptr || !g_ShellView.usableArea(&area, &borders)) return {0, 0, width, height};
    return Shell_FitWindow(width, height, area, borders);
}

void PlaceFitted(const WindowRect& fit) {
    if (g_ShellView.setContentSize) g_ShellView.setContentSize(fit.width, fit.height);
    if (g_ShellView.setPosition) g_ShellView.setPosition(fit.x, fit.y);
}

}  // namespace window_options_detail

void Shell_SetContentSize() {
    using namespace window_options_detail;
    int32_t gw = 0, gh = 0;
    GameWindowSize(&gw, &gh);
    const WindowRect fit = FitOnScreen(gw, gh);
    std::printf("Setting content size to %f %f\n", static_cast<double>(fit.width), static_cast<double>(fit.height));
    // A window that fits is resized but not moved; only a shrunk one is also repositioned.
    if (fit.width != gw || fit.height != gh) PlaceFitted(fit);
    else if (g_ShellView.setContentSize) g_ShellView.setContentSize(gw, gh);
}

void Shell_FitWindowToScreen() {
    using namespace window_options_detail;
    // Either the recorded flag or the view's own answer is enough to leave the window alone.
    if (g_WindowShell.fullScreen || (g_ShellView.isFullScreen != nullptr && g_ShellView.isFullScreen())) return;
    int32_t gw = 0, gh = 0;
    GameWindowSize(&gw, &gh);
    const WindowRect fit = FitOnScreen(gw, gh);
    if (fit.width != gw || fit.height != gh) PlaceFitted(fit);
}

void Shell_UpdateRoomSize(int32_t width, int32_t height) {
    WindowShellState& ws = g_WindowShell;
    // Stored before the full-screen test because the replay on exit reads these fields; several
    // requests in full screen leave just the last one.
    ws.gameWidth = width;
    ws.gameHeight = height;
    if (ws.fullScreen) {
        ws.needsResize = true;
        return;
    }
    Shell_SetContentSize();
    Shell_ApplyCursorRule();
}

ContentSize Shell_ConstrainResize(float proposedW, float proposedH, float currentW, float currentH, float dw,
                                  float dh) {
    const WindowShellState& ws = g_WindowShell;
    if (ws.windowOptionsSet && (window_options_detail::Flags() & 0x40u) == 0) return {currentW, currentH};
    // Limits are content sizes while proposals include the frame, hence dw and dh: a minimum of
    // 320 with dw 16 raises a proposed 300 to 336. The maximum is applied last, so it wins over a
    // larger minimum.
    float w = std::max(static_cast<float>(ws.minWidth) + dw, proposedW);
    if (ws.maxWidth > 0) w = std::min(w, static_cast<float>(ws.maxWidth) + dw);
    float h = std::max(static_cast<float>(ws.minHeight) + dh, proposedH);
    if (ws.maxHeight > 0) h = std::min(h, static_cast<float>(ws.maxHeight) + dh);
    return {w, h};
}

void Shell_SetWindowLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight) {
    WindowShellState& ws = g_WindowShell;
    // Kept as well as applied, since Shell_SetWindowOptions sends the limits again and
    // Shell_ConstrainResize reads them.
    ws.minWidth = minWidth;
    ws.minHeight = minHeight;
    ws.maxWidth = maxWidth;
    ws.maxHeight = maxHeight;
    if (g_ShellView.setSizeLimits) g_ShellView.setSizeLimits(minWidth, minHeight, maxWidth, maxHeight);
}

void Shell_WindowResized(int32_t width, int32_t height) {
    if ((window_options_detail::Flags() & 0x40u) == 0) return;
    g_pTraceConsole->Output("window width = %f, window height = %f\n", static_cast<double>(width),
                            static_cast<double>(height));
}

void Shell_ToggleFullScreen() {
    // The view's actual state is preferred; the recorded flag serves only when the view cannot be
    // asked.
    const bool on = g_ShellView.isFullScreen ? !g_ShellView.isFullScreen() : !g_WindowShell.fullScreen;
    if (g_ShellView.setFullScreen) g_ShellView.setFullScreen(on);
    if (on) Shell_DidEnterFullScreen();
    else Shell_DidExitFullScreen();
}

void Shell_SafeToggleFullScreen() {
    if (window_options_detail::Flags() & 0x80u) Shell_ToggleFullScreen();
}

void Shell_DidEnterFullScreen() {
    g_WindowShell.fullScreen = true;
    g_WindowLayer.fullScreen = true;
    Shell_ApplyCursorRule();
    g_pTraceConsole->Output("windowDidEnterFullScreen\n");
}

void Shell_DidExitFullScreen() {
    WindowShellState& ws = g_WindowShell;
    // Must be cleared before the replay below, or Shell_UpdateRoomSize would take its full-screen
    // branch and postpone the size again.
    ws.fullScreen = false;
    g_WindowLayer.fullScreen = false;
    if (ws.needsResize) {
        ws.needsResize = false;
        g_pTraceConsole->Output("Call to updateRoomSize as we exited full screen\n");
        Shell_UpdateRoomSize(ws.gameWidth, ws.gameHeight);
    }
}

void Shell_WindowManagerFullScreen(bool on) {
    g_pTraceConsole->Output("window manager %s full screen\n", on ? "entered" : "left");
    // Passes the reported state rather than toggling, so a repeated report ends in the same state.
    if (g_ShellView.setFullScreen) g_ShellView.setFullScreen(on);
    if (on) Shell_DidEnterFullScreen();
    else Shell_DidExitFullScreen();
}

void Shell_HideMouseCursor() {
    // The flag makes repeated calls harmless: the view is told only when the state changes.
    if (g_WindowShell.cursorHidden) return;
    if (g_ShellView.setCursorVisible) g_ShellView.setCursorVisible(false);
    g_WindowShell.cursorHidden = true;
}

void Shell_ShowMouseCursor() {
    if (!g_WindowShell.cursorHidden) return;
    if (g_ShellView.setCursorVisible) g_ShellView.setCursorVisible(true);
    g_WindowShell.cursorHidden = false;
}

void Shell_ApplyCursorRule() {
    // This never reveals a hidden cursor: the show branch is reached only when none is hidden,
    // where Shell_ShowMouseCursor returns at once.
    if (!g_WindowShell.cursorHidden && g_WindowShell.windowCursor != -1) Shell_ShowMouseCursor();
    else Shell_HideMouseCursor();
}

void Shell_MouseEntered() { Shell_ApplyCursorRule(); }
void Shell_MouseExited() { Shell_ShowMouseCursor(); }

void Shell_UpdateMousePos() {
    if (g_ShellView.mousePosition) g_ShellView.mousePosition();
}

void Shell_FocusChanged(bool focused) { g_Shell.systemPauseRequested = !focused; }

void Shell_PropagateGameName(const char* name) {
    WindowShellState& ws = g_WindowShell;
    // An empty name counts as missing, like null. The text is copied into the string, so the
    // caller's buffer may go away afterwards.
    ws.gameDisplayName = (name != nullptr && *name != '\0') ? name : window_options_detail::kProgramName;
    if (g_ShellView.setTitle) g_ShellView.setTitle(ws.gameDisplayName.c_str());
}

void Shell_PropagateCopyright(const char* text) { g_WindowShell.aboutNoticeText = text != nullptr ? text : ""; }

std::string Shell_AboutText() {
    const WindowShellState& ws = g_WindowShell;
    char version[64];
    // Three 32-bit numbers of at most 11 characters, two dots and the terminator need 36 bytes, so
    // 64 cannot truncate.
    std::snprintf(version, sizeof(version), "%d.%d.%d", ws.majorVersion, ws.minorVersion, ws.buildVersion);
    const std::string name = ws.gameDisplayName.empty() ? window_options_detail::kProgramName : ws.gameDisplayName;
    const std::string notice =
        ws.aboutNoticeText.empty() ? window_options_detail::kDefaultCopyright : ws.aboutNoticeText;
    return name + " " + version + "\n" + notice + "\n";
}

// The text is passed as an argument, not as the format, so a percent sign in the game's name
// prints as it is.
void Shell_ShowAboutWindow() { g_pReleaseConsole->Output("%s", Shell_AboutText().c_str()); }

uint8_t g_bWindowVisible = 1;
