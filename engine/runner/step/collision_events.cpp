// Collision events in pair-list and tree mode.
#include "runner/step/collision_events.h"

#include <vector>

#include "assets/asset_tables.h"
#include "world/instance.h"
#include "base/memory_manager.h"
#include "world/collision_tree.h"
#include "world/event_tables.h"
#include "world/instance_bbox.h"
#include "world/instance_collision.h"
#include "world/instance_path.h"
#include "world/kind_boxes.h"
#include "world/object_kinds.h"
#include "runner/step/step_events.h"
#include "world/events.h"

int32_t g_CollisionPassNumber = 0;

namespace collision_events_detail {

struct Candidate {
    CInstance* query;
    CInstance* found;
};

Candidate* g_candidates = nullptr;
int32_t g_candidateCount = 0;
int32_t g_candidateCapacity = 0;

void AddCandidate(CInstance* query, CInstance* found) {
    if (g_candidateCount == g_candidateCapacity) {
        const int32_t grown = 2 * (g_candidateCapacity > 32 ? g_candidateCapacity : 32);
        g_candidates = static_cast<Candidate*>(MemReAlloc(g_candidates, sizeof(Candidate) * grown));
        g_candidateCapacity = grown;
    }
    g_candidates[g_candidateCount++] = {query, found};
}

void GoBack(CInstance* i) {
    i->SetPosition(i->i_xprevious(), i->i_yprevious());
    i->SetPathPosition(i->i_pathpositionprevious);
}

bool HasCollisionEventFor(int32_t objectIndex, int32_t otherIndex) {
    int32_t found = objectIndex;
    return Event_FindInherited(objectIndex, EVENT_COLLISION, otherIndex, &found) != nullptr;
}

bool Takes(const CInstance* i, uint64_t stamp) { return i->IsLive() && i->m_creationPass() <= stamp; }

// Which object kinds can be in a pair with a collision event at all, worked
// out once per pass (events and parents may change between passes). A kind
// can only when it or an ancestor has a collision event, or when some kind has
// a collision event naming it or one of its ancestors. A query of a kind that
// cannot would find no candidate, so its tree search is left out.
class PairingKinds {
public:
    void Reset() { m_built = false; }
    bool MayPair(int32_t kind) {
        if (!m_built) Build();
        if (kind < 0 || kind >= static_cast<int32_t>(m_state.size())) return true;
        uint8_t& state = m_state[static_cast<size_t>(kind)];
        if (state == kUnknown) state = Decide(kind) ? kYes : kNo;
        return state == kYes;
    }

private:
    static constexpr uint8_t kUnknown = 0, kYes = 1, kNo = 2;

    void Build() {
        m_built = true;
        const auto count = static_cast<size_t>(g_ObjectCount > 0 ? g_ObjectCount : 0);
        m_named.assign(count, 0);
        m_hasEvent.assign(count, 0);
        m_state.assign(count, kUnknown);
        for (int32_t i = 0; i < g_ObjectCount; ++i) {
            CObject* object = Object_Get(i);
            if (object == nullptr) continue;
            const ObjectEventSlots& slots = object->m_events[EVENT_COLLISION];
            for (int32_t sub = 0; sub < slots.m_count; ++sub) {
                if (Object_GetEvent(object, EVENT_COLLISION, sub) == nullptr) continue;
                m_hasEvent[static_cast<size_t>(i)] = 1;
                // A named kind past the table cannot be looked up: every query may pair then.
                if (sub < g_ObjectCount) m_named[static_cast<size_t>(sub)] = 1;
                else m_state.assign(count, kYes);
            }
        }
    }
    // Walks the kind and its ancestors (a loop in the chain ends the walk).
    bool Decide(int32_t kind) const {
        int32_t index = kind;
        for (int32_t steps = g_ObjectCount + 1; steps > 0 && index >= 0 && index < g_ObjectCount; --steps) {
            const auto at = static_cast<size_t>(index);
            if (m_hasEvent[at] || m_named[at]) return true;
            CObject* object = Object_Get(index);
            if (object == nullptr) return false;
            index = object->m_parentIndex;
        }
        // A parent index past the table: leave the answer to the search.
        return index >= g_ObjectCount;
    }

    bool m_built = false;
    std::vector<uint8_t> m_named;     // some kind has a collision event with this kind
    std::vector<uint8_t> m_hasEvent;  // this kind itself has a collision event
    std::vector<uint8_t> m_state;
};

PairingKinds g_pairingKinds;

void PairListMode() {
    for (int32_t e = 0; e < CollisionPairList.m_count; ++e) {
        const CollisionPair pair = CollisionPairList.m_pPairs[e];
        if (!pair.m_active) continue;
        CObject* kindA = Object_Get(pair.m_first);
        CObject* kindB = Object_Get(pair.m_second);
        if (kindA == nullptr || kindB == nullptr || kindA->m_pInstancesFirst == nullptr) continue;
        const uint64_t stamp = EventPhase_Begin();
        ObjectInstanceNode* nextA = nullptr;
        for (ObjectInstanceNode* na = kindA->m_pInstancesFirst; na != nullptr; na = nextA) {
            nextA = na->m_pNext;
            CInstance* a = na->m_pInstance;
            if (!Takes(a, stamp)) continue;
            // One pair; false once a, destroyed or deactivated by its
            // collision event, takes part in no further pair.
            auto meet = [a, stamp](CInstance* b) {
                if (b == a || !Takes(b, stamp)) return true;
                if (CInstance_Collision_Instance(a, b, true)) Collision_HandleColliding(a, b);
                return a->IsLive();
            };
            if (a->m_pObject() != nullptr && !CInstance_MayHaveSkeleton(a)) {
                // The other kind's instances whose kept box misses a's are
                // passed over (the test would find them apart).
                if (a->m_bboxDirty()) a->Compute_BoundingBox(1);
                const int32_t box[4] = {a->i_bbox[0], a->i_bbox[1], a->i_bbox[2], a->i_bbox[3]};
                KindBoxes_Walk(kindB, false, box, a->m_pObject(), meet);
                continue;
            }
            ObjectInstanceNode* nextB = nullptr;
            for (ObjectInstanceNode* nb = kindB->m_pInstancesFirst; nb != nullptr; nb = nextB) {
                nextB = nb->m_pNext;
                CollisionPrefetchNext(nextB);
                if (!meet(nb->m_pInstance)) break;
            }
        }
    }
}

void TreeMode() {
    g_candidateCount = 0;
    CInstance* keptFirst[64];
    CInstance** kept = keptFirst;
    int32_t keptCount = 0, keptCapacity = 64;
    if (g_Collision.tree != nullptr) {
        g_pairingKinds.Reset();
        // Kinds no collision event can pair and no query looked for stay
        // out of the tree; the rest is brought up to date for the searches.
        Collision_ChooseKeptKinds(
            [](int32_t kind, void* kinds) { return static_cast<PairingKinds*>(kinds)->MayPair(kind); },
            &g_pairingKinds);
        Collision_UpdateDirtyInstances();
        // From the front. Nothing here adds to the moved list, so it is
        // emptied as a whole afterwards.
        const CollisionWorkList& moved = g_Collision.moved;
        for (int32_t slot = moved.SlotCount() - 1; slot >= 0; --slot) {
            CInstance* q = moved.At(slot);
            Collision_PrefetchAhead(moved, slot);
            if (q == nullptr || !q->IsLive()) continue;
            // The pass stamp matters only to kinds that can pair.
            if (g_pairingKinds.MayPair(q->i_objindex)) {
                if (Collision_BoxDeferredPast(q)) q->Compute_BoundingBox(1);
                const CollisionTree::Rect r = Collision_InstanceRect(q);
                Collision_Search(r, Collision_PairCallback, q);
                q->m_collisionPass = g_CollisionPassNumber;
            }
            const CSprite* sprite = q->i_precise ? CInstance_GetCollisionSprite(q) : nullptr;
            if (sprite != nullptr && sprite->m_frameCount >= 2) {
                if (keptCount == keptCapacity) {
                    auto* grown = static_cast<CInstance**>(MemAlloc(sizeof(CInstance*) * keptCapacity * 2));
                    for (int32_t k = 0; k < keptCount; ++k) grown[k] = kept[k];
                    if (kept != keptFirst) MemFree(kept);
                    kept = grown;
                    keptCapacity *= 2;
                }
                kept[keptCount++] = q;
            }
        }
    }
    ++g_CollisionPassNumber;
    Collision_ClearMovedList();
    // Animated precise instances are looked at again next step, in kept order.
    for (int32_t k = keptCount - 1; k >= 0; --k) g_Collision.moved.PushFront(kept[k]);
    if (kept != keptFirst) MemFree(kept);
    // Handling runs events that may look for collisions, so walk by index.
    for (int32_t c = 0; c < g_candidateCount; ++c) {
        const Candidate cand = g_candidates[c];
        Collision_HandlePair(cand.query, cand.found);
    }
    g_candidateCount = 0;
}

}  // namespace collision_events_detail

bool Collision_PairCallback(CInstance* found, void* query) {
    using namespace collision_events_detail;
    auto* q = static_cast<CInstance*>(query);
    if (found == q || found->m_collisionPass == g_CollisionPassNumber) return true;
    if (!HasCollisionEventFor(q->i_objindex, found->i_objindex) && !HasCollisionEventFor(found->i_objindex, q->i_objindex))
        return true;
    AddCandidate(q, found);
    return true;
}

void Collision_HandlePair(CInstance* query, CInstance* found) {
    if (!CInstance_Collision_Instance(query, found, true)) return;
    if (query->i_deactivated() || found->i_deactivated()) return;
    g_Collision.moved.PushFront(found);
    Collision_HandleColliding(query, found);
}

void Collision_HandleColliding(CInstance* a, CInstance* b) {
    using collision_events_detail::GoBack;
    if (a->i_solid || b->i_solid) {
        GoBack(a);
        GoBack(b);
    }
    Perform_Event(a, b, EVENT_COLLISION, b->i_objindex);
    Perform_Event(b, a, EVENT_COLLISION, a->i_objindex);
    if (!a->i_solid && !b->i_solid) return;
    CInstance_AdvancePath(a);
    CInstance_AdvancePath(b);
    a->SetPosition(a->i_x() + a->i_hspeed(), a->i_y() + a->i_vspeed());
    b->SetPosition(b->i_x() + b->i_hspeed(), b->i_y() + b->i_vspeed());
    if (CInstance_Collision_Instance(a, b, true)) {
        GoBack(a);
        GoBack(b);
    }
}

void Collision_ProcessEvents() {
    if (Collision_TreeInUse()) collision_events_detail::TreeMode();
    else collision_events_detail::PairListMode();
}

void Collision_FreeCandidates() {
    using namespace collision_events_detail;
    MemFree(g_candidates);
    g_candidates = nullptr;
    g_candidateCount = g_candidateCapacity = 0;
}
