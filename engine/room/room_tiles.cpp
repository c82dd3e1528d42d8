// Legacy tiles: a data room's tile placement records, and the current room's
// tiles with their id lookup, depth sort and the operations on all tiles of
// one depth.
#include <cstring>
#include <utility>

#include "base/memory_manager.h"
#include "room/room.h"
#include "room/room_table.h"

namespace room_tiles_detail {

// Placement records and live tiles draw their ids from this one counter, so AddTile and AppendTile
// do not hand out the same id unless the counter is set back or wraps. With the counter at 41, 42
// is stored and returned. Both callers allocate first, so a failed allocation uses up no id.
int32_t NextTileId() {
    const uint32_t id = Room_GetLastTileId() + 1;
    Room_SetLastTileId(id);
    return static_cast<int32_t>(id);
}

// The tile's rectangle, corners ordered per axis so negative scales work.
bool Contains(const LegacyTile& t, float x, float y, float& cx, float& cy) {
    float x1 = t.x, x2 = t.x + static_cast<float>(t.w) * t.xscale;
    float y1 = t.y, y2 = t.y + static_cast<float>(t.h) * t.yscale;
    // With x = 100, w = 16 and xscale = -1 the edges arrive as 100 and 84; unswapped, no point
    // could pass the test below.
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    cx = (x1 + x2) * 0.5f;
    cy = (y1 + y2) * 0.5f;
    // Left and top edges belong to the tile, right and bottom ones do not, so a point on the seam
    // of two abutting tiles is in just one of them.
    return x1 <= x && x < x2 && y1 <= y && y < y2;
}

// Exact match without tolerance, written as neither less nor greater.
bool AtDepth(const LegacyTile& t, float depth) { return !(depth < t.depth) && !(depth > t.depth); }

}  // namespace room_tiles_detail

using namespace room_tiles_detail;

// Adds to the room's placement records, not to the live tiles in m_pTiles. The list grows by
// exactly one record per call, and a failed allocation returns -1 with the list unchanged.
int32_t CRoom::AddTile(int32_t background, int32_t left, int32_t top, int32_t width, int32_t height, int32_t x,
                       int32_t y, int32_t depth, uint32_t colour, float xscale, float yscale) {
    RoomRecordList<RoomTile>& records = TileRecords();
    const int32_t count = records.m_count;
    auto* items = static_cast<RoomTile*>(MemAlloc(sizeof(RoomTile) * static_cast<uint64_t>(count + 1)));
    if (items == nullptr) return -1;
    if (count > 0 && records.m_pItems != nullptr)
        std::memcpy(items, records.m_pItems, sizeof(RoomTile) * static_cast<size_t>(count));
    RoomTile& t = items[count];
    // The new block is raw memory, so this gives the fields not set below their defaults.
    t = RoomTile();
    t.id = NextTileId();
    t.background = background;
    t.left = left;
    t.top = top;
    t.width = width;
    t.height = height;
    t.x = x;
    t.y = y;
    t.depth = depth;
    t.colour = colour;
    t.scaleX = xscale;
    t.scaleY = yscale;
    MemFree(records.m_pItems);
    records.m_pItems = items;
    records.m_count = count + 1;
    m_hasTileRecords = 1;
    return t.id;
}

void CRoom::ClearTileRecords() {
    RoomRecordList<RoomTile>& records = TileRecords();
    MemFree(records.m_pItems);
    records.m_pItems = nullptr;
    records.m_count = 0;
}

// Copies the tile but replaces its id, and returns the index, not the id. Growth goes in steps of
// 10 and can move the array, so pointers into m_pTiles do not outlast a call.
int32_t CRoom::AppendTile(const LegacyTile& tile) {
    if (m_tileCount >= m_tileCapacity) {
        const int32_t capacity = m_tileCount + 10;
        auto* grown = static_cast<LegacyTile*>(MemReAlloc(m_pTiles, sizeof(LegacyTile) * static_cast<uint64_t>(capacity)));
        if (grown == nullptr) return -1;
        m_pTiles = grown;
        m_tileCapacity = capacity;
    }
    const int32_t index = m_tileCount++;
    m_pTiles[index] = tile;
    m_pTiles[index].id = NextTileId();
    // A lookup of the new tile's id right after this is answered without a scan.
    m_lastTileIndex = index;
    return index;
}

// Tries the last hit before scanning. Sorting and deleting move tiles without updating
// m_lastTileIndex, so the remembered index counts only if it is in range and its id still matches.
int32_t CRoom::FindTileIndex(int32_t id) {
    if (m_lastTileIndex >= 0 && m_lastTileIndex < m_tileCount && m_pTiles[m_lastTileIndex].id == id)
        return m_lastTileIndex;
    for (int32_t k = 0; k < m_tileCount; ++k) {
        if (m_pTiles[k].id == id) {
            m_lastTileIndex = k;
            return k;
        }
    }
    return -1;
}

void CRoom::DeleteTile(int32_t index) {
    if (index < 0 || index >= m_tileCount) return;
    // Closes the gap and keeps the order: deleting index 1 of 5 moves three tiles down, so indexes
    // above the deleted one change.
    std::memmove(&m_pTiles[index], &m_pTiles[index + 1], sizeof(LegacyTile) * static_cast<size_t>(m_tileCount - index - 1));
    if (--m_tileCount == 0) {
        MemFree(m_pTiles);
        m_pTiles = nullptr;
        // not used
        m_tileCapacity = 0;
    }
}

// Puts the greatest depth first: 0, 100, 50 becomes 100, 50, 0. The strict comparison keeps tiles
// of equal depth in their existing order, and an already sorted array costs one pass.
void CRoom::SortTilesByDepth() {
    bool sorted = true;
    for (int32_t k = 1; k < m_tileCount && sorted; ++k) sorted = !(m_pTiles[k].depth > m_pTiles[k - 1].depth);
    if (sorted) return;
    for (int32_t k = 1; k < m_tileCount; ++k) {
        for (int32_t j = k; j > 0 && m_pTiles[j - 1].depth < m_pTiles[j].depth; --j)
            std::swap(m_pTiles[j - 1], m_pTiles[j]);
    }
}

void CRoom::HideTileLayer(float depth) {
    for (int32_t k = 0; k < m_tileCount; ++k)
        if (AtDepth(m_pTiles[k], depth)) m_pTiles[k].visible = 0;
}

void CRoom::ShowTileLayer(float depth) {
    for (int32_t k = 0; k < m_tileCount; ++k)
        if (AtDepth(m_pTiles[k], depth)) m_pTiles[k].visible = 1;
}

void CRoom::ShiftTileLayer(float depth, float dx, float dy) {
    for (int32_t k = 0; k < m_tileCount; ++k) {
        if (!AtDepth(m_pTiles[k], depth)) continue;
        m_pTiles[k].x += dx;
        m_pTiles[k].y += dy;
    }
}

// Tiles that were already at newDepth can no longer be told apart from the moved ones. The array
// is not sorted again here.
void CRoom::SetTileLayerDepth(float depth, float newDepth) {
    for (int32_t k = 0; k < m_tileCount; ++k)
        if (AtDepth(m_pTiles[k], depth)) m_pTiles[k].depth = newDepth;
}

int32_t CRoom::FindTileInLayer(float depth, float x, float y) {
    int32_t found = -1;
    float best = 0.0f;
    for (int32_t k = 0; k < m_tileCount; ++k) {
        float cx = 0.0f, cy = 0.0f;
        if (!AtDepth(m_pTiles[k], depth) || !Contains(m_pTiles[k], x, y, cx, cy)) continue;
        const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        // Of overlapping tiles the one whose centre is nearest wins, and the lower index on a tie.
        // Squared distances compare the same way, so no root is needed.
        if (found == -1 || d < best) {
            found = k;
            best = d;
        }
    }
    return found;
}

namespace room_tiles_detail {

// Packs the tiles that the test keeps; frees the array when none is left.
template <typename Drop>
void Pack(CRoom* room, Drop drop) {
    // kept never passes k, so compacting in place overwrites only tiles already tested, and the
    // survivors keep their order.
    int32_t kept = 0;
    for (int32_t k = 0; k < room->m_tileCount; ++k)
        if (!drop(room->m_pTiles[k])) room->m_pTiles[kept++] = room->m_pTiles[k];
    room->m_tileCount = kept;
    if (kept == 0) {
        MemFree(room->m_pTiles);
        room->m_pTiles = nullptr;
        room->m_tileCapacity = 0;
    }
}

}  // namespace room_tiles_detail

void CRoom::DeleteTileLayer(float depth) {
    Pack(this, [depth](const LegacyTile& t) { return AtDepth(t, depth); });
}

// Removes every tile of the depth that covers the point, where FindTileInLayer picks one.
void CRoom::DeleteTileLayerAt(float depth, float x, float y) {
    Pack(this, [depth, x, y](const LegacyTile& t) {
        float cx = 0.0f, cy = 0.0f;
        return AtDepth(t, depth) && Contains(t, x, y, cx, cy);
    });
}

// Capacity goes to 0 with the array, so the next AppendTile allocates a new block.
void CRoom::ClearTiles() {
    MemFree(m_pTiles);
    m_pTiles = nullptr;
    m_tileCount = 0;
    m_tileCapacity = 0;
    m_lastTileIndex = -1;
}
