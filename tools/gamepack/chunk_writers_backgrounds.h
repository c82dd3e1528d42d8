// Writer of the BGND chunk: the inverse of the background reader.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gamepack/writer.h"

namespace gamepack {

struct BackgroundSource {
    std::string name;
    bool transparent = false, smooth = false, preload = false;
    int32_t page = -1;   // texture-page entry index, -1: none
    // Layer-era data only: the entry's version word; 2 or more carries the
    // tile-set fields and the tile data.
    uint32_t version = 2;
    int32_t tileWidth = 0, tileHeight = 0;
    int32_t borderX = 0, borderY = 0;
    int32_t columns = 0;
    int32_t frameCount = 0;   // animation frames per tile
    int32_t tileCount = 0;
    int64_t frameTime = 0;    // microseconds per animation frame
    // frameCount cell numbers per tile, tile after tile.
    std::vector<uint32_t> tiles;
};

// BGND: count, entry offsets (0 for an empty slot), the entries. Page
// entries point into `pages` (a TPAG chunk of the same writer holding
// `pageCount` entries).
void WriteBackgrounds(GameFileWriter& w, const std::vector<std::optional<BackgroundSource>>& backgrounds,
                      const ChunkBuilder& pages, uint32_t pageCount, bool layerEra);

}  // namespace gamepack
