// Room start and end, room switches, game start and end.
#include "runner/step/room_switch.h"

#include <cstdio>

#include "platform/input_replay.h"
#include "platform/input_state.h"
#include "base/console.h"
#include "world/instance.h"
#include "base/memory_manager.h"
#include "audio/audio_frame.h"
#include "graphics/camera_views.h"
#include "graphics/frame.h"
#include "motion/motion_step.h"
#include "net/network_step.h"
#include "platform/input_step.h"
#include "room/layer_manager.h"
#include "room/layer_runtime.h"
#include "room/room.h"
#include "room/room_table.h"
#include "world/collision_tree.h"
#include "gamedata/command_line.h"
#include "world/event_tables.h"
#include "gamedata/extension_packages.h"
#include "runner/step/game_step.h"
#include "gamedata/general_info.h"
#include "world/instance_copy.h"
#include "world/instance_physics.h"
#include "world/instance_pending_lists.h"
#include "gamedata/options_chunk.h"
#include "world/game_state.h"
#include "script/vm/host.h"
#include "script/vm/code.h"
#include "world/events.h"
#include "script/vm/garbage_collector.h"
#include "script/vm/runtime_error.h"
#include "world/variable_access.h"

namespace room_switch_detail {

// Sub-kinds of EVENT_OTHER, performed by Room_Start and Room_End.
constexpr int32_t kGameStart = 2, kGameEnd = 3, kRoomStart = 4, kRoomEnd = 5;

// Running rooms by room index, owned by the array. A null slot means the room has to be built when
// the game enters it; a filled one is resumed as it was left.
CRoom** g_rooms = nullptr;
int32_t g_roomCount = 0;

// Detached copies of persistent instances, filled by Room_End and emptied by the next Room_Start.
// Only the first g_carryCount entries are meaningful.
CInstance** g_carry = nullptr;
int32_t g_carryCount = 0;
int32_t g_carryCapacity = 0;

bool g_headlessExit = false;
int g_headlessStatus = 0;
bool g_firstRoomStarted = false;

// Shrinking deletes the rooms past the new end: going from 5 to 3 deletes slots 3 and 4. Growing
// leaves existing rooms alone.
void ResizeRooms(int32_t count) {
    for (int32_t i = count; i < g_roomCount; ++i) {
        // Clean-up handlers run by the teardown still see the room as current.
        const bool current = g_rooms[i] != nullptr && g_rooms[i] == g_RunRoom;
        delete g_rooms[i];
        if (current) Room_SetCurrent(Room_GetCurrentIndex(), nullptr);
    }
    if (count == 0) {
        MemFree(g_rooms);
        g_rooms = nullptr;
    } else {
        g_rooms = static_cast<CRoom**>(MemReAlloc(g_rooms, sizeof(CRoom*) * count));
        // The reallocated tail has to be nulled, because Room_Start takes any non-null slot for a
        // room to resume.
        for (int32_t i = g_roomCount; i < count; ++i) g_rooms[i] = nullptr;
    }
    g_roomCount = count;
}

// Takes ownership of the copy. Room_End reserves ten entries beforehand, so the eleventh copy is
// the first that can grow the array, from 10 to 16.
void CarryAppend(CInstance* copy) {
    if (g_carryCount == g_carryCapacity) {
        const int32_t grown = g_carryCount + 6;
        g_carry = static_cast<CInstance**>(MemReAlloc(g_carry, sizeof(CInstance*) * grown));
        g_carryCapacity = grown;
    }
    g_carry[g_carryCount++] = copy;
}

// Called after each event pass, so instances destroyed by handlers leave the room before the next
// stage walks its lists.
void RemoveDead() {
    if (g_RunRoom != nullptr) g_RunRoom->RemoveDeadInstances();
}

CInstance* FindActiveById(CRoom* room, int32_t id) {
    for (CInstance* i = room->m_pActiveFirst; i != nullptr; i = i->m_pNext())
        if (i->i_id == id) return i;
    return nullptr;
}

// Brings one carried instance into the current room.
void BringCarried(CRoom* room, CInstance* p) {
    const bool newFormat = g_GeneralInfo.newFormat;
    CInstance* e = FindActiveById(room, p->i_id);
    // An instance with the carried id may already be in the room; it is overwritten in place, so
    // the active list never gets a second one with that id.
    if (e != nullptr) {
        if (newFormat) {
            e->i_depth = p->i_depth;
            // Leaves its layer while its layer fields still describe it; they are reset below,
            // before AddInstance places it again.
            if (e->m_onLayer) CLayerManager::RemoveInstance(room, e);
        }
        CInstance_CopyFrom(e, p, true);
    } else {
        e = new CInstance(p->i_id, p->i_objindex, false, p->i_x(), p->i_y());
        if (newFormat) e->i_depth = p->i_depth;
        CInstance_CopyFrom(e, p, true);
        // A new instance has to join the active list, the id map and the collision index. The
        // depth is set first because it decides the list position.
        room->InsertActiveByDepth(e, e->i_depth);
        InstanceIdMap::Add(e);
        Collision_AddInstance(e);
    }
    CInstance_RebuildPhysicsBody(e, room->m_pPhysicsWorld);
    // Tells CreatePlacedInstances to pass this instance over if its id is also among the placed
    // ones.
    e->m_carriedOver = 1;
    e->m_onLayer = 0;
    e->m_layerId = -1;
    CLayerManager::AddInstance(room, e);
}

// Pre-create, pre-creation code, create, creation code for each placed
// instance the build made, in record order.
void CreatePlacedInstances(CRoom* room) {
    for (int32_t k = 0; k < room->m_createdIdCount; ++k) {
        // Looked up by id at each turn, since a handler of an earlier instance may have removed
        // this one.
        CInstance* i = InstanceIdMap::Find(room->m_pCreatedIds[k]);
        if (i == nullptr) continue;
        // A placed instance overwritten by a carried one keeps its carried state, so its creation
        // events do not run again. The flag is cleared here once used.
        if (i->m_carriedOver) {
            i->m_carriedOver = 0;
            continue;
        }
        if (i->i_marked()) continue;
        RValue scratch = RValue_MakeUndefined();
        PerformEvent(i, i, i->i_objindex, EVENT_PRECREATE, 0);
        if (i->m_pPreCreationCode != nullptr) Code_ExecuteEvent(i, i, i->m_pPreCreationCode, &scratch);
        RValue_Release(&scratch);
        PerformEvent(i, i, i->i_objindex, EVENT_CREATE, 0);
        if (i->m_pCreationCode != nullptr) Code_ExecuteEvent(i, i, i->m_pCreationCode, &scratch);
        RValue_Release(&scratch);
        i->m_created = 1;
    }
    MemFree(room->m_pCreatedIds);
    room->m_pCreatedIds = nullptr;
    room->m_createdIdCount = 0;
}

// Room creation code runs with a temporary instance (id 0, object 0, at
// (0, 0)) as self and other, in every game: the globals object of a game with
// script objects is a plain script object, not an instance, so code that
// reads instance fields must never be handed it.
void RunRoomCreationCode(CRoom* room) {
    RValue scratch = RValue_MakeUndefined();
    auto* temporary = new CInstance(0, 0, false, 0.0f, 0.0f);
    Code_Execute(temporary, temporary, room->m_pCreationCode, &scratch);
    delete temporary;
    RValue_Release(&scratch);
}

// Deletes the copies but keeps the array and its capacity for the next room end.
void FreeCarry() {
    for (int32_t i = 0; i < g_carryCount; ++i) delete g_carry[i];
    g_carryCount = 0;
}

}  // namespace room_switch_detail

CRoom* RoomArray_Get(int32_t roomIndex) {
    using namespace room_switch_detail;
    return roomIndex >= 0 && roomIndex < g_roomCount ? g_rooms[roomIndex] : nullptr;
}

int32_t RoomArray_Count() { return room_switch_detail::g_roomCount; }

// A negative count is treated as 0, which deletes all running rooms.
void RoomArray_Resize(int32_t count) { room_switch_detail::ResizeRooms(count < 0 ? 0 : count); }

void RoomArray_Set(int32_t roomIndex, CRoom* room) {
    using namespace room_switch_detail;
    if (roomIndex >= 0 && roomIndex < g_roomCount) g_rooms[roomIndex] = room;
}

void RoomArray_Clear() {
    room_switch_detail::ResizeRooms(0);
    // ResizeRooms drops the current room only if it finds it in the array; this clears it in every
    // case.
    Room_SetCurrent(Room_GetCurrentIndex(), nullptr);
}

int32_t PersistentCarry_Count() { return room_switch_detail::g_carryCount; }

CInstance* PersistentCarry_Get(int32_t i) {
    using namespace room_switch_detail;
    return i >= 0 && i < g_carryCount ? g_carry[i] : nullptr;
}

void PersistentCarry_Free() {
    using namespace room_switch_detail;
    FreeCarry();
    MemFree(g_carry);
    g_carry = nullptr;
    g_carryCapacity = 0;
}

bool RoomSwitch_HeadlessExitRequested() { return room_switch_detail::g_headlessExit; }
int RoomSwitch_HeadlessExitStatus() { return room_switch_detail::g_headlessStatus; }

void RoomSwitch_ResetHeadlessExit() {
    using namespace room_switch_detail;
    g_headlessExit = false;
    g_headlessStatus = 0;
    // Cleared too, so that StartGame can again recognise a start in which no room has run.
    g_firstRoomStarted = false;
}

void Room_Start(int32_t roomIndex, bool gameStart) {
    using namespace room_switch_detail;
    // Cleared before any event runs, so a value of 0 or more after this function returns is a room
    // requested during the start.
    New_Room = -1;
    if (gameStart) IO_Clear();
    Particle_ClearEffects();
    if (roomIndex < 0) return;
    // The running rooms grow only to rooms that exist (rooms made at run time
    // included), never to a number taken on trust. A room order may name a
    // room the file lacks: that is reported here, when the game goes there.
    const bool running = roomIndex < g_roomCount && g_rooms[roomIndex] != nullptr;
    if (!running && !Room_Exists(roomIndex)) {
        char message[96];
        std::snprintf(message, sizeof message, "Unexisting room number: %d", roomIndex);
        Error_ShowRuntime(message, true);
        return;
    }
    if (g_roomCount <= roomIndex) ResizeRooms(Room_Count());
    // A replay (or a test recording one) seeds here, so the room's creation
    // draws the same numbers in every run.
    InputReplay_RoomStarting(roomIndex);
    CRoom* room = g_rooms[roomIndex];
    // True when there is no kept room to resume. It gates the creation events and the room
    // creation code, so returning to a persistent room runs neither again.
    const bool built = room == nullptr;
    if (!built) {
        Room_SetCurrent(roomIndex, room);
        // Restores the object lists and id map entries that Room_End removed when it set this room
        // aside.
        for (CInstance* i = room->m_pActiveFirst; i != nullptr; i = i->m_pNext()) {
            if (i->m_pObject() != nullptr) Object_AddInstance(i->m_pObject(), i);
            InstanceIdMap::Add(i);
        }
        Collision_RebuildTree();
    } else {
        room = new CRoom();
        g_rooms[roomIndex] = room;
        Room_SetCurrent(roomIndex, room);
        CRoom* source = Room_Data(roomIndex);
        if (source != nullptr) room->CreateFromRoom(source, true, true);
    }
    if (g_Collision.tree == nullptr) Collision_RebuildTree();
    if (g_GeneralInfo.newFormat) {
        CameraManager_CreateScriptInstance();
        Room_BuildLayerRuntime(room);
        Particle_AttachToRoomLayers(room);
        Room_UpdateDisplaySize(room);
    }
    // Runs after the layers are built, because each instance is put on one, and before the placed
    // instances are created, because that step reads m_carriedOver. The carried copy is deleted
    // once its state has been transferred.
    for (int32_t k = 0; k < g_carryCount; ++k) {
        BringCarried(room, g_carry[k]);
        delete g_carry[k];
        g_carry[k] = nullptr;
    }
    g_carryCount = 0;

    if (built) CreatePlacedInstances(room);
    RemoveDead();
    if (gameStart) {
        Perform_Event_All(EVENT_OTHER, kGameStart);
        RemoveDead();
    }
    if (built && room->m_pCreationCode != nullptr) RunRoomCreationCode(room);
    Perform_Event_All(EVENT_OTHER, kRoomStart);
    RemoveDead();
}

void Room_End(bool gameEnd) {
    using namespace room_switch_detail;
    if (g_GeneralInfo.newFormat) CameraManager_FreeScriptInstance();
    CRoom* room = g_RunRoom;
    if (room == nullptr) return;
    RemoveDead();
    const int32_t pending = New_Room;
    // The pending switch is hidden from the end events and put back afterwards, replacing what
    // they set: with 4 pending, a handler that stores 7 still leaves 4.
    New_Room = -1;
    Perform_Event_All(EVENT_OTHER, kRoomEnd);
    RemoveDead();
    if (gameEnd) {
        room->CleanUpPersistentInstances();
        Perform_Event_All(EVENT_OTHER, kGameEnd);
        RemoveDead();
    }
    New_Room = pending;
    Particle_DetachFromRoomLayers(room);
    IO_ClearVirtualButtons();

    FreeCarry();
    if (g_carryCapacity < 10) {
        g_carry = static_cast<CInstance**>(MemReAlloc(g_carry, sizeof(CInstance*) * 10));
        g_carryCapacity = 10;
    }
    for (CInstance* i = room->m_pActiveFirst; i != nullptr; i = i->m_pNext()) {
        if (i->i_marked() || i->i_deactivated() || !i->i_persistent) continue;
        auto* copy = new CInstance(i->i_id, i->i_objindex, false, i->i_x(), i->i_y());
        CInstance_CopyFrom(copy, i, false);
        // The copy is no member of the collision index or any list.
        Collision_RemoveInstance(copy);
        CarryAppend(copy);
        // The original is marked and counted as pending deletion, so the RemoveDead below takes it
        // out and only the copy lives on.
        i->i_marked() = 1;
        ++g_PendingDeletionCount;
    }
    RemoveDead();

    const int32_t index = Room_GetCurrentIndex();
    // A persistent room stays in its slot with its instances, but they leave the object lists,
    // layers and id map so that lookups in the next room do not find them.
    if (room->m_persistent) {
        for (CInstance* i = room->m_pActiveFirst; i != nullptr; i = i->m_pNext()) {
            if (i->i_marked() || i->i_deactivated() || i->i_persistent) continue;
            if (i->m_pObject() != nullptr) Object_RemoveInstance(i->m_pObject(), i);
            CLayerManager::RemoveInstance(room, i);
            InstanceIdMap::Remove(i);
        }
        Room_CleanLayerRuntime(room);
        Collision_ResetTree();
    } else {
        Room_CleanLayerRuntime(room);
        // The slot is emptied before the delete, so the next Room_Start builds the room afresh.
        if (index >= 0 && index < g_roomCount && g_rooms[index] == room) g_rooms[index] = nullptr;
        delete room;
        Room_SetCurrent(index, nullptr);
    }
    PendingActivations.Clear();
}

void SwitchRoom(int32_t roomIndex) {
    if (g_GeneralInfo.newFormat && g_GeneralInfo.debugByte == 0)
        Debug_AddEventTag(2, "Room switch from %s to %s", Room_GetName(Room_GetCurrentIndex()), Room_GetName(roomIndex));
    MemoryManager::TraceEvent("SwitchRoom to %s", Room_GetName(roomIndex));
    // The end must come first: it fills the carry that Room_Start then empties into the new room.
    Room_End(false);
    Room_Start(roomIndex, false);
}

void StartGame() {
    using namespace room_switch_detail;
    if (g_GeneralInfo.newFormat && g_Options.hasDrawColour) GR_SetDrawColour(g_Options.drawColour);
    Object_BuildEventLists();
    g_RunnerGlobals.m_transitionKind = 0;
    g_RunnerGlobals.m_score = 0;
    g_RunnerGlobals.m_lives = -1;
    g_RunnerGlobals.m_cursorSprite = -1;
    g_GameStepCount = 0;
    if (!Extension_RunInitFunctions()) return;
    GR_Window_SetCursor(g_Options.showCursor ? 0 : -1);
    // Going through 0 deletes rooms left from an earlier run, so every slot starts out null.
    ResizeRooms(0);
    ResizeRooms(Room_Count());
    FreeCarry();
    if (!Debug_WaitingForConnection()) {
        New_Room = Room_First();
        Room_Start(New_Room, true);
        // A headless run plays its steps as in a window. A game with no room
        // to start has nothing that could ever run or end it: headless, with
        // no one to close it, the run ends here.
        if (g_RunnerSettings.headless && !g_firstRoomStarted && Room_First() < 0) {
            g_headlessExit = true;
            g_headlessStatus = (g_Error.occurred || g_Error.ending) ? 1 : 0;
        }
        g_firstRoomStarted = true;
        // Room_Start reset New_Room, so a value here was requested by the first room's own start:
        // if room 0 asks for room 3 in a create event, the switch to 3 happens now, before any
        // step.
        if (New_Room >= 0 && !g_headlessExit) SwitchRoom(New_Room);
    }
    MemoryManager::DumpMemory();
}

void EndGame() {
    // Room end and game end events need the current room, so this precedes RoomArray_Clear, which
    // then deletes the persistent rooms still kept in their slots.
    Room_End(true);
    RoomArray_Clear();
    if (!Extension_RunFinalFunctions()) return;
    GR_Window_SetCursor(0);
    Audio_StopAll();
    Text_ResetState();
    RenderState_ForceAll();
    Collision_ResetTree();
    ObjectGC_Collect();
}
