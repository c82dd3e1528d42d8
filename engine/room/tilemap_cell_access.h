// Reading and writing tilemap cells for the tilemap built-ins: the tile-word
// changes, the effective word under the masks and the index test, and cell
// reads and writes on the grid. The tile-word bits, the cell under a pixel
// and resizing are in room/tilemap_draw.h.
#pragma once
#include <cstdint>

#include "room/tilemap_draw.h"

class CBackground;
struct CTilemapElement;

inline uint32_t TileWord_Index(uint32_t word) { return word & kTileIndexMask; }
inline uint32_t TileWord_SetIndex(uint32_t word, uint32_t index) { return (word & ~kTileIndexMask) | index; }
inline uint32_t TileWord_SetBit(uint32_t word, uint32_t bit, bool on) { return on ? (word | bit) : (word & ~bit); }

// The word as drawn and as tested: cell AND tilemap mask AND global mask.
uint32_t Tilemap_EffectiveWord(const CTilemapElement* map, uint32_t word);

// Whether the index bits of the word, after the masks, name a tile of the set.
bool Tilemap_IndexInSet(const CTilemapElement* map, const CBackground* tileset, uint32_t word);

// Whether a cell lies on the grid (a tilemap without cells has none).
bool TilemapCell_OnGrid(const CTilemapElement* map, int32_t cellX, int32_t cellY);

// The stored word of a cell on the grid (no mask applied).
uint32_t Tilemap_GetCell(const CTilemapElement* map, int32_t cellX, int32_t cellY);
// Stores the full word in a cell on the grid. Cells that the tilemap does not
// own (those read from the game data) are copied first, so the loaded file
// and the room record keep theirs.
void Tilemap_SetCell(CTilemapElement* map, int32_t cellX, int32_t cellY, uint32_t word);
// Stores the word in every cell (copying cells it does not own first).
void Tilemap_Fill(CTilemapElement* map, uint32_t word);
