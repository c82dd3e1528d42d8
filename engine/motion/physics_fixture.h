// Fixture definitions: a shape in metres with its material and body
// settings, kept by id in one runner-wide table and copied into a body at
// each binding. Ids count from 1 and are never reused.
#pragma once
#include <box2d/b2_fixture.h>
#include <box2d/b2_shape.h>

#include <cstdint>
#include <vector>

struct CInstance;

enum PhysicsShapeKind : int32_t {
    PHYSICS_SHAPE_NONE = 0,
    PHYSICS_SHAPE_CIRCLE,
    PHYSICS_SHAPE_BOX,
    PHYSICS_SHAPE_EDGE,
    PHYSICS_SHAPE_POLYGON,
    PHYSICS_SHAPE_CHAIN,
};

class CPhysicsFixture {
public:
    explicit CPhysicsFixture(uint32_t id);
    ~CPhysicsFixture();
    CPhysicsFixture(const CPhysicsFixture&) = delete;
    CPhysicsFixture& operator=(const CPhysicsFixture&) = delete;

    static CPhysicsFixture* Create();
    static CPhysicsFixture* Find(uint32_t id);
    static bool Delete(uint32_t id);
    // Frees every record (program end, tests); the id counter keeps counting.
    static void DeleteAll();

    float m_linearDamping = 0.0f;
    float m_angularDamping = 0.0f;
    bool m_awake = true;
    bool m_kinematic = false;
    bool m_loop = false;
    uint32_t m_id;
    std::vector<b2Vec2> m_points;  // metres
    int32_t m_pointCapacity = 0;
    PhysicsShapeKind m_kind = PHYSICS_SHAPE_NONE;
    b2FixtureDef m_def;  // shape owned through m_pShape

    void SetCircleShape(float radius);
    void SetBoxShape(float halfWidth, float halfHeight);
    void SetEdgeShape(float x1, float y1, float x2, float y2);
    void SetPolygonShape();
    void SetChainShape(bool loop);
    bool AddPoint(float x, float y);
    bool CheckPolygon() const;
    // Builds a polygon or chain from its points before a binding; false (after
    // the fatal report) when the points make no shape the library accepts.
    bool FinishShape(CInstance* instance);
    void SetCollisionGroup(int32_t group) { m_def.filter.groupIndex = static_cast<int16_t>(group); }

private:
    void ClearShape();
    b2Shape* m_pShape = nullptr;
};

// Fatal report of a polygon that is concave or listed anti-clockwise.
bool PhysicsFixture_PolygonIsConvexClockwise(const b2Vec2* points, int32_t count);
