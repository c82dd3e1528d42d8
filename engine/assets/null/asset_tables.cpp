// Least stand-in for the sprite and background tables.
#include "assets/asset_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace assets_null_detail {

// Keeps named sprites and backgrounds in two growing tables and answers pixel-exact collision
// queries against sprite masks. A record's position in its table is its index, which the add and
// find functions return and the data functions check before use. The collision methods clip the
// work to the given boxes where they scan an area or line, map each room pixel back into the
// sprite's frame, and end in CSprite::MaskSolid. Point, rectangle, ellipse and line tests share
// SampleSolid, while sprite against sprite uses PlacedPixelSolid. The tables are shared by all
// callers and have no locking.
std::vector<std::pair<std::string, CSprite>>& Sprites() {
    static std::vector<std::pair<std::string, CSprite>> sprites;
    return sprites;
}

// A function-local static is built on the first call, so records can be added even while other
// globals are still being initialised.
std::vector<std::pair<std::string, CBackground>>& Backgrounds() {
    static std::vector<std::pair<std::string, CBackground>> backgrounds;
    return backgrounds;
}

// Linear, case-sensitive search. With duplicate names the lowest index wins, and -1 means not
// found or a null name.
template <typename T>
int32_t FindName(const std::vector<std::pair<std::string, T>>& table, const char* name) {
    if (name == nullptr) return -1;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].first == name) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace assets_null_detail

bool Sprite_Exists(int32_t index) { return Sprite_Data(index) != nullptr; }

// The pointer refers to an element inside the vector: adding another sprite may move the storage,
// and clearing the tables destroys it. Keep the index rather than the pointer.
CSprite* Sprite_Data(int32_t index) {
    auto& sprites = assets_null_detail::Sprites();
    if (index < 0 || index >= static_cast<int32_t>(sprites.size())) return nullptr;
    return &sprites[index].second;
}

int32_t Sprite_Find(const char* name) { return assets_null_detail::FindName(assets_null_detail::Sprites(), name); }

bool Background_Exists(int32_t index) { return Background_Data(index) != nullptr; }

CBackground* Background_Data(int32_t index) {
    auto& backgrounds = assets_null_detail::Backgrounds();
    if (index < 0 || index >= static_cast<int32_t>(backgrounds.size())) return nullptr;
    return &backgrounds[index].second;
}

int32_t Background_Find(const char* name) {
    return assets_null_detail::FindName(assets_null_detail::Backgrounds(), name);
}


// Stores a copy of the sprite and returns its index, so the first record gets 0. Names are not
// checked for duplicates; a later one is reachable by index but not through Sprite_Find.
int32_t Sprite_AddRecord(const char* name, const CSprite& sprite) {
    auto& sprites = assets_null_detail::Sprites();
    sprites.emplace_back(name != nullptr ? name : "", sprite);
    return static_cast<int32_t>(sprites.size()) - 1;
}

int32_t Background_AddRecord(const char* name, int32_t width, int32_t height) {
    auto& backgrounds = assets_null_detail::Backgrounds();
    CBackground background;
    background.m_width = width;
    background.m_height = height;
    backgrounds.emplace_back(name != nullptr ? name : "", background);
    return static_cast<int32_t>(backgrounds.size()) - 1;
}

// Ends the life of all records. Numbering starts again at 0, so an index kept from before may
// later name a different record.
void Assets_ClearTables() {
    assets_null_detail::Sprites().clear();
    assets_null_detail::Backgrounds().clear();
}

// ---- Per-pixel collision tests ----

namespace assets_null_detail {

// A float pixel coordinate as an index; values that are not numbers or lie
// far outside any frame become -1 (outside).
int32_t ToIndex(float v, bool floorIt) {
    // Written as a negated range test so that NaN, which fails both comparisons, is caught too.
    // Converting such values to int32_t would be undefined.
    if (!(v > -1.0e9f && v < 1.0e9f)) return -1;
    // The two modes differ below zero: -0.5 becomes -1 (outside) with floor, but 0 (the first
    // column or row) with truncation.
    return static_cast<int32_t>(floorIt ? std::floor(v) : std::trunc(v));
}

// How a frame lies in the room for the point, rectangle, ellipse and line
// tests: room pixels are sampled at their centres.
struct Placement {
    // The members s and c hold the sine and cosine of the negated angle, computed once per query
    // rather than per pixel.
    float x, y, ox, oy, xscale, yscale, s, c;
    bool rotated;
};

Placement MakePlacement(const CSprite& sprite, int32_t x, int32_t y, float xscale, float yscale, float angle) {
    // Degrees to radians, negated because room y grows downwards: at an angle of 90 the sprite's
    // right-hand side points up.
    const float r = angle * -0.017453292f;
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(sprite.m_xOrigin),
            static_cast<float>(sprite.m_yOrigin), xscale, yscale, std::sin(r), std::cos(r),
            std::fabs(angle) >= 0.0001f};
}

// Undoes the placement: take the offset from the sprite's position, rotate back, divide by the
// scale, add the origin. With x = 10, origin 4 and xscale 2, room column 13 has dx = 3.5, so u = 4
// + 1.75 = 5.75 and mask column 5 is tested. A zero scale gives an infinity or NaN, which ToIndex
// turns into -1, so nothing is hit.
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
                      float angle, int32_t i, int32_t j) {
    const float ox = static_cast<float>(sprite.m_xOrigin), oy = static_cast<float>(sprite.m_yOrigin);
    // An unscaled, unrotated sprite needs only integer offsets, so the result is exact and skips
    // the float work.
    if (angle == 0.0f && xscale == 1.0f && yscale == 1.0f) {
        return sprite.MaskSolid(frame, i - x + sprite.m_xOrigin, j - y + sprite.m_yOrigin);
    }
    // A mirrored axis needs a shift of one pixel. With x = 10, origin 4 and xscale -1, room column
    // 9 gives dx = 0 and mask column 4, the origin's own column; without the shift it would give
    // column 5.
    const float dx = static_cast<float>((xscale < 0.0f ? 1 : 0) - x + i);
    const float dy = static_cast<float>((yscale < 0.0f ? 1 : 0) - y + j);
    if (angle == 0.0f) {
        return sprite.MaskSolid(frame, ToIndex(ox + dx * (1.0f / xscale), false),
                                ToIndex(dy * (1.0f / yscale) + oy, false));
    }
    const float r = angle * -0.017453292f;
    const float s = std::sin(r), c = std::cos(r);
    const float u = (dy * s + dx * c) * (1.0f / xscale) + ox;
    const float v = (dy * c - dx * s) * (1.0f / yscale) + oy;
    // The range is tested before truncation, because -0.5 would otherwise become index 0 and count
    // as inside. The negated form also rejects NaN.
    if (!(u >= 0.0f && v >= 0.0f && u < static_cast<float>(sprite.m_width) &&
          v < static_cast<float>(sprite.m_height))) {
        return false;
    }
    return sprite.MaskSolid(frame, ToIndex(u, false), ToIndex(v, false));
}

}  // namespace assets_null_detail

// The final lookup for the collision tests: one byte per pixel, row by row, non-zero meaning
// solid. A sprite without masks is solid across its whole frame.
bool CSprite::MaskSolid(int32_t frame, int32_t u, int32_t v) const {
    if (u < 0 || v < 0 || u >= m_width || v >= m_height) return false;
    if (m_masks.empty()) return true;
    const int32_t count = static_cast<int32_t>(m_masks.size());
    // Frames wrap in both directions: with 3 masks, frame 7 uses mask 1, and frame -1 leaves
    // remainder -1, which becomes mask 2.
    int32_t index = frame % count;
    if (index < 0) index += count;
    const std::vector<uint8_t>& mask = m_masks[index];
    const size_t at = static_cast<size_t>(v) * static_cast<size_t>(m_width) + static_cast<size_t>(u);
    // A mask shorter than width * height counts as empty past its end.
    return at < mask.size() && mask[at] != 0;
}

bool CSprite::PreciseCollisionPoint(int32_t frame, const int32_t* /*box*/, int32_t x, int32_t y, int32_t px,
                                    int32_t py, float xscale, float yscale, float angle) const {
    using namespace assets_null_detail;
    if (m_frameCount < 1) return false;
    // Without masks the answer is true before the point is looked at, so the caller must already
    // have matched the bounding box. The rectangle, ellipse and line tests take the same shortcut.
    if (m_masks.empty()) return true;
    const Placement p = MakePlacement(*this, x, y, xscale, yscale, angle);
    return SampleSolid(*this, frame, p, static_cast<float>(px), static_cast<float>(py));
}

bool CSprite::PreciseCollisionRectangle(int32_t frame, const int32_t* box, int32_t x, int32_t y,
                                        const int32_t* rect, float xscale, float yscale, float angle) const {
    using namespace assets_null_detail;
    if (m_frameCount < 1) return false;
    if (m_masks.empty()) return true;
    const Placement p = MakePlacement(*this, x, y, xscale, yscale, angle);
    // Boxes and rectangles are left, top, right, bottom with inclusive edges. If they do not
    // overlap, the loops run zero times and the answer is false.
    const int32_t l = std::max(box[0], rect[0]), t = std::max(box[1], rect[1]);
    const int32_t r = std::min(box[2], rect[2]), b = std::min(box[3], rect[3]);
    for (int32_t i = l; i <= r; ++i) {
        for (int32_t j = t; j <= b; ++j) {
            if (SampleSolid(*this, frame, p, static_cast<float>(i), static_cast<float>(j))) return true;
        }
    }
    return false;
}

bool CSprite::PreciseCollisionEllipse(int32_t frame, const int32_t* box, int32_t x, int32_t y,
                                      const int32_t* rect, float xscale, float yscale, float angle) const {
    using namespace assets_null_detail;
    if (m_frameCount < 1) return false;
    if (m_masks.empty()) return true;
    const Placement p = MakePlacement(*this, x, y, xscale, yscale, angle);
    // Centre and radii use integer halves: a rectangle from 0 to 5 has centre 2 and radius 2.
    const float cx = static_cast<float>((rect[0] + rect[2]) / 2), cy = static_cast<float>((rect[1] + rect[3]) / 2);
    // A one-pixel-thin ellipse has a zero radius: take half a pixel instead of
    // dividing by zero.
    const float rx = std::max(0.5f, static_cast<float>((rect[2] - rect[0]) / 2));
    const float ry = std::max(0.5f, static_cast<float>((rect[3] - rect[1]) / 2));
    const bool plain = xscale == 1.0f && yscale == 1.0f && !p.rotated;
    const int32_t l = std::max(box[0], rect[0]), t = std::max(box[1], rect[1]);
    const int32_t r = std::min(box[2], rect[2]), b = std::min(box[3], rect[3]);
    for (int32_t i = l; i <= r; ++i) {
        for (int32_t j = t; j <= b; ++j) {
            const float ex = (static_cast<float>(i) - cx) / rx, ey = (static_cast<float>(j) - cy) / ry;
            const float d = ey * ey + ex * ex;
            if (plain) {
                // Under the default rounding mode this accepts d below 1.5, whereas the scaled or
                // rotated branch stops at 1.0. With both radii 2, the offset (2, 1) gives d = 1.25
                // and is tested only in the plain case.
                if (std::nearbyint(d) < 2.0f && MaskSolid(frame, m_xOrigin + (i - x), (j - y) + m_yOrigin)) {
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
    using namespace assets_null_detail;
    if (m_frameCount < 1) return false;
    if (m_masks.empty()) return true;
    // Axis-aligned lines are one pixel thick rectangles. This also takes the case where both ends
    // coincide, so the slope below never divides by zero.
    if (x1 == x2 || y1 == y2) {
        const int32_t rect[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        return PreciseCollisionRectangle(frame, box, x, y, rect, xscale, yscale, angle);
    }
    const Placement p = MakePlacement(*this, x, y, xscale, yscale, angle);
    // Stepping along the longer axis keeps the slope within -1 to 1, so consecutive samples leave
    // no gaps. Equal lengths walk along x.
    const bool alongY = std::abs(x2 - x1) < std::abs(y2 - y1);
    // Walk the major axis from its lower end, within the box.
    int32_t a0 = alongY ? y1 : x1, b0 = alongY ? x1 : y1, a1 = alongY ? y2 : x2, b1 = alongY ? x2 : y2;
    if (a0 > a1) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const float slope = static_cast<float>(b1 - b0) / static_cast<float>(a1 - a0);
    // Only the walked axis is clipped to the box. Samples that leave the frame on the other axis
    // are rejected by MaskSolid.
    const int32_t from = std::max(alongY ? box[1] : box[0], a0);
    const int32_t to = std::min(alongY ? box[3] : box[2], a1);
    for (int32_t a = from; a <= to; ++a) {
        // Measured from the line's own end a0, not from the clipped start, so clipping does not
        // shift the line. From (0, 0) to (10, 4) the slope is 0.4, and column 5 samples y = 2.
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
    using namespace assets_null_detail;
    if (other == nullptr || m_frameCount < 1 || other->m_frameCount < 1) return false;
    const int32_t l = std::max(box[0], otherBox[0]), t = std::max(box[1], otherBox[1]);
    const int32_t r = std::min(box[2], otherBox[2]), b = std::min(box[3], otherBox[3]);
    // Scans the overlap of both boxes and stops at the first room pixel solid in both sprites.
    // There is no early answer for missing masks here: such a sprite takes part as a solid frame,
    // still placed, scaled and rotated.
    for (int32_t i = l; i <= r; ++i) {
        for (int32_t j = t; j <= b; ++j) {
            if (PlacedPixelSolid(*this, frame, x, y, xscale, yscale, angle, i, j) &&
                PlacedPixelSolid(*other, otherFrame, otherX, otherY, otherXscale, otherYscale, otherAngle, i, j)) {
                return true;
            }
        }
    }
    return false;
}
