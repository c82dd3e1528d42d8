// The sound table's resource built-ins (existence, names, kind and preload,
// add, replace, delete, discard and restore).
#pragma once

void InitSoundResourceFunctions();
