// Drawing tilemaps and single tiles from a tile set: untrimmed images write
// their quads straight into the batch (culled to the view), trimmed page
// entries go tile by tile through the general texture drawing.
#include "room/tilemap_draw.h"

#include <algorithm>
#include <cstdint>

#include "assets/background_table.h"
#include "graphics/draw_settings.h"
#include "graphics/texture_draw.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"
#include "room/layer_types.h"

namespace tilemap_draw_detail {

// The layout written straight into batch memory; its size goes to AllocVerts, so the fields must
// keep to what the batch expects.
struct TileVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// Whole quads of six vertices: 16384 / 6 gives 2730, or 16380 vertices, so a quad is never split
// between blocks.
constexpr int32_t kQuadsPerBlock = 16384 / 6;

// The number on the image of a tile word's tile at a frame; 0 draws nothing.
// Indices at or past the tile count (left by tilemap_clear, a changed tile
// set ...) draw nothing either.
uint32_t ImageTile(const CBackground* set, uint32_t word, int32_t frame) {
    const uint32_t index = word & kTileIndexMask;
    // Index 0 is the empty tile. The index is widened so that it compares correctly with the
    // signed count.
    if (index == 0 || static_cast<int64_t>(index) >= set->m_tileCount || set->m_pTileData == nullptr) return 0;
    // The frames of one tile lie next to each other: with 4 frames, tile 3 at frame 2 is entry 14.
    // The frame must already be wrapped, or a neighbouring tile's entry is read.
    return set->m_pTileData[static_cast<int64_t>(index) * set->m_tileFrameCount + frame];
}

// A frame inside 0 .. frames - 1.
int32_t WrapFrame(int32_t frame, int32_t frames) {
    // The remainder keeps the sign of the frame, so -1 of 4 gives -1 and then 3. frames must be at
    // least 1, which TileSetDrawable ensures for both callers.
    const int32_t f = frame % frames;
    return f < 0 ? f + frames : f;
}

// Positions far beyond any view are held at this distance before they are
// made integers: the cast of a NaN or of a value past the int32 range is
// undefined.
constexpr double kFarCoordinate = 1073741824.0;
int64_t ClampedCoordinate(float v) {
    const double d = static_cast<double>(v);
    if (d != d) return 0;
    // The cast cuts towards zero, so -2.5 becomes -2.
    return static_cast<int64_t>(std::clamp(d, -kFarCoordinate, kFarCoordinate));
}

// Later code divides by the tile size, the column count and the frame count, so both drawing
// functions ask this first.
bool TileSetDrawable(const CBackground* set) {
    return set != nullptr && set->m_tileWidth >= 1 && set->m_tileHeight >= 1 && set->m_tileColumns >= 1 &&
           set->m_tileFrameCount >= 1 && set->m_tileCount >= 1;
}

// Writes two triangles that share the diagonal from top right to bottom left. Only texture
// coordinates change with the word's bits; the quad stays tile width by tile height.
void WriteQuad(TileVertex* v, const TileSetDrawInfo& d, const CBackground* set, uint32_t tile, uint32_t word,
               float x0, float y0, float z) {
    const uint32_t columns = static_cast<uint32_t>(set->m_tileColumns);
    // With 8 columns, tile 10 is column 2 of row 1. A step covers the tile and the border on both
    // sides, and the start skips the first border.
    const float uL = static_cast<float>(tile % columns) * d.uStep + d.uStart;
    const float vT = static_cast<float>(tile / columns) * d.vStep + d.vStart;
    float U0 = uL, U1 = uL + d.tileU, V0 = vT, V1 = vT + d.tileV;
    if (word & kTileMirror) std::swap(U0, U1);
    if (word & kTileFlip) std::swap(V0, V1);
    float tl[2] = {U0, V0}, tr[2] = {U1, V0}, bl[2] = {U0, V1}, br[2] = {U1, V1};
    // A clockwise quarter turn: the image's top left corner lands at the top right. It comes after
    // mirror and flip, and changing that order would change tiles that combine them.
    if (word & kTileRotate) {
        tl[0] = U0, tl[1] = V1;
        tr[0] = U0, tr[1] = V0;
        bl[0] = U1, bl[1] = V1;
        br[0] = U1, br[1] = V0;
    }
    const float x1 = x0 + static_cast<float>(set->m_tileWidth), y1 = y0 + static_cast<float>(set->m_tileHeight);
    const uint32_t c = 0xFFFFFFFFu;
    v[0] = {x0, y0, z, c, tl[0], tl[1]};
    v[1] = {x1, y0, z, c, tr[0], tr[1]};
    v[2] = {x0, y1, z, c, bl[0], bl[1]};
    v[3] = {x0, y1, z, c, bl[0], bl[1]};
    v[4] = {x1, y0, z, c, tr[0], tr[1]};
    v[5] = {x1, y1, z, c, br[0], br[1]};
}

// Draws one tile as a part of the trimmed page entry, in coordinates scaled by xScale and yScale.
void DrawGeneralTile(const TileSetDrawInfo& d, const CBackground* set, uint32_t tile, uint32_t word, float x,
                     float y) {
    const float xs = d.xScale, ys = d.yScale;
    const auto TW = static_cast<float>(set->m_tileWidth), TH = static_cast<float>(set->m_tileHeight);
    const auto bx = static_cast<float>(set->m_tileBorderX), by = static_cast<float>(set->m_tileBorderY);
    const uint32_t columns = static_cast<uint32_t>(set->m_tileColumns);
    const float sx = (word & kTileMirror) ? -1.0f : 1.0f, sy = (word & kTileFlip) ? -1.0f : 1.0f;
    // Each column takes a tile plus two borders: width 16, border 2 and scale 1 put column 3 at 3
    // * 20 + 2 = 62.
    const float left = static_cast<float>(tile % columns) * (2.0f * bx * xs + TW * xs) + bx * xs;
    const float top = static_cast<float>(tile / columns) * (2.0f * by * ys + TH * ys) + by * ys;
    float dx, dy;
    const bool rotate = (word & kTileRotate) != 0;
    // Mirroring, flipping and turning happen about the drawing origin and swing the image out of
    // its cell; dx and dy bring it back. A plain mirrored tile moves right by TW, a tile that is
    // only turned moves right by TH.
    if (rotate) {
        dx = TH / 2.0f + (TH / 2.0f) * sy;
        dy = TW / 2.0f - (TW / 2.0f) * sx;
    } else {
        dx = TW / 2.0f - (TW / 2.0f) * sx;
        dy = TH / 2.0f - (TH / 2.0f) * sy;
    }
    static const uint32_t white[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    // Dividing by xs and ys undoes the page scale, so a part TW * xs wide is drawn TW wide again.
    // The angle is a quarter turn in radians.
    GR_Texture_DrawGeneralTPE(d.entry, white, left, top, TW * xs, TH * ys, x + dx, y + dy, sx / xs, sy / ys,
                              rotate ? -1.5707964f : 0.0f, 1.0f);
}

}  // namespace tilemap_draw_detail

// Prefers the set's own texture and falls back to its texture page entry. The simple flag tells
// the callers whether quads can go straight into the batch. On false, out holds only defaults.
bool TileSet_GetDrawInfo(const CBackground* set, TileSetDrawInfo* out) {
    *out = TileSetDrawInfo{};
    if (set == nullptr) return false;
    const auto bx = static_cast<float>(set->m_tileBorderX), by = static_cast<float>(set->m_tileBorderY);
    if (GR_Texture_Exists(set->m_textureId)) {
        const TextureEntry* t = GR_Texture_Entry(set->m_textureId);
        // The set's own size wins when it is positive; otherwise the texture's size is used.
        const float w = static_cast<float>(set->m_width > 0 ? set->m_width : t->width);
        const float h = static_cast<float>(set->m_height > 0 ? set->m_height : t->height);
        if (w <= 0.0f || h <= 0.0f) return false;
        out->texture = t->texture;
        out->uStart = bx / w, out->vStart = by / h;
        out->tileU = static_cast<float>(set->m_tileWidth) / w;
        out->tileV = static_cast<float>(set->m_tileHeight) / h;
        // With a width of 256, tiles of 16 and a border of 2, tileU is 16 / 256 and the step is 20
        // / 256.
        out->uStep = 2.0f * (bx / w) + out->tileU;
        out->vStep = 2.0f * (by / h) + out->tileV;
        out->simple = true;
        return true;
    }
    const ZoTPageEntry* e = set->m_pTPE;
    if (e == nullptr) return false;
    const TextureEntry* t = GR_Texture_Entry(e->tp);
    // The crop and original sizes are divisors below.
    if (t == nullptr || t->texture == nullptr || e->cropWidth == 0 || e->cropHeight == 0 || e->ow == 0 || e->oh == 0)
        return false;
    out->texture = t->texture;
    out->entry = set->m_pTPE;
    // Nothing was trimmed if the crop starts at the corner and has the full original size; only
    // then do plain steps across the image reach every tile.
    const bool untrimmed = e->xOffset == 0 && e->yOffset == 0 && e->cropWidth == e->ow && e->cropHeight == e->oh;
    if (!untrimmed) {
        // The texture coordinates stay at their defaults on this path, because DrawGeneralTile
        // works from the entry and these scales.
        out->xScale = static_cast<float>(e->w) / static_cast<float>(e->ow);
        out->yScale = static_cast<float>(e->h) / static_cast<float>(e->oh);
        return true;
    }
    // If a crop 512 wide takes 256 on the page, xScale is 0.5 and a 16 pixel tile covers 8 page
    // pixels.
    out->xScale = static_cast<float>(e->w) / static_cast<float>(e->cropWidth);
    out->yScale = static_cast<float>(e->h) / static_cast<float>(e->cropHeight);
    const float su = t->uScale, sv = t->vScale;
    out->tileU = static_cast<float>(set->m_tileWidth) * su * out->xScale;
    out->tileV = static_cast<float>(set->m_tileHeight) * sv * out->yScale;
    const float bu = bx * su * out->xScale, bv = by * sv * out->yScale;
    out->uStart = static_cast<float>(e->x) * su + bu;
    out->vStart = static_cast<float>(e->y) * sv + bv;
    out->uStep = 2.0f * bu + out->tileU;
    out->vStep = 2.0f * bv + out->tileV;
    out->simple = true;
    return true;
}

// Draws the map at its current frame. A missing map, cells or usable tile set draws nothing.
void Tilemap_Draw(const int32_t rect[4], const CLayer* layer, const CTilemapElement* map, float x, float y,
                  float depth) {
    using namespace tilemap_draw_detail;
    if (map == nullptr || map->m_pTiles == nullptr) return;
    const CBackground* set = Background_Data(map->m_tileset);
    if (!TileSetDrawable(set)) return;
    TileSetDrawInfo d;
    if (!TileSet_GetDrawInfo(set, &d)) return;
    float ox = x, oy = y, z = depth;
    // With a layer, the x, y and depth arguments give way to the map's position plus the layer's
    // offset and the current drawing depth.
    if (layer != nullptr) {
        ox = map->m_x + layer->m_xoffset;
        oy = map->m_y + layer->m_yoffset;
        z = GR_GetDepth();
    }
    // A map at no position (NaN) is nowhere to be seen.
    if (ox != ox || oy != oy) return;
    const uint32_t mask = map->m_mask & g_TilemapGlobalMask;
    const int32_t frame = WrapFrame(static_cast<int32_t>(ClampedCoordinate(map->m_frame)), set->m_tileFrameCount);
    const int32_t TW = set->m_tileWidth, TH = set->m_tileHeight, W = map->m_mapWidth, H = map->m_mapHeight;
    if (W < 1 || H < 1) return;
    if (!d.simple) {
        // This path visits the whole map and does not use rect.
        for (int32_t row = 0; row < H; ++row)
            for (int32_t col = 0; col < W; ++col) {
                const uint32_t word = map->m_pTiles[static_cast<int64_t>(row) * W + col] & mask;
                const uint32_t tile = ImageTile(set, word, frame);
                if (tile == 0) continue;
                DrawGeneralTile(d, set, tile, word, ox + static_cast<float>(col * TW),
                                oy + static_cast<float>(row * TH));
            }
        return;
    }
    if (TW < 1 || TH < 1) return;
    const int64_t ix = ClampedCoordinate(ox), iy = ClampedCoordinate(oy);
    // Tiles 32 wide on a map at 0, with rect from 100 to 200, give columns 3 up to but not
    // including (200 + 32) / 32 = 7. The clamp keeps a view beside the map from reaching outside
    // the cells.
    const auto firstCol = static_cast<int32_t>(std::clamp<int64_t>((rect[0] - ix) / TW, 0, W));
    const auto endCol = static_cast<int32_t>(std::clamp<int64_t>((rect[2] - ix + TW) / TW, 0, W));
    const auto firstRow = static_cast<int32_t>(std::clamp<int64_t>((rect[1] - iy) / TH, 0, H));
    const auto endRow = static_cast<int32_t>(std::clamp<int64_t>((rect[3] - iy + TH) / TH, 0, H));
    if (endRow <= firstRow || endCol <= firstCol) return;
    // Counts the cells still to visit, the current one included. It falls for empty cells too,
    // because the loop header lowers it.
    int64_t left = static_cast<int64_t>(endRow - firstRow) * (endCol - firstCol);
    TileVertex* block = nullptr;
    int32_t room = 0;
    for (int32_t row = firstRow; row < endRow; ++row) {
        for (int32_t col = firstCol; col < endCol; ++col, --left) {
            const uint32_t word = map->m_pTiles[static_cast<int64_t>(row) * W + col] & mask;
            const uint32_t tile = ImageTile(set, word, frame);
            if (tile == 0) continue;
            // A block is requested only when a tile needs drawing, and never for more quads than
            // cells are left.
            if (room == 0) {
                room = static_cast<int32_t>(std::min<int64_t>(kQuadsPerBlock, left));
                block = static_cast<TileVertex*>(AllocVerts(PR_TRIANGLELIST, d.texture, sizeof(TileVertex), room * 6));
                // No vertices are held at this point, as the previous block was used up, so
                // nothing has to be returned.
                if (block == nullptr) return;
            }
            WriteQuad(block, d, set, tile, word, ox + static_cast<float>(col * TW), oy + static_cast<float>(row * TH),
                      z);
            block += 6;
            --room;
        }
    }
    // Empty cells leave reserved vertices unwritten. If 10 quads were reserved and 7 written, the
    // last 18 vertices go back; otherwise they would be drawn with stray contents.
    if (room > 0) ReturnVerts(room * 6);
}

void Tile_Draw(const int32_t /*rect*/[4], const CBackground* set, uint32_t word, int32_t frame, float x, float y,
               float depth) {
    using namespace tilemap_draw_detail;
    if (!TileSetDrawable(set)) return;
    TileSetDrawInfo d;
    if (!TileSet_GetDrawInfo(set, &d)) return;
    // Callers may pass any frame number, negative ones included.
    frame = WrapFrame(frame, set->m_tileFrameCount);
    if (!d.simple) {
        word &= g_TilemapGlobalMask;
        const uint32_t tile = ImageTile(set, word, frame);
        if (tile != 0) DrawGeneralTile(d, set, tile, word, x, y);
        return;
    }
    const uint32_t tile = ImageTile(set, word, frame);
    // Tested before AllocVerts, so an empty tile takes no room in the batch.
    if (tile == 0) return;
    auto* v = static_cast<TileVertex*>(AllocVerts(PR_TRIANGLELIST, d.texture, sizeof(TileVertex), 6));
    if (v != nullptr) WriteQuad(v, d, set, tile, word, x, y, depth);
}
