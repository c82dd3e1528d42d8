// The engine key code of each SDL scancode (the physical key), before the
// remap table; 0 for keys the engine has no code for. Modifier keys are not
// in the table: they go through the view's modifier rules.
#pragma once
#include <cstdint>

int32_t ShellSDL_KeyForScancode(int32_t scancode);
