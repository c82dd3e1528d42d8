// Tile element built-ins: single tiles on layers (one rectangle of a sprite
// image with its own position, scale, colour and alpha).
#include <cstdio>

#include "room/builtins_layer_functions.h"
#include "room/builtins_layer_support.h"
#include "room/layer_manager.h"
#include "script/value/ref_array.h"

using namespace layer_builtins;

namespace builtins_layer_tile_detail {

// The count check of the setters and getters, whose message quotes the name.
bool QuotedCount(const char* name, int32_t argc, int32_t wanted) {
    // The name is quoted in this message, which is why these built-ins do not share CountIs. A
    // wrong count for layer_tile_x reads: "layer_tile_x"() - wrong number of arguments.
    if (argc == wanted) return true;
    char message[128];
    // snprintf cuts the text to the 128 bytes and still ends it with a null, so a long name
    // shortens the message instead of overrunning the buffer.
    std::snprintf(message, sizeof message, "\"%s\"() - wrong number of arguments", name);
    ShowError(message);
    return false;
}

// Looks the id up in the target room and asks for the tile kind. The result can be null, so it has
// to be tested before a field is touched.
CTileElement* Tile(const RValue* a) { return ElementArg<CTileElement>(Target(), a, 0, kLayerElementTile); }

// The tile of argument 0 after the quoted count check; the result is -1 for
// a wrong count, else `fallback` until a value is read.
CTileElement* Tile(const char* name, RValue* r, int32_t argc, const RValue* a, int32_t wanted, double fallback) {
    // The order of the two writes decides the answer. For layer_tile_get_xscale a wrong count
    // leaves -1, a missing tile leaves the fallback 1, and a tile that is found has its own scale
    // written over that by the caller.
    Real(r, -1);
    if (!QuotedCount(name, argc, wanted)) return nullptr;
    Real(r, fallback);
    return Tile(a);
}

// The colour passes through single precision, is truncated to 64 bits and
// keeps its low 32.
uint32_t Colour(const RValue* a, int32_t index) {
    // Going through the signed and then the unsigned 64-bit type makes negative input wrap, so -1
    // gives 0xFFFFFFFF. Single precision holds whole numbers exactly up to 16777216, which covers
    // every 24-bit colour up to 0xFFFFFF.
    return static_cast<uint32_t>(static_cast<uint64_t>(Real_ToInt64(ZoGetFloat(a, index))));
}

// Any value but 0 shows the tile; not-a-number hides it.
bool Shown(float flag) { return flag < 0.0f || flag > 0.0f; }

}  // namespace builtins_layer_tile_detail

using namespace builtins_layer_tile_detail;

LAYER_BUILTIN(F_LayerTileExists) {
    // The answer starts as 0, so a wrong count or a failed search needs no write of its own.
    Real(r, 0);
    if (argc != 1 && argc != 2) return ShowError("layer_tile_exists() - takes one or two parameters");
    CRoom* room = Target();
    if (argc == 1) {
        if (CLayerManager::GetElementFromID(room, ZoGetInt32(a, 0)) != nullptr) Real(r, 1);
        return;
    }
    CLayerElement* e = CLayerManager::FindElementInLayerByID(LayerArg(room, a, 0), ZoGetInt32(a, 1));
    // Elements of several kinds can sit on one layer, so an id that is found counts only when the
    // kind matches too.
    if (e != nullptr && e->m_type == kLayerElementTile) Real(r, 1);
}

LAYER_BUILTIN(F_LayerTileCreate) {
    // The -1 stands for a wrong count and for a missing layer; only a call that reaches
    // Layer_CreateTile replaces it.
    Real(r, -1);
    if (!CountIs("layer_tile_create", argc, 8)) return;
    CRoom* room = Target();
    CLayer* l = LayerArg(room, a, 0);
    if (l == nullptr) return DebugLine("layer_tile_create() - could not find specified layer in current room\n");
    Real(r, Layer_CreateTile(room, l, ZoGetFloat(a, 1), ZoGetFloat(a, 2), ZoGetInt32(a, 3), ZoGetInt32(a, 4),
                             ZoGetInt32(a, 5), ZoGetInt32(a, 6), ZoGetInt32(a, 7)));
}

LAYER_BUILTIN(F_LayerTileDestroy) {
    Real(r, -1);
    if (!CountIs("layer_tile_destroy", argc, 1)) return;
    // Nothing is written to the result after this, so the answer is -1 whether or not an element
    // was removed.
    CLayerManager::RemoveElement(Target(), ZoGetInt32(a, 0), true, false);
}

// The assign text is pasted into a body where t is the tile found and a the arguments, so it must
// use exactly those names. It runs only when t is not null. Count 2 and fallback -1 mean that each
// setter answers -1, even on success.
#define TILE_SETTER(fn, name, assign)                         \
    LAYER_BUILTIN(fn) {                                       \
        if (CTileElement* t = Tile(name, r, argc, a, 2, -1)) { \
            assign;                                           \
        }                                                     \
    }
// The new index is stored as given; no lookup here tells whether such an image exists.
TILE_SETTER(F_LayerTileChange, "layer_tile_change", t->m_index = ZoGetInt32(a, 1))
TILE_SETTER(F_LayerTileXscale, "layer_tile_xscale", t->m_xscale = ZoGetFloat(a, 1))
TILE_SETTER(F_LayerTileYscale, "layer_tile_yscale", t->m_yscale = ZoGetFloat(a, 1))
TILE_SETTER(F_LayerTileBlend, "layer_tile_blend", t->m_blend = Colour(a, 1))
TILE_SETTER(F_LayerTileAlpha, "layer_tile_alpha", t->m_alpha = ZoGetFloat(a, 1))
TILE_SETTER(F_LayerTileX, "layer_tile_x", t->m_x = ZoGetFloat(a, 1))
TILE_SETTER(F_LayerTileY, "layer_tile_y", t->m_y = ZoGetFloat(a, 1))
TILE_SETTER(F_LayerTileVisible, "layer_tile_visible", t->m_visible = Shown(ZoGetFloat(a, 1)) ? 1 : 0)
#undef TILE_SETTER

LAYER_BUILTIN(F_LayerTileRegion) {
    Real(r, -1);
    if (!CountIs("layer_tile_region", argc, 5)) return;
    if (CTileElement* t = Tile(a)) {
        // The four fields change together or, without a tile, not at all. Their values are not
        // compared with the size of the image here.
        t->m_xo = ZoGetInt32(a, 1);
        t->m_yo = ZoGetInt32(a, 2);
        t->m_w = ZoGetInt32(a, 3);
        t->m_h = ZoGetInt32(a, 4);
    }
}

// The value text is evaluated only for a tile that was found, so it may read through t freely.
// Otherwise the fallback that Tile has already written remains the answer.
#define TILE_GETTER(fn, name, fallback, value)                      \
    LAYER_BUILTIN(fn) {                                             \
        if (CTileElement* t = Tile(name, r, argc, a, 1, fallback)) { \
            Real(r, value);                                         \
        }                                                           \
    }
// The fallback differs by property: -1 for the image, 1 for the scales so that a missing tile
// reads as unscaled, and 0 for the rest.
TILE_GETTER(F_LayerTileGetSprite, "layer_tile_get_sprite", -1, t->m_index)
TILE_GETTER(F_LayerTileGetXscale, "layer_tile_get_xscale", 1, t->m_xscale)
TILE_GETTER(F_LayerTileGetYscale, "layer_tile_get_yscale", 1, t->m_yscale)
TILE_GETTER(F_LayerTileGetBlend, "layer_tile_get_blend", 0, t->m_blend)
TILE_GETTER(F_LayerTileGetAlpha, "layer_tile_get_alpha", 0, t->m_alpha)
TILE_GETTER(F_LayerTileGetX, "layer_tile_get_x", 0, t->m_x)
TILE_GETTER(F_LayerTileGetY, "layer_tile_get_y", 0, t->m_y)
TILE_GETTER(F_LayerTileGetVisible, "layer_tile_get_visible", 0, t->m_visible ? 1 : 0)
#undef TILE_GETTER

LAYER_BUILTIN(F_LayerTileGetRegion) {
    Real(r, -1);
    if (!CountIs("layer_tile_get_region", argc, 1)) return;
    const CTileElement* t = Tile(a);
    if (t == nullptr) return;
    // The array takes the place of the -1. Its order is that of arguments 1 to 4 of
    // layer_tile_region, so a region set with 16, 0, 32, 32 reads back as those four numbers.
    RValue* row = RefArray_NewRow(r, 4);
    row[0] = RValue_MakeReal(t->m_xo);
    row[1] = RValue_MakeReal(t->m_yo);
    row[2] = RValue_MakeReal(t->m_w);
    row[3] = RValue_MakeReal(t->m_h);
}
