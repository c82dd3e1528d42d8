// What the X server says of an SDL window, for the SDL back end only: SDL
// answers the window size it last asked for, which is wrong whenever the
// window manager has not carried the request out (none running, a request
// refused or carried out late).
#pragma once
#include <cstdint>

// The window's size as the X server has it; false when the window is not an
// X11 one (another video driver) or the server could not be asked.
bool ShellX11_WindowSize(void* sdlWindow, int32_t* width, int32_t* height);
// The window's inside on its screen (its corner in root coordinates) and its
// size; false as above.
bool ShellX11_WindowPlace(void* sdlWindow, int32_t* x, int32_t* y, int32_t* width, int32_t* height);
// The window manager that runs on the window's screen, as the window that
// holds the screen's manager selection (WM_S0); 0 when none holds it (none
// runs, or one that takes no selection) or the server cannot be asked.
uint32_t ShellX11_WindowManager(void* sdlWindow);
// The pointer's place on the window's screen; false as above.
bool ShellX11_Pointer(void* sdlWindow, int32_t* x, int32_t* y);
// Puts the pointer at a place of the window's screen; false as above.
bool ShellX11_WarpPointer(void* sdlWindow, int32_t x, int32_t y);
// Whether the window manager holds the window in full screen (its
// _NET_WM_STATE names _NET_WM_STATE_FULLSCREEN); false as above.
bool ShellX11_FullScreenState(void* sdlWindow, bool* on);
// Whether a window manager runs on the window's screen that carries out
// full-screen requests (the root's _NET_SUPPORTED names
// _NET_WM_STATE_FULLSCREEN); false as above.
bool ShellX11_WindowManagerFullScreen(void* sdlWindow);
// Makes a picture of the window's size (RGBA, rows top down) the window's
// background, which the X server shows wherever nothing has been drawn: from
// the moment the window is mapped, and wherever it is resized (a shown
// window is painted with it at once with `paintNow`). False where it could
// not be set.
bool ShellX11_SetBackgroundPicture(void* sdlWindow, const uint8_t* rgba, int32_t width, int32_t height,
                                   bool paintNow);
// No background again: what is drawn stays until the next drawing.
void ShellX11_ClearBackgroundPicture(void* sdlWindow);
// Maps the window and waits up to `waitMs` until the server shows it: 1 once
// it is shown, 0 when it still is not (a window manager that has not mapped
// it), -1 when the window is not an X11 one.
int32_t ShellX11_MapAndWait(void* sdlWindow, uint32_t waitMs);
// Forgets what was learnt of the window: call before destroying it.
void ShellX11_ForgetWindow();
