// The instance query commands over the instance lists, the iterator and the
// collision tree.
#include "world/instance_queries.h"

#include <cfloat>
#include <cmath>

#include "world/collision_tree.h"
#include "world/instance.h"
#include "world/instance_collision.h"
#include "world/instance_iterator.h"
#include "world/instance_lists.h"
#include "world/instance_pending_lists.h"
#include "world/kind_boxes.h"
#include "world/object_kinds.h"

namespace instance_queries_detail {

// Answers questions about which instances match a target: how many, which lies at a point or under
// a moved self, which is nearest, and how far away they are. Most queries pack their inputs and
// result into a small context and pass it with a visitor to a target walk or a tree search; a
// visitor returns true to go on and false to stop. Tree visitors add liveness and target checks
// before sharing the walk's test. Queries that may name self or other use the instance iterator,
// or resolve those names first.
struct Counter {
    int32_t count;
};

bool CountVisit(CInstance*, void* context) {
    ++static_cast<Counter*>(context)->count;
    return true;
}

// With a list, each hit is appended and result stays null; without one, the first hit becomes the
// result and ends the search. Command_InstancePosition therefore returns null whenever a list is
// given, even if the list was filled.
struct PointQuery {
    float x, y;
    InstanceFoundList* list;
    CInstance* result;
    int32_t target;
};

bool PointVisit(CInstance* i, void* context) {
    auto* q = static_cast<PointQuery*>(context);
    if (!CInstance_Collision_Point(i, true, q->x, q->y)) return true;
    if (q->list != nullptr) {
        q->list->push_back(i);
        return true;
    }
    q->result = i;
    return false;
}

// The tree search is given only a rectangle, so liveness and target are checked here before the
// exact point test.
bool PointTreeVisit(CInstance* i, void* context) {
    auto* q = static_cast<PointQuery*>(context);
    if (!i->IsLive() || !Collision_TargetAccepts(q->target, i)) return true;
    return PointVisit(i, context);
}

struct Extreme {
    float x, y;
    float best;
    bool furthest;
    CInstance* result;
};

bool ExtremeVisit(CInstance* i, void* context) {
    auto* e = static_cast<Extreme*>(context);
    const float dx = i->i_x() - e->x, dy = i->i_y() - e->y;
    const float d = dx * dx + dy * dy;
    // Squared distances are enough for ordering and save the root. The comparison is strict, so on
    // a tie the instance visited first stays.
    if (e->furthest ? d > e->best : d < e->best) {
        e->best = d;
        e->result = i;
    }
    return true;
}

CInstance* FindExtreme(int32_t target, float x, float y, bool furthest) {
    if (target >= kTargetFirstInstanceId) return nullptr;
    // The start values lose to a real candidate: -1 lies below even a squared distance of 0, so an
    // instance exactly on the point can still be the furthest.
    Extreme e{x, y, furthest ? -1.0f : FLT_MAX, furthest, nullptr};
    Collision_WalkTarget(target, ExtremeVisit, &e);
    return e.result;
}

// Context of a place query, with the same list or first hit rule as PointQuery. Self is kept so
// that it is not reported as meeting itself.
struct PlaceQuery {
    CInstance* self;
    int32_t target;
    InstanceFoundList* list;
    CInstance* result;
};

bool PlaceVisit(CInstance* i, void* context) {
    auto* q = static_cast<PlaceQuery*>(context);
    if (i == q->self || !CInstance_Collision_Instance(i, q->self, true)) return true;
    if (q->list != nullptr) {
        q->list->push_back(i);
        return true;
    }
    q->result = i;
    return false;
}

bool PlaceTreeVisit(CInstance* i, void* context) {
    auto* q = static_cast<PlaceQuery*>(context);
    if (i == q->self || !i->IsLive() || !Collision_TargetAccepts(q->target, i)) return true;
    return PlaceVisit(i, context);
}

// Recomputes the box only when it is marked dirty; needed before i_bbox is read directly.
void FreshBox(CInstance* i) {
    if (i->m_bboxDirty()) i->Compute_BoundingBox(1);
}

// The gap between two boxes along one axis (0 when they overlap).
int64_t Gap(int32_t aLow, int32_t aHigh, int32_t bLow, int32_t bHigh) {
    // The result may be negative: a box ending at 10 against one starting at 15 gives -5. The
    // caller squares it, so the sign does not matter. The widening to 64 bits comes before the
    // subtraction.
    if (aHigh < bLow) return static_cast<int64_t>(aHigh) - bLow;
    if (aLow - bHigh > 0) return static_cast<int64_t>(aLow) - bHigh;
    return 0;
}

float BoxDistance(CInstance* a, CInstance* b) {
    // A missing, dead or identical instance gets the same large value Command_DistanceToObject
    // starts from, so it cannot become the minimum there.
    if (a == nullptr || a == b || !a->IsLive()) return 1000000.0f;
    FreshBox(a);
    FreshBox(b);
    const int64_t dx = Gap(a->i_bbox[0], a->i_bbox[2], b->i_bbox[0], b->i_bbox[2]);
    const int64_t dy = Gap(a->i_bbox[1], a->i_bbox[3], b->i_bbox[1], b->i_bbox[3]);
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

// Self (-1) and other (-2) as the instance they name: 1 when present and live.
int32_t CountNamed(CInstance* named) { return named != nullptr && named->IsLive() ? 1 : 0; }

}  // namespace instance_queries_detail

using namespace instance_queries_detail;

int32_t Command_InstanceNumber(int32_t target) {
    // Negative targets other than kTargetAll count as 0 here, which is why Game_InstanceNumber
    // settles self and other before calling.
    if (target != kTargetAll && target < 0) return 0;
    if (target >= 0 && target < kTargetFirstInstanceId && Object_Get(target) == nullptr) return 0;
    Counter c{0};
    Collision_WalkTarget(target, CountVisit, &c);
    if (target >= 0 && target < kTargetFirstInstanceId) {
        // Adds live instances waiting in the pending list whose i_objindex already names this
        // kind, on top of those the walk counted. Null entries are skipped.
        for (int32_t k = 0; k < PendingObjectChanges.m_count; ++k) {
            CInstance* i = PendingObjectChanges.m_pItems[k];
            if (i != nullptr && i->IsLive() && i->i_objindex == target) ++c.count;
        }
    }
    return c.count;
}

CInstance* Command_InstancePosition(int32_t target, InstanceFoundList* list, float x, float y) {
    PointQuery q{x, y, list, nullptr, target};
    Collision_WalkTarget(target, PointVisit, &q);
    return q.result;
}

bool Command_PositionMeeting(int32_t target, float x, float y) {
    return Command_InstancePosition(target, nullptr, x, y) != nullptr;
}

CInstance* Command_InstanceNearest(int32_t target, float x, float y) { return FindExtreme(target, x, y, false); }

CInstance* Command_InstanceFurthest(int32_t target, float x, float y) { return FindExtreme(target, x, y, true); }

// Self is moved to (x, y) for the query and put back afterwards. No path returns between the two
// moves, so the restore is reached in each mode, including one that searches nothing. As with
// points, a given list takes the hits and the return value is then null.
CInstance* Command_InstancePlace(CInstance* self, int32_t target, InstanceFoundList* list, float x, float y) {
    if (self == nullptr) return nullptr;
    const float oldX = self->i_x(), oldY = self->i_y();
    self->SetPosition(x, y);
    PlaceQuery q{self, target, list, nullptr};
    CObject* object = nullptr;
    const int32_t mode = Collision_QueryMode(target, &object);
    if (mode == 1) {
        Collision_PrepareQuery(target);
        // Self's box must be refreshed after the move, as it is the rectangle searched; a stale
        // one would look around the old position.
        FreshBox(self);
        const int32_t* b = self->i_bbox;
        Collision_SearchRect(b[0], b[1], b[2], b[3], PlaceTreeVisit, &q);
    } else if (mode == 2) {
        CObject* kind = target >= 0 && target < kTargetFirstInstanceId ? Object_Get(target) : nullptr;
        // Box filtering is used only when self cannot have a skeleton; otherwise, or when the
        // target is not an existing kind, the plain walk tests the candidates one by one.
        if (kind != nullptr && !CInstance_MayHaveSkeleton(self)) {
            // Against a kind: its instances whose kept box misses self's are
            // passed over (the test would find them apart).
            FreshBox(self);
            const int32_t box[4] = {self->i_bbox[0], self->i_bbox[1], self->i_bbox[2], self->i_bbox[3]};
            KindBoxes_Walk(kind, true, box, self->m_pObject(),
                           [&q](CInstance* i) { return !i->IsLive() || PlaceVisit(i, &q); });
        } else {
            Collision_WalkTarget(target, PlaceVisit, &q);
        }
    }
    self->SetPosition(oldX, oldY);
    return q.result;
}

CInstance* Command_InstanceFind(CInstance* self, CInstance* other, int32_t target, int32_t n) {
    if (n < 0) return nullptr;
    int32_t counter = -1;
    InstanceIterator it;
    InstanceIterator_Begin(&it, target, self, other, 0);
    for (CInstance* i; (i = InstanceIterator_Get(&it)) != nullptr;) {
        // Advances before the filters, so that a skipped instance cannot hold the loop in place.
        // Marked and deactivated instances do not use up an index: if the second of three is
        // marked, n = 1 returns the third.
        InstanceIterator_Advance(&it);
        if (i->i_marked()) continue;
        if (i->i_deactivated()) continue;
        if (++counter == n) return i;
    }
    return nullptr;
}

double Command_DistanceToPoint(CInstance* self, double x, double y) {
    if (self == nullptr) return 0.0;
    FreshBox(self);
    const int32_t* b = self->i_bbox;
    double dx = 0.0, dy = 0.0;
    // Each axis is measured from the nearer edge and stays 0 within the box. For a box from (10,
    // 10) to (20, 20), the point (23, 6) gives dx = 3 and dy = -4, a distance of 5; a point inside
    // gives 0.
    if (x < b[0]) dx = x - b[0];
    else if (x > b[2]) dx = x - b[2];
    if (y < b[1]) dy = y - b[1];
    else if (y > b[3]) dy = y - b[3];
    return std::sqrt(dx * dx + dy * dy);
}

// Smallest box to box distance over the target's live instances. With no self, or no live instance
// besides self, the answer stays 1000000, so callers can't take that value for a measured
// distance.
float Command_DistanceToObject(CInstance* self, CInstance* other, int32_t target) {
    float best = 1000000.0f;
    if (self == nullptr) return best;
    InstanceIterator it;
    InstanceIterator_Begin(&it, target, self, other, 0);
    for (CInstance* i; (i = InstanceIterator_Get(&it)) != nullptr; InstanceIterator_Advance(&it)) {
        if (!i->IsLive()) continue;
        const float d = BoxDistance(i, self);
        if (d < best) best = d;
    }
    return best;
}

bool Game_InstanceExists(CInstance* self, CInstance* other, int32_t target) {
    InstanceIterator it;
    InstanceIterator_Begin(&it, target, self, other, 0);
    for (CInstance* i; (i = InstanceIterator_Get(&it)) != nullptr; InstanceIterator_Advance(&it)) {
        // One live instance settles the answer; those that are not live are passed over.
        if (i->IsLive()) return true;
    }
    return false;
}

int32_t Game_InstanceNumber(CInstance* self, CInstance* other, int32_t target) {
    if (target == kTargetSelf) return CountNamed(self);
    if (target == kTargetOther) return CountNamed(other);
    return Command_InstanceNumber(target);
}

bool Game_PositionMeeting(CInstance* self, CInstance* other, int32_t target, float x, float y) {
    // Self and other become a plain instance id, so the code below deals with ordinary targets. A
    // missing one becomes kTargetNoone.
    if (target == kTargetSelf) target = self != nullptr ? self->i_id : kTargetNoone;
    else if (target == kTargetOther) target = other != nullptr ? other->i_id : kTargetNoone;
    CObject* object = nullptr;
    switch (Collision_QueryMode(target, &object)) {
        case 2: return Command_PositionMeeting(target, x, y);
        case 1: {
            // NaN is turned away before the conversion to tree coordinates, as it has no integer
            // value.
            if (std::isnan(x) || std::isnan(y)) return false;
            Collision_PrepareQuery(target);
            const int32_t px = Collision_TreeCoordinate(x), py = Collision_TreeCoordinate(y);
            PointQuery q{x, y, nullptr, nullptr, target};
            // The integer point only picks candidates from the tree; the exact test in PointVisit
            // still uses the unconverted x and y held in the query.
            Collision_SearchRect(px, py, px, py, PointTreeVisit, &q);
            return q.result != nullptr;
        }
        default: return false;
    }
}
