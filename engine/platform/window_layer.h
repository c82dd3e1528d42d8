// The window layer below the window built-ins: caption and notice texts,
// size, position, centring, the pointer, the screens and the wanted
// full-screen state, over the shell's window (`g_ShellView`, SDL in sdl/)
// and its options (window_options.h). Without a window every call does
// nothing and the queries answer 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct WindowLayerState {
    int32_t gameWidth = 800, gameHeight = 480;      // the game window size
    int32_t platformWidth = 640, platformHeight = 480;
    bool fullScreen = false;   // wanted; applied at the next display reset
};
extern WindowLayerState g_WindowLayer;

// Copies a text without its quotes: a leading double quote is skipped and
// then a trailing one dropped, when there is one. The copy is cut to fit
// `size` bytes (with its terminator); answers its length.
size_t CopyWithoutQuotes(const char* source, char* destination, size_t size);

// The window's title (the game name) and the about notice, without quotes.
void Window_SetGameName(const char* text);
void Window_SetNoticeText(const char* text);
// The "Create Window" step: size, then the window options.
void Window_Create(int32_t width, int32_t height);
void Window_ApplyOptions();
void Window_HideCursor();
void Window_ShowCursor();
// Game and platform window size; nothing when the size is already the
// platform size. Read back from the window where there is one.
void Window_SetSize(int32_t width, int32_t height);
// Top-down desktop coordinates; nothing while full screen is wanted.
void Window_SetPosition(int32_t x, int32_t y);
void Window_Center();
int32_t Window_GetX();
int32_t Window_GetY();
// Moves the pointer to window pixels (x, y).
void Window_SetMousePos(int32_t x, int32_t y);
// Per screen: the visible part of the rectangle (x1, y1)..(x2, y2) on it
// (all 0 when none), then the screen's left, top, right and bottom.
int32_t Window_GetVisibleRects(std::vector<double>& out, double x1, double y1, double x2, double y2);
// Brings the window's full-screen state to the wanted one.
void Window_SyncFullscreen();
bool Platform_DeleteFile(const char* path);
