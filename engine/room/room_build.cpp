// Building a running room from a data room (and the copies of room_duplicate
// and room_assign), and the run-time edit of a room's placement records.
#include <cstring>

#include "world/instance.h"
#include "world/instance_copy.h"
#include "motion/physics_world.h"
#include "world/instance_physics.h"
#include "graphics/camera_views.h"
#include "base/memory_manager.h"
#include "script/value/rvalue.h"
#include "base/text_lines.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "room/room_table.h"
#include "world/collision_tree.h"
#include "script/vm/code.h"
#include "script/vm/runtime_error.h"


namespace room_build_detail {

// Replaces one record list with a separate copy of another. The items are copied as raw bytes, so
// T must be trivially copyable, and the two lists must be different objects because the target's
// items are freed before the source is read.
template <typename T>
void CopyList(RoomRecordList<T>& to, const RoomRecordList<T>& from) {
    MemFree(to.m_pItems);
    // The reset comes before the early return, so an empty source leaves an empty list and not a
    // pointer to freed items.
    to = {};
    if (from.m_count <= 0 || from.m_pItems == nullptr) return;
    to.m_pItems = static_cast<T*>(MemAlloc(sizeof(T) * static_cast<uint64_t>(from.m_count)));
    std::memcpy(static_cast<void*>(to.m_pItems), from.m_pItems, sizeof(T) * static_cast<uint64_t>(from.m_count));
    to.m_count = from.m_count;
}

// Drops the fraction towards zero, so 10.9 gives 10 and -3.7 gives -3. Values outside the int32_t
// range give 0.
int32_t Truncate(float v) {
    // Written as a negated range test so that NaN, which fails both comparisons, also returns 0.
    // Converting such a value directly would be undefined behaviour.
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
    return static_cast<int32_t>(v);
}

// The low 24 bits are the blend colour and the top byte is the alpha, scaled from 0..255 to 0..1.
// For example, 0x80FF0000 gives blend 0xFF0000 and alpha 128 * 0.003921569, about 0.502.
void SplitColour(uint32_t colour, uint32_t& blend, float& alpha) {
    blend = colour & 0xFFFFFFu;
    alpha = static_cast<float>(colour >> 24) * 0.003921569f;
}

// A live instance made from one placement record.
CInstance* Instantiate(CRoom* room, const RoomInstanceRecord& rec) {
    auto* instance = new CInstance(rec.id, rec.objectIndex, true, static_cast<float>(rec.x), static_cast<float>(rec.y));
    // Both code entries are only looked up and stored here; nothing in this function runs them.
    instance->m_pCreationCode = Code_GetByIndex(rec.creationCode);
    instance->m_pPreCreationCode = Code_GetByIndex(rec.preCreationCode);
    instance->SetImageScaleX(rec.scaleX);
    instance->SetImageScaleY(rec.scaleY);
    SplitColour(rec.colour, instance->i_imageblend, instance->i_imagealpha);
    instance->SetImageAngle(rec.angle);
    g_CurrentEvent.m_object = instance->i_objindex;
    // The fixture is built after scale and angle are set, and in this room's physics world, which
    // CreateFromRoom must therefore have put in place beforehand.
    CInstance_BuildPhysicsFixture(instance, room->m_pPhysicsWorld);
    // The layer is found by the instance's id among the room's own layers, so these must already
    // have been copied from the source.
    CLayer* layer = CLayerManager::GetLayerFromID(room, CLayerManager::GetInstanceLayerID(room, instance->i_id));
    CLayerManager::AddInstanceToLayer(room, layer, instance);
    room->InsertActiveByDepth(instance, instance->i_depth);
    InstanceIdMap::Add(instance);
    Collision_AddInstance(instance);
    return instance;
}

// Rebuilds the room's tile array from placement records, one tile for each record in the same
// order. An empty list leaves the room with no array and zero counts.
void MakeTiles(CRoom* room, const RoomRecordList<RoomTile>& records) {
    MemFree(room->m_pTiles);
    room->m_pTiles = nullptr;
    room->m_tileCount = room->m_tileCapacity = records.m_count;
    if (records.m_count <= 0) return;
    room->m_pTiles = static_cast<LegacyTile*>(MemAlloc(sizeof(LegacyTile) * static_cast<uint64_t>(records.m_count)));
    for (int32_t i = 0; i < records.m_count; ++i) {
        const RoomTile& r = records.m_pItems[i];
        LegacyTile& t = room->m_pTiles[i];
        // The array is raw memory, so each tile first gets its default values; fields not assigned
        // below would otherwise hold garbage.
        t = LegacyTile();
        t.x = static_cast<float>(r.x);
        t.y = static_cast<float>(r.y);
        t.index = r.background;
        t.xo = r.left;
        t.yo = r.top;
        t.w = r.width;
        t.h = r.height;
        t.depth = static_cast<float>(r.depth);
        t.id = r.id;
        t.xscale = r.scaleX;
        t.yscale = r.scaleY;
        SplitColour(r.colour, t.blend, t.alpha);
        t.visible = 1;
    }
}

}  // namespace room_build_detail

// Makes this room a copy of the source's settings, views, layers and records. With instantiate set
// and a data record in the source, instances and tiles are also built from its placement records.
// A null source stops the copy, but the clearing asked for by clearFirst has already happened.
void CRoom::CreateFromRoom(CRoom* source, bool clearFirst, bool instantiate) {
    using namespace room_build_detail;
    if (clearFirst) Clear();
    // Copying a room onto itself would free its caption and record lists before reading them.
    if (source == nullptr || source == this) return;

    MemFree(m_pCaption);
    // Each room frees its own strings, so the text is duplicated. The creation code pointer
    // further down is shared instead.
    m_pCaption = source->m_pCaption != nullptr ? String_Duplicate(source->m_pCaption) : nullptr;
    m_width = source->m_width;
    m_height = source->m_height;
    m_speed = source->m_speed;
    m_persistent = source->m_persistent;
    m_colour = source->m_colour;
    m_showColour = source->m_showColour;
    MemFree(m_pCreationCodeText);
    m_pCreationCodeText = source->m_pCreationCodeText != nullptr ? String_Duplicate(source->m_pCreationCodeText) : nullptr;
    m_pCreationCode = source->m_pCreationCode;
    m_physics = source->m_physics;
    m_gravityX = source->m_gravityX;
    m_gravityY = source->m_gravityY;
    m_pixelsToMeters = source->m_pixelsToMeters;

    // Values are copied into the background objects this room already has, so every slot must be
    // filled in both rooms.
    for (int32_t i = 0; i < ROOM_BACKGROUND_COUNT; ++i) *m_pBackgrounds[i] = *source->m_pBackgrounds[i];
    m_enableViews = source->m_enableViews;
    m_clearViews = source->m_clearViews;
    m_clearDisplay = source->m_clearDisplay;
    for (int32_t i = 0; i < ROOM_VIEW_COUNT; ++i) {
        RoomView* to = m_pViews[i];
        const RoomView* from = source->m_pViews[i];
        // The surface and camera ids belong to this room, so they are saved across the
        // whole-struct copy. With g_NewFormat the camera id is then replaced by a clone of the
        // source's camera, so the two rooms do not share one.
        const int32_t surface = to->surfaceId;
        const int32_t camera = to->cameraId;
        *to = *from;
        to->surfaceId = surface;
        to->cameraId = camera;
        if (g_NewFormat) {
            to->cameraId = Camera_Clone(from->cameraId);
        }
    }
    if (source->m_pPhysicsWorld != nullptr) {
        if (m_pPhysicsWorld != nullptr) PhysicsWorld_Delete(m_pPhysicsWorld);
        m_pPhysicsWorld = PhysicsWorld_Copy(source->m_pPhysicsWorld);
    }
    CLayerManager::CopyRoomLayers(this, source);

    // A room that does not own its data points at the source's data record. One that does gets a
    // fresh record of its own, into which just the four bytes at kRoomRecSpeed are carried over.
    if (!m_ownsData) {
        m_pDataRecord = source->m_pDataRecord;
        m_pDataBase = source->m_pDataBase;
        // The records are the room's own copies either way: a running room
        // never reads through its data room's.
        // This room's own records, built or still pending, give way to the
        // source's (built now if they were pending).
        FreeRecords();
        CopyList(m_instanceRecordStore, source->InstanceRecords());
        CopyList(m_tileRecordStore, source->TileRecords());
        m_hasInstanceRecords = source->m_hasInstanceRecords;
        m_hasTileRecords = source->m_hasTileRecords;
    } else {
        MakeEmptyDataRecord();
        if (source->m_pDataRecord != nullptr) {
            std::memcpy(m_pOwnedRecord + kRoomRecSpeed, source->m_pDataRecord + kRoomRecSpeed, 4);
        }
        CopyList(m_instanceRecordStore, source->InstanceRecords());
        CopyList(m_tileRecordStore, source->TileRecords());
        m_tileCount = m_tileRecordStore.m_count;
    }

    const bool sourceHasRecord = source->m_pDataRecord != nullptr;
    if (instantiate && sourceHasRecord) {
        const RoomRecordList<RoomInstanceRecord>& placed = source->InstanceRecords();
        if (placed.m_count > 0) {
            MemFree(m_pCreatedIds);
            // Sized for every record, although those with a negative object index are skipped.
            // With three records of which one has index -1, there is room for three ids and
            // m_createdIdCount ends at 2.
            m_pCreatedIds = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * static_cast<uint64_t>(placed.m_count)));
            m_createdIdCount = 0;
            for (int32_t i = 0; i < placed.m_count; ++i) {
                const RoomInstanceRecord& rec = placed.m_pItems[i];
                if (rec.objectIndex < 0) continue;
                CInstance* instance = Instantiate(this, rec);
                m_pCreatedIds[m_createdIdCount++] = instance->i_id;
            }
        }
        if (source->m_hasTileRecords) MakeTiles(this, source->TileRecords());
        else MakeTiles(this, RoomRecordList<RoomTile>());
    } else if (!m_ownsData) {
        MemFree(m_pTiles);
        m_pTiles = nullptr;
        m_tileCount = m_tileCapacity = 0;
        // Without building from records, the source's current tiles are copied byte for byte into
        // an array of this room's own.
        if (source->m_pTiles != nullptr && source->m_tileCount > 0) {
            const auto bytes = sizeof(LegacyTile) * static_cast<uint64_t>(source->m_tileCount);
            m_pTiles = static_cast<LegacyTile*>(MemAlloc(bytes));
            std::memcpy(static_cast<void*>(m_pTiles), source->m_pTiles, bytes);
            m_tileCount = m_tileCapacity = source->m_tileCount;
        }
    }

    // The source's live instances are copied too (none in a data room): the
    // active ones by depth and in their kinds' lists, the deactivated ones in
    // order. The copies keep their ids and are found by id; no event runs,
    // and they go on no layer and into no collision index here.
    for (CInstance* from = source->m_pActiveFirst; from != nullptr; from = from->m_pNext()) {
        // A blank instance that the copy call fills in. Its depth and id are valid only
        // afterwards, so the depth insertion and the id map entry must follow.
        auto* copy = new CInstance(0, 0, false, 0.0f, 0.0f);
        CInstance_CopyFrom(copy, from, true);
        InsertActiveByDepth(copy, copy->i_depth);
        InstanceIdMap::Add(copy);
    }
    for (CInstance* from = source->m_pDeactiveFirst; from != nullptr; from = from->m_pNext()) {
        auto* copy = new CInstance(0, 0, false, 0.0f, 0.0f);
        CInstance_CopyFrom(copy, from, false);
        AppendDeactivated(copy);
        InstanceIdMap::Add(copy);
    }
}

// Appends a placement record and returns its new id. No live instance is made here; one appears
// when a room is later built from these records.
int32_t CRoom::AddInstanceRecord(int32_t objectIndex, float x, float y) {
    RoomRecordList<RoomInstanceRecord>& list = InstanceRecords();
    const int32_t count = list.m_count;
    // The array grows by one record per call and may move, so pointers to earlier items must not
    // be kept across it.
    list.m_pItems = static_cast<RoomInstanceRecord*>(
        MemReAlloc(list.m_pItems, sizeof(RoomInstanceRecord) * static_cast<uint64_t>(count + 1)));
    RoomInstanceRecord& rec = list.m_pItems[count];
    rec = RoomInstanceRecord();
    rec.id = static_cast<int32_t>(Room_NextInstanceId());
    rec.objectIndex = objectIndex;
    // Records hold whole-number positions, so a position of 10.9 is stored as 10.
    rec.x = room_build_detail::Truncate(x);
    rec.y = room_build_detail::Truncate(y);
    rec.scaleX = rec.scaleY = 1.0f;
    // Opaque white: SplitColour turns it into blend 0xFFFFFF and an alpha of about 1.
    rec.colour = 0xFFFFFFFFu;
    rec.angle = 0.0f;
    // Run-time records name no code (a 0 would name the first table entry).
    rec.creationCode = kRoomNoCode;
    rec.preCreationCode = kRoomNoCode;
    list.m_count = count + 1;
    m_hasInstanceRecords = 1;
    return rec.id;
}
