// No skeleton runtime yet: no instance gets skeleton state, so the queries
// below are only reached with none; collisions count as hits, as a box test
// alone would answer.
#include "assets/skeleton_sprites.h"

// Answers each skeleton query with a fixed value, reading no argument and keeping no state.
// Creation gives null, so a caller has to take null as "this sprite has no skeleton" and not as an
// error to retry. The size queries report nothing, while the collision tests agree to whatever
// they are asked.
CSkeletonInstance* SkeletonInstance_Create(const CSprite*) { return nullptr; }
void SkeletonInstance_Delete(CSkeletonInstance*) {}
// False also means that the output array was not written, so its contents must not be used.
bool SkeletonInstance_GetBoundingBox(CSkeletonInstance*, int32_t*, int32_t, float, float, float, float, float) {
    return false;
}
// A caller that wraps a frame number by this count has to rule out 0 first.
int32_t SkeletonInstance_FrameCount(CSkeletonInstance*) { return 0; }
bool SkeletonInstance_PointCollision(CSkeletonInstance*, int32_t, float, float, float, float, float, float, float) {
    return true;
}
bool SkeletonInstance_RectangleCollision(CSkeletonInstance*, int32_t, float, float, float, float, float, float, float,
                                         float, float) {
    return true;
}
bool SkeletonInstance_EllipseCollision(CSkeletonInstance*, int32_t, float, float, float, float, float, float, float,
                                       float, float) {
    return true;
}
bool SkeletonInstance_LineCollision(CSkeletonInstance*, int32_t, float, float, float, float, float, float, float, float,
                                    float) {
    return true;
}
bool SkeletonInstance_SkeletonCollision(CSkeletonInstance*, int32_t, float, float, float, float, float,
                                        CSkeletonInstance*, int32_t, float, float, float, float, float) {
    return true;
}
bool SkeletonInstance_SpriteCollision(CSkeletonInstance*, int32_t, float, float, float, float, float, const CSprite*,
                                      const int32_t*, int32_t, float, float, float, float, float) {
    return true;
}
