// The records of the layer system: a layer, the header every element begins
// with, and the seven element kinds. Records come from the layer manager's
// pools (room/layer_manager.h) and are given their initial values there.
#pragma once
#include <cstdint>

#include "base/intrusive_list.h"
#include "base/timing.h"
#include "room/room.h"

struct CInstance;
struct CLayer;

// Element kinds; also what layer_get_element_type answers.
enum LayerElementKind : int32_t {
    kLayerElementBackground = 1,
    kLayerElementInstance = 2,
    kLayerElementTileList = 3,
    kLayerElementSprite = 4,
    kLayerElementTilemap = 5,
    kLayerElementParticleSystem = 6,
    kLayerElementTile = 7,
};

// The header of every element record.
struct CLayerElement {
    int32_t m_type;
    int32_t m_id = -1;
    uint8_t m_bRuntimeDataInitialised = 0;
    const char* m_pName = nullptr;  // may point into the game data or be the layer's
    CLayer* m_pLayer = nullptr;     // null while pooled
    CLayerElement* m_pNext = nullptr;
    CLayerElement* m_pPrev = nullptr;

    explicit CLayerElement(int32_t kind) : m_type(kind) {}
};

// The record of one background element (allocated per element).
struct CLayerBackground {
    uint8_t visible = 0;
    uint8_t foreground = 0;
    int32_t index = 0;  // sprite
    uint8_t htiled = 0, vtiled = 0;
    float xscale = 1.0f, yscale = 1.0f;
    uint8_t stretch = 0;
    uint32_t blend = 0;  // low 24 bits used
    float alpha = 0.0f;
    float imageIndex = 0.0f;
    float imageSpeed = 0.0f;
    int32_t speedType = 0;  // 0 frames per second, 1 frames per step
};

struct CBackgroundElement : CLayerElement {
    CLayerBackground* m_pBackground = nullptr;  // memory manager
    CBackgroundElement() : CLayerElement(kLayerElementBackground) {}
};

struct CInstanceElement : CLayerElement {
    int32_t m_instanceID = -1;
    CInstance* m_pInstance = nullptr;
    CInstanceElement() : CLayerElement(kLayerElementInstance) {}
};

// 32 runtime legacy tiles of a tile-list element.
struct CTileBlock {
    LegacyTile m_tiles[32];
    uint32_t m_used = 0;
    CTileBlock* m_pNext = nullptr;
    CTileBlock* m_pPrev = nullptr;
};

// Legacy tiles on a layer: copied records, and their runtime form in blocks.
struct CTileListElement : CLayerElement {
    RoomTile* m_pRecords = nullptr;  // memory manager, m_recordCount records
    int32_t m_recordCount = 0;
    int32_t m_tileCount = 0;
    LinkedList<CTileBlock> m_blocks{kListKeepItems};  // blocks go back to their pool
    CTileListElement() : CLayerElement(kLayerElementTileList) {}
};

struct CSpriteElement : CLayerElement {
    int32_t m_spriteIndex = -1;
    float m_imageIndex = 0.0f;
    float m_imageSpeed = 1.0f;
    int32_t m_speedType = 0;
    float m_imageScaleX = 1.0f, m_imageScaleY = 1.0f;
    float m_imageAngle = 0.0f;
    uint32_t m_imageBlend = 0xFFFFFFFFu;
    float m_imageAlpha = 1.0f;
    float m_x = 0.0f, m_y = 0.0f;
    CSpriteElement() : CLayerElement(kLayerElementSprite) {}
};

struct CTilemapElement : CLayerElement {
    int32_t m_tileset = -1;
    float m_x = 0.0f, m_y = 0.0f;
    int32_t m_mapWidth = 0, m_mapHeight = 0;
    float m_frame = 0.0f;
    uint32_t* m_pTiles = nullptr;  // width x height words; may lie in the game data
    uint32_t m_mask = 0x7FFFFFFFu;
    uint8_t m_ownsTiles = 0;  // the cells were allocated for this element
    CTilemapElement() : CLayerElement(kLayerElementTilemap) {}
    // Resizes the grid (each side at least 1), keeping the overlapping cells;
    // cells in the game data are copied, never written (room/tilemap_cells.cpp).
    void SetSize(int32_t width, int32_t height);
};

struct CParticleSystemElement : CLayerElement {
    int32_t m_systemID = -1;
    CParticleSystemElement() : CLayerElement(kLayerElementParticleSystem) {}
};

struct CTileElement : CLayerElement {
    uint8_t m_visible = 0;
    int32_t m_index = -1;  // sprite
    float m_x = 0.0f, m_y = 0.0f;
    int32_t m_w = 0, m_h = 0;
    float m_xscale = 1.0f, m_yscale = 1.0f;
    float m_kept = 0.0f;  // carried by copies and saves, not otherwise used
    uint32_t m_blend = 0xFFFFFFFFu;
    float m_alpha = 1.0f;
    int32_t m_xo = 0, m_yo = 0;
    CTileElement() : CLayerElement(kLayerElementTile) {}
};

// A layer's element list that also counts its instance elements, so that
// the per-step update can pass over a layer holding nothing else without
// walking it. An element's kind never changes while it is linked.
class LayerElementList : public LinkedList<CLayerElement> {
public:
    using LinkedList<CLayerElement>::LinkedList;
    bool AddFirst(CLayerElement* e) { return Counted(e, LinkedList::AddFirst(e), 1); }
    bool AddLast(CLayerElement* e) { return Counted(e, LinkedList::AddLast(e), 1); }
    bool InsertBefore(CLayerElement* e, CLayerElement* before) {
        return Counted(e, LinkedList::InsertBefore(e, before), 1);
    }
    bool Remove(CLayerElement* e) { return Counted(e, LinkedList::Remove(e), -1); }
    void Clear() {
        LinkedList::Clear();
        m_instanceElements = 0;
    }
    // Every element is an instance element (or there are none).
    bool OnlyInstances() const { return m_instanceElements == Count(); }

private:
    bool Counted(const CLayerElement* e, bool done, int32_t by) {
        if (done && e->m_type == kLayerElementInstance) m_instanceElements += by;
        return done;
    }
    int32_t m_instanceElements = 0;
};

struct CLayer {
    int32_t m_id = -1;
    int32_t m_depth = 0;
    float m_xoffset = 0.0f, m_yoffset = 0.0f;
    float m_hspeed = 0.0f, m_vspeed = 0.0f;
    uint8_t m_visible = 1;
    uint8_t m_deleting = 0;  // RemoveLayer is under way
    uint8_t m_dynamic = 0;   // made by the runner for a depth
    char* m_pName = nullptr;  // may point into the game data
    uint8_t m_ownsName = 0;   // the name is the layer's own copy
    int32_t m_beginScript = -1;
    int32_t m_endScript = -1;
    int32_t m_shader = -1;
    TimingSource m_timer;
    // Elements are pooled: the list never frees them, the manager gives them back.
    LayerElementList m_elements{kListKeepItems};
    CLayer* m_pNext = nullptr;  // toward greater depth
    CLayer* m_pPrev = nullptr;
};

// The global tile mask: every tilemap's cells are ANDed with it.
extern uint32_t g_TilemapGlobalMask;
