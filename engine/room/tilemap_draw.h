// Tilemaps: the tile word, the drawing of a whole tilemap and of one tile
// from a tile set, the tile set's texture geometry, the cell under a room
// pixel, resizing and the per-step animation frame.
#pragma once
#include <cstdint>

class CBackground;
struct CLayer;
struct CTilemapElement;
struct GPUTexture;
struct ZoTPageEntry;

// Bits of a tile word.
constexpr uint32_t kTileIndexMask = 0x0007FFFFu;
constexpr uint32_t kTileMirror = 0x10000000u;
constexpr uint32_t kTileFlip = 0x20000000u;
constexpr uint32_t kTileRotate = 0x40000000u;

// Where a tile set's tiles lie on its texture. Simple: an untrimmed image,
// drawn straight into the batch; otherwise a trimmed page entry drawn tile by
// tile through the general texture drawing (entry set).
struct TileSetDrawInfo {
    GPUTexture* texture = nullptr;
    ZoTPageEntry* entry = nullptr;
    float uStart = 0, vStart = 0, tileU = 0, tileV = 0, uStep = 0, vStep = 0;
    float xScale = 1, yScale = 1;
    bool simple = false;
};
// False (nothing can be drawn) when the image names no texture.
bool TileSet_GetDrawInfo(const CBackground* tileSet, TileSetDrawInfo* out);

// Draws every non-empty visible cell. With a layer the origin is the layer's
// offset plus the tilemap's position and z the current 2-D depth; without,
// the origin is (x, y) and z the given depth. rect: left, top, right, bottom.
void Tilemap_Draw(const int32_t rect[4], const CLayer* layer, const CTilemapElement* tilemap, float x, float y,
                  float depth);
// One tile word with its top-left at (x, y).
void Tile_Draw(const int32_t rect[4], const CBackground* tileSet, uint32_t tile, int32_t frame, float x, float y,
               float depth);

// The cell under a room pixel (tilemaps on a layer only): false when the
// pixel lies outside. Unclamped: the column and row as computed; clamped:
// limited to the grid.
bool Tilemap_CellAtPixel(const CTilemapElement* tilemap, float px, float py, int32_t* cx, int32_t* cy);
bool Tilemap_CellAtPixelClamped(const CTilemapElement* tilemap, float px, float py, int32_t* cx, int32_t* cy);

// Zeroed cells of a new tilemap (layer_tilemap_create): a negative size is
// refused (false, nothing changed); 0 x 0 gives no cells.
bool Tilemap_AllocateCells(CTilemapElement* tilemap, int32_t width, int32_t height);

// The animation frame after one step at fps frames per second; a tile set
// without frames, with a frame time of 0 or a missing tile set leaves it.
float Tilemap_NextFrame(float frame, const CBackground* tileSet, double fps);
