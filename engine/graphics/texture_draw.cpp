// The texture drawing family: each quad is six vertices of the 24-byte
// position-colour-texture layout written straight into the batch.
#include "graphics/texture_draw.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "gamedata/general_info.h"
#include "graphics/camera_views.h"
#include "graphics/draw_settings.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"
#include "graphics/view_area.h"

namespace texture_draw_detail {

// Turns texture ids and page entries into textured quads in the vertex batch. A typical draw looks
// up the texture entry, packs alpha into the top byte of the colour, works out the UVs, places
// four corners with Place and lets Emit write two triangles. The tiled draws write their vertices
// themselves, after bounding the number of tiles. Depth and the corner tagging switch come from
// g_DrawSettings. A false result means the draw was refused, while true can also mean that nothing
// was visible or no vertices could be allocated. The field order here is the memory layout of the
// batch.
struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// The stride of 24 is passed to the allocators as a plain number, so a changed field must stop the
// build here.
static_assert(sizeof(Vertex) == 24, "the 24-byte layout");

// Corners top-left, top-right, bottom-right, bottom-left.
struct Quad {
    float x[4], y[4];
};

// l, t, r and b are offsets from the pivot (x, y), and the angle is in radians. With y growing
// downward, a quarter turn takes the offset (10, 0) to (0, -10), which is counter-clockwise on
// screen. Angles below the threshold skip the trigonometry and leave the edges exactly straight;
// callers without rotation pass angle 0 and threshold 1.
Quad Place(float l, float t, float r, float b, float x, float y, float angle, float threshold) {
    const float dx[4] = {l, r, r, l}, dy[4] = {t, t, b, b};
    Quad q;
    if (std::fabs(angle) >= threshold) {
        const float s = std::sin(angle), c = std::cos(angle);
        for (int k = 0; k < 4; ++k) {
            q.x[k] = x + dx[k] * c + dy[k] * s;
            q.y[k] = y - dx[k] * s + dy[k] * c;
        }
    } else {
        for (int k = 0; k < 4; ++k) {
            q.x[k] = x + dx[k];
            q.y[k] = y + dy[k];
        }
    }
    return q;
}

struct UV {
    float u0, v0, u1, v1;
};

// Corner k of the quad: its UV.
void CornerUV(const UV& uv, int k, float& u, float& v) {
    // Corners 1 and 2 are the right side and 2 and 3 the bottom, so corner 2 takes both far
    // coordinates.
    u = (k == 1 || k == 2) ? uv.u1 : uv.u0;
    v = (k >= 2) ? uv.v1 : uv.v0;
}

// Writes corners in the given order; tags follow the corner (TL 0, TR 1,
// BR 2, BL 3) unless `tags` says otherwise.
void Emit(GPUTexture* texture, const Quad& q, const uint32_t colours[4], const UV& uv, const int order[6],
          bool ids, const int tags[4] = nullptr) {
    auto* v = static_cast<Vertex*>(AllocVertsChained(PR_TRIANGLELIST, texture, 24, 6));
    // When no vertices are available the quad is dropped without a report, and the callers still
    // return true.
    if (v == nullptr) return;
    const float z = g_DrawSettings.depth;
    for (int i = 0; i < 6; ++i) {
        const int k = order[i];
        uint32_t c = colours[k];
        // The tag goes into a local copy, so the caller's colours stay as they were.
        if (ids) c = GR_TextureColourTag(c, tags != nullptr ? tags[k] : k);
        float u, vv;
        CornerUV(uv, k, u, vv);
        v[i] = Vertex{q.x[k], q.y[k], z, c, u, vv};
    }
}

// Splits the quad along the diagonal from top-left to bottom-right. The other two orders split it
// from top-right to bottom-left, which shows when the corner colours differ, as colours are
// interpolated within each triangle.
constexpr int kCommonOrder[6] = {0, 1, 2, 2, 3, 0};
constexpr int kPartOrder[6] = {0, 1, 3, 1, 2, 3};
constexpr int kTiledOrder[6] = {3, 0, 1, 1, 2, 3};
// Indexed by corner: top-left is tagged 1, top-right 2, bottom-right 3 and bottom-left 0, one step
// on from the numbering Emit uses by default.
constexpr int kTiledTags[4] = {1, 2, 3, 0};

// A tiled draw covers its area with at most this many tiles (one-pixel tiles
// over a 1920 x 1080 view with its border still fit). Past it, as for a tile
// under one pixel, nothing is drawn: such a walk would not end within a frame.
constexpr double kMaxTiles = 1 << 21;

// The tiles `size` apart from p0 on that reach `end`, at least 1; an end that
// is not a number counts as past every bound.
double TileCount(double p0, double size, double end) {
    // Rounding up counts a partly covered last tile: from -10 to 100 with size 16 is 6.875, so 7
    // tiles.
    const double n = std::ceil((end - p0) / size);
    // Only a NaN differs from itself. The infinite count makes the caller's limit check fail, so
    // the draw is refused.
    if (n != n) return HUGE_VAL;
    return n < 1 ? 1 : n;
}

void Fill(uint32_t c, uint32_t out[4]) { out[0] = out[1] = out[2] = out[3] = c; }

TextureEntry* EntryOf(const ZoTPageEntry* e) { return e != nullptr ? GR_Texture_Entry(e->tp) : nullptr; }

UV SourceUV(const ZoTPageEntry* e, const TextureEntry* t) {
    // The source size is w and h, while callers size the quad from cropWidth and cropHeight; where
    // the two differ the image is stretched to fit.
    return {e->x * t->uScale, e->y * t->vScale, (e->x + e->w) * t->uScale, (e->y + e->h) * t->vScale};
}

UV WholeUV(const TextureEntry* t) { return {0.0f, 0.0f, t->width * t->uScale, t->height * t->vScale}; }

}  // namespace texture_draw_detail

uint32_t GR_TextureColourTruncating(uint32_t colour, float alpha) {
    float a = alpha * 255.0f;
    // The fraction is cut off, so alpha 0.5 gives 127. Alpha outside 0 to 1 is clamped, and
    // whatever the colour had in its top byte is replaced.
    int32_t A = a > 255.0f ? 255 : a < 0.0f ? 0 : static_cast<int32_t>(a);
    return (colour & 0xFFFFFFu) | static_cast<uint32_t>(A) << 24;
}

uint32_t GR_TextureColourRounding(uint32_t colour, float alpha) {
    float a = alpha * 255.0f;
    // Clamping comes before the rounding, so the result stays within one byte. Alpha 0.5 gives 128
    // here, one more than the truncating version.
    a = a > 255.0f ? 255.0f : a < 0.0f ? 0.0f : a;
    return (colour & 0xFFFFFFu) | static_cast<uint32_t>(std::lround(a)) << 24;
}

uint32_t GR_TextureColourTag(uint32_t colour, int32_t tag) {
    // The two low bits of the tag replace bit 0 and bit 16 of the colour, the lowest bits of two
    // colour channels, so the tint shifts by at most one step in each. 0xFFFFFFFF with tag 2
    // becomes 0xFFFFFFFE.
    return (colour & ~0x10001u) | ((tag & 1) ? 1u : 0u) | ((tag & 2) ? 0x10000u : 0u);
}

bool GR_Texture_DrawSimple(int32_t id, float x, float y) {
    using namespace texture_draw_detail;
    TextureEntry* t = GR_Texture_Entry(id);
    if (t == nullptr) return false;
    uint32_t c[4];
    Fill(GR_TextureColourTruncating(0xFFFFFF, GR_GetDrawAlpha()), c);
    Emit(t->texture, Place(0, 0, t->width, t->height, x, y, 0, 1), c, WholeUV(t), kCommonOrder, g_DrawSettings.cornerIds);
    return true;
}

bool GR_Texture_DrawSimpleTPE(ZoTPageEntry* e, float x, float y) {
    using namespace texture_draw_detail;
    TextureEntry* t = EntryOf(e);
    if (t == nullptr) return false;
    // This changes the entry itself, so later draws see the size 1 as well. It keeps a zero extent
    // from collapsing the quad.
    if (e->cropWidth == 0) e->cropWidth = 1;
    if (e->cropHeight == 0) e->cropHeight = 1;
    uint32_t c[4];
    Fill(GR_TextureColourTruncating(0xFFFFFF, GR_GetDrawAlpha()), c);
    // The offsets put the trimmed image where it sat in its untrimmed frame, so (x, y) stays the
    // frame's top-left corner.
    const float l = e->xOffset, tp = e->yOffset;
    Emit(t->texture, Place(l, tp, l + e->cropWidth, tp + e->cropHeight, x, y, 0, 1), c, SourceUV(e, t), kCommonOrder,
         g_DrawSettings.cornerIds);
    return true;
}

bool GR_Texture_DrawPosTPE(ZoTPageEntry* e, uint32_t colour, float x1, float y1, float x2, float y2, float x3,
                           float y3, float x4, float y4, float alpha) {
    using namespace texture_draw_detail;
    TextureEntry* t = EntryOf(e);
    if (t == nullptr) return false;
    uint32_t c[4];
    Fill(GR_TextureColourTruncating(colour, alpha), c);
    // The points are taken in the order top-left, top-right, bottom-right, bottom-left. The
    // entry's trim offsets are not applied, so the image fills exactly this shape.
    const Quad q{{x1, x2, x3, x4}, {y1, y2, y3, y4}};
    Emit(t->texture, q, c, SourceUV(e, t), kCommonOrder, g_DrawSettings.cornerIds);
    return true;
}

bool GR_Texture_DrawStretched(int32_t id, uint32_t colour, float x, float y, float w, float h, float alpha) {
    using namespace texture_draw_detail;
    TextureEntry* t = GR_Texture_Entry(id);
    if (t == nullptr) return false;
    uint32_t c[4];
    Fill(GR_TextureColourTruncating(colour, alpha), c);
    // The whole texture is stretched over w by h, whatever its own size.
    Emit(t->texture, Place(0, 0, w, h, x, y, 0, 1), c, WholeUV(t), kCommonOrder, false);
    return true;
}

bool GR_Texture_DrawExt(int32_t id, uint32_t colour, float xo, float yo, float x, float y, float xs, float ys,
                        float angle, float alpha) {
    using namespace texture_draw_detail;
    TextureEntry* t = GR_Texture_Entry(id);
    if (t == nullptr) return false;
    // An entry without a size is given 8 by 8 for good. With a scale of 0.125 the far UV is 8 x
    // 0.125 = 1, so the full texture is shown.
    if (t->width == 0 || t->height == 0) {
        t->width = t->height = 8;
        t->uScale = t->vScale = 0.125f;
    }
    uint32_t c[4];
    Fill(GR_TextureColourTruncating(colour, alpha), c);
    // Measuring the edges from the origin makes (x, y) the fixed point of both scaling and
    // rotation. A width of 32 with xo 16 and xs 2 runs from -32 to 32.
    Emit(t->texture, Place(-xo * xs, -yo * ys, (t->width - xo) * xs, (t->height - yo) * ys, x, y, angle, 0.001f), c,
         WholeUV(t), kCommonOrder, false);
    return true;
}

bool GR_Texture_DrawExtTPE(ZoTPageEntry* e, uint32_t colour, float xo, float yo, float x, float y, float xs, float ys,
                           float angle, float alpha) {
    using namespace texture_draw_detail;
    TextureEntry* t = EntryOf(e);
    if (t == nullptr) return false;
    if (e->cropWidth == 0) e->cropWidth = 1;
    if (e->cropHeight == 0) e->cropHeight = 1;
    uint32_t c[4];
    Fill(GR_TextureColourTruncating(colour, alpha), c);
    // The origin is counted in the untrimmed frame, so the trim offset is added before scaling.
    // With xOffset 4, xo 10 and xs 2 the left edge is at -12.
    const Quad q = Place((e->xOffset - xo) * xs, (e->yOffset - yo) * ys, (e->xOffset + e->cropWidth - xo) * xs,
                         (e->yOffset + e->cropHeight - yo) * ys, x, y, angle, 0.001f);
    Emit(t->texture, q, c, SourceUV(e, t), kCommonOrder, g_DrawSettings.cornerIds);
    return true;
}

bool GR_Texture_DrawPart(int32_t id, uint32_t colour, float left, float top, float w, float h, float x, float y,
                         float xs, float ys, float angle, float alpha) {
    using namespace texture_draw_detail;
    TextureEntry* t = GR_Texture_Entry(id);
    if (t == nullptr) return false;
    uint32_t c[4];
    Fill(GR_TextureColourTruncating(colour, alpha), c);
    // The part is given in texture pixels and is not clamped, so a part beyond the image yields
    // UVs beyond its edges.
    const UV uv{left * t->uScale, top * t->vScale, (left + w) * t->uScale, (top + h) * t->vScale};
    Emit(t->texture, Place(0, 0, w * xs, h * ys, x, y, angle, 0.001f), c, uv, kCommonOrder, false);
    return true;
}

namespace texture_draw_detail {

// Clips a part of the untrimmed frame to the entry's trimmed image, moving
// the drawing position along the rotated axes by what was cut away.
void ClipPart(const ZoTPageEntry* e, float& left, float& top, float& w, float& h, float& x, float& y, float xs,
              float ys, float angle, float& insideLeft, float& insideTop) {
    const float s = std::sin(angle), c = std::cos(angle);
    // The part starts in the trimmed-away margin. Unrotated, with left 0, xOffset 5, w 20 and xs
    // 2, the draw moves right by 10, w drops to 15 and the part begins at the image's own left
    // edge.
    if (e->xOffset > left) {
        const float d = e->xOffset - left;
        // Truncation moves the position by whole pixels, so a shift of 3.7 becomes 3.
        x += std::trunc(c * xs * d);
        y -= std::trunc(s * ys * d);
        w -= d;
        insideLeft = 0;
    } else {
        // The part starts within the image or past it, so its position is just restated relative
        // to the image: left 12 with xOffset 5 gives 7.
        insideLeft = left - e->xOffset;
    }
    if (e->yOffset > top) {
        const float d = e->yOffset - top;
        x += std::trunc(s * xs * d);
        y += std::trunc(c * ys * d);
        // The height can go negative when the part lies wholly above the image; callers test for
        // that after clipping.
        h -= d;
        insideTop = 0;
    } else {
        insideTop = top - e->yOffset;
    }
}

}  // namespace texture_draw_detail

bool GR_Texture_DrawPartTPE(ZoTPageEntry* e, uint32_t colour, float left, float top, float w, float h, float x,
                            float y, float xs, float ys, float angle, float alpha) {
    using namespace texture_draw_detail;
    TextureEntry* t = EntryOf(e);
    if (t == nullptr) return false;
    float il = 0, it = 0;
    ClipPart(e, left, top, w, h, x, y, xs, ys, angle, il, it);
    // Cuts what reaches past the far edge: from 7 with width 15 in an image 20 wide, 13 remain.
    if (e->cropWidth < il + w) w = e->cropWidth - il;
    if (e->cropHeight < it + h) h = e->cropHeight - it;
    // A part lying fully in the trimmed margin is a finished draw rather than a failure. Going on
    // with a negative size would draw it mirrored.
    if (w <= 0 || h <= 0) return true;
    // Converts crop units into source units. With w 50 and cropWidth 100 the ratio is 0.5, so an
    // inner offset of 20 reads 10 units past e->x.
    const float rx = e->cropWidth != 0 ? static_cast<float>(e->w) / e->cropWidth : 1.0f;
    const float ry = e->cropHeight != 0 ? static_cast<float>(e->h) / e->cropHeight : 1.0f;
    const UV uv{(e->x + il * rx) * t->uScale, (e->y + it * ry) * t->vScale, (e->x + (il + w) * rx) * t->uScale,
                (e->y + (it + h) * ry) * t->vScale};
    uint32_t c[4];
    Fill(GR_TextureColourTruncating(colour, alpha), c);
    Emit(t->texture, Place(0, 0, w * xs, h * ys, x, y, angle, 0.001f), c, uv, kPartOrder, g_DrawSettings.cornerIds);
    return true;
}

bool GR_Texture_DrawGeneral(int32_t id, const uint32_t colours[4], float left, float top, float w, float h, float x,
                            float y, float xs, float ys, float angle, float alpha) {
    using namespace texture_draw_detail;
    TextureEntry* t = GR_Texture_Entry(id);
    if (t == nullptr) return false;
    uint32_t c[4];
    // Each corner keeps its own colour, in the order top-left, top-right, bottom-right,
    // bottom-left, and all four share one alpha.
    for (int k = 0; k < 4; ++k) c[k] = GR_TextureColourTruncating(colours[k], alpha);
    const UV uv{left * t->uScale, top * t->vScale, (left + w) * t->uScale, (top + h) * t->vScale};
    Emit(t->texture, Place(0, 0, w * xs, h * ys, x, y, angle, 0.0001f), c, uv, kCommonOrder, false);
    return true;
}

bool GR_Texture_DrawGeneralTPE(ZoTPageEntry* e, const uint32_t colours[4], float left, float top, float w, float h,
                               float x, float y, float xs, float ys, float angle, float alpha) {
    using namespace texture_draw_detail;
    TextureEntry* t = EntryOf(e);
    if (t == nullptr) return false;
    float il = 0, it = 0;
    ClipPart(e, left, top, w, h, x, y, xs, ys, angle, il, it);
    if (e->cropWidth < w) w = e->cropWidth;
    if (e->cropHeight < h) h = e->cropHeight;
    if (w <= 0 || h <= 0) return true;   // nothing left of the part
    const UV uv{(e->x + il) * t->uScale, (e->y + it) * t->vScale, (e->x + il + w) * t->uScale,
                (e->y + it + h) * t->vScale};
    uint32_t c[4];
    // Alpha is rounded here, while the draw by texture id truncates it, so 0.5 gives 128 against
    // 127.
    for (int k = 0; k < 4; ++k) c[k] = GR_TextureColourRounding(colours[k], alpha);
    Emit(t->texture, Place(0, 0, w * xs, h * ys, x, y, angle, 0.0001f), c, uv, kCommonOrder,
         g_DrawSettings.cornerIds);
    return true;
}

bool GR_Texture_DrawTiled(int32_t id, bool tileX, bool tileY, uint32_t colour, float xo, float yo, float x, float y,
                          float xs, float ys, float vx, float vy, float vw, float vh, float alpha) {
    using namespace texture_draw_detail;
    TextureEntry* t = GR_Texture_Entry(id);
    if (t == nullptr) return false;
    // The scales and the place are a script's: the tile size is held to the
    // int range and the walk is counted in 64 bits, so no size, scale or
    // place overflows it.
    const float twf = t->width * xs, thf = t->height * ys;
    // Written as a negation so that a NaN size is refused along with small and negative ones. The
    // walk below steps by the whole part of the size, which is therefore at least 1.
    if (!(twf >= 1.0f && thf >= 1.0f)) return false;
    auto whole = [](float v) -> int64_t {
        // A NaN fails every comparison and lands here, giving 0. Values outside the 32-bit range
        // are held at its ends, because converting them directly would be undefined.
        if (!(v > -2147483648.0f)) return v != v ? 0 : INT32_MIN;
        return v < 2147483648.0f ? static_cast<int64_t>(v) : INT32_MAX;
    };
    const int64_t tw = whole(twf), th = whole(thf);
    auto start = [](int64_t p0, int64_t size, float view) {
        // Reduces the position to its remainder, then steps until the view edge is reached and
        // goes back one tile. Position 10 with size 16 and view 100 starts at -6, walks to 106 and
        // returns 90, the tile that spans the edge.
        const int64_t m = p0 % size;
        int64_t p = m > 0 ? m - size : m;
        do p += size;
        while (p < view);
        return p - size;
    };
    int64_t x0 = whole(std::round(x)), y0 = whole(std::round(y));
    if (tileX) x0 = start(x0, tw, vx);
    if (tileY) y0 = start(y0, th, vy);
    // The first tile already lies past the right or bottom edge, so there is nothing to draw.
    if (x0 >= vx + vw || y0 >= vy + vh) return true;
    const double columns = tileX ? TileCount(static_cast<double>(x0), static_cast<double>(tw), double{vx} + vw) : 1;
    const double rows = tileY ? TileCount(static_cast<double>(y0), static_cast<double>(th), double{vy} + vh) : 1;
    // Checked before the first allocation, so a refused draw leaves no partial tiling. An infinite
    // count from TileCount fails here as well.
    if (!(columns * rows <= kMaxTiles)) return false;
    const uint32_t c = GR_TextureColourRounding(colour, alpha);
    const float u1 = t->width * t->uScale, v1 = t->height * t->vScale, z = g_DrawSettings.depth;
    // The end tests sit at the bottom of both loops, so at least one tile is drawn and an axis
    // without tiling stops after one pass.
    for (int64_t col = x0;; col += tw) {
        for (int64_t row = y0;; row += th) {
            auto* v = static_cast<Vertex*>(AllocVerts(PR_TRIANGLEFAN, t->texture, 24, 4));
            // Tiles written so far stay in the batch, and the draw still counts as done.
            if (v == nullptr) return true;
            // Tiles advance by the whole size but are drawn at the unrounded one: width 10 at
            // scale 1.25 steps by 12 and draws 12.5, so neighbours overlap by half a pixel.
            const float l = col - xo * xs, tp = row - yo * ys;
            const float r = col + (t->width - xo) * xs, b = row + (t->height - yo) * ys;
            v[0] = Vertex{l, tp, z, c, 0, 0};
            v[1] = Vertex{r, tp, z, c, u1, 0};
            v[2] = Vertex{r, b, z, c, u1, v1};
            v[3] = Vertex{l, b, z, c, 0, v1};
            if (!tileY || row + th >= vy + vh) break;
        }
        if (!tileX || col + tw >= vx + vw) break;
    }
    return true;
}

bool GR_Texture_DrawTiledTPE(ZoTPageEntry* e, bool tileX, bool tileY, uint32_t colour, float xo, float yo, float x,
                             float y, float xs, float ys, float alpha) {
    using namespace texture_draw_detail;
    if (e == nullptr || xs < 0.0001f || ys < 0.0001f) return false;
    TextureEntry* t = EntryOf(e);
    if (t == nullptr) return false;
    // A perspective camera sees past the cull rectangle, which cannot bound
    // the tiling: the entry is drawn once.
    if (g_GeneralInfo.newFormat && Camera_ActiveIsPerspective()) tileX = tileY = false;
    // A single copy takes the ordinary path, which applies the origin and the corner tags.
    if (!tileX && !tileY) return GR_Texture_DrawExtTPE(e, colour, xo, yo, x, y, xs, ys, 0, alpha);
    int32_t cull[4];
    GR_GetViewCullRect(cull);
    // The distance between tiles comes from ow and oh, whereas each quad is sized from cropWidth
    // and cropHeight, so a trimmed image keeps its spacing.
    const float W = e->ow * xs, H = e->oh * ys;
    // Both sizes are divisors below, so zero has to leave here.
    if (W <= 0 || H <= 0) return true;
    // As for a whole texture, a tile under one pixel is refused.
    if ((tileX && W < 1.0f) || (tileY && H < 1.0f)) return false;
    float spanX = W, startX = x, spanY = H, startY = y;
    if (tileX) {
        // Enough tiles to cover the rectangle plus two for the shifted start. A rectangle 100 wide
        // with W 32 gives 131 / 32, cut to 4, plus 2, so 6 tiles. The edges are subtracted in 64
        // bits to avoid overflow.
        spanX = (std::trunc((static_cast<float>(int64_t{cull[2]} - cull[0]) + W - 1) / W) + 2) * W;
        // Starts one tile before the edge, moved by the phase of x. With the edge at 0 and W 32, x
        // 40 starts at -24 and x -40 at -40, as fmod keeps the sign; the two spare tiles cover
        // both cases.
        startX = cull[0] - W + std::fmod(x - cull[0], W);
    }
    if (tileY) {
        spanY = (std::trunc((static_cast<float>(int64_t{cull[3]} - cull[1]) + H - 1) / H) + 2) * H;
        startY = cull[1] - H + std::fmod(y - cull[1], H);
    }
    // An axis without tiling has a span of one tile, so its count is 1.
    const float columnsF = spanX / W, rowsF = spanY / H;
    if (!(columnsF >= 1.0f && rowsF >= 1.0f)) return true;
    // Must come before the integer casts: both counts are at least 1, so a product within the
    // limit keeps each of them in range.
    if (!(double{columnsF} * rowsF <= kMaxTiles)) return false;
    const int32_t columns = static_cast<int32_t>(columnsF), rows = static_cast<int32_t>(rowsF);
    uint32_t c[4];
    Fill(GR_TextureColourTruncating(colour, alpha), c);
    const UV uv = SourceUV(e, t);
    const bool ids = g_DrawSettings.cornerIds;
    const float z = g_DrawSettings.depth;
    int64_t left = 6ll * columns * rows;
    Vertex* v = nullptr;
    int32_t room = 0;
    for (int32_t j = 0; j < rows; ++j)
        for (int32_t i = 0; i < columns; ++i) {
            if (room == 0) {
                // Vertices are requested in blocks as large as the batch allows, and left tracks
                // how many the whole tiling still needs.
                int32_t n = left < GR_MaxBatchVerts() ? static_cast<int32_t>(left) : GR_MaxBatchVerts();
                // Rounds down to whole tiles so that no quad is split between two blocks: 1000
                // vertices become 996, which is 166 tiles.
                if (n >= 7) n -= n % 6;
                v = static_cast<Vertex*>(AllocVerts(PR_TRIANGLELIST, t->texture, 24, n));
                if (v == nullptr) return true;
                room = n / 6;
            }
            // Each position is computed from its index instead of being summed up, so rounding
            // errors do not grow across the tiling.
            const float qx = startX + i * W + e->xOffset * xs, qy = startY + j * H + e->yOffset * ys;
            const Quad q = Place(0, 0, e->cropWidth * xs, e->cropHeight * ys, qx, qy, 0, 1);
            for (int k = 0; k < 6; ++k) {
                const int corner = kTiledOrder[k];
                // Tagging starts from the shared corner colour each time, so tags do not build up
                // from tile to tile.
                const uint32_t col = ids ? GR_TextureColourTag(c[corner], kTiledTags[corner]) : c[corner];
                float u, vv;
                CornerUV(uv, corner, u, vv);
                *v++ = Vertex{q.x[corner], q.y[corner], z, col, u, vv};
            }
            --room;
            // Kept in step with room, so the last block asks for no more vertices than the
            // remaining tiles fill.
            left -= 6;
        }
    return true;
}

void GR_Texture_DrawQuad(GPUTexture* texture, const uint32_t colours[4], float x1, float y1, float x2, float y2,
                         float x3, float y3, float x4, float y4, float uLeft, float vTop, float uRight, float vBottom) {
    using namespace texture_draw_detail;
    const Quad q{{x1, x2, x3, x4}, {y1, y2, y3, y4}};
    // Colours are used as given, so their top byte must already hold the alpha. Corner tags are
    // off, but the depth still comes from the draw settings through Emit.
    Emit(texture, q, colours, UV{uLeft, vTop, uRight, vBottom}, kCommonOrder, false);
}
