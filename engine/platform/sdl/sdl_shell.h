// The SDL2 back end of the shell: a window with a compatibility GL context as
// the view, SDL's event pump feeding the view's input rules and the shell's
// close, focus and cursor rules. No SDL type appears here.
#pragma once
#include <cstdint>

// Fills g_ShellView with the SDL window and view.
void ShellSDL_Install();
// The SDL window and GL context (null before the window exists).
void* ShellSDL_Window();
void* ShellSDL_Context();
// The window's size and its drawable's as last measured (at the first frame
// after the window was made, after a size or full-screen request or a window
// event): what the window system reports, not the size asked for. False
// before the first measure.
bool ShellSDL_MeasuredSizes(int32_t* windowW, int32_t* windowH, int32_t* drawableW, int32_t* drawableH);
// A window event came (moved, resized, shown...): the next frame measures
// the window again.
void ShellSDL_WindowChanged();
// The window's size changed or its contents were lost (shown, exposed,
// restored): the picture it shows is drawn again (the held splash).
void ShellSDL_WindowNeedsRedraw();
// How many frames so far waited for a window manager to carry out a size or
// full-screen request (a request that changes no size waits for nothing).
int32_t ShellSDL_ResizeWaits();
// How many frames other than the splash's have been swapped into the window.
int32_t ShellSDL_GameFramesShown();
// Pumps and handles every pending SDL event.
void ShellSDL_PumpEvents();
// Pushes a key event (engine key code) onto SDL's queue: the input replay.
void ShellSDL_QueueKey(int32_t key, bool down);
// A replayed pointer event (see ShellView::queueMouse) pushed as SDL's own.
void ShellSDL_QueueMouse(int32_t x, int32_t y, int32_t button, bool down);
// Reads the pointer outside the event stream into the view.
void ShellSDL_ReadMousePosition();
// Forgets key presses still waiting for their text (a new window).
void ShellSDL_ResetTyping();
// Handles one SDL event (an SDL_Event*).
void ShellSDL_HandleEvent(const void* event);
// Fills g_GamepadFeed with SDL's game controllers (works without a window).
void ShellSDL_InstallGamepads();
// Fills g_DialogPresenter with SDL message boxes (message, question, error
// window) and the engine's text-entry box (text entry, login).
void ShellSDL_InstallDialogs();
// Sanitizer builds: keeps the libraries loaded with the GL context (the
// driver) mapped to the end, so that the leak check can name them (and the
// suppressions leave the driver's allocations out). Does nothing otherwise.
void ShellSDL_KeepGLDriverLoaded();
// Opens every library loaded now once more (never closed), so unloads that
// follow leave them mapped; `neverUnload` also marks them never to go.
void ShellSDL_KeepLoadedLibraries(bool neverUnload);
