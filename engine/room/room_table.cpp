// The room table, the room order and the id counters.
#include "room/room_table.h"

#include "graphics/window_mapping.h"
#include "services/gui_settings.h"

#include <cstdio>
#include <cstring>

#include "base/memory_manager.h"
#include "script/value/rvalue.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "room/room.h"
#include "world/game_state.h"
#include "script/vm/code.h"
#include "script/vm/host.h"
#include "script/vm/runtime_error.h"

namespace room_table_detail {

int32_t g_count = 0;          // rooms and names have this length
CRoom** g_rooms = nullptr;
char** g_names = nullptr;     // memory-manager copies
int32_t g_orderCount = 0;
int32_t* g_order = nullptr;
uint32_t g_lastInstanceId = 0;
uint32_t g_lastTileId = 0;

// Sets both arrays to n entries. Shrinking deletes the rooms and names past the new end, so the
// table owns what its slots hold. g_count keeps the old length until the last line, because both
// loops need it.
void Resize(int32_t n) {
    for (int32_t i = n; i < g_count; ++i) {
        delete g_rooms[i];
        MemFree(g_names[i]);
    }
    if (n <= 0) {
        MemFree(g_rooms);
        MemFree(g_names);
        g_rooms = nullptr;
        g_names = nullptr;
        n = 0;
    } else {
        g_rooms = static_cast<CRoom**>(MemReAlloc(g_rooms, sizeof(CRoom*) * n));
        g_names = static_cast<char**>(MemReAlloc(g_names, sizeof(char*) * n));
        // New slots are nulled, so they count as missing rooms until filled and can be deleted
        // without harm.
        for (int32_t i = g_count; i < n; ++i) {
            g_rooms[i] = nullptr;
            g_names[i] = nullptr;
        }
    }
    g_count = n;
}

// Appends a room under the run-time name pattern; answers its index.
int32_t AppendNamed(CRoom* room) {
    // The index is taken before Resize changes g_count. With five rooms in the table, the new one
    // becomes index 5, named __newroom5.
    const int32_t i = g_count;
    char name[128];
    std::snprintf(name, sizeof(name), "__newroom%d", i);
    Resize(i + 1);
    g_names[i] = String_Duplicate(name);
    g_rooms[i] = room;
    return i;
}

// The code slots the rooms will take: a creation code each and two per
// placement. Entries the reader will refuse are passed over here.
int32_t CodeSlotsNeeded(const ChunkView& v, uint64_t chunkStart, uint32_t rooms) {
    // Three rooms with 2, 0 and 5 placements need 3 + 4 + 0 + 10 = 17 slots.
    uint64_t slots = rooms;
    for (uint32_t i = 0; i < rooms; ++i) {
        const uint32_t offset = v.U32(4 + 4 * i);
        // This subtraction wraps when the offset lies before the chunk, so the next line tests
        // that first and only then uses the result.
        const uint64_t entry = static_cast<uint64_t>(offset) - chunkStart;
        if (offset < chunkStart || !v.Has(entry, kRoomRecSizeV1)) continue;
        const uint32_t list = v.U32(static_cast<uint32_t>(entry) + kRoomRecInstances);
        const uint64_t at = static_cast<uint64_t>(list) - chunkStart;
        if (list == 0 || list < chunkStart || !v.Has(at, 4)) continue;
        const uint32_t count = v.U32(static_cast<uint32_t>(at));
        if (v.Has(at + 4, 4ull * count)) slots += 2ull * count;  // a count the chunk can hold
    }
    // A total above 2^30 is answered as 0, which keeps the cast within int32_t.
    return slots > (1u << 30) ? 0 : static_cast<int32_t>(slots);
}

bool RoomLoad(const uint8_t* data, uint32_t size, const uint8_t* base) {
    Resize(0);  // the room order, read from the general chunk, stays
    if (size == 0) return true;
    ChunkView v{data, size};
    uint32_t n = 0;
    // The product is 64 bits wide: in 32 bits, a count of 0x40000000 would give 0 bytes and pass
    // the check. The last test keeps the count within int32_t for Resize.
    if (!v.ReadU32(0, n) || !v.Has(4, 4ull * n) || n > 0x7FFFFFFFu) {
        GameData_Fail("ROOM: the chunk lists %u rooms but holds only %u bytes", n, size);
        return false;
    }
    Resize(static_cast<int32_t>(n));
    // Offsets in the chunk count from base, not from the chunk. If the chunk body starts at 900, a
    // record at offset 1000 is found at data + 100.
    const uint64_t chunkStart = static_cast<uint64_t>(data - base);
    Code_ReserveCapacity(CodeSlotsNeeded(v, chunkStart, n));
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t offset = v.U32(4 + 4 * i);
        // A zero offset leaves the slot null but keeps its place, so later rooms retain their
        // indices.
        if (offset == 0) continue;
        if (offset < chunkStart || !v.Has(offset - chunkStart, 4)) {
            GameData_Fail("ROOM: the record of room %u lies outside the chunk", i);
            return false;
        }
        auto* room = new CRoom();
        // The room enters the table before it is read, so if reading fails the table still owns it
        // and the next Resize(0) deletes it.
        g_rooms[i] = room;
        if (!room->LoadNewFromChunk(data + (offset - chunkStart), base, data, size)) return false;
        g_names[i] = String_Duplicate(room->m_pName != nullptr ? room->m_pName : "");
    }
    return true;
}

void ResetHook() { Room_Init(); }

// After the whole file: the backgrounds chunk may follow the rooms chunk.
void ResolveStretchHook() {
    for (int32_t i = 0; i < g_count; ++i)
        if (g_rooms[i] != nullptr) g_rooms[i]->ResolveBackgroundStretch();
}

}  // namespace room_table_detail

void Room_Init() {
    // A second load must not leak what the first one made.
    Room_FreeAll();
    // The display and GUI values start afresh with each game: a relaunched
    // game must not inherit the last one's GUI size, maximise values, port
    // scale or window-to-GUI offsets.
    GUI_ResetSettings();
    g_DisplayMapping.portScaleX = 1.0f;
    g_DisplayMapping.portScaleY = 1.0f;
}

bool Room_Load(const uint8_t* data, uint32_t size, const uint8_t* base) {
    return room_table_detail::RoomLoad(data, size, base);
}

bool Room_ReadOrder(const uint8_t* generalBody, uint32_t size) {
    ChunkView v{generalBody, size};
    // Byte 1 selects where the order starts, so two bytes are the minimum. A shorter body leaves
    // the present order untouched, while one that is cut off later replaces it with an empty
    // order.
    if (!v.Has(0, 2)) return true;
    const uint32_t at = GeneralInfo_RoomOrderOffset(v.U8(1));
    uint32_t count = 0;
    // The general chunk's reader has checked the order; a short body gives none.
    if (!v.ReadU32(at, count) || !v.Has(at + 4ull, 4ull * count)) count = 0;
    std::vector<uint32_t> order(count);
    for (uint32_t i = 0; i < count; ++i) order[i] = v.U32(at + 4 + 4 * i);
    Room_SetOrder(order);
    return true;
}

// Replaces the whole order with its own copy. Entries are stored as given, without a check against
// the table, so a caller must still test an index with Room_Exists or Room_Data.
void Room_SetOrder(const std::vector<uint32_t>& order) {
    using namespace room_table_detail;
    MemFree(g_order);
    g_order = nullptr;
    g_orderCount = static_cast<int32_t>(order.size());
    if (g_orderCount == 0) return;
    g_order = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * order.size()));
    for (size_t i = 0; i < order.size(); ++i) g_order[i] = static_cast<int32_t>(order[i]);
}

bool Room_Prepare() { return true; }

int32_t Room_Count() { return room_table_detail::g_count; }

bool Room_Exists(int32_t index) { return Room_Data(index) != nullptr; }

// Null means either an index out of range or an empty slot; Room_Exists treats the two alike.
CRoom* Room_Data(int32_t index) {
    if (index < 0 || index >= room_table_detail::g_count) return nullptr;
    return room_table_detail::g_rooms[index];
}

// The pointer belongs to the table and is good only until the room is redefined or removed.
const char* Room_GetName(int32_t index) {
    if (Room_Data(index) == nullptr || room_table_detail::g_names[index] == nullptr) return "<undefined>";
    return room_table_detail::g_names[index];
}

// The match is case-sensitive, and when names repeat the lowest index wins. Empty slots are passed
// over.
int32_t Room_Find(const char* name) {
    using namespace room_table_detail;
    if (name == nullptr) return -1;
    for (int32_t i = 0; i < g_count; ++i) {
        if (g_rooms[i] != nullptr && g_names[i] != nullptr && std::strcmp(g_names[i], name) == 0) return i;
    }
    return -1;
}

int32_t Room_OrderCount() { return room_table_detail::g_orderCount; }

int32_t Room_OrderAt(int32_t position) {
    if (position < 0 || position >= room_table_detail::g_orderCount) return -1;
    return room_table_detail::g_order[position];
}

int32_t Room_First() { return Room_OrderAt(0); }

// With an empty order this asks for position -1, which Room_OrderAt answers with -1.
int32_t Room_Last() { return Room_OrderAt(room_table_detail::g_orderCount - 1); }

// Searches from the front, starting at 1 because the first room has nothing before it. If a room
// is listed twice the earliest usable place counts: in 4, 7, 4, 2 the room before 4 is 7.
int32_t Room_Previous(int32_t room) {
    using namespace room_table_detail;
    for (int32_t p = 1; p < g_orderCount; ++p) {
        if (g_order[p] == room) return g_order[p - 1];
    }
    return -1;
}

// Searches from the back, starting one short of the end because the last room has no successor. In
// 4, 7, 4, 2 the room after 4 is therefore 2, not 7.
int32_t Room_Next(int32_t room) {
    using namespace room_table_detail;
    for (int32_t p = g_orderCount - 2; p >= 0; --p) {
        if (g_order[p] == room) return g_order[p + 1];
    }
    return -1;
}

// The new room goes into the table but not into the room order, so Room_Next and Room_Previous do
// not reach it by this call; Room_Define does add to the order.
int32_t Room_Add() {
    auto* room = new CRoom();
    room->MakeEmptyDataRecord();
    return room_table_detail::AppendNamed(room);
}

// The copy gets a run-time name, not the source's, and like Room_Add leaves the room order alone.
int32_t Room_Duplicate(int32_t index) {
    CRoom* source = Room_Data(index);
    if (source == nullptr) return -1;
    auto* room = new CRoom();
    room->m_ownsData = 1;
    room->CreateFromRoom(source, false, false);
    return room_table_detail::AppendNamed(room);
}

// Both rooms must exist. The destination keeps its index, name and place in the order; only the
// room object is exchanged. Source and destination may be the same, so the copy has to be made
// before the old room is deleted.
bool Room_Assign(int32_t destination, int32_t source) {
    CRoom* from = Room_Data(source);
    CRoom* old = Room_Data(destination);
    if (from == nullptr || old == nullptr) return false;
    // The copy describes the source and holds no live instances: entering
    // the room later makes each placed instance once.
    auto* room = new CRoom();
    room->m_ownsData = 1;
    room->CreateFromRoom(from, false, false);
    room_table_detail::g_rooms[destination] = room;
    // The replaced data room is released unless it is the room being played.
    if (old != g_RunRoom) delete old;
    return true;
}

void Room_SetLastInstanceId(uint32_t id) { room_table_detail::g_lastInstanceId = id; }
uint32_t Room_GetLastInstanceId() { return room_table_detail::g_lastInstanceId; }
void Room_SetLastTileId(uint32_t id) { room_table_detail::g_lastTileId = id; }
uint32_t Room_GetLastTileId() { return room_table_detail::g_lastTileId; }
// The counter holds the last id given out, so it is raised before use: after 100000 the answer is
// 100001. Setting it lower than an id in use would hand that id out again.
uint32_t Room_NextInstanceId() { return ++room_table_detail::g_lastInstanceId; }
uint32_t Room_NextTileId() { return ++room_table_detail::g_lastTileId; }

void Room_FreeAll() {
    using namespace room_table_detail;
    // Cleared before the rooms are deleted, so g_RunRoom never points at a freed room. The two id
    // counters are not reset here.
    g_RunRoom = nullptr;
    Resize(0);
    MemFree(g_order);
    g_order = nullptr;
    g_orderCount = 0;
}

void Room_Free() { Room_FreeAll(); }

void Room_Define(int32_t index, const char* name) {
    using namespace room_table_detail;
    if (index < 0) return;
    // Defining index 5 in a table of two rooms makes the count 6 and leaves slots 2 to 4 empty.
    if (index >= g_count) Resize(index + 1);
    delete g_rooms[index];
    MemFree(g_names[index]);
    g_rooms[index] = new CRoom();
    g_names[index] = String_Duplicate(name != nullptr ? name : "");
    // An index already in the order keeps its place, so redefining a room does not list it twice;
    // otherwise it goes to the end.
    for (int32_t p = 0; p < g_orderCount; ++p) {
        if (g_order[p] == index) return;
    }
    g_order = static_cast<int32_t*>(MemReAlloc(g_order, sizeof(int32_t) * (g_orderCount + 1)));
    g_order[g_orderCount++] = index;
}

void Room_ClearAll() { Room_FreeAll(); }

// Has to run before a game file is read, since the reader reaches this table only through what is
// registered here.
void Room_RegisterChunkReaders() {
    GameData_RegisterChunkReader(ChunkTag("ROOM"), Room_Load);
    GameData_AddResetHook(room_table_detail::ResetHook);
    GameData_AddAfterWalkHook(room_table_detail::ResolveStretchHook);
    // Reading a code slot reserved for a room's placements builds its records.
    g_pCodeFillReservedHook = CRoom::BuildPendingRecordsHolding;
    // The general chunk delivers the last used ids and the room order through these hooks, so the
    // counters continue after the ids in the file.
    g_GeneralInfoHooks.setLastInstanceId = Room_SetLastInstanceId;
    g_GeneralInfoHooks.setLastTileId = Room_SetLastTileId;
    g_GeneralInfoHooks.readRoomOrder = Room_SetOrder;
}

void Command_RoomGoto(int32_t room, int32_t /*transitionKind*/) {
    // The request is stored before the check, so New_Room already names the missing room while the
    // error is shown, and is replaced by -400 afterwards.
    New_Room = room;
    g_RunnerGlobals.m_transitionKind = 0;
    if (!Room_Exists(room)) {
        char message[64];
        std::snprintf(message, sizeof(message), "Unexisting room number: %d", room);
        Error_ShowRuntime(message, true);
        New_Room = -400;
    }
}
