// Registration of the platform's built-in families: the keyboard and mouse
// rows of "Interaction" and the "Gamepad" family (whose registration also
// fills the mapping database and sets up the pads).
#pragma once

void InitKeyboardFunctions();
void InitMouseFunctions();
void Function_Gamepad_Init();
// Adds the three to the runner's family table.
void Platform_AddBuiltinFamilies();
