// Weak stand-ins for the per-frame sound update and the stop at game end.
#include "audio/audio_frame.h"

__attribute__((weak)) void Sound_Update() {}
__attribute__((weak)) void Audio_StopAll() {}
