// Least stand-ins for the audio calls of the main loop and the game end.
//
#pragma once

// Once per frame (nothing while audio is off).
void Sound_Update();
// Stops every playing sound (game end).
void Audio_StopAll();
