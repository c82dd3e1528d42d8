// A texture-page entry as it lies in the game data file: where a frame's
// trimmed image sits on a texture sheet and inside its frame (eleven signed
// 16-bit little-endian fields, 22 bytes). The page index holds the sheet
// index in the file and a texture id once the sheets are loaded.
#pragma once
#include <cstdint>

struct ZoTPageEntry {
    int16_t x, y;                  // source rectangle on the sheet
    int16_t w, h;
    int16_t xOffset, yOffset;      // target rectangle inside the frame
    int16_t cropWidth, cropHeight;
    int16_t ow, oh;                // untrimmed frame size
    int16_t tp;                    // page index
};
static_assert(sizeof(ZoTPageEntry) == 22, "page entries are read in place");
