// Neighbour pairs of the soft-body particles over a grid of cells.
#include "motion/physics_particle_neighbours.h"

#include <algorithm>
#include <cmath>

namespace physics_particle_neighbours_detail {

// Cells are packed row first so that sorting by the key sorts by row, then
// column; the offset keeps negative cells apart from positive ones.
constexpr int64_t kCellOffset = int64_t{1} << 30;

uint64_t CellKey(int64_t x, int64_t y) {
    return static_cast<uint64_t>(y + kCellOffset) << 32 | static_cast<uint64_t>(x + kCellOffset);
}

int64_t CellOf(float v, float inverse) {
    const float c = std::floor(v * inverse);
    // Positions far outside any room (or not numbers) share the edge cells.
    if (!(c > -1e9f)) return -1000000000;
    if (c > 1e9f) return 1000000000;
    return static_cast<int64_t>(c);
}

}  // namespace physics_particle_neighbours_detail

using namespace physics_particle_neighbours_detail;

bool PhysicsParticle_MakeContact(const b2Vec2* positions, int32_t a, int32_t b, float diameter,
                                 PhysicsParticleContact* out) {
    const b2Vec2 d = positions[b] - positions[a];
    const float d2 = d.LengthSquared();
    if (!(d2 < diameter * diameter)) return false;
    const float dist = std::sqrt(d2);
    out->a = std::min(a, b);
    out->b = std::max(a, b);
    out->weight = 1.0f - dist / diameter;
    // Particles on the same spot push apart along a fixed direction.
    b2Vec2 n = dist > 1e-6f * diameter ? (1.0f / dist) * d : b2Vec2(0.0f, -1.0f);
    if (a > b) n = -n;
    out->normal = n;
    return true;
}

void PhysicsParticleNeighbours::Find(const b2Vec2* positions, int32_t count, float diameter) {
    m_contacts.clear();
    m_sorted.resize(static_cast<size_t>(std::max(count, 0)));
    if (count <= 1 || !(diameter > 0.0f)) return;
    const float inverse = 1.0f / diameter;
    for (int32_t i = 0; i < count; ++i) {
        const b2Vec2& p = positions[i];
        m_sorted[static_cast<size_t>(i)] = {CellKey(CellOf(p.x, inverse), CellOf(p.y, inverse)), i};
    }
    std::sort(m_sorted.begin(), m_sorted.end(),
              [](const Entry& l, const Entry& r) { return l.cell != r.cell ? l.cell < r.cell : l.index < r.index; });
    const auto begin = m_sorted.begin(), end = m_sorted.end();
    PhysicsParticleContact c;
    for (auto it = begin; it != end;) {
        // One cell's run [it, runEnd).
        auto runEnd = it;
        while (runEnd != end && runEnd->cell == it->cell) ++runEnd;
        const int64_t cx = static_cast<int64_t>(it->cell & 0xFFFFFFFFu) - kCellOffset;
        const int64_t cy = static_cast<int64_t>(it->cell >> 32) - kCellOffset;
        // Within the cell.
        for (auto p = it; p != runEnd; ++p)
            for (auto q = p + 1; q != runEnd; ++q)
                if (PhysicsParticle_MakeContact(positions, p->index, q->index, diameter, &c)) m_contacts.push_back(c);
        // The cell to the right and the three cells of the next row.
        const int64_t around[4][2] = {{cx + 1, cy}, {cx - 1, cy + 1}, {cx, cy + 1}, {cx + 1, cy + 1}};
        for (const auto& cell : around) {
            const uint64_t key = CellKey(cell[0], cell[1]);
            auto other = std::lower_bound(runEnd, end, key, [](const Entry& e, uint64_t k) { return e.cell < k; });
            for (; other != end && other->cell == key; ++other)
                for (auto p = it; p != runEnd; ++p)
                    if (PhysicsParticle_MakeContact(positions, p->index, other->index, diameter, &c))
                        m_contacts.push_back(c);
        }
        it = runEnd;
    }
    // A fixed order, so that a step does not depend on how the cells fell.
    std::sort(m_contacts.begin(), m_contacts.end(), [](const PhysicsParticleContact& l, const PhysicsParticleContact& r) {
        return l.a != r.a ? l.a < r.a : l.b < r.b;
    });
}

void PhysicsParticleNeighbours::FindByAllPairs(const b2Vec2* positions, int32_t count, float diameter,
                                               std::vector<PhysicsParticleContact>* out) {
    out->clear();
    PhysicsParticleContact c;
    for (int32_t a = 0; a < count; ++a)
        for (int32_t b = a + 1; b < count; ++b)
            if (PhysicsParticle_MakeContact(positions, a, b, diameter, &c)) out->push_back(c);
}
