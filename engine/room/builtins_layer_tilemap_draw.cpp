// Drawing a tilemap or one tile from a draw event, at a given position with
// the calling instance's depth.
#include "assets/background_table.h"
#include "graphics/view_area.h"
#include "room/builtins_layer_functions.h"
#include "room/builtins_layer_support.h"
#include "room/tilemap_cell_access.h"
#include "room/tilemap_draw.h"
#include "world/instance.h"

using namespace layer_builtins;

namespace builtins_layer_tilemap_draw_detail {

// A call made without an instance draws at depth 0.
float Depth(const CInstance* self) { return self != nullptr ? self->i_depth : 0.0f; }

}  // namespace builtins_layer_tilemap_draw_detail

using namespace builtins_layer_tilemap_draw_detail;

LAYER_BUILTIN(F_DrawTilemap) {
    Real(r, -1);
    if (!CountIs("draw_tilemap", argc, 3)) return;
    auto* m = ElementArg<CTilemapElement>(Target(), a, 0, kLayerElementTilemap);
    if (m == nullptr) return DebugLine("draw_tilemap() - couldn't find specified tilemap\n");
    // The cells are checked before the drawing starts, so Tilemap_Draw is not handed a map without
    // them.
    if (m->m_pTiles == nullptr) return ShowError("draw_tilemap() - tilemap element corrupted");
    int32_t view[4];
    GR_GetViewCullRect(view);
    // The position comes from the arguments, not from the m_x and m_y of the tilemap, which stay
    // unchanged.
    Tilemap_Draw(view, nullptr, m, ZoGetFloat(a, 1), ZoGetFloat(a, 2), Depth(self));
}

LAYER_BUILTIN(F_DrawTile) {
    Real(r, -1);
    if (!CountIs("draw_tile", argc, 5)) return;
    // Argument 0 is the index of a tile set here, so a tile can be drawn without any tilemap.
    CBackground* tileset = Background_Data(ZoGetInt32(a, 0));
    if (tileset == nullptr) return DebugLine("draw_tile() - couldn't find specified tilemap\n");
    const auto word = static_cast<uint32_t>(ZoGetInt32(a, 1));
    // The count is signed, so it is tested for zero and below before the cast; a count of -1 would
    // otherwise become 4294967295 and let every index through. With a count of 16 the indices 0 to
    // 15 pass.
    if (tileset->m_tileCount <= 0 || TileWord_Index(word) >= static_cast<uint32_t>(tileset->m_tileCount))
        return DebugLine("draw_tile() - tile index outside tile set count\n");
    int32_t view[4];
    GR_GetViewCullRect(view);
    Tile_Draw(view, tileset, word, ZoGetInt32(a, 2), ZoGetFloat(a, 3), ZoGetFloat(a, 4), Depth(self));
}
