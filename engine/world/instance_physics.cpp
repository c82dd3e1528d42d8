// Building an instance's body from its object kind: one fixture record made,
// bound and deleted again (the body keeps its copy).
#include "world/instance_physics.h"

#include <cmath>
#include <cstdio>

#include "assets/asset_tables.h"
#include "motion/physics_fixture.h"
#include "motion/physics_world.h"
#include "script/vm/runtime_error.h"
#include "world/instance.h"
#include "world/object_kinds.h"

// Turns an object kind's shape, material and damping settings into a physics body for one instance
// in a given world. The fixture lives only inside the build call: its shape is chosen first, the
// settings are copied on, and binding hands it to the world together with the instance and an
// offset. Rebuilding drops the current body before running the same path. The hook here answers
// null until it is assigned, and a null world makes the build do nothing.
CPhysicsWorld* (*g_InstancePhysicsWorld)() = []() -> CPhysicsWorld* { return nullptr; };

void CInstance_BuildPhysicsFixture(CInstance* self, CPhysicsWorld* world) {
    CObject* kind = self->m_pObject();
    if (kind == nullptr || !kind->m_physics || world == nullptr || !Sprite_Exists(self->i_spriteindex())) return;
    const float m = world->m_pixelToMetre;
    const float sx = self->i_imagescalex, sy = self->i_imagescaley;
    CPhysicsFixture* f = CPhysicsFixture::Create();
    float offsetX = 0.0f, offsetY = 0.0f;
    const float* p = kind->m_pPoints;
    const int32_t n = kind->m_pPoints != nullptr ? kind->m_pointCount : 0;
    char message[512];
    if (kind->m_shape == 1 || kind->m_shape == 2) {
        f->SetPolygonShape();
        // Scaling by a negative factor on just one axis mirrors the outline and flips its winding,
        // so the points are then added from last to first to keep the stored winding. With sx = -1
        // and sy = 1 the product is -1 and the order reverses; with both at -1 the outline is only
        // turned and the order stays.
        const bool reverse = sx * sy < 0.0f;
        for (int32_t k = 0; k < n; ++k) {
            const int32_t i = reverse ? n - 1 - k : k;
            f->AddPoint(p[2 * i] * m * sx, p[2 * i + 1] * m * sy);
        }
    } else if (kind->m_shape == 0) {
        if (n < 2) {
            std::snprintf(message, sizeof message, "Corrupt shape data for %s\n", kind->m_pName ? kind->m_pName : "");
            Error_Show(message, false);
        }
        float factor = sx;
        if (std::fabs(sx - sy) >= 0.0001f) {
            std::snprintf(message, sizeof message,
                          "Image scale for physics object using circle collision should not vary across axes: %s\n",
                          kind->m_pName ? kind->m_pName : "");
            Error_Show(message, false);
            factor = 1.0f;
        }
        if (n >= 2) {
            // The first pair holds the centre and p[2], the second pair's x, the radius: 16 pixels
            // at scale 2 and 0.1 metre per pixel give 3.2. The offset is passed on without the
            // metre factor.
            f->SetCircleShape(m * factor * p[2]);
            offsetX = -p[0] * factor;
            offsetY = -p[1] * factor;
        }
    }
    f->m_linearDamping = kind->m_linearDamping;
    f->m_angularDamping = kind->m_angularDamping;
    f->m_def.isSensor = kind->m_sensor != 0;
    f->SetCollisionGroup(kind->m_group);
    f->m_def.density = kind->m_density;
    f->m_def.restitution = kind->m_restitution;
    f->m_def.friction = kind->m_friction;
    f->m_awake = kind->m_awake != 0;
    if (kind->m_kinematic) f->m_kinematic = true;
    world->BindFixture(f, self, offsetX, offsetY);
    CPhysicsFixture::Delete(f->m_id);
}

void CInstance_RebuildPhysicsBody(CInstance* self, CPhysicsWorld* world) {
    if (self->m_pPhysicsObject != nullptr) PhysicsObject_Delete(self->m_pPhysicsObject);
    // Cleared before building, because the build can return early without a body and the pointer
    // would then still name the deleted one.
    self->m_pPhysicsObject = nullptr;
    CInstance_BuildPhysicsFixture(self, world);
}
