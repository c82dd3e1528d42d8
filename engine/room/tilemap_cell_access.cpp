// Reading and writing tilemap cells for the tilemap built-ins.
#include "room/tilemap_cell_access.h"

#include <cstring>

#include "assets/background_table.h"
#include "base/memory_manager.h"
#include "room/layer_types.h"

namespace tilemap_cell_access_detail {

// Both sides are widened before multiplying, so a large map's count is not cut to 32 bits.
size_t CellCount(const CTilemapElement* map) {
    return static_cast<size_t>(map->m_mapWidth) * static_cast<size_t>(map->m_mapHeight);
}

// Cells read from the game data are shared with the room record and the file:
// a tilemap gets its own copy before its first write.
bool OwnCells(CTilemapElement* map) {
    // A map without cells also passes, so callers test for cells themselves.
    if (map->m_ownsTiles || map->m_pTiles == nullptr) return true;
    auto* copy = static_cast<uint32_t*>(MemAlloc(CellCount(map) * sizeof(uint32_t)));
    // The shared cells stay in place, and the callers then drop the write.
    if (copy == nullptr) return false;
    std::memcpy(copy, map->m_pTiles, CellCount(map) * sizeof(uint32_t));
    // The shared block is not freed here, because it was not the tilemap's.
    map->m_pTiles = copy;
    map->m_ownsTiles = 1;
    return true;
}

}  // namespace tilemap_cell_access_detail

using namespace tilemap_cell_access_detail;

uint32_t Tilemap_EffectiveWord(const CTilemapElement* map, uint32_t word) {
    return word & map->m_mask & g_TilemapGlobalMask;
}

bool Tilemap_IndexInSet(const CTilemapElement* map, const CBackground* tileset, uint32_t word) {
    const uint32_t index = TileWord_Index(Tilemap_EffectiveWord(map, word));
    // The count is tested first because a negative one would turn huge in the cast. A count of 4
    // accepts indexes 0 to 3.
    return tileset->m_tileCount > 0 && index < static_cast<uint32_t>(tileset->m_tileCount);
}

bool TilemapCell_OnGrid(const CTilemapElement* map, int32_t cellX, int32_t cellY) {
    return map->m_pTiles != nullptr && cellX >= 0 && cellX < map->m_mapWidth && cellY >= 0 &&
           cellY < map->m_mapHeight;
}

// Cells lie row by row: on a map 10 wide, cell (3, 2) is word 23. Nothing is checked, so callers
// need TilemapCell_OnGrid first.
uint32_t Tilemap_GetCell(const CTilemapElement* map, int32_t cellX, int32_t cellY) {
    return map->m_pTiles[static_cast<size_t>(cellY) * static_cast<size_t>(map->m_mapWidth) + cellX];
}

void Tilemap_SetCell(CTilemapElement* map, int32_t cellX, int32_t cellY, uint32_t word) {
    // The grid test comes first, so a write off the grid does not cause a copy.
    if (!TilemapCell_OnGrid(map, cellX, cellY) || !OwnCells(map)) return;
    map->m_pTiles[static_cast<size_t>(cellY) * static_cast<size_t>(map->m_mapWidth) + cellX] = word;
}

void Tilemap_Fill(CTilemapElement* map, uint32_t word) {
    if (map->m_pTiles == nullptr || !OwnCells(map)) return;
    const size_t count = CellCount(map);
    for (size_t i = 0; i < count; ++i) map->m_pTiles[i] = word;
}
