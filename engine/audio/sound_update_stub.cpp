// Weak stand-ins for the per-frame sound update and the stop at game end.
#include "audio/sound_update_stub.h"

__attribute__((weak)) void Sound_Update() {}
__attribute__((weak)) void Audio_StopAll() {}
