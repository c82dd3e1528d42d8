// The textured shapes of immediate-mode 3-D, built through the primitive
// store with texture repeat on for the duration.
#include <cmath>

#include "graphics/legacy3d.h"
#include "graphics/render_state_setters.h"
#include "graphics/vertex_batch.h"

namespace legacy3d_shapes_detail {

constexpr float kTwoPi = 6.2831853f;
constexpr float kPi = 3.14159265f;

// Flushes and turns texture repeat on; the destructor flushes again and puts
// the repeat setting back.
struct ShapeFrame {
    bool repeat;
    ShapeFrame() : repeat(GR_GetTextureRepeat()) {
        // Vertices already queued must be drawn under the old repeat setting before it changes.
        FlushVerts();
        GR_SetTextureRepeat(true);
    }
    ~ShapeFrame() {
        // The shape's own vertices must go out while repeat is still on. Being in the destructor,
        // this also happens when a shape returns early.
        FlushVerts();
        GR_SetTextureRepeat(repeat);
    }
};

// Three steps are the fewest that enclose an area. At 128 the longest strip has 2 * 129 = 258
// vertices, well within the store, so a shape is never split.
int32_t ClampSteps(int32_t steps) { return steps < 3 ? 3 : (steps > 128 ? 128 : steps); }

// An ellipse around (mx, my) cut into n equal steps. Index n lands on the same point as index 0,
// which is why the loops run to n inclusive: the last step closes the outline.
struct Ring {
    float mx, my, rx, ry;
    int32_t n;
    float Cos(int32_t i) const { return std::cos(static_cast<float>(i) * kTwoPi / static_cast<float>(n)); }
    float Sin(int32_t i) const { return std::sin(static_cast<float>(i) * kTwoPi / static_cast<float>(n)); }
    float X(int32_t i) const { return mx + rx * Cos(i); }
    float Y(int32_t i) const { return my + ry * Sin(i); }
};

Ring RingOf(const Legacy3DBox& b, int32_t steps) {
    return Ring{(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2, (b.x2 - b.x1) / 2, (b.y2 - b.y1) / 2, ClampSteps(steps)};
}

// A fan from the centre, facing +z. All its vertices share one texture coordinate, with the v that
// the cylinder's side has along its top edge.
void TopCap(int32_t texture, const Ring& r, float z, float v) {
    if (!Legacy3D_Begin(6, texture)) return;
    Legacy3D_VertexNormalTexture(r.mx, r.my, z, 0, 0, 1, 0, v);
    for (int32_t i = 0; i <= r.n; ++i) Legacy3D_VertexNormalTexture(r.X(i), r.Y(i), z, 0, 0, 1, 0, v);
    Legacy3D_End();
}

void BottomCap(int32_t texture, const Ring& r, float z) {
    if (!Legacy3D_Begin(6, texture)) return;
    Legacy3D_VertexNormalTexture(r.mx, r.my, z, 0, 0, -1, 0, 0);
    // Walking the ring backwards reverses the winding, so this cap faces down as its normal says.
    for (int32_t i = r.n; i >= 0; --i) Legacy3D_VertexNormalTexture(r.X(i), r.Y(i), z, 0, 0, -1, 0, 0);
    Legacy3D_End();
}

struct Corner {
    float x, y, z, u, v;
};

// Splits a four-cornered face into the triangles 0 1 2 and 2 3 0, so the corners must be given in
// order around the edge. Needs an open triangle list.
void Face(const Corner (&c)[4], float nx, float ny, float nz) {
    const int order[6] = {0, 1, 2, 2, 3, 0};
    for (int k : order) Legacy3D_VertexNormalTexture(c[k].x, c[k].y, c[k].z, nx, ny, nz, c[k].u, c[k].v);
}

}  // namespace legacy3d_shapes_detail

using namespace legacy3d_shapes_detail;

void Legacy3D_DrawCylinder(int32_t texture, const Legacy3DBox& b, bool closed, int32_t steps) {
    ShapeFrame frame;
    Ring r = RingOf(b, steps);
    if (closed) TopCap(texture, r, b.z2, b.v);
    if (Legacy3D_Begin(5, texture)) {
        // The closing pair repeats the first position but has u = h instead of 0, so the texture
        // runs on to the seam rather than jumping back within the last step.
        for (int32_t i = 0; i <= r.n; ++i) {
            float u = b.h * static_cast<float>(i) / static_cast<float>(r.n);
            Legacy3D_VertexNormalTexture(r.X(i), r.Y(i), b.z2, r.Cos(i), r.Sin(i), 0, u, b.v);
            Legacy3D_VertexNormalTexture(r.X(i), r.Y(i), b.z1, r.Cos(i), r.Sin(i), 0, u, 0);
        }
        Legacy3D_End();
    }
    if (closed) BottomCap(texture, r, b.z1);
}

void Legacy3D_DrawCone(int32_t texture, const Legacy3DBox& b, bool closed, int32_t steps) {
    ShapeFrame frame;
    Ring r = RingOf(b, steps);
    if (Legacy3D_Begin(5, texture)) {
        for (int32_t i = 0; i <= r.n; ++i) {
            float u = b.h * static_cast<float>(i) / static_cast<float>(r.n);
            // The tip is repeated for every step so that each copy can carry its own u; its normal
            // points straight up while the base normals point outwards.
            Legacy3D_VertexNormalTexture(r.mx, r.my, b.z2, 0, 0, 1, u, b.v);
            Legacy3D_VertexNormalTexture(r.X(i), r.Y(i), b.z1, r.Cos(i), r.Sin(i), 0, u, 0);
        }
        Legacy3D_End();
    }
    if (closed) BottomCap(texture, r, b.z1);
}

void Legacy3D_DrawEllipsoid(int32_t texture, const Legacy3DBox& b, int32_t steps) {
    ShapeFrame frame;
    Ring r = RingOf(b, steps);
    const float mz = (b.z1 + b.z2) / 2, rz = (b.z2 - b.z1) / 2;
    // Half as many bands as steps, rounded up, since pole to pole is half a turn: 24 steps give 12
    // bands, 3 steps give 2.
    const int32_t bands = (r.n + 1) / 2;
    // Index j runs from the z2 pole (0) to the z1 pole (bands). The normal is that of a unit
    // sphere and is not adjusted for unequal radii.
    auto point = [&](int32_t i, int32_t j) {
        float t = static_cast<float>(j) * kPi / static_cast<float>(bands);
        float st = std::sin(t), ct = std::cos(t);
        float nx = st * r.Cos(i), ny = st * r.Sin(i);
        float u = b.h * static_cast<float>(i) / static_cast<float>(r.n);
        float v = b.v * static_cast<float>(j) / static_cast<float>(bands);
        Legacy3D_VertexNormalTexture(r.mx + r.rx * nx, r.my + r.ry * ny, mz + rz * ct, nx, ny, ct, u, v);
    };
    for (int32_t j = 0; j < bands; ++j) {
        if (!Legacy3D_Begin(5, texture)) return;
        for (int32_t i = 0; i <= r.n; ++i) {
            point(i, j);
            // Neighbouring bands compute their shared edge from the same j, so they meet without a
            // gap.
            point(i, j + 1);
        }
        Legacy3D_End();
    }
}

// Six faces of six vertices each, 36 in one triangle list. Every face has its own corners because
// normals and texture coordinates differ at the shared edges.
void Legacy3D_DrawBlock(int32_t texture, const Legacy3DBox& b) {
    ShapeFrame frame;
    if (!Legacy3D_Begin(4, texture)) return;
    const float h = b.h, v = b.v;
    Face({{b.x1, b.y1, b.z1, 0, 0}, {b.x1, b.y2, b.z1, 0, v}, {b.x2, b.y2, b.z1, h, v}, {b.x2, b.y1, b.z1, h, 0}}, 0, 0, -1);
    Face({{b.x1, b.y1, b.z2, 0, 0}, {b.x2, b.y1, b.z2, h, 0}, {b.x2, b.y2, b.z2, h, v}, {b.x1, b.y2, b.z2, 0, v}}, 0, 0, 1);
    Face({{b.x1, b.y2, b.z1, 0, 0}, {b.x1, b.y2, b.z2, 0, v}, {b.x2, b.y2, b.z2, h, v}, {b.x2, b.y2, b.z1, h, 0}}, 0, 1, 0);
    Face({{b.x2, b.y2, b.z1, 0, 0}, {b.x2, b.y2, b.z2, 0, v}, {b.x2, b.y1, b.z2, h, v}, {b.x2, b.y1, b.z1, h, 0}}, 1, 0, 0);
    Face({{b.x2, b.y1, b.z1, 0, 0}, {b.x2, b.y1, b.z2, 0, v}, {b.x1, b.y1, b.z2, h, v}, {b.x1, b.y1, b.z1, h, 0}}, 0, -1, 0);
    Face({{b.x1, b.y1, b.z1, 0, 0}, {b.x1, b.y1, b.z2, 0, v}, {b.x1, b.y2, b.z2, h, v}, {b.x1, b.y2, b.z1, h, 0}}, -1, 0, 0);
    Legacy3D_End();
}

void Legacy3D_DrawWall(int32_t texture, const Legacy3DBox& b) {
    ShapeFrame frame;
    float dx = b.x2 - b.x1, dy = b.y2 - b.y1, len = std::sqrt(dx * dx + dy * dy);
    // A wall with no horizontal length has no direction to take a normal from, and the division
    // below would be by zero.
    if (len == 0.0f || !Legacy3D_Begin(6, texture)) return;
    // The horizontal direction turned by a quarter: dx = 3, dy = 4 gives length 5 and the normal
    // (0.8, -0.6, 0).
    float nx = dy / len, ny = -dx / len;
    Legacy3D_VertexNormalTexture(b.x1, b.y1, b.z1, nx, ny, 0, 0, 0);
    Legacy3D_VertexNormalTexture(b.x2, b.y2, b.z1, nx, ny, 0, b.h, 0);
    Legacy3D_VertexNormalTexture(b.x2, b.y2, b.z2, nx, ny, 0, b.h, b.v);
    Legacy3D_VertexNormalTexture(b.x1, b.y1, b.z2, nx, ny, 0, 0, b.v);
    Legacy3D_End();
}

void Legacy3D_DrawFloor(int32_t texture, const Legacy3DBox& b) {
    ShapeFrame frame;
    float dx = b.x2 - b.x1, dz = b.z2 - b.z1, len = std::sqrt(dx * dx + dz * dz);
    if (len == 0.0f || !Legacy3D_Begin(6, texture)) return;
    // The floor may slope along x, from z1 at x1 to z2 at x2, but is level along y, so the normal
    // has no y part. A level floor with x2 above x1 gives (0, 0, 1); dx = 4, dz = 3 gives (-0.6,
    // 0, 0.8).
    float nx = -dz / len, nz = dx / len;
    Legacy3D_VertexNormalTexture(b.x1, b.y1, b.z1, nx, 0, nz, 0, 0);
    Legacy3D_VertexNormalTexture(b.x1, b.y2, b.z1, nx, 0, nz, 0, b.v);
    Legacy3D_VertexNormalTexture(b.x2, b.y2, b.z2, nx, 0, nz, b.h, b.v);
    Legacy3D_VertexNormalTexture(b.x2, b.y1, b.z2, nx, 0, nz, b.h, 0);
    Legacy3D_End();
}
