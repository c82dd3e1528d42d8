// Registration of the room folder's resource built-ins: room editing, the
// current room's legacy tiles, and the asset lookups by name.
#pragma once
#include <cstdint>

void InitRoomResourceFunctions();
void InitTileFunctions();
void InitAssetLookupFunctions();

// The kind code of the first table holding the name (object 0, sprite 1,
// sound 2, room 3, background 4, path 5, script 6, font 7, timeline 8,
// shader 10; searched objects, sprites, sounds, backgrounds, paths, fonts,
// timelines, scripts, rooms, shaders); -1 when none holds it.
int32_t Asset_GetType(const char* name);
