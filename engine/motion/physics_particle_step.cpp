// The minimum simulation of the soft-body particles: gravity, damping,
// rigid groups moving as one, integration, and particles pushed out of the
// world's fixtures (found through the broad phase).
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "motion/physics_particle_system.h"

namespace physics_particle_step_detail {

struct FixtureQuery : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        if (!fixture->IsSensor()) found.push_back(fixture);
        return true;
    }
};

// How far the particle (centre p, radius r) sinks into a segment, and the
// direction out of it.
bool SegmentPush(b2Vec2 a, b2Vec2 b, b2Vec2 p, float r, float* depth, b2Vec2* normal) {
    const b2Vec2 ab = b - a;
    const float len2 = ab.LengthSquared();
    const float t = len2 > 0.0f ? std::clamp(b2Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const b2Vec2 d = p - (a + t * ab);
    const float dist = d.Length();
    if (dist >= r || dist <= b2_epsilon) return false;
    *depth = r - dist;
    *normal = (1.0f / dist) * d;
    return true;
}

// Push-out from one fixture in world space; false when the particle is clear.
bool FixturePush(const b2Fixture* f, b2Vec2 p, float r, float* depth, b2Vec2* normal) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    const b2Shape* shape = f->GetShape();
    switch (shape->GetType()) {
        case b2Shape::e_circle: {
            auto* c = static_cast<const b2CircleShape*>(shape);
            const b2Vec2 d = p - b2Mul(xf, c->m_p);
            const float dist = d.Length(), reach = c->m_radius + r;
            if (dist >= reach) return false;
            *depth = reach - dist;
            *normal = dist > b2_epsilon ? (1.0f / dist) * d : b2Vec2(0.0f, -1.0f);
            return true;
        }
        case b2Shape::e_polygon: {
            auto* poly = static_cast<const b2PolygonShape*>(shape);
            const b2Vec2 local = b2MulT(xf, p);
            // The face the particle is least inside of.
            float best = -FLT_MAX;
            int32_t face = 0;
            for (int32_t i = 0; i < poly->m_count; ++i) {
                const float s = b2Dot(poly->m_normals[i], local - poly->m_vertices[i]);
                if (s > best) {
                    best = s;
                    face = i;
                }
            }
            const float reach = r + poly->m_radius;
            if (best >= reach) return false;
            *depth = reach - best;
            *normal = b2Mul(xf.q, poly->m_normals[face]);
            return true;
        }
        case b2Shape::e_edge: {
            auto* e = static_cast<const b2EdgeShape*>(shape);
            return SegmentPush(b2Mul(xf, e->m_vertex1), b2Mul(xf, e->m_vertex2), p, r, depth, normal);
        }
        case b2Shape::e_chain: {
            auto* chain = static_cast<const b2ChainShape*>(shape);
            bool any = false;
            for (int32_t i = 0; i + 1 < chain->m_count; ++i) {
                float d;
                b2Vec2 n;
                if (SegmentPush(b2Mul(xf, chain->m_vertices[i]), b2Mul(xf, chain->m_vertices[i + 1]), p, r, &d, &n) &&
                    (!any || d > *depth)) {
                    *depth = d;
                    *normal = n;
                    any = true;
                }
            }
            return any;
        }
        default: return false;
    }
}

}  // namespace physics_particle_step_detail

using namespace physics_particle_step_detail;

void CPhysicsParticleSystem::Step(float dt) {
    if (dt <= 0.0f || m_flags.empty()) return;
    const b2Vec2 gravity = (dt * m_gravityScale) * m_pWorld->GetGravity();
    const float keep = std::max(0.0f, 1.0f - m_damping * dt);
    for (size_t i = 0; i < m_flags.size(); ++i) {
        if (m_flags[i] & kParticleWall) {
            m_velocity[i].SetZero();
            continue;
        }
        m_velocity[i] = keep * (m_velocity[i] + gravity);
    }
    // Rigid groups move as one body: the mean motion of their particles.
    for (size_t slot = 0; slot < m_groups.size(); ++slot) {
        PhysicsParticleGroup* g = m_groups[slot].get();
        if (g == nullptr || !(g->groupFlags & kParticleGroupRigid) || g->count == 0) continue;
        const int32_t s = static_cast<int32_t>(slot);
        const b2Vec2 c = GroupCentre(s), v = GroupLinearVelocity(s);
        const float w = GroupAngularVelocity(s);
        for (int32_t i = g->first; i < g->first + g->count; ++i)
            m_velocity[static_cast<size_t>(i)] = v + b2Cross(w, m_position[static_cast<size_t>(i)] - c);
        g->linearVelocity = v;
        g->angularVelocity = w;
        g->transform.Set(g->transform.p + dt * v, g->transform.q.GetAngle() + dt * w);
    }
    for (size_t i = 0; i < m_flags.size(); ++i) m_position[i] += dt * m_velocity[i];
    PushOutOfFixtures();
}

void CPhysicsParticleSystem::PushOutOfFixtures() {
    const float r = m_radius;
    FixtureQuery query;
    for (size_t i = 0; i < m_flags.size(); ++i) {
        if (m_flags[i] & kParticleWall) continue;
        b2Vec2& p = m_position[i];
        b2AABB box;
        box.lowerBound.Set(p.x - r, p.y - r);
        box.upperBound.Set(p.x + r, p.y + r);
        query.found.clear();
        m_pWorld->QueryAABB(&query, box);
        for (const b2Fixture* f : query.found) {
            float depth;
            b2Vec2 normal;
            if (!FixturePush(f, p, r, &depth, &normal)) continue;
            p += depth * normal;
            // The particle keeps only the motion along and away from the surface.
            const float into = b2Dot(m_velocity[i], normal);
            if (into < 0.0f) m_velocity[i] -= into * normal;
        }
    }
}
