// Soft-body particles of a physics world: our own particle layer (the Box2D
// packaged here has none). A store of particles (flags, position, velocity,
// colour, user data) kept in arrays; groups of particles that lie side by
// side in the store, filled from a circle, box or polygon on a grid three
// quarters of a diameter apart; and a simulation run after each world sub-step
// over the neighbour pairs (particles closer than a diameter): pressure
// between all of them, and what the flags add (viscosity, powder, tension,
// springs, elasticity, colour mixing, walls, barriers, repulsion), rigid
// groups, and contacts with the world's fixtures that push the particles out
// and the bodies back.
#pragma once
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_math.h>
#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "motion/physics_particle_neighbours.h"

class b2World;

// Particle flags as scripts pass them.
enum PhysicsParticleFlag : uint32_t {
    kParticleWater = 0,
    kParticleZombie = 2,
    kParticleWall = 4,
    kParticleSpring = 8,
    kParticleElastic = 16,
    kParticleViscous = 32,
    kParticlePowder = 64,
    kParticleTensile = 128,
    kParticleColourMixing = 256,
    kParticleDestructionListener = 512,
    kParticleBarrier = 1024,
    kParticleStaticPressure = 2048,
    kParticleReactive = 4096,
    kParticleRepulsive = 8192,
};
enum PhysicsParticleGroupFlag : uint32_t {
    kParticleGroupSolid = 1,
    kParticleGroupRigid = 2,
};

// Distance between the particles a group is filled with, in diameters.
constexpr float kParticleStride = 0.75f;

struct PhysicsParticleColour {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct PhysicsParticleDef {
    uint32_t flags = 0;
    b2Vec2 position{0.0f, 0.0f};  // metres
    b2Vec2 velocity{0.0f, 0.0f};
    PhysicsParticleColour colour;
    uintptr_t userData = 0;
};

// The shape a group is filled from (in the group's own frame, metres).
struct PhysicsParticleShape {
    enum Kind { kNone, kCircle, kPolygon } kind = kNone;
    float radius = 0.0f;
    std::vector<b2Vec2> points;  // polygon vertices as given (at most 8)
};

struct PhysicsParticleGroupDef {
    uint32_t flags = 0;
    uint32_t groupFlags = 0;
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 linearVelocity{0.0f, 0.0f};
    float angularVelocity = 0.0f;
    PhysicsParticleColour colour;
    float strength = 1.0f;
    bool destroyAutomatically = true;
    uintptr_t userData = 0;
    PhysicsParticleShape shape;
};

struct PhysicsParticleGroup {
    int32_t first = 0;  // index of its first particle; its particles follow
    int32_t count = 0;
    uint32_t groupFlags = 0;
    float strength = 1.0f;
    bool destroyAutomatically = true;
    uintptr_t userData = 0;
    b2Transform transform;
    // Kept for rigid groups, which move as one.
    b2Vec2 linearVelocity{0.0f, 0.0f};
    float angularVelocity = 0.0f;
};

class CPhysicsParticleSystem {
public:
    explicit CPhysicsParticleSystem(b2World* world) : m_pWorld(world) {}

    // Settings (radius in metres; max count 0 means no limit).
    int32_t m_maxCount = 0;
    float m_radius = 1.0f;
    float m_density = 1.0f;
    float m_damping = 1.0f;   // share of a pair's approach taken away per step (0..1)
    float m_gravityScale = 1.0f;
    // Strengths of the behaviours, as fractions of what one step can undo.
    float m_pressureStrength = 0.05f;
    float m_viscousStrength = 0.25f;
    float m_powderStrength = 0.5f;
    float m_powderFriction = 0.5f;
    float m_tensileStrength = 0.2f;
    float m_springStrength = 0.25f;
    float m_elasticStrength = 0.25f;
    float m_colourMixingStrength = 0.5f;
    float m_repulsiveStrength = 1.0f;

    // The store: one entry per particle in each array.
    std::vector<uint32_t> m_flags;
    std::vector<b2Vec2> m_position;
    std::vector<b2Vec2> m_velocity;
    std::vector<PhysicsParticleColour> m_colour;
    std::vector<uintptr_t> m_userData;
    std::vector<int32_t> m_groupOf;  // group slot, -1 for none
    // Where the particle sat in its group's frame when the group was made:
    // the rest shape elastic groups return to.
    std::vector<b2Vec2> m_restLocal;

    // Springs between neighbours of spring and elastic groups, made with
    // the group at their rest length.
    struct Spring {
        int32_t a, b;
        float rest;
        float strength;
    };
    std::vector<Spring> m_springs;
    // The neighbour pairs of the last step, found over the grid, or by
    // comparing every pair when m_neighboursByAllPairs is set (what the
    // grid is measured against; the steps are otherwise the same).
    PhysicsParticleNeighbours m_neighbours;
    bool m_neighboursByAllPairs = false;

    // Group slots: a script's group index; null slots are free.
    std::vector<std::unique_ptr<PhysicsParticleGroup>> m_groups;
    // The definition the group built-ins fill and the next group uses.
    PhysicsParticleGroupDef m_groupDef;

    int32_t Count() const { return static_cast<int32_t>(m_flags.size()); }
    // The new particle's index, -1 at the maximum count.
    int32_t CreateParticle(const PhysicsParticleDef& def);
    // Indices outside 0..count-1 are ignored.
    void DestroyParticle(int32_t index);
    void DestroyParticlesInCircle(b2Vec2 centre, float radius);
    // A convex polygon of at least 3 points, in either winding.
    void DestroyParticlesInPolygon(const std::vector<b2Vec2>& points);
    void SetParticleFlags(int32_t index, uint32_t flags);
    // Category 0: every particle; else those whose user data is the category.
    void SetCategoryFlags(uintptr_t category, uint32_t flags);

    // True for a convex polygon of 3 to 8 points with an area (what the
    // polygon fills and region deletions accept).
    static bool ValidPolygon(const std::vector<b2Vec2>& points);
    // Fills a group from the definition's shape into the lowest free slot
    // (the slots grow by half when full); the slot, or -1 without a shape.
    int32_t CreateGroup(const PhysicsParticleGroupDef& def);
    PhysicsParticleGroup* Group(int32_t slot) const;
    // Moves b's particles into a (after a's) and frees slot b; nothing when a == b.
    void JoinGroups(int32_t a, int32_t b);
    // Destroys the group's particles and frees its slot.
    void DestroyGroup(int32_t slot);

    float ParticleMass() const;
    float GroupMass(int32_t slot) const;
    float GroupInertia(int32_t slot) const;
    b2Vec2 GroupCentre(int32_t slot) const;
    b2Vec2 GroupLinearVelocity(int32_t slot) const;
    float GroupAngularVelocity(int32_t slot) const;

    // One simulation step of dt seconds.
    void Step(float dt);

private:
    int32_t FreeSlot();
    // Removes the zombie particles, keeping the order, and ends the groups
    // left empty that destroy themselves.
    void Compact();
    // Rebuilds the store in the order given (old indices).
    void Reorder(const std::vector<int32_t>& order);
    void PushOutOfFixtures();
    void ApplyPairForces(float dt);
    void ApplySprings(float dt);
    void ApplyElasticShapes(float dt);
    void MixColours();
    void MakeSprings(int32_t slot);

    b2World* m_pWorld;
};
