// The input, display, clock, event and error rows of the built-in variable
// table. A few of them show values of higher layers (the mouse through the
// views, the application surface, the font texture page size): those layers
// fill the hooks at start-up.
#pragma once
#include <cstdint>

struct InputVariableHooks {
    int32_t (*mouseRoomX)(int32_t device);  // the mouse in room space
    int32_t (*mouseRoomY)(int32_t device);
    const int32_t* pApplicationSurface;
    int32_t* pFontTexturePageSize;
    int32_t (*windowWidth)();  // browser_width / browser_height (0 while null)
    int32_t (*windowHeight)();
};
extern InputVariableHooks g_InputVariableHooks;

void GlobalBuiltins_RegisterInputRows();
void GlobalBuiltins_RegisterPlatformRows();
