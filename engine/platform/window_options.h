// The main window kept in line with the game: window options from the game's
// information flags, fitting the content to the screen, full screen, resize
// limits, the cursor, the focus as a pause request, the title and the about
// text. The window built-ins of the graphics layer call these.
#pragma once
#include <cstdint>
#include <string>

#include "platform/shell.h"

struct WindowShellState {
    bool cursorHidden = false;       // the shell hid the system cursor
    bool windowOptionsSet = false;   // Shell_SetWindowOptions has run
    bool flag100Note = false;        // info flag 0x100 was seen (never cleared)
    bool fullScreen = false;         // the full-screen flag as the shell knows it
    bool needsResize = false;        // the game set the window size while in full screen
    bool textureInterpolation = false;
    bool waitForVBlank = false;
    int32_t windowCursor = 0;        // -1: none
    int32_t minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;  // 0: no limit
    int32_t gameWidth = 0, gameHeight = 0;  // the game's window size
    int32_t majorVersion = 0, minorVersion = 0, buildVersion = 0;
    std::string gameDisplayName;     // empty: none
    std::string aboutNoticeText;     // empty: none
};
extern WindowShellState g_WindowShell;

// Applies the game-information flags to the window (cursor 0x20, vsync 0x2,
// resizable 0x40, full-screen switching 0x80, filtering 0x8, note 0x100).
void Shell_SetWindowOptions();

// The content size that fits a game window of gw x gh into a visible screen
// frame of vw x vh whose window needs `minHeight` above the content.
struct ContentSize { float width, height; };
ContentSize Shell_FitContentSize(float gw, float gh, float vw, float vh, float minHeight);
// The content rectangle of a window of w x h centred in a screen's usable
// area with its frame around it.
WindowRect Shell_CentreWindow(int32_t width, int32_t height, const WindowRect& area, const WindowBorders& borders);
// The content rectangle for a window asked to be w x h on a screen with the
// usable area `area`, framed by `borders`: the asked size when it fits with
// its frame, else the largest whole-pixel size of the asked aspect that does
// (at least 1 x 1); centred as Shell_CentreWindow places it.
WindowRect Shell_FitWindow(int32_t width, int32_t height, const WindowRect& area, const WindowBorders& borders);
// Fits the game's window size to the screen and sets it as the content size;
// a window made smaller to fit is centred.
void Shell_SetContentSize();
// The same for a window that is already up (the first one, once created and
// once shown, when its frame becomes known): changed only when the game's
// window size does not fit; nothing in full screen.
void Shell_FitWindowToScreen();
// After the game changed its window size.
void Shell_UpdateRoomSize(int32_t width, int32_t height);

// The size a proposed resize may take: the current size while the window is
// not resizable, else the proposal within the limits (frame minus content
// adds dw x dh).
ContentSize Shell_ConstrainResize(float proposedW, float proposedH, float currentW, float currentH, float dw,
                                  float dh);

// The window's minimum and maximum content size (0: no limit), applied to the window.
void Shell_SetWindowLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
// The window did resize (w x h content); followed only while it is resizable.
void Shell_WindowResized(int32_t width, int32_t height);

void Shell_ToggleFullScreen();
// Only when full-screen switching is allowed (flag 0x80).
void Shell_SafeToggleFullScreen();
// The view system reports the switch.
void Shell_DidEnterFullScreen();
void Shell_DidExitFullScreen();
// The window manager put the window into full screen (or took it out) on its
// own: the switch is made as the game's own one is, so the full-screen flag
// the game reads, the view's state and the window's size all follow.
void Shell_WindowManagerFullScreen(bool on);

void Shell_HideMouseCursor();
void Shell_ShowMouseCursor();
// Hides the cursor when the window cursor is none (-1); else leaves it.
void Shell_ApplyCursorRule();
void Shell_MouseEntered();
void Shell_MouseExited();
void Shell_UpdateMousePos();

// Focus lost sets the system-pause request; focus gained clears it.
void Shell_FocusChanged(bool focused);

// The game's name (null: the program's name) for the title and about text.
void Shell_PropagateGameName(const char* name);
void Shell_PropagateCopyright(const char* text);
// The about text (there is no about panel: it is written to the log).
std::string Shell_AboutText();
void Shell_ShowAboutWindow();

// The window is shown (1 at start; window_get_visible answers it). The mouse
// event phase does nothing while it is 0.
extern uint8_t g_bWindowVisible;
