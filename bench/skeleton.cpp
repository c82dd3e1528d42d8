// Posing 500 skeleton instances of 20 bones each, one frame further every
// iteration, against a plain loop doing the same bone arithmetic over flat
// arrays: sample each bone's rotation key pair, build its local matrix and
// multiply it into its parent's world transform.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/skeleton/skeleton_instance.h"
#include "assets/skeleton_sprites.h"

namespace {

// Both benchmarks share these sizes, so their items-per-second figures compare directly. The first
// feeds generated JSON to one sprite and poses many instances that all point to it; the second
// rebuilds the same chain from hand-filled arrays. The JSON text and the arrays must describe the
// same bones and keys, and both sides must advance a thirtieth of a second per iteration, or the
// two timings stop measuring equal work.
constexpr int kInstances = 500;
constexpr int kBones = 20;
constexpr float kDuration = 1.0f;

// A chain of 20 bones, each turning through 30 degrees over one second.
std::string ChainJson() {
    std::string j = R"({"bones": [{"name": "b0"})";
    for (int i = 1; i < kBones; ++i)
        j += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) +
             R"(", "x": 10, "rotation": 5})";
    // The root keeps no x or rotation of its own, which the plain loop mirrors by zeroing entry 0
    // of its setup arrays.
    j += R"(], "animations": {"wave": {"bones": {)";
    for (int i = 0; i < kBones; ++i) {
        if (i > 0) j += ", ";
        j += R"("b)" + std::to_string(i) + R"(": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 30}]})";
    }
    // Closes the inner bones object, wave, animations and the document; each bone's entry has
    // already closed itself.
    j += "}}}}";
    return j;
}

void BM_PoseSkeletons(benchmark::State& state) {
    // Thirty frames per second matches the 1/30 step in the plain loop.
    g_SkeletonHooks.framesPerSecond = [] { return 30; };
    CSkeletonSprite sprite(nullptr, 0, 0, 0, 0, 0);
    const std::string json = ChainJson();
    if (!sprite.LoadTexts(json.data(), json.size(), "", 0, 0, 0)) {
        state.SkipWithError(sprite.m_error.c_str());
        return;
    }
    std::vector<std::unique_ptr<CSkeletonInstance>> instances;
    // Each instance is given the sprite's address, so the sprite is declared first and destroyed
    // last.
    for (int i = 0; i < kInstances; ++i) instances.push_back(std::make_unique<CSkeletonInstance>(&sprite));
    int32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kInstances; ++i)
            instances[static_cast<size_t>(i)]->Pose(frame, nullptr, static_cast<float>(i), 100, 1, 1, 0);
        benchmark::DoNotOptimize(instances[0]->m_pSkeleton->bones[kBones - 1].worldX);
    }
    // An item is one posed skeleton, not one bone.
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_PoseSkeletons);

// The same work over flat arrays: one time per instance, key times and
// angles per bone, setup values, and six world floats per bone.
void BM_PlainBoneLoop(benchmark::State& state) {
    constexpr float kDeg = 3.14159265358979f / 180.0f;
    std::vector<float> time(kInstances, 0.0f);
    std::vector<float> keyTime(kBones * 2), keyAngle(kBones * 2);
    std::vector<float> setupX(kBones, 10), setupY(kBones, 0), setupRot(kBones, 5);
    std::vector<float> setupScaleX(kBones, 1), setupScaleY(kBones, 1);
    setupX[0] = 0;
    setupRot[0] = 0;
    for (int b = 0; b < kBones; ++b) {
        keyTime[2 * b] = 0, keyTime[2 * b + 1] = 1;
        keyAngle[2 * b] = 0, keyAngle[2 * b + 1] = 30;
    }
    std::vector<float> world(static_cast<size_t>(kInstances) * kBones * 6);
    for (auto _ : state) {
        for (int i = 0; i < kInstances; ++i) {
            time[static_cast<size_t>(i)] += 1.0f / 30.0f;
            float t = time[static_cast<size_t>(i)];
            // Wraps only the local copy into the animation's length: an accumulated 1.25 samples
            // at 0.25.
            t -= std::floor(t / kDuration) * kDuration;
            float* w = &world[static_cast<size_t>(i) * kBones * 6];
            for (int b = 0; b < kBones; ++b) {
                const float t0 = keyTime[2 * b], t1 = keyTime[2 * b + 1];
                const float f = t <= t0 ? 0.0f : (t >= t1 ? 1.0f : (t - t0) / (t1 - t0));
                // The key angle adds to the setup rotation: at t = 0.25 a child bone gets 5 + 30 *
                // 0.25 = 12.5 degrees.
                const float angle = setupRot[static_cast<size_t>(b)] + keyAngle[2 * b] + (keyAngle[2 * b + 1] - keyAngle[2 * b]) * f;
                const float cs = std::cos(angle * kDeg), sn = std::sin(angle * kDeg);
                const float sx = setupScaleX[static_cast<size_t>(b)], sy = setupScaleY[static_cast<size_t>(b)];
                const float la = cs * sx, lb = -sn * sy, lc = sn * sx, ld = cs * sy;
                float* o = w + 6 * b;
                const float x = setupX[static_cast<size_t>(b)], y = setupY[static_cast<size_t>(b)];
                if (b == 0) {
                    // The root under the world's y-down frame.
                    o[0] = la, o[1] = lb, o[2] = -lc, o[3] = -ld;
                    o[4] = x + static_cast<float>(i), o[5] = 100 - y;
                    continue;
                }
                // The parent is the preceding six floats, which holds only because the bones form
                // a chain and are visited in ascending order.
                const float* p = o - 6;
                // With the root at angle 0, bone 1 (x 10, y 0) lands at (i + 10, 100).
                o[4] = p[0] * x + p[1] * y + p[4];
                o[5] = p[2] * x + p[3] * y + p[5];
                o[0] = p[0] * la + p[1] * lc;
                o[1] = p[0] * lb + p[1] * ld;
                o[2] = p[2] * la + p[3] * lc;
                o[3] = p[2] * lb + p[3] * ld;
            }
        }
        benchmark::DoNotOptimize(world.data());
        // Makes the compiler treat the world array as read, so its stores cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_PlainBoneLoop);

}  // namespace

BENCHMARK_MAIN();
