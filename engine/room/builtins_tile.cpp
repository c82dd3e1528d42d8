// The legacy tile built-ins: single tiles of the current room by id, adding
// and listing them, and the operations on every tile of one depth.
#include <vector>

#include "assets/background_table.h"
#include "graphics/texture_handles.h"
#include "room/builtins_room_resource.h"
#include "room/room.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_tile_detail {

// Here argc keeps its name, unlike in the room built-ins, because tile_get_ids checks it.
#define TILE_FN(name) void name(RValue* result, CInstance*, CInstance*, [[maybe_unused]] int32_t argc, [[maybe_unused]] RValue* args)

void Real(RValue* result, double value) { RValue_SetReal(result, value); }

// The current room's tile with the id of argument 0; null after the
// runtime error when there is none.
LegacyTile* TileArg(RValue* args) {
    CRoom* room = g_RunRoom;
    // Without a current room the index is -1, so that case takes the same path and gives the same
    // message as an unknown id. Index 0 is a valid tile.
    const int32_t index = room != nullptr ? room->FindTileIndex(ZoGetInt32(args, 0)) : -1;
    if (index < 0) {
        Error_ShowRuntime("Tile does not exist.", false);
        return nullptr;
    }
    // The pointer leads straight into the room's tile array, so setters change the stored tile
    // itself. It should be used at once and not kept across a call that adds or deletes tiles.
    return &room->m_pTiles[index];
}

// Getters answer 0 for a missing tile.
#define TILE_GET(name, expression)                  \
    TILE_FN(name) {                                 \
        const LegacyTile* t = TileArg(args);        \
        Real(result, t != nullptr ? (expression) : 0); \
    }

// The expression is evaluated only when t is not null. A 0 can therefore be a real position or a
// missing tile; the runtime error or tile_exists tells them apart.
TILE_GET(GetX, t->x)
TILE_GET(GetY, t->y)
TILE_GET(GetLeft, t->xo)
TILE_GET(GetTop, t->yo)
TILE_GET(GetWidth, t->w)
TILE_GET(GetHeight, t->h)
TILE_GET(GetDepth, t->depth)
TILE_GET(GetVisible, t->visible != 0 ? 1 : 0)
TILE_GET(GetXScale, t->xscale)
TILE_GET(GetYScale, t->yscale)
TILE_GET(GetBlend, t->blend)
TILE_GET(GetAlpha, t->alpha)
TILE_GET(GetBackground, t->index)

#undef TILE_GET

TILE_FN(SetPosition) {
    (void)result;
    if (LegacyTile* t = TileArg(args)) {
        t->x = ZoGetFloat(args, 1);
        t->y = ZoGetFloat(args, 2);
    }
}
TILE_FN(SetVisible) {
    (void)result;
    // The flag is stored as exactly 1 or 0, whatever true value was passed.
    if (LegacyTile* t = TileArg(args)) t->visible = ZoGetBool(args, 1) ? 1 : 0;
}
TILE_FN(SetBackground) {
    (void)result;
    // The new background is stored without a check that it exists, which tile_add does make.
    if (LegacyTile* t = TileArg(args)) t->index = ZoGetInt32(args, 1);
}
TILE_FN(SetRegion) {
    (void)result;
    if (LegacyTile* t = TileArg(args)) {
        // The arguments come in the order offset, then size, the same order that tile_add uses for
        // its arguments 1 to 4.
        t->xo = ZoGetInt32(args, 1);
        t->yo = ZoGetInt32(args, 2);
        t->w = ZoGetInt32(args, 3);
        t->h = ZoGetInt32(args, 4);
    }
}
TILE_FN(SetDepth) {
    (void)result;
    // The operations on a whole depth pick tiles by this value, so the tile leaves its old group
    // and joins that of the new depth.
    if (LegacyTile* t = TileArg(args)) t->depth = ZoGetFloat(args, 1);
}
TILE_FN(SetScale) {
    (void)result;
    if (LegacyTile* t = TileArg(args)) {
        t->xscale = ZoGetFloat(args, 1);
        t->yscale = ZoGetFloat(args, 2);
    }
}
TILE_FN(SetBlend) {
    (void)result;
    // The cast keeps the bit pattern, so a script that passes -1 gets 0xFFFFFFFF.
    if (LegacyTile* t = TileArg(args)) t->blend = static_cast<uint32_t>(ZoGetInt32(args, 1));
}
TILE_FN(SetAlpha) {
    (void)result;
    if (LegacyTile* t = TileArg(args)) t->alpha = ZoGetFloat(args, 1);
}
TILE_FN(Delete) {
    (void)result;
    // TileArg serves as the test here: it reports an unknown id, and a result that is not null
    // also proves that there is a current room. The index is then looked up again because
    // DeleteTile takes an index, not a pointer.
    if (TileArg(args) != nullptr) g_RunRoom->DeleteTile(g_RunRoom->FindTileIndex(ZoGetInt32(args, 0)));
}
TILE_FN(Exists) {
    CRoom* room = g_RunRoom;
    // This asks the room directly instead of using TileArg, which would raise a runtime error for
    // the very case a script wants to test. The comparison is with 0 because the first tile has
    // index 0.
    Real(result, room != nullptr && room->FindTileIndex(ZoGetInt32(args, 0)) >= 0 ? 1 : 0);
}

TILE_FN(Add) {
    // Written first so that a missing background, a missing room and a failed append all answer
    // -1.
    Real(result, -1);
    if (!Background_Exists(ZoGetInt32(args, 0))) return Error_ShowRuntime("Background does not exist.", false);
    CRoom* room = g_RunRoom;
    if (room == nullptr) return;
    // Only the image, region, position and depth come from the script; there are no arguments for
    // scale, blend or alpha.
    LegacyTile t;
    t.index = ZoGetInt32(args, 0);
    t.xo = ZoGetInt32(args, 1);
    t.yo = ZoGetInt32(args, 2);
    t.w = ZoGetInt32(args, 3);
    t.h = ZoGetInt32(args, 4);
    t.x = ZoGetFloat(args, 5);
    t.y = ZoGetFloat(args, 6);
    t.depth = ZoGetFloat(args, 7);
    const int32_t index = room->AppendTile(t);
    // The id is read from the record in the room, since nothing here has given t one. A negative
    // index means that no tile was added.
    if (index >= 0) Real(result, room->m_pTiles[index].id);
}

TILE_FN(GetCount) {
    CRoom* room = g_RunRoom;
    Real(result, room != nullptr ? room->m_tileCount : 0);
}

TILE_FN(GetId) {
    CRoom* room = g_RunRoom;
    const int32_t index = ZoGetInt32(args, 0);
    // Valid positions run from 0 to the count less one: with 3 tiles, 0 to 2 answer an id and 3
    // answers -1. The room is tested first so that its count is not read through null. The
    // argument is a place in the list, not an id.
    Real(result, room != nullptr && index >= 0 && index < room->m_tileCount ? room->m_pTiles[index].id : -1);
}

// The ids of the tiles the test keeps, in list order, as a one-row array (an
// empty array when none is kept).
template <typename Keep>
void AnswerIds(RValue* result, const CRoom* room, Keep keep) {
    // The ids are gathered first because the array is created with its final size, which is known
    // only after every tile has been tested.
    std::vector<double> ids;
    for (int32_t k = 0; k < room->m_tileCount; ++k)
        if (keep(room->m_pTiles[k])) ids.push_back(room->m_pTiles[k].id);
    CreateRealArray(result, static_cast<int32_t>(ids.size()), ids.data());
}

// A room without tiles leaves the answer undefined.
TILE_FN(GetIds) {
    const CRoom* room = g_RunRoom;
    // This return comes before the count check, so in a room without tiles a wrong argument count
    // goes unreported.
    if (room == nullptr || room->m_tileCount == 0) return;
    if (argc != 0) return Error_ShowRuntime("Incorrect argument count", false);
    AnswerIds(result, room, [](const LegacyTile&) { return true; });
}

TILE_FN(GetIdsAtDepth) {
    const CRoom* room = g_RunRoom;
    if (room == nullptr || room->m_tileCount == 0) return;
    // Read as a float, just as tile_add and tile_set_depth read it, so that a depth such as 0.1
    // compares equal to the stored one.
    const float depth = ZoGetFloat(args, 0);
    // Neither below nor above means equal for ordinary numbers. A room that has tiles, but none at
    // this depth, answers an empty array, while a room with no tiles at all leaves the result
    // alone.
    AnswerIds(result, room, [depth](const LegacyTile& t) { return !(t.depth < depth) && !(t.depth > depth); });
}

TILE_FN(LayerHide) {
    (void)result;
    // Like the other operations on a whole depth, this does nothing and raises no error when there
    // is no current room.
    if (CRoom* room = g_RunRoom) room->HideTileLayer(ZoGetFloat(args, 0));
}
TILE_FN(LayerShow) {
    (void)result;
    if (CRoom* room = g_RunRoom) room->ShowTileLayer(ZoGetFloat(args, 0));
}
TILE_FN(LayerDelete) {
    (void)result;
    if (CRoom* room = g_RunRoom) room->DeleteTileLayer(ZoGetFloat(args, 0));
}
TILE_FN(LayerShift) {
    (void)result;
    // The depth comes first and is followed by the two amounts of the shift.
    if (CRoom* room = g_RunRoom) room->ShiftTileLayer(ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2));
}
TILE_FN(LayerFind) {
    CRoom* room = g_RunRoom;
    // A missing room gives -1 here, and that same -1 keeps the next line from reading through the
    // null room.
    const int32_t index =
        room != nullptr ? room->FindTileInLayer(ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2)) : -1;
    // The search gives a place in the list, which is turned into an id because the other tile
    // built-ins expect one.
    Real(result, index >= 0 ? room->m_pTiles[index].id : -1);
}
TILE_FN(LayerDeleteAt) {
    (void)result;
    if (CRoom* room = g_RunRoom) room->DeleteTileLayerAt(ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2));
}
TILE_FN(LayerDepth) {
    (void)result;
    // The first argument is the depth to look for and the second the one to give; swapping them
    // would move a different group of tiles.
    if (CRoom* room = g_RunRoom) room->SetTileLayerDepth(ZoGetFloat(args, 0), ZoGetFloat(args, 1));
}

#undef TILE_FN

// The first number of a row is how many arguments its function reads: tile_set_region reads 0 to 4
// and has 5, while tile_get_count reads none and has 0.
const BuiltinRegistration kTable[] = {
    {"tile_get_x", GetX, 1, 0},
    {"tile_get_y", GetY, 1, 0},
    {"tile_get_left", GetLeft, 1, 0},
    {"tile_get_top", GetTop, 1, 0},
    {"tile_get_width", GetWidth, 1, 0},
    {"tile_get_height", GetHeight, 1, 0},
    {"tile_get_depth", GetDepth, 1, 0},
    {"tile_get_visible", GetVisible, 1, 0},
    {"tile_get_xscale", GetXScale, 1, 0},
    {"tile_get_yscale", GetYScale, 1, 0},
    {"tile_get_blend", GetBlend, 1, 0},
    {"tile_get_alpha", GetAlpha, 1, 0},
    {"tile_get_background", GetBackground, 1, 0},
    {"tile_set_position", SetPosition, 3, 0},
    {"tile_set_visible", SetVisible, 2, 0},
    {"tile_set_background", SetBackground, 2, 0},
    {"tile_set_region", SetRegion, 5, 0},
    {"tile_set_depth", SetDepth, 2, 0},
    {"tile_set_scale", SetScale, 3, 0},
    {"tile_set_blend", SetBlend, 2, 0},
    {"tile_set_alpha", SetAlpha, 2, 0},
    {"tile_delete", Delete, 1, 0},
    {"tile_exists", Exists, 1, 0},
    {"tile_add", Add, 8, 0},
    {"tile_get_count", GetCount, 0, 0},
    {"tile_get_id", GetId, 1, 0},
    {"tile_get_ids", GetIds, 0, 0},
    {"tile_get_ids_at_depth", GetIdsAtDepth, 1, 0},
    {"tile_layer_hide", LayerHide, 1, 0},
    {"tile_layer_show", LayerShow, 1, 0},
    {"tile_layer_delete", LayerDelete, 1, 0},
    {"tile_layer_shift", LayerShift, 3, 0},
    {"tile_layer_find", LayerFind, 3, 0},
    {"tile_layer_delete_at", LayerDeleteAt, 3, 0},
    {"tile_layer_depth", LayerDepth, 2, 0},
};

}  // namespace builtins_tile_detail

void InitTileFunctions() {
    using namespace builtins_tile_detail;
    // The row count is worked out from the size of the array, so a new row in kTable is registered
    // with no other change.
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
