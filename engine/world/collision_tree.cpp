// The collision tree of the running room and its dirty and moved lists.
#include "world/collision_tree.h"

#include <algorithm>

#include "world/instance.h"
#include "world/instance_bbox.h"
#include "world/instance_lists.h"
#include "world/object_kinds.h"
#include "gamedata/options_chunk.h"

CollisionState g_Collision = {nullptr,
                              {&g_Collision.moved, &g_Collision.moved, nullptr, nullptr},
                              {&g_Collision.dirty, &g_Collision.dirty, nullptr, nullptr}};

namespace collision_tree_detail {

constexpr int kBlockNodes = 1024;

void Unlink(InstanceLink& link) {
    if (link.m_pList == nullptr) return;
    link.m_pPrev->m_pNext = link.m_pNext;
    link.m_pNext->m_pPrev = link.m_pPrev;
    link.Reset();
}

void PushFront(InstanceLink& head, InstanceLink& link) {
    Unlink(link);
    link.m_pNext = head.m_pNext;
    link.m_pPrev = &head;
    head.m_pNext->m_pPrev = &link;
    head.m_pNext = &link;
    link.m_pList = &head;
}

void Empty(InstanceLink& head) {
    while (head.m_pNext != &head) Unlink(*head.m_pNext);
}

CollisionTree* EnsureTree() {
    if (g_Collision.tree == nullptr) g_Collision.tree = new CollisionTree(kBlockNodes);
    return g_Collision.tree;
}

bool KindCollides(const CInstance* instance) {
    return instance->m_pObject != nullptr && (instance->m_pObject->m_flags & OBJECT_FLAG_COLLISIONS) != 0;
}

}  // namespace collision_tree_detail

bool Collision_TreeInUse() { return g_Options.collisionTree; }

bool Collision_IsMember(const CInstance* instance) {
    return g_Options.collisionTree && instance->i_marked == 0 && instance->i_deactivated == 0 &&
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
    if (!g_Options.collisionTree) return;
    EnsureTree();
    instance->Compute_BoundingBox(1);
    PushFront(g_Collision.moved, instance->m_collisionLinks[COLLISION_LINK_MOVED]);
}

void Collision_UpdateInstance(CInstance* instance, const int32_t* oldBox) {
    if (!Collision_IsMember(instance)) return;
    CollisionTree* tree = collision_tree_detail::EnsureTree();
    CollisionTree::Rect old;
    old.m_min[0] = std::min(oldBox[0], oldBox[2]);
    old.m_max[0] = std::max(oldBox[0], oldBox[2]);
    old.m_min[1] = std::min(oldBox[1], oldBox[3]);
    old.m_max[1] = std::max(oldBox[1], oldBox[3]);
    tree->Remove(old, instance, true);
    tree->Insert(Collision_InstanceRect(instance), instance, 0);
}

void Collision_RemoveInstance(CInstance* instance) {
    using namespace collision_tree_detail;
    // Also with the option off: a tree left from earlier must never keep a
    // pointer to an instance that is going away.
    if (g_Collision.tree != nullptr) g_Collision.tree->Remove(Collision_InstanceRect(instance), instance, true);
    Unlink(instance->m_collisionLinks[COLLISION_LINK_DIRTY]);
    Unlink(instance->m_collisionLinks[COLLISION_LINK_MOVED]);
}

void Collision_MarkInstanceDirty(CInstance* instance) {
    using namespace collision_tree_detail;
    if (!g_Options.collisionTree) return;
    PushFront(g_Collision.dirty, instance->m_collisionLinks[COLLISION_LINK_DIRTY]);
    PushFront(g_Collision.moved, instance->m_collisionLinks[COLLISION_LINK_MOVED]);
}

void Collision_UpdateDirtyInstances() {
    using namespace collision_tree_detail;
    while (g_Collision.dirty.m_pNext != &g_Collision.dirty) {
        InstanceLink* link = g_Collision.dirty.m_pNext;
        CInstance* instance = link->m_pInstance;
        Unlink(*link);
        if (instance->i_marked || instance->i_deactivated) continue;
        if (instance->m_pSkeleton != nullptr) {
            int32_t old[4] = {instance->i_bbox[0], instance->i_bbox[1], instance->i_bbox[2], instance->i_bbox[3]};
            if (CInstance_TakeSkeletonBox(instance)) {
                Collision_UpdateInstance(instance, old);
                continue;
            }
        }
        instance->Compute_BoundingBox(1);
    }
}

void Collision_DestroyTree() {
    delete g_Collision.tree;
    g_Collision.tree = nullptr;
}

void Collision_ResetTree() {
    using namespace collision_tree_detail;
    Collision_DestroyTree();
    g_Collision.tree = new CollisionTree(kBlockNodes);
    Empty(g_Collision.dirty);
    Empty(g_Collision.moved);
}

void Collision_RebuildTree() {
    using namespace collision_tree_detail;
    Collision_DestroyTree();
    if (!g_Options.collisionTree) return;
    g_Collision.tree = new CollisionTree(kBlockNodes);
    if (g_RunInstances == nullptr) return;
    for (CInstance* instance = g_RunInstances->m_pActiveFirst; instance != nullptr;) {
        CInstance* next = instance->m_pNext;
        if (Collision_IsMember(instance)) {
            if (instance->m_bboxDirty) instance->Compute_BoundingBox(1);
            else g_Collision.tree->Insert(Collision_InstanceRect(instance), instance, 0);
        }
        instance = next;
    }
}

bool Collision_NeverSkip() { return false; }

void Collision_ClearMovedList() { collision_tree_detail::Empty(g_Collision.moved); }

int32_t Collision_SearchRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                             CollisionTree::SearchCallback callback, void* context) {
    if (g_Collision.tree == nullptr) return 0;
    CollisionTree::Rect r;
    r.m_min[0] = std::min(left, right);
    r.m_max[0] = std::max(left, right);
    r.m_min[1] = std::min(top, bottom);
    r.m_max[1] = std::max(top, bottom);
    return g_Collision.tree->Search(r, callback, context);
}
