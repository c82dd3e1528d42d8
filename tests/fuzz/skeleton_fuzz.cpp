// Feeds arbitrary bytes to the skeleton readers: the first byte splits the
// input into an atlas text and a skeleton JSON text. A skeleton that reads
// is then posed, animated over two tracks and tested for collisions, so that
// every index the reader accepted is exercised.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "assets/skeleton/skeleton_data.h"
#include "assets/skeleton/skeleton_pose.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t split = std::min<size_t>(size - 1, data[0] * 4u);
    const char* text = reinterpret_cast<const char*>(data + 1);
    skel::Atlas atlas;
    std::string error;
    if (!skel::Atlas_Parse(text, split, atlas, error)) {
        if (error.empty()) std::abort();
        atlas = skel::Atlas{};
    }
    skel::SkeletonData skeletonData;
    if (!skel::SkeletonJson_Read(text + split, size - 1 - split, atlas, skeletonData, error)) {
        if (error.empty() || !skeletonData.bones.empty()) std::abort();
        return 0;
    }
    skel::Skeleton skeleton(&skeletonData);
    skel::AnimationStateData mix;
    mix.data = &skeletonData;
    skel::AnimationState state(&mix);
    int events = 0;
    state.listener = [&events](const skel::FiredEvent&) { ++events; };
    for (size_t i = 0; i < skeletonData.animations.size() && i < 2; ++i)
        state.SetAnimation(static_cast<int32_t>(i), skeletonData.animations[i].get(), i == 0);
    for (const auto& skin : skeletonData.skins) skeleton.SetSkin(skin.get());
    skeleton.SetSlotsToSetupPose();
    skel::SkeletonBounds bounds;
    for (float step : {0.0f, 0.3f, 1.7f, -0.5f}) {
        state.Update(step);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        bounds.Update(skeleton, true);
        bounds.ContainsPoint(1, 1);
        bounds.IntersectsSegment(-10, -10, 10, 10);
    }
    return 0;
}
