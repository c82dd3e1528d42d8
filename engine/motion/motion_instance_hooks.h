// What the planners and the physics world need of an instance, asked through
// a table that the world fills at start-up (instances live above this
// folder). The defaults answer as for an instance at (0, 0) in an empty room.
#pragma once
#include <cstdint>

struct CInstance;
class CPhysicsObject;

struct MotionInstanceHooks {
    void (*getPosition)(CInstance* instance, float* x, float* y, float* direction);
    void (*setPosition)(CInstance* instance, float x, float y);
    // Stores the direction wrapped into 0..360 with the speed components.
    void (*setDirection)(CInstance* instance, float direction);
    // Is (x, y) clear for the instance? Target -3 with checkAll: no instance
    // met; -3 without: no solid instance met; else the target is not met.
    bool (*placeClear)(CInstance* instance, float x, float y, int32_t target, bool checkAll);
    // The bounding box (left, top, right, bottom), brought up to date.
    void (*boundingBox)(CInstance* instance, int32_t box[4]);
    // Does the instance meet the room rectangle (precise collision test)?
    bool (*meetsRectangle)(CInstance* instance, float x1, float y1, float x2, float y2);

    // ---- Physics ----
    // Where the instance keeps its physics object.
    CPhysicsObject** (*physicsSlot)(CInstance* instance);
    int32_t (*objectIndex)(CInstance* instance);
    float (*imageAngle)(CInstance* instance);
    // The instance follows its body: position, image angle, box and index marked dirty.
    void (*followBody)(CInstance* instance, float x, float y, float imageAngle);
    // The collision event of `self` with `other` (sub-kind: other's object).
    void (*raiseCollision)(CInstance* self, CInstance* other);
    // Object kinds: name (null when none), parent index (-1 when none exists).
    const char* (*objectName)(int32_t objectIndex);
    int32_t (*objectParent)(int32_t objectIndex);
    // The pairs of object kinds that have collision events.
    int32_t (*collisionPairCount)();
    void (*collisionPair)(int32_t index, int32_t* first, int32_t* second);
    // Advances every active instance that follows a path (raising the end
    // of path event) and hands each one to `moved`.
    void (*updatePaths)(void (*moved)(CInstance* instance, void* context), void* context);
};

extern MotionInstanceHooks g_MotionInstanceHooks;
