// Gradient colours, frame wrapping, placement matrices and the shape hit test.
#include <cmath>

#include "assets/vector/vector_data.h"

namespace vector_sprite {

// Pure calculations over vector data: gradient ramps are sampled into packed colours, frame
// numbers are wrapped, and 2x3 matrices are composed and applied to test a point against filled
// triangles. GradientPixels asks GradientColourAt for each texel, while PointInShape takes its
// matrix from Placement, which chains three steps through Multiply. Nothing is kept between calls,
// so the functions need no particular order.
uint32_t GradientColourAt(const FillStyle& style, int32_t r) {
    const std::vector<GradientEntry>& e = style.entries;
    if (e.empty()) return 0;
    r = r < 0 ? 0 : (r > 255 ? 255 : r);
    if (static_cast<uint32_t>(r) < e[0].ratio) return e[0].colour;
    for (size_t k = 1; k < e.size(); ++k) {
        // The first entry at or above r ends the segment. With entries at 0 and 255 and r = 128, t
        // is 128 * 256 / 255 = 128, so a channel going from 0 to 255 gives 127.
        if (e[k].ratio < static_cast<uint32_t>(r)) continue;
        const int64_t span = static_cast<int64_t>(e[k].ratio) - static_cast<int64_t>(e[k - 1].ratio);
        // A zero span occurs when the first two entries share the ratio r; t = 0 then picks the
        // earlier colour instead of dividing by zero.
        const int64_t t = span == 0 ? 0 : (static_cast<int64_t>(r) - e[k - 1].ratio) * 256 / span;
        uint32_t out = 0;
        for (int b = 0; b < 4; ++b) {
            const int64_t c0 = (e[k - 1].colour >> (8 * b)) & 0xFF, c1 = (e[k].colour >> (8 * b)) & 0xFF;
            int64_t c = ((c0 * (256 - t)) >> 8) + ((c1 * t) >> 8);
            c = c < 0 ? 0 : (c > 255 ? 255 : c);
            out |= static_cast<uint32_t>(c) << (8 * b);
        }
        return out;
    }
    return e.back().colour;
}

// Any kind other than 0 or 1 gives no pixels and a 0 by 0 size.
std::vector<uint32_t> GradientPixels(const FillStyle& style, int32_t& width, int32_t& height) {
    std::vector<uint32_t> px;
    width = height = 0;
    if (style.kind == 0) {
        width = 256, height = 1;
        for (int i = 0; i < 256; ++i) px.push_back(GradientColourAt(style, i));
    } else if (style.kind == 1) {
        width = height = 64;
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c) {
                // The centre is texel (31, 31) and distance 31 maps to 255. Column 63 of row 31
                // gives 263, which GradientColourAt clamps to the last position.
                const double d = std::sqrt(double((c - 31) * (c - 31) + (r - 31) * (r - 31)));
                px.push_back(GradientColourAt(style, static_cast<int32_t>(d * 255.0 / 31.0)));
            }
    }
    return px;
}

int32_t WrapFrame(const Timeline& t, int32_t frame) {
    const int32_t n = static_cast<int32_t>(t.frames.size());
    if (n <= 0) return 0;
    // The remainder keeps the sign of the dividend: with 5 frames, frame -1 gives -1 and is lifted
    // to 4.
    int32_t f = frame % n;
    return f < 0 ? f + n : f;
}

// Points are row vectors, so the result applies a first and then b; swapping the arguments changes
// the placement.
Affine Multiply(const Affine& a, const Affine& b) {
    Affine o;
    o.m[0] = a.m[0] * b.m[0] + a.m[1] * b.m[2];
    o.m[1] = a.m[0] * b.m[1] + a.m[1] * b.m[3];
    o.m[2] = a.m[2] * b.m[0] + a.m[3] * b.m[2];
    o.m[3] = a.m[2] * b.m[1] + a.m[3] * b.m[3];
    o.m[4] = a.m[4] * b.m[0] + a.m[5] * b.m[2] + b.m[4];
    o.m[5] = a.m[4] * b.m[1] + a.m[5] * b.m[3] + b.m[5];
    return o;
}

// Only f[0] to f[5] are used. The stored order is by output coordinate, so f[1] goes to m[2] and
// not m[1].
Affine FromStored(const float f[9]) {
    // Stored as x' = x*f0 + y*f1 + f2, y' = x*f3 + y*f4 + f5.
    Affine a;
    a.m[0] = f[0], a.m[2] = f[1], a.m[4] = f[2];
    a.m[1] = f[3], a.m[3] = f[4], a.m[5] = f[5];
    return a;
}

// Scales, then rotates, then moves. The 0.05 turns twips into pixels: at scale 1 and angle 90, the
// point (20, 0) becomes (1, 0), then (0, -1), and then x and y are added.
Affine Placement(float x, float y, float xScale, float yScale, float angle) {
    Affine s;
    s.m[0] = xScale * 0.05f, s.m[3] = yScale * 0.05f;
    const float rad = angle * 3.14159265358979f / 180.0f, c = std::cos(rad), sn = std::sin(rad);
    Affine r;
    r.m[0] = c, r.m[1] = -sn, r.m[2] = sn, r.m[3] = c;
    Affine t;
    t.m[4] = x, t.m[5] = y;
    return Multiply(Multiply(s, r), t);
}

namespace {

// Barycentric weights are divided by the signed area term, so either winding works. Points on an
// edge count as inside, and a triangle without area never hits.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (d == 0) return false;
    const float l1 = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / d;
    const float l2 = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
    const float l3 = 1.0f - l1 - l2;
    return l1 >= 0 && l2 >= 0 && l3 >= 0;
}

}  // namespace

bool PointInShape(const VectorData& v, uint32_t id, float x, float y, float angle, float xScale, float yScale,
                  float px, float py) {
    const Item* item = nullptr;
    for (const Item& it : v.items)
        if (it.id == id) {
            item = &it;
            break;
        }
    if (item == nullptr || item->kind != ITEM_SHAPE) return false;
    const Affine m = Placement(x, y, xScale, yScale, angle);
    const Vec2 p{px, py};
    std::vector<Vec2> moved;
    for (const Subshape& s : item->subshapes)
        for (const Mesh& mesh : s.meshes) {
            // Only side A of a mesh is tested, and only where it has a fill.
            if (mesh.fillA < 0 || mesh.a.tris.empty()) continue;
            moved.resize(mesh.a.verts.size());
            for (size_t i = 0; i < moved.size(); ++i) moved[i] = m.Apply(mesh.a.verts[i]);
            for (size_t t = 0; t + 2 < mesh.a.tris.size(); t += 3)
                if (InTriangle(p, moved[mesh.a.tris[t]], moved[mesh.a.tris[t + 1]], moved[mesh.a.tris[t + 2]]))
                    return true;
        }
    return false;
}

}  // namespace vector_sprite
