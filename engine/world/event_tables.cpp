// Per-event object lists and the collision pair list.
#include "world/event_tables.h"

#include "base/memory_manager.h"
#include "gamedata/general_info.h"
#include "world/object_kinds.h"
#include "gamedata/options_chunk.h"

EventObjectList EventObjectLists[15][EVENT_LIST_SUBKINDS];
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

bool HasPair(int32_t a, int32_t b) {
    for (int32_t p = 0; p < CollisionPairList.m_count; ++p) {
        const CollisionPair& pair = CollisionPairList.m_pPairs[p];
        if ((pair.m_first == a && pair.m_second == b) || (pair.m_first == b && pair.m_second == a)) return true;
    }
    return false;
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

void BuildPairs() {
    CollisionPairList.m_count = 0;
    const bool indexOnly =
        g_Options.collisionTree && !AnyObjectUsesPhysics() && (g_GeneralInfo.featureMask & kKeepPairsFlag) == 0;
    for (int32_t i = 0; i < g_ObjectCount; ++i) {
        CObject* a = Object_Get(i);
        if (a == nullptr) continue;
        for (int32_t j = 0; j < g_ObjectCount; ++j) {
            if (Object_FindEvent(i, 4, j) == nullptr) continue;
            CObject* b = Object_Get(j);
            a->m_flags |= OBJECT_FLAG_HAS_COLLISION_EVENTS;
            if (b != nullptr) b->m_flags |= OBJECT_FLAG_HAS_COLLISION_EVENTS;
            // Each unordered pair once, in the order its first event was found.
            if (!indexOnly && !HasPair(i, j)) PushPair(i, j, a, b);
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
    for (int32_t kind = 0; kind < 15; ++kind) {
        for (EventObjectList& list : EventObjectLists[kind]) list.m_count = 0;
        const int32_t last = EventList_LastSubKind(kind);
        for (int32_t sub = 0; sub <= last; ++sub) {
            EventObjectList& list = EventObjectLists[kind][sub];
            for (int32_t object = 0; object < g_ObjectCount; ++object) {
                if (Object_Exists(object) && Object_FindEvent(object, kind, sub) != nullptr)
                    event_tables_detail::Push(list, object);
            }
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
