// The physics world of a room over Box2D: the world with its contact stack,
// collision categories, debug renderer and sub-stepping; the physics object
// of an instance (its body and bound fixtures). Lengths in the world are
// metres = room pixels × scale; angles are radians, image angles degrees with
// the sign flipped.
#pragma once
#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_draw.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <utility>
#include <vector>

struct CInstance;
class CPhysicsFixture;
class CPhysicsWorld;
class CPhysicsParticleSystem;

constexpr float kPhysicsRadToDeg = 57.295776f;
constexpr float kPhysicsDegToRad = 0.017453292f;
constexpr int32_t kPhysicsCategoryCount = 32;
constexpr int32_t kPhysicsMaxManifolds = 8;

// What our own contact filter reads from every fixture (through its user
// data): 32-bit category and mask bits, which Box2D's 16-bit filter lacks.
// The group index stays in the fixture's own filter.
struct PhysicsFixtureFilter {
    uint32_t category = 0;
    uint32_t mask = 0;
};

struct PhysicsWorldManifold {
    b2Vec2 normal;
    b2Vec2 points[2];
};

// The contacts of one fixture pair gathered during a frame's sub-steps.
struct PhysicsContactEntry {
    int32_t count = 0;
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
    b2Manifold manifolds[kPhysicsMaxManifolds];
    PhysicsWorldManifold worldManifolds[kPhysicsMaxManifolds];
};

struct PhysicsContactStack {
    std::vector<PhysicsContactEntry> entries;
    int32_t count = 0;
    // Open-addressed index from a fixture pair to its entry, so that a frame
    // with thousands of touching pairs finds each pair's entry at once.
    std::vector<int32_t> pairIndex;

    void Push(b2Contact* contact);
    // The last entry, or null when none is left. It stays in place until the
    // next frame's pushes (nothing is pushed while events run).
    PhysicsContactEntry* Pop();
    // Clears the fixture from every pending entry.
    void ForgetFixture(const b2Fixture* fixture);

private:
    int32_t* FindSlot(const b2Fixture* a, const b2Fixture* b);
    void Reindex(size_t slots);
};

class CRunnerContactListener : public b2ContactListener {
public:
    explicit CRunnerContactListener(CPhysicsWorld* world) : m_pWorld(world) {}
    void BeginContact(b2Contact* contact) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

private:
    CPhysicsWorld* m_pWorld;
};

// Decides which fixtures touch: the same non-zero group always (positive) or
// never (negative), else category and mask bits both ways.
class CRunnerContactFilter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
};

class CPhysicsDebugRender : public b2Draw {
public:
    explicit CPhysicsDebugRender(CPhysicsWorld* world) : m_pWorld(world) {}
    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis, const b2Color& colour) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& colour) override;

private:
    CPhysicsWorld* m_pWorld;
};

// Debug-draw colour (components 0..1) as an engine colour, red lowest.
uint32_t PhysicsColour(const b2Color& colour);

struct PhysicsCategory {
    int32_t objectIndex = -1;
    uint32_t categoryBits = 0;
    uint32_t maskBits = 0;
};

// An instance's body and the fixtures bound to it, by per-body id.
class CPhysicsObject {
public:
    CPhysicsObject(CPhysicsWorld* world, b2Body* body, float offsetX, float offsetY, int32_t category);
    ~CPhysicsObject();
    CPhysicsObject(const CPhysicsObject&) = delete;
    CPhysicsObject& operator=(const CPhysicsObject&) = delete;

    b2Body* m_pBody;
    CPhysicsWorld* m_pWorld;
    float m_offsetX, m_offsetY;  // pixels
    float m_prevX = 0.0f, m_prevY = 0.0f;  // previous position, metres
    int32_t m_category;
    int32_t m_fixtureCounter = 0;
    std::vector<std::pair<int32_t, b2Fixture*>> m_fixtures;

    int32_t AddFixture(b2Fixture* fixture);
    // Several library fixtures under one per-body id (a chain's edges).
    int32_t AddFixtures(b2Fixture* const* fixtures, int32_t count);
    b2Fixture* FindFixture(int32_t id) const;
    bool RemoveFixture(int32_t id);
    void SetPosition(float x, float y);
    void SetRotation(float degrees);
    void SetLinearVelocity(float x, float y);
    void SetAngularVelocity(float degreesPerSecond);
    // Outlines of the body's fixtures in the colour given (physics_draw_debug).
    void DrawDebug(uint32_t colour) const;
};

class CPhysicsWorld {
public:
    CPhysicsWorld(int32_t updateSpeed, float scale);
    // A new world with the other's update speed, iterations, scale and gravity.
    explicit CPhysicsWorld(const CPhysicsWorld& other);
    ~CPhysicsWorld();
    CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;

    PhysicsContactStack m_contacts;
    PhysicsContactEntry* m_pCurrentEntry = nullptr;
    b2World* m_pWorld;
    CPhysicsDebugRender* m_pDebugRender;
    CRunnerContactListener* m_pListener;
    CRunnerContactFilter m_filter;
    int32_t m_updateSpeed;
    int32_t m_iterations = 10;
    float m_pixelToMetre;  // scale: metres per pixel
    bool m_paused = false;
    PhysicsCategory m_categories[kPhysicsCategoryCount];
    // The world's soft-body particles, stepped after every sub-step.
    CPhysicsParticleSystem* m_pParticles = nullptr;

    void SetGravity(float x, float y);
    // One frame at `speed` frames per second (sub-steps, sync, events).
    void Step(int32_t speed, bool updatePaths);
    void DispatchCollisions();
    void DrawDebug(uint32_t flags);

    int32_t AssignCollisionCategory(int32_t objectIndex);
    int32_t FindCategoryOwner(int32_t objectIndex, int32_t partnerCount) const;
    int32_t FindCollisionCategory(int32_t objectIndex) const;
    int32_t AddCollisionCategory(int32_t objectIndex);

    // Binds a copy of the fixture definition to the instance; per-body id or -1.
    int32_t BindFixture(CPhysicsFixture* fixture, CInstance* instance, float offsetX, float offsetY);
    // Destroys the body of the physics object, forgetting its fixtures in
    // the contact stack and the entry being reported; the object stays.
    void DestroyBody(CPhysicsObject* object);
    // Forgets one fixture in the contact stack and the current entry.
    void ForgetFixture(const b2Fixture* fixture);
    bool TestOverlap(CInstance* a, CInstance* b, float x, float y, float angle) const;

    // Joint creators (physics_joint_create.cpp): positions in pixels; each
    // wakes both bodies and answers the new joint id, or -1 when the library
    // would refuse the joint.
    int32_t CreateDistanceJoint(b2Body* a, b2Body* b, float x1, float y1, float x2, float y2, bool collide);
    int32_t CreateRopeJoint(b2Body* a, b2Body* b, float x1, float y1, float x2, float y2, float maxLength, bool collide);
    int32_t CreateRevoluteJoint(b2Body* a, b2Body* b, float x, float y, float lower, float upper, bool limit,
                                float maxTorque, float speed, bool motor, bool collide);
    int32_t CreatePrismaticJoint(b2Body* a, b2Body* b, float x, float y, float axisX, float axisY, float lower,
                                 float upper, bool limit, float maxForce, float speed, bool motor, bool collide);
    int32_t CreatePulleyJoint(b2Body* a, b2Body* b, float g1x, float g1y, float g2x, float g2y, float l1x, float l1y,
                              float l2x, float l2y, float ratio, bool collide);
    int32_t CreateWheelJoint(b2Body* a, b2Body* b, float x, float y, float axisX, float axisY, bool motor,
                             float maxTorque, float speed, float frequency, float dampingRatio, bool collide);
    int32_t CreateWeldJoint(b2Body* a, b2Body* b, float x, float y, float referenceAngle, float frequency,
                            float dampingRatio, bool collide);
    int32_t CreateFrictionJoint(b2Body* a, b2Body* b, float x, float y, float maxForce, float maxTorque, bool collide);
    int32_t CreateGearJoint(b2Body* a, b2Body* b, uint32_t joint1, uint32_t joint2, float ratio);
    // Deletes the joint (and the gear joints that use it); false when no joint has the id.
    bool DeleteJoint(uint32_t id);

    int32_t GetCollisionPointCount(CInstance* instance) const;
    bool GetCollisionPoint(CInstance* instance, int32_t index, float* x, float* y) const;
    bool GetCollisionNormal(CInstance* instance, int32_t index, float* x, float* y) const;
    const PhysicsContactEntry* GetCurrentContact(CInstance* instance) const;

private:
    void Init(int32_t updateSpeed, float scale, const b2Vec2& gravity);
    void RefreshFilters();
    void SyncInstances();
    void UpdatePaths();
};

// The filter record of a fixture (made at binding, freed with the fixture).
inline PhysicsFixtureFilter* Physics_FixtureFilter(const b2Fixture* fixture) {
    return reinterpret_cast<PhysicsFixtureFilter*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}
// Frees the filter records of every fixture of the body.
void Physics_FreeFixtureFilters(b2Body* body);

// The instance owning a body (null when the body carries none).
inline CInstance* Physics_BodyInstance(const b2Body* body) {
    return reinterpret_cast<CInstance*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

// A room's physics world: made from room data, its gravity, the copy a
// runtime room takes, and the end.
CPhysicsWorld* PhysicsWorld_Create(int32_t stepsPerSecond, float pixelsToMeters);
void PhysicsWorld_SetGravity(CPhysicsWorld* world, float x, float y);
CPhysicsWorld* PhysicsWorld_Copy(const CPhysicsWorld* world);
void PhysicsWorld_Delete(CPhysicsWorld* world);

// Ends an instance's physics object (its body goes with it).
void PhysicsObject_Delete(CPhysicsObject* physics);
