// The collision spatial index: an R-tree (quadratic split) over the bounding
// boxes of the active instances, and the two work lists beside it (dirty:
// boxes to bring up to date before the next query; moved: instances whose
// collisions the next collision-event phase looks for). Everything here is
// in use only while the collision tree option is on.
#pragma once
#include <cstdint>
#include <cstring>

#include "base/memory_manager.h"
#include "world/collision_tree_lists.h"
#include "world/instance.h"
#include "world/object_kinds.h"

struct CInstance;

template <typename DATATYPE, typename ELEMTYPE, typename ELEMTYPEREAL, int TMAXNODES, int TMINNODES>
class RTree {
public:
    // Inclusive rectangle: min x, min y, max x, max y.
    struct Rect {
        ELEMTYPE m_min[2];
        ELEMTYPE m_max[2];
    };
    struct Node;
    struct Branch {
        Rect m_rect;
        Node* m_child;    // internal nodes
        DATATYPE m_data;  // leaves
    };
    struct Node {
        int m_count;
        int m_level;  // 0 leaf; -1 just taken from the pool
        Branch m_branch[TMAXNODES];
        bool IsLeaf() const { return m_level == 0; }
    };
    // Answers false to stop the search.
    typedef bool (*SearchCallback)(DATATYPE item, void* context);

    explicit RTree(int blockSize = 1024) : m_blockSize(blockSize < 1 ? 1 : blockSize) {
        m_root = AllocNode();
        m_root->m_level = 0;
    }
    virtual ~RTree() {
        for (int i = 0; i < m_blockCount; ++i) MemFree(m_pBlocks[i]);
        MemFree(m_pBlocks);
    }
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;

    // Inserts an item (level 0) or a child node (at its level).
    void Insert(const Rect& rect, DATATYPE item, int level = 0) {
        Branch branch;
        branch.m_rect = rect;
        branch.m_child = nullptr;
        branch.m_data = item;
        InsertBranch(branch, level);
    }

    // True when the item was not found. With retry, a miss under the given
    // rectangle is tried once more over the whole tree.
    bool Remove(const Rect& rect, DATATYPE item, bool retry) {
        Node* orphans[kMaxOrphans];
        int orphanCount = 0;
        if (!RemoveRec<false>(rect, item, m_root, orphans, orphanCount)) {
            Reinsert(orphans, orphanCount);
            return false;
        }
        if (retry && m_root->m_count > 0) return Remove(NodeCover(m_root), item, false);
        return true;
    }
    // Remove for an item entered under exactly this rectangle: only branches
    // that contain it can hold the item, so the others are not entered. The
    // same entry goes as with Remove; an item not found there is looked for
    // as Remove does with retry.
    bool RemoveEntered(const Rect& rect, DATATYPE item) {
        Node* orphans[kMaxOrphans];
        int orphanCount = 0;
        if (RemoveRec<true>(rect, item, m_root, orphans, orphanCount)) return Remove(rect, item, true);
        Reinsert(orphans, orphanCount);
        return false;
    }

    // Visits the items whose rectangles overlap (inclusive bounds); counter
    // grows by one per item found. False when the callback stopped it.
    bool Search(Node* node, const Rect& rect, int& counter, SearchCallback callback, void* context) const {
        if (!node->IsLeaf()) {
            for (int i = 0; i < node->m_count; ++i) {
                if (Overlap(rect, node->m_branch[i].m_rect) &&
                    !Search(node->m_branch[i].m_child, rect, counter, callback, context)) {
                    return false;
                }
            }
            return true;
        }
        for (int i = 0; i < node->m_count; ++i) {
            if (!Overlap(rect, node->m_branch[i].m_rect)) continue;
            ++counter;
            if (callback != nullptr && !callback(node->m_branch[i].m_data, context)) return false;
        }
        return true;
    }
    // From the root; answers the number of items visited.
    int Search(const Rect& rect, SearchCallback callback, void* context) const {
        int counter = 0;
        Search(m_root, rect, counter, callback, context);
        return counter;
    }

    Node* Root() const { return m_root; }
    // Number of items in the tree.
    int Count() const { return CountRec(m_root); }
    // Nodes handed out by the pool and not released.
    int NodesInUse() const { return (m_blockCount - 1) * m_blockSize + m_usedInLast - FreeCount(); }

    static bool Overlap(const Rect& a, const Rect& b) {
        return a.m_min[0] <= b.m_max[0] && b.m_min[0] <= a.m_max[0] && a.m_min[1] <= b.m_max[1] &&
               b.m_min[1] <= a.m_max[1];
    }
    static Rect Combine(const Rect& a, const Rect& b) {
        Rect r;
        for (int k = 0; k < 2; ++k) {
            r.m_min[k] = a.m_min[k] < b.m_min[k] ? a.m_min[k] : b.m_min[k];
            r.m_max[k] = a.m_max[k] > b.m_max[k] ? a.m_max[k] : b.m_max[k];
        }
        return r;
    }
    static ELEMTYPEREAL Area(const Rect& r) {
        return (static_cast<ELEMTYPEREAL>(r.m_max[0]) - static_cast<ELEMTYPEREAL>(r.m_min[0])) *
               (static_cast<ELEMTYPEREAL>(r.m_max[1]) - static_cast<ELEMTYPEREAL>(r.m_min[1]));
    }
    static Rect NodeCover(const Node* node) {
        Rect r = node->m_branch[0].m_rect;
        for (int i = 1; i < node->m_count; ++i) r = Combine(r, node->m_branch[i].m_rect);
        return r;
    }

private:
    // One orphan per level at most; a tree of 2-branch nodes is far lower.
    static constexpr int kMaxOrphans = 64;

    Node* AllocNode() {
        Node* node;
        if (m_freeList != nullptr) {
            node = m_freeList;
            std::memcpy(&m_freeList, static_cast<void*>(node), sizeof(Node*));
        } else {
            if (m_blockCount == 0 || m_usedInLast == m_blockSize) {
                m_pBlocks = static_cast<Node**>(MemReAlloc(m_pBlocks, sizeof(Node*) * (m_blockCount + 1)));
                m_pBlocks[m_blockCount++] = static_cast<Node*>(MemAlloc(sizeof(Node) * m_blockSize));
                m_usedInLast = 0;
            }
            node = &m_pBlocks[m_blockCount - 1][m_usedInLast++];
        }
        node->m_count = 0;
        node->m_level = -1;
        return node;
    }
    void FreeNode(Node* node) {
        std::memcpy(static_cast<void*>(node), &m_freeList, sizeof(Node*));
        m_freeList = node;
    }
    int FreeCount() const {
        int n = 0;
        for (Node* p = m_freeList; p != nullptr; ++n) std::memcpy(&p, static_cast<void*>(p), sizeof(Node*));
        return n;
    }
    static int CountRec(const Node* node) {
        if (node->IsLeaf()) return node->m_count;
        int n = 0;
        for (int i = 0; i < node->m_count; ++i) n += CountRec(node->m_branch[i].m_child);
        return n;
    }

    void InsertBranch(const Branch& branch, int level) {
        Node* split = nullptr;
        if (InsertRec(branch, m_root, &split, level)) {
            Node* root = AllocNode();
            root->m_level = m_root->m_level + 1;
            Branch a;
            a.m_rect = NodeCover(m_root);
            a.m_child = m_root;
            a.m_data = DATATYPE();
            AddBranch(a, root, nullptr);
            Branch b;
            b.m_rect = NodeCover(split);
            b.m_child = split;
            b.m_data = DATATYPE();
            AddBranch(b, root, nullptr);
            m_root = root;
        }
    }

    // True when the node split; *split then holds the new node.
    bool InsertRec(const Branch& branch, Node* node, Node** split, int level) {
        if (node->m_level > level) {
            const int index = PickBranch(branch.m_rect, node);
            Node* other = nullptr;
            if (!InsertRec(branch, node->m_branch[index].m_child, &other, level)) {
                node->m_branch[index].m_rect = Combine(branch.m_rect, node->m_branch[index].m_rect);
                return false;
            }
            node->m_branch[index].m_rect = NodeCover(node->m_branch[index].m_child);
            Branch added;
            added.m_rect = NodeCover(other);
            added.m_child = other;
            added.m_data = DATATYPE();
            return AddBranch(added, node, split);
        }
        if (node->m_level == level) return AddBranch(branch, node, split);
        return false;
    }

    // Least area increase, then least area, then the first.
    static int PickBranch(const Rect& rect, const Node* node) {
        int best = 0;
        ELEMTYPEREAL bestIncrease = 0, bestArea = 0;
        for (int i = 0; i < node->m_count; ++i) {
            const ELEMTYPEREAL area = Area(node->m_branch[i].m_rect);
            const ELEMTYPEREAL increase = Area(Combine(rect, node->m_branch[i].m_rect)) - area;
            if (i == 0 || increase < bestIncrease || (increase == bestIncrease && area < bestArea)) {
                best = i;
                bestIncrease = increase;
                bestArea = area;
            }
        }
        return best;
    }

    bool AddBranch(const Branch& branch, Node* node, Node** split) {
        if (node->m_count < TMAXNODES) {
            node->m_branch[node->m_count++] = branch;
            return false;
        }
        SplitNode(node, branch, split);
        return true;
    }

    void SplitNode(Node* node, const Branch& branch, Node** split) {
        constexpr int total = TMAXNODES + 1;
        Branch buf[total];
        for (int i = 0; i < TMAXNODES; ++i) buf[i] = node->m_branch[i];
        buf[TMAXNODES] = branch;
        int group[total];
        for (int& g : group) g = -1;
        Rect cover[2];
        ELEMTYPEREAL area[2] = {0, 0};
        int count[2] = {0, 0};
        auto classify = [&](int i, int g) {
            group[i] = g;
            cover[g] = count[g] == 0 ? buf[i].m_rect : Combine(buf[i].m_rect, cover[g]);
            area[g] = Area(cover[g]);
            ++count[g];
        };

        // Seeds: the pair that would waste the most area together.
        ELEMTYPEREAL own[total];
        for (int i = 0; i < total; ++i) own[i] = Area(buf[i].m_rect);
        int seed0 = 0, seed1 = 1;
        bool first = true;
        ELEMTYPEREAL worst = 0;
        for (int i = 0; i < total - 1; ++i) {
            for (int j = i + 1; j < total; ++j) {
                const ELEMTYPEREAL waste = Area(Combine(buf[i].m_rect, buf[j].m_rect)) - own[i] - own[j];
                if (first || waste > worst) {
                    first = false;
                    worst = waste;
                    seed0 = i;
                    seed1 = j;
                }
            }
        }
        classify(seed0, 0);
        classify(seed1, 1);

        while (count[0] + count[1] < total && count[0] < total - TMINNODES && count[1] < total - TMINNODES) {
            ELEMTYPEREAL biggest = -1;
            int chosen = -1, chosenGroup = 0;
            for (int i = 0; i < total; ++i) {
                if (group[i] != -1) continue;
                const ELEMTYPEREAL growth0 = Area(Combine(buf[i].m_rect, cover[0])) - area[0];
                const ELEMTYPEREAL growth1 = Area(Combine(buf[i].m_rect, cover[1])) - area[1];
                ELEMTYPEREAL diff = growth1 - growth0;
                const int preferred = diff >= 0 ? 0 : 1;
                if (diff < 0) diff = -diff;
                if (chosen == -1 || diff > biggest || (diff == biggest && count[preferred] < count[chosenGroup])) {
                    biggest = diff;
                    chosen = i;
                    chosenGroup = preferred;
                }
            }
            classify(chosen, chosenGroup);
        }
        if (count[0] + count[1] < total) {
            const int rest = count[0] >= total - TMINNODES ? 1 : 0;
            for (int i = 0; i < total; ++i) {
                if (group[i] == -1) classify(i, rest);
            }
        }

        Node* other = AllocNode();
        other->m_level = node->m_level;
        node->m_count = 0;
        for (int i = 0; i < total; ++i) {
            Node* target = group[i] == 0 ? node : other;
            target->m_branch[target->m_count++] = buf[i];
        }
        if (split != nullptr) *split = other;
    }

    // After a removal: the orphans' branches go back in (the most recently
    // orphaned first) and a root left with one child gives way to it.
    void Reinsert(Node** orphans, int orphanCount) {
        while (orphanCount > 0) {
            Node* orphan = orphans[--orphanCount];
            for (int i = 0; i < orphan->m_count; ++i) InsertBranch(orphan->m_branch[i], orphan->m_level);
            FreeNode(orphan);
        }
        if (m_root->m_count == 1 && !m_root->IsLeaf()) {
            Node* child = m_root->m_branch[0].m_child;
            FreeNode(m_root);
            m_root = child;
        }
    }
    static bool Contains(const Rect& outer, const Rect& inner) {
        return outer.m_min[0] <= inner.m_min[0] && outer.m_min[1] <= inner.m_min[1] && inner.m_max[0] <= outer.m_max[0] &&
               inner.m_max[1] <= outer.m_max[1];
    }

    // True when the item was not found below the node. Containing: enter
    // only branches that contain the rectangle, else those that overlap it.
    template <bool Containing>
    bool RemoveRec(const Rect& rect, DATATYPE item, Node* node, Node** orphans, int& orphanCount) {
        if (node->IsLeaf()) {
            for (int i = 0; i < node->m_count; ++i) {
                if (node->m_branch[i].m_data == item) {
                    node->m_branch[i] = node->m_branch[--node->m_count];
                    return false;
                }
            }
            return true;
        }
        for (int i = 0; i < node->m_count; ++i) {
            if (Containing ? !Contains(node->m_branch[i].m_rect, rect) : !Overlap(rect, node->m_branch[i].m_rect)) continue;
            Node* child = node->m_branch[i].m_child;
            if (RemoveRec<Containing>(rect, item, child, orphans, orphanCount)) continue;
            if (child->m_count >= TMINNODES) {
                node->m_branch[i].m_rect = NodeCover(child);
            } else {
                orphans[orphanCount++] = child;
                node->m_branch[i] = node->m_branch[--node->m_count];
            }
            return false;
        }
        return true;
    }

    Node* m_root = nullptr;
    int m_blockSize;
    Node** m_pBlocks = nullptr;
    int m_blockCount = 0;
    int m_usedInLast = 0;
    Node* m_freeList = nullptr;
};

typedef RTree<CInstance*, int, float, 6, 2> CollisionTree;

// The collision index of the running game.
struct CollisionState {
    CollisionTree* tree = nullptr;  // the one collision tree (null until first use)
    CollisionWorkList moved{COLLISION_LINK_MOVED};
    CollisionWorkList dirty{COLLISION_LINK_DIRTY};
    // Changes with every new or destroyed tree: an instance whose
    // m_treeGeneration matches has its m_treeBox in the tree.
    uint32_t generation = 1;
    // The sprites' shape generation and rounding mode at the end of the last
    // box update: deferrals made under others are not trusted.
    uint32_t updateShapes = 0;
    // Grows each time kinds are skipped: a query's record of having made its
    // kinds kept (CObject::m_treeQueriedAt) holds while this is unchanged.
    uint32_t skipGeneration = 1;
    uint32_t allQueriedAt = 0;  // the same for queries of every kind
};
extern CollisionState g_Collision;
// A purge of at least this many destroyed instances rebuilds the tree in
// one pass instead of removing them one by one.
constexpr int32_t COLLISION_REBUILD_PURGE_COUNT = 251;

// True while the collision tree option is on.
bool Collision_TreeInUse();
// Live, and of a kind that takes part in collisions, with the option on.
bool Collision_IsMember(const CInstance* instance);
// The instance's box as a tree rectangle, each axis ordered.
CollisionTree::Rect Collision_InstanceRect(const CInstance* instance);

void Collision_AddInstance(CInstance* instance);
// oldBox: left, top, right, bottom before the change.
void Collision_UpdateInstance(CInstance* instance, const int32_t* oldBox);
void Collision_RemoveInstance(CInstance* instance);
void Collision_MarkInstanceDirty(CInstance* instance);
// Brings the boxes and entries of the kept kinds' moved instances up to date.
void Collision_UpdateDirtyInstances();
// Before a tree search for target (an object index, or every kind): the
// kinds it can find are kept from now on (skipped ones join the tree with
// all their instances), then the moved instances are brought up to date.
void Collision_PrepareQuery(int32_t target);
// After the instance's kind changed: an instance now of a skipped kind
// leaves the tree and both lists.
void Collision_KindChanged(CInstance* instance);
// True while the instance's kind is kept out of the tree.
inline bool Collision_KindSkipped(const CInstance* instance) {
    return instance->m_pObject() != nullptr && instance->m_pObject()->m_treeSkip != 0;
}
// At a collision event pass: kinds that no collision event can pair
// (mayPair answers false) and that no tree query has looked for leave the
// tree and its work lists, and their moves cost nothing from then on; kinds
// that can pair again, or skipped ones, join with all their instances.
void Collision_ChooseKeptKinds(bool (*mayPair)(int32_t kind, void* context), void* context);
void Collision_ResetTree();
void Collision_RebuildTree();
// Destroys the tree without making a new one (before a purge that rebuilds).
void Collision_DestroyTree();
// Filter hook of the collision queries: never excludes an instance.
bool Collision_NeverSkip();
// Empties the moved list.
void Collision_ClearMovedList();
// The tree holds each instance under its box grown by this many pixels on
// every side; an instance is re-inserted only when its box leaves that.
constexpr int32_t COLLISION_TREE_MARGIN = 8;
// A moving instance's entry also reaches this many steps of its last move
// ahead on the side it moves to, at most COLLISION_TREE_LOOKAHEAD_CAP pixels.
constexpr int32_t COLLISION_TREE_LOOKAHEAD = 64;
constexpr int32_t COLLISION_TREE_LOOKAHEAD_CAP = 128;
constexpr int32_t COLLISION_TREE_LOOKAHEAD_MOVE = 16;
// True when the instance has an entry in the current tree.
bool Collision_InTree(const CInstance* instance);
// True when the instance has an entry in the current tree that holds its
// box: Collision_UpdateInstance would then leave the tree as it is.
inline bool Collision_EntryHoldsBox(const CInstance* instance) {
    if (g_Collision.tree == nullptr || instance->m_treeGeneration != g_Collision.generation) return false;
    const int32_t* b = instance->i_bbox;
    const int32_t* t = instance->m_treeBox;
    return (b[0] < b[2] ? b[0] : b[2]) >= t[0] && (b[1] < b[3] ? b[1] : b[3]) >= t[1] &&
           (b[0] < b[2] ? b[2] : b[0]) <= t[2] && (b[1] < b[3] ? b[3] : b[1]) <= t[3];
}
// True when the instance's box was left stale by a box update that has
// passed (it is then the box at the deferral position): a reader that takes
// i_bbox as it is computes it first.
inline bool Collision_BoxDeferredPast(const CInstance* instance) {
    return instance->m_bboxDeferred && !g_Collision.dirty.Contains(instance);
}
// Searches the tree for instances whose own boxes (not their grown entries)
// overlap the rectangle, in tree order; answers the number found.
int32_t Collision_Search(const CollisionTree::Rect& rect, CollisionTree::SearchCallback callback, void* context);
// A query coordinate as a tree coordinate: truncated, held at the ends of
// the int range (a cast of a float outside it is undefined). Callers turn
// away NaN first: a shape at NaN is nowhere and searches nothing.
inline int32_t Collision_TreeCoordinate(float v) {
    constexpr float kLimit = 2147483648.0f;  // 2^31, exact as a float
    if (v >= kLimit) return INT32_MAX;
    if (v <= -kLimit) return INT32_MIN;
    return static_cast<int32_t>(v);
}
// Searches the tree (when there is one) for instances whose boxes overlap
// the inclusive rectangle; answers the number visited.
int32_t Collision_SearchRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                             CollisionTree::SearchCallback callback, void* context);
