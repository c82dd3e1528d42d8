// Layers from the game data (room records), their copies in a running room,
// and the runtime state built at room start and dropped at room end.
#include <cstring>

#include "base/memory_manager.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "room/layer_manager.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "script/value/rvalue.h"
#include "world/instance.h"

using namespace layer_detail;

namespace {

// Sizes in bytes, each reaching to the end of the last field read. The common part ends with the
// visible flag at 32, so 32 + 4 = 36; a background record includes that common part and ends with
// the speed type at 72, so 72 + 4 = 76.
constexpr uint32_t kLayerCommonSize = 36;
constexpr uint32_t kBackgroundLayerSize = 76;
constexpr uint32_t kTileRecordSize = 48;
constexpr uint32_t kSpriteRecordSize = 44;

// The top byte of the colour scaled by about 1/255: 0xFF gives 1.0, 0x80 gives about 0.502 and 0
// gives 0. The callers keep the low 24 bits as the blend colour.
float AlphaOf(uint32_t colour) { return static_cast<float>(colour >> 24) * 0.003921569f; }

// The layer list of one room entry, every offset checked against the chunk.
class LayerListReader {
public:
    // Offsets in the records count from base, while the view counts from chunk. m_chunkStart is
    // the distance between the two, so chunk must not lie before base.
    LayerListReader(const uint8_t* chunk, uint32_t size, const uint8_t* base)
        : m_view{chunk, size}, m_chunkStart(static_cast<uint64_t>(chunk - base)) {}

    // Turns an offset from base into one inside the chunk, and sets at only on success. With the
    // chunk starting at 1000 and 500 bytes long, offset 1100 gives 100, while offset 1480 with 36
    // bytes is refused because it would end at 516.
    bool Locate(uint32_t fileOffset, uint64_t bytes, uint32_t& at) const {
        // Tested before the subtraction, which is unsigned and would wrap to a huge number for an
        // offset below the chunk.
        if (fileOffset < m_chunkStart) return false;
        const uint64_t rel = fileOffset - m_chunkStart;
        if (!m_view.Has(rel, bytes)) return false;
        at = static_cast<uint32_t>(rel);
        return true;
    }
    // A list of record offsets: count, then the offsets. An offset of 0 is an empty list.
    bool List(uint32_t fileOffset, uint32_t& count, uint32_t& table) const {
        count = 0;
        table = 0;
        if (fileOffset == 0) return true;
        uint32_t at = 0;
        if (!Locate(fileOffset, 4, at)) return false;
        const int32_t n = m_view.I32(at);
        // A negative count is read as an empty list, not as an error.
        count = n > 0 ? static_cast<uint32_t>(n) : 0;
        table = at + 4;
        // The whole table is checked here, so callers can read entry i at table + 4 * i without
        // another test. The product is taken in 64 bits so that a large count cannot wrap.
        return m_view.Has(table, 4ull * count);
    }
    const ChunkView& View() const { return m_view; }

    // Walks the list; with build false only checks it.
    bool Walk(CRoom* room, uint32_t listOffset, bool build) const;

private:
    bool Layer(CRoom* room, uint32_t at, bool build) const;
    // The layer is null in the checking pass and is used only when build is true.
    bool AssetLayer(CRoom* room, CLayer* layer, uint32_t at, bool build) const;

    ChunkView m_view;
    uint64_t m_chunkStart;
};

// Called twice by BuildLayersFromData, first to check and then to build. Both passes follow the
// same path through the records, so a test added for one is also made in the other.
bool LayerListReader::Walk(CRoom* room, uint32_t listOffset, bool build) const {
    uint32_t count = 0, table = 0;
    if (!List(listOffset, count, table)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = 0;
        // Only the common part is known to fit at this point; Layer checks the rest once it has
        // read the type.
        if (!Locate(m_view.U32(table + 4 * i), kLayerCommonSize, at)) return false;
        if (!Layer(room, at, build)) return false;
    }
    return true;
}

// Reads the common part, then the part that depends on the type. With build false nothing is
// allocated, and room is not touched.
bool LayerListReader::Layer(CRoom* room, uint32_t at, bool build) const {
    const ChunkView& v = m_view;
    const char* name = nullptr;
    // The text offset is checked in both passes, so a bad name refuses the whole list before any
    // layer exists.
    if (!GameData_TextAt(v.U32(at), name)) return false;
    const uint32_t type = v.U32(at + 8);
    CLayer* layer = nullptr;
    if (build) {
        layer = CLayerManager::NewLayer();
        if (layer == nullptr) return false;
        layer->m_pName = const_cast<char*>(name);  // points into the game data
        layer->m_id = v.I32(at + 4);
        layer->m_depth = v.I32(at + 12);
        layer->m_xoffset = v.F32(at + 16);
        layer->m_yoffset = v.F32(at + 20);
        layer->m_hspeed = v.F32(at + 24);
        layer->m_vspeed = v.F32(at + 28);
        layer->m_visible = v.U32(at + 32) != 0 ? 1 : 0;
    }
    bool ok = true;
    switch (type) {
        case 1:
            // The size is measured from the start of the record, so it covers the common part as
            // well.
            if (!v.Has(at, kBackgroundLayerSize)) ok = false;
            else if (build) {
                CBackgroundElement* e = CLayerManager::NewBackgroundElement();
                auto* b = static_cast<CLayerBackground*>(MemAllocClear(sizeof(CLayerBackground)));
                if (e == nullptr || b == nullptr) {
                    MemFree(b);
                    break;
                }
                *b = CLayerBackground();
                b->visible = v.U32(at + 36) != 0 ? 1 : 0;
                b->foreground = v.U32(at + 40) != 0 ? 1 : 0;
                b->index = v.I32(at + 44);
                b->htiled = v.U32(at + 48) != 0 ? 1 : 0;
                b->vtiled = v.U32(at + 52) != 0 ? 1 : 0;
                b->stretch = v.U32(at + 56) != 0 ? 1 : 0;
                const uint32_t colour = v.U32(at + 60);
                b->blend = colour & 0xFFFFFFu;
                b->alpha = AlphaOf(colour);
                b->imageIndex = v.F32(at + 64);
                b->imageSpeed = v.F32(at + 68);
                b->speedType = v.I32(at + 72);
                e->m_pBackground = b;
                // The element shares its layer's name, a pointer into the game data.
                e->m_pName = name;
                // The last argument is false because the room is not running yet;
                // BuildRoomLayerRuntime initialises the element at room start.
                CLayerManager::AddElement(room, layer, e, false);
            }
            break;
        case 2: {
            // 40 bytes are the common part and the instance count at 36; the ids follow directly,
            // so the third one is at 40 + 4 * 2 = 48.
            if (!v.Has(at, 40)) {
                ok = false;
                break;
            }
            const int32_t n = v.I32(at + 36);
            const uint32_t count = n > 0 ? static_cast<uint32_t>(n) : 0;
            if (!v.Has(at + 40, 4ull * count)) {
                ok = false;
                break;
            }
            // The checking pass skips this loop, since the range test above already covers the
            // ids.
            for (uint32_t k = 0; build && k < count; ++k) {
                CInstanceElement* e = CLayerManager::NewInstanceElement();
                if (e == nullptr) break;
                // Only the id is stored; no instance is looked up while loading.
                e->m_instanceID = v.I32(at + 40 + 4 * k);
                CLayerManager::AddElement(room, layer, e, false);
            }
            break;
        }
        case 3: ok = AssetLayer(room, layer, at, build); break;
        case 4: {
            if (!v.Has(at, 48)) {
                ok = false;
                break;
            }
            const int32_t w = v.I32(at + 40);
            const int32_t h = v.I32(at + 44);
            // The product is taken in 64 bits: 65536 by 65536 is 4294967296 cells, which would
            // wrap to 0 in 32 bits and pass the size test. A side of zero or less means no cells.
            const uint64_t cells = w > 0 && h > 0 ? static_cast<uint64_t>(w) * static_cast<uint64_t>(h) : 0;
            // The count is first held against what the whole chunk could contain, so the byte
            // count passed to Has stays small.
            if (cells > v.size / 4 || !v.Has(at + 48, cells * 4)) {
                ok = false;
                break;
            }
            if (build) {
                CTilemapElement* e = CLayerManager::NewTilemapElement();
                if (e == nullptr) break;
                e->m_tileset = v.I32(at + 36);
                e->m_mapWidth = w;
                e->m_mapHeight = h;
                // The cells are not copied: the element points into the chunk, which therefore has
                // to outlive it. m_ownsTiles is not set here, unlike in CopyElement, where the
                // cells are allocated.
                e->m_pTiles = cells > 0 ? reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(v.data + at + 48)) : nullptr;
                e->m_pName = name;
                CLayerManager::AddElement(room, layer, e, false);
            }
            break;
        }
        // A layer of another type is still inserted, just without elements.
        default: break;
    }
    if (!build) return ok;
    // The layer joins the room only after its elements are on it.
    CLayerManager::InsertLayer(room, layer);
    // One mark shared by all rooms; loading only ever raises it.
    if (layer->m_id > g_LayerManager.largestDataLayerId) g_LayerManager.largestDataLayerId = layer->m_id;
    return ok;
}

// An asset layer holds two lists, tiles and sprites, and either may be empty. Tiles are added
// first, then sprites. In the checking pass layer is null and each record is only measured.
bool LayerListReader::AssetLayer(CRoom* room, CLayer* layer, uint32_t at, bool build) const {
    const ChunkView& v = m_view;
    // 44 bytes are the common part plus the two list offsets at 36 and 40.
    if (!v.Has(at, 44)) return false;
    uint32_t tileCount = 0, tileTable = 0, spriteCount = 0, spriteTable = 0;
    if (!List(v.U32(at + 36), tileCount, tileTable) || !List(v.U32(at + 40), spriteCount, spriteTable)) return false;
    for (uint32_t k = 0; k < tileCount; ++k) {
        uint32_t p = 0;
        if (!Locate(v.U32(tileTable + 4 * k), kTileRecordSize, p)) return false;
        // The test comes after Locate so that the checking pass still visits each record.
        if (!build) continue;
        CTileElement* e = CLayerManager::NewTileElement();
        if (e == nullptr) break;
        e->m_visible = 1;
        e->m_x = static_cast<float>(v.I32(p + 0));
        e->m_y = static_cast<float>(v.I32(p + 4));
        e->m_index = v.I32(p + 8);
        e->m_xo = v.I32(p + 12);
        e->m_yo = v.I32(p + 16);
        e->m_w = v.I32(p + 20);
        e->m_h = v.I32(p + 24);
        // The bytes from 28 to 35 of the record are not read.
        e->m_xscale = v.F32(p + 36);
        e->m_yscale = v.F32(p + 40);
        const uint32_t colour = v.U32(p + 44);
        e->m_blend = colour & 0xFFFFFFu;
        e->m_alpha = AlphaOf(colour);
        CLayerManager::AddElement(room, layer, e, false);
    }
    for (uint32_t k = 0; k < spriteCount; ++k) {
        uint32_t p = 0;
        if (!Locate(v.U32(spriteTable + 4 * k), kSpriteRecordSize, p)) return false;
        const char* name = nullptr;
        // A sprite record carries its own name, so it needs a text check that tile records do not.
        if (!GameData_TextAt(v.U32(p), name)) return false;
        if (!build) continue;
        CSpriteElement* e = CLayerManager::NewSpriteElement();
        if (e == nullptr) break;
        e->m_pName = name;
        e->m_spriteIndex = v.I32(p + 4);
        // Positions are whole numbers in the data and floats in the element; the scales below are
        // floats in both.
        e->m_x = static_cast<float>(v.I32(p + 8));
        e->m_y = static_cast<float>(v.I32(p + 12));
        e->m_imageScaleX = v.F32(p + 16);
        e->m_imageScaleY = v.F32(p + 20);
        const uint32_t colour = v.U32(p + 24);
        e->m_imageBlend = colour & 0xFFFFFFu;
        e->m_imageAlpha = AlphaOf(colour);
        e->m_imageSpeed = v.F32(p + 28);
        e->m_speedType = v.I32(p + 32);
        e->m_imageIndex = v.F32(p + 36);
        e->m_imageAngle = v.F32(p + 40);
        CLayerManager::AddElement(room, layer, e, false);
    }
    return true;
}

// A copy of one element, keeping the source's id; null for a kind not copied.
CLayerElement* CopyElement(const CLayerElement* s) {
    // Copies only the content. CopyRoomLayers sets the id, layer and links afterwards, which it
    // must do because the whole-struct copies for sprites and tiles bring the source's links
    // along.
    switch (s->m_type) {
        case kLayerElementBackground: {
            auto* src = static_cast<const CBackgroundElement*>(s);
            // A background element without its data has nothing to copy, so the caller skips it.
            if (src->m_pBackground == nullptr) return nullptr;
            CBackgroundElement* e = CLayerManager::NewBackgroundElement();
            if (e == nullptr) return nullptr;
            // The copy gets a CLayerBackground of its own, so changing one room's background
            // leaves the other's as it was.
            e->m_pBackground = static_cast<CLayerBackground*>(MemAlloc(sizeof(CLayerBackground)));
            if (e->m_pBackground != nullptr) *e->m_pBackground = *src->m_pBackground;
            e->m_pName = src->m_pName;
            return e;
        }
        case kLayerElementInstance: {
            CInstanceElement* e = CLayerManager::NewInstanceElement();
            // The instance pointer is not carried over; the copy only names the instance by its
            // id.
            if (e != nullptr) e->m_instanceID = static_cast<const CInstanceElement*>(s)->m_instanceID;
            return e;
        }
        case kLayerElementTileList: {
            auto* src = static_cast<const CTileListElement*>(s);
            // A tile list may hold records, blocks or both; with neither there is nothing to copy.
            if (src->m_pRecords == nullptr && src->m_blocks.Empty()) return nullptr;
            CTileListElement* e = CLayerManager::NewTileListElement();
            if (e == nullptr) return nullptr;
            if (src->m_pRecords != nullptr && src->m_recordCount > 0) {
                const uint64_t bytes = sizeof(RoomTile) * static_cast<uint64_t>(src->m_recordCount);
                e->m_pRecords = static_cast<RoomTile*>(MemAlloc(bytes));
                if (e->m_pRecords != nullptr) {
                    std::memcpy(e->m_pRecords, src->m_pRecords, bytes);
                    // The count is set only once the records are there, so a failed allocation
                    // does not leave a count without records.
                    e->m_recordCount = src->m_recordCount;
                }
            }
            e->m_tileCount = src->m_tileCount;
            for (CTileBlock* b = src->m_blocks.First(); b != nullptr; b = b->m_pNext) {
                CTileBlock* copy = CLayerManager::NewTileBlock();
                if (copy == nullptr) break;
                std::memcpy(copy->m_tiles, b->m_tiles, sizeof(b->m_tiles));
                copy->m_used = b->m_used;
                // Added at the end, so the blocks keep the source's order.
                e->m_blocks.AddLast(copy);
            }
            // Marks the copy as initialised because its blocks are already made;
            // BuildRoomLayerRuntime then does not call InitElement for it.
            if (!src->m_blocks.Empty()) e->m_bRuntimeDataInitialised = 1;
            return e;
        }
        case kLayerElementSprite: {
            CSpriteElement* e = CLayerManager::NewSpriteElement();
            if (e == nullptr) return nullptr;
            // The assignment below overwrites every field, so the new element's own id is saved
            // and put back.
            const int32_t id = e->m_id;
            *e = *static_cast<const CSpriteElement*>(s);
            e->m_id = id;
            return e;
        }
        case kLayerElementTilemap: {
            auto* src = static_cast<const CTilemapElement*>(s);
            CTilemapElement* e = CLayerManager::NewTilemapElement();
            if (e == nullptr) return nullptr;
            e->m_tileset = src->m_tileset;
            e->m_x = src->m_x;
            e->m_y = src->m_y;
            e->m_mapWidth = src->m_mapWidth;
            e->m_mapHeight = src->m_mapHeight;
            e->m_frame = src->m_frame;
            e->m_pName = src->m_pName;
            const uint64_t cells = src->m_mapWidth > 0 && src->m_mapHeight > 0
                                       ? static_cast<uint64_t>(src->m_mapWidth) * static_cast<uint64_t>(src->m_mapHeight)
                                       : 0;
            if (cells > 0 && src->m_pTiles != nullptr) {
                e->m_pTiles = static_cast<uint32_t*>(MemAlloc(cells * 4));
                if (e->m_pTiles != nullptr) std::memcpy(e->m_pTiles, src->m_pTiles, cells * 4);
                // Cells the source only points to in the game data are still copied, so the new
                // element owns its cells whenever it has them and writing to them leaves the
                // source alone.
                e->m_ownsTiles = e->m_pTiles != nullptr ? 1 : 0;
            }
            return e;
        }
        case kLayerElementParticleSystem: {
            CParticleSystemElement* e = CLayerManager::NewParticleSystemElement();
            if (e == nullptr) return nullptr;
            // Only the id is copied, so both elements name the same particle system.
            e->m_systemID = static_cast<const CParticleSystemElement*>(s)->m_systemID;
            e->m_pName = s->m_pName;
            return e;
        }
        case kLayerElementTile: {
            CTileElement* e = CLayerManager::NewTileElement();
            if (e == nullptr) return nullptr;
            *e = *static_cast<const CTileElement*>(s);
            return e;
        }
        default: return nullptr;
    }
}

// Fits AddInstance to the callback form of InstanceIdMap::ForEach, which hands the room over as a
// void pointer.
void AddInstanceCallback(CInstance* instance, void* room) {
    CLayerManager::AddInstance(static_cast<CRoom*>(room), instance);
}

}  // namespace

bool CLayerManager::BuildLayersFromData(CRoom* room, const uint8_t* chunk, uint32_t chunkSize, const uint8_t* base,
                                        uint32_t listOffset) {
    // Missing data counts as a room without layers and answers true; false is kept for a list that
    // fails the check.
    if (room == nullptr || chunk == nullptr || base == nullptr) return true;
    // The pools have to exist before the building pass asks for its first layer or element.
    if (!g_LayerManager.poolsInitialised) InitPools();
    LayerListReader reader(chunk, chunkSize, base);
    // Checked whole first, so a bad list builds nothing.
    if (!reader.Walk(room, listOffset, false)) return false;
    reader.Walk(room, listOffset, true);
    return true;
}

void CLayerManager::CopyRoomLayers(CRoom* target, CRoom* source) {
    if (target == nullptr || source == nullptr || target == source) return;
    // The old layers go first, and then the lookups and the last element looked up are cleared, as
    // they could still point to what was just freed.
    FreeRoomLayers(target);
    target->m_LayerLookup.Clear();
    target->m_ElementLookup.Clear();
    target->m_InstanceElementLookup.Clear();
    target->m_pLastElementLookedUp = nullptr;
    for (CLayer* s = source->m_Layers.m_pFirst; s != nullptr; s = s->m_pNext) {
        CLayer* layer = NewLayer();
        if (layer == nullptr) return;
        // Layers and elements keep their ids, so an id taken from the source room finds the
        // matching item in the target.
        layer->m_id = s->m_id;
        layer->m_depth = s->m_depth;
        layer->m_xoffset = s->m_xoffset;
        layer->m_yoffset = s->m_yoffset;
        layer->m_hspeed = s->m_hspeed;
        layer->m_vspeed = s->m_vspeed;
        layer->m_visible = s->m_visible;
        layer->m_beginScript = s->m_beginScript;
        layer->m_endScript = s->m_endScript;
        layer->m_shader = s->m_shader;
        if (layer->m_beginScript != -1 || layer->m_endScript != -1) EnsureScriptInstance();
        if (s->m_pName != nullptr)
        {
            layer->m_ownsName = s->m_ownsName;
            // A name the source layer owns is duplicated, so that each layer has its own string; a
            // name in the game data is shared by pointer.
            layer->m_pName = s->m_ownsName ? String_Duplicate(s->m_pName) : s->m_pName;
        }
        for (CLayerElement* se = s->m_elements.First(); se != nullptr; se = se->m_pNext) {
            CLayerElement* e = CopyElement(se);
            if (e == nullptr) continue;
            e->m_id = se->m_id;
            // Clears whatever CopyElement brought over, so that LinkElement starts from an element
            // that is on no layer.
            e->m_pLayer = nullptr;
            e->m_pNext = e->m_pPrev = nullptr;
            LinkElement(target, layer, e, false);
        }
        // Each layer goes after the last one, which keeps the source's order without sorting by
        // depth again.
        LinkLayerAfter(target, layer, target->m_Layers.m_pLast);
        target->m_LayerLookup.Insert(static_cast<uint32_t>(layer->m_id), layer);
    }
}

// The steps build on each other: the elements are initialised, then the instances in the id map
// are given to AddInstance, and only then can the deactivated ones be sorted to the end.
void CLayerManager::BuildRoomLayerRuntime(CRoom* room) {
    if (room == nullptr || !g_GeneralInfo.newFormat) return;
    for (CLayer* l = room->m_Layers.m_pFirst; l != nullptr; l = l->m_pNext) {
        l->m_timer.Reset();
        for (CLayerElement* e = l->m_elements.First(); e != nullptr;) {
            CLayerElement* next = e->m_pNext;  // initialising may drop another element
            // Elements that are already initialised are left alone, such as a tile list copied
            // together with its blocks.
            if (!e->m_bRuntimeDataInitialised) InitElement(room, l, e);
            e = next;
        }
    }
    InstanceIdMap::ForEach(AddInstanceCallback, room);
    SortDeactivatedToEnd(room);
    // The layer-script instance goes at every room end; a room entered again
    // (a persistent one keeps its layers) brings its layers' scripts back.
    for (CLayer* l = room->m_Layers.m_pFirst; l != nullptr; l = l->m_pNext)
        if (l->m_beginScript != -1 || l->m_endScript != -1) EnsureScriptInstance();
}

// Sets up the order that Layer_SetInstancesDeactivated relies on. For A, d1, B, d2 with d1 and d2
// deactivated, d2 is moved first and d1 after it, giving A, B, d2, d1: the active part keeps its
// order and the deactivated part is reversed.
void CLayerManager::SortDeactivatedToEnd(CRoom* room) {
    if (room == nullptr) return;
    for (CLayer* l = room->m_Layers.m_pFirst; l != nullptr; l = l->m_pNext) {
        // Walk from the last element; each deactivated instance's element met
        // goes to the end. Elements already moved are not met again.
        CLayerElement* e = l->m_elements.Last();
        // Limits the walk to the number of elements there were at the start.
        int32_t left = l->m_elements.Count();
        while (e != nullptr && left-- > 0) {
            // Read before the move, because AddLast gives e a new previous element and the walk
            // would go astray.
            CLayerElement* prev = e->m_pPrev;
            if (e->m_type == kLayerElementInstance) {
                CInstance* instance = static_cast<CInstanceElement*>(e)->m_pInstance;
                if (instance != nullptr && instance->i_deactivated()) {
                    l->m_elements.Remove(e);
                    l->m_elements.AddLast(e);
                }
            }
            e = prev;
        }
    }
}

// Layers and elements stay in the room's lists; only their runtime state is dropped. The script
// instance serves all layers, so it is deleted once, after the loops.
void CLayerManager::CleanRoomLayerRuntime(CRoom* room) {
    if (room == nullptr) return;
    for (CLayer* l = room->m_Layers.m_pFirst; l != nullptr; l = l->m_pNext)
        for (CLayerElement* e = l->m_elements.First(); e != nullptr; e = e->m_pNext) UninitElement(e);
    DeleteScriptInstance();
}
