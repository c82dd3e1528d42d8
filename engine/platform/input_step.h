// The input calls of the game step: the start-of-step latch, the keyboard and
// mouse event phases, the virtual keys and the pad restart. Until the subsystem
// is built, null/input_step.cpp stands in.
#pragma once

void IO_Update();
void IO_KeyboardEvents();
void IO_MouseEvents();
void IO_DrawVirtualKeys();
void IO_ClearVirtualButtons();
// Reports every connected pad again (game restart).
void GamePadRestart();
// Shows or hides the window's cursor.
void Platform_ShowCursor(bool show);
