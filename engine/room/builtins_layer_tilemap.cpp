// Tilemap built-ins: find, make and destroy tilemap elements, read and write
// their cells by cell and by room pixel, and change their tile set,
// position, size and mask.
#include <cstdio>

#include "assets/background_table.h"
#include "room/builtins_layer_functions.h"
#include "room/builtins_layer_support.h"
#include "room/layer_manager.h"
#include "room/tilemap_cell_access.h"

using namespace layer_builtins;

namespace builtins_layer_tilemap_detail {

// Asks for the tilemap kind in the target room. Null means no such tilemap, and each caller
// decides whether to report that or stay silent.
CTilemapElement* Map(const RValue* a) { return ElementArg<CTilemapElement>(Target(), a, 0, kLayerElementTilemap); }

// "<name>() - <what>" through one of the two channels.
void Say(bool error, const char* name, const char* what) {
    // A line longer than the 160 bytes is cut but still terminated. No line break is added, so a
    // caller that wants one puts it into its own text.
    char line[160];
    std::snprintf(line, sizeof line, "%s() - %s", name, what);
    if (error) ShowError(line);
    else DebugLine(line);
}

// The tilemap of argument 0 for the built-ins that need a tilemap with
// cells (on a layer when asked), reported as each of them reports it.
CTilemapElement* MapWithCells(const char* name, const RValue* a, bool onLayer, const char* corrupted) {
    // With onLayer set, a tilemap that belongs to no layer is treated exactly like a missing one
    // and gets the same message.
    CTilemapElement* m = Map(a);
    if (m == nullptr || (onLayer && m->m_pLayer == nullptr)) {
        Say(false, name, "couldn't find specified tilemap\n");
        return nullptr;
    }
    // A tilemap can exist without cell storage, for instance at size 0 by 0. Stopping here lets
    // callers use the cells after no more than a grid test.
    if (m->m_pTiles == nullptr) {
        Say(true, name, corrupted);
        return nullptr;
    }
    return m;
}

// The tile set of a tilemap, reported through the error routine when missing.
CBackground* TileSet(const char* name, const CTilemapElement* m, const char* missing) {
    // The tilemap holds only an index into the background table, so the tile set is looked up anew
    // on each call and may be gone although the tilemap is still there.
    CBackground* tileset = Background_Data(m->m_tileset);
    if (tileset == nullptr) Say(true, name, missing);
    return tileset;
}

// The pixel built-ins: the tilemap, its tile set and the cell under
// arguments `ix`, `ix` + 1 (limited to the grid when asked); false when any
// is missing or the pixel is outside.
bool PixelCell(const char* name, const RValue* a, int32_t ix, const char* corrupted, const char* noTileset,
               CTilemapElement** map, CBackground** tileset, int32_t* cx, int32_t* cy, bool clamped) {
    *map = MapWithCells(name, a, true, corrupted);
    // The tilemap has to be tested first, because the tile set lookup reads its m_tileset.
    if (*map == nullptr) return false;
    *tileset = TileSet(name, *map, noTileset);
    if (*tileset == nullptr) return false;
    // The start index differs by caller: tilemap_set_at_pixel has its tile word in argument 1 and
    // passes 2, while the readers pass 1.
    const float px = ZoGetFloat(a, ix), py = ZoGetFloat(a, ix + 1);
    return clamped ? Tilemap_CellAtPixelClamped(*map, px, py, cx, cy) : Tilemap_CellAtPixel(*map, px, py, cx, cy);
}

}  // namespace builtins_layer_tilemap_detail

using namespace builtins_layer_tilemap_detail;

LAYER_BUILTIN(F_LayerTilemapGetId) {
    Real(r, -1);
    if (!CountIs("layer_tilemap_get_id", argc, 1)) return;
    CLayer* l = LayerArg(Target(), a, 0);
    if (l == nullptr) return DebugLine("layer_tilemap_get_id() - specified tilemap not found\n");
    // The search uses the name of the layer itself, so it finds the element that carries the same
    // name as its layer, not just any tilemap on it.
    CLayerElement* e = CLayerManager::FindElementInLayer(l, l->m_pName);
    // An element of another kind under that name leaves the -1 in place.
    if (e != nullptr && e->m_type == kLayerElementTilemap) Real(r, e->m_id);
}

LAYER_BUILTIN(F_LayerTilemapExists) {
    // This one answers 0 rather than -1 for every failure, a wrong count included, so the result
    // can be used directly as a truth value.
    Real(r, 0);
    if (!CountIs("layer_tilemap_exists", argc, 2)) return;
    CLayer* l = LayerArg(Target(), a, 0);
    if (l == nullptr) return DebugLine("layer_tilemap_exists() - specified tilemap not found\n");
    CLayerElement* e = CLayerManager::FindElementInLayerByID(l, ZoGetInt32(a, 1));
    if (e != nullptr && e->m_type == kLayerElementTilemap) Real(r, 1);
}

LAYER_BUILTIN(F_LayerTilemapCreate) {
    Real(r, -1);
    if (!CountIs("layer_tilemap_create", argc, 6)) return;
    CRoom* room = Target();
    CLayer* l = LayerArg(room, a, 0);
    if (l == nullptr) return DebugLine("layer_tilemap_create() - could not find specified layer in current room\n");
    const int32_t width = ZoGetInt32(a, 4), height = ZoGetInt32(a, 5);
    // The sizes are checked before anything is made, so a refused call leaves the layer as it was.
    // Zero passes: 0 by 5 is accepted, -1 by 5 is not.
    if (width < 0 || height < 0) return DebugLine("layer_tilemap_create() - width and height must not be negative\n");
    Real(r, Layer_CreateTilemap(room, l, ZoGetFloat(a, 1), ZoGetFloat(a, 2), ZoGetInt32(a, 3), width, height));
}

LAYER_BUILTIN(F_LayerTilemapDestroy) {
    Real(r, -1);
    if (!CountIs("layer_tilemap_destroy", argc, 1)) return;
    // The result is not touched again, so -1 is also the answer after a removal.
    CLayerManager::RemoveElement(Target(), ZoGetInt32(a, 0), true, false);
}

// The action text is pasted in where m, a and r are in scope and m is not null. Setters leave the
// -1 as their answer, and getters overwrite it with the field. A missing tilemap also ends in -1,
// with no message from this macro.
#define TILEMAP_FIELD(fn, name, wanted, action) \
    LAYER_BUILTIN(fn) {                         \
        Real(r, -1);                            \
        if (!CountIs(name, argc, wanted)) return; \
        if (CTilemapElement* m = Map(a)) {      \
            action;                             \
        }                                       \
    }
// Changing the tile set replaces only the index; the cells keep their words, which then refer to
// the new set. The width and height setters further down pass the other dimension unchanged to
// SetSize.
TILEMAP_FIELD(F_TilemapTileset, "tilemap_tileset", 2, m->m_tileset = ZoGetInt32(a, 1))
TILEMAP_FIELD(F_TilemapX, "tilemap_x", 2, m->m_x = ZoGetFloat(a, 1))
TILEMAP_FIELD(F_TilemapY, "tilemap_y", 2, m->m_y = ZoGetFloat(a, 1))
TILEMAP_FIELD(F_TilemapGetTileset, "tilemap_get_tileset", 1, Real(r, m->m_tileset))
TILEMAP_FIELD(F_TilemapGetWidth, "tilemap_get_width", 1, Real(r, m->m_mapWidth))
TILEMAP_FIELD(F_TilemapGetHeight, "tilemap_get_height", 1, Real(r, m->m_mapHeight))
TILEMAP_FIELD(F_TilemapSetWidth, "tilemap_set_width", 2, m->SetSize(ZoGetInt32(a, 1), m->m_mapHeight))
TILEMAP_FIELD(F_TilemapSetHeight, "tilemap_set_height", 2, m->SetSize(m->m_mapWidth, ZoGetInt32(a, 1)))
TILEMAP_FIELD(F_TilemapGetX, "tilemap_get_x", 1, Real(r, m->m_x))
TILEMAP_FIELD(F_TilemapGetY, "tilemap_get_y", 1, Real(r, m->m_y))
TILEMAP_FIELD(F_TilemapGetMask, "tilemap_get_mask", 1, Real(r, m->m_mask))
#undef TILEMAP_FIELD

LAYER_BUILTIN(F_TilemapGetTileWidth) {
    Real(r, -1);
    if (!CountIs("tilemap_get_tile_width", argc, 1)) return;
    // Both lookups must succeed before the -1 is replaced. TileSet reports a missing tile set,
    // while a missing tilemap gets no message from here.
    if (CTilemapElement* m = Map(a))
        if (CBackground* t = TileSet("tilemap_get_tile_width", m, "could not find tileset for this map"))
            Real(r, t->m_tileWidth);
}

LAYER_BUILTIN(F_TilemapGetTileHeight) {
    Real(r, -1);
    if (!CountIs("tilemap_get_tile_height", argc, 1)) return;
    if (CTilemapElement* m = Map(a))
        if (CBackground* t = TileSet("tilemap_get_tile_height", m, "could not find tileset for this map"))
            Real(r, t->m_tileHeight);
}

LAYER_BUILTIN(F_TilemapSet) {
    // The answer is a boolean here, false until a cell has really been written, where most of the
    // other tilemap built-ins start from -1.
    RValue_SetBool(r, false);
    if (!CountIsOr("tilemap_set() - wrong number of arguments\n", argc, 4)) return;
    CTilemapElement* m = Map(a);
    if (m == nullptr) return DebugLine("tilemap_set() - couldn't find specified tilemap\n");
    // A map without cells is only a debug line here, while the built-ins that go through
    // MapWithCells raise an error for it.
    if (m->m_pTiles == nullptr) return DebugLine("tilemap_set() - tilemap is 0 by 0, not setting anything\n");
    const auto word = static_cast<uint32_t>(ZoGetInt32(a, 1));
    const int32_t cx = ZoGetInt32(a, 2), cy = ZoGetInt32(a, 3);
    // The grid test must come before the write, since the cell position is taken from the script
    // as it is. A position outside ends the call silently with false.
    if (!TilemapCell_OnGrid(m, cx, cy)) return;
    const CBackground* tileset = Background_Data(m->m_tileset);
    // The index is checked only when the tile set can be found. Without one the word is still
    // written, unlike in tilemap_set_at_pixel, which gives up when the tile set is missing.
    if (tileset != nullptr && !Tilemap_IndexInSet(m, tileset, word))
        return DebugLine("tilemap_set() - tile index outside tile set size\n");
    Tilemap_SetCell(m, cx, cy, word);
    RValue_SetBool(r, true);
}

LAYER_BUILTIN(F_TilemapSetAtPixel) {
    RValue_SetBool(r, false);
    if (!CountIs("tilemap_set_at_pixel", argc, 4)) return;
    CTilemapElement* m = nullptr;
    CBackground* tileset = nullptr;
    int32_t cx = 0, cy = 0;
    // The last argument asks for limiting to the grid, so the cell that comes back can be written
    // without another grid test.
    if (!PixelCell("tilemap_set_at_pixel", a, 2, "tilemap element corrupted\n", "could not find tileset for this map\n",
                   &m, &tileset, &cx, &cy, true))
        return;
    const auto word = static_cast<uint32_t>(ZoGetInt32(a, 1));
    // The tile set cannot be null here, because PixelCell returns true only after finding it.
    if (!Tilemap_IndexInSet(m, tileset, word))
        return DebugLine("tilemap_set_at_pixel() - tile index outside tile set count\n");
    Tilemap_SetCell(m, cx, cy, word);
    RValue_SetBool(r, true);
}

LAYER_BUILTIN(F_TilemapGet) {
    Real(r, -1);
    if (!CountIs("tilemap_get", argc, 3)) return;
    // Reading by cell does not ask for a layer, so a tilemap that is on none can still be read.
    // The pixel built-ins do require one.
    CTilemapElement* m = MapWithCells("tilemap_get", a, false, "tilemap element corrupted");
    if (m == nullptr) return;
    const int32_t cx = ZoGetInt32(a, 1), cy = ZoGetInt32(a, 2);
    // A cell outside the grid is no error; it leaves the -1 without a message.
    if (TilemapCell_OnGrid(m, cx, cy)) Real(r, Tilemap_GetCell(m, cx, cy));
}

LAYER_BUILTIN(F_TilemapGetAtPixel) {
    Real(r, -1);
    if (!CountIs("tilemap_get_at_pixel", argc, 3)) return;
    CTilemapElement* m = nullptr;
    CBackground* tileset = nullptr;
    int32_t cx = 0, cy = 0;
    // Pixels start at argument 1 because no tile word comes before them. The limiting to the grid
    // is the same as in tilemap_set_at_pixel, so both reach the same cell for the same pixel.
    if (!PixelCell("tilemap_get_at_pixel", a, 1, "tilemap element corrupted", "could not find tileset for this map", &m,
                   &tileset, &cx, &cy, true))
        return;
    Real(r, Tilemap_GetCell(m, cx, cy));
}

namespace builtins_layer_tilemap_detail {

// The column or row of the cell under a pixel, not limited to the map.
void CellAtPixel(const char* name, RValue* r, int32_t argc, RValue* a, bool row) {
    Real(r, -1);
    if (!CountIs(name, argc, 3)) return;
    CTilemapElement* m = nullptr;
    CBackground* tileset = nullptr;
    int32_t cx = 0, cy = 0;
    // The column and the row are worked out together and one of them is picked, so the two
    // built-ins built on this agree about every pixel.
    if (PixelCell(name, a, 1, "tilemap element corrupted", "could not find tileset for this map", &m, &tileset, &cx,
                  &cy, false))
        Real(r, row ? cy : cx);
}

}  // namespace builtins_layer_tilemap_detail

LAYER_BUILTIN(F_TilemapGetCellXAtPixel) { CellAtPixel("tilemap_get_cell_x_at_pixel", r, argc, a, false); }
LAYER_BUILTIN(F_TilemapGetCellYAtPixel) { CellAtPixel("tilemap_get_cell_y_at_pixel", r, argc, a, true); }

LAYER_BUILTIN(F_TilemapClear) {
    Real(r, -1);
    if (!CountIs("tilemap_clear", argc, 2)) return;
    CTilemapElement* m = Map(a);
    // A missing tilemap and one without a layer end the call silently; only missing cells raise an
    // error.
    if (m == nullptr || m->m_pLayer == nullptr) return;
    if (m->m_pTiles == nullptr) return ShowError("tilemap_clear() - tilemap element corrupted");
    // One word goes into the whole map, and the answer stays -1 after a successful fill.
    Tilemap_Fill(m, static_cast<uint32_t>(ZoGetInt32(a, 1)));
}

LAYER_BUILTIN(F_TilemapSetMask) {
    Real(r, -1);
    if (!CountIs("tilemap_set_mask", argc, 2)) return;
    CTilemapElement* m = Map(a);
    if (m == nullptr) return DebugLine("tilemap_set_mask() - couldn't find specified tilemap\n");
    // This mask belongs to a single tilemap; the global one is kept apart in g_TilemapGlobalMask,
    // and setting one does not change the other.
    m->m_mask = ZoGetUint32(a, 1);
}

LAYER_BUILTIN(F_TilemapGetFrame) {
    Real(r, -1);
    if (!CountIs("tilemap_get_frame", argc, 1)) return;
    CTilemapElement* m = Map(a);
    if (m == nullptr) return DebugLine("tilemap_get_frame() - couldn't find specified tilemap\n");
    Real(r, m->m_frame);
}

LAYER_BUILTIN(F_TilemapSetGlobalMask) {
    Real(r, -1);
    if (!CountIs("tilemap_set_global_mask", argc, 1)) return;
    // A single variable holds this mask, so the call takes no tilemap and needs no lookup that
    // could fail.
    g_TilemapGlobalMask = ZoGetUint32(a, 0);
}

// The arguments are neither read nor counted, so extra ones make no difference.
LAYER_BUILTIN(F_TilemapGetGlobalMask) { Real(r, g_TilemapGlobalMask); }
