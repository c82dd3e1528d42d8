// A room's piece of a saved game: writing it, reading it into staging with
// every count bounded by the bytes that remain, and applying the staging.
#include "room/room_save.h"

#include <cstring>
#include <string>
#include <unordered_set>

#include "base/memory_manager.h"
#include "room/layer_manager.h"
#include "script/value/rvalue.h"
#include "script/value/value_buffer_fields.h"
#include "script/value/value_serialise.h"
#include "script/vm/runtime_error.h"
#include "world/instance.h"

namespace {

// The text written for a missing string.
constexpr char kNoText[] = "\x04";

// A flag takes four bytes like a number, which is why the record sizes checked while reading can
// be written as a number of values times 4.
void PutBool(IValueBuffer* b, bool v) { Fields_PutS32(b, v ? 1 : 0); }
// The terminating zero is written with the text, so "abc" takes four bytes. A null pointer becomes
// the marker instead of an empty text, which keeps a missing text distinct from an empty one after
// loading.
void PutText(IValueBuffer* b, const char* text) {
    if (text == nullptr) text = kNoText;
    b->WriteItem(BUFFER_STRING, text, static_cast<uint32_t>(std::strlen(text) + 1));
}
// A float field written as a whole number is truncated toward zero.
int32_t Whole(float v) {
    // Converting a float that does not fit into an int32_t is undefined, so such values give 0.
    // The condition is negated so that NaN, which fails every comparison, is caught as well.
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
    return static_cast<int32_t>(v);
}

// Carries one ok flag through a whole record: a failed read clears it, so a reading function can
// go through its fields in order and test the flag at the end instead of after each field.
struct Reader : FieldReader {
    // The one-character marker of a missing text reads back as none.
    std::optional<std::string> Text() {
        const char* t = nullptr;
        ok = ok && b->ReadText(&t);
        if (!ok || t == nullptr || std::strcmp(t, kNoText) == 0) return std::nullopt;
        return std::string(t);
    }
};

// Returns a fresh copy that the receiver owns and has to free, or null for a missing text.
char* Duplicate(const std::optional<std::string>& text) {
    return text ? String_Duplicate(text->c_str()) : nullptr;
}

// Element names are never freed with their elements (they point into the game
// data or at their layer's name), so a loaded tilemap's name is kept once per
// distinct text for the rest of the run.
const char* KeptName(const std::optional<std::string>& text) {
    // The set never moves its stored strings, even when it grows, so the returned pointer stays
    // valid as more names are added. Inserting a text that is already there returns the existing
    // one.
    static std::unordered_set<std::string> names;
    if (!text) return nullptr;
    return names.insert(*text).first->c_str();
}

}  // namespace

// Records.

void Room_WriteBackground(const RoomBackground& g, IValueBuffer* b) {
    // The values carry no tags, so Room_ReadBackground must read the same fields in the same
    // order; a field added to one has to be added to the other at the same place.
    PutBool(b, g.visible);
    PutBool(b, g.foreground);
    Fields_PutS32(b, g.index);
    Fields_PutF32(b, g.x);
    Fields_PutF32(b, g.y);
    PutBool(b, g.htiled);
    PutBool(b, g.vtiled);
    Fields_PutF32(b, g.hspeed);
    Fields_PutF32(b, g.vspeed);
    Fields_PutF32(b, g.xscale);
    Fields_PutF32(b, g.yscale);
    Fields_PutS32(b, g.blend);
    Fields_PutF32(b, g.alpha);
}

// On failure the record may be partly filled, so the caller must discard it when the answer is
// false.
bool Room_ReadBackground(RoomBackground& g, IValueBuffer* b) {
    Reader r{b};
    g.visible = r.Bool();
    g.foreground = r.Bool();
    g.index = r.S32();
    g.x = r.F32();
    g.y = r.F32();
    g.htiled = r.Bool();
    g.vtiled = r.Bool();
    g.hspeed = r.F32();
    g.vspeed = r.F32();
    g.xscale = r.F32();
    g.yscale = r.F32();
    g.blend = r.S32();
    g.alpha = r.F32();
    return r.ok;
}

void Room_WriteView(const RoomView& v, IValueBuffer* b) {
    PutBool(b, v.visible);
    // Position and size lose their fraction in the save: an xview of 10.75 is written and loaded
    // as 10, and -10.75 as -10. The angle below keeps its fraction.
    for (float f : {v.xview, v.yview, v.wview, v.hview}) Fields_PutS32(b, Whole(f));
    for (int32_t i : {v.xport, v.yport, v.wport, v.hport}) Fields_PutS32(b, i);
    Fields_PutF32(b, v.angle);
    for (int32_t i : {v.hborder, v.vborder, v.hspeed, v.vspeed, v.object, v.surfaceId, v.cameraId}) Fields_PutS32(b, i);
}

bool Room_ReadView(RoomView& v, IValueBuffer* b) {
    Reader r{b};
    v.visible = r.Bool();
    for (float* f : {&v.xview, &v.yview, &v.wview, &v.hview}) *f = static_cast<float>(r.S32());
    for (int32_t* i : {&v.xport, &v.yport, &v.wport, &v.hport}) *i = r.S32();
    v.angle = r.F32();
    for (int32_t* i : {&v.hborder, &v.vborder, &v.hspeed, &v.vspeed, &v.object, &v.surfaceId, &v.cameraId})
        *i = r.S32();
    return r.ok;
}

// Writes 14 values of four bytes, 56 bytes a tile. Room_ReadSaved uses that size to check the tile
// count, so a new field means changing this function, Room_ReadTile and the size there.
void Room_WriteTile(const LegacyTile& t, IValueBuffer* b) {
    Fields_PutF32(b, t.x);
    Fields_PutF32(b, t.y);
    for (int32_t i : {t.index, t.xo, t.yo, t.w, t.h}) Fields_PutS32(b, i);
    Fields_PutF32(b, t.depth);
    Fields_PutS32(b, t.id);
    Fields_PutF32(b, t.xscale);
    Fields_PutF32(b, t.yscale);
    Fields_PutS32(b, static_cast<int32_t>(t.blend));
    Fields_PutF32(b, t.alpha);
    PutBool(b, t.visible);
}

bool Room_ReadTile(LegacyTile& t, IValueBuffer* b) {
    Reader r{b};
    t.x = r.F32();
    t.y = r.F32();
    for (int32_t* i : {&t.index, &t.xo, &t.yo, &t.w, &t.h}) *i = r.S32();
    t.depth = r.F32();
    t.id = r.S32();
    t.xscale = r.F32();
    t.yscale = r.F32();
    t.blend = static_cast<uint32_t>(r.S32());
    t.alpha = r.F32();
    t.visible = r.Bool() ? 1 : 0;
    return r.ok;
}

// Layers.

void Room_WriteBackgroundElement(const CLayerBackground* g, IValueBuffer* b) {
    // An element without background data is written as a default record. Leaving it out would make
    // the records fewer than the count written before them and shift everything that follows.
    const CLayerBackground none;
    if (g == nullptr) g = &none;
    PutBool(b, g->visible);
    PutBool(b, g->foreground);
    Fields_PutS32(b, g->index);
    PutBool(b, g->htiled);
    PutBool(b, g->vtiled);
    Fields_PutF32(b, g->xscale);
    Fields_PutF32(b, g->yscale);
    PutBool(b, g->stretch);
    Fields_PutS32(b, static_cast<int32_t>(g->blend));
    Fields_PutF32(b, g->alpha);
    Fields_PutF32(b, g->imageIndex);
    Fields_PutF32(b, g->imageSpeed);
    Fields_PutS32(b, g->speedType);
}

void Room_WriteLayer(CLayer* l, IValueBuffer* b) {
    Fields_PutS32(b, l->m_id);
    PutText(b, l->m_pName);
    Fields_PutS32(b, l->m_depth);
    for (float f : {l->m_xoffset, l->m_yoffset, l->m_hspeed, l->m_vspeed}) Fields_PutF32(b, f);
    PutBool(b, l->m_visible);
    PutBool(b, l->m_dynamic);
    Fields_PutS32(b, l->m_beginScript);
    Fields_PutS32(b, l->m_endScript);
    Fields_PutS32(b, l->m_shader);
    // Each group of records is preceded by its count, so the elements are counted in a walk of
    // their own first. The type test keeps the index inside the array. Only backgrounds, tilemaps,
    // sprites and tiles are written as layer elements; the instances are saved by the room.
    int32_t count[8] = {};
    for (CLayerElement* e = l->m_elements.First(); e != nullptr; e = e->m_pNext)
        if (e->m_type > 0 && e->m_type < 8) ++count[e->m_type];
    Fields_PutS32(b, count[kLayerElementBackground]);
    for (CLayerElement* e = l->m_elements.First(); e != nullptr; e = e->m_pNext)
        if (e->m_type == kLayerElementBackground)
            Room_WriteBackgroundElement(static_cast<CBackgroundElement*>(e)->m_pBackground, b);
    Fields_PutS32(b, count[kLayerElementTilemap]);
    for (CLayerElement* e = l->m_elements.First(); e != nullptr; e = e->m_pNext) {
        if (e->m_type != kLayerElementTilemap) continue;
        auto* m = static_cast<CTilemapElement*>(e);
        Fields_PutS32(b, m->m_tileset);
        PutText(b, m->m_pName);
        Fields_PutF32(b, m->m_x);
        Fields_PutF32(b, m->m_y);
        Fields_PutS32(b, m->m_mapWidth);
        Fields_PutS32(b, m->m_mapHeight);
        Fields_PutF32(b, m->m_frame);
        // Multiplied in 64 bits, since a map of 70000 by 70000 cells would overflow 32. A width or
        // height of zero or less gives no cells, the same rule that Room_ReadLayer applies.
        const int64_t cells = m->m_mapWidth > 0 && m->m_mapHeight > 0
                                  ? static_cast<int64_t>(m->m_mapWidth) * m->m_mapHeight
                                  : 0;
        // A map without a cell array is written as zeros. The reader derives the number of cells
        // from width and height alone, so that many must be present.
        for (int64_t k = 0; k < cells; ++k) Fields_PutU32(b, m->m_pTiles != nullptr ? m->m_pTiles[k] : 0u);
        Fields_PutU32(b, m->m_mask);
    }
    Fields_PutS32(b, count[kLayerElementSprite]);
    for (CLayerElement* e = l->m_elements.First(); e != nullptr; e = e->m_pNext) {
        if (e->m_type != kLayerElementSprite) continue;
        auto* s = static_cast<CSpriteElement*>(e);
        Fields_PutS32(b, s->m_spriteIndex);
        Fields_PutF32(b, s->m_imageSpeed);
        Fields_PutS32(b, s->m_speedType);
        Fields_PutF32(b, s->m_imageScaleX);
        Fields_PutF32(b, s->m_imageScaleY);
        Fields_PutF32(b, s->m_imageAngle);
        Fields_PutU32(b, s->m_imageBlend);
        Fields_PutF32(b, s->m_imageAlpha);
        Fields_PutF32(b, s->m_x);
        Fields_PutF32(b, s->m_y);
    }
    Fields_PutS32(b, count[kLayerElementTile]);
    for (CLayerElement* e = l->m_elements.First(); e != nullptr; e = e->m_pNext) {
        if (e->m_type != kLayerElementTile) continue;
        auto* t = static_cast<CTileElement*>(e);
        PutBool(b, t->m_visible);
        Fields_PutS32(b, t->m_index);
        Fields_PutF32(b, t->m_x);
        Fields_PutF32(b, t->m_y);
        Fields_PutS32(b, t->m_w);
        Fields_PutS32(b, t->m_h);
        Fields_PutF32(b, t->m_xscale);
        Fields_PutF32(b, t->m_yscale);
        Fields_PutF32(b, t->m_kept);
        Fields_PutU32(b, t->m_blend);
        Fields_PutF32(b, t->m_alpha);
        Fields_PutS32(b, t->m_xo);
        Fields_PutS32(b, t->m_yo);
    }
}

// Fills the staging record only; no layer is created and no room is touched. The fields follow the
// order of Room_WriteLayer, and on a false answer the record may be half filled.
bool Room_ReadLayer(SavedLayer& l, IValueBuffer* b) {
    Reader r{b};
    l.id = r.S32();
    l.name = r.Text();
    l.depth = r.S32();
    l.x = r.F32();
    l.y = r.F32();
    l.hspeed = r.F32();
    l.vspeed = r.F32();
    l.visible = r.Bool();
    l.dynamic = r.Bool();
    l.beginScript = r.S32();
    l.endScript = r.S32();
    l.shader = r.S32();
    int32_t n = 0;
    // A background record is 13 values of four bytes, 52 bytes. The count is checked against that
    // size before the resize, so that a damaged count cannot ask for a huge allocation.
    if (!r.Count(n, 13 * 4)) return false;
    l.backgrounds.resize(static_cast<size_t>(n));
    for (CLayerBackground& g : l.backgrounds) {
        g.visible = r.Bool();
        g.foreground = r.Bool();
        g.index = r.S32();
        g.htiled = r.Bool();
        g.vtiled = r.Bool();
        g.xscale = r.F32();
        g.yscale = r.F32();
        g.stretch = r.Bool();
        g.blend = static_cast<uint32_t>(r.S32());
        g.alpha = r.F32();
        g.imageIndex = r.F32();
        g.imageSpeed = r.F32();
        g.speedType = r.S32();
    }
    if (!r.Count(n, 8 * 4)) return false;
    l.tilemaps.resize(static_cast<size_t>(n));
    for (SavedTilemap& m : l.tilemaps) {
        m.tileset = r.S32();
        m.name = r.Text();
        m.x = r.F32();
        m.y = r.F32();
        m.width = r.S32();
        m.height = r.S32();
        m.frame = r.F32();
        // Width and height decide how much is allocated next, so a failed read has to stop here
        // and not at the end of the record.
        if (!r.ok) return false;
        const uint64_t cells =
            m.width > 0 && m.height > 0 ? static_cast<uint64_t>(m.width) * static_cast<uint64_t>(m.height) : 0;
        // Each cell takes four bytes, so with 400 bytes left at most 100 cells can follow and a
        // map of 10 by 11 is refused before any memory is taken. Two positive 32-bit sizes cannot
        // overflow the 64-bit product.
        if (cells > b->Remaining() / 4) return false;
        m.cells.resize(cells);
        for (uint32_t& c : m.cells) c = r.U32();
        m.mask = r.U32();
    }
    if (!r.Count(n, 10 * 4)) return false;
    l.sprites.resize(static_cast<size_t>(n));
    for (CSpriteElement& s : l.sprites) {
        s.m_spriteIndex = r.S32();
        s.m_imageSpeed = r.F32();
        s.m_speedType = r.S32();
        s.m_imageScaleX = r.F32();
        s.m_imageScaleY = r.F32();
        s.m_imageAngle = r.F32();
        s.m_imageBlend = static_cast<uint32_t>(r.S32());
        s.m_imageAlpha = r.F32();
        s.m_x = r.F32();
        s.m_y = r.F32();
    }
    if (!r.Count(n, 13 * 4)) return false;
    l.tiles.resize(static_cast<size_t>(n));
    for (CTileElement& t : l.tiles) {
        t.m_visible = r.Bool() ? 1 : 0;
        t.m_index = r.S32();
        t.m_x = r.F32();
        t.m_y = r.F32();
        t.m_w = r.S32();
        t.m_h = r.S32();
        t.m_xscale = r.F32();
        t.m_yscale = r.F32();
        t.m_kept = r.F32();
        t.m_blend = r.U32();
        t.m_alpha = r.F32();
        t.m_xo = r.S32();
        t.m_yo = r.S32();
    }
    return r.ok;
}

// Turns a staged layer into a live one and links it into the room. Answers null only when no layer
// could be created; a failure to create an element ends the elements of that kind, and the other
// kinds are still added.
CLayer* Room_ApplyLayer(CRoom* room, const SavedLayer& s, bool initialise) {
    CLayer* l = CLayerManager::NewLayer();
    if (l == nullptr) return nullptr;
    l->m_id = s.id;
    l->m_pName = Duplicate(s.name);
    // The name is the layer's own copy, so the ownership flag is set exactly when the copy exists.
    l->m_ownsName = l->m_pName != nullptr ? 1 : 0;
    l->m_depth = s.depth;
    l->m_xoffset = s.x;
    l->m_yoffset = s.y;
    l->m_hspeed = s.hspeed;
    l->m_vspeed = s.vspeed;
    l->m_visible = s.visible ? 1 : 0;
    l->m_dynamic = s.dynamic ? 1 : 0;
    l->m_beginScript = s.beginScript;
    l->m_endScript = s.endScript;
    l->m_shader = s.shader;
    // A script number of -1 means none; the script instance is needed as soon as either the begin
    // or the end script is set.
    if (l->m_beginScript != -1 || l->m_endScript != -1) CLayerManager::EnsureScriptInstance();
    CLayerManager::InsertLayer(room, l);
    // The layer keeps its saved id instead of taking a new one, so the manager is told that this
    // id is in use.
    CLayerManager::ReserveLayerId(l->m_id);
    const bool init = initialise;
    // Each kind is added from its last saved element, so that a kind keeps its
    // saved order and a later save writes the same bytes.
    for (auto g = s.backgrounds.rbegin(); g != s.backgrounds.rend(); ++g) {
        CBackgroundElement* e = CLayerManager::NewBackgroundElement();
        if (e == nullptr) break;
        // The background data is a separate allocation. If it fails, the element is still added
        // with a null pointer, which Room_WriteBackgroundElement accepts and writes as a default
        // record.
        e->m_pBackground = static_cast<CLayerBackground*>(MemAlloc(sizeof(CLayerBackground)));
        if (e->m_pBackground != nullptr) *e->m_pBackground = *g;
        CLayerManager::AddElement(room, l, e, init);
    }
    for (auto m = s.tilemaps.rbegin(); m != s.tilemaps.rend(); ++m) {
        CTilemapElement* e = CLayerManager::NewTilemapElement();
        if (e == nullptr) break;
        e->m_tileset = m->tileset;
        e->m_pName = KeptName(m->name);
        e->m_x = m->x;
        e->m_y = m->y;
        e->m_mapWidth = m->width;
        e->m_mapHeight = m->height;
        e->m_frame = m->frame;
        e->m_mask = m->mask;
        // The element gets its own copy of the cells, because the staging is destroyed after
        // loading. If the allocation fails, the map keeps its size but owns no cells, and a later
        // save writes zeros for them.
        if (!m->cells.empty()) {
            e->m_pTiles = static_cast<uint32_t*>(MemAlloc(m->cells.size() * 4));
            if (e->m_pTiles != nullptr) std::memcpy(e->m_pTiles, m->cells.data(), m->cells.size() * 4);
            e->m_ownsTiles = e->m_pTiles != nullptr ? 1 : 0;
        }
        CLayerManager::AddElement(room, l, e, init);
    }
    for (auto s2 = s.sprites.rbegin(); s2 != s.sprites.rend(); ++s2) {
        CSpriteElement* e = CLayerManager::NewSpriteElement();
        if (e == nullptr) break;
        // Copied field by field, because assigning the whole staged element would also overwrite
        // the CLayerElement part, such as the kind and the list links, that the new element
        // already has.
        e->m_spriteIndex = s2->m_spriteIndex;
        e->m_imageSpeed = s2->m_imageSpeed;
        e->m_speedType = s2->m_speedType;
        e->m_imageScaleX = s2->m_imageScaleX;
        e->m_imageScaleY = s2->m_imageScaleY;
        e->m_imageAngle = s2->m_imageAngle;
        e->m_imageBlend = s2->m_imageBlend;
        e->m_imageAlpha = s2->m_imageAlpha;
        e->m_x = s2->m_x;
        e->m_y = s2->m_y;
        CLayerManager::AddElement(room, l, e, init);
    }
    for (auto t = s.tiles.rbegin(); t != s.tiles.rend(); ++t) {
        CTileElement* e = CLayerManager::NewTileElement();
        if (e == nullptr) break;
        e->m_visible = t->m_visible;
        e->m_index = t->m_index;
        e->m_x = t->m_x;
        e->m_y = t->m_y;
        e->m_w = t->m_w;
        e->m_h = t->m_h;
        e->m_xscale = t->m_xscale;
        e->m_yscale = t->m_yscale;
        e->m_kept = t->m_kept;
        e->m_blend = t->m_blend;
        e->m_alpha = t->m_alpha;
        e->m_xo = t->m_xo;
        e->m_yo = t->m_yo;
        CLayerManager::AddElement(room, l, e, init);
    }
    return l;
}

// The room piece.

void CRoom::SaveToBuffer(IValueBuffer* b) {
    CRoom* room = this;
    // Rooms with physics are reported before the first byte of the room is written.
    if (room->m_physics) Error_Show("ERROR: game_save unavailable for rooms using physics", true);
    PutText(b, room->m_pCaption);
    Fields_PutS32(b, room->m_width);
    Fields_PutS32(b, room->m_height);
    Fields_PutS32(b, room->m_speed);
    PutBool(b, room->m_persistent);
    Fields_PutU32(b, room->m_colour);
    PutBool(b, room->m_showColour);
    PutText(b, room->m_pCreationCodeText);
    // No count is written for the backgrounds or for the views below. The reader goes by the fixed
    // size of its own arrays, so changing the number of either changes the saved format.
    for (RoomBackground* g : room->m_pBackgrounds) Room_WriteBackground(*g, b);
    PutBool(b, room->m_enableViews);
    for (RoomView* v : room->m_pViews) Room_WriteView(*v, b);
    Fields_PutS32(b, room->m_tileCount);
    for (int32_t k = 0; k < room->m_tileCount && room->m_pTiles != nullptr; ++k) Room_WriteTile(room->m_pTiles[k], b);
    Fields_PutS32(b, room->m_Layers.m_Count);
    for (CLayer* l = room->m_Layers.m_pFirst; l != nullptr; l = l->m_pNext) Room_WriteLayer(l, b);
    // Counted by walking the same links that the writing loop follows, so the number always
    // matches the records after it.
    int32_t count = 0;
    for (CInstance* i = room->m_pActiveFirst; i != nullptr; i = i->m_pNext()) ++count;
    Fields_PutS32(b, count);
    for (CInstance* i = room->m_pActiveFirst; i != nullptr; i = i->m_pNext()) CInstance_SaveToBuffer(i, b);
    count = 0;
    for (CInstance* i = room->m_pDeactiveFirst; i != nullptr; i = i->m_pNext()) ++count;
    Fields_PutS32(b, count);
    for (CInstance* i = room->m_pDeactiveFirst; i != nullptr; i = i->m_pNext()) CInstance_SaveToBuffer(i, b);
}

bool Room_ReadSaved(SavedRoom& s, IValueBuffer* b) {
    Reader r{b};
    s.caption = r.Text();
    s.width = r.S32();
    s.height = r.S32();
    s.speed = r.S32();
    s.persistent = r.Bool();
    s.colour = r.U32();
    s.showColour = r.Bool();
    s.creationCodeText = r.Text();
    // Once one record has failed, the short circuit skips the rest; the failure is kept in ok and
    // refused at the next check.
    for (RoomBackground& g : s.backgrounds) r.ok = r.ok && Room_ReadBackground(g, b);
    s.enableViews = r.Bool();
    for (RoomView& v : s.views) r.ok = r.ok && Room_ReadView(v, b);
    int32_t n = 0;
    if (!r.Count(n, 14 * 4)) return false;
    s.tiles.resize(static_cast<size_t>(n));
    for (LegacyTile& t : s.tiles)
        if (!Room_ReadTile(t, b)) return false;
    // A layer takes at least its 16 four-byte values and a one-byte name.
    if (!r.Count(n, 16 * 4 + 1)) return false;
    s.layers.resize(static_cast<size_t>(n));
    for (SavedLayer& l : s.layers)
        if (!Room_ReadLayer(l, b)) return false;
    // Both lists have the same form and are read in the order SaveToBuffer writes them, active
    // before deactivated.
    for (auto* list : {&s.active, &s.deactivated}) {
        if (!r.Count(n, kSavedInstanceFixedBytes)) return false;
        list->clear();
        for (int32_t k = 0; k < n; ++k) {
            // The record belongs to the unique_ptr from the start, so an early return on a bad
            // record frees it along with those already staged.
            auto record = std::make_unique<SavedInstance>();
            if (!Instance_ReadRecord(b, *record)) return false;
            list->push_back(std::move(record));
        }
    }
    return r.ok;
}

// Overwrites the room's settings, backgrounds, views and legacy tiles, but adds the saved layers
// and instances to whatever the room already holds; nothing here removes earlier ones.
void Room_ApplySaved(CRoom* room, SavedRoom& s, bool isCurrent) {
    MemFree(room->m_pCaption);
    room->m_pCaption = Duplicate(s.caption);
    room->m_width = s.width;
    room->m_height = s.height;
    room->m_speed = s.speed;
    room->m_persistent = s.persistent ? 1 : 0;
    room->m_colour = s.colour;
    room->m_showColour = s.showColour ? 1 : 0;
    MemFree(room->m_pCreationCodeText);
    room->m_pCreationCodeText = Duplicate(s.creationCodeText);
    // Copies into the existing objects instead of replacing them, so pointers to a background or
    // view stay valid across a load.
    for (int32_t k = 0; k < ROOM_BACKGROUND_COUNT; ++k) *room->m_pBackgrounds[k] = s.backgrounds[k];
    room->m_enableViews = s.enableViews ? 1 : 0;
    for (int32_t k = 0; k < ROOM_VIEW_COUNT; ++k) *room->m_pViews[k] = s.views[k];
    MemFree(room->m_pTiles);
    // Pointer, count and capacity are cleared together before the new allocation, so a save
    // without tiles, or a failed allocation, leaves an empty array and not a count without tiles.
    room->m_pTiles = nullptr;
    room->m_tileCount = 0;
    room->m_tileCapacity = 0;
    const auto tiles = static_cast<int32_t>(s.tiles.size());
    if (tiles > 0) {
        room->m_pTiles = static_cast<LegacyTile*>(MemAlloc(sizeof(LegacyTile) * static_cast<uint64_t>(tiles)));
        if (room->m_pTiles != nullptr) {
            room->m_tileCapacity = tiles;
            // The count grows with the copy. Three saved tiles end with capacity 3, count 3 and a
            // last index of 2.
            for (const LegacyTile& t : s.tiles) room->m_pTiles[room->m_tileCount++] = t;
            room->m_lastTileIndex = room->m_tileCount - 1;
        }
    }
    // Layers come before instances, so that they exist when the layer manager places the instances
    // below.
    for (const SavedLayer& l : s.layers) Room_ApplyLayer(room, l, isCurrent);
    for (auto& record : s.active) {
        // Built with placeholder values that the record then replaces. The record must be applied
        // before the insertion, which reads i_depth.
        auto* i = new CInstance(0, 0, false, 0.0f, 0.0f);
        Instance_ApplyRecord(i, *record, isCurrent);
        room->InsertActiveByDepth(i, i->i_depth);
        // Only in the current room are instances entered in the id map and put on layers. For
        // another room they are held by its instance list alone.
        if (isCurrent) {
            InstanceIdMap::Add(i);
            CLayerManager::AddInstance(room, i);
        }
    }
    for (auto& record : s.deactivated) {
        auto* i = new CInstance(0, 0, false, 0.0f, 0.0f);
        Instance_ApplyRecord(i, *record, isCurrent);
        // Appended in saved order, since this list, unlike the active one, is not ordered by
        // depth.
        room->AppendDeactivated(i);
        if (isCurrent) {
            InstanceIdMap::Add(i);
            CLayerManager::AddInstance(room, i);
        }
    }
}

// Everything is read into local staging before the room is changed, so a short or damaged buffer
// answers false and leaves the room as it was.
bool CRoom::LoadFromBuffer(IValueBuffer* buffer, bool isCurrentRoom) {
    SavedRoom staged;
    if (!Room_ReadSaved(staged, buffer)) return false;
    Room_ApplySaved(this, staged, isCurrentRoom);
    return true;
}

CLayer* CLayerManager::ReadLayer(CRoom* room, IValueBuffer* buffer) {
    SavedLayer staged;
    // The room is tested first, so a null room consumes nothing from the buffer. A failed read
    // also gives null, before any layer is created.
    if (room == nullptr || !Room_ReadLayer(staged, buffer)) return nullptr;
    return Room_ApplyLayer(room, staged, room == g_RunRoom);
}
