// The layer manager's pools, the making, ordering and removal of layers, the
// lookups and the target room of the layer built-ins.
#include "room/layer_manager.h"

#include <strings.h>

#include "base/memory_manager.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "room/room_table.h"
#include "script/value/rvalue.h"
#include "world/instance.h"

// This one state object is shared by the functions here: it holds the record pools, the id
// counters, the target room index and the script instance. A record is taken from its pool by one
// of the New functions, linked into a room's depth-ordered layer list or into a layer's element
// list, and later given back to the same pool. Give re-creates the record in place, so whatever it
// owns or is linked to has to be dealt with first.
LayerManagerState g_LayerManager;
uint32_t g_TilemapGlobalMask = 0x7FFFFFFFu;

namespace layer_detail {

// The kind in the header picks both the cast and the pool, because Give destroys and rebuilds the
// record as its concrete type. The element must already be off its layer's list: the free list
// uses the same next and previous pointers. A record of an unlisted kind is left alone.
void GiveElement(CLayerElement* e) {
    LayerManagerState& m = g_LayerManager;
    switch (e->m_type) {
        case kLayerElementBackground: m.backgrounds.Give(static_cast<CBackgroundElement*>(e)); break;
        case kLayerElementInstance: m.instances.Give(static_cast<CInstanceElement*>(e)); break;
        case kLayerElementTileList: m.tileLists.Give(static_cast<CTileListElement*>(e)); break;
        case kLayerElementSprite: m.sprites.Give(static_cast<CSpriteElement*>(e)); break;
        case kLayerElementTilemap: m.tilemaps.Give(static_cast<CTilemapElement*>(e)); break;
        case kLayerElementParticleSystem: m.particleSystems.Give(static_cast<CParticleSystemElement*>(e)); break;
        case kLayerElementTile: m.tiles.Give(static_cast<CTileElement*>(e)); break;
        default: break;
    }
}

// ReleaseLayer has to come first, since Give resets the record to its initial values and the name
// pointer with its ownership flag would be lost.
void GiveLayer(CLayer* layer) {
    CLayerManager::ReleaseLayer(layer);
    g_LayerManager.layers.Give(layer);
}

// A null `after` puts the layer at the head of the list. Depth is not looked at, so the caller
// must choose a position that keeps the order.
void LinkLayerAfter(CRoom* room, CLayer* layer, CLayer* after) {
    RoomLayerList& list = room->m_Layers;
    layer->m_pPrev = after;
    // The old successor is read here, before the link from `after` is overwritten below.
    layer->m_pNext = after != nullptr ? after->m_pNext : list.m_pFirst;
    if (layer->m_pNext != nullptr) layer->m_pNext->m_pPrev = layer;
    else list.m_pLast = layer;
    if (after != nullptr) after->m_pNext = layer;
    else list.m_pFirst = layer;
    ++list.m_Count;
}

// Only the list is changed. The id lookup keeps its entry, which lets SetLayerDepth relink a layer
// without registering it again.
void UnlinkLayer(CRoom* room, CLayer* layer) {
    RoomLayerList& list = room->m_Layers;
    if (layer->m_pPrev != nullptr) layer->m_pPrev->m_pNext = layer->m_pNext;
    else list.m_pFirst = layer->m_pNext;
    if (layer->m_pNext != nullptr) layer->m_pNext->m_pPrev = layer->m_pPrev;
    else list.m_pLast = layer->m_pPrev;
    layer->m_pNext = layer->m_pPrev = nullptr;
    --list.m_Count;
}

// GetElementFromID compares the cached element's id before it asks the table, so a pooled or
// reused record must not stay cached.
void ForgetCached(CRoom* room, CLayerElement* element) {
    if (room->m_pLastElementLookedUp == element) room->m_pLastElementLookedUp = nullptr;
}

}  // namespace layer_detail

using namespace layer_detail;

// Pools.

void CLayerManager::InitPools() {
    LayerManagerState& m = g_LayerManager;
    if (!m.poolsInitialised) {
        // Take fills an unfilled pool by itself, so a pool may hold records before this first
        // call. Fill returns early on a filled pool; emptying it first makes each one start again
        // from its initial total.
        m.layers.FreeAll();
        m.backgrounds.FreeAll();
        m.instances.FreeAll();
        m.tileLists.FreeAll();
        m.sprites.FreeAll();
        m.tilemaps.FreeAll();
        m.particleSystems.FreeAll();
        m.tiles.FreeAll();
        m.tileBlocks.FreeAll();
        m.layers.Fill();
        m.backgrounds.Fill();
        m.instances.Fill();
        m.tileLists.Fill();
        m.sprites.Fill();
        m.tilemaps.Fill();
        m.particleSystems.Fill();
        m.tiles.Fill();
        m.tileBlocks.Fill();
        DeleteScriptInstance();
        m.poolsInitialised = true;
    }
    // This stands outside the check, so each call resets the mask even when the pools already
    // exist.
    g_TilemapGlobalMask = 0x7FFFFFFFu;
}

void CLayerManager::FreePools() {
    // FreeAll releases just the records on the free lists. Layers and elements still held by a
    // room are not among them, so rooms should give theirs back through FreeRoomLayers beforehand.
    LayerManagerState& m = g_LayerManager;
    m.layers.FreeAll();
    m.backgrounds.FreeAll();
    m.instances.FreeAll();
    m.tileLists.FreeAll();
    m.sprites.FreeAll();
    m.tilemaps.FreeAll();
    m.particleSystems.FreeAll();
    m.tiles.FreeAll();
    m.tileBlocks.FreeAll();
    DeleteScriptInstance();
    m.poolsInitialised = false;
}

bool CLayerManager::PoolsInitialised() { return g_LayerManager.poolsInitialised; }
// Take doubles a pool that has run dry: with 32 layers made and all in use, the next call makes 32
// more, for a total of 64. The result is null if no record could be allocated, so callers check
// it.
CLayer* CLayerManager::NewLayer() { return g_LayerManager.layers.Take(); }
CBackgroundElement* CLayerManager::NewBackgroundElement() { return g_LayerManager.backgrounds.Take(); }
CInstanceElement* CLayerManager::NewInstanceElement() { return g_LayerManager.instances.Take(); }
CTileListElement* CLayerManager::NewTileListElement() { return g_LayerManager.tileLists.Take(); }
CSpriteElement* CLayerManager::NewSpriteElement() { return g_LayerManager.sprites.Take(); }
CTilemapElement* CLayerManager::NewTilemapElement() { return g_LayerManager.tilemaps.Take(); }
CParticleSystemElement* CLayerManager::NewParticleSystemElement() { return g_LayerManager.particleSystems.Take(); }
void CLayerManager::FreeElement(CLayerElement* element) {
    // No unlinking happens here, so an element that is still on a layer's list must not be passed
    // in.
    if (element != nullptr) layer_detail::GiveElement(element);
}
CTileElement* CLayerManager::NewTileElement() { return g_LayerManager.tiles.Take(); }
CTileBlock* CLayerManager::NewTileBlock() { return g_LayerManager.tileBlocks.Take(); }
// Totals count records made, whether free or in use, so taking and giving back leaves them
// unchanged until a refill or FreeAll.
int32_t CLayerManager::LayerPoolTotal() { return g_LayerManager.layers.Total(); }
int32_t CLayerManager::TileElementPoolTotal() { return g_LayerManager.tiles.Total(); }

// Layers.

namespace {

CLayer* MakeRuntimeLayer(CRoom* room, int32_t depth) {
    LayerManagerState& m = g_LayerManager;
    CLayer* layer = CLayerManager::NewLayer();
    if (layer == nullptr) return nullptr;
    // Run-time ids start above the ids from the game data. With a counter of 5 and a largest data
    // id of 40, the counter is raised to 40 and the new layer gets 41.
    if (m.nextLayerId < m.largestDataLayerId) m.nextLayerId = m.largestDataLayerId;
    layer->m_id = ++m.nextLayerId;
    layer->m_depth = depth;
    // The id and depth must be set by now, as insertion sorts by one and registers the other.
    CLayerManager::InsertLayer(room, layer);
    return layer;
}

}  // namespace

CLayer* CLayerManager::AddLayer(CRoom* room, int32_t depth, const char* name) {
    if (room == nullptr) return nullptr;
    CLayer* layer = MakeRuntimeLayer(room, depth);
    if (layer != nullptr && name != nullptr) {
        // The name is copied, so the caller's string need not outlive the layer; the flag below
        // tells ReleaseLayer to free the copy.
        layer->m_pName = String_Duplicate(name);
        layer->m_ownsName = 1;
    }
    return layer;
}

CLayer* CLayerManager::AddDynamicLayer(CRoom* room, int32_t depth) {
    if (room == nullptr) return nullptr;
    CLayer* layer = MakeRuntimeLayer(room, depth);
    if (layer != nullptr) layer->m_dynamic = 1;
    return layer;
}

void CLayerManager::InsertLayer(CRoom* room, CLayer* layer) {
    if (room == nullptr || layer == nullptr) return;
    // Layers of equal depth are passed over, so a new one goes behind them. Inserting 100 into 0,
    // 100, 200 gives 0, 100, new 100, 200. If no deeper layer is found, it becomes the last.
    CLayer* before = room->m_Layers.m_pFirst;
    while (before != nullptr && before->m_depth <= layer->m_depth) before = before->m_pNext;
    LinkLayerAfter(room, layer, before != nullptr ? before->m_pPrev : room->m_Layers.m_pLast);
    room->m_LayerLookup.Insert(static_cast<uint32_t>(layer->m_id), layer);
}

CLayer* Room_AddLayer(CRoom* room, int32_t id, int32_t depth, bool dynamic) {
    if (room == nullptr) return nullptr;
    CLayer* layer = CLayerManager::NewLayer();
    if (layer == nullptr) return nullptr;
    layer->m_id = id;
    layer->m_depth = depth;
    layer->m_dynamic = dynamic ? 1 : 0;
    CLayerManager::InsertLayer(room, layer);
    // Without this a later run-time layer could be given the same id.
    CLayerManager::ReserveLayerId(id);
    return layer;
}

void CLayerManager::ReserveLayerId(int32_t id) {
    // The counter is only raised here: at 10, an id of 7 changes nothing, while 25 makes the next
    // run-time id at least 26.
    if (id > g_LayerManager.nextLayerId) g_LayerManager.nextLayerId = id;
}

void CLayerManager::RemoveLayer(CRoom* room, int32_t layerId) {
    if (room == nullptr) return;
    CLayer* layer = room->m_LayerLookup.Lookup(static_cast<uint32_t>(layerId));
    if (layer == nullptr || layer->m_deleting) return;
    // A nested call for the same layer, made while its elements are being removed, returns at the
    // check above instead of releasing it twice. The loop takes the first element afresh each
    // time, so it holds no pointer to a removed one.
    layer->m_deleting = 1;
    while (CLayerElement* e = layer->m_elements.First()) RemoveElementFromLayer(room, layer, e, true);
    UnlinkLayer(room, layer);
    // The id is read before GiveLayer, which resets it to -1.
    room->m_LayerLookup.Delete(static_cast<uint32_t>(layer->m_id));
    GiveLayer(layer);
}

void CLayerManager::SetLayerDepth(CRoom* room, CLayer* layer, int32_t depth) {
    if (room == nullptr || layer == nullptr || layer->m_depth == depth) return;
    const int32_t old = layer->m_depth;
    layer->m_depth = depth;
    if (old > depth) {
        // Moving to a smaller depth walks back past layers of equal depth, so the layer lands in
        // front of them. In 10, 20, 20, 30, setting the last to 20 stops at the 10 and links it
        // right after that.
        CLayer* p = layer->m_pPrev;
        while (p != nullptr && p->m_depth >= depth) p = p->m_pPrev;
        if (p == layer->m_pPrev) return;
        UnlinkLayer(room, layer);
        LinkLayerAfter(room, layer, p);
    } else {
        // Moving to a greater depth passes equal layers the other way, so the layer lands behind
        // them. In 10, 20, 20, 30, setting the first to 20 stops at the 30 and links it just
        // before that.
        CLayer* n = layer->m_pNext;
        while (n != nullptr && n->m_depth <= depth) n = n->m_pNext;
        // The neighbour is unchanged, so the new depth already fits the present position.
        if (n == layer->m_pNext) return;
        UnlinkLayer(room, layer);
        LinkLayerAfter(room, layer, n != nullptr ? n->m_pPrev : room->m_Layers.m_pLast);
    }
}

void CLayerManager::SetLayerDepthByID(CRoom* room, int32_t layerId, int32_t depth) {
    // An unknown id yields a null layer, which SetLayerDepth ignores.
    SetLayerDepth(room, GetLayerFromID(room, layerId), depth);
}

void CLayerManager::FreeRoomLayers(CRoom* room) {
    if (room == nullptr) return;
    // The head is read again on each pass because GiveLayer recycles the record, and its next
    // pointer with it. Unlike RemoveLayer, this passes false for destroying instances.
    while (CLayer* layer = room->m_Layers.m_pFirst) {
        while (CLayerElement* e = layer->m_elements.First()) RemoveElementFromLayer(room, layer, e, false);
        UnlinkLayer(room, layer);
        GiveLayer(layer);
    }
    // The table is emptied in one go, in place of a Delete for each layer.
    room->m_LayerLookup.Clear();
    room->m_pLastElementLookedUp = nullptr;
}

void CLayerManager::ReleaseLayer(CLayer* layer) {
    if (layer == nullptr) return;
    // Ownership is kept as a flag rather than judged by the address, so a
    // room record freed after the game data never frees into it.
    if (layer->m_ownsName) MemFree(layer->m_pName);
    layer->m_pName = nullptr;
    layer->m_ownsName = 0;
    // Elements still on the list (none when a room removes its layers) go
    // back to their pools rather than to the general allocator.
    while (CLayerElement* e = layer->m_elements.First()) {
        // Unlinking comes before giving back, because Give reuses the element's links for the free
        // list.
        layer->m_elements.Remove(e);
        GiveElement(e);
    }
}

// Lookups.

CLayer* CLayerManager::GetLayerFromID(CRoom* room, int32_t id) {
    if (room == nullptr) return nullptr;
    return room->m_LayerLookup.Lookup(static_cast<uint32_t>(id));
}

CLayer* CLayerManager::GetLayerFromName(CRoom* room, const char* name) {
    if (room == nullptr || name == nullptr) return nullptr;
    // The walk goes in depth order, so among layers sharing a name the one with the smallest depth
    // is found.
    for (CLayer* l = room->m_Layers.m_pFirst; l != nullptr; l = l->m_pNext)
        if (l->m_pName != nullptr && strcasecmp(l->m_pName, name) == 0) return l;
    return nullptr;
}

CLayer* CLayerManager::GetLayerAtDepth(CRoom* room, int32_t depth, bool dynamicOnly) {
    if (room == nullptr) return nullptr;
    // The list is sorted by depth, so the search ends at the first deeper layer. With dynamicOnly,
    // other layers at the same depth are skipped and the walk goes on.
    for (CLayer* l = room->m_Layers.m_pFirst; l != nullptr && l->m_depth <= depth; l = l->m_pNext)
        if (l->m_depth == depth && (!dynamicOnly || l->m_dynamic)) return l;
    return nullptr;
}

int32_t CLayerManager::GetLayerDepth(CRoom* room, int32_t id) {
    CLayer* l = GetLayerFromID(room, id);
    return l != nullptr ? l->m_depth : -1;
}

int32_t CLayerManager::GetLayerCount(CRoom* room) { return room != nullptr ? room->m_Layers.m_Count : 0; }

CLayer* CLayerManager::GetNthLayer(CRoom* room, int32_t n) {
    if (room == nullptr || n < 0) return nullptr;
    // Counting starts at 0 from the smallest depth, so n = 2 gives the third layer; past the end
    // the result is null.
    CLayer* l = room->m_Layers.m_pFirst;
    while (l != nullptr && n-- > 0) l = l->m_pNext;
    return l;
}

CLayerElement* CLayerManager::GetElementFromID(CRoom* room, int32_t id, CLayer** outLayer) {
    if (room == nullptr) return nullptr;
    // Repeated lookups of one element skip the table. A failed lookup leaves the cached element in
    // place, and outLayer is written only when an element is found.
    CLayerElement* e = room->m_pLastElementLookedUp;
    if (e == nullptr || e->m_id != id) {
        e = room->m_ElementLookup.Lookup(static_cast<uint32_t>(id));
        if (e != nullptr) room->m_pLastElementLookedUp = e;
    }
    if (e != nullptr && outLayer != nullptr) *outLayer = e->m_pLayer;
    return e;
}

CLayerElement* CLayerManager::FindElementInLayer(CLayer* layer, const char* name) {
    if (layer == nullptr || name == nullptr) return nullptr;
    for (CLayerElement* e = layer->m_elements.First(); e != nullptr; e = e->m_pNext)
        if (e->m_pName != nullptr && strcasecmp(e->m_pName, name) == 0) return e;
    return nullptr;
}

CLayerElement* CLayerManager::FindElementByName(CRoom* room, const char* name, CLayer** outLayer) {
    if (room == nullptr) return nullptr;
    // Layers are searched in depth order and elements in list order; the first match wins.
    for (CLayer* l = room->m_Layers.m_pFirst; l != nullptr; l = l->m_pNext) {
        if (CLayerElement* e = FindElementInLayer(l, name)) {
            if (outLayer != nullptr) *outLayer = l;
            return e;
        }
    }
    return nullptr;
}

CLayerElement* CLayerManager::FindElementInLayerByID(CLayer* layer, int32_t id) {
    if (layer == nullptr) return nullptr;
    for (CLayerElement* e = layer->m_elements.First(); e != nullptr; e = e->m_pNext)
        if (e->m_id == id) return e;
    return nullptr;
}

CRoom* CLayerManager::GetTargetRoom() {
    const int32_t index = g_LayerManager.targetRoom;
    // An index of -1 stands for the running room, which is also the fallback when the index has no
    // room record.
    if (index == -1) return g_RunRoom;
    CRoom* room = Room_Data(index);
    return room != nullptr ? room : static_cast<CRoom*>(g_RunRoom);
}

void CLayerManager::SetTargetRoom(int32_t roomIndex) { g_LayerManager.targetRoom = roomIndex; }
int32_t CLayerManager::GetTargetRoomIndex() { return g_LayerManager.targetRoom; }

// The layer-script instance.

CInstance* CLayerManager::GetScriptInstance() { return g_LayerManager.scriptInstance; }

void CLayerManager::EnsureScriptInstance() {
    // The instance is made on first need and then kept, so GetScriptInstance returns null until
    // this has run. FreePools deletes it, and so does an InitPools that builds the pools.
    if (g_LayerManager.scriptInstance == nullptr)
        g_LayerManager.scriptInstance = new CInstance(0, -1, false, 0.0f, 0.0f);
}

void CLayerManager::DeleteScriptInstance() {
    delete g_LayerManager.scriptInstance;
    // Clearing the pointer lets EnsureScriptInstance make a new one and makes a repeated delete
    // harmless.
    g_LayerManager.scriptInstance = nullptr;
}

int32_t CLayerManager::LargestDataLayerId() { return g_LayerManager.largestDataLayerId; }
int32_t CLayerManager::NextElementId() { return g_LayerManager.nextElementId; }
