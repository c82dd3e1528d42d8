// The boxes of one kind's instances kept packed in list order, for the walks
// that test one box against every instance of a kind (instance_place and
// place_meeting on a kind, the collision events' pair walk without the
// collision tree): such a walk passes over an instance whose kept box misses
// without reading the instance at all. A kind with thousands of instances
// that never move (a level's ground) is then a scan of a small array.
//
// The kept boxes hold while nothing touched their kinds: every change that
// may give an instance a new box (a move, a stale mark, a box worked out or
// loaded) and every change of a kind's lists sets the kind's touched flag
// (KindBoxes_Touch); whoever keeps boxes folds the flag into the kind's
// epoch, which every keeper compares.
#pragma once
#include <cstdint>
#include <vector>

#include "world/instance.h"
#include "world/instance_collision.h"
#include "world/object_kinds.h"

// The instance may have a new box, or joined or left its kind's lists.
inline void KindBoxes_Touch(const CInstance* instance) {
    if (CObject* kind = instance->m_pObject()) kind->m_boxesTouched = 1;
}
inline void KindBoxes_TouchKind(CObject* kind) {
    if (kind != nullptr) kind->m_boxesTouched = 1;
}
// Kinds defined, deleted or relinked, or every list rebuilt: nothing kept
// holds.
void KindBoxes_ForgetAll();

struct KindBoxEntry {
    ObjectInstanceNode* node;
    int32_t box[4];   // left, top, right, bottom; the whole plane: always visited
};

struct KindBoxWalk {
    CObject* object = nullptr;
    bool recursive = false;
    bool built = false;
    int32_t inUse = 0;       // walks under way over the entries
    int32_t rebuiltInRow = 0;
    int32_t restFor = 0;     // walks left link by link before keeping again
    uint64_t generation = 0;
    uint32_t shapes = 0;
    std::vector<std::pair<CObject*, uint32_t>> kinds;   // every kind met, with its epoch
    std::vector<KindBoxEntry> entries;
};

namespace kind_boxes_detail {
// The kept walk of the list, brought up to date (and marked in use), or null
// when the list is to be walked link by link.
KindBoxWalk* Take(CObject* object, bool recursive);
inline void Give(KindBoxWalk* walk) { --walk->inUse; }
// Whether the entries still hold.
bool Holds(KindBoxWalk& walk);
// The kind's epoch with its touched flag folded in.
uint32_t Epoch(CObject* kind);
}  // namespace kind_boxes_detail

// Calls visit(instance) for the instances on `object`'s own list (or, when
// `recursive`, on its list with descendants) in list order, up to a node
// without an instance, as a walk of the list link by link does, and stops at
// the first visit that answers false (then answers false). An instance is
// passed over only when its kept box misses `box` (ends included, as two
// boxes that touch meet) and it has no skeleton state: a visit that tests
// an instance without a skeleton against a box `box` could only answer
// "apart" for it, and reads and changes nothing. Should a visit change a box
// or a list of the kinds met, or touch `watch` (the kind of what `box` is
// the box of), the walk goes on link by link from the node the list walk
// would go to next.
template <typename Visit>
bool KindBoxes_Walk(CObject* object, bool recursive, const int32_t box[4], CObject* watch, Visit&& visit) {
    using namespace kind_boxes_detail;
    ObjectInstanceNode* from = recursive ? object->m_pInstancesRecursiveFirst : object->m_pInstancesFirst;
    if (KindBoxWalk* walk = Take(object, recursive)) {
        const uint32_t watched = watch != nullptr ? Epoch(watch) : 0;
        bool stopped = false, stale = false;
        for (size_t k = 0; k < walk->entries.size(); ++k) {
            const KindBoxEntry& e = walk->entries[k];
            if (e.box[0] > box[2] || e.box[2] < box[0] || e.box[1] > box[3] || e.box[3] < box[1]) continue;
            ObjectInstanceNode* next = e.node->m_pNext;
            if (!visit(e.node->m_pInstance)) {
                stopped = true;
                break;
            }
            if (!Holds(*walk) || (watch != nullptr && Epoch(watch) != watched)) {
                from = next;
                stale = true;
                break;
            }
        }
        Give(walk);
        if (stopped) return false;
        if (!stale) return true;
    }
    ObjectInstanceNode* next = nullptr;
    for (ObjectInstanceNode* n = from; n != nullptr; n = next) {
        next = n->m_pNext;
        CollisionPrefetchNext(next);
        CInstance* i = n->m_pInstance;
        if (i == nullptr) break;
        if (!visit(i)) return false;
    }
    return true;
}
