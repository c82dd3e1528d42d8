// Instance collision tests: bounding box, rotated box, then mask or
// skeleton.
#include "world/instance_collision.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "assets/skeleton_sprites.h"
#include "assets/asset_tables.h"
#include "assets/runtime_sprites.h"
#include "world/instance.h"
#include "world/instance_bbox.h"

namespace instance_collision_detail {

// Nearest whole number, half to even, saturating.
int32_t Round(float v) {
    const double r = std::nearbyint(static_cast<double>(v));
    if (!(r == r)) return 0;
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(r);
}

int32_t Frame(const CInstance* self) {
    const double f = std::trunc(static_cast<double>(self->i_imageindex()));
    return (f == f && std::fabs(f) < 2147483647.0) ? static_cast<int32_t>(f) : 0;
}

// The instance under a skeleton test receives the animation events its pose
// passes.
struct SkeletonTestScope {
    CInstance* previous;
    explicit SkeletonTestScope(CInstance* instance) : previous(g_pDrawingInstance) { g_pDrawingInstance = instance; }
    ~SkeletonTestScope() { g_pDrawingInstance = previous; }
    SkeletonTestScope(const SkeletonTestScope&) = delete;
    SkeletonTestScope& operator=(const SkeletonTestScope&) = delete;
};

// Query coordinates past the int range: their rounded corners are held at
// its ends, which would move and shrink an ellipse, and a segment clipped in
// single precision loses whole pixels once its ends lie far apart. Such
// queries work in doubles, an infinity taken as the largest float.
constexpr float kIntRangeEnd = 2147483648.0f;  // 2^31, exact as a float
constexpr double kLargestFloat = FLT_MAX;
bool InIntRange(float v) { return v >= -kIntRangeEnd && v < kIntRangeEnd; }
double Finite(double v) { return std::isinf(v) ? std::copysign(kLargestFloat, v) : v; }
// A side given in doubles as the box stages take it: held at the largest
// float (NaN stays NaN).
float Narrow(double v) { return static_cast<float>(std::clamp(v, -kLargestFloat, kLargestFloat)); }

// One axis of the ellipse's corner test: the centre and radius of the
// rounded sides by integer division (summed wide), half a pixel for a radius
// of 0 (an ellipse two pixels across); for sides past the int range the
// sides themselves, as given (`exactLo`, `exactHi`: the float sides, or the
// double sides they were narrowed from). `wide` tells which.
struct EllipseAxis {
    double centre, radius;
    bool wide;
};

EllipseAxis Axis(float lo, float hi, int32_t roundedLo, int32_t roundedHi, double exactLo, double exactHi) {
    if (InIntRange(lo) && InIntRange(hi)) {
        const int64_t radius = (int64_t{roundedHi} - roundedLo) / 2;
        return {static_cast<double>((int64_t{roundedLo} + roundedHi) / 2),
                radius != 0 ? static_cast<double>(radius) : 0.5, false};
    }
    const double l = Finite(exactLo), h = Finite(exactHi);
    return {l / 2 + h / 2, h / 2 - l / 2, true};
}

// The clipping of a segment with an end at 2^24 or beyond (where floats no
// longer hold every whole number), in doubles: the line through P and Q is
// (qx - px) y - (qy - py) x + d = 0 with d = px qy - py qx, which is exact
// for float ends but for one rounding, so a point of it near the box comes
// out right however far the ends lie (a point found from an end by a
// difference would lose what the end's magnitude hides).
constexpr float kFloatWholeEnd = 16777216.0f;  // 2^24
bool FarSegment(float x1, float y1, float x2, float y2) {
    for (const float v : {x1, y1, x2, y2})
        if (!(std::fabs(v) < kFloatWholeEnd)) return true;
    return false;
}

// Clips the segment A to B (A the end with the smaller x) to the box's
// columns and then to its rows; false when it passes above or below the box.
bool ClipFarSegment(const int32_t* box, float& ax, float& ay, float& bx, float& by) {
    double px = Finite(ax), py = Finite(ay), qx = Finite(bx), qy = Finite(by);
    const double dx = qx - px, dy = qy - py;
    const double d = std::fma(px, qy, -(py * qx));
    const double left = box[0], right1 = static_cast<double>(box[2]) + 1.0;
    const double top = box[1], bottom1 = static_cast<double>(box[3]) + 1.0;
    if (px < left) {
        py = (dy * left - d) / dx;
        px = left;
    }
    if (qx > right1) {
        qy = (dy * right1 - d) / dx;
        qx = right1;
    }
    if ((py < top && qy < top) || (py >= bottom1 && qy >= bottom1)) return false;
    // Only the part within the box's rows can meet it; ends held near the box
    // keep the precise tests' whole-number walks in range.
    const auto toRows = [&](double& x, double& y) {
        if (y < top) {
            x = (dx * top + d) / dy;
            y = top;
        } else if (y > bottom1) {
            x = (dx * bottom1 + d) / dy;
            y = bottom1;
        }
    };
    toRows(px, py);
    toRows(qx, qy);
    ax = static_cast<float>(px), ay = static_cast<float>(py), bx = static_cast<float>(qx), by = static_cast<float>(qy);
    return true;
}

bool HasFrames(const CSprite* sprite) { return sprite != nullptr && sprite->m_frameCount > 0; }

// Whether looking for the instance's skeleton could find or make one: it has
// skeleton state, or its sprite is a skeleton (made on the first look). An
// instance whose step-extras flag is clear has no skeleton state: its record
// is not read then, only its sprite is asked.
bool MayBeSkeleton(const CInstance* self) {
    if (self->Hot().m_stepExtras && self->m_pSkeleton != nullptr) return true;
    // A walk asks about the same few sprites thousands of times: the records
    // asked are kept by index while the table's records stay (every change of
    // a slot's record moves the shape generation). No record has a negative
    // index, so an empty entry is right as it is.
    struct Known {
        int32_t index;
        const CSprite* sprite;
    };
    static Known known[8] = {{INT32_MIN, nullptr}, {INT32_MIN, nullptr}, {INT32_MIN, nullptr}, {INT32_MIN, nullptr},
                             {INT32_MIN, nullptr}, {INT32_MIN, nullptr}, {INT32_MIN, nullptr}, {INT32_MIN, nullptr}};
    static uint32_t generation = 0;
    if (generation != g_SpriteShapeGeneration) {
        for (Known& k : known) k = {INT32_MIN, nullptr};
        generation = g_SpriteShapeGeneration;
    }
    const int32_t index = self->i_spriteindex();
    Known& entry = known[static_cast<uint32_t>(index) & 7u];
    if (entry.index != index) entry = {index, Sprite_Data(index)};
    const CSprite* sprite = entry.sprite;
    return sprite != nullptr && sprite->m_type == SPRITE_TYPE_SKELETON;
}

// Skeleton box when the instance has skeleton state, then the sprite box
// when stale.
void Prepare(CInstance* self) {
    if (MayBeSkeleton(self) && CInstance_GetSkeletonInstance(self) != nullptr) CInstance_TakeSkeletonBox(self);
    if (self->m_bboxDirty()) self->Compute_BoundingBox(1);
}

// The box misses the rectangle, or the instance is marked.
bool RejectRect(const CInstance* self, float xmin, float ymin, float xmax, float ymax) {
    const int32_t* b = self->i_bbox;
    return xmin >= static_cast<float>(b[2]) + 1.0f || xmax < static_cast<float>(b[0]) ||
           ymin >= static_cast<float>(b[3]) + 1.0f || ymax < static_cast<float>(b[1]) || self->i_marked() != 0;
}

bool BoxesOverlap(const CInstance* a, const CInstance* b) {
    return b->i_bbox[0] <= a->i_bbox[2] && b->i_bbox[2] >= a->i_bbox[0] && b->i_bbox[1] <= a->i_bbox[3] &&
           b->i_bbox[3] >= a->i_bbox[1];
}

// Projects points on the axes of one or more edges; false as soon as the
// two point sets are apart on an axis. Zero-length edges give no axis.
struct Projection {
    float min, max;
};

Projection Project(const double* pts, int count, float ax, float ay) {
    Projection p{0.0f, 0.0f};
    for (int i = 0; i < count; ++i) {
        const float d = static_cast<float>(pts[2 * i]) * ax + static_cast<float>(pts[2 * i + 1]) * ay;
        if (i == 0 || d < p.min) p.min = d;
        if (i == 0 || d > p.max) p.max = d;
    }
    return p;
}

bool ApartOnEdgeNormal(const double* from, const double* to, const double* a, int countA, const double* b,
                       int countB) {
    const float dx = static_cast<float>(to[0] - from[0]), dy = static_cast<float>(to[1] - from[1]);
    const float len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0.0f)) return false;
    const float ax = -dy / len, ay = dx / len;
    const Projection pa = Project(a, countA, ax, ay);
    const Projection pb = Project(b, countB, ax, ay);
    return !(pa.max > pb.min && pb.max > pa.min);
}

}  // namespace instance_collision_detail

bool OrientedBox_Overlap(const double* a, const double* b) {
    using instance_collision_detail::ApartOnEdgeNormal;
    for (const double* box : {a, b}) {
        if (ApartOnEdgeNormal(box, box + 2, a, 4, b, 4) || ApartOnEdgeNormal(box + 2, box + 4, a, 4, b, 4)) {
            return false;
        }
    }
    return true;
}

bool OrientedBox_SegmentOverlap(const double* box, double x1, double y1, double x2, double y2) {
    using instance_collision_detail::ApartOnEdgeNormal;
    const double seg[4] = {x1, y1, x2, y2};
    return !(ApartOnEdgeNormal(box, box + 2, box, 4, seg, 2) || ApartOnEdgeNormal(box + 2, box + 4, box, 4, seg, 2) ||
             ApartOnEdgeNormal(seg, seg + 2, box, 4, seg, 2));
}

bool CInstance_Collision_Point(CInstance* self, bool precise, float px, float py) {
    using namespace instance_collision_detail;
    Prepare(self);
    const int32_t* b = self->i_bbox;
    if (!(static_cast<float>(b[0]) <= px && px < static_cast<float>(b[2]) + 1.0f && static_cast<float>(b[1]) <= py &&
          py < static_cast<float>(b[3]) + 1.0f) ||
        self->i_marked()) {
        return false;
    }
    const CSprite* sprite = CInstance_GetCollisionSprite(self);
    if (!HasFrames(sprite)) return false;
    if (!precise || !sprite->m_precise) return true;
    if (self->m_pSkeleton != nullptr) {
        SkeletonTestScope scope(self);
        return SkeletonInstance_PointCollision(self->m_pSkeleton, Frame(self), self->i_x(), self->i_y(),
                                              self->i_imagescalex, self->i_imagescaley, self->i_imageangle, px, py);
    }
    return sprite->PreciseCollisionPoint(Frame(self), self->i_bbox, Round(self->i_x()), Round(self->i_y()), Round(px),
                                         Round(py), self->i_imagescalex, self->i_imagescaley, self->i_imageangle);
}

bool CInstance_Collision_Rectangle(CInstance* self, bool precise, float x1, float y1, float x2, float y2) {
    using namespace instance_collision_detail;
    Prepare(self);
    const float xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const float ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    if (RejectRect(self, xmin, ymin, xmax, ymax)) return false;
    if (!precise || self->i_precise != 1) return true;
    const CSprite* sprite = CInstance_GetCollisionSprite(self);
    if (!HasFrames(sprite)) return false;
    if (self->m_pSkeleton != nullptr) {
        SkeletonTestScope scope(self);
        return SkeletonInstance_RectangleCollision(self->m_pSkeleton, Frame(self), self->i_x(), self->i_y(),
                                                  self->i_imagescalex, self->i_imagescaley, self->i_imageangle, x1,
                                                  y1, x2, y2);
    }
    const int32_t rect[4] = {Round(xmin), Round(ymin), Round(xmax), Round(ymax)};
    return sprite->PreciseCollisionRectangle(Frame(self), self->i_bbox, Round(self->i_x()), Round(self->i_y()), rect,
                                             self->i_imagescalex, self->i_imagescaley, self->i_imageangle);
}

namespace instance_collision_detail {

// The ellipse test over float sides x1..y2; `exact` holds the sides they were
// narrowed from (the float sides themselves for a float query), which the
// shape takes where the sides pass the int range.
bool EllipseHits(CInstance* self, bool precise, float x1, float y1, float x2, float y2, const double exact[4]) {
    Prepare(self);
    const float xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const float ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    if (RejectRect(self, xmin, ymin, xmax, ymax)) return false;
    if (Round(x1) == Round(x2) || Round(y1) == Round(y2)) {
        return CInstance_Collision_Rectangle(self, precise, x1, y1, x2, y2);
    }
    const int32_t L = Round(xmin), T = Round(ymin), R = Round(xmax), B = Round(ymax);
    const int32_t* b = self->i_bbox;
    const EllipseAxis ax = Axis(xmin, xmax, L, R, std::min(exact[0], exact[2]), std::max(exact[0], exact[2]));
    const EllipseAxis ay = Axis(ymin, ymax, T, B, std::min(exact[1], exact[3]), std::max(exact[1], exact[3]));
    const double cx = ax.wide ? ax.centre : static_cast<double>((x1 + x2) * 0.5f);
    const double cy = ay.wide ? ay.centre : static_cast<double>((y1 + y2) * 0.5f);
    bool hit = (b[0] <= cx && cx <= b[2]) || (b[1] <= cy && cy <= b[3]);
    // The corner test; an ellipse past the int range counts every corner
    // inside (all four: it covers the box).
    const bool wide = ax.wide || ay.wide;
    int inside = 0;
    if (!hit || wide) {
        const int32_t corners[4][2] = {{b[0], b[1]}, {b[0], b[3]}, {b[2], b[1]}, {b[2], b[3]}};
        for (const auto& c : corners) {
            const double u = (c[0] - ax.centre) / ax.radius, v = (c[1] - ay.centre) / ay.radius;
            if (u * u + v * v <= 1.0) {
                hit = true;
                ++inside;
                if (!wide) break;
            }
        }
    }
    if (!hit) return false;
    if (!precise || self->i_precise != 1) return true;
    // An ellipse past the int range that covers the box meets what the box
    // holds: the mask tests then take the box itself as the rectangle (its
    // held corners would stand for a smaller ellipse elsewhere).
    const bool covered = wide && inside == 4;
    if (self->m_pSkeleton != nullptr) {
        SkeletonTestScope scope(self);
        if (covered) {
            return SkeletonInstance_RectangleCollision(self->m_pSkeleton, Frame(self), self->i_x(), self->i_y(),
                                                      self->i_imagescalex, self->i_imagescaley, self->i_imageangle,
                                                      static_cast<float>(b[0]), static_cast<float>(b[1]),
                                                      static_cast<float>(b[2]), static_cast<float>(b[3]));
        }
        return SkeletonInstance_EllipseCollision(
            self->m_pSkeleton, Frame(self), static_cast<float>(Round(self->i_x())), static_cast<float>(Round(self->i_y())),
            self->i_imagescalex, self->i_imagescaley, self->i_imageangle, static_cast<float>(L),
            static_cast<float>(T), static_cast<float>(R), static_cast<float>(B));
    }
    const CSprite* sprite = CInstance_GetCollisionSprite(self);
    if (!HasFrames(sprite)) return false;
    if (covered) {
        return sprite->PreciseCollisionRectangle(Frame(self), b, Round(self->i_x()), Round(self->i_y()), b,
                                                 self->i_imagescalex, self->i_imagescaley, self->i_imageangle);
    }
    const int32_t rect[4] = {L, T, R, B};
    return sprite->PreciseCollisionEllipse(Frame(self), self->i_bbox, Round(self->i_x()), Round(self->i_y()), rect,
                                           self->i_imagescalex, self->i_imagescaley, self->i_imageangle);
}

}  // namespace instance_collision_detail

bool CInstance_Collision_Ellipse(CInstance* self, bool precise, float x1, float y1, float x2, float y2) {
    const double exact[4] = {x1, y1, x2, y2};
    return instance_collision_detail::EllipseHits(self, precise, x1, y1, x2, y2, exact);
}

bool CInstance_Collision_EllipseWide(CInstance* self, bool precise, double x1, double y1, double x2, double y2) {
    using namespace instance_collision_detail;
    const double exact[4] = {x1, y1, x2, y2};
    return EllipseHits(self, precise, Narrow(x1), Narrow(y1), Narrow(x2), Narrow(y2), exact);
}

bool CInstance_Collision_Line(CInstance* self, bool precise, float x1, float y1, float x2, float y2) {
    using namespace instance_collision_detail;
    Prepare(self);
    if (RejectRect(self, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))) return false;
    float ax = x1, ay = y1, bx = x2, by = y2;
    if (bx < ax) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    if (FarSegment(ax, ay, bx, by)) {
        if (!ClipFarSegment(self->i_bbox, ax, ay, bx, by)) return false;
    } else {
        const float left = static_cast<float>(self->i_bbox[0]), right1 = static_cast<float>(self->i_bbox[2]) + 1.0f;
        const float top = static_cast<float>(self->i_bbox[1]), bottom1 = static_cast<float>(self->i_bbox[3]) + 1.0f;
        if (ax < left) {
            ay += (left - ax) * (by + 1.0f - ay) / (1.0f + bx - ax);
            ax = left;
        }
        if (bx > right1) {
            by += (right1 - bx) * (by + 1.0f - ay) / (bx + 1.0f - ax);
            bx = right1;
        }
        if ((ay < top && by < top) || (ay >= bottom1 && by >= bottom1)) return false;
    }
    const CSprite* sprite = CInstance_GetCollisionSprite(self);
    if (!HasFrames(sprite)) return false;
    if (sprite->m_rotated || sprite->m_precise) {
        double box[8];
        CInstance_GetOrientedBox(self, box);
        if (!OrientedBox_SegmentOverlap(box, ax, ay, bx, by)) return false;
        if (!precise) return true;
    } else if (!precise) {
        return true;
    }
    if (self->i_precise != 1) return true;
    if (self->m_pSkeleton != nullptr) {
        SkeletonTestScope scope(self);
        return SkeletonInstance_LineCollision(self->m_pSkeleton, Frame(self), self->i_x(), self->i_y(),
                                             self->i_imagescalex, self->i_imagescaley, self->i_imageangle, ax, ay,
                                             bx, by);
    }
    return sprite->PreciseCollisionLine(Frame(self), self->i_bbox, Round(self->i_x()), Round(self->i_y()), Round(ax),
                                        Round(ay), Round(bx), Round(by), self->i_imagescalex, self->i_imagescaley,
                                        self->i_imageangle);
}

bool CInstance_MayHaveSkeleton(const CInstance* instance) { return instance_collision_detail::MayBeSkeleton(instance); }

bool CInstance_Collision_Instance(CInstance* self, CInstance* other, bool precise) {
    using namespace instance_collision_detail;
    CInstance* a = self;
    CInstance* b = other;
    if (a == b || a->i_marked() || b->i_marked()) return false;
    if (MayBeSkeleton(a) && CInstance_GetSkeletonInstance(a) != nullptr)
        return CInstance_Collision_Skeleton(a, b, precise);
    if (MayBeSkeleton(b) && CInstance_GetSkeletonInstance(b) != nullptr)
        return CInstance_Collision_Skeleton(b, a, precise);
    if (b->m_bboxDirty()) b->Compute_BoundingBox(1);
    if (a->m_bboxDirty()) a->Compute_BoundingBox(1);
    if (!BoxesOverlap(a, b)) return false;
    const CSprite* sa = CInstance_GetCollisionSprite(a);
    const CSprite* sb = CInstance_GetCollisionSprite(b);
    if (!HasFrames(sa) || !HasFrames(sb)) return false;
    if (!sa->m_rotated && !sa->m_precise && !sb->m_rotated && !sb->m_precise) return true;
    double boxA[8], boxB[8];
    CInstance_GetOrientedBox(a, boxA);
    CInstance_GetOrientedBox(b, boxB);
    if (!OrientedBox_Overlap(boxA, boxB)) return false;
    if (!precise) return true;
    if (!sa->m_precise && !sb->m_precise) return true;
    return sa->PreciseCollisionSprite(Frame(a), a->i_bbox, Instance_BoxRound(a->i_x()), Instance_BoxRound(a->i_y()),
                                      a->i_imagescalex, a->i_imagescaley, a->i_imageangle, sb, Frame(b), b->i_bbox,
                                      Instance_BoxRound(b->i_x()), Instance_BoxRound(b->i_y()), b->i_imagescalex,
                                      b->i_imagescaley, b->i_imageangle);
}

bool CInstance_Collision_Skeleton(CInstance* self, CInstance* other, bool precise) {
    using namespace instance_collision_detail;
    CInstance* a = self;
    CInstance* b = other;
    CInstance_GetSkeletonInstance(a);
    CInstance_GetSkeletonInstance(b);
    CInstance_TakeSkeletonBox(a);
    if (b->m_pSkeleton != nullptr) CInstance_TakeSkeletonBox(b);
    if (a->m_bboxDirty()) a->Compute_BoundingBox(1);
    if (b->m_bboxDirty()) b->Compute_BoundingBox(1);
    if (!BoxesOverlap(a, b)) return false;
    const CSprite* sb = CInstance_GetCollisionSprite(b);
    if (!HasFrames(sb)) return false;
    if (!precise) return true;
    const CSprite* sa = Sprite_Data(a->i_spriteindex());
    if (!(sa != nullptr && sa->m_precise) && !sb->m_precise) return true;
    SkeletonTestScope scope(a);
    if (b->m_pSkeleton != nullptr) {
        return SkeletonInstance_SkeletonCollision(a->m_pSkeleton, Frame(a), a->i_x(), a->i_y(), a->i_imagescalex,
                                                 a->i_imagescaley, a->i_imageangle, b->m_pSkeleton, Frame(b), b->i_x(),
                                                 b->i_y(), b->i_imagescalex, b->i_imagescaley, b->i_imageangle);
    }
    return SkeletonInstance_SpriteCollision(a->m_pSkeleton, Frame(a), a->i_x(), a->i_y(), a->i_imagescalex,
                                           a->i_imagescaley, a->i_imageangle, sb, b->i_bbox, Frame(b), b->i_x(), b->i_y(),
                                           b->i_imagescalex, b->i_imagescaley, b->i_imageangle);
}
