// The neighbour pairs of the soft-body particles: every pair closer than one
// particle diameter, found over a grid of diameter-sized cells (particles
// sorted by cell, each cell compared with itself and the four cells after
// it), with the pair's weight (1 touching centres, 0 one diameter apart) and
// the unit normal from the first particle to the second.
#pragma once
#include <box2d/b2_math.h>

#include <cstdint>
#include <vector>

struct PhysicsParticleContact {
    int32_t a, b;     // a < b
    float weight;     // 1 - distance / diameter
    b2Vec2 normal;    // from a to b
};

class PhysicsParticleNeighbours {
public:
    // Finds the pairs among count positions; the result is sorted by (a, b).
    void Find(const b2Vec2* positions, int32_t count, float diameter);
    // The same result by the plain loop below (the bench's reference).
    void FindAllPairs(const b2Vec2* positions, int32_t count, float diameter) {
        FindByAllPairs(positions, count, diameter, &m_contacts);
    }
    const std::vector<PhysicsParticleContact>& Contacts() const { return m_contacts; }

    // The same pairs by comparing every particle with every other one: the
    // plain loop the grid is measured against.
    static void FindByAllPairs(const b2Vec2* positions, int32_t count, float diameter,
                               std::vector<PhysicsParticleContact>* out);

private:
    struct Entry {
        uint64_t cell;
        int32_t index;
    };
    std::vector<Entry> m_sorted;
    std::vector<PhysicsParticleContact> m_contacts;
};

// The pair (a, b) when the two positions are closer than the diameter.
bool PhysicsParticle_MakeContact(const b2Vec2* positions, int32_t a, int32_t b, float diameter,
                                 PhysicsParticleContact* out);
