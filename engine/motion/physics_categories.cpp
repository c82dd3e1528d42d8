// Collision categories: one of 32 slots per object kind that has collision
// events (children that only inherit their parent's events share its slot),
// with masks that grow as partners get their slots.
#include "motion/motion_instance_hooks.h"
#include "motion/physics_world.h"
#include "motion/physics_error.h"

// Objects with collision events are given one of a fixed set of category slots, and partners are
// entered in each other's masks. AssignCollisionCategory drives this: it gathers the partners of
// an object, climbs to the ancestor that can stand for it, takes or reuses that ancestor's slot
// and then links the masks both ways. The result depends on the collision pairs and parents
// supplied by g_MotionInstanceHooks.
int32_t CPhysicsWorld::FindCategoryOwner(int32_t objectIndex, int32_t partnerCount) const {
    const MotionInstanceHooks& h = g_MotionInstanceHooks;
    const int32_t pairs = h.collisionPairCount();
    int32_t current = objectIndex;
    // A parent chain never loops (the loader refuses that); the bound is a guard.
    for (int32_t guard = 0; guard < 100000; ++guard) {
        const int32_t parent = h.objectParent(current);
        if (parent < 0) break;
        int32_t occurrences = 0;
        for (int32_t i = 0; i < pairs; ++i) {
            int32_t a, b;
            h.collisionPair(i, &a, &b);
            if (a == parent || b == parent) ++occurrences;
        }
        // An equal number of pairs is taken to mean that the child adds no events of its own. With
        // 3 pairs on both, the climb goes on; with 3 against the parent's 2, it stops at the
        // child.
        if (occurrences != partnerCount) break;
        current = parent;
    }
    return current;
}

int32_t CPhysicsWorld::FindCollisionCategory(int32_t objectIndex) const {
    for (int32_t s = 0; s < kPhysicsCategoryCount; ++s)
        if (m_categories[s].objectIndex == objectIndex) return s;
    return -1;
}

int32_t CPhysicsWorld::AddCollisionCategory(int32_t objectIndex) {
    const int32_t found = FindCollisionCategory(objectIndex);
    if (found >= 0) return found;
    for (int32_t s = 0; s < kPhysicsCategoryCount; ++s) {
        if (m_categories[s].objectIndex != -1) continue;
        // The slot number picks the bit, so slot 5 gets category 0x20. The mask starts empty and
        // is filled only by AssignCollisionCategory.
        m_categories[s] = PhysicsCategory{objectIndex, 1u << s, 0u};
        return s;
    }
    return -1;
}

int32_t CPhysicsWorld::AssignCollisionCategory(int32_t objectIndex) {
    const MotionInstanceHooks& h = g_MotionInstanceHooks;
    const int32_t pairs = h.collisionPairCount();
    std::vector<int32_t> partners;
    for (int32_t i = 0; i < pairs; ++i) {
        int32_t a, b;
        h.collisionPair(i, &a, &b);
        // A pair of an object with itself is counted once, as in FindCategoryOwner, so the two
        // counts can be compared.
        if (a == objectIndex) partners.push_back(b);
        else if (b == objectIndex) partners.push_back(a);
    }
    if (partners.empty()) return -1;
    const int32_t owner = FindCategoryOwner(objectIndex, static_cast<int32_t>(partners.size()));
    const int32_t slot = AddCollisionCategory(owner);
    if (slot < 0) {
        const char* name = h.objectName(owner);
        Physics_Error("Unable to assign a collision category for object %s.\n"
                      "Consider using parenting to reduce collision overheads where possible.",
                      name != nullptr ? name : "<undefined>");
        return -1;
    }
    PhysicsCategory& mine = m_categories[slot];
    for (int32_t p : partners) {
        for (PhysicsCategory& other : m_categories) {
            // A partner without a slot is passed over here and linked when its own turn comes. If
            // A takes slot 0 first and B then takes slot 1, B's pass gives B the mask bit 1 and A
            // the mask bit 2.
            if (other.objectIndex != p) continue;
            mine.maskBits |= other.categoryBits;
            other.maskBits |= mine.categoryBits;
        }
    }
    return slot;
}
