// The view's raw input rules: key, modifier, text, mouse and wheel messages
// written into the live half of the input state. The back end translates its
// own events into these calls (keys already through its key table; the remap
// table is applied here).
#pragma once
#include <cstdint>

// A key went down; answers true when it was not down before (a new press,
// which may add a character). Keys outside 0..255 after the remap change nothing.
bool View_KeyDown(int32_t tableKey);
void View_KeyUp(int32_t tableKey);

enum ViewModifier : int32_t { kViewShift = 0, kViewControl = 1, kViewOption = 2, kViewCommand = 3 };
// One side (left or right) of a modifier went down or up. The generic code
// (16, 17, 18; none for command) stays down while either side is held.
void View_ModifierKey(ViewModifier modifier, bool right, bool down);

// Adds one typed character to the live text: below 32 or above 255 only
// clears the last character; 127 (delete) removes the last character of a
// non-empty text; the text restarts from its last character at 1023.
void View_AppendToIOString(int32_t c);

// keyboard_key_press / keyboard_key_release: no character is added.
void View_FakeKeyDown(int32_t key);
void View_FakeKeyUp(int32_t key);
// Clears every live key, press and release.
void View_ClearKeys();

// The pointer at (x, y) in a view of w x h (y down), in back-buffer pixels of
// W x H.
void View_UpdateMousePos(double x, double y, double w, double h, int32_t W, int32_t H);
// Button 1 (left) or 2 (right); a left button with control held counts as right.
void View_MouseButton(int32_t button, bool down, bool control);
// Vertical scroll: above 0 up, below 0 down, 0 nothing.
void View_ScrollWheel(double deltaY);
// Once per pass: hands the pointer to click record 0.
void View_UpdateEvents();
// Resets the view's own input memory (modifier sides, new-press flag).
void View_ResetInput();
