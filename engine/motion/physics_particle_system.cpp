// The soft-body particle store and its groups: creation, destruction with
// compaction, group fills, joins and the group readings.
#include "motion/physics_particle_system.h"

#include <box2d/b2_collision.h>

#include <algorithm>
#include <cmath>

namespace physics_particle_detail {

// Point inside a convex polygon given in either winding.
bool InsideConvex(const std::vector<b2Vec2>& points, b2Vec2 p) {
    const size_t n = points.size();
    // Fewer than three points enclose nothing, so the answer is false rather than an accidental
    // match.
    if (n < 3) return false;
    float sign = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const b2Vec2 a = points[i], b = points[(i + 1) % n];
        const float c = b2Cross(b - a, p - a);
        // A zero cross product means p lies on the line through this edge, which decides nothing;
        // the other edges do. For the unit square and p = (0.5, 0) the products are 0, 0.5, 1,
        // 0.5, so a point on the border counts as inside.
        if (c == 0.0f) continue;
        if (sign == 0.0f) sign = c;
        else if ((c > 0.0f) != (sign > 0.0f)) return false;
    }
    return true;
}

}  // namespace physics_particle_detail

using namespace physics_particle_detail;

int32_t CPhysicsParticleSystem::CreateParticle(const PhysicsParticleDef& def) {
    // Tested before the first push_back, so a refused particle leaves the arrays at equal length.
    if (m_maxCount > 0 && Count() >= m_maxCount) return -1;
    m_flags.push_back(def.flags);
    m_position.push_back(def.position);
    m_velocity.push_back(def.velocity);
    m_colour.push_back(def.colour);
    m_userData.push_back(def.userData);
    // A new particle starts without a group and with its own position as rest place; CreateGroup
    // overwrites both entries for the particles it fills in.
    m_groupOf.push_back(-1);
    m_restLocal.push_back(def.position);
    return Count() - 1;
}

// Removal closes the gap in the arrays, so indices above this one drop by one and any index or
// group pointer held by a caller may be stale afterwards.
void CPhysicsParticleSystem::DestroyParticle(int32_t index) {
    if (index < 0 || index >= Count()) return;
    m_flags[static_cast<size_t>(index)] |= kParticleZombie;
    Compact();
}

void CPhysicsParticleSystem::DestroyParticlesInCircle(b2Vec2 centre, float radius) {
    // Marks first and compacts once at the end, so indices stay fixed while the loop runs.
    for (int32_t i = 0; i < Count(); ++i)
        if (b2DistanceSquared(m_position[static_cast<size_t>(i)], centre) <= radius * radius)
            m_flags[static_cast<size_t>(i)] |= kParticleZombie;
    Compact();
}

void CPhysicsParticleSystem::DestroyParticlesInPolygon(const std::vector<b2Vec2>& points) {
    if (!ValidPolygon(points)) return;
    for (int32_t i = 0; i < Count(); ++i)
        if (InsideConvex(points, m_position[static_cast<size_t>(i)])) m_flags[static_cast<size_t>(i)] |= kParticleZombie;
    Compact();
}

bool CPhysicsParticleSystem::ValidPolygon(const std::vector<b2Vec2>& points) {
    const size_t n = points.size();
    if (n < 3 || n > 8) return false;
    float area = 0.0f, sign = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const b2Vec2 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
        // Each point takes its turn as a, so one NaN or infinite coordinate anywhere rejects the
        // polygon.
        if (!a.IsValid()) return false;
        // Sums to twice the signed area: 2 for a counter-clockwise unit square, -2 for a clockwise
        // one, hence the fabs in the final test.
        area += b2Cross(a, b);
        const float turn = b2Cross(b - a, c - b);
        // Three points in a line are allowed; only a turn against the first non-zero one makes the
        // polygon concave.
        if (turn == 0.0f) continue;
        if (sign == 0.0f) sign = turn;
        else if ((turn > 0.0f) != (sign > 0.0f)) return false;
    }
    return std::fabs(area) > b2_epsilon;
}

void CPhysicsParticleSystem::SetParticleFlags(int32_t index, uint32_t flags) {
    // Replaces the whole flag word instead of adding to it. A zombie bit set this way removes
    // nothing until Compact next runs.
    if (index >= 0 && index < Count()) m_flags[static_cast<size_t>(index)] = flags;
}

void CPhysicsParticleSystem::SetCategoryFlags(uintptr_t category, uint32_t flags) {
    for (size_t i = 0; i < m_flags.size(); ++i)
        if (category == 0 || m_userData[i] == category) m_flags[i] = flags;
}

// Entry i of order names the old index that moves to place i; an old index left out is dropped.
// Both removal and joining go through here, so springs and group ranges are renumbered in one
// place.
void CPhysicsParticleSystem::Reorder(const std::vector<int32_t>& order) {
    auto apply = [&order](auto& v) {
        // Reads come from a copy because an order that moves particles backwards and forwards
        // would otherwise read entries already overwritten.
        auto copy = v;
        for (size_t i = 0; i < order.size(); ++i) v[i] = copy[static_cast<size_t>(order[i])];
        v.resize(order.size());
    };
    apply(m_flags);
    apply(m_position);
    apply(m_velocity);
    apply(m_colour);
    apply(m_userData);
    apply(m_groupOf);
    apply(m_restLocal);
    // Springs follow their particles; those of removed particles go.
    if (!m_springs.empty()) {
        // The arrays have already shrunk here, so the old size is taken from the largest index
        // still mentioned. With order {0, 1, 3} and a spring 3-4 it is 5, newIndex becomes {0, 1,
        // -1, 2, -1}, and that spring goes because its end 4 maps to -1.
        size_t oldCount = 0;
        for (const Spring& sp : m_springs) oldCount = std::max(oldCount, static_cast<size_t>(std::max(sp.a, sp.b)) + 1);
        for (int32_t o : order) oldCount = std::max(oldCount, static_cast<size_t>(o) + 1);
        std::vector<int32_t> newIndex(oldCount, -1);
        for (size_t i = 0; i < order.size(); ++i) newIndex[static_cast<size_t>(order[i])] = static_cast<int32_t>(i);
        size_t kept = 0;
        for (const Spring& sp : m_springs) {
            const int32_t a = newIndex[static_cast<size_t>(sp.a)], b = newIndex[static_cast<size_t>(sp.b)];
            if (a < 0 || b < 0) continue;
            // Writing in place works because kept never runs ahead of the spring being read.
            m_springs[kept++] = {a, b, sp.rest, sp.strength};
        }
        m_springs.resize(kept);
    }
    // Groups stay contiguous: each group's first particle and count anew.
    for (auto& g : m_groups)
        if (g) g->count = 0;
    // Runs from the back so that the last write to first is the group's lowest index. This gives a
    // correct range only if order keeps each group's particles together. An emptied group keeps
    // its old first, so count decides whether the range means anything.
    for (size_t i = m_groupOf.size(); i-- > 0;) {
        PhysicsParticleGroup* g = Group(m_groupOf[i]);
        if (g == nullptr) continue;
        g->first = static_cast<int32_t>(i);
        ++g->count;
    }
}

void CPhysicsParticleSystem::Compact() {
    std::vector<int32_t> order;
    order.reserve(m_flags.size());
    bool any = false;
    for (size_t i = 0; i < m_flags.size(); ++i) {
        if (m_flags[i] & kParticleZombie) any = true;
        else order.push_back(static_cast<int32_t>(i));
    }
    // With no zombies nothing is rebuilt, and empty groups are not ended either: a group created
    // without particles stays until a later removal.
    if (!any) return;
    // Must come before the group check below, which relies on the counts Reorder has just renewed.
    Reorder(order);
    // A group that destroys itself ends with its last particle.
    for (auto& g : m_groups)
        if (g && g->count == 0 && g->destroyAutomatically) g.reset();
}

PhysicsParticleGroup* CPhysicsParticleSystem::Group(int32_t slot) const {
    // Also takes the -1 of ungrouped particles, so entries of m_groupOf can be passed in
    // unchecked.
    if (slot < 0 || slot >= static_cast<int32_t>(m_groups.size())) return nullptr;
    return m_groups[static_cast<size_t>(slot)].get();
}

int32_t CPhysicsParticleSystem::FreeSlot() {
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (!m_groups[i]) return static_cast<int32_t>(i);
    const size_t n = m_groups.size();
    const size_t first = n;
    // Grows 0, 1, 3, 6, 10 and so on, always by at least one, so the old size is a valid null
    // slot. The slot is not reserved: the caller has to fill it before asking again.
    m_groups.resize((3 * n + 3) / 2);
    return static_cast<int32_t>(first);
}

int32_t CPhysicsParticleSystem::CreateGroup(const PhysicsParticleGroupDef& def) {
    const PhysicsParticleShape& shape = def.shape;
    // Both refusals come before FreeSlot, so a bad shape changes nothing.
    if (shape.kind == PhysicsParticleShape::kNone) return -1;
    if (shape.kind == PhysicsParticleShape::kPolygon && !ValidPolygon(shape.points)) return -1;
    // The fill area in the group's own frame.
    b2Vec2 lower(0.0f, 0.0f), upper(0.0f, 0.0f);
    if (shape.kind == PhysicsParticleShape::kCircle) {
        lower.Set(-shape.radius, -shape.radius);
        upper.Set(shape.radius, shape.radius);
    } else if (!shape.points.empty()) {
        lower = upper = shape.points[0];
        for (const b2Vec2& p : shape.points) {
            lower = b2Min(lower, p);
            upper = b2Max(upper, p);
        }
    }
    const int32_t slot = FreeSlot();
    auto group = std::make_unique<PhysicsParticleGroup>();
    // CreateParticle appends, so the particles filled below form one unbroken run from here.
    group->first = Count();
    group->groupFlags = def.groupFlags;
    group->strength = def.strength;
    group->destroyAutomatically = def.destroyAutomatically;
    group->userData = def.userData;
    group->transform.Set(def.position, def.angle);
    group->linearVelocity = def.linearVelocity;
    group->angularVelocity = def.angularVelocity;
    m_groups[static_cast<size_t>(slot)] = std::move(group);

    // Three quarters of a diameter apart: packed this closely the particles
    // of a group press on every neighbour, so a liquid starts to flow at once.
    const float stride = kParticleStride * 2.0f * m_radius;
    // The group lives on the heap behind its slot, so this reference holds throughout the fill.
    const b2Transform& xf = m_groups[static_cast<size_t>(slot)]->transform;
    // Keeps the loops finite for a zero, NaN or tiny radius. When the test fails the group still
    // exists, only without particles.
    if (stride > 0.0f && std::isfinite(stride) && (upper.x - lower.x) / stride < 1e5f && (upper.y - lower.y) / stride < 1e5f) {
        // The grid is anchored at the group's origin, not at the shape's corner. With m_radius 1
        // the stride is 1.5; a circle of radius 2 is scanned at -3, -1.5, 0 and 1.5 on both axes
        // and receives five particles, the centre and its four direct neighbours.
        for (float y = std::floor(lower.y / stride) * stride; y <= upper.y; y += stride)
            for (float x = std::floor(lower.x / stride) * stride; x <= upper.x; x += stride) {
                const b2Vec2 local(x, y);
                const bool inside = shape.kind == PhysicsParticleShape::kCircle
                                        ? local.LengthSquared() <= shape.radius * shape.radius
                                        : InsideConvex(shape.points, local);
                if (!inside) continue;
                PhysicsParticleDef p;
                p.flags = def.flags;
                p.position = b2Mul(xf, local);
                // Velocity of a point on a turning body: the spin is taken about the group's
                // origin, not its centre of mass.
                p.velocity = def.linearVelocity + b2Cross(def.angularVelocity, p.position - def.position);
                p.colour = def.colour;
                p.userData = def.userData;
                const int32_t index = CreateParticle(p);
                // Leaves only the current row; later rows fail the same way at their first inside
                // point. The group keeps the particles that fitted and its slot is still returned.
                if (index < 0) break;
                m_groupOf[static_cast<size_t>(index)] = slot;
                m_restLocal[static_cast<size_t>(index)] = local;
                ++m_groups[static_cast<size_t>(slot)]->count;
            }
    }
    // Comes after the fill, since the springs need the final positions and count.
    if (def.flags & (kParticleSpring | kParticleElastic)) MakeSprings(slot);
    return slot;
}

void CPhysicsParticleSystem::MakeSprings(int32_t slot) {
    const PhysicsParticleGroup* g = Group(slot);
    if (g == nullptr || g->count < 2) return;
    // Neighbours on the fill grid: within one and a half diameters, so that
    // the diagonals hold the shape as well.
    PhysicsParticleNeighbours around;
    // With m_radius 1, direct neighbours are 1.5 apart and diagonal ones about 2.12, both within
    // the reach of 3.
    const float reach = 3.0f * m_radius;
    around.Find(m_position.data() + g->first, g->count, reach);
    for (const PhysicsParticleContact& c : around.Contacts()) {
        // The search saw only the group's slice of the array, so its indices count from the
        // group's first particle.
        const int32_t a = g->first + c.a, b = g->first + c.b;
        // The present distance becomes the rest length, so a new group starts without tension.
        m_springs.push_back({a, b, b2Distance(m_position[static_cast<size_t>(a)], m_position[static_cast<size_t>(b)]),
                             g->strength});
    }
}

void CPhysicsParticleSystem::JoinGroups(int32_t a, int32_t b) {
    PhysicsParticleGroup* ga = Group(a);
    PhysicsParticleGroup* gb = Group(b);
    if (ga == nullptr || gb == nullptr || a == b) return;
    // b's particles move to just after a's.
    std::vector<int32_t> order;
    order.reserve(m_flags.size());
    const int32_t end = ga->first + ga->count;
    // With a at 0-1, a loose particle at 2 and b at 3-4, the order becomes 0, 1, 3, 4, 2.
    for (int32_t i = 0; i < Count(); ++i) {
        if (m_groupOf[static_cast<size_t>(i)] == b) continue;
        order.push_back(i);
        if (i == end - 1)
            for (int32_t j = gb->first; j < gb->first + gb->count; ++j) order.push_back(j);
    }
    // Relabelled before Reorder, which recounts groups from m_groupOf and so gives a the combined
    // range. gb is last read on the next line, as the reset after it frees the group.
    for (int32_t j = gb->first; j < gb->first + gb->count; ++j) m_groupOf[static_cast<size_t>(j)] = a;
    ga->groupFlags |= gb->groupFlags;
    m_groups[static_cast<size_t>(b)].reset();
    if (ga->count == 0) {  // an empty group has no place: b's particles go to the end
        order.clear();
        for (int32_t i = 0; i < Count(); ++i)
            if (m_groupOf[static_cast<size_t>(i)] != a) order.push_back(i);
        for (int32_t i = 0; i < Count(); ++i)
            if (m_groupOf[static_cast<size_t>(i)] == a) order.push_back(i);
    }
    Reorder(order);
}

void CPhysicsParticleSystem::DestroyGroup(int32_t slot) {
    PhysicsParticleGroup* g = Group(slot);
    if (g == nullptr) return;
    // The range is read while the group still exists; the reset below frees what g points to.
    for (int32_t i = g->first; i < g->first + g->count; ++i) m_flags[static_cast<size_t>(i)] |= kParticleZombie;
    m_groups[static_cast<size_t>(slot)].reset();
    for (int32_t& owner : m_groupOf)
        if (owner == slot) owner = -1;
    Compact();
}

float CPhysicsParticleSystem::ParticleMass() const {
    const float stride = kParticleStride * 2.0f * m_radius;
    // Each particle stands for one square cell of the fill grid: radius 1 and density 1 give 1.5 *
    // 1.5 = 2.25.
    return m_density * stride * stride;
}

float CPhysicsParticleSystem::GroupMass(int32_t slot) const {
    const PhysicsParticleGroup* g = Group(slot);
    return g != nullptr ? ParticleMass() * static_cast<float>(g->count) : 0.0f;
}

b2Vec2 CPhysicsParticleSystem::GroupCentre(int32_t slot) const {
    const PhysicsParticleGroup* g = Group(slot);
    b2Vec2 sum(0.0f, 0.0f);
    if (g == nullptr || g->count == 0) return sum;
    for (int32_t i = g->first; i < g->first + g->count; ++i) sum += m_position[static_cast<size_t>(i)];
    // All particles weigh the same, so the plain mean is the centre of mass.
    return (1.0f / static_cast<float>(g->count)) * sum;
}

b2Vec2 CPhysicsParticleSystem::GroupLinearVelocity(int32_t slot) const {
    const PhysicsParticleGroup* g = Group(slot);
    b2Vec2 sum(0.0f, 0.0f);
    if (g == nullptr || g->count == 0) return sum;
    // Averages the particles' current velocities; the linearVelocity stored in the group is not
    // consulted.
    for (int32_t i = g->first; i < g->first + g->count; ++i) sum += m_velocity[static_cast<size_t>(i)];
    return (1.0f / static_cast<float>(g->count)) * sum;
}

float CPhysicsParticleSystem::GroupInertia(int32_t slot) const {
    const PhysicsParticleGroup* g = Group(slot);
    if (g == nullptr) return 0.0f;
    const b2Vec2 c = GroupCentre(slot);
    float sum = 0.0f;
    // Particles count as point masses about the group's centre, so a single particle gives zero.
    for (int32_t i = g->first; i < g->first + g->count; ++i) sum += b2DistanceSquared(m_position[static_cast<size_t>(i)], c);
    return ParticleMass() * sum;
}

float CPhysicsParticleSystem::GroupAngularVelocity(int32_t slot) const {
    const PhysicsParticleGroup* g = Group(slot);
    const float inertia = GroupInertia(slot);
    // Zero inertia, as with one particle or all at one spot, has no defined spin and would divide
    // by zero.
    if (g == nullptr || inertia <= 0.0f) return 0.0f;
    const b2Vec2 c = GroupCentre(slot), v = GroupLinearVelocity(slot);
    float sum = 0.0f;
    for (int32_t i = g->first; i < g->first + g->count; ++i)
        sum += b2Cross(m_position[static_cast<size_t>(i)] - c, m_velocity[static_cast<size_t>(i)] - v);
    // Angular momentum over inertia. Particles at (1, 0) and (-1, 0) moving at (0, 1) and (0, -1)
    // give a sum of 2 over squared distances of 2: one radian per second, with the mass cancelling
    // out.
    return ParticleMass() * sum / inertia;
}
