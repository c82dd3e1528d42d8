// Least stand-ins for the audio calls of the main loop and the game end.
// Weak: the audio layer's definitions replace them.
#pragma once

// Once per frame (nothing while audio is off).
void Sound_Update();
// Stops every playing sound (game end).
void Audio_StopAll();
