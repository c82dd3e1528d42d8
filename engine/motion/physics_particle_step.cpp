// The simulation of the soft-body particles, one world sub-step at a time:
// gravity and damping; the neighbour pairs; pressure, viscosity, powder,
// tension, repulsion, springs, elastic shapes and colour mixing over them;
// rigid groups moving as one; integration; and contacts with the world's
// fixtures (found through the broad phase), which push the particles out and
// the dynamic bodies back.
//
// Every behaviour is a change of velocity shared by the two particles of a
// pair (a wall, or a barrier against a particle that is not one, takes none
// of it), scaled so that one step moves a particle at most a fraction of a
// diameter: the step stays stable whatever the strengths' units.
#include <box2d/b2_body.h>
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

namespace physics_particle_step_detail {

bool Fixed(uint32_t flags) { return (flags & kParticleWall) != 0; }

// Shares of a change of velocity between the two particles of a pair: a
// fixed particle takes none, a barrier takes none from a particle that is not
// one (it stands like a wall for the others but moves with its group).
void Shares(uint32_t fa, uint32_t fb, float* sa, float* sb) {
    float ma = Fixed(fa) ? 0.0f : 1.0f, mb = Fixed(fb) ? 0.0f : 1.0f;
    const bool ba = (fa & kParticleBarrier) != 0, bb = (fb & kParticleBarrier) != 0;
    if (ba && !bb) ma = 0.0f;
    if (bb && !ba) mb = 0.0f;
    const float sum = ma + mb;
    *sa = sum > 0.0f ? ma / sum : 0.0f;
    *sb = sum > 0.0f ? mb / sum : 0.0f;
}

}  // namespace physics_particle_step_detail

void CPhysicsParticleSystem::Step(float dt) {
    if (!(dt > 0.0f) || m_flags.empty()) return;
    const size_t n = m_flags.size();
    const b2Vec2 gravity = (dt * m_gravityScale) * m_pWorld->GetGravity();
    for (size_t i = 0; i < n; ++i) {
        if (Fixed(m_flags[i])) {
            m_velocity[i].SetZero();
            continue;
        }
        m_velocity[i] += gravity;
    }
    if (m_neighboursByAllPairs) m_neighbours.FindAllPairs(m_position.data(), static_cast<int32_t>(n), 2.0f * m_radius);
    else m_neighbours.Find(m_position.data(), static_cast<int32_t>(n), 2.0f * m_radius);
    ApplyPairForces(dt);
    ApplySprings(dt);
    ApplyElasticShapes(dt);
    MixColours();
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
    // No particle crosses more than a diameter in one step.
    const float limit = 2.0f * m_radius / dt;
    for (size_t i = 0; i < n; ++i) {
        if (Fixed(m_flags[i])) continue;
        b2Vec2& v = m_velocity[i];
        const float speed = v.Length();
        if (!std::isfinite(speed)) v.SetZero();
        else if (speed > limit) v *= limit / speed;
        m_position[i] += dt * v;
    }
    PushOutOfFixtures();
}

void CPhysicsParticleSystem::ApplyPairForces(float dt) {
    const std::vector<PhysicsParticleContact>& contacts = m_neighbours.Contacts();
    const size_t n = m_flags.size();
    // The speed that crosses a diameter in one step.
    const float critical = 2.0f * m_radius / dt;
    // Weight sums (how crowded each particle is) and weighted normals (which
    // way its open side lies, for the tension at a surface).
    std::vector<float> weight(n, 0.0f);
    std::vector<b2Vec2> facing(n, b2Vec2(0.0f, 0.0f));
    for (const PhysicsParticleContact& c : contacts) {
        weight[static_cast<size_t>(c.a)] += c.weight;
        weight[static_cast<size_t>(c.b)] += c.weight;
        facing[static_cast<size_t>(c.a)] -= c.weight * c.normal;
        facing[static_cast<size_t>(c.b)] += c.weight * c.normal;
    }
    // Pressure grows with the crowding; a powder grain feels none (grains
    // only repel when they overlap, so a heap keeps its slope).
    std::vector<float> pressure(n, 0.0f);
    for (size_t i = 0; i < n; ++i)
        if (!(m_flags[i] & kParticlePowder)) pressure[i] = m_pressureStrength * std::min(weight[i], 5.0f);
    for (const PhysicsParticleContact& c : contacts) {
        const size_t a = static_cast<size_t>(c.a), b = static_cast<size_t>(c.b);
        const uint32_t fa = m_flags[a], fb = m_flags[b];
        float sa, sb;
        Shares(fa, fb, &sa, &sb);
        if (sa == 0.0f && sb == 0.0f) continue;
        const b2Vec2 nrm = c.normal;
        // Change of b's velocity relative to a's, along the normal and across.
        float push = (pressure[a] + pressure[b]) * c.weight * critical;
        const bool powder = ((fa | fb) & kParticlePowder) != 0;
        // Grains repel only when pressed closer than they are packed.
        if (powder) push += m_powderStrength * std::max(0.0f, c.weight - (1.0f - kParticleStride)) * critical;
        if ((fa | fb) & kParticleRepulsive) {
            const bool apart = m_groupOf[a] != m_groupOf[b] || m_groupOf[a] < 0;
            if (apart) push += m_repulsiveStrength * c.weight * critical;
        }
        // A barrier gives way to nothing: the other particle is also kept
        // from moving further in.
        if ((fa ^ fb) & kParticleBarrier) {
            const float closing = b2Dot(m_velocity[b] - m_velocity[a], nrm);
            if (closing < 0.0f) push -= closing;
        }
        const b2Vec2 rel = m_velocity[b] - m_velocity[a];
        // Damping: the pair loses part of its approach along the normal.
        const float closing = b2Dot(rel, nrm);
        if (closing < 0.0f) push -= std::clamp(m_damping, 0.0f, 1.0f) * c.weight * closing;
        b2Vec2 dv = push * nrm;
        if ((fa | fb) & kParticleViscous) dv -= (m_viscousStrength * c.weight) * rel;
        if (powder) {
            // Friction between grains: the sliding across the normal fades.
            const b2Vec2 across = rel - b2Dot(rel, nrm) * nrm;
            dv -= (m_powderFriction * std::min(1.0f, 4.0f * c.weight)) * across;
        }
        if ((fa & fb) & kParticleTensile) {
            // Particles at a surface (sparse, facing open space) pull their
            // neighbours in, so a drop holds together.
            const float sparse = std::max(0.0f, 2.0f - (weight[a] + weight[b])) * 0.5f;
            const float surface = std::fabs(b2Dot(facing[b] - facing[a], nrm));
            dv -= (m_tensileStrength * c.weight * critical * 0.25f * (surface + sparse)) * nrm;
        }
        // Split so that the pair's momentum is kept (unless one is fixed).
        m_velocity[a] -= sa * dv;
        m_velocity[b] += sb * dv;
    }
}

void CPhysicsParticleSystem::ApplySprings(float dt) {
    const float inverse = 1.0f / dt;
    for (const Spring& sp : m_springs) {
        const size_t a = static_cast<size_t>(sp.a), b = static_cast<size_t>(sp.b);
        if (a >= m_flags.size() || b >= m_flags.size()) continue;
        if (!((m_flags[a] | m_flags[b]) & (kParticleSpring | kParticleElastic))) continue;
        float sa, sb;
        Shares(m_flags[a], m_flags[b], &sa, &sb);
        const b2Vec2 d = m_position[b] - m_position[a];
        const float len = d.Length();
        if (len <= 1e-6f) continue;
        // Velocity that would undo the stretch in one step, by the strengths.
        const float k = std::clamp(m_springStrength * sp.strength, 0.0f, 1.0f);
        const b2Vec2 dv = (k * (len - sp.rest) / len * inverse) * d;
        m_velocity[a] += sa * dv;
        m_velocity[b] -= sb * dv;
    }
}

void CPhysicsParticleSystem::ApplyElasticShapes(float dt) {
    const float inverse = 1.0f / dt;
    for (const auto& group : m_groups) {
        const PhysicsParticleGroup* g = group.get();
        if (g == nullptr || g->count < 2) continue;
        bool elastic = false;
        for (int32_t i = g->first; i < g->first + g->count && !elastic; ++i)
            elastic = (m_flags[static_cast<size_t>(i)] & kParticleElastic) != 0;
        if (!elastic) continue;
        // The rest shape turned and moved to fit the particles best.
        b2Vec2 centre(0.0f, 0.0f), restCentre(0.0f, 0.0f);
        for (int32_t i = g->first; i < g->first + g->count; ++i) {
            centre += m_position[static_cast<size_t>(i)];
            restCentre += m_restLocal[static_cast<size_t>(i)];
        }
        const float inv = 1.0f / static_cast<float>(g->count);
        centre *= inv;
        restCentre *= inv;
        float dot = 0.0f, cross = 0.0f;
        for (int32_t i = g->first; i < g->first + g->count; ++i) {
            const b2Vec2 q = m_restLocal[static_cast<size_t>(i)] - restCentre;
            const b2Vec2 p = m_position[static_cast<size_t>(i)] - centre;
            dot += b2Dot(q, p);
            cross += b2Cross(q, p);
        }
        const b2Rot turn(std::atan2(cross, dot));
        const float k = std::clamp(m_elasticStrength * g->strength, 0.0f, 1.0f);
        for (int32_t i = g->first; i < g->first + g->count; ++i) {
            const size_t j = static_cast<size_t>(i);
            if (!(m_flags[j] & kParticleElastic) || Fixed(m_flags[j])) continue;
            const b2Vec2 goal = centre + b2Mul(turn, m_restLocal[j] - restCentre);
            m_velocity[j] += (k * inverse) * (goal - m_position[j]);
        }
    }
}

void CPhysicsParticleSystem::MixColours() {
    const float k = std::clamp(m_colourMixingStrength, 0.0f, 1.0f) * 0.5f;
    if (k <= 0.0f) return;
    for (const PhysicsParticleContact& c : m_neighbours.Contacts()) {
        const size_t a = static_cast<size_t>(c.a), b = static_cast<size_t>(c.b);
        if (!((m_flags[a] & m_flags[b]) & kParticleColourMixing)) continue;
        PhysicsParticleColour& ca = m_colour[a];
        PhysicsParticleColour& cb = m_colour[b];
        // Each channel moves part of the way towards the other's, by the
        // same amount both ways, so the pair's sum stays.
        auto mix = [k](uint8_t& x, uint8_t& y) {
            const int d = static_cast<int>(k * static_cast<float>(static_cast<int>(y) - static_cast<int>(x)));
            x = static_cast<uint8_t>(x + d);
            y = static_cast<uint8_t>(y - d);
        };
        mix(ca.r, cb.r);
        mix(ca.g, cb.g);
        mix(ca.b, cb.b);
        mix(ca.a, cb.a);
    }
}

void CPhysicsParticleSystem::PushOutOfFixtures() {
    const float r = m_radius;
    const float mass = ParticleMass();
    FixtureQuery query;
    for (size_t i = 0; i < m_flags.size(); ++i) {
        if (Fixed(m_flags[i])) continue;
        b2Vec2& p = m_position[i];
        b2AABB box;
        box.lowerBound.Set(p.x - r, p.y - r);
        box.upperBound.Set(p.x + r, p.y + r);
        query.found.clear();
        m_pWorld->QueryAABB(&query, box);
        for (b2Fixture* f : query.found) {
            float depth;
            b2Vec2 normal;
            if (!FixturePush(f, p, r, &depth, &normal)) continue;
            p += depth * normal;
            // The particle keeps only the motion along and away from the
            // surface, relative to the body's own motion there.
            b2Body* body = f->GetBody();
            const b2Vec2 surface = body->GetLinearVelocityFromWorldPoint(p);
            const float into = b2Dot(m_velocity[i] - surface, normal);
            if (into >= 0.0f) continue;
            m_velocity[i] -= into * normal;
            // Grains grip the surface: their sliding along it fades.
            if (m_flags[i] & kParticlePowder) {
                const b2Vec2 rel = m_velocity[i] - surface;
                const b2Vec2 along = rel - b2Dot(rel, normal) * normal;
                m_velocity[i] -= std::clamp(m_powderFriction, 0.0f, 1.0f) * along;
            }
            // The body takes the particle's loss of momentum.
            if (body->GetType() == b2_dynamicBody) body->ApplyLinearImpulse((mass * into) * normal, p, true);
        }
    }
}
