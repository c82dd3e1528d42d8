// Tile word built-ins: take a tile word apart and make a changed copy of it.
#include "room/builtins_layer_functions.h"
#include "room/builtins_layer_support.h"
#include "room/tilemap_cell_access.h"

using namespace layer_builtins;

namespace builtins_layer_tile_word_detail {

// The cast keeps all 32 bits, so a word with its top bit set can travel through scripts as a
// negative number: -1 comes in as 0xFFFFFFFF and Answer hands it out as -1 again.
uint32_t Word(const RValue* a) { return static_cast<uint32_t>(ZoGetInt32(a, 0)); }
// The new word, as a signed 32-bit number.
void Answer(RValue* r, uint32_t word) { Real(r, static_cast<int32_t>(word)); }
// The limit itself counts as off: 0.5 clears the bit and 0.6 sets it. Negative numbers and
// not-a-number also clear it.
bool Flag(const RValue* a) { return ZoGetFloat(a, 1) > 0.5f; }

}  // namespace builtins_layer_tile_word_detail

using namespace builtins_layer_tile_word_detail;

// Only the index bits are cleared; flip, mirror and rotate survive in the copy. Index 0 is what
// the empty test below looks for.
LAYER_BUILTIN(F_TileSetEmpty) {
    Real(r, -1);
    if (CountIs("tile_set_empty", argc, 1)) Answer(r, Word(a) & ~kTileIndexMask);
}
LAYER_BUILTIN(F_TileSetIndex) {
    Real(r, -1);
    if (CountIs("tile_set_index", argc, 2)) Answer(r, TileWord_SetIndex(Word(a), static_cast<uint32_t>(ZoGetInt32(a, 1))));
}
// Only a number is changed here. A map keeps its old cell until the new word is written with a
// call such as tilemap_set.
LAYER_BUILTIN(F_TileSetFlip) {
    Real(r, -1);
    if (CountIs("tile_set_flip", argc, 2)) Answer(r, TileWord_SetBit(Word(a), kTileFlip, Flag(a)));
}
LAYER_BUILTIN(F_TileSetMirror) {
    Real(r, -1);
    if (CountIs("tile_set_mirror", argc, 2)) Answer(r, TileWord_SetBit(Word(a), kTileMirror, Flag(a)));
}
LAYER_BUILTIN(F_TileSetRotate) {
    Real(r, -1);
    if (CountIs("tile_set_rotate", argc, 2)) Answer(r, TileWord_SetBit(Word(a), kTileRotate, Flag(a)));
}

// The getters report under the tilemap_tile_ names.
LAYER_BUILTIN(F_TileGetEmpty) {
    Real(r, -1);
    // The test ignores the other bits, so a flipped word with index 0 is still empty.
    if (CountIs("tilemap_tile_get_empty", argc, 1)) Real(r, TileWord_Index(Word(a)) == 0 ? 1 : 0);
}
LAYER_BUILTIN(F_TileGetIndex) {
    Real(r, -1);
    if (CountIs("tilemap_tile_get_index", argc, 1)) Real(r, TileWord_Index(Word(a)));
}
LAYER_BUILTIN(F_TileGetFlip) {
    Real(r, -1);
    // The comparison turns the masked bit into 1 or 0; without it the answer would be the value of
    // the bit itself.
    if (CountIs("tilemap_tile_get_flip", argc, 1)) Real(r, (Word(a) & kTileFlip) != 0 ? 1 : 0);
}
LAYER_BUILTIN(F_TileGetMirror) {
    Real(r, -1);
    if (CountIs("tilemap_tile_get_mirror", argc, 1)) Real(r, (Word(a) & kTileMirror) != 0 ? 1 : 0);
}
LAYER_BUILTIN(F_TileGetRotate) {
    Real(r, -1);
    if (CountIs("tilemap_tile_get_rotate", argc, 1)) Real(r, (Word(a) & kTileRotate) != 0 ? 1 : 0);
}
