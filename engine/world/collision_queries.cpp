// The collision query commands: list walks and collision-tree searches with
// one shape test per candidate.
#include "world/collision_queries.h"

#include <algorithm>
#include <cmath>

#include "base/console.h"
#include "data/ds_list.h"
#include "world/collision_tree.h"
#include "world/instance.h"
#include "world/instance_collision.h"
#include "world/instance_lists.h"
#include "world/instance_iterator.h"
#include "world/object_kinds.h"

namespace collision_queries_detail {

// The shape picks the test in ShapeHits. A new value needs a case there, otherwise it meets
// nothing.
enum Shape : int32_t { kPoint, kRectangle, kEllipse, kWideEllipse, kLine };

// One query's settings and its answer, passed to the visitors as their context pointer. Make fills
// it by position, so the order of the fields must match the order there. With a list, hits are
// appended to it and result stays null; without one, result takes the first hit.
struct ShapeQuery {
    Shape shape;
    float x1, y1, x2, y2;
    double wide[4];   // kWideEllipse: its sides, as doubles (x1..y2 are not used)
    bool precise;
    bool notme;
    CInstance* self;
    int32_t target;
    InstanceFoundList* list;
    CInstance* result;
};

// A point reads only x1 and y1. The final return answers for a value outside the enum.
bool ShapeHits(const ShapeQuery& q, CInstance* i) {
    switch (q.shape) {
        case kPoint: return CInstance_Collision_Point(i, q.precise, q.x1, q.y1);
        case kRectangle: return CInstance_Collision_Rectangle(i, q.precise, q.x1, q.y1, q.x2, q.y2);
        case kEllipse: return CInstance_Collision_Ellipse(i, q.precise, q.x1, q.y1, q.x2, q.y2);
        case kWideEllipse:
            return CInstance_Collision_EllipseWide(i, q.precise, q.wide[0], q.wide[1], q.wide[2], q.wide[3]);
        case kLine: return CInstance_Collision_Line(i, q.precise, q.x1, q.y1, q.x2, q.y2);
    }
    return false;
}

// One candidate of a list walk (already live and of the target).
bool WalkVisit(CInstance* i, void* context) {
    auto* q = static_cast<ShapeQuery*>(context);
    if (q->notme && i == q->self) return true;
    if (!ShapeHits(*q, i)) return true;
    if (q->list != nullptr) {
        q->list->push_back(i);
        return true;
    }
    q->result = i;
    return false;
}

// One candidate of a tree search: every stored instance, filtered here.
bool TreeVisit(CInstance* i, void* context) {
    auto* q = static_cast<ShapeQuery*>(context);
    if (!i->IsLive()) return true;
    if (!Collision_TargetAccepts(q->target, i)) return true;
    return WalkVisit(i, context);
}

CInstance* RunWalk(ShapeQuery& q) {
    // The target is the very instance that notme excludes, so nothing can be found. WalkVisit
    // would reject it too; this saves the lookup.
    if (q.target >= kTargetFirstInstanceId && q.notme && q.self != nullptr && q.self->i_id == q.target) return nullptr;
    Collision_WalkTarget(q.target, WalkVisit, &q);
    return q.result;
}

// The tree search of a rectangle or segment query. The segment searches its
// bounding rectangle; the shape test decides, as for the rectangle.
CInstance* RunTree(ShapeQuery& q) {
    Collision_PrepareQuery(q.target);
    // The corners may come in either order, so the box is sorted: x1 = 50 and x2 = 10 give left
    // from 10 and right from 50. The shape test still gets the corners as they were given.
    const int32_t left = Collision_TreeCoordinate(std::min(q.x1, q.x2));
    const int32_t top = Collision_TreeCoordinate(std::min(q.y1, q.y2));
    const int32_t right = Collision_TreeCoordinate(std::max(q.x1, q.x2));
    const int32_t bottom = Collision_TreeCoordinate(std::max(q.y1, q.y2));
    Collision_SearchRect(left, top, right, bottom, TreeVisit, &q);
    return q.result;
}

// Chooses between tree and walk. The tree is used only if the caller allows it, it is in use, and
// the target is not a single instance, which the walk finds directly by id. Mode -1 means that the
// target names no kind, and mode 2 falls through to the walk.
CInstance* RunQuery(ShapeQuery& q, bool treeAllowed) {
    // A shape with a coordinate that is not a number is nowhere: it meets
    // nothing, whichever path would have searched (every comparison with NaN
    // is false, so the box tests alone would not reject it).
    if (std::isnan(q.x1) || std::isnan(q.y1) || std::isnan(q.x2) || std::isnan(q.y2)) return nullptr;
    if (treeAllowed && Collision_TreeInUse() && q.target < kTargetFirstInstanceId) {
        CObject* object = nullptr;
        const int32_t mode = Collision_QueryMode(q.target, &object);
        if (mode == -1) return nullptr;
        if (mode == 1) return RunTree(q);
    }
    return RunWalk(q);
}

ShapeQuery Make(Shape shape, CInstance* self, int32_t target, bool precise, bool notme, InstanceFoundList* list,
                float x1, float y1, float x2, float y2) {
    return ShapeQuery{shape, x1, y1, x2, y2, {}, precise, notme, self, target, list, nullptr};
}

// Without a tree the level is 0.
int32_t TreeLevel() {
    return g_Collision.tree != nullptr ? g_Collision.tree->Root()->m_level : 0;
}

// Keeps the id next to its sort key, so that sorting does not have to compute distances again.
struct OrderRecord {
    int32_t id;
    float key;
};

}  // namespace collision_queries_detail

using namespace collision_queries_detail;

// Calls visit for live instances of the target and answers false only if the visitor stopped the
// walk. A target that names nothing answers true, the same as a walk that ran to its end.
bool Collision_WalkTarget(int32_t target, TInstanceVisitor visit, void* context) {
    if (target == kTargetAll) {
        if (g_RunInstances == nullptr) return true;
        CInstance* next = nullptr;
        for (CInstance* i = g_RunInstances->m_pActiveFirst; i != nullptr; i = next) {
            // The link is read before the visit, so the walk does not depend on the current
            // instance still being linked afterwards.
            next = i->m_pNext();
            if (next != nullptr) CInstance_PrefetchForCollision(next);
            if (i->IsLive() && !visit(i, context)) return false;
        }
        return true;
    }
    if (target >= kTargetFirstInstanceId) {
        CInstance* i = InstanceIdMap::Find(target);
        if (i == nullptr || !i->IsLive()) return true;
        return visit(i, context);
    }
    // A negative target other than kTargetAll names no kind and is not looked up.
    CObject* object = target >= 0 ? Object_Get(target) : nullptr;
    if (object == nullptr) return true;
    ObjectInstanceNode* next = nullptr;
    for (ObjectInstanceNode* n = object->m_pInstancesRecursiveFirst; n != nullptr; n = next) {
        next = n->m_pNext;
        // A skeleton's test may run an animation event.
        CollisionPrefetchNext(next);
        CInstance* i = n->m_pInstance;
        if (i == nullptr) break;
        if (i->IsLive() && !visit(i, context)) return false;
    }
    return true;
}

// The test for a single candidate, for searches that do not start from the target's own list. A
// kind target accepts its own instances and those of kinds that inherit from it. Queries from
// RunQuery bring no negative target here except kTargetAll, as Collision_QueryMode answers -1 for
// the others.
bool Collision_TargetAccepts(int32_t target, const CInstance* instance) {
    if (target == kTargetAll) return true;
    if (target >= kTargetFirstInstanceId) return instance->i_id == target;
    if (target < 0) g_pDebugConsole->Output("not sure if this should happen\n");
    return instance->i_objindex == target || Object_InheritsFrom(instance->i_objindex, target);
}

// A kind with few instances is quicker to walk. With a root level of 3, a kind with 2 instances is
// walked and one with 3 is searched in the tree.
bool Collision_TreePaysOff(const CObject* object) {
    return object != nullptr && object->m_instanceRecursiveCount >= TreeLevel();
}

// Answers 1 for the tree, 2 for the walk and -1 when the target names no kind. The last comes only
// while the tree is in use; otherwise the walk itself finds nothing. The object is filled in only
// for a kind that exists and stays null in all other cases.
int32_t Collision_QueryMode(int32_t target, CObject** object) {
    *object = nullptr;
    if (target >= kTargetFirstInstanceId || !Collision_TreeInUse()) return 2;
    if (target == kTargetAll) return 1;
    CObject* o = target >= 0 ? Object_Get(target) : nullptr;
    if (o == nullptr) return -1;
    *object = o;
    return Collision_TreePaysOff(o) ? 1 : 2;
}

CInstance* Command_CollisionPoint(CInstance* self, int32_t target, bool precise, bool notme, InstanceFoundList* list,
                                  float x, float y) {
    // The point is given as both corners, which also keeps the NaN test in RunQuery valid for all
    // four floats.
    ShapeQuery q = Make(kPoint, self, target, precise, notme, list, x, y, x, y);
    return RunQuery(q, false);
}

CInstance* Command_CollisionRectangle(CInstance* self, int32_t target, bool precise, bool notme,
                                      InstanceFoundList* list, float x1, float y1, float x2, float y2) {
    ShapeQuery q = Make(kRectangle, self, target, precise, notme, list, x1, y1, x2, y2);
    return RunQuery(q, true);
}

CInstance* Command_CollisionEllipse(CInstance* self, int32_t target, bool precise, bool notme, InstanceFoundList* list,
                                    float x1, float y1, float x2, float y2) {
    ShapeQuery q = Make(kEllipse, self, target, precise, notme, list, x1, y1, x2, y2);
    return RunQuery(q, false);
}

CInstance* Command_CollisionEllipseWide(CInstance* self, int32_t target, bool precise, bool notme,
                                        InstanceFoundList* list, double x1, double y1, double x2, double y2) {
    // Walked, never searched in the tree: the float sides are not used.
    if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) return nullptr;
    // The float sides are zeros so that the NaN test in RunQuery lets the query pass; the real
    // sides were tested just above.
    ShapeQuery q = Make(kWideEllipse, self, target, precise, notme, list, 0, 0, 0, 0);
    q.wide[0] = x1, q.wide[1] = y1, q.wide[2] = x2, q.wide[3] = y2;
    return RunQuery(q, false);
}

CInstance* Command_CollisionLine(CInstance* self, int32_t target, bool precise, bool notme, InstanceFoundList* list,
                                 float x1, float y1, float x2, float y2) {
    ShapeQuery q = Make(kLine, self, target, precise, notme, list, x1, y1, x2, y2);
    return RunQuery(q, true);
}

// Appends instance ids to result without clearing it. Unordered results keep the order in which
// the search found them; ordered ones go from nearest to farthest from px, py, measured to the
// instance's position and not to its shape.
void Collision_FillResultList(const InstanceFoundList& found, CDS_List* result, bool ordered, float px, float py) {
    if (found.empty() || result == nullptr) return;
    if (!ordered) {
        for (CInstance* i : found) {
            const RValue id = RValue_MakeReal(i->i_id);
            result->Add(&id);
        }
        return;
    }
    std::vector<OrderRecord> records;
    records.reserve(found.size());
    for (CInstance* i : found) {
        const float dx = i->i_x() - px, dy = i->i_y() - py;
        // The squared distance is enough for sorting and saves a square root: from 0, 0 an
        // instance at 3, 4 gets key 25 and comes before one at 6, 0 with key 36.
        records.push_back({i->i_id, dy * dy + dx * dx});
    }
    // std::sort does not keep the order of equal keys, so instances at the same distance may come
    // out in any order.
    std::sort(records.begin(), records.end(), [](const OrderRecord& a, const OrderRecord& b) { return a.key < b.key; });
    for (const OrderRecord& r : records) {
        const RValue id = RValue_MakeReal(r.id);
        result->Add(&id);
    }
}
