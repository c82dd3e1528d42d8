// What the planners need of an instance, asked through a table that the
// world fills at start-up (instances live above this folder). The defaults
// answer as for an instance at (0, 0) in an empty room.
#pragma once
#include <cstdint>

struct CInstance;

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
};

extern MotionInstanceHooks g_MotionInstanceHooks;
