// The engine key code of each SDL scancode (the physical key), before the
// remap table; 0 for keys the engine has no code for. Modifier keys are not
// in the table: they go through the view's modifier rules.
#pragma once
#include <cstdint>

int32_t ShellSDL_KeyForScancode(int32_t scancode);
// The scancode of an engine key code (the first in the table; shift,
// control and alt by their left keys); SDL_SCANCODE_UNKNOWN (0) for none.
int32_t ShellSDL_ScancodeForKey(int32_t key);
