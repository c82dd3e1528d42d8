// The physics object of an instance: binding fixture definitions into its
// body, the per-body fixture ids, moving and turning the body, and its end.
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_edge_shape.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "motion/motion_instance_hooks.h"
#include "motion/physics_fixture.h"
#include "motion/physics_joint.h"
#include "motion/physics_error.h"
#include "motion/physics_world.h"
#include "script/vm/runtime_error.h"

// Gives an instance its Box2D body and turns bound fixture definitions into library fixtures on
// it. BindFixture creates the body on the first bind or reuses the living one, CreateFixtures
// makes the library fixtures, and AddFixtures files them under the id that FindFixture and
// RemoveFixture take. Each fixture made here owns a heap-allocated filter record through its user
// data, which Box2D knows nothing about, so the record has to be deleted before the fixture goes.
// RefreshFilters rewrites those records when category bits change. Destroying an object runs
// through the world, which unhooks fixtures and joints before the body is freed.
void Physics_FreeFixtureFilters(b2Body* body) {
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        delete Physics_FixtureFilter(f);
        // Cleared so that code running while the body is torn down finds no record instead of a
        // freed one.
        f->GetUserData().pointer = 0;
    }
}

CPhysicsObject::CPhysicsObject(CPhysicsWorld* world, b2Body* body, float offsetX, float offsetY, int32_t category)
    : m_pBody(body), m_pWorld(world), m_offsetX(offsetX), m_offsetY(offsetY), m_category(category) {
    // The previous position starts at the body's own, so the first comparison with it sees no
    // movement.
    m_prevX = body->GetPosition().x;
    m_prevY = body->GetPosition().y;
}

// An object whose body is already gone has nothing left to release, because DestroyBody clears
// m_pBody.
CPhysicsObject::~CPhysicsObject() {
    if (m_pBody != nullptr && m_pWorld != nullptr) m_pWorld->DestroyBody(this);
}

// Ends the body but not the object, which stays in its instance's slot without a body until
// BindFixture replaces it. A second call returns at the null check.
void CPhysicsWorld::DestroyBody(CPhysicsObject* object) {
    b2Body* body = object->m_pBody;
    if (body == nullptr) return;
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) ForgetFixture(f);
    // Joints go first, gear joints before the joints they turn with.
    CPhysicsJoint::DestroyJointsOfBody(body);
    Physics_FreeFixtureFilters(body);
    m_pWorld->DestroyBody(body);
    object->m_pBody = nullptr;
    // Box2D frees the fixtures together with the body, so the pointers stored here are dead by
    // now.
    object->m_fixtures.clear();
}

void PhysicsObject_Delete(CPhysicsObject* physics) { delete physics; }

int32_t CPhysicsObject::AddFixture(b2Fixture* fixture) { return AddFixtures(&fixture, 1); }

// Files the fixtures under one new id. The counter only goes up, so a removed id is not handed out
// again by this object. With the counter at 3, a chain of four edges yields four entries with id
// 3, and the next bind gets 4.
int32_t CPhysicsObject::AddFixtures(b2Fixture* const* fixtures, int32_t count) {
    const int32_t id = m_fixtureCounter++;
    for (int32_t i = 0; i < count; ++i)
        for (b2Fixture* f = m_pBody->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            // Only pointers found in this body's own list are recorded; one from another body is
            // skipped, though the id is still used up.
            if (f != fixtures[i]) continue;
            m_fixtures.emplace_back(id, fixtures[i]);
            break;
        }
    return id;
}

// For a chain this is the first of its edges, since several entries share the id.
b2Fixture* CPhysicsObject::FindFixture(int32_t id) const {
    for (const auto& entry : m_fixtures)
        if (entry.first == id) return entry.second;
    return nullptr;
}

// Every library fixture of the binding goes (a chain binds one edge each).
bool CPhysicsObject::RemoveFixture(int32_t id) {
    if (m_pBody == nullptr) return false;
    bool removed = false;
    for (auto it = m_fixtures.begin(); it != m_fixtures.end();) {
        if (it->first != id) {
            ++it;
            continue;
        }
        b2Fixture* fixture = it->second;
        m_pWorld->ForgetFixture(fixture);
        delete Physics_FixtureFilter(fixture);
        m_pBody->DestroyFixture(fixture);
        // erase returns the following entry, so the loop must not advance the iterator again here.
        it = m_fixtures.erase(it);
        removed = true;
    }
    return removed;
}

void CPhysicsObject::SetPosition(float x, float y) {
    if (m_pBody == nullptr) return;
    // Box2D asserts on a transform that is not finite, so the value is reported and the body stays
    // where it was.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Physics_Assert(L"position.IsValid()");
        return;
    }
    m_pBody->SetTransform(b2Vec2(x, y), m_pBody->GetAngle());
    // SetTransform does not wake a sleeping body; without this it could hang at the new place
    // until something touched it.
    m_pBody->SetAwake(true);
}

// The angle is converted without a change of sign, unlike the image angle in BindFixture, which is
// negated.
void CPhysicsObject::SetRotation(float degrees) {
    if (m_pBody == nullptr) return;
    if (!std::isfinite(degrees)) {
        Physics_Assert(L"b2IsValid(angle)");
        return;
    }
    m_pBody->SetTransform(m_pBody->GetPosition(), degrees * kPhysicsDegToRad);
    m_pBody->SetAwake(true);
}

void CPhysicsObject::SetLinearVelocity(float x, float y) {
    if (m_pBody == nullptr) return;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Physics_Assert(L"v.IsValid()");
        return;
    }
    const bool moving = x != 0.0f || y != 0.0f;
    // Box2D ignores a velocity on a static body, so one that is told to move becomes kinematic. It
    // stays so: after (2, 0) and then (0, 0) it stands still but is still kinematic.
    if (moving && m_pBody->GetType() == b2_staticBody) m_pBody->SetType(b2_kinematicBody);
    if (m_pBody->GetType() != b2_staticBody) m_pBody->SetLinearVelocity(b2Vec2(x, y));
    // The library refuses to wake a static body; that is what waking means for it.
    if (m_pBody->GetType() != b2_staticBody) m_pBody->SetAwake(true);
}

// Unlike SetLinearVelocity, this leaves a static body static and drops a non-finite value without
// a report.
void CPhysicsObject::SetAngularVelocity(float degreesPerSecond) {
    if (m_pBody == nullptr || !std::isfinite(degreesPerSecond)) return;
    if (m_pBody->GetType() != b2_staticBody) {
        m_pBody->SetAngularVelocity(degreesPerSecond * kPhysicsDegToRad);
        m_pBody->SetAwake(true);
    }
}

namespace physics_object_detail {

// The fixture's filter record in the world's current bits for a slot.
void ApplyCategory(const CPhysicsWorld& world, b2Fixture* fixture, int32_t slot) {
    PhysicsFixtureFilter* record = Physics_FixtureFilter(fixture);
    if (record == nullptr) return;
    const PhysicsFixtureFilter next = slot >= 0 ? PhysicsFixtureFilter{world.m_categories[slot].categoryBits,
                                                                       world.m_categories[slot].maskBits}
                                                : PhysicsFixtureFilter{};
    // Refilter makes Box2D reconsider the body's existing contacts, so it is spared when the bits
    // are unchanged.
    if (next.category == record->category && next.mask == record->mask) return;
    *record = next;
    fixture->Refilter();
}

// The library fixtures of one binding, each with its own filter record. A
// chain becomes one two-sided edge per segment: the library's chains collide
// on one side only.
int32_t CreateFixtures(CPhysicsObject* object, b2FixtureDef def, const PhysicsFixtureFilter& bits) {
    std::vector<b2Fixture*> made;
    auto create = [&](const b2Shape* shape) {
        def.shape = shape;
        // A new record for every library fixture, because each one is deleted separately later.
        def.userData.pointer = reinterpret_cast<uintptr_t>(new PhysicsFixtureFilter(bits));
        // CreateFixture clones the shape, so the local edge of the chain loop may go out of scope
        // afterwards.
        made.push_back(object->m_pBody->CreateFixture(&def));
    };
    if (def.shape->GetType() == b2Shape::e_chain) {
        auto* chain = static_cast<const b2ChainShape*>(def.shape);
        for (int32_t i = 0; i < chain->GetChildCount(); ++i) {
            b2EdgeShape edge;
            chain->GetChildEdge(&edge, i);
            // GetChildEdge yields a one-sided edge with neighbour vertices; this drops them. A
            // chain of 5 vertices that is not closed gives 4 such edges.
            edge.SetTwoSided(edge.m_vertex1, edge.m_vertex2);
            edge.m_radius = chain->m_radius;
            create(&edge);
        }
    } else {
        create(def.shape);
    }
    return object->AddFixtures(made.data(), static_cast<int32_t>(made.size()));
}

}  // namespace physics_object_detail

// Masks grow as new categories appear: every body with a category takes its
// slot's current bits.
void CPhysicsWorld::RefreshFilters() {
    for (b2Body* b = m_pWorld->GetBodyList(); b != nullptr; b = b->GetNext()) {
        CInstance* instance = Physics_BodyInstance(b);
        if (instance == nullptr) continue;
        CPhysicsObject* object = *g_MotionInstanceHooks.physicsSlot(instance);
        if (object == nullptr || object->m_category < 0) continue;
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext())
            physics_object_detail::ApplyCategory(*this, f, object->m_category);
    }
}

// Returns the id of the binding, or -1 when the shape cannot be finished, is absent, or the body
// would start at an invalid place.
int32_t CPhysicsWorld::BindFixture(CPhysicsFixture* fixture, CInstance* instance, float offsetX, float offsetY) {
    const MotionInstanceHooks& h = g_MotionInstanceHooks;
    if (!fixture->FinishShape(instance)) return -1;
    if (fixture->m_def.shape == nullptr) {
        const char* name = h.objectName(h.objectIndex(instance));
        VM_Error("No fixture shape data present for %s\n", name != nullptr ? name : "<undefined>");
        return -1;
    }
    const int32_t slot = AssignCollisionCategory(h.objectIndex(instance));
    // Works on a copy, so the density correction below does not reach the caller's definition.
    b2FixtureDef def = fixture->m_def;
    // The library asserts on a negative or non-finite density.
    if (!(def.density >= 0.0f) || !std::isfinite(def.density)) def.density = 0.0f;
    const PhysicsFixtureFilter bits =
        slot >= 0 ? PhysicsFixtureFilter{m_categories[slot].categoryBits, m_categories[slot].maskBits} : PhysicsFixtureFilter{};
    // Density wins over the kinematic flag: 0.5 with the flag set is dynamic, 0 with it is
    // kinematic, 0 without it static.
    const b2BodyType type = def.density > 0.0f ? b2_dynamicBody : fixture->m_kinematic ? b2_kinematicBody : b2_staticBody;

    CPhysicsObject** objectSlot = h.physicsSlot(instance);
    CPhysicsObject* object = *objectSlot;
    if (object != nullptr && object->m_pBody != nullptr) {
        // The type is chosen again only while the body has no fixtures; a weightless fixture added
        // to a dynamic body leaves it dynamic.
        if (object->m_pBody->GetFixtureList() == nullptr) object->m_pBody->SetType(type);
        return physics_object_detail::CreateFixtures(object, def, bits);
    }
    // Either null or an object that lost its body. The slot is emptied too, so the early return
    // below leaves no dangling pointer.
    delete object;
    *objectSlot = nullptr;

    float x, y, direction;
    h.getPosition(instance, &x, &y, &direction);
    const float theta = h.imageAngle(instance) * -kPhysicsDegToRad;
    float ox = offsetX, oy = offsetY;
    if (ox != 0.0f || oy != 0.0f) {
        // The offset turns with the image. With offset (10, 0) and image angle 90, theta is about
        // -1.571 and the turned offset (0, -10), so an instance at (100, 100) puts its body at
        // (100, 110) before scaling.
        const float c = std::cos(theta), s = std::sin(theta);
        ox = c * offsetX - s * offsetY;
        oy = s * offsetX + c * offsetY;
    }
    b2BodyDef bodyDef;
    bodyDef.type = type;
    bodyDef.position.Set((x - ox) * m_pixelToMetre, (y - oy) * m_pixelToMetre);
    bodyDef.angle = theta;
    bodyDef.linearDamping = fixture->m_linearDamping;
    bodyDef.angularDamping = fixture->m_angularDamping;
    bodyDef.allowSleep = true;
    bodyDef.awake = fixture->m_awake;
    bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(instance);
    if (!bodyDef.position.IsValid() || !std::isfinite(bodyDef.angle)) return -1;
    b2Body* body = m_pWorld->CreateBody(&bodyDef);
    object = new CPhysicsObject(this, body, offsetX, offsetY, slot);
    *objectSlot = object;
    const int32_t id = physics_object_detail::CreateFixtures(object, def, bits);
    // Has to follow the store into the slot, because RefreshFilters reaches each object through
    // its instance's slot.
    RefreshFilters();
    return id;
}

// Tests a as if it stood at the given place, in the body's own units and radians, against b where
// it is. Neither body moves, and filter records and sensor flags play no part.
bool CPhysicsWorld::TestOverlap(CInstance* a, CInstance* b, float x, float y, float angle) const {
    CPhysicsObject* oa = *g_MotionInstanceHooks.physicsSlot(a);
    CPhysicsObject* ob = *g_MotionInstanceHooks.physicsSlot(b);
    if (oa == nullptr || ob == nullptr || oa->m_pBody == nullptr || ob->m_pBody == nullptr) return false;
    const b2Transform at(b2Vec2(x, y), b2Rot(angle));
    const b2Transform& bt = ob->m_pBody->GetTransform();
    for (b2Fixture* fa = oa->m_pBody->GetFixtureList(); fa != nullptr; fa = fa->GetNext()) {
        const b2Shape* sa = fa->GetShape();
        for (b2Fixture* fb = ob->m_pBody->GetFixtureList(); fb != nullptr; fb = fb->GetNext()) {
            const b2Shape* sb = fb->GetShape();
            for (int32_t ca = 0; ca < sa->GetChildCount(); ++ca)
                for (int32_t cb = 0; cb < sb->GetChildCount(); ++cb)
                    if (b2TestOverlap(sa, ca, sb, cb, at, bt)) return true;
        }
    }
    return false;
}
