// Bounds of a posed skeleton and its collision tests against points, lines,
// rectangles, ellipses, sprite masks and other skeletons; and the calls the
// world makes on an instance's skeleton state.
#include <algorithm>
#include <cmath>

#include "assets/skeleton/skeleton_instance.h"
#include "assets/skeleton_sprites.h"
#include "assets/sprite_record.h"

namespace skeleton_collision_detail {

// Pi divided by 180, since std::sin and std::cos take radians: 90 degrees becomes about 1.5708.
constexpr float kDegToRad = 0.017453292f;

// Looks at the polygon list as the last bounds update left it. The callers test it before they
// pose or update anything, so an empty list ends their call early.
bool HasPolygons(const CSkeletonInstance& s) { return s.m_pBounds != nullptr && !s.m_pBounds->polygons.empty(); }

// Cuts towards zero, so 2.9 gives 2 and -2.9 gives -2. Converting a float outside the int range is
// undefined in C++, hence the clamp; 2147483520 is the largest float below 2^31. NaN would pass
// through the clamp, so it is turned into 0 first.
int32_t Trunc(float v) {
    if (!(v == v)) return 0;
    return static_cast<int32_t>(std::clamp(v, -2147483520.0f, 2147483520.0f));
}

}  // namespace skeleton_collision_detail

// Poses the skeleton at the given place and writes left, top, right and bottom to box, which must
// hold four ints. On false the box is left as it was. The instance keeps the new pose afterwards,
// as it does after the Collide calls below.
bool CSkeletonInstance::GetBoundingBox(int32_t frame, int32_t* box, float x, float y, float xs, float ys,
                                       float angle) {
    using namespace skeleton_collision_detail;
    if (!HasPolygons(*this)) return false;
    Pose(frame, nullptr, x, y, xs, ys, angle);
    const skel::SkeletonBounds& b = *m_pBounds;
    // Adding a half before the cut rounds to the nearest pixel for positive values: 10.6 becomes
    // 11.1 and then 11, while 10.4 becomes 10.9 and then 10.
    box[0] = Trunc(b.minX + 0.5f);
    box[1] = Trunc(b.minY + 0.5f);
    box[2] = Trunc(b.maxX + 0.5f);
    box[3] = Trunc(b.maxY + 0.5f);
    return true;
}

// Unlike GetBoundingBox this takes no frame or position: it measures the skeleton as it now stands
// and gives unrounded floats. The four outputs are written only when it returns true.
bool CSkeletonInstance::GetMinMax(float* minX, float* minY, float* maxX, float* maxY) {
    if (!skeleton_collision_detail::HasPolygons(*this)) return false;
    // The world transform comes first, because the bounds are then rebuilt from the skeleton; the
    // other way round they would show the bones as they were before.
    m_pSkeleton->UpdateWorldTransform();
    m_pBounds->Update(*m_pSkeleton, true);
    *minX = m_pBounds->minX;
    *minY = m_pBounds->minY;
    *maxX = m_pBounds->maxX;
    *maxY = m_pBounds->maxY;
    return true;
}

// Refreshes the polygon list before counting it, so the indices below this count suit a following
// GetBounds call. No bounds object counts as zero polygons.
int32_t CSkeletonInstance::GetBoundsCount() {
    if (m_pBounds == nullptr) return 0;
    m_pBounds->Update(*m_pSkeleton, true);
    return static_cast<int32_t>(m_pBounds->polygons.size());
}

// Copies one polygon out as x, y pairs. With a null points only the count is given, so a caller
// can ask for the size first and then pass room for twice that many floats.
bool CSkeletonInstance::GetBounds(int32_t n, std::string* name, int32_t* count, float* points) {
    if (n < 0 || m_pBounds == nullptr || static_cast<size_t>(n) >= m_pBounds->polygons.size()) return false;
    if (name != nullptr) *name = m_pBounds->polygons[static_cast<size_t>(n)].attachment->name;
    m_pSkeleton->UpdateWorldTransform();
    m_pBounds->Update(*m_pSkeleton, true);
    // The update rebuilds the list and may leave fewer polygons than the first check saw, so n is
    // tested again before it is used as an index. By then the name may already have been written,
    // even though the result is false.
    if (static_cast<size_t>(n) >= m_pBounds->polygons.size()) return false;
    const std::vector<float>& p = m_pBounds->polygons[static_cast<size_t>(n)].points;
    *count = static_cast<int32_t>(p.size() / 2);
    if (points != nullptr) std::copy(p.begin(), p.end(), points);
    return true;
}

// Poses the instance and then asks its bounds about the point, which has to be in the same space
// as x and y. The order matters: the bounds answer for the latest pose only.
bool CSkeletonInstance::CollidePoint(int32_t frame, float x, float y, float xs, float ys, float angle, float px,
                                     float py) {
    if (m_pSkeleton == nullptr) return false;
    Pose(frame, nullptr, x, y, xs, ys, angle);
    return m_pBounds->ContainsPoint(px, py);
}

bool CSkeletonInstance::CollideLine(int32_t frame, float x, float y, float xs, float ys, float angle, float x1,
                                    float y1, float x2, float y2) {
    if (m_pSkeleton == nullptr) return false;
    Pose(frame, nullptr, x, y, xs, ys, angle);
    return m_pBounds->IntersectsSegment(x1, y1, x2, y2);
}

// The bounds are asked about segments, so the rectangle is taken apart into five of them and the
// first hit ends the test. For 0, 0, 10, 5 they are (0,0)-(10,5), then (0,0)-(10,0),
// (10,0)-(10,5), (10,5)-(0,5) and (0,5)-(0,0).
bool CSkeletonInstance::CollideRectangle(int32_t frame, float x, float y, float xs, float ys, float angle, float x1,
                                         float y1, float x2, float y2) {
    if (m_pSkeleton == nullptr) return false;
    Pose(frame, nullptr, x, y, xs, ys, angle);
    const skel::SkeletonBounds& b = *m_pBounds;
    // The diagonal first, then the four sides.
    const float seg[5][4] = {{x1, y1, x2, y2}, {x1, y1, x2, y1}, {x2, y1, x2, y2}, {x2, y2, x1, y2}, {x1, y2, x1, y1}};
    for (const auto& s : seg)
        if (b.IntersectsSegment(s[0], s[1], s[2], s[3])) return true;
    return false;
}

// Walks the whole pixels shared by the ellipse's rectangle and the skeleton's bounds, and returns
// true at the first one that lies in the ellipse and in a polygon. The cheap tests run first and
// the polygon test last. The rect holds left, top, right, bottom.
bool CSkeletonInstance::CollideEllipse(int32_t frame, float x, float y, float xs, float ys, float angle,
                                       const int32_t* rect) {
    using namespace skeleton_collision_detail;
    if (m_pSkeleton == nullptr) return false;
    Pose(frame, nullptr, x, y, xs, ys, angle);
    const skel::SkeletonBounds& b = *m_pBounds;
    const int32_t x1 = rect[0], y1 = rect[1], x2 = rect[2], y2 = rect[3];
    // Only the overlap is scanned. A rectangle from 0 to 100 against bounds from 40.6 to 160 gives
    // columns 40 to 100; when the two do not meet, the start exceeds the end and the next check
    // leaves.
    const int32_t c0 = Trunc(std::max(static_cast<float>(x1), b.minX)), c1 = Trunc(std::min(static_cast<float>(x2), b.maxX));
    const int32_t r0 = Trunc(std::max(static_cast<float>(y1), b.minY)), r1 = Trunc(std::min(static_cast<float>(y2), b.maxY));
    if (c0 > c1 || r0 > r1) return false;
    // Summed wide: sides near the ends of the int range overflow an int.
    const float cx = static_cast<float>((int64_t{x1} + x2) / 2), cy = static_cast<float>((int64_t{y1} + y2) / 2);
    const float rx = static_cast<float>((int64_t{x2} - x1) / 2), ry = static_cast<float>((int64_t{y2} - y1) / 2);
    const float w = b.maxX - b.minX, h = b.maxY - b.minY;
    // The skeleton's position measured from the minimum corner of its bounds, used below to turn a
    // pixel into a place inside that box.
    const float ox = m_pSkeleton->x - b.minX, oy = m_pSkeleton->y - b.minY;
    auto inEllipse = [&](int32_t px, int32_t py) {
        // Scales the distance from the centre by each radius, so the ellipse becomes a unit
        // circle. In a rectangle 0, 0, 100, 100 the pixel 65, 70 gives 0.09 + 0.16 = 0.25 and is
        // inside, while 90, 90 gives 1.28 and is outside.
        const float u = (static_cast<float>(px) - cx) / rx, v = (static_cast<float>(py) - cy) / ry;
        return u * u + v * v <= 1.0f;
    };
    // Without scale or rotation a pixel's column in the box does not depend on its row, so the
    // column can be rejected once, before the inner loop starts.
    const bool plain = xs == 1.0f && ys == 1.0f && std::fabs(angle) < 0.0001f;
    const float a = -angle * kDegToRad, s = std::sin(a), c = std::cos(a);
    for (int32_t px = c0; px <= c1; ++px) {
        if (plain) {
            // With x 100 and ox 20 the box starts at Trunc(79.5) = 79, so pixel 85 is column 6. In
            // a box 40 wide pixel 120 is column 41 and is skipped.
            const float lx = static_cast<float>(px - Trunc(x - 0.5f - ox));
            if (!(lx >= 0 && lx < w)) continue;
        }
        for (int32_t py = r0; py <= r1; ++py) {
            if (!inEllipse(px, py)) continue;
            float lx = 0, ly = 0;
            if (plain) {
                // The column has already been checked in the outer loop, so only the row needs a
                // value here.
                lx = 0;
                ly = static_cast<float>(py - Trunc(y - 0.5f - oy));
            } else {
                const float dx = static_cast<float>(px) - x, dy = static_cast<float>(py) - y;
                // Turns the pixel back by the angle around x, y, undoes the scale and shifts it
                // into the box. The floor is needed because Trunc cuts towards zero: -0.3 has to
                // become -1 and be rejected, not 0 and be accepted.
                lx = static_cast<float>(Trunc(std::floor((dy * s + dx * c) / xs + ox)));
                ly = static_cast<float>(Trunc(std::floor((dy * c - dx * s) / ys + oy)));
                if (!(lx >= 0 && lx < w)) continue;
            }
            if (!(ly >= 0 && ly < h)) continue;
            if (b.ContainsPoint(static_cast<float>(px), static_cast<float>(py))) return true;
        }
    }
    return false;
}

// Tests the pixels where the sprite's box meets the skeleton's bounds: each is mapped back into
// the sprite's own image, checked against its mask, and only then against the polygons. The box
// holds left, top, right, bottom in world pixels.
bool CSkeletonInstance::CollideSprite(int32_t frame, float x, float y, float xs, float ys, float angle,
                                      const CSprite* sprite, const int32_t* box, int32_t i, float ox, float oy,
                                      float oxs, float oys, float oangle) {
    using namespace skeleton_collision_detail;
    if (m_pSkeleton == nullptr) return false;
    Pose(frame, nullptr, x, y, xs, ys, angle);
    if (sprite == nullptr || sprite->m_frameCount < 1 || m_pBounds == nullptr) return false;
    // Must come before the mask count is read, since that count decides how the frame is wrapped.
    sprite->UnpackMasks();
    const int32_t m = static_cast<int32_t>(sprite->m_masks.size());
    int32_t j = i;
    if (m > 0) {
        // In C++ the remainder takes the sign of the dividend, so negative frames need the extra
        // step: with 4 masks frame 5 uses mask 1, and frame -1 gives -1, then 3.
        j = i % m;
        if (j < 0) j += m;
    }
    const skel::SkeletonBounds& b = *m_pBounds;
    const int32_t c0 = Trunc(std::max(static_cast<float>(box[0]), b.minX)), c1 = Trunc(std::min(static_cast<float>(box[2]), b.maxX));
    const int32_t r0 = Trunc(std::max(static_cast<float>(box[1]), b.minY)), r1 = Trunc(std::min(static_cast<float>(box[3]), b.maxY));
    if (c0 > c1 || r0 > r1) return false;
    const float a = -oangle * kDegToRad, s = std::sin(a), c = std::cos(a);
    for (int32_t px = c0; px <= c1; ++px)
        for (int32_t py = r0; py <= r1; ++py) {
            const float dx = static_cast<float>(px) - ox, dy = static_cast<float>(py) - oy;
            // Undoes the other object's rotation and scale around ox, oy and adds the sprite
            // origin. With origin 16, scale 2, no rotation and a pixel 10 to the right, the image
            // column is 16 + 10 / 2 = 21.
            const int32_t mx = Trunc(static_cast<float>(sprite->m_xOrigin) + (dy * s + dx * c) * (1.0f / oxs));
            const int32_t my = Trunc(static_cast<float>(sprite->m_yOrigin) + (dy * c - dx * s) * (1.0f / oys));
            if (mx < 0 || mx >= sprite->m_width || my < 0 || my >= sprite->m_height) continue;
            // A sprite without masks counts as solid over its whole width and height.
            if (m > 0) {
                const std::vector<uint8_t>& mask = sprite->m_masks[static_cast<size_t>(j)];
                // Masks hold one byte per pixel, row after row: in a sprite 32 wide, column 5 of
                // row 2 is at 2 * 32 + 5 = 69. A place past the end of the mask counts as empty.
                const size_t at = static_cast<size_t>(my) * static_cast<size_t>(sprite->m_width) + static_cast<size_t>(mx);
                if (at >= mask.size() || mask[at] == 0) continue;
            }
            if (b.ContainsPoint(static_cast<float>(px), static_cast<float>(py))) return true;
        }
    return false;
}

// Poses both instances, then tests each edge of the other's polygons against this one's bounds.
// Both keep their new poses.
bool CSkeletonInstance::CollideSkeleton(int32_t frame, float x, float y, float xs, float ys, float angle,
                                        CSkeletonInstance* other, int32_t otherFrame, float ox, float oy, float oxs,
                                        float oys, float oangle) {
    if (m_pSkeleton == nullptr || other == nullptr || other->m_pSkeleton == nullptr) return false;
    Pose(frame, nullptr, x, y, xs, ys, angle);
    other->Pose(otherFrame, nullptr, ox, oy, oxs, oys, oangle);
    for (const skel::BoundsPolygon& p : other->m_pBounds->polygons) {
        const size_t n = p.points.size() / 2;
        for (size_t k = 0; k < n; ++k) {
            // Wraps round to the first point so that the last edge closes the polygon: with 4
            // points, k = 3 joins point 3 to point 0.
            const size_t l = (k + 1) % n;
            if (m_pBounds->IntersectsSegment(p.points[2 * k], p.points[2 * k + 1], p.points[2 * l],
                                             p.points[2 * l + 1]))
                return true;
        }
    }
    return false;
}

// ---- What the world calls ----

CSkeletonInstance* SkeletonInstance_Create(const CSprite* sprite) {
    // Only skeleton sprites get an instance; others give null, which the collision calls below
    // accept and answer with false. The caller owns the result and frees it with
    // SkeletonInstance_Delete.
    if (sprite == nullptr || sprite->m_type != SPRITE_TYPE_SKELETON) return nullptr;
    return new CSkeletonInstance(Skeleton_SpriteSkeleton(sprite));
}

// The new instance is built for the given sprite, not for the source's; the source's state is then
// copied over if it has data. With no usable source the result is a fresh instance, and the caller
// owns it either way.
CSkeletonInstance* SkeletonInstance_Copy(const CSkeletonInstance* source, const CSprite* sprite) {
    CSkeletonInstance* s = SkeletonInstance_Create(sprite);
    if (s != nullptr && source != nullptr && source->m_pData != nullptr) s->CopyFrom(*source);
    return s;
}

void SkeletonInstance_Delete(CSkeletonInstance* skeleton) { delete skeleton; }

bool SkeletonInstance_GetBoundingBox(CSkeletonInstance* s, int32_t* box, int32_t frame, float x, float y,
                                     float xscale, float yscale, float angle) {
    return s != nullptr && s->GetBoundingBox(frame, box, x, y, xscale, yscale, angle);
}

int32_t SkeletonInstance_FrameCount(CSkeletonInstance* s) { return s != nullptr ? s->GetFrameCount(0) : 0; }

bool SkeletonInstance_PointCollision(CSkeletonInstance* s, int32_t frame, float x, float y, float xscale,
                                     float yscale, float angle, float px, float py) {
    return s != nullptr && s->CollidePoint(frame, x, y, xscale, yscale, angle, px, py);
}

bool SkeletonInstance_RectangleCollision(CSkeletonInstance* s, int32_t frame, float x, float y, float xscale,
                                         float yscale, float angle, float x1, float y1, float x2, float y2) {
    return s != nullptr && s->CollideRectangle(frame, x, y, xscale, yscale, angle, x1, y1, x2, y2);
}

bool SkeletonInstance_EllipseCollision(CSkeletonInstance* s, int32_t frame, float x, float y, float xscale,
                                       float yscale, float angle, float x1, float y1, float x2, float y2) {
    using skeleton_collision_detail::Trunc;
    // CollideEllipse works on whole pixels, so the corners are cut towards zero here: 10.9 becomes
    // 10.
    const int32_t rect[4] = {Trunc(x1), Trunc(y1), Trunc(x2), Trunc(y2)};
    return s != nullptr && s->CollideEllipse(frame, x, y, xscale, yscale, angle, rect);
}

bool SkeletonInstance_LineCollision(CSkeletonInstance* s, int32_t frame, float x, float y, float xscale,
                                    float yscale, float angle, float x1, float y1, float x2, float y2) {
    return s != nullptr && s->CollideLine(frame, x, y, xscale, yscale, angle, x1, y1, x2, y2);
}

// Only a is checked for null here; CollideSkeleton itself tests b.
bool SkeletonInstance_SkeletonCollision(CSkeletonInstance* a, int32_t frameA, float xa, float ya, float xscaleA,
                                        float yscaleA, float angleA, CSkeletonInstance* b, int32_t frameB, float xb,
                                        float yb, float xscaleB, float yscaleB, float angleB) {
    return a != nullptr && a->CollideSkeleton(frameA, xa, ya, xscaleA, yscaleA, angleA, b, frameB, xb, yb, xscaleB,
                                              yscaleB, angleB);
}

bool SkeletonInstance_SpriteCollision(CSkeletonInstance* a, int32_t frameA, float xa, float ya, float xscaleA,
                                      float yscaleA, float angleA, const CSprite* b, const int32_t* boxB,
                                      int32_t frameB, float xb, float yb, float xscaleB, float yscaleB,
                                      float angleB) {
    return a != nullptr && a->CollideSprite(frameA, xa, ya, xscaleA, yscaleA, angleA, b, boxB, frameB, xb, yb,
                                            xscaleB, yscaleB, angleB);
}
