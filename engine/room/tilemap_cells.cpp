// Tilemap cells: resizing, new cell blocks, the cell under a room pixel and
// the animation frame.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "assets/background_table.h"
#include "base/memory_manager.h"
#include "room/layer_types.h"
#include "room/room.h"
#include "room/tilemap_draw.h"

// Keeps the cells that fit, from the top left corner, and raises sizes below 1 to 1. If memory
// runs out, the old grid stays complete.
void CTilemapElement::SetSize(int32_t width, int32_t height) {
    // Returning here also leaves cells shared with the game data shared.
    if (width == m_mapWidth && height == m_mapHeight) return;
    const int32_t w = std::max(1, width), h = std::max(1, height);
    // Cleared memory makes the added cells word 0, which draws nothing.
    auto* cells = static_cast<uint32_t*>(MemAllocClear(static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4u));
    if (cells == nullptr) return;
    if (m_pTiles != nullptr) {
        // From 4 x 3 to 6 x 2, two rows of four cells are copied; row 1 is read from word 4 and
        // written to word 6, since each grid has its own row length.
        const int32_t rows = std::min(h, m_mapHeight), columns = std::min(w, m_mapWidth);
        for (int32_t r = 0; r < rows; ++r)
            if (columns > 0)
                std::memcpy(cells + static_cast<int64_t>(r) * w, m_pTiles + static_cast<int64_t>(r) * m_mapWidth,
                            static_cast<size_t>(columns) * 4u);
    }
    // Only after the copy, which still reads the old block. Cells inside the game data must not go
    // to MemFree.
    if (m_ownsTiles && !IsPointerInGameData(m_pTiles)) MemFree(m_pTiles);
    m_pTiles = cells;
    m_ownsTiles = 1;
    m_mapWidth = w;
    m_mapHeight = h;
}

// Gives the map an empty grid without keeping old cells. Negative sizes and failed allocations
// return false and change nothing.
bool Tilemap_AllocateCells(CTilemapElement* tilemap, int32_t width, int32_t height) {
    if (tilemap == nullptr || width < 0 || height < 0) return false;
    uint32_t* cells = nullptr;
    const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (count > 0) {
        cells = static_cast<uint32_t*>(MemAllocClear(count * 4u));
        if (cells == nullptr) return false;
    }
    if (tilemap->m_ownsTiles && !IsPointerInGameData(tilemap->m_pTiles)) MemFree(tilemap->m_pTiles);
    tilemap->m_pTiles = cells;
    tilemap->m_ownsTiles = cells != nullptr ? 1 : 0;
    // If either side is 0 both are stored as 0, so 5 x 0 becomes 0 x 0 with no cells.
    tilemap->m_mapWidth = count > 0 ? width : 0;
    tilemap->m_mapHeight = count > 0 ? height : 0;
    return true;
}

// On false, cx and cy are not written.
bool Tilemap_CellAtPixel(const CTilemapElement* tilemap, float px, float py, int32_t* cx, int32_t* cy) {
    if (tilemap == nullptr || tilemap->m_pLayer == nullptr) return false;
    const CBackground* set = Background_Data(tilemap->m_tileset);
    if (set == nullptr || set->m_tileWidth < 1 || set->m_tileHeight < 1) return false;
    const CLayer* layer = tilemap->m_pLayer;
    // Turns the room position into one relative to the map's top left corner, which is the map's
    // own position plus the layer's offset.
    const float rx = px - tilemap->m_x - layer->m_xoffset, ry = py - tilemap->m_y - layer->m_yoffset;
    const auto wide = static_cast<float>(static_cast<int64_t>(tilemap->m_mapWidth) * set->m_tileWidth);
    const auto high = static_cast<float>(static_cast<int64_t>(tilemap->m_mapHeight) * set->m_tileHeight);
    // The negated tests also reject NaN. The far edges lie outside: ten columns of 16 pixels end
    // before 160.
    if (!(rx >= 0.0f) || ry >= high || rx >= wide || !(ry >= 0.0f)) return false;
    const float iw = 1.0f / static_cast<float>(set->m_tileWidth), ih = 1.0f / static_cast<float>(set->m_tileHeight);
    *cx = static_cast<int32_t>(std::floor(rx * iw));
    *cy = static_cast<int32_t>(std::floor(ry * ih));
    return true;
}

// A pixel off the map still fails and is not moved to the edge. The clamp only catches a cell
// number that rounding in the division has pushed past the last one.
bool Tilemap_CellAtPixelClamped(const CTilemapElement* tilemap, float px, float py, int32_t* cx, int32_t* cy) {
    if (!Tilemap_CellAtPixel(tilemap, px, py, cx, cy)) return false;
    *cx = std::clamp(*cx, 0, std::max(0, tilemap->m_mapWidth - 1));
    *cy = std::clamp(*cy, 0, std::max(0, tilemap->m_mapHeight - 1));
    return true;
}

float Tilemap_NextFrame(float frame, const CBackground* tileSet, double fps) {
    // Tile sets without frames or frame time (or a game without a frame
    // rate) do not animate: the advance would divide by zero.
    if (tileSet == nullptr || tileSet->m_tileFrameCount < 1 || tileSet->m_tileFrameTime <= 0 || !(fps > 0.0))
        return frame;
    // A frame time of 100000 at 50 fps advances 1000000 / (100000 * 50) = 0.2 frames per call.
    // With 4 frames, 3.9 becomes 4.1 and wraps to about 0.1.
    const double next = frame + 1000000.0 / (static_cast<double>(tileSet->m_tileFrameTime) * fps);
    return std::fmod(static_cast<float>(next), static_cast<float>(tileSet->m_tileFrameCount));
}
