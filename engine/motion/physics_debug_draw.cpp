// Debug drawing of the physics world: the library's debug-draw calls turned
// into lines, triangles and ellipses in room pixels, written into the vertex
// batch; and the outline of one instance's body.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>

#include "graphics/draw_settings.h"
#include "graphics/primitives.h"
#include "graphics/vertex_batch.h"
#include "motion/physics_world.h"

namespace physics_debug_draw_detail {

// Shapes arrive in physics units, are divided by m_pixelToMetre to become pixels, and end as
// untextured vertices in the batch. CPhysicsDebugRender receives the calls the library makes while
// CPhysicsWorld::DrawDebug runs, whereas CPhysicsObject::DrawDebug walks the fixtures of one body
// itself. Both build on the same Line, Triangle, Ellipse and Outline helpers, which add the draw
// alpha and depth at the last moment. When the batch has no room to give, that single primitive is
// left out and drawing goes on.
struct ColourVertex {
    float x, y, z;
    uint32_t colour;
};
static_assert(sizeof(ColourVertex) == 16, "the batch format 16 is 16 bytes");

constexpr int32_t kEllipseSegments = 24;

// Every shape takes the draw alpha and the 2-D depth, as the engine's own
// primitives do.
uint32_t WithAlpha(uint32_t colour) { return GR_ColourWithDrawAlpha(colour); }

void Line(float x1, float y1, float x2, float y2, uint32_t colour) {
    auto* v = static_cast<ColourVertex*>(AllocVerts(PR_LINELIST, nullptr, 16, 2));
    if (v == nullptr) return;
    v[0] = {x1, y1, GR_GetDepth(), WithAlpha(colour)};
    v[1] = {x2, y2, GR_GetDepth(), WithAlpha(colour)};
}

void Triangle(const b2Vec2& a, const b2Vec2& b, const b2Vec2& c, uint32_t colour) {
    auto* v = static_cast<ColourVertex*>(AllocVerts(PR_TRIANGLELIST, nullptr, 16, 3));
    if (v == nullptr) return;
    v[0] = {a.x, a.y, GR_GetDepth(), WithAlpha(colour)};
    v[1] = {b.x, b.y, GR_GetDepth(), WithAlpha(colour)};
    v[2] = {c.x, c.y, GR_GetDepth(), WithAlpha(colour)};
}

// Each step is 15 degrees, so i = 6 lies a quarter turn from the start and i = 24 comes back round
// to it.
b2Vec2 EllipsePoint(const b2Vec2& centre, float radius, int32_t i) {
    const float a = 6.2831853f * static_cast<float>(i) / kEllipseSegments;
    return b2Vec2(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
}

void Ellipse(const b2Vec2& centre, float radius, uint32_t colour, bool filled) {
    for (int32_t i = 0; i < kEllipseSegments; ++i) {
        const b2Vec2 p = EllipsePoint(centre, radius, i), q = EllipsePoint(centre, radius, i + 1);
        // A filled ellipse is a fan of triangles round the centre; an outline uses just the outer
        // edges.
        if (filled) Triangle(centre, p, q, colour);
        else Line(p.x, p.y, q.x, q.y, colour);
    }
}

void Outline(const b2Vec2* points, int32_t count, uint32_t colour) {
    for (int32_t i = 0; i < count; ++i) {
        const b2Vec2& p = points[i];
        // The remainder closes the shape: with 4 points the last edge runs from point 3 back to
        // point 0.
        const b2Vec2& q = points[(i + 1) % count];
        Line(p.x, p.y, q.x, q.y, colour);
    }
}

}  // namespace physics_debug_draw_detail

using namespace physics_debug_draw_detail;

// Packs red into the lowest byte, then green, then blue, leaving the top byte zero. The colour (1,
// 0.5, 0) becomes 0x0080FF.
uint32_t PhysicsColour(const b2Color& colour) {
    auto byte = [](float c) -> uint32_t {
        const float v = c * 256.0f;
        // Written as a negated test so that a NaN also gives 0 and never reaches the integer
        // conversion.
        if (!(v > 0.0f)) return 0;
        // A channel of 1.0 scales to 256, which would not fit in a byte, so it is held at 255.
        return v >= 255.0f ? 255u : static_cast<uint32_t>(v);
    };
    return byte(colour.r) | (byte(colour.g) << 8) | (byte(colour.b) << 16);
}

void CPhysicsDebugRender::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) {
    // Pixels per metre, the inverse of the stored factor: at 0.1 metres per pixel k is 10, and 2.5
    // metres become 25 pixels.
    const float k = 1.0f / m_pWorld->m_pixelToMetre;
    b2Vec2 points[b2_maxPolygonVertices];
    // The local array holds b2_maxPolygonVertices points, so further vertices are cut off rather
    // than written past its end.
    const int32_t n = count < b2_maxPolygonVertices ? count : b2_maxPolygonVertices;
    for (int32_t i = 0; i < n; ++i) points[i] = k * vertices[i];
    Outline(points, n, PhysicsColour(colour));
}

void CPhysicsDebugRender::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) {
    const float k = 1.0f / m_pWorld->m_pixelToMetre;
    const uint32_t c = PhysicsColour(colour);
    // A fan from vertex 0, which relies on the polygon being convex. Four vertices give the
    // triangles (0, 1, 2) and (0, 2, 3); fewer than three give none.
    for (int32_t i = 1; i + 1 < count; ++i) Triangle(k * vertices[0], k * vertices[i], k * vertices[i + 1], c);
}

void CPhysicsDebugRender::DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) {
    const float k = 1.0f / m_pWorld->m_pixelToMetre;
    Ellipse(k * centre, k * radius, PhysicsColour(colour), false);
}

// The axis argument is ignored, so a filled circle does not show its rotation.
void CPhysicsDebugRender::DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2&, const b2Color& colour) {
    const float k = 1.0f / m_pWorld->m_pixelToMetre;
    Ellipse(k * centre, k * radius, PhysicsColour(colour), true);
}

void CPhysicsDebugRender::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) {
    const float k = 1.0f / m_pWorld->m_pixelToMetre;
    Line(p1.x * k, p1.y * k, p2.x * k, p2.y * k, PhysicsColour(colour));
}

void CPhysicsDebugRender::DrawTransform(const b2Transform& xf) {
    const float k = 1.0f / m_pWorld->m_pixelToMetre;
    const b2Vec2 p = k * xf.p;
    // The axes are 0.4 metres long before scaling, so their length in pixels follows the world's
    // scale.
    const b2Vec2 ax = k * (xf.p + 0.4f * xf.q.GetXAxis());
    const b2Vec2 ay = k * (xf.p + 0.4f * xf.q.GetYAxis());
    // With red in the low byte, the x axis is red and the y axis below is blue.
    Line(p.x, p.y, ax.x, ax.y, 0x0000FFu);
    Line(p.x, p.y, ay.x, ay.y, 0xFF0000u);
}

// A point (the library draws contact points this way) as a small square.
void CPhysicsDebugRender::DrawPoint(const b2Vec2& p, float size, const b2Color& colour) {
    const float k = 1.0f / m_pWorld->m_pixelToMetre;
    const b2Vec2 c = k * p;
    // The size is already in pixels and is not scaled by k, so points look equally large in every
    // world.
    const float h = size * 0.5f;
    const uint32_t col = PhysicsColour(colour);
    Triangle(b2Vec2(c.x - h, c.y - h), b2Vec2(c.x + h, c.y - h), b2Vec2(c.x + h, c.y + h), col);
    Triangle(b2Vec2(c.x - h, c.y - h), b2Vec2(c.x + h, c.y + h), b2Vec2(c.x - h, c.y + h), col);
}

// The caller's bits are translated one by one because their values differ from the library's: 12
// asks for centres of mass and bounding boxes. Bits without a line here, such as 16 and 32, are
// ignored.
void CPhysicsWorld::DrawDebug(uint32_t flags) {
    uint32 bits = 0;
    if (flags & 1u) bits |= b2Draw::e_shapeBit;
    if (flags & 2u) bits |= b2Draw::e_jointBit;
    if (flags & 4u) bits |= b2Draw::e_centerOfMassBit;
    if (flags & 8u) bits |= b2Draw::e_aabbBit;
    if (flags & 64u) bits |= b2Draw::e_pairBit;
    m_pDebugRender->SetFlags(bits);
    m_pWorld->DebugDraw();
    // The flags are cleared again, so they hold for this one call only.
    m_pDebugRender->SetFlags(0);
}

// The colour is already packed, unlike the b2Color values above, so it goes to the helpers without
// PhysicsColour. An object without a body draws nothing, and fixtures that are neither polygons
// nor circles are passed over.
void CPhysicsObject::DrawDebug(uint32_t colour) const {
    if (m_pBody == nullptr) return;
    const float k = 1.0f / m_pWorld->m_pixelToMetre;
    const b2Transform& xf = m_pBody->GetTransform();
    for (const b2Fixture* f = m_pBody->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        const b2Shape* shape = f->GetShape();
        if (shape->GetType() == b2Shape::e_polygon) {
            const auto* poly = static_cast<const b2PolygonShape*>(shape);
            b2Vec2 points[b2_maxPolygonVertices];
            // Polygon vertices are relative to the body, so the body's transform is applied first
            // and the result is then scaled to pixels.
            for (int32_t i = 0; i < poly->m_count; ++i) points[i] = k * b2Mul(xf, poly->m_vertices[i]);
            Outline(points, poly->m_count, colour);
        } else if (shape->GetType() == b2Shape::e_circle) {
            Ellipse(k * xf.p, k * shape->m_radius, colour, false);
        }
    }
}
