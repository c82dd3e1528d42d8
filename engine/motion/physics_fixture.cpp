// Fixture definitions and their table. Every shape is checked here before
// it reaches Box2D, which asserts on degenerate input instead of refusing it.
#include "motion/physics_fixture.h"

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <unordered_map>

#include "motion/motion_instance_hooks.h"
#include "script/vm/runtime_error.h"

namespace physics_fixture_detail {

// Keeps fixture definitions in a table by id and turns the sizes and points given to them into
// Box2D shapes. Each shape setter first drops the old shape, so a refused size leaves the
// definition with no shape at all. Circles, boxes and edges are complete once set. Polygons and
// chains start empty, collect points through AddPoint, and get their vertices only in FinishShape,
// which therefore has to run before the shape is used. The table owns the records, and each record
// owns its shape.
std::unordered_map<uint32_t, CPhysicsFixture*>& Table() {
    static std::unordered_map<uint32_t, CPhysicsFixture*> table(1024);
    return table;
}
uint32_t g_lastId = 0;

bool Finite(float v) { return std::isfinite(v); }

// Twice the signed area; zero for points that all lie on one line.
float DoubleArea(const std::vector<b2Vec2>& p) {
    // The sum is a shoelace formula over the closed outline, so its sign follows the point order
    // and callers take the absolute value. The points (0,0), (1,0), (1,1) add 0 + 1 + 0 and give
    // 1, twice the triangle's 0.5.
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) a += b2Cross(p[i], p[(i + 1) % p.size()]);
    return a;
}

// Points closer than the library welds together count once.
int32_t DistinctPoints(const std::vector<b2Vec2>& p) {
    int32_t n = 0;
    // Half the slop, squared to match b2DistanceSquared. Each point is compared with all earlier
    // ones, even those not counted themselves, so the result may be lower than the number of
    // points the library keeps, but not higher.
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    for (size_t i = 0; i < p.size(); ++i) {
        bool unique = true;
        for (size_t j = 0; j < i && unique; ++j) unique = b2DistanceSquared(p[i], p[j]) >= weld;
        if (unique) ++n;
    }
    return n;
}

const char* InstanceObjectName(CInstance* instance) {
    const MotionInstanceHooks& h = g_MotionInstanceHooks;
    // The name ends up in a %s of a fatal report, which must not receive a null pointer.
    const char* name = h.objectName(h.objectIndex(instance));
    return name != nullptr ? name : "<undefined>";
}

}  // namespace physics_fixture_detail

using namespace physics_fixture_detail;

// The filter starts in category 1 with a full mask and group 0, so categories and masks alone
// decide what collides until SetCollisionGroup is called.
CPhysicsFixture::CPhysicsFixture(uint32_t id) : m_id(id) {
    m_def.friction = 0.2f;
    m_def.restitution = 0.0f;
    m_def.density = 0.0f;
    m_def.isSensor = false;
    m_def.filter.categoryBits = 1;
    m_def.filter.maskBits = 0xFFFF;
    m_def.filter.groupIndex = 0;
}

CPhysicsFixture::~CPhysicsFixture() { ClearShape(); }

// The counter is raised before use, so 0 is not handed out as the first id. The table keeps the
// only owning pointer: free a record through Delete, or its entry would dangle.
CPhysicsFixture* CPhysicsFixture::Create() {
    auto* f = new CPhysicsFixture(++g_lastId);
    Table()[f->m_id] = f;
    return f;
}

CPhysicsFixture* CPhysicsFixture::Find(uint32_t id) {
    auto it = Table().find(id);
    return it != Table().end() ? it->second : nullptr;
}

bool CPhysicsFixture::Delete(uint32_t id) {
    auto it = Table().find(id);
    if (it == Table().end()) return false;
    delete it->second;
    Table().erase(it);
    return true;
}

void CPhysicsFixture::DeleteAll() {
    for (auto& entry : Table()) delete entry.second;
    Table().clear();
}

// Resets the shape, its kind and its points together, because m_def.shape is only a second pointer
// to the object freed here. Friction, density, filter and damping stay as they were set.
void CPhysicsFixture::ClearShape() {
    delete m_pShape;
    m_pShape = nullptr;
    m_def.shape = nullptr;
    m_kind = PHYSICS_SHAPE_NONE;
    m_points.clear();
    m_pointCapacity = 0;
}

// A circle or box that has no extent, or any non-finite size, leaves the
// fixture without a shape: the binding then reports the missing shape.
void CPhysicsFixture::SetCircleShape(float radius) {
    ClearShape();
    // The comparison is negated so that NaN, which fails every comparison, is refused along with
    // zero and negative radii.
    if (!(radius > 0.0f) || !Finite(radius)) return;
    auto* s = new b2CircleShape();
    s->m_radius = radius;
    s->m_p.SetZero();
    m_pShape = s;
    m_def.shape = s;
    m_kind = PHYSICS_SHAPE_CIRCLE;
}

void CPhysicsFixture::SetBoxShape(float halfWidth, float halfHeight) {
    ClearShape();
    if (!(halfWidth > b2_linearSlop) || !(halfHeight > b2_linearSlop) || !Finite(halfWidth) || !Finite(halfHeight)) return;
    auto* s = new b2PolygonShape();
    s->SetAsBox(halfWidth, halfHeight);
    s->m_radius = 0.01f;
    m_pShape = s;
    m_def.shape = s;
    m_kind = PHYSICS_SHAPE_BOX;
}

// The ends must lie more than one slop apart; both sides of the test are squared to avoid a root.
void CPhysicsFixture::SetEdgeShape(float x1, float y1, float x2, float y2) {
    ClearShape();
    const b2Vec2 a(x1, y1), b(x2, y2);
    if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2) ||
        b2DistanceSquared(a, b) <= b2_linearSlop * b2_linearSlop)
        return;
    auto* s = new b2EdgeShape();
    s->SetTwoSided(a, b);
    s->m_radius = 0.01f;
    m_pShape = s;
    m_def.shape = s;
    m_kind = PHYSICS_SHAPE_EDGE;
    m_points = {a, b};
    m_pointCapacity = 2;
}

void CPhysicsFixture::SetPolygonShape() {
    ClearShape();
    auto* s = new b2PolygonShape();
    s->m_radius = 0.01f;
    m_pShape = s;
    m_def.shape = s;
    m_kind = PHYSICS_SHAPE_POLYGON;
    m_pointCapacity = 8;
}

// The loop flag is only stored here; FinishShape reads it to choose between a closed and an open
// chain.
void CPhysicsFixture::SetChainShape(bool loop) {
    ClearShape();
    auto* s = new b2ChainShape();
    s->m_radius = 0.01f;
    m_pShape = s;
    m_def.shape = s;
    m_kind = PHYSICS_SHAPE_CHAIN;
    m_loop = loop;
    m_pointCapacity = 8;
}

// For each edge, every other point must lie on the positive side of the cross product. From (0,0)
// to (1,0), the point (1,1) gives 1 and passes; listed as (0,0), (1,1), (1,0), the first edge
// gives -1 and fails. With y pointing down, the passing order is clockwise on screen. Points on
// the edge's line give 0 and pass, and the small negative limit absorbs rounding.
bool PhysicsFixture_PolygonIsConvexClockwise(const b2Vec2* p, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const int32_t i2 = (i + 1) % n;
        const b2Vec2 e = p[i2] - p[i];
        for (int32_t j = 0; j < n; ++j) {
            if (j == i || j == i2) continue;
            const b2Vec2 d = p[j] - p[i];
            if (e.x * d.y - e.y * d.x <= -0.00001f) return false;
        }
    }
    return true;
}

bool CPhysicsFixture::CheckPolygon() const {
    // Fewer than three points have no turning direction yet, so they pass.
    if (m_points.size() < 3) return true;
    if (PhysicsFixture_PolygonIsConvexClockwise(m_points.data(), static_cast<int32_t>(m_points.size()))) return true;
    VM_Error("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise", static_cast<int32_t>(m_id));
    return false;
}

bool CPhysicsFixture::AddPoint(float x, float y) {
    if (!Finite(x) || !Finite(y)) return false;
    if (m_kind == PHYSICS_SHAPE_CHAIN) {
        // Chains have no upper limit; the capacity figure grows by half when full, 8 to 12 to 18,
        // while the vector manages its own memory.
        if (static_cast<int32_t>(m_points.size()) == m_pointCapacity) m_pointCapacity = m_pointCapacity * 3 / 2;
        m_points.emplace_back(x, y);
        return true;
    }
    if (m_kind != PHYSICS_SHAPE_POLYGON || m_points.size() >= b2_maxPolygonVertices) return false;
    m_points.emplace_back(x, y);
    // The check runs after each added point, so a wrong order is reported at the first point that
    // shows it.
    return CheckPolygon();
}

bool CPhysicsFixture::FinishShape(CInstance* instance) {
    if (m_kind != PHYSICS_SHAPE_POLYGON && m_kind != PHYSICS_SHAPE_CHAIN) return true;
    // An empty polygon or chain, too, would reach the library as a shape without vertices.
    if (m_kind == PHYSICS_SHAPE_POLYGON) {
        // Points on one line, or welded into fewer than three, make no polygon.
        if (m_points.size() < 3 || DistinctPoints(m_points) < 3 || std::fabs(DoubleArea(m_points)) <= 4.0f * b2_epsilon) {
            VM_Error("Too few vertices in polygon shape fixture for %s", InstanceObjectName(instance));
            return false;
        }
        static_cast<b2PolygonShape*>(m_pShape)->Set(m_points.data(), static_cast<int32_t>(m_points.size()));
        m_pShape->m_radius = 0.01f;
        return true;
    }
    // A chain drops points that repeat the one before (the library refuses
    // segments shorter than its slop) and needs two points, three for a loop.
    std::vector<b2Vec2> pts;
    // The comparison is with the last point kept, not the last one listed. With a slop of 0.005,
    // points at 0, 0.004 and 0.008 keep the first and the third.
    for (const b2Vec2& p : m_points)
        if (pts.empty() || b2DistanceSquared(p, pts.back()) > b2_linearSlop * b2_linearSlop) pts.push_back(p);
    // CreateLoop adds the closing segment itself, so a last point that repeats the first would
    // make a segment of no length.
    if (m_loop && pts.size() > 1 && b2DistanceSquared(pts.front(), pts.back()) <= b2_linearSlop * b2_linearSlop)
        pts.pop_back();
    if (pts.size() < (m_loop ? 3u : 2u)) {
        VM_Error("Too few vertices in polygon shape fixture for %s", InstanceObjectName(instance));
        return false;
    }
    auto* chain = static_cast<b2ChainShape*>(m_pShape);
    // CreateLoop and CreateChain require an empty chain, and a fixture bound a second time still
    // holds the vertices of the first build.
    chain->Clear();
    const int32_t n = static_cast<int32_t>(pts.size());
    // An open chain needs a neighbour point beyond each end for smooth collision. Each is the end
    // segment carried straight on: a chain starting (0,0), (1,0) gets (-1,0) before it.
    if (m_loop) chain->CreateLoop(pts.data(), n);
    else chain->CreateChain(pts.data(), n, pts[0] + (pts[0] - pts[1]), pts[n - 1] + (pts[n - 1] - pts[n - 2]));
    chain->m_radius = 0.01f;
    return true;
}
