// 2,000 water particles (a 50 x 40 block on a floor) stepped one world
// sub-step at a time through the soft-body particle layer, its neighbour
// pairs found over the grid, against the same steps with the pairs found by
// a plain loop comparing every particle with every other one (the same pairs,
// the same forces). Prints the ratio after the runs.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "motion/physics_particle_system.h"

namespace {

constexpr int32_t kColumns = 50, kRows = 40;  // 2,000 particles
constexpr int32_t kSettle = 60;               // one second before timing starts

struct WaterScene {
    b2World world{b2Vec2(0.0f, 10.0f)};
    std::unique_ptr<CPhysicsParticleSystem> particles;

    explicit WaterScene(bool allPairs) {
        b2BodyDef def;
        def.position.Set(0.0f, 35.0f);
        b2PolygonShape floor;
        floor.SetAsBox(200.0f, 5.0f);
        world.CreateBody(&def)->CreateFixture(&floor, 0.0f);
        particles = std::make_unique<CPhysicsParticleSystem>(&world);
        particles->m_radius = 0.25f;
        particles->m_neighboursByAllPairs = allPairs;
        PhysicsParticleGroupDef group;
        group.position.Set(-9.0f, 15.0f);
        group.shape.kind = PhysicsParticleShape::kPolygon;
        const float w = 0.375f * (kColumns - 1) + 0.1f, h = 0.375f * (kRows - 1) + 0.1f;
        group.shape.points = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        particles->CreateGroup(group);
        for (int32_t i = 0; i < kSettle; ++i) particles->Step(1.0f / 60.0f);
    }
};

double g_gridNs = 0.0, g_allPairsNs = 0.0;

void Run(benchmark::State& state, bool allPairs, double* perStep) {
    WaterScene scene(allPairs);
    if (scene.particles->Count() != kColumns * kRows) state.SkipWithError("the block is not 2,000 particles");
    // Every step starts from the same settled block, so both sides see the
    // same pairs.
    const std::vector<b2Vec2> positions = scene.particles->m_position, velocities = scene.particles->m_velocity;
    int64_t steps = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::copy(positions.begin(), positions.end(), scene.particles->m_position.begin());
        std::copy(velocities.begin(), velocities.end(), scene.particles->m_velocity.begin());
        scene.particles->Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(scene.particles->m_position.data());
        ++steps;
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    *perStep = steps > 0 ? ns / static_cast<double>(steps) : 0.0;
    state.counters["pairs"] = static_cast<double>(scene.particles->m_neighbours.Contacts().size());
}

void BM_WaterStepNeighbourGrid(benchmark::State& state) { Run(state, false, &g_gridNs); }
void BM_WaterStepAllPairsLoop(benchmark::State& state) { Run(state, true, &g_allPairsNs); }

BENCHMARK(BM_WaterStepNeighbourGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaterStepAllPairsLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_gridNs > 0.0 && g_allPairsNs > 0.0)
        std::printf("grid step / all-pairs step: %.3f (%.1f us against %.1f us)\n", g_gridNs / g_allPairsNs,
                    g_gridNs / 1000.0, g_allPairsNs / 1000.0);
    return 0;
}
