// The room record: one per entry of the room table (a data room, built from
// the game data's ROOM chunk) and one for the room being played (the current
// room, built from a data room). A room holds its properties, eight legacy
// backgrounds, eight views, the placement records of its instances and tiles
// (a data room builds them from the game data on first use),
// its live instances on two lists (active, in depth order; deactivated, in
// order of arrival), its legacy tiles and its layers.
#pragma once
#include <cstdint>

#include "base/id_map.h"
// The object kinds with their instance lists, which code walking a room's
// instances reaches through this header.
#include "world/instance_pending_lists.h"
#include "world/instance_lists.h"
#include "world/object_kinds.h"

struct CInstance;
struct CCode;
struct CPhysicsWorld;
struct CLayer;
struct CLayerElement;
struct CInstanceElement;
struct IValueBuffer;
struct LegacyTile;

constexpr int32_t ROOM_BACKGROUND_COUNT = 8;
constexpr int32_t ROOM_VIEW_COUNT = 8;

// One legacy background slot.
struct RoomBackground {
    uint8_t visible = 0;
    uint8_t foreground = 0;  // drawn after the instances
    int32_t index = -1;      // background asset, -1 none
    float x = 0.0f, y = 0.0f;
    uint8_t htiled = 1, vtiled = 1;
    float hspeed = 0.0f, vspeed = 0.0f;  // added to x and y each step
    float xscale = 1.0f, yscale = 1.0f;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
    uint8_t stretch = 0;  // scaled to cover the room (the scales follow the asset's size)
};

// One view: the room area shown and where it is shown in the window.
struct RoomView {
    uint8_t visible = 0;
    float xview = 0.0f, yview = 0.0f, wview = 640.0f, hview = 480.0f;
    int32_t xport = 0, yport = 0, wport = 640, hport = 480;
    float angle = 0.0f;
    int32_t hborder = 32, vborder = 32;  // distance kept from the followed instance
    int32_t hspeed = -1, vspeed = -1;    // scroll limit per step, -1 none
    int32_t object = -1;                 // object followed, -1 none
    int32_t surfaceId = -1;              // surface the view draws into, -1 none
    int32_t cameraId = -1;               // camera in the camera manager, -1 none
};

// Byte layout of a room entry of the ROOM chunk (offsets from the entry).
enum RoomRecordOffset : uint32_t {
    kRoomRecName = 0,
    kRoomRecCaption = 4,
    kRoomRecWidth = 8,
    kRoomRecHeight = 12,
    kRoomRecSpeed = 16,
    kRoomRecPersistent = 20,
    kRoomRecColour = 24,
    kRoomRecShowColour = 28,
    kRoomRecCreationCode = 32,
    kRoomRecFlags = 36,
    kRoomRecBackgrounds = 40,
    kRoomRecViews = 44,
    kRoomRecInstances = 48,
    kRoomRecTiles = 52,
    kRoomRecPhysics = 56,
    kRoomRecGravityX = 76,
    kRoomRecGravityY = 80,
    kRoomRecPixelsToMeters = 84,
    kRoomRecLayers = 88,       // entry version 2 or more only
    kRoomRecSizeV1 = 88,
    kRoomRecSizeV2 = 92,
};

// Flag bits of the room entry's flags word; bits 16-31 are the entry version.
enum : uint32_t {
    kRoomFlagViewsEnabled = 1u << 0,
    kRoomFlagClearViews = 1u << 1,
    kRoomFlagDoNotClearDisplay = 1u << 2,
};

constexpr uint32_t kRoomBackgroundRecordSize = 40;
constexpr uint32_t kRoomViewRecordSize = 56;
constexpr uint32_t kRoomInstanceRecordSize = 40;
constexpr uint32_t kRoomTileRecordSize = 48;

// Code index of a placement record that names no code: Code_GetByIndex gives
// none for it.
constexpr int32_t kRoomNoCode = -1;

// A placed instance. The two code words hold indexes into the instance code
// table (Code_GetByIndex) once the room is loaded.
struct RoomInstanceRecord {
    int32_t x = 0, y = 0;
    int32_t objectIndex = -1;  // negative: a placeholder that creates nothing
    int32_t id = 0;
    int32_t creationCode = kRoomNoCode;
    float scaleX = 1.0f, scaleY = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;  // low 24 bits blend, high 8 bits alpha
    float angle = 0.0f;
    int32_t preCreationCode = kRoomNoCode;
};

// A legacy tile placed in the room.
struct RoomTile {
    int32_t x = 0, y = 0;
    int32_t background = -1;
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t depth = 0;
    int32_t id = 0;
    float scaleX = 1.0f, scaleY = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
};

// A legacy tile of a current room.
struct LegacyTile {
    float x = 0.0f, y = 0.0f;
    int32_t index = -1;  // background asset
    int32_t xo = 0, yo = 0, w = 0, h = 0;
    float depth = 0.0f;
    int32_t id = 0;
    float xscale = 1.0f, yscale = 1.0f;
    uint32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
    uint8_t visible = 1;
};

// A room's copy of its placement (or tile) records: count, then the records.
template <typename T>
struct RoomRecordList {
    int32_t m_count = 0;
    T* m_pItems = nullptr;  // memory manager
};

// The layers of a room in non-decreasing depth order (the layer manager
// links them; the records belong to its pool).
struct RoomLayerList {
    CLayer* m_pFirst = nullptr;
    CLayer* m_pLast = nullptr;
    int32_t m_Count = 0;
};

struct CRoom : InstanceLists {
    int32_t m_lastTileIndex = -1;  // cache of the tile lookup
    CRoom* m_pSelf = this;
    char* m_pCaption = nullptr;    // memory manager, may be null
    int32_t m_speed = 30;          // steps per second
    int32_t m_width = 640;
    int32_t m_height = 480;
    uint8_t m_persistent = 0;
    uint32_t m_colour = 0xC0C0C0;
    uint8_t m_showColour = 1;
    RoomBackground* m_pBackgrounds[ROOM_BACKGROUND_COUNT] = {};
    uint8_t m_enableViews = 0;
    uint8_t m_clearViews = 0;      // clear the window before the views are drawn
    uint8_t m_clearDisplay = 0;
    RoomView* m_pViews[ROOM_VIEW_COUNT] = {};
    char* m_pCreationCodeText = nullptr;  // memory manager, may be null
    CCode* m_pCreationCode = nullptr;     // not owned (code table)
    uint8_t m_physics = 0;
    int32_t m_gravityX = 0, m_gravityY = 0;
    float m_pixelsToMeters = 0.0f;

    // Ids of the instances the last build made from placement records, in
    // record order (consumed by the room start).
    int32_t* m_pCreatedIds = nullptr;  // memory manager
    int32_t m_createdIdCount = 0;

    const uint8_t* m_pDataRecord = nullptr;  // the room entry in the game data, or m_pOwnedRecord
    const uint8_t* m_pDataBase = nullptr;    // what the entry's offsets count from
    uint8_t* m_pOwnedRecord = nullptr;       // an in-memory entry of a room made at run time
    CPhysicsWorld* m_pPhysicsWorld = nullptr;

    int32_t m_tileCount = 0;
    int32_t m_tileCapacity = 0;
    LegacyTile* m_pTiles = nullptr;  // memory manager
    uint8_t m_hasInstanceRecords = 0;  // the entry has a non-empty placement list
    uint8_t m_hasTileRecords = 0;      // the entry has a tile list

    char* m_pName = nullptr;  // memory manager
    uint8_t m_ownsData = 0;   // made by room_duplicate

    RoomLayerList m_Layers;
    // The lookups make their tables on first insert: a room that is never
    // entered (most rooms of a loaded game) pays nothing for them.
    IdMap<CLayer> m_LayerLookup;
    IdMap<CLayerElement> m_ElementLookup;
    CLayerElement* m_pLastElementLookedUp = nullptr;
    IdMap<CInstanceElement> m_InstanceElementLookup;

    CRoom();
    ~CRoom();

    // The placement and tile records, built from the room's entry on first
    // use (a loaded room whose records nothing asks for costs only its
    // checked offset tables).
    RoomRecordList<RoomInstanceRecord>& InstanceRecords() {
        if (m_recordsPending) BuildRecords();
        return m_instanceRecordStore;
    }
    RoomRecordList<RoomTile>& TileRecords() {
        if (m_recordsPending) BuildRecords();
        return m_tileRecordStore;
    }
    // Whether the records are still waiting in the game data.
    bool RecordsPending() const { return m_recordsPending != 0; }
    // Builds the records of the room of the room table whose placements
    // hold a reserved code slot (the code layer's fill hook).
    static void BuildPendingRecordsHolding(int32_t slot);

    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    // Back to the values after construction: instances, tiles, layers and
    // created ids go; caption and creation code text are freed.
    void Clear();
    // Fills the room from its entry of the ROOM chunk; false (with the reason
    // given to GameData_Fail) when an offset or count leaves the chunk.
    bool LoadFromChunk(const uint8_t* entry, const uint8_t* base, const uint8_t* chunk, uint32_t chunkSize);
    // The same for a room just constructed, which is in the cleared state
    // already (the room table's reader: a clear per room costs the load).
    bool LoadNewFromChunk(const uint8_t* entry, const uint8_t* base, const uint8_t* chunk, uint32_t chunkSize);
    // The scales of the stretched legacy backgrounds from their assets' sizes
    // and the room's (once the whole file is read, whatever the chunk order).
    void ResolveBackgroundStretch();
    // Gives a room made at run time an empty in-memory entry.
    void MakeEmptyDataRecord();

    // Fills this room from a source room (properties, backgrounds, views,
    // layers, records); instantiate: placement records become live
    // instances and tile records legacy tiles.
    void CreateFromRoom(CRoom* source, bool clearFirst, bool instantiate);
    // Appends a placement record; answers its instance id.
    int32_t AddInstanceRecord(int32_t objectIndex, float x, float y);
    // Leaves the placement records as they are.
    void ClearInstanceRecords() {}

    // New live instances: in the active list, the id table, a layer and the
    // collision index. No event runs.
    CInstance* AddInstance(int32_t objectIndex, float x, float y);
    CInstance* AddInstanceWithDepth(int32_t depth, int32_t objectIndex, float x, float y);
    // None (and no id used) when the layer is missing.
    CInstance* AddInstanceOnLayer(CLayer* layer, int32_t objectIndex, float x, float y);
    void AddExistingInstance(CInstance* instance);
    void DeleteInstance(CInstance* instance);
    void DeleteActiveInstances();
    void DeleteDeactivatedInstances();
    void RemoveDeadInstances();
    void ProcessActivationChanges();
    void CleanUpPersistentInstances();
    void DumpActiveList();

    // Legacy tiles (room_tiles.cpp). On a data room's placement records,
    // AddTile appends a record with the next tile id (the answer).
    int32_t AddTile(int32_t background, int32_t left, int32_t top, int32_t width, int32_t height, int32_t x,
                    int32_t y, int32_t depth, uint32_t colour, float xscale, float yscale);
    void ClearTileRecords();
    // On the current room's tiles: appended with the next tile id (answers
    // its index); found by id through the last-index cache; deleted by index.
    int32_t AppendTile(const LegacyTile& tile);
    int32_t FindTileIndex(int32_t id);
    void DeleteTile(int32_t index);
    // Decreasing depth, equal depths in their order; nothing written when sorted.
    void SortTilesByDepth();
    // The tiles of one depth (exact float comparison).
    void HideTileLayer(float depth);
    void ShowTileLayer(float depth);
    void DeleteTileLayer(float depth);
    void ShiftTileLayer(float depth, float dx, float dy);
    // Index of the tile of that depth containing the point whose centre is
    // nearest (the earlier on a tie), or -1.
    int32_t FindTileInLayer(float depth, float x, float y);
    void DeleteTileLayerAt(float depth, float x, float y);
    void SetTileLayerDepth(float depth, float newDepth);
    void ClearTiles();

    // The room's piece of a saved game (room_save.cpp). Saving a room with a
    // physics world shows "ERROR: game_save unavailable for rooms using
    // physics" (the game quits after the step) and writes it all the same.
    // Loading reads the whole piece into staging first: false (the room
    // unchanged) for a bad or short piece.
    void SaveToBuffer(IValueBuffer* buffer);
    bool LoadFromBuffer(IValueBuffer* buffer, bool isCurrentRoom);

private:
    // Copies the records out of the game data and fills their reserved code
    // slots; the offsets were checked when the room was loaded.
    void BuildRecords();
    // Drops the records, built or pending.
    void FreeRecords();

    // The backgrounds and views the pointers above point at: no allocation
    // per slot.
    RoomBackground m_backgroundStore[ROOM_BACKGROUND_COUNT];
    RoomView m_viewStore[ROOM_VIEW_COUNT];

    // Reach them through InstanceRecords() and TileRecords().
    RoomRecordList<RoomTile> m_tileRecordStore;
    RoomRecordList<RoomInstanceRecord> m_instanceRecordStore;
    // Where the records wait until the first use: the ROOM chunk, the
    // entry's two checked offset tables and their counts, and the first of
    // the code slots (two per placement) reserved when the room was loaded.
    uint8_t m_recordsPending = 0;
    const uint8_t* m_pRecordChunk = nullptr;
    uint64_t m_recordChunkStart = 0;  // the chunk's offset in the file
    uint32_t m_pendingInstanceTable = 0, m_pendingInstanceCount = 0;
    uint32_t m_pendingTileTable = 0, m_pendingTileCount = 0;
    int32_t m_firstPlacementCodeSlot = 0;
};

// The room being played (null between rooms), and its index. Setting it also
// points the world's g_RunInstances at its lists.
struct RunRoomPointer {
    CRoom* m_room = nullptr;
    RunRoomPointer& operator=(CRoom* room) {
        m_room = room;
        g_RunInstances = room;
        return *this;
    }
    operator CRoom*() const { return m_room; }
    CRoom* operator->() const { return m_room; }
};
extern RunRoomPointer g_RunRoom;
int32_t Room_GetCurrentIndex();
// Makes a room current under an index (the built-in `room`).
void Room_SetCurrent(int32_t index, CRoom* room);



// Lets the world layer make instances in the current room and reach its
// layers (g_WorldRoomHooks).
void Room_InstallWorldHooks();

// Whether a pointer lies inside the loaded game data file (both ends inclusive).
bool IsPointerInGameData(const void* pointer);

// Data rooms by index: Room_Data, Room_Exists and the rest are in
// room/room_table.h.
