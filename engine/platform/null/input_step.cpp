// Stand-ins for the input calls of the game step.
#include "platform/input_step.h"

void IO_Update() {}
void IO_KeyboardEvents() {}
void IO_MouseEvents() {}
void IO_DrawVirtualKeys() {}
void IO_ClearVirtualButtons() {}
void GamePadRestart() {}
void Platform_ShowCursor(bool /*show*/) {}
