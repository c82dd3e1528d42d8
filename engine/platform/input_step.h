// The input calls of the game step: the start-of-step latch, the virtual
// keys and the pad restart. The keyboard and mouse event phases that read
// the latched state live with the game step (runner/step/input_events.h).
#pragma once

// Once per step: clears the latched edges, then latches the live input.
void IO_Update();
// Copies the live half of the input state into the latched half and clears
// the live edge flags.
void IO_LatchPlatformInput();
// Draws the visible virtual buttons over the picture (after the game step)
// through g_VirtualKeyDrawHook, which the drawing side fills; nothing until then.
void IO_DrawVirtualKeys();
extern void (*g_VirtualKeyDrawHook)();
// Room end: every virtual button is gone (virtual_buttons.h).
void IO_ClearVirtualButtons();
// Reports every connected pad again (game restart).
void GamePadRestart();
// Shows or hides the window's cursor.
void Platform_ShowCursor(bool show);
