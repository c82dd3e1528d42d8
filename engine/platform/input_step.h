// The input calls of the game step: the start-of-step latch, the keyboard and
// mouse event phases, the virtual keys and the pad restart.
#pragma once

// Once per step: clears the latched edges, then latches the live input.
void IO_Update();
// Copies the live half of the input state into the latched half and clears
// the live edge flags.
void IO_LatchPlatformInput();
void IO_KeyboardEvents();
void IO_MouseEvents();
void IO_DrawVirtualKeys();
void IO_ClearVirtualButtons();
// Reports every connected pad again (game restart).
void GamePadRestart();
// Shows or hides the window's cursor.
void Platform_ShowCursor(bool show);
