// The script object library's "resource" object, built from the game's
// resource tables after the last chunk of the game data file.
#pragma once

// Builds it when the game data enables script objects (else nothing).
void Runner_CreateResourceObject();
