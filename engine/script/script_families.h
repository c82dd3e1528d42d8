// Hands the script runtime's built-in families to the runner's registration
// order: math (with strings and arrays) under "Math" and the Windows 8 stubs
// under "Zoko".
#pragma once

// Called once by the runner's start-up, before InitLWLFunctions.
void Script_AddBuiltinFamilies();
