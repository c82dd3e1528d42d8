// Weak stand-ins for the input calls of the game step.
#include "platform/input_step.h"

__attribute__((weak)) void IO_Update() {}
__attribute__((weak)) void IO_KeyboardEvents() {}
__attribute__((weak)) void IO_MouseEvents() {}
__attribute__((weak)) void IO_DrawVirtualKeys() {}
__attribute__((weak)) void IO_ClearVirtualButtons() {}
__attribute__((weak)) void GamePadRestart() {}
__attribute__((weak)) void Platform_ShowCursor(bool /*show*/) {}
