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

// Entries are used in place, through pointers into the loaded file (whose
// start is aligned), so an entry must start on an even offset for its 16-bit
// fields: every reader refuses one at an odd offset, with the record and the
// field that name it. The writer aligns every chunk and every entry.
constexpr bool PageEntry_OffsetAligned(uint64_t offset) { return offset % alignof(ZoTPageEntry) == 0; }
