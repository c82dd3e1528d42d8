// The do-nothing answers of the instance hooks.
#include "motion/motion_instance_hooks.h"

namespace motion_instance_hooks_detail {

void GetPosition(CInstance*, float* x, float* y, float* direction) { *x = *y = *direction = 0.0f; }
void SetPosition(CInstance*, float, float) {}
void SetDirection(CInstance*, float) {}
bool PlaceClear(CInstance*, float, float, int32_t, bool) { return true; }
void BoundingBox(CInstance*, int32_t box[4]) { box[0] = box[1] = box[2] = box[3] = 0; }
bool MeetsRectangle(CInstance*, float, float, float, float) { return false; }
// Without instances a body has nowhere to be kept: one scratch slot that
// each caller clears after use.
CPhysicsObject** PhysicsSlot(CInstance*) {
    // Static, so the returned address stays valid after the call; all instances share it.
    static CPhysicsObject* scratch = nullptr;
    return &scratch;
}
int32_t ObjectIndex(CInstance*) { return -1; }
float ImageAngle(CInstance*) { return 0.0f; }
void FollowBody(CInstance*, float, float, float) {}
void RaiseCollision(CInstance*, CInstance*) {}
const char* ObjectName(int32_t) { return nullptr; }
int32_t ObjectParent(int32_t) { return -1; }
// Zero pairs means a loop up to this count does not reach CollisionPair.
int32_t CollisionPairCount() { return 0; }
void CollisionPair(int32_t, int32_t* first, int32_t* second) { *first = *second = -1; }
void UpdatePaths(void (*)(CInstance*, void*), void*) {}

}  // namespace motion_instance_hooks_detail

// Initialised by position: the entries follow the member order of MotionInstanceHooks, so a new
// hook needs its default at the matching place.
MotionInstanceHooks g_MotionInstanceHooks = {
    motion_instance_hooks_detail::GetPosition,     motion_instance_hooks_detail::SetPosition,
    motion_instance_hooks_detail::SetDirection,    motion_instance_hooks_detail::PlaceClear,
    motion_instance_hooks_detail::BoundingBox,     motion_instance_hooks_detail::MeetsRectangle,
    motion_instance_hooks_detail::PhysicsSlot,     motion_instance_hooks_detail::ObjectIndex,
    motion_instance_hooks_detail::ImageAngle,      motion_instance_hooks_detail::FollowBody,
    motion_instance_hooks_detail::RaiseCollision,  motion_instance_hooks_detail::ObjectName,
    motion_instance_hooks_detail::ObjectParent,    motion_instance_hooks_detail::CollisionPairCount,
    motion_instance_hooks_detail::CollisionPair,   motion_instance_hooks_detail::UpdatePaths,
};
