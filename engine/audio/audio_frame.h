// The audio calls of the main loop and the game end. Until the subsystem is
// built, null/audio_frame.cpp stands in.
#pragma once

// Once per frame (nothing while audio is off).
void Sound_Update();
// Stops every playing sound (game end).
void Audio_StopAll();
