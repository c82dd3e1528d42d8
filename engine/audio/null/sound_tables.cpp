// Least stand-in for the sound tables' name lookups: no sounds yet.
#include "audio/sound_tables.h"

int32_t Sound_Find(const char* /*name*/) { return -1; }
int32_t Audio_Find(const char* /*name*/) { return -1; }
