// 2,000 dynamic boxes settling on a ground: frames stepped through the
// physics world (sub-steps, contact stack, instance sync, collision events)
// against the same bodies in a bare Box2D world stepped the same way.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "motion/motion_instance_hooks.h"
#include "motion/physics_fixture.h"
#include "motion/physics_world.h"
#include "world/instance.h"
#include "world/instance_motion_hooks.h"

namespace {

// Builds the same pile of boxes twice, once through CPhysicsWorld with instances and once in bare
// Box2D, and times only the stepping. Each iteration makes a fresh world with the timer paused,
// runs kFrames steps with it running, and pauses again to tear down. Both sides share the position
// helpers, sizes and scale, so a change to one scene must be made in the other as well.
constexpr int32_t kColumns = 50, kRows = 40;  // 2,000 boxes
constexpr float kScale = 0.1f;                 // 10 pixels a metre
constexpr int32_t kFrames = 60;                // two seconds of settling at 30 fps
constexpr int32_t kGround = 0, kBox = 1;

// Box centres in pixels: 12 pixels apart, boxes 10 wide, above a ground at y = 1000.
float BoxX(int32_t c) { return 100.0f + 12.0f * static_cast<float>(c); }
// Row 0 is centred at 980, so its underside is at 985, 15 pixels above the ground; row 39 is at
// 512.
float BoxY(int32_t r) { return 980.0f - 12.0f * static_cast<float>(r); }

void BM_PhysicsWorldSettling(benchmark::State& state) {
    World_InstallMotionHooks();
    // Two collision pairs: index 0 is box with ground, index 1 is box with box.
    g_MotionInstanceHooks.collisionPairCount = []() { return 2; };
    g_MotionInstanceHooks.collisionPair = [](int32_t i, int32_t* a, int32_t* b) {
        *a = kBox;
        *b = i == 0 ? kGround : kBox;
    };
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<CPhysicsWorld>(30, kScale);
        world->SetGravity(0, 10);
        std::vector<std::unique_ptr<CInstance>> instances;
        CPhysicsFixture* ground = CPhysicsFixture::Create();
        // Half extents in metres: 400 and 10 pixels become 40 and 1. Centred at y = 1010, the
        // ground therefore has its top at 1000.
        ground->SetBoxShape(400 * kScale, 10 * kScale);
        instances.push_back(std::make_unique<CInstance>(1, kGround, false, 400.0f, 1010.0f));
        world->BindFixture(ground, instances.back().get(), 0, 0);
        CPhysicsFixture* box = CPhysicsFixture::Create();
        box->SetBoxShape(5 * kScale, 5 * kScale);
        box->m_def.density = 1;
        for (int32_t r = 0; r < kRows; ++r)
            for (int32_t c = 0; c < kColumns; ++c) {
                // Ids follow the ground's 1 without gaps, from 2 up to 2 + 39 * 50 + 49 = 2001.
                instances.push_back(std::make_unique<CInstance>(2 + r * kColumns + c, kBox, false, BoxX(c), BoxY(r)));
                world->BindFixture(box, instances.back().get(), 0, 0);
            }
        CPhysicsFixture::Delete(ground->m_id);
        CPhysicsFixture::Delete(box->m_id);
        state.ResumeTiming();
        for (int32_t f = 0; f < kFrames; ++f) world->Step(30, false);
        state.PauseTiming();
        // The instances go first, while the world they were bound to still exists.
        instances.clear();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_Box2DDirectSettling(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<b2World>(b2Vec2(0, 10));
        // With automatic clearing off, Box2D keeps applied forces until ClearForces, which the
        // loop below calls after each step.
        world->SetAutoClearForces(false);
        b2BodyDef groundDef;
        groundDef.position.Set(400 * kScale, 1010 * kScale);
        b2PolygonShape groundShape;
        groundShape.SetAsBox(400 * kScale, 10 * kScale);
        groundShape.m_radius = 0.01f;
        // A default b2BodyDef is static, so the ground stays put and needs no density.
        world->CreateBody(&groundDef)->CreateFixture(&groundShape, 0.0f);
        b2PolygonShape boxShape;
        boxShape.SetAsBox(5 * kScale, 5 * kScale);
        boxShape.m_radius = 0.01f;
        b2FixtureDef boxFixture;
        // CreateFixture clones the shape, so this one definition can serve all the boxes.
        boxFixture.shape = &boxShape;
        boxFixture.density = 1;
        boxFixture.friction = 0.2f;
        for (int32_t r = 0; r < kRows; ++r)
            for (int32_t c = 0; c < kColumns; ++c) {
                b2BodyDef def;
                def.type = b2_dynamicBody;
                def.position.Set(BoxX(c) * kScale, BoxY(r) * kScale);
                world->CreateBody(&def)->CreateFixture(&boxFixture);
            }
        state.ResumeTiming();
        for (int32_t f = 0; f < kFrames; ++f) {
            world->Step(1.0f / 30.0f, 10, 10);
            world->ClearForces();
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

// The time shown is for a whole iteration of 60 frames, while the item rate counts single frames.
BENCHMARK(BM_PhysicsWorldSettling)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Box2DDirectSettling)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
