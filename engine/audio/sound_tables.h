// The sound tables' name lookups. Until the subsystem is built,
// null/sound_tables.cpp stands in.
#pragma once
#include <cstdint>

// Index of a legacy sound or an audio sound of that name, or -1.
int32_t Sound_Find(const char* name);
int32_t Audio_Find(const char* name);
