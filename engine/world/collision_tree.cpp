// The collision tree of the running room and its dirty and moved lists.
#include "world/collision_tree.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <vector>

#include "assets/runtime_sprites.h"
#include "world/instance.h"
#include "world/kind_boxes.h"
#include "world/instance_bbox.h"
#include "world/instance_lists.h"
#include "world/object_kinds.h"
#include "gamedata/options_chunk.h"

constinit CollisionState g_Collision;

namespace collision_tree_detail {

constexpr int kBlockNodes = 1024;

void NewTree() {
    g_Collision.tree = new CollisionTree(kBlockNodes);
    ++g_Collision.generation;
}

CollisionTree* EnsureTree() {
    if (g_Collision.tree == nullptr) NewTree();
    return g_Collision.tree;
}

CollisionTree::Rect TreeRect(const CInstance* instance) {
    CollisionTree::Rect r;
    r.m_min[0] = instance->m_treeBox[0];
    r.m_min[1] = instance->m_treeBox[1];
    r.m_max[0] = instance->m_treeBox[2];
    r.m_max[1] = instance->m_treeBox[3];
    return r;
}

int32_t Grow(int32_t v, int32_t by) {
    const int64_t g = static_cast<int64_t>(v) + by;
    return static_cast<int32_t>(std::clamp<int64_t>(g, INT32_MIN, INT32_MAX));
}

// How far ahead the grown box reaches along the step's motion: a box that
// moves by d pixels a step keeps its entry for some COLLISION_TREE_LOOKAHEAD
// steps more before it has to be entered again.
// A jump longer than COLLISION_TREE_LOOKAHEAD_MOVE is no motion to follow.
int32_t Lookahead(float from, float to) {
    const float move = to - from;
    const auto most = static_cast<float>(COLLISION_TREE_LOOKAHEAD_MOVE);
    if (!(move >= -most && move <= most)) return 0;  // a jump, or not a number
    const float ahead = move * static_cast<float>(COLLISION_TREE_LOOKAHEAD);
    const float cap = static_cast<float>(COLLISION_TREE_LOOKAHEAD_CAP);
    return static_cast<int32_t>(ahead > cap ? cap : (ahead < -cap ? -cap : ahead));
}

// Enters the instance under its grown box: the margin on every side, and
// further out on the side it is moving to.
void TreeInsert(CInstance* instance) {
    const CollisionTree::Rect r = Collision_InstanceRect(instance);
    const int32_t ax = Lookahead(instance->i_xprevious(), instance->i_x());
    const int32_t ay = Lookahead(instance->i_yprevious(), instance->i_y());
    instance->m_treeBox[0] = Grow(r.m_min[0], -COLLISION_TREE_MARGIN + std::min(ax, 0));
    instance->m_treeBox[1] = Grow(r.m_min[1], -COLLISION_TREE_MARGIN + std::min(ay, 0));
    instance->m_treeBox[2] = Grow(r.m_max[0], COLLISION_TREE_MARGIN + std::max(ax, 0));
    instance->m_treeBox[3] = Grow(r.m_max[1], COLLISION_TREE_MARGIN + std::max(ay, 0));
    instance->m_treeGeneration = g_Collision.generation;
    instance->m_boxHoldTree = 0;
    g_Collision.tree->Insert(TreeRect(instance), instance, 0);
}

void TreeRemove(CInstance* instance) {
    g_Collision.tree->RemoveEntered(TreeRect(instance), instance);
    instance->m_treeGeneration = 0;
    instance->m_boxHoldTree = 0;
}

struct FilteredSearch {
    CollisionTree::Rect rect;
    CollisionTree::SearchCallback callback;
    void* context;
    int32_t found;
};

bool FilterOwnBox(CInstance* item, void* context) {
    auto* search = static_cast<FilteredSearch*>(context);
    if (Collision_BoxDeferredPast(item)) item->Compute_BoundingBox(0);
    if (!CollisionTree::Overlap(search->rect, Collision_InstanceRect(item))) return true;
    ++search->found;
    return search->callback == nullptr || search->callback(item, search->context);
}

inline uint32_t FloatBits(float v) { return std::bit_cast<uint32_t>(v); }

// True when the instance's box at its position is known to lie inside its
// tree entry: the position is within the recorded hold and the shape is the
// one the hold was worked out for.
uint32_t ShapeStamp() {
    const uint32_t truncates = g_Options.collisionTree && !g_Options.compatibilityRounding ? 1u : 0u;
    return g_SpriteShapeGeneration * 2u + truncates;
}

[[gnu::always_inline]] inline bool BoxHeld(const CInstance* i) {
    if (i->m_boxHoldTree != g_Collision.generation) return false;
    const float x = i->i_x(), y = i->i_y();
    const float* h = i->m_boxHold;
    if (!(x >= h[0] && y >= h[1] && x <= h[2] && y <= h[3])) return false;
    const int32_t sprite = i->i_maskindex >= 0 ? i->i_maskindex : i->i_spriteindex();
    const uint8_t truncates = g_Options.collisionTree && !g_Options.compatibilityRounding ? 1 : 0;
    return sprite == i->m_boxHoldSprite && i->m_boxHoldShapes == g_SpriteShapeGeneration &&
           FloatBits(i->i_imagescalex) == FloatBits(i->m_boxHoldScale[0]) &&
           FloatBits(i->i_imagescaley) == FloatBits(i->m_boxHoldScale[1]) &&
           FloatBits(i->i_imageangle) == FloatBits(i->m_boxHoldAngle) && i->m_boxHoldTruncates == truncates &&
           i->m_pSkeleton == nullptr;
}

bool KindCollides(const CInstance* instance) {
    return instance->m_pObject() != nullptr && (instance->m_pObject()->m_flags & OBJECT_FLAG_COLLISIONS) != 0 &&
           instance->m_pObject()->m_treeSkip == 0;
}

// A box deferred while the instance was kept is the box of its present
// position once it is out of the tree's care.
void SettleDeferredBox(CInstance* instance) {
    if (!instance->m_bboxDeferred) return;
    if (!instance->IsLive()) instance->Compute_BoundingBox(0);
    instance->m_bboxDeferred = 0;
    instance->m_bboxDirty() = 1;
    KindBoxes_Touch(instance);
}

// Takes an instance of a skipped kind out of the tree and both lists.
void Evict(CInstance* instance) {
    SettleDeferredBox(instance);
    if (Collision_InTree(instance)) TreeRemove(instance);
    g_Collision.dirty.Remove(instance);
    g_Collision.moved.Remove(instance);
}

bool HasCollisionState(const CInstance* instance) {
    return instance->m_bboxDeferred || (instance->m_workSlot[0] | instance->m_workSlot[1]) != 0 ||
           Collision_InTree(instance);
}

// Kinds whose m_treeSkip is 2 join: the flag clears and their live
// instances go on both lists as if they had just moved, so the next update
// enters them and the next pass looks for their collisions.
void JoinMarkedKinds() {
    if (g_RunInstances != nullptr) {
        for (CInstance* i = g_RunInstances->m_pActiveFirst; i != nullptr; i = i->m_pNext()) {
            const CObject* kind = i->m_pObject();
            if (kind == nullptr || kind->m_treeSkip != 2 || !i->IsLive()) continue;
            i->m_bboxDirty() = 1;
            KindBoxes_Touch(i);
            g_Collision.dirty.PushFront(i);
            g_Collision.moved.PushFront(i);
        }
    }
    for (int32_t k = 0; k < g_ObjectCount; ++k) {
        CObject* kind = Object_Get(k);
        if (kind != nullptr && kind->m_treeSkip == 2) kind->m_treeSkip = 0;
    }
}

// Takes every instance of a skipped kind out of the tree and the lists.
void EvictSkippedKinds() {
    for (CollisionWorkList* list : {&g_Collision.dirty, &g_Collision.moved}) {
        for (int32_t slot = list->SlotCount() - 1; slot >= 0; --slot) {
            CInstance* i = list->At(slot);
            if (i != nullptr && Collision_KindSkipped(i)) list->RemoveAt(slot);
        }
    }
    if (g_Collision.tree == nullptr) return;
    std::vector<CInstance*> leaving;
    CollisionTree::Rect everything;
    everything.m_min[0] = everything.m_min[1] = INT32_MIN;
    everything.m_max[0] = everything.m_max[1] = INT32_MAX;
    g_Collision.tree->Search(
        everything,
        [](CInstance* item, void* context) {
            if (Collision_KindSkipped(item)) static_cast<std::vector<CInstance*>*>(context)->push_back(item);
            return true;
        },
        &leaving);
    for (CInstance* i : leaving) Evict(i);
    // Deferred boxes of instances neither entered nor listed.
    if (g_RunInstances != nullptr) {
        for (CInstance* i = g_RunInstances->m_pActiveFirst; i != nullptr; i = i->m_pNext()) {
            if (Collision_KindSkipped(i)) SettleDeferredBox(i);
        }
    }
}

}  // namespace collision_tree_detail

bool Collision_TreeInUse() { return g_Options.collisionTree; }

bool Collision_IsMember(const CInstance* instance) {
    return g_Options.collisionTree && instance->i_marked() == 0 && instance->i_deactivated() == 0 &&
           collision_tree_detail::KindCollides(instance);
}

CollisionTree::Rect Collision_InstanceRect(const CInstance* instance) {
    const int32_t* b = instance->i_bbox;
    CollisionTree::Rect r;
    r.m_min[0] = std::min(b[0], b[2]);
    r.m_max[0] = std::max(b[0], b[2]);
    r.m_min[1] = std::min(b[1], b[3]);
    r.m_max[1] = std::max(b[1], b[3]);
    return r;
}

void Collision_AddInstance(CInstance* instance) {
    using namespace collision_tree_detail;
    if (!g_Options.collisionTree || Collision_KindSkipped(instance)) return;
    EnsureTree();
    instance->Compute_BoundingBox(1);
    g_Collision.moved.PushFront(instance);
}

bool Collision_InTree(const CInstance* instance) {
    return g_Collision.tree != nullptr && instance->m_treeGeneration == g_Collision.generation;
}

void Collision_UpdateInstance(CInstance* instance, const int32_t* /*oldBox*/) {
    using namespace collision_tree_detail;
    if (!Collision_IsMember(instance)) return;
    EnsureTree();
    if (Collision_InTree(instance)) {
        // Still inside its grown entry: the tree answers the same.
        const CollisionTree::Rect r = Collision_InstanceRect(instance);
        const int32_t* t = instance->m_treeBox;
        if (r.m_min[0] >= t[0] && r.m_min[1] >= t[1] && r.m_max[0] <= t[2] && r.m_max[1] <= t[3]) return;
        TreeRemove(instance);
    }
    TreeInsert(instance);
}

void Collision_RemoveInstance(CInstance* instance) {
    using namespace collision_tree_detail;
    // Also with the option off: a tree left from earlier must never keep a
    // pointer to an instance that is going away.
    if (Collision_InTree(instance)) TreeRemove(instance);
    g_Collision.dirty.Remove(instance);
    g_Collision.moved.Remove(instance);
}

void Collision_KindChanged(CInstance* instance) {
    using namespace collision_tree_detail;
    if (Collision_KindSkipped(instance) && HasCollisionState(instance)) Evict(instance);
}

void Collision_MarkInstanceDirty(CInstance* instance) {
    using namespace collision_tree_detail;
    // Boxes are deferred only while the option is on (with it off, a box
    // computes at the present position anyway).
    if (!g_Options.collisionTree) return;
    // A skipped kind's move costs nothing (an instance that came from a kept
    // kind left the tree when its kind changed).
    if (Collision_KindSkipped(instance)) return;
    if (instance->m_bboxDeferred) {
        // A destroyed or deactivated instance keeps the box it had when the
        // last update passed: searches still hand it out by that box.
        if (!instance->IsLive()) {
            instance->Compute_BoundingBox(0);
            instance->m_bboxDirty() = 1;
            KindBoxes_Touch(instance);
        }
        instance->m_bboxDeferred = 0;
    }
    g_Collision.dirty.PushFront(instance);
    g_Collision.moved.PushFront(instance);
    // A move that provably keeps the box inside the tree entry changes
    // nothing the tree answers: the update leaves that box to whoever reads
    // it (as of this position).
    if (instance->IsLive() && BoxHeld(instance)) {
        instance->m_bboxDeferred = 1;
        instance->m_bboxDeferredAt[0] = instance->i_x();
        instance->m_bboxDeferredAt[1] = instance->i_y();
    }
}

void Collision_UpdateDirtyInstances() {
    using namespace collision_tree_detail;
    const uint32_t shapes = ShapeStamp();
    const bool shapesKept = g_Collision.updateShapes == shapes;
    CollisionWorkList& dirty = g_Collision.dirty;
    while (CInstance* instance = dirty.TakeFront()) {
        Collision_PrefetchAhead(dirty, dirty.SlotCount() - 1);
        if (instance->i_marked() || instance->i_deactivated()) {
            // Left as it was, as for any box not brought up to date.
            instance->m_bboxDeferred = 0;
            continue;
        }
        if (instance->m_bboxDeferred) {
            if (shapesKept) continue;
            instance->m_bboxDeferred = 0;
        }
        if (instance->m_pSkeleton != nullptr) {
            int32_t old[4] = {instance->i_bbox[0], instance->i_bbox[1], instance->i_bbox[2], instance->i_bbox[3]};
            if (CInstance_TakeSkeletonBox(instance)) {
                Collision_UpdateInstance(instance, old);
                continue;
            }
        }
        instance->Compute_BoundingBox(1);
        CInstance_RecordBoxHold(instance);
    }
    g_Collision.updateShapes = shapes;
}

void Collision_PrepareQuery(int32_t target) {
    if (g_Options.collisionTree) {
        CObject* object = target >= 0 ? Object_Get(target) : nullptr;
        uint32_t& at = object != nullptr ? object->m_treeQueriedAt : g_Collision.allQueriedAt;
        if (at != g_Collision.skipGeneration) {
            bool joining = false;
            for (int32_t k = 0; k < g_ObjectCount; ++k) {
                CObject* kind = Object_Get(k);
                if (kind == nullptr) continue;
                if (object != nullptr && k != target && !Object_InheritsFrom(k, target)) continue;
                kind->m_treeQueried = 1;
                if (kind->m_treeSkip != 0) {
                    kind->m_treeSkip = 2;
                    joining = true;
                }
            }
            if (joining) collision_tree_detail::JoinMarkedKinds();
            at = g_Collision.skipGeneration;
        }
    }
    Collision_UpdateDirtyInstances();
}

void Collision_ChooseKeptKinds(bool (*mayPair)(int32_t kind, void* context), void* context) {
    using namespace collision_tree_detail;
    if (!g_Options.collisionTree) return;
    bool skipping = false, joining = false;
    for (int32_t k = 0; k < g_ObjectCount; ++k) {
        CObject* kind = Object_Get(k);
        if (kind == nullptr) continue;
        const bool keep = kind->m_treeQueried != 0 || mayPair(k, context);
        if (keep && kind->m_treeSkip != 0) {
            kind->m_treeSkip = 2;
            joining = true;
        } else if (!keep && kind->m_treeSkip == 0) {
            kind->m_treeSkip = 1;
            skipping = true;
        }
    }
    if (skipping) {
        ++g_Collision.skipGeneration;
        EvictSkippedKinds();
    }
    if (joining) JoinMarkedKinds();
}

void Collision_DestroyTree() {
    delete g_Collision.tree;
    g_Collision.tree = nullptr;
    ++g_Collision.generation;
}

void Collision_ResetTree() {
    using namespace collision_tree_detail;
    Collision_DestroyTree();
    NewTree();
    g_Collision.dirty.Clear();
    g_Collision.moved.Clear();
}

void Collision_RebuildTree() {
    using namespace collision_tree_detail;
    Collision_DestroyTree();
    if (!g_Options.collisionTree) return;
    NewTree();
    if (g_RunInstances == nullptr) return;
    for (CInstance* instance = g_RunInstances->m_pActiveFirst; instance != nullptr;) {
        CInstance* next = instance->m_pNext();
        if (Collision_IsMember(instance)) {
            if (instance->m_bboxDirty()) instance->Compute_BoundingBox(1);
            else TreeInsert(instance);
        }
        instance = next;
    }
}

bool Collision_NeverSkip() { return false; }

void Collision_ClearMovedList() { g_Collision.moved.Clear(); }

int32_t Collision_SearchRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                             CollisionTree::SearchCallback callback, void* context) {
    if (g_Collision.tree == nullptr) return 0;
    CollisionTree::Rect r;
    r.m_min[0] = std::min(left, right);
    r.m_max[0] = std::max(left, right);
    r.m_min[1] = std::min(top, bottom);
    r.m_max[1] = std::max(top, bottom);
    return Collision_Search(r, callback, context);
}

int32_t Collision_Search(const CollisionTree::Rect& rect, CollisionTree::SearchCallback callback, void* context) {
    using namespace collision_tree_detail;
    if (g_Collision.tree == nullptr) return 0;
    FilteredSearch search{rect, callback, context, 0};
    g_Collision.tree->Search(rect, FilterOwnBox, &search);
    return search.found;
}
