// Stand-ins for the per-frame sound update and the stop at game end.
#include "audio/audio_frame.h"

void Sound_Update() {}
void Audio_StopAll() {}
