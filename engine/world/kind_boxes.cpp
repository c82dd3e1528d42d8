// The kept boxes of the kinds' lists: built on a walk of a long list,
// checked against the kinds' epochs before each use.
#include "world/kind_boxes.h"

#include <algorithm>
#include <unordered_map>

#include "assets/runtime_sprites.h"

namespace kind_boxes_detail {

// Below this many instances the list walk is as cheap as keeping boxes.
constexpr int32_t kKeepFrom = 32;
// A walk whose boxes had to be made afresh this many times in a row (what it
// tests keeps moving) goes link by link for a while before keeping again.
constexpr int32_t kRebuiltInRowLimit = 3;
constexpr int32_t kRest = 16;

uint64_t g_Generation = 1;
std::unordered_map<int32_t, KindBoxWalk> g_Walks[2];   // own lists, lists with descendants

uint32_t Epoch(CObject* kind) {
    if (kind->m_boxesTouched) {
        kind->m_boxesTouched = 0;
        ++kind->m_boxEpoch;
    }
    return kind->m_boxEpoch;
}

bool Holds(KindBoxWalk& walk) {
    if (!walk.built || walk.generation != g_Generation || walk.shapes != g_SpriteShapeGeneration) return false;
    for (auto& [kind, epoch] : walk.kinds)
        if (Epoch(kind) != epoch) return false;
    return true;
}

void NoteKind(KindBoxWalk& walk, CObject* kind) {
    for (const auto& k : walk.kinds)
        if (k.first == kind) return;
    walk.kinds.emplace_back(kind, 0);
}

void Build(KindBoxWalk& walk) {
    walk.entries.clear();
    walk.kinds.clear();
    NoteKind(walk, walk.object);
    ObjectInstanceNode* first = walk.recursive ? walk.object->m_pInstancesRecursiveFirst : walk.object->m_pInstancesFirst;
    for (ObjectInstanceNode* n = first; n != nullptr; n = n->m_pNext) {
        CInstance* i = n->m_pInstance;
        if (i == nullptr) break;   // where the list walk stops
        KindBoxEntry e{n, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}};
        // Only a live instance of a kind on record without skeleton state
        // can be passed over: its box is its whole test against another.
        CObject* kind = i->m_pObject();
        if (kind != nullptr && i->IsLive() && !CInstance_MayHaveSkeleton(i)) {
            if (i->m_bboxDirty()) i->Compute_BoundingBox(1);
            std::copy(i->i_bbox, i->i_bbox + 4, e.box);
            NoteKind(walk, kind);
        }
        walk.entries.push_back(e);
    }
    // After the boxes were worked out (which touches their kinds).
    for (auto& [kind, epoch] : walk.kinds) epoch = Epoch(kind);
    walk.generation = g_Generation;
    walk.shapes = g_SpriteShapeGeneration;
    walk.built = true;
}

KindBoxWalk* Take(CObject* object, bool recursive) {
    const int32_t count = recursive ? object->m_instanceRecursiveCount : object->m_instanceCount;
    if (count < kKeepFrom) return nullptr;
    KindBoxWalk& walk = g_Walks[recursive ? 1 : 0][object->m_index];
    if (walk.object != object) {
        walk = KindBoxWalk{};
        walk.object = object;
        walk.recursive = recursive;
    }
    if (!Holds(walk)) {
        // A walk under way reads the entries: a nested one walks the list.
        if (walk.inUse > 0) return nullptr;
        if (walk.restFor > 0) {
            --walk.restFor;
            return nullptr;
        }
        if (walk.built && ++walk.rebuiltInRow >= kRebuiltInRowLimit) {
            walk.rebuiltInRow = 0;
            walk.restFor = kRest;
            walk.built = false;
            return nullptr;
        }
        Build(walk);
    } else {
        walk.rebuiltInRow = 0;
    }
    ++walk.inUse;
    return &walk;
}

}  // namespace kind_boxes_detail

void KindBoxes_ForgetAll() { ++kind_boxes_detail::g_Generation; }
