// The motion planners' and the physics world's view of instances: position,
// direction, bounding box, the place tests, the physics object, collision
// events and pairs, filled into their hook table at start-up.
#include "world/instance_motion_hooks.h"

#include "motion/motion_instance_hooks.h"
#include "world/instance.h"
#include "world/instance_collision.h"
#include "world/instance_iterator.h"
#include "world/instance_lists.h"
#include "world/instance_path.h"
#include "world/instance_place_move.h"
#include "world/event_tables.h"
#include "world/events.h"
#include "world/object_kinds.h"
#include "script/vm/event_kinds.h"

// Connects the motion planners and the physics world to instances through one table of function
// pointers, g_MotionInstanceHooks. World_InstallMotionHooks fills the table, mostly with small
// captureless lambdas that forward to instance methods, so it has to run before any of these
// entries is called. The place test, the path walk and the parent look-up are full functions
// because they choose between cases.
bool Instance_PlaceClear(CInstance* self, float x, float y, int32_t target, bool checkAll) {
    // The two commands answer opposite questions: the place test is already true for a clear spot,
    // while the meeting test is true for a hit and is negated. checkAll has no effect for a
    // specific target.
    if (target == kTargetAll) return Command_PlaceTest(self, checkAll, x, y);
    return !Command_PlaceMeeting(self, target, x, y);
}

namespace instance_motion_hooks_detail {

// The physics world's path update: every active instance on a path takes
// its step (and its end-of-path event), then its body may follow it.
void UpdatePaths(void (*moved)(CInstance*, void*), void* context) {
    // Between rooms there are no lists to walk.
    if (g_RunInstances == nullptr) return;
    CInstance* next = nullptr;
    for (CInstance* i = g_RunInstances->m_pActiveFirst; i != nullptr; i = next) {
        // The successor is read before the event and the callback run, so the walk does not need i
        // to be still linked after them.
        next = i->m_pNext();
        if (i->i_pathindex < 0) continue;
        if (CInstance_AdvancePath(i)) Perform_Event(i, i, EVENT_OTHER, 8);
        // Called even when the path ended in this step, since CInstance_AdvancePath still placed
        // the instance on the path's end. It comes after the event, so the callback sees what the
        // event changed.
        moved(i, context);
    }
}

int32_t ObjectParent(int32_t objectIndex) {
    CObject* o = Object_Get(objectIndex);
    // An unknown object, an object without a parent and a parent index that names no existing
    // object all give -1, so callers have one value to test for.
    if (o == nullptr || o->m_parentIndex < 0 || !Object_Exists(o->m_parentIndex)) return -1;
    return o->m_parentIndex;
}

}  // namespace instance_motion_hooks_detail

void World_InstallMotionHooks() {
    MotionInstanceHooks& h = g_MotionInstanceHooks;
    h.getPosition = [](CInstance* i, float* x, float* y, float* direction) {
        *x = i->i_x();
        *y = i->i_y();
        *direction = i->i_direction();
    };
    h.setPosition = [](CInstance* i, float x, float y) { i->SetPosition(x, y); };
    h.setDirection = [](CInstance* i, float direction) { i->SetDirection(direction); };
    h.placeClear = Instance_PlaceClear;
    h.boundingBox = [](CInstance* i, int32_t box[4]) {
        // The box is worked out lazily: moves only mark it stale, so it must be brought up to date
        // before its four sides are copied.
        if (i->m_bboxDirty()) i->Compute_BoundingBox(1);
        for (int k = 0; k < 4; ++k) box[k] = i->i_bbox[k];
    };
    h.meetsRectangle = [](CInstance* i, float x1, float y1, float x2, float y2) {
        return CInstance_Collision_Rectangle(i, true, x1, y1, x2, y2);
    };
    // Hands out the address of the field rather than its value, so the caller can both read and
    // replace the instance's physics object. The address is good only as long as the instance is.
    h.physicsSlot = [](CInstance* i) { return &i->m_pPhysicsObject; };
    h.objectIndex = [](CInstance* i) { return i->i_objindex; };
    h.imageAngle = [](CInstance* i) { return i->i_imageangle; };
    h.followBody = [](CInstance* i, float x, float y, float angle) {
        i->SetPosition(x, y);
        i->SetImageAngle(angle);
    };
    // The event's sub-number is the other instance's object index. Only self's event is raised;
    // the other side needs a second call with the arguments swapped.
    h.raiseCollision = [](CInstance* self, CInstance* other) {
        Perform_Event(self, other, EVENT_COLLISION, other->i_objindex);
    };
    h.objectName = [](int32_t objectIndex) -> const char* {
        return Object_Exists(objectIndex) ? Object_GetName(objectIndex) : nullptr;
    };
    h.objectParent = instance_motion_hooks_detail::ObjectParent;
    h.collisionPairCount = []() { return CollisionPairList.m_count; };
    // The index is used as given and must be from 0 to below collisionPairCount.
    h.collisionPair = [](int32_t index, int32_t* first, int32_t* second) {
        *first = CollisionPairList.m_pPairs[index].m_first;
        *second = CollisionPairList.m_pPairs[index].m_second;
    };
    h.updatePaths = instance_motion_hooks_detail::UpdatePaths;
}
