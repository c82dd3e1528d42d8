// What instances ask of the skeleton runtime behind skeleton sprites: an
// instance's skeleton state, its posed box and frame count, and collisions of
// the posed skeleton; and what the runtime asks of the layers above it.
#pragma once
#include <cstdint>

class CInstance;
struct CSkeletonInstance;
struct CSprite;

// Calls the skeleton runtime makes upwards, filled at start-up; the defaults
// do nothing (no event runs, event_data is not kept, 30 frames a second).
struct SkeletonHooks {
    // Runs other event `sub` of the instance with it as self and other.
    void (*performOtherEvent)(CInstance* instance, int32_t sub);
    // The built-in variable event_data (a map id, -1 none).
    void (*setEventData)(int32_t map);
    int32_t (*eventData)();
    // Frames per second that turn frame numbers into animation time.
    int32_t (*framesPerSecond)();
    // The instance's skeleton state (made on first use), or null.
    CSkeletonInstance* (*instanceState)(CInstance* instance);
};
extern SkeletonHooks g_SkeletonHooks;
void Skeleton_ResetHooks();

// The instance whose drawing or collision test is under way, or null;
// animation events are delivered to it.
extern CInstance* g_pDrawingInstance;

// Registers the skeleton built-ins (the "Graphic" family).
void InitSkeletonFunctions();

CSkeletonInstance* SkeletonInstance_Create(const CSprite* sprite);
// A new state of the sprite carrying the source's posed state.
CSkeletonInstance* SkeletonInstance_Copy(const CSkeletonInstance* source, const CSprite* sprite);
void SkeletonInstance_Delete(CSkeletonInstance* skeleton);
// Box of the posed skeleton (left, top, right, bottom); false when none.
bool SkeletonInstance_GetBoundingBox(CSkeletonInstance* skeleton, int32_t* box, int32_t frame, float x, float y,
                                     float xscale, float yscale, float angle);
// Frames of the current animation.
int32_t SkeletonInstance_FrameCount(CSkeletonInstance* skeleton);
bool SkeletonInstance_PointCollision(CSkeletonInstance* skeleton, int32_t frame, float x, float y, float xscale,
                                     float yscale, float angle, float px, float py);
bool SkeletonInstance_RectangleCollision(CSkeletonInstance* skeleton, int32_t frame, float x, float y, float xscale,
                                         float yscale, float angle, float x1, float y1, float x2, float y2);
bool SkeletonInstance_EllipseCollision(CSkeletonInstance* skeleton, int32_t frame, float x, float y, float xscale,
                                       float yscale, float angle, float x1, float y1, float x2, float y2);
bool SkeletonInstance_LineCollision(CSkeletonInstance* skeleton, int32_t frame, float x, float y, float xscale,
                                    float yscale, float angle, float x1, float y1, float x2, float y2);
// a's skeleton against b's skeleton.
bool SkeletonInstance_SkeletonCollision(CSkeletonInstance* a, int32_t frameA, float xa, float ya, float xscaleA,
                                        float yscaleA, float angleA, CSkeletonInstance* b, int32_t frameB, float xb,
                                        float yb, float xscaleB, float yscaleB, float angleB);
// a's skeleton against b's sprite with b's box.
bool SkeletonInstance_SpriteCollision(CSkeletonInstance* a, int32_t frameA, float xa, float ya, float xscaleA,
                                      float yscaleA, float angleA, const CSprite* b, const int32_t* boxB, int32_t frameB,
                                      float xb, float yb, float xscaleB, float yscaleB, float angleB);
