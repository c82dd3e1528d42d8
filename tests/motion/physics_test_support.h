// A physics world with real instances: the object kinds' collision pairs and
// parents come from the test, and every collision event is recorded (or
// handed to the test) instead of running object code.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "motion/motion_instance_hooks.h"
#include "motion/physics_fixture.h"
#include "motion/physics_world.h"
#include "script/script_test_support.h"
#include "world/instance.h"

namespace physics_test {

// One call of the raiseCollision hook, with the counts copied at that moment because the world
// reports them just while the event runs.
struct Event {
    CInstance* self;
    CInstance* other;
    int32_t manifolds;  // of the entry being reported
    int32_t points;     // phy_collision_points of self
};

// Base fixture that swaps the global instance hooks for ones answering from the test's own
// members. A test fills m_pairs and m_parents, makes a world, then adds instances and binds
// fixtures to them; stepping the world brings collisions back through the hooks into m_events.
class PhysicsTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        m_savedHooks = g_MotionInstanceHooks;
        // The hook lambdas capture nothing and find the running test through Current().
        Current() = this;
        MotionInstanceHooks& h = g_MotionInstanceHooks;
        h.collisionPairCount = []() { return static_cast<int32_t>(Current()->m_pairs.size()); };
        h.collisionPair = [](int32_t i, int32_t* a, int32_t* b) {
            *a = Current()->m_pairs[static_cast<size_t>(i)].first;
            *b = Current()->m_pairs[static_cast<size_t>(i)].second;
        };
        // -1 stands for an object without a parent.
        h.objectParent = [](int32_t o) {
            auto it = Current()->m_parents.find(o);
            return it != Current()->m_parents.end() ? it->second : -1;
        };
        // Records first and calls m_onEvent second, so a handler already finds its own event in
        // m_events.
        h.raiseCollision = [](CInstance* self, CInstance* other) {
            PhysicsTest* t = Current();
            const PhysicsContactEntry* e = t->m_world ? t->m_world->GetCurrentContact(self) : nullptr;
            t->m_events.push_back({self, other, e ? e->count : 0, t->m_world ? t->m_world->GetCollisionPointCount(self) : 0});
            if (t->m_onEvent) t->m_onEvent(self, other);
        };
    }
    void TearDown() override {
        m_instances.clear();  // bodies go before their world
        m_world.reset();
        // The hooks and Current() stay in place until the instances and the world are gone.
        g_MotionInstanceHooks = m_savedHooks;
        Current() = nullptr;
        ScriptErrorTest::TearDown();
    }
    static PhysicsTest*& Current() {
        static PhysicsTest* current = nullptr;
        return current;
    }
    // Replaces an existing world, so instances bound to the old one should be cleared first.
    CPhysicsWorld* MakeWorld(int32_t updateSpeed, float scale = 0.1f) {
        m_world = std::make_unique<CPhysicsWorld>(updateSpeed, scale);
        return m_world.get();
    }
    // Ids count up from 100000. The returned pointer stays good while the vector grows, as the
    // vector holds owning pointers.
    CInstance* Add(int32_t objectIndex, float x, float y) {
        m_instances.push_back(std::make_unique<CInstance>(static_cast<int32_t>(100000 + m_instances.size()), objectIndex,
                                                          false, x, y));
        return m_instances.back().get();
    }
    // A box fixture of half sizes (pixels) bound to the instance; density 0 is static.
    int32_t BindBox(CInstance* i, float hw, float hh, float density, bool sensor = false) {
        // Needs a world for the scale. The fixture is a template: it is deleted after binding, and
        // what was bound stays on the body.
        CPhysicsFixture* f = CPhysicsFixture::Create();
        f->SetBoxShape(hw * m_world->m_pixelToMetre, hh * m_world->m_pixelToMetre);
        f->m_def.density = density;
        f->m_def.isSensor = sensor;
        const int32_t id = m_world->BindFixture(f, i, 0, 0);
        CPhysicsFixture::Delete(f->m_id);
        return id;
    }
    // A contact is reported once from either side, so counting by self does not count it twice.
    int32_t EventsOf(const CInstance* self) const {
        int32_t n = 0;
        for (const Event& e : m_events) n += e.self == self ? 1 : 0;
        return n;
    }

    std::vector<std::pair<int32_t, int32_t>> m_pairs;
    std::map<int32_t, int32_t> m_parents;
    std::vector<Event> m_events;
    std::function<void(CInstance*, CInstance*)> m_onEvent;
    std::unique_ptr<CPhysicsWorld> m_world;
    // Declared after m_world, so the instances are destroyed before it even without TearDown.
    std::vector<std::unique_ptr<CInstance>> m_instances;
    MotionInstanceHooks m_savedHooks{};
};

}  // namespace physics_test
