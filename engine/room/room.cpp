// The room record: construction, reset, the reader of a room entry of the
// ROOM chunk and the in-memory entry of rooms made at run time.
#include "room/room.h"

#include <bit>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "motion/physics_world.h"
#include "graphics/camera_views.h"
#include "assets/asset_tables.h"
#include "base/memory_manager.h"
#include "script/value/rvalue.h"
#include "base/text_lines.h"
#include "room/layer_manager.h"
#include "room/room_table.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "world/game_state.h"
#include "script/vm/code.h"

RunRoomPointer g_RunRoom;

namespace room_detail {

char* CopyText(const char* text) { return text != nullptr ? String_Duplicate(text) : nullptr; }

// Reads the room entry and the lists it points to, checking every offset
// and count against the chunk.
class EntryReader {
public:
    EntryReader(const uint8_t* chunk, uint32_t size, const uint8_t* base)
        : m_view{chunk, size}, m_chunkStart(static_cast<uint64_t>(chunk - base)) {}

    // Position in the chunk of `bytes` bytes at a file offset; false outside.
    bool Locate(uint32_t fileOffset, uint64_t bytes, uint32_t& at) const {
        if (fileOffset < m_chunkStart) return false;
        const uint64_t rel = fileOffset - m_chunkStart;
        if (!m_view.Has(rel, bytes)) return false;
        at = static_cast<uint32_t>(rel);
        return true;
    }
    // A list: count, then count offsets of records of recordSize bytes.
    // Positions of the records in the chunk; false when any lies outside.
    // A list offset of 0 is an empty list.
    bool List(uint32_t fileOffset, uint32_t recordSize, uint32_t& count, uint32_t& table) const {
        count = 0;
        table = 0;
        if (fileOffset == 0) return true;
        uint32_t at = 0;
        if (!Locate(fileOffset, 4, at)) return false;
        count = m_view.U32(at);
        table = at + 4;
        return m_view.Has(table, 4ull * count) && CheckRecords(table, count, recordSize);
    }
    uint32_t RecordAt(uint32_t table, uint32_t i) const {
        uint32_t at = 0;
        Locate(m_view.U32(table + 4 * i), 0, at);
        return at;
    }
    const ChunkView& View() const { return m_view; }

private:
    // Every record lies in the chunk when every offset falls in the range of
    // record starts the chunk allows: (offset - chunk start) <= span, taken
    // unsigned so that an offset before the chunk wraps past the span. One
    // pass with no branch per record, four offsets at a time where SSE2 is.
    bool CheckRecords(uint32_t table, uint32_t count, uint32_t recordSize) const {
        if (count == 0) return true;
        if (recordSize > m_view.size || m_chunkStart > UINT32_MAX) return false;
        const auto first = static_cast<uint32_t>(m_chunkStart);
        uint64_t spanWide = m_view.size - recordSize;
        if (spanWide > UINT32_MAX - first) spanWide = UINT32_MAX - first;  // no wrap back into the range
        const auto span = static_cast<uint32_t>(spanWide);
        const uint8_t* offsets = m_view.data + table;
        uint32_t i = 0;
        uint32_t outside = 0;
#if defined(__SSE2__)
        // Unsigned compare through signed: both sides flipped in the top bit.
        const __m128i top = _mm_set1_epi32(static_cast<int32_t>(0x80000000u));
        const __m128i start = _mm_set1_epi32(static_cast<int32_t>(first));
        const __m128i limit = _mm_set1_epi32(static_cast<int32_t>(span ^ 0x80000000u));
        __m128i beyond = _mm_setzero_si128();
        for (; i + 4 <= count; i += 4) {
            const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(offsets + 4ull * i));
            const __m128i rel = _mm_xor_si128(_mm_sub_epi32(o, start), top);
            beyond = _mm_or_si128(beyond, _mm_cmpgt_epi32(rel, limit));
        }
        outside = static_cast<uint32_t>(_mm_movemask_epi8(beyond));
#endif
        for (; i < count; ++i) outside |= (ReadLE32(offsets + 4ull * i) - first) > span ? 1u : 0u;
        return outside == 0;
    }
    ChunkView m_view;
    uint64_t m_chunkStart;
};

int32_t ToWhole(float v) {
    if (!(std::fabs(v) < 2147483520.0f)) return 0;
    return static_cast<int32_t>(v);
}

// Stretches a background over the room when its asset has a size.
void Stretch(RoomBackground* b, int32_t roomWidth, int32_t roomHeight) {
    const CBackground* asset = Background_Data(b->index);
    if (asset == nullptr) return;
    const int32_t w = asset->GetWidth();
    const int32_t h = asset->GetHeight();
    if (w > 0) b->xscale = static_cast<float>(roomWidth) / static_cast<float>(w);
    if (h > 0) b->yscale = static_cast<float>(roomHeight) / static_cast<float>(h);
}

}  // namespace room_detail

void CRoom::ResolveBackgroundStretch() {
    for (RoomBackground* b : m_pBackgrounds)
        if (b != nullptr && b->stretch) room_detail::Stretch(b, m_width, m_height);
}

CRoom::CRoom() {
    for (int32_t i = 0; i < ROOM_BACKGROUND_COUNT; ++i) m_pBackgrounds[i] = &m_backgroundStore[i];
    for (int32_t i = 0; i < ROOM_VIEW_COUNT; ++i) m_pViews[i] = &m_viewStore[i];
    // Every member starts as Clear leaves it: a new room needs no clear.
}

void CRoom::FreeRecords() {
    // Slots reserved for records never built stay empty.
    if (m_recordsPending && m_pendingInstanceCount > 0) Code_EndReserve(m_firstPlacementCodeSlot);
    MemFree(m_instanceRecordStore.m_pItems);
    m_instanceRecordStore = {};
    MemFree(m_tileRecordStore.m_pItems);
    m_tileRecordStore = {};
    m_recordsPending = 0;
    m_pRecordChunk = nullptr;
    m_pendingInstanceTable = m_pendingInstanceCount = 0;
    m_pendingTileTable = m_pendingTileCount = 0;
}

void CRoom::BuildRecords() {
    // Both record layouts are the file's, field for field (little-endian words).
    static_assert(sizeof(RoomInstanceRecord) == kRoomInstanceRecordSize);
    static_assert(sizeof(RoomTile) == kRoomTileRecordSize);
    static_assert(std::endian::native == std::endian::little);
    if (!m_recordsPending) return;
    m_recordsPending = 0;
    const uint8_t* chunk = m_pRecordChunk;
    // A record's position in the chunk from its file offset in the table.
    auto record = [&](uint32_t table, uint32_t i) {
        uint32_t offset = 0;
        std::memcpy(&offset, chunk + table + 4ull * i, 4);
        return chunk + (offset - m_recordChunkStart);
    };
    const uint32_t placed = m_pendingInstanceCount;
    if (placed > 0) {
        m_instanceRecordStore.m_pItems =
            static_cast<RoomInstanceRecord*>(MemAlloc(sizeof(RoomInstanceRecord) * placed));
        m_instanceRecordStore.m_count = static_cast<int32_t>(placed);
        for (uint32_t i = 0; i < placed; ++i) {
            RoomInstanceRecord& rec = m_instanceRecordStore.m_pItems[i];
            std::memcpy(static_cast<void*>(&rec), record(m_pendingInstanceTable, i), sizeof(rec));
            // The code ids become the indexes of the slots reserved for them.
            const int32_t slot = m_firstPlacementCodeSlot + 2 * static_cast<int32_t>(i);
            rec.creationCode = Code_CreateAt(slot, rec.creationCode, 0);
            rec.preCreationCode = Code_CreateAt(slot + 1, rec.preCreationCode, 0);
        }
        Code_EndReserve(m_firstPlacementCodeSlot);
    }
    if (m_pendingTileTable != 0) {  // the entry has a tile list, perhaps empty
        const uint32_t tiles = m_pendingTileCount;
        m_tileRecordStore.m_pItems = static_cast<RoomTile*>(MemAlloc(sizeof(RoomTile) * (tiles > 0 ? tiles : 1)));
        m_tileRecordStore.m_count = static_cast<int32_t>(tiles);
        for (uint32_t i = 0; i < tiles; ++i)
            std::memcpy(static_cast<void*>(&m_tileRecordStore.m_pItems[i]), record(m_pendingTileTable, i),
                        sizeof(RoomTile));
    }
    m_pRecordChunk = nullptr;
}

void CRoom::BuildPendingRecordsHolding(int32_t slot) {
    for (int32_t i = 0; i < Room_Count(); ++i) {
        CRoom* room = Room_Data(i);
        if (room == nullptr || !room->m_recordsPending || room->m_pendingInstanceCount == 0) continue;
        const int64_t first = room->m_firstPlacementCodeSlot;
        if (slot >= first && slot < first + 2 * static_cast<int64_t>(room->m_pendingInstanceCount)) {
            room->BuildRecords();
            return;
        }
    }
}

void CRoom::Clear() {
    MemFree(m_pCaption);
    m_pCaption = nullptr;
    MemFree(m_pCreationCodeText);
    m_pCreationCodeText = nullptr;
    m_pDataRecord = nullptr;
    m_pDataBase = nullptr;
    FreeRecords();
    m_hasInstanceRecords = 0;
    m_hasTileRecords = 0;
    m_width = 640;
    m_height = 480;
    m_speed = 30;
    m_persistent = 0;
    m_colour = 0xC0C0C0;
    m_showColour = 1;
    m_physics = 0;
    m_enableViews = 0;
    m_clearViews = 0;
    m_clearDisplay = 0;
    for (auto* b : m_pBackgrounds) *b = RoomBackground();
    for (auto* v : m_pViews) {
        if (g_NewFormat && v->cameraId != -1) Camera_Destroy(v->cameraId);
        const int32_t surface = v->surfaceId;
        *v = RoomView();
        v->surfaceId = surface;  // the view's surface stays
    }
    DeleteActiveInstances();
    DeleteDeactivatedInstances();
    MemFree(m_pCreatedIds);
    m_pCreatedIds = nullptr;
    m_createdIdCount = 0;
    MemFree(m_pTiles);
    m_pTiles = nullptr;
    m_tileCount = 0;
    m_tileCapacity = 0;
    m_lastTileIndex = -1;
    CLayerManager::FreeRoomLayers(this);
    // Emptied; a map never used makes its table when a layer or element is
    // first added (most rooms of a loaded game are never entered).
    m_LayerLookup.Clear();
    m_ElementLookup.Clear();
    m_pLastElementLookedUp = nullptr;
    m_InstanceElementLookup.Clear();
}

bool CRoom::LoadFromChunk(const uint8_t* entry, const uint8_t* base, const uint8_t* chunk, uint32_t chunkSize) {
    Clear();
    return LoadNewFromChunk(entry, base, chunk, chunkSize);
}

bool CRoom::LoadNewFromChunk(const uint8_t* entry, const uint8_t* base, const uint8_t* chunk, uint32_t chunkSize) {
    using room_detail::EntryReader;
    EntryReader r(chunk, chunkSize, base);
    const ChunkView& v = r.View();
    uint32_t at = 0;
    if (entry < chunk || !r.Locate(static_cast<uint32_t>(entry - base), kRoomRecSizeV1, at)) {
        GameData_Fail("ROOM: a room entry lies outside the chunk");
        return false;
    }
    const uint32_t flags = v.U32(at + kRoomRecFlags);
    const int32_t entryVersion = static_cast<int32_t>(flags) >> 16;
    if (entryVersion >= 2 && !v.Has(at, kRoomRecSizeV2)) {
        GameData_Fail("ROOM: a room entry lies outside the chunk");
        return false;
    }
    m_pDataRecord = entry;
    m_pDataBase = base;

    const char* name = nullptr;
    const char* caption = nullptr;
    if (!GameData_TextAt(v.U32(at + kRoomRecName), name) || !GameData_TextAt(v.U32(at + kRoomRecCaption), caption)) {
        GameData_Fail("ROOM: the name or caption of a room lies outside the file");
        return false;
    }
    MemFree(m_pName);
    m_pName = String_Duplicate(name != nullptr ? name : "");
    m_pCaption = room_detail::CopyText(caption);
    m_width = v.I32(at + kRoomRecWidth);
    m_height = v.I32(at + kRoomRecHeight);
    m_speed = v.I32(at + kRoomRecSpeed);
    m_persistent = v.U32(at + kRoomRecPersistent) != 0 ? 1 : 0;
    m_colour = v.U32(at + kRoomRecColour);
    m_showColour = v.U32(at + kRoomRecShowColour) != 0 ? 1 : 0;
    if (g_CompiledCode || g_CodeChunkPresent) {
        m_pCreationCodeText = String_Duplicate("");
        const int32_t codeId = v.I32(at + kRoomRecCreationCode);
        m_pCreationCode = codeId == -1 ? nullptr : Code_GetByIndex(Code_Create(codeId, 0));
    }
    m_enableViews = (flags & kRoomFlagViewsEnabled) ? 1 : 0;
    m_clearViews = (flags & kRoomFlagClearViews) ? 1 : 0;
    m_clearDisplay = (flags & kRoomFlagDoNotClearDisplay) ? 0 : 1;

    if (g_GeneralInfo.version >= 6) {
        m_physics = v.U32(at + kRoomRecPhysics) != 0 ? 1 : 0;
        m_gravityX = room_detail::ToWhole(v.F32(at + kRoomRecGravityX));
        m_gravityY = room_detail::ToWhole(v.F32(at + kRoomRecGravityY));
        m_pixelsToMeters = v.F32(at + kRoomRecPixelsToMeters);
        // Every length crossing into the world is multiplied by the scale and
        // divided by it on the way back: it must be a positive number.
        if (m_physics && !(m_pixelsToMeters > 0.0f && std::isfinite(m_pixelsToMeters))) {
            GameData_Fail("ROOM: a physics room's pixel-to-metre scale is not a positive number");
            return false;
        }
        if (m_physics) {
            const int32_t rate = g_NewFormat ? static_cast<int32_t>(g_GeneralInfo.gameSpeed) : m_speed;
            m_pPhysicsWorld = PhysicsWorld_Create(rate, m_pixelsToMeters);
            if (m_pPhysicsWorld != nullptr) {
                PhysicsWorld_SetGravity(m_pPhysicsWorld, static_cast<float>(m_gravityX), static_cast<float>(m_gravityY));
            }
        }
    }

    uint32_t count = 0, table = 0;
    if (!r.List(v.U32(at + kRoomRecBackgrounds), kRoomBackgroundRecordSize, count, table)) {
        GameData_Fail("ROOM: the background list of room \"%s\" lies outside the chunk", m_pName);
        return false;
    }
    // The room has eight slots: longer lists stop there.
    for (uint32_t i = 0; i < count && i < static_cast<uint32_t>(ROOM_BACKGROUND_COUNT); ++i) {
        const uint32_t p = r.RecordAt(table, i);
        RoomBackground* b = m_pBackgrounds[i];
        b->visible = v.U32(p + 0) != 0 ? 1 : 0;
        b->foreground = v.U32(p + 4) != 0 ? 1 : 0;
        b->index = v.I32(p + 8);
        b->x = static_cast<float>(v.I32(p + 12));
        b->y = static_cast<float>(v.I32(p + 16));
        b->htiled = v.U32(p + 20) != 0 ? 1 : 0;
        b->vtiled = v.U32(p + 24) != 0 ? 1 : 0;
        b->hspeed = static_cast<float>(v.I32(p + 28));
        b->vspeed = static_cast<float>(v.I32(p + 32));
        b->blend = 0xFFFFFF;
        b->alpha = 1.0f;
        // The scales need the asset's size, which a backgrounds chunk later
        // in the file gives: they are worked out again once the whole file
        // is read (CRoom::ResolveBackgroundStretch).
        b->stretch = v.U32(p + 36) != 0 ? 1 : 0;
        if (b->stretch) room_detail::Stretch(b, m_width, m_height);
    }

    if (!r.List(v.U32(at + kRoomRecViews), kRoomViewRecordSize, count, table)) {
        GameData_Fail("ROOM: the view list of room \"%s\" lies outside the chunk", m_pName);
        return false;
    }
    for (uint32_t i = 0; i < count && i < static_cast<uint32_t>(ROOM_VIEW_COUNT); ++i) {
        const uint32_t p = r.RecordAt(table, i);
        RoomView* view = m_pViews[i];
        view->visible = v.U32(p + 0) != 0 ? 1 : 0;
        view->xview = static_cast<float>(v.I32(p + 4));
        view->yview = static_cast<float>(v.I32(p + 8));
        view->wview = static_cast<float>(v.I32(p + 12));
        view->hview = static_cast<float>(v.I32(p + 16));
        view->xport = v.I32(p + 20);
        view->yport = v.I32(p + 24);
        view->wport = v.I32(p + 28);
        view->hport = v.I32(p + 32);
        view->angle = 0.0f;
        view->hborder = v.I32(p + 36);
        view->vborder = v.I32(p + 40);
        view->hspeed = v.I32(p + 44);
        view->vspeed = v.I32(p + 48);
        view->object = v.I32(p + 52);
        if (g_NewFormat) {
            const int32_t made = Camera_CreateFromView(view->xview, view->yview, view->wview, view->hview, view->angle,
                                                       view->object, view->hborder, view->vborder, view->hspeed,
                                                       view->vspeed);
            if (made >= 0) view->cameraId = made;
        }
    }

    // Placement and tile records are copied from the game data when the room
    // is first asked for them (BuildRecords): here only their offset tables
    // are checked, and the code slots the placements take are reserved, two
    // per placement in file order, so that slot numbers do not depend on
    // which rooms are built. The loaded file is never written.
    m_pRecordChunk = chunk;
    m_recordChunkStart = static_cast<uint64_t>(chunk - base);
    const uint32_t instanceList = v.U32(at + kRoomRecInstances);
    if (instanceList != 0) {
        if (!r.List(instanceList, kRoomInstanceRecordSize, count, table)) {
            GameData_Fail("ROOM: the instance list of room \"%s\" lies outside the chunk", m_pName);
            return false;
        }
        if (count > 0) {
            m_hasInstanceRecords = 1;
            m_recordsPending = 1;
            m_pendingInstanceTable = table;
            m_pendingInstanceCount = count;
            m_firstPlacementCodeSlot = Code_Reserve(2 * static_cast<int32_t>(count));
        }
    }

    const uint32_t tileList = v.U32(at + kRoomRecTiles);
    if (tileList != 0) {
        if (!r.List(tileList, kRoomTileRecordSize, count, table)) {
            GameData_Fail("ROOM: the tile list of room \"%s\" lies outside the chunk", m_pName);
            return false;
        }
        m_hasTileRecords = 1;
        m_recordsPending = 1;
        m_pendingTileTable = table;
        m_pendingTileCount = count;
        // A data room keeps only the records; the current room makes the tiles.
        m_tileCount = static_cast<int32_t>(count);
    }

    if (entryVersion >= 2) {
        const uint32_t layers = v.U32(at + kRoomRecLayers);
        if (layers != 0 && !CLayerManager::BuildLayersFromData(this, chunk, chunkSize, base, layers)) {
            GameData_Fail("ROOM: the layer list of room \"%s\" lies outside the chunk", m_pName);
            return false;
        }
    }
    return true;
}

void CRoom::MakeEmptyDataRecord() {
    MemFree(m_pOwnedRecord);
    m_pOwnedRecord = static_cast<uint8_t*>(MemAllocClear(kRoomRecSizeV1));
    const uint32_t speed = 30;
    std::memcpy(m_pOwnedRecord + kRoomRecSpeed, &speed, 4);
    m_pDataRecord = m_pOwnedRecord;
    m_pDataBase = m_pOwnedRecord;
    // Both lists exist and are empty.
    FreeRecords();
    m_hasInstanceRecords = 1;
    m_hasTileRecords = 1;
}

int32_t Room_GetCurrentIndex() { return g_RunnerGlobals.m_currentRoom; }

void Room_SetCurrent(int32_t index, CRoom* room) {
    g_RunnerGlobals.m_currentRoom = index;
    g_RunRoom = room;
}

bool IsPointerInGameData(const void* pointer) {
    if (g_GameData.base == nullptr || pointer == nullptr) return false;
    const auto* p = static_cast<const uint8_t*>(pointer);
    return p >= g_GameData.base && p <= g_GameData.base + g_GameData.size;
}
