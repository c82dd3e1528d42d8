// The live instances of a room on two intrusive lists: active (ascending list
// depth from first to last) and deactivated (order of arrival). A room
// carries them; the world layer walks the lists of the room being played
// through g_RunInstances, and asks the room layer for what needs the room
// itself (new instances on layers, the room's persistence) through hooks.
#pragma once
#include <cstdint>


struct CInstance;

// Which of its room's lists an instance is on (CInstance::m_listKind).
constexpr uint8_t INSTANCE_LIST_NONE = 0;
constexpr uint8_t INSTANCE_LIST_ACTIVE = 1;
constexpr uint8_t INSTANCE_LIST_DEACTIVATED = 2;

struct InstanceLists {
    CInstance* m_pActiveFirst = nullptr;
    CInstance* m_pActiveLast = nullptr;
    int32_t m_instanceCount = 0;  // length of the active list
    CInstance* m_pDeactiveFirst = nullptr;
    CInstance* m_pDeactiveLast = nullptr;
    int32_t m_deactiveCount = 0;
    int32_t m_deactiveDeleteMode = 1;

    // Insertion into the active list by depth (after the last instance whose
    // list depth is not greater), appending to either list, and removal; the
    // counts change with them.
    void InsertActiveByDepth(CInstance* instance, float depth);
    // Inserts unlinked instances into the active list by their depths with
    // the same result as inserting them one by one in the given order, in
    // one pass over the list (a stable sort of the instances, then a merge).
    void InsertActiveManyByDepth(CInstance** instances, int32_t count);
    // When the instances (no two alike) are the whole active list, puts the
    // list in the order that taking them out and inserting them one by one
    // gives, without taking them out, and answers true; else changes nothing
    // and answers false.
    bool RelinkAllByDepth(CInstance** instances, int32_t count);
    // True when the instance is on this room's active list (or deactivated
    // list), in O(1).
    bool OnActiveList(const CInstance* instance) const;
    bool OnDeactivatedList(const CInstance* instance) const;
    void AppendActive(CInstance* instance);
    void AppendDeactivated(CInstance* instance);
    void RemoveActive(CInstance* instance);
    void RemoveDeactivated(CInstance* instance);
    // Takes the instance off whichever of the two lists holds it; nothing the
    // second time.
    void UnlinkInstance(CInstance* instance);
};

// The lists of the room being played, null between rooms (set with the
// current room).
extern InstanceLists* g_RunInstances;

// Moves on whenever an active list gains, loses or reorders instances, or an
// instance changes kind: a walk that gathered instances ahead of running
// their events tells from it that what it gathered may no longer hold.
extern uint64_t g_ActiveListChanges;

// What the world needs of the room being played. The room layer fills these
// at start-up; the defaults make nothing.
struct WorldRoomHooks {
    // New live instances in the current room: in the active list, the id
    // table, a layer and the collision index; no event runs.
    CInstance* (*addInstance)(int32_t objectIndex, float x, float y);
    CInstance* (*addInstanceWithDepth)(int32_t depth, int32_t objectIndex, float x, float y);
    // On a layer by id or by name; *layerFound is false (and nothing is made)
    // when the room has no such layer.
    CInstance* (*addInstanceOnLayerId)(int32_t layerId, int32_t objectIndex, float x, float y, bool* layerFound);
    CInstance* (*addInstanceOnLayerName)(const char* layerName, int32_t objectIndex, float x, float y,
                                         bool* layerFound);
    // Brings the instance's layer element in line with its deactivated flag.
    void (*setInstanceDeactivated)(CInstance* instance);
    // The current room is persistent.
    bool (*roomPersistent)();
};
extern WorldRoomHooks g_WorldRoomHooks;

// Older helpers over a list pair's active list.
CInstance* Room_FirstActive();
void Room_AddActive(InstanceLists* lists, CInstance* instance);
void Room_RemoveActive(InstanceLists* lists, CInstance* instance);
