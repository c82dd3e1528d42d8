// Contacts: our 32-category contact filter, the listener that gathers the
// contacts of a frame's sub-steps into the contact stack, the collision
// events raised from it after the step, and the queries of the entry being
// reported.
#include <box2d/b2_contact.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/console.h"
#include "motion/motion_instance_hooks.h"
#include "motion/physics_world.h"

bool CRunnerContactFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const b2Filter& fa = a->GetFilterData();
    const b2Filter& fb = b->GetFilterData();
    if (fa.groupIndex == fb.groupIndex && fa.groupIndex != 0) return fa.groupIndex > 0;
    const PhysicsFixtureFilter* ra = Physics_FixtureFilter(a);
    const PhysicsFixtureFilter* rb = Physics_FixtureFilter(b);
    if (ra == nullptr || rb == nullptr) return false;
    return (ra->mask & rb->category) != 0 && (rb->mask & ra->category) != 0;
}

void CRunnerContactListener::BeginContact(b2Contact* contact) {
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) m_pWorld->m_contacts.Push(contact);
}

void CRunnerContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse*) { m_pWorld->m_contacts.Push(contact); }

namespace physics_contacts_detail {

// The same for (a, b) and (b, a).
uint64_t PairHash(const b2Fixture* a, const b2Fixture* b) {
    uint64_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    if (x > y) std::swap(x, y);
    uint64_t h = x * 0x9E3779B97F4A7C15ull ^ (y + 0x632BE59BD9B4E019ull + (x << 6) + (x >> 2));
    h ^= h >> 29;
    return h * 0xBF58476D1CE4E5B9ull;
}

bool SamePair(const PhysicsContactEntry& e, const b2Fixture* a, const b2Fixture* b) {
    return (e.fixtureA == a && e.fixtureB == b) || (e.fixtureA == b && e.fixtureB == a);
}

}  // namespace physics_contacts_detail

void PhysicsContactStack::Reindex(size_t slots) {
    pairIndex.assign(slots, -1);
    for (int32_t i = 0; i < count; ++i) {
        const PhysicsContactEntry& e = entries[static_cast<size_t>(i)];
        *FindSlot(e.fixtureA, e.fixtureB) = i;
    }
}

// The slot holding the pair's entry, or the empty slot where it would go.
int32_t* PhysicsContactStack::FindSlot(const b2Fixture* a, const b2Fixture* b) {
    const size_t mask = pairIndex.size() - 1;
    for (size_t s = physics_contacts_detail::PairHash(a, b) & mask;; s = (s + 1) & mask) {
        int32_t& slot = pairIndex[s];
        if (slot < 0 || physics_contacts_detail::SamePair(entries[static_cast<size_t>(slot)], a, b)) return &slot;
    }
}

void PhysicsContactStack::Push(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    b2WorldManifold wm;
    const b2Manifold* m = contact->GetManifold();
    wm.Initialize(m, fa->GetBody()->GetTransform(), fa->GetShape()->m_radius, fb->GetBody()->GetTransform(),
                  fb->GetShape()->m_radius);
    const PhysicsWorldManifold world{wm.normal, {wm.points[0], wm.points[1]}};
    // The stack is empty between frames: the first push of a frame starts a fresh index.
    if (pairIndex.empty()) Reindex(64);
    else if (count == 0) std::fill(pairIndex.begin(), pairIndex.end(), -1);
    int32_t* slot = FindSlot(fa, fb);
    if (*slot >= 0) {
        PhysicsContactEntry& e = entries[static_cast<size_t>(*slot)];
        if (e.count >= kPhysicsMaxManifolds) {
            if (g_pReleaseConsole != nullptr) g_pReleaseConsole->Output("WARNING: Too many manifolds in collision\n");
            return;
        }
        e.manifolds[e.count] = *m;
        e.worldManifolds[e.count] = world;
        ++e.count;
        return;
    }
    if (count == static_cast<int32_t>(entries.size())) entries.resize(entries.size() + 10);
    *slot = count;
    PhysicsContactEntry& e = entries[static_cast<size_t>(count++)];
    e.count = 1;
    e.fixtureA = fa;
    e.fixtureB = fb;
    e.manifolds[0] = *m;
    e.worldManifolds[0] = world;
    if (static_cast<size_t>(count) * 2 > pairIndex.size()) Reindex(pairIndex.size() * 2);
}

PhysicsContactEntry* PhysicsContactStack::Pop() { return count > 0 ? &entries[static_cast<size_t>(--count)] : nullptr; }

void PhysicsContactStack::ForgetFixture(const b2Fixture* fixture) {
    for (int32_t i = 0; i < count; ++i) {
        PhysicsContactEntry& e = entries[static_cast<size_t>(i)];
        if (e.fixtureA == fixture) e.fixtureA = nullptr;
        if (e.fixtureB == fixture) e.fixtureB = nullptr;
    }
}

void CPhysicsWorld::ForgetFixture(const b2Fixture* fixture) {
    m_contacts.ForgetFixture(fixture);
    if (m_pCurrentEntry == nullptr) return;
    if (m_pCurrentEntry->fixtureA == fixture) m_pCurrentEntry->fixtureA = nullptr;
    if (m_pCurrentEntry->fixtureB == fixture) m_pCurrentEntry->fixtureB = nullptr;
}

namespace physics_contacts_detail {

// Both instances of an entry whose fixtures are all still there.
bool EntryInstances(const PhysicsContactEntry& e, CInstance** a, CInstance** b) {
    if (e.fixtureA == nullptr || e.fixtureB == nullptr) return false;
    *a = Physics_BodyInstance(e.fixtureA->GetBody());
    *b = Physics_BodyInstance(e.fixtureB->GetBody());
    return *a != nullptr && *b != nullptr;
}

}  // namespace physics_contacts_detail

// Last pushed first; an entry whose fixture went (a body destroyed or a
// fixture removed by an earlier event) is skipped. The second instance's
// event runs even when the first one's event destroyed a body; the queries
// then see only the fixtures that are left.
void CPhysicsWorld::DispatchCollisions() {
    using physics_contacts_detail::EntryInstances;
    while (PhysicsContactEntry* entry = m_contacts.Pop()) {
        CInstance *a = nullptr, *b = nullptr;
        if (!EntryInstances(*entry, &a, &b)) continue;
        m_pCurrentEntry = entry;
        g_MotionInstanceHooks.raiseCollision(a, b);
        g_MotionInstanceHooks.raiseCollision(b, a);
        m_pCurrentEntry = nullptr;
    }
}

const PhysicsContactEntry* CPhysicsWorld::GetCurrentContact(CInstance* instance) const {
    const PhysicsContactEntry* e = m_pCurrentEntry;
    if (e == nullptr || instance == nullptr) return nullptr;
    // A fixture cleared while its event ran no longer answers for its instance.
    const bool inA = e->fixtureA != nullptr && Physics_BodyInstance(e->fixtureA->GetBody()) == instance;
    const bool inB = e->fixtureB != nullptr && Physics_BodyInstance(e->fixtureB->GetBody()) == instance;
    return inA || inB ? e : nullptr;
}

int32_t CPhysicsWorld::GetCollisionPointCount(CInstance* instance) const {
    const PhysicsContactEntry* e = GetCurrentContact(instance);
    if (e == nullptr) return 0;
    int32_t n = 0;
    for (int32_t m = 0; m < e->count; ++m) n += e->manifolds[m].pointCount;
    return n;
}

namespace physics_contacts_detail {

// The manifold holding point n and the point's place in it; false when none.
bool Locate(const PhysicsContactEntry* e, int32_t n, int32_t* manifold, int32_t* point) {
    if (e == nullptr || n < 0) return false;
    int32_t before = 0;
    for (int32_t m = 0; m < e->count; ++m) {
        const int32_t pc = e->manifolds[m].pointCount;
        if (before + pc > n) {
            *manifold = m;
            *point = n - before;
            return true;
        }
        before += pc;
    }
    return false;
}

}  // namespace physics_contacts_detail

bool CPhysicsWorld::GetCollisionPoint(CInstance* instance, int32_t index, float* x, float* y) const {
    int32_t m, k;
    const PhysicsContactEntry* e = GetCurrentContact(instance);
    if (!physics_contacts_detail::Locate(e, index, &m, &k) || k > 1) return false;
    *x = e->worldManifolds[m].points[k].x / m_pixelToMetre;
    *y = e->worldManifolds[m].points[k].y / m_pixelToMetre;
    return true;
}

bool CPhysicsWorld::GetCollisionNormal(CInstance* instance, int32_t index, float* x, float* y) const {
    int32_t m, k;
    const PhysicsContactEntry* e = GetCurrentContact(instance);
    if (!physics_contacts_detail::Locate(e, index, &m, &k)) return false;
    *x = e->worldManifolds[m].normal.x;
    *y = e->worldManifolds[m].normal.y;
    return true;
}
