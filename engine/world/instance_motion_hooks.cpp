// The motion planners' view of instances: position, direction, bounding box
// and the place tests, filled into their hook table at start-up.
#include "world/instance_motion_hooks.h"

#include "motion/motion_instance_hooks.h"
#include "world/instance.h"
#include "world/instance_collision.h"
#include "world/instance_iterator.h"

bool Instance_PlaceClear(CInstance* self, float x, float y, int32_t target, bool checkAll) {
    const float oldX = self->i_x, oldY = self->i_y;
    self->SetPosition(x, y);
    bool clear = true;
    InstanceIterator it;
    InstanceIterator_Begin(&it, target, self, nullptr, 0);
    for (CInstance* other; clear && (other = InstanceIterator_Get(&it)) != nullptr; InstanceIterator_Advance(&it)) {
        if (other == self || !other->IsLive()) continue;
        if (target == kTargetAll && !checkAll && other->i_solid == 0) continue;
        if (CInstance_Collision_Instance(self, other, true)) clear = false;
    }
    self->SetPosition(oldX, oldY);
    return clear;
}

void World_InstallMotionHooks() {
    MotionInstanceHooks& h = g_MotionInstanceHooks;
    h.getPosition = [](CInstance* i, float* x, float* y, float* direction) {
        *x = i->i_x;
        *y = i->i_y;
        *direction = i->i_direction;
    };
    h.setPosition = [](CInstance* i, float x, float y) { i->SetPosition(x, y); };
    h.setDirection = [](CInstance* i, float direction) { i->SetDirection(direction); };
    h.placeClear = Instance_PlaceClear;
    h.boundingBox = [](CInstance* i, int32_t box[4]) {
        if (i->m_bboxDirty) i->Compute_BoundingBox(1);
        for (int k = 0; k < 4; ++k) box[k] = i->i_bbox[k];
    };
    h.meetsRectangle = [](CInstance* i, float x1, float y1, float x2, float y2) {
        return CInstance_Collision_Rectangle(i, true, x1, y1, x2, y2);
    };
}
