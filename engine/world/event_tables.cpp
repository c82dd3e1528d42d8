// Per-event object lists and the collision pair list.
#include "world/event_tables.h"

#include <unordered_set>
#include <vector>

#include "base/memory_manager.h"
#include "gamedata/general_info.h"
#include "world/object_kinds.h"
#include "gamedata/options_chunk.h"

EventObjectList EventObjectLists[15][EVENT_LIST_SUBKINDS];
uint64_t g_EventListBuilds = 0;
CollisionPairArray CollisionPairList;

namespace event_tables_detail {

// Flag of the 64-bit header word that keeps the pair list even with the
// collision index on.
constexpr uint64_t kKeepPairsFlag = 1ull << 57;

void Push(EventObjectList& list, int32_t object) {
    if (list.m_count == list.m_capacity) {
        list.m_capacity += 5;
        list.m_pObjects = static_cast<int32_t*>(MemReAlloc(list.m_pObjects, sizeof(int32_t) * list.m_capacity));
    }
    list.m_pObjects[list.m_count++] = object;
}

void PushPair(int32_t i, int32_t j, CObject* a, CObject* b) {
    CollisionPairArray& list = CollisionPairList;
    if (list.m_count == list.m_capacity) {
        list.m_capacity += 5;
        list.m_pPairs = static_cast<CollisionPair*>(MemReAlloc(list.m_pPairs, sizeof(CollisionPair) * list.m_capacity));
    }
    list.m_pPairs[list.m_count++] = CollisionPair{i, j, a, b, 1};
}

bool AnyObjectUsesPhysics() {
    for (int32_t i = 0; i < g_ObjectCount; ++i) {
        CObject* o = Object_Get(i);
        if (o != nullptr && o->m_physics) return true;
    }
    return false;
}

// Whether Object_FindEvent(i, 4, j) finds an event, given i's chain mask of
// collision sub-kinds: j is in the mask, or an ancestor of j is (the other
// kind's chain walked as the lookup walks it).
bool CollidesWith(const std::vector<uint8_t>& mask, int32_t j) {
    if (mask[static_cast<size_t>(j)]) return true;
    const CObject* other = Object_Get(j);
    if (other == nullptr) return false;
    int32_t ancestor = other->m_parentIndex;
    for (int32_t steps = g_ObjectCount + 1; steps > 0 && ancestor >= 0; --steps) {
        const CObject* a = Object_Get(ancestor);
        if (a == nullptr) return false;
        if (ancestor < g_ObjectCount && mask[static_cast<size_t>(ancestor)]) return true;
        ancestor = a->m_parentIndex;
    }
    return false;
}

void BuildPairs() {
    CollisionPairList.m_count = 0;
    const bool indexOnly =
        g_Options.collisionTree && !AnyObjectUsesPhysics() && (g_GeneralInfo.featureMask & kKeepPairsFlag) == 0;
    const int32_t n = g_ObjectCount;
    std::vector<uint8_t> mask(static_cast<size_t>(n > 0 ? n : 1));
    std::unordered_set<uint64_t> listed;   // unordered pairs already in the list
    for (int32_t i = 0; i < n; ++i) {
        CObject* a = Object_Get(i);
        if (a == nullptr) continue;
        // Most kinds have no collision event: one walk of the chain tells.
        Object_ChainEventMask(i, 4, mask.data(), n);
        bool any = false;
        for (int32_t j = 0; j < n && !any; ++j) any = mask[static_cast<size_t>(j)] != 0;
        if (!any) continue;
        for (int32_t j = 0; j < n; ++j) {
            if (!CollidesWith(mask, j)) continue;
            CObject* b = Object_Get(j);
            a->m_flags |= OBJECT_FLAG_HAS_COLLISION_EVENTS;
            if (b != nullptr) b->m_flags |= OBJECT_FLAG_HAS_COLLISION_EVENTS;
            // Each unordered pair once, in the order its first event was found.
            const uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(i < j ? i : j)) << 32 |
                                 static_cast<uint32_t>(i < j ? j : i);
            if (!indexOnly && listed.insert(key).second) PushPair(i, j, a, b);
        }
    }
}

}  // namespace event_tables_detail

int32_t EventList_LastSubKind(int32_t kind) {
    switch (kind) {
        case 0: case 1: case 14: return 0;
        case 2: return 12;
        case 3: return 16;
        case 5: case 6: case 7: case 9: case 10: case 13: return 128;
        case 8: return 77;
        default: return -1;  // collision (pair list), 11 and 12
    }
}

void Object_BuildEventLists() {
    ++g_EventListBuilds;
    for (int32_t kind = 0; kind < 15; ++kind)
        for (EventObjectList& list : EventObjectLists[kind]) list.m_count = 0;
    // Object by object in ascending order, each kind's events found with one
    // walk of the parent chain: every list gets its objects in ascending
    // order, as when each (kind, sub-kind) asks every object in turn.
    uint8_t mask[EVENT_LIST_SUBKINDS];
    for (int32_t object = 0; object < g_ObjectCount; ++object) {
        if (!Object_Exists(object)) continue;
        for (int32_t kind = 0; kind < 15; ++kind) {
            const int32_t last = EventList_LastSubKind(kind);
            if (last < 0) continue;
            Object_ChainEventMask(object, kind, mask, last + 1);
            for (int32_t sub = 0; sub <= last; ++sub)
                if (mask[sub]) event_tables_detail::Push(EventObjectLists[kind][sub], object);
        }
    }
    event_tables_detail::BuildPairs();
}

void Object_FreeEventLists() {
    for (auto& row : EventObjectLists) {
        for (EventObjectList& list : row) {
            MemFree(list.m_pObjects);
            list = EventObjectList{};
        }
    }
    MemFree(CollisionPairList.m_pPairs);
    CollisionPairList = CollisionPairArray{};
}
