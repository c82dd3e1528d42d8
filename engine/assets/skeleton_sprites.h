// What instances ask of the skeleton runtime behind skeleton sprites: an
// instance's skeleton state, its posed box and frame count, and collisions of
// the posed skeleton. Without a runtime no instance has skeleton state.
#pragma once
#include <cstdint>

struct CSkeletonInstance;
struct CSprite;

CSkeletonInstance* SkeletonInstance_Create(const CSprite* sprite);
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
