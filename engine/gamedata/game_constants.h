// The constants a game brings: the built-in families its format asks for and
// the constants named in its options chunk.
#pragma once

// Registers the built-in constants (reads the new-format and Steam flags).
void Constant_InitBuiltIn();
// Adds the game's constants of the options chunk; false at the first invalid name.
bool Code_Constant_Prepare();
