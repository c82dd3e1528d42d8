// The precise collision tests of a sprite: against another sprite, a point,
// a rectangle, an ellipse and a line. Room pixels are sampled at their
// centres; only the overlap of the boxes is walked, and the walk stops at the
// first solid pixel.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "assets/sprite_record.h"
#include "base/profiler.h"

namespace sprite_collision_detail {

// A float pixel coordinate as an index; values that are not numbers or lie
// far outside any frame become -1 (outside).
int32_t ToIndex(float v, bool floorIt) {
    if (!(v > -1.0e9f && v < 1.0e9f)) return -1;
    return static_cast<int32_t>(floorIt ? std::floor(v) : std::trunc(v));
}

// A frame column or row from a room pixel, summed wide (an origin set by a
// script or the data file may lie anywhere in the int range); one outside
// every frame becomes -1.
int32_t FrameIndex(int64_t v) { return v >= 0 && v <= INT32_MAX ? static_cast<int32_t>(v) : -1; }

// A scale of 0 squeezes the frame to nothing: it collides with nothing
// (inverting it would give an infinity and then no defined integer).
bool Flat(float xscale, float yscale) { return xscale == 0.0f || yscale == 0.0f; }

// How a frame lies in the room for the point, rectangle, ellipse and line
// tests.
struct Placement {
    float x, y, ox, oy, xscale, yscale, s, c;
    bool rotated;
};

Placement MakePlacement(const CSprite& sprite, int32_t x, int32_t y, float xscale, float yscale, float angle) {
    const float r = angle * -0.017453292f;
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(sprite.m_xOrigin),
            static_cast<float>(sprite.m_yOrigin), xscale, yscale, std::sin(r), std::cos(r),
            std::fabs(angle) >= 0.0001f};
}

// Room position (i, j) mapped into the frame (half-pixel shift, rotation,
// scale, floor).
bool SampleSolid(const CSprite& sprite, int32_t frame, const Placement& p, float i, float j) {
    const float dx = i - (p.x - 0.5f), dy = j - (p.y - 0.5f);
    float u, v;
    if (p.rotated) {
        u = (p.s * dy + p.c * dx) / p.xscale + p.ox;
        v = (p.c * dy - p.s * dx) / p.yscale + p.oy;
    } else {
        u = p.ox + dx / p.xscale;
        v = p.oy + dy / p.yscale;
    }
    return sprite.MaskSolid(frame, ToIndex(u, true), ToIndex(v, true));
}

// Room pixel (i, j) of a placed sprite in the sprite-against-sprite test.
bool PlacedPixelSolid(const CSprite& sprite, int32_t frame, int32_t x, int32_t y, float xscale, float yscale,
                      float angle, bool plain, int32_t i, int32_t j) {
    const float ox = static_cast<float>(sprite.m_xOrigin), oy = static_cast<float>(sprite.m_yOrigin);
    if (plain) {
        return sprite.MaskSolid(frame, FrameIndex(int64_t{i} - x + sprite.m_xOrigin),
                                FrameIndex(int64_t{j} - y + sprite.m_yOrigin));
    }
    const float dx = static_cast<float>(int64_t{xscale < 0.0f ? 1 : 0} - x + i);
    const float dy = static_cast<float>(int64_t{yscale < 0.0f ? 1 : 0} - y + j);
    if (angle == 0.0f) {
        return sprite.MaskSolid(frame, ToIndex(ox + dx * (1.0f / xscale), false),
                                ToIndex(dy * (1.0f / yscale) + oy, false));
    }
    const float r = angle * -0.017453292f;
    const float s = std::sin(r), c = std::cos(r);
    const float u = (dy * s + dx * c) * (1.0f / xscale) + ox;
    const float v = (dy * c - dx * s) * (1.0f / yscale) + oy;
    if (!(u >= 0.0f && v >= 0.0f && u < static_cast<float>(sprite.m_width) &&
          v < static_cast<float>(sprite.m_height))) {
        return false;
    }
    return sprite.MaskSolid(frame, ToIndex(u, false), ToIndex(v, false));
}

// Opens the precise-collision profiler section for the life of a test.
class ProfileSection {
public:
    ProfileSection() : m_open(g_ProfilerActive.load(std::memory_order_relaxed) != 0) {
        if (m_open) Profiler::Push(PROFILE_KIND_RUNNER, PROFILE_PreciseCollision);
    }
    ~ProfileSection() {
        if (m_open) Profiler::Pop();
    }
    ProfileSection(const ProfileSection&) = delete;
    ProfileSection& operator=(const ProfileSection&) = delete;

private:
    bool m_open;
};

}  // namespace sprite_collision_detail

bool CSprite::MaskSolid(int32_t frame, int32_t u, int32_t v) const {
    if (u < 0 || v < 0 || u >= m_width || v >= m_height) return false;
    if (m_masks.empty()) return true;
    const std::vector<uint8_t>& mask = m_masks[static_cast<size_t>(Sprite_WrapFrame(frame, static_cast<int32_t>(m_masks.size())))];
    const size_t at = static_cast<size_t>(v) * static_cast<size_t>(m_width) + static_cast<size_t>(u);
    return at < mask.size() && mask[at] != 0;
}

bool CSprite::PreciseCollisionPoint(int32_t frame, const int32_t* /*box*/, int32_t x, int32_t y, int32_t px,
                                    int32_t py, float xscale, float yscale, float angle) const {
    using namespace sprite_collision_detail;
    UnpackMasks();
    if (m_frameCount < 1 || Flat(xscale, yscale)) return false;
    if (m_masks.empty()) return true;
    const Placement p = MakePlacement(*this, x, y, xscale, yscale, angle);
    return SampleSolid(*this, frame, p, static_cast<float>(px), static_cast<float>(py));
}

bool CSprite::PreciseCollisionRectangle(int32_t frame, const int32_t* box, int32_t x, int32_t y,
                                        const int32_t* rect, float xscale, float yscale, float angle) const {
    using namespace sprite_collision_detail;
    UnpackMasks();
    if (m_frameCount < 1 || Flat(xscale, yscale)) return false;
    if (m_masks.empty()) return true;
    const Placement p = MakePlacement(*this, x, y, xscale, yscale, angle);
    const bool plain = xscale == 1.0f && yscale == 1.0f && !p.rotated;
    const int32_t l = std::max(box[0], rect[0]), t = std::max(box[1], rect[1]);
    const int32_t r = std::min(box[2], rect[2]), b = std::min(box[3], rect[3]);
    for (int32_t i = l; i <= r; ++i) {
        if (plain) {
            const float u = static_cast<float>(i) - (p.x - 0.5f) + p.ox;
            if (u < 0.0f) continue;
            for (int32_t j = t; j <= b; ++j) {
                const float v = static_cast<float>(j) - (p.y - 0.5f) + p.oy;
                if (MaskSolid(frame, ToIndex(u, false), ToIndex(v, false))) return true;
            }
            continue;
        }
        for (int32_t j = t; j <= b; ++j)
            if (SampleSolid(*this, frame, p, static_cast<float>(i), static_cast<float>(j))) return true;
    }
    return false;
}

bool CSprite::PreciseCollisionEllipse(int32_t frame, const int32_t* box, int32_t x, int32_t y,
                                      const int32_t* rect, float xscale, float yscale, float angle) const {
    using namespace sprite_collision_detail;
    UnpackMasks();
    if (m_frameCount < 1 || Flat(xscale, yscale)) return false;
    if (m_masks.empty()) return true;
    const Placement p = MakePlacement(*this, x, y, xscale, yscale, angle);
    // Summed wide: sides near the ends of the int range overflow an int.
    const float cx = static_cast<float>((int64_t{rect[0]} + rect[2]) / 2);
    const float cy = static_cast<float>((int64_t{rect[1]} + rect[3]) / 2);
    // A one-pixel-thin ellipse has a zero radius: take half a pixel instead of
    // dividing by zero.
    const float rx = std::max(0.5f, static_cast<float>((int64_t{rect[2]} - rect[0]) / 2));
    const float ry = std::max(0.5f, static_cast<float>((int64_t{rect[3]} - rect[1]) / 2));
    const bool plain = xscale == 1.0f && yscale == 1.0f && !p.rotated;
    const int32_t l = std::max(box[0], rect[0]), t = std::max(box[1], rect[1]);
    const int32_t r = std::min(box[2], rect[2]), b = std::min(box[3], rect[3]);
    for (int32_t i = l; i <= r; ++i) {
        for (int32_t j = t; j <= b; ++j) {
            const float ex = (static_cast<float>(i) - cx) / rx, ey = (static_cast<float>(j) - cy) / ry;
            const float d = ey * ey + ex * ex;
            if (plain) {
                if (std::nearbyint(d) < 2.0f && MaskSolid(frame, FrameIndex(int64_t{m_xOrigin} + i - x),
                                                            FrameIndex(int64_t{j} - y + m_yOrigin))) {
                    return true;
                }
            } else if (d <= 1.0f && SampleSolid(*this, frame, p, static_cast<float>(i), static_cast<float>(j))) {
                return true;
            }
        }
    }
    return false;
}

bool CSprite::PreciseCollisionLine(int32_t frame, const int32_t* box, int32_t x, int32_t y, int32_t x1, int32_t y1,
                                   int32_t x2, int32_t y2, float xscale, float yscale, float angle) const {
    using namespace sprite_collision_detail;
    UnpackMasks();
    if (m_frameCount < 1 || Flat(xscale, yscale)) return false;
    if (m_masks.empty()) return true;
    if (x1 == x2 || y1 == y2) {
        const int32_t rect[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        return PreciseCollisionRectangle(frame, box, x, y, rect, xscale, yscale, angle);
    }
    const Placement p = MakePlacement(*this, x, y, xscale, yscale, angle);
    const bool alongY = std::abs(x2 - x1) < std::abs(y2 - y1);
    // Walk the major axis from its lower end, within the box.
    int32_t a0 = alongY ? y1 : x1, b0 = alongY ? x1 : y1, a1 = alongY ? y2 : x2, b1 = alongY ? x2 : y2;
    if (a0 > a1) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const float slope = static_cast<float>(b1 - b0) / static_cast<float>(a1 - a0);
    const int32_t from = std::max(alongY ? box[1] : box[0], a0);
    const int32_t to = std::min(alongY ? box[3] : box[2], a1);
    for (int32_t a = from; a <= to; ++a) {
        const float b = static_cast<float>(b0) + static_cast<float>(a - a0) * slope;
        const float i = alongY ? b : static_cast<float>(a), j = alongY ? static_cast<float>(a) : b;
        if (SampleSolid(*this, frame, p, i, j)) return true;
    }
    return false;
}

bool CSprite::PreciseCollisionSprite(int32_t frame, const int32_t* box, int32_t x, int32_t y, float xscale,
                                     float yscale, float angle, const CSprite* other, int32_t otherFrame,
                                     const int32_t* otherBox, int32_t otherX, int32_t otherY, float otherXscale,
                                     float otherYscale, float otherAngle) const {
    using namespace sprite_collision_detail;
    if (other == nullptr || m_frameCount < 1 || other->m_frameCount < 1) return false;
    if (Flat(xscale, yscale) || Flat(otherXscale, otherYscale)) return false;
    ProfileSection section;
    UnpackMasks();
    other->UnpackMasks();
    const int32_t l = std::max(box[0], otherBox[0]), t = std::max(box[1], otherBox[1]);
    const int32_t r = std::min(box[2], otherBox[2]), b = std::min(box[3], otherBox[3]);
    const bool plain = angle == 0.0f && otherAngle == 0.0f && xscale == 1.0f && yscale == 1.0f &&
                       otherXscale == 1.0f && otherYscale == 1.0f;
    for (int32_t i = l; i <= r; ++i) {
        for (int32_t j = t; j <= b; ++j) {
            if (PlacedPixelSolid(*this, frame, x, y, xscale, yscale, angle, plain, i, j) &&
                PlacedPixelSolid(*other, otherFrame, otherX, otherY, otherXscale, otherYscale, otherAngle, plain, i,
                                 j)) {
                return true;
            }
        }
    }
    return false;
}
