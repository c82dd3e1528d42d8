// The do-nothing answers of the instance hooks.
#include "motion/motion_instance_hooks.h"

namespace motion_instance_hooks_detail {

void GetPosition(CInstance*, float* x, float* y, float* direction) { *x = *y = *direction = 0.0f; }
void SetPosition(CInstance*, float, float) {}
void SetDirection(CInstance*, float) {}
bool PlaceClear(CInstance*, float, float, int32_t, bool) { return true; }
void BoundingBox(CInstance*, int32_t box[4]) { box[0] = box[1] = box[2] = box[3] = 0; }
bool MeetsRectangle(CInstance*, float, float, float, float) { return false; }

}  // namespace motion_instance_hooks_detail

MotionInstanceHooks g_MotionInstanceHooks = {
    motion_instance_hooks_detail::GetPosition,  motion_instance_hooks_detail::SetPosition,
    motion_instance_hooks_detail::SetDirection, motion_instance_hooks_detail::PlaceClear,
    motion_instance_hooks_detail::BoundingBox,  motion_instance_hooks_detail::MeetsRectangle,
};
