// The lists the step phases walk: for every event kind and sub-kind the
// objects that have that event (themselves or through an ancestor), and the
// pairs of objects with collision events between them.
#pragma once
#include <cstdint>

struct CObject;

constexpr int32_t EVENT_LIST_SUBKINDS = 256;

// Ascending object indices; grows by 5 entries when full.
struct EventObjectList {
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    int32_t* m_pObjects = nullptr;
};
extern EventObjectList EventObjectLists[15][EVENT_LIST_SUBKINDS];

struct CollisionPair {
    int32_t m_first;
    int32_t m_second;
    CObject* m_pFirst;
    CObject* m_pSecond;
    uint8_t m_active;
};

// Growable (by 5) array of pairs, each unordered pair once.
struct CollisionPairArray {
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    CollisionPair* m_pPairs = nullptr;
};
extern CollisionPairArray CollisionPairList;

// The highest sub-kind listed for a kind, -1 for kinds without lists.
int32_t EventList_LastSubKind(int32_t kind);

// Rebuilds the per-event lists and the collision pair list from the object
// table; sets the has-collision-events flag on the objects of each pair.
void Object_BuildEventLists();
// Counts the rebuilds: what was worked out from the lists is stale once it
// moves.
extern uint64_t g_EventListBuilds;
// Frees the arrays of both (shutdown).
void Object_FreeEventLists();
