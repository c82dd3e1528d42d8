// The audio calls of the main loop and of the game end.
#include "audio/audio_frame.h"

#include "audio/audio_engine.h"
#include "audio/legacy_sound.h"

void Sound_Update() { Sound_Tick(); }

void Audio_StopAll() { Audio_StopAll(true); }
