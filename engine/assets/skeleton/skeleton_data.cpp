// Lookups of the skeleton data and the corner offsets of region attachments.
#include "assets/skeleton/skeleton_data.h"

#include <cmath>

namespace skel {

AtlasRegion* Atlas::FindRegion(const std::string& name) const {
    for (const auto& r : regions)
        if (r->name == name) return r.get();
    return nullptr;
}

Attachment* Skin::Find(int32_t slot, const std::string& name) const {
    auto it = attachments.find({slot, name});
    return it != attachments.end() ? it->second.get() : nullptr;
}

int32_t SkeletonData::FindBone(const std::string& name) const {
    for (const BoneData& b : bones)
        if (b.name == name) return b.index;
    return -1;
}

int32_t SkeletonData::FindSlot(const std::string& name) const {
    for (const SlotData& s : slots)
        if (s.name == name) return s.index;
    return -1;
}

Skin* SkeletonData::FindSkin(const std::string& name) const {
    for (const auto& s : skins)
        if (s->name == name) return s.get();
    return nullptr;
}

Animation* SkeletonData::FindAnimation(const std::string& name) const {
    for (const auto& a : animations)
        if (a->name == name) return a.get();
    return nullptr;
}

int32_t SkeletonData::FindEvent(const std::string& name) const {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].name == name) return static_cast<int32_t>(i);
    return -1;
}

void Attachment::UpdateOffset() {
    // The region's own size and trim: a trimmed region keeps its place inside
    // the untrimmed rectangle.
    float regionW = width, regionH = height, origW = width, origH = height, offX = 0, offY = 0;
    if (region != nullptr) {
        regionW = static_cast<float>(region->width);
        regionH = static_cast<float>(region->height);
        origW = region->originalWidth > 0 ? static_cast<float>(region->originalWidth) : regionW;
        origH = region->originalHeight > 0 ? static_cast<float>(region->originalHeight) : regionH;
        offX = region->offsetX;
        offY = region->offsetY;
    }
    const float rsx = origW != 0 ? width / origW * scaleX : 0, rsy = origH != 0 ? height / origH * scaleY : 0;
    const float lx = -width / 2 * scaleX + offX * rsx, ly = -height / 2 * scaleY + offY * rsy;
    const float lx2 = lx + regionW * rsx, ly2 = ly + regionH * rsy;
    const float rad = rotation * 3.14159265358979f / 180.0f, c = std::cos(rad), s = std::sin(rad);
    const float px[4] = {lx, lx, lx2, lx2}, py[4] = {ly, ly2, ly2, ly};
    for (int k = 0; k < 4; ++k) {
        offset[2 * k] = px[k] * c - py[k] * s + x;
        offset[2 * k + 1] = px[k] * s + py[k] * c + y;
    }
    float u = 0, v = 0, u2 = 1, v2 = 1;
    if (region != nullptr) {
        u = region->u;
        v = region->v;
        u2 = region->u2;
        v2 = region->v2;
    }
    // Bottom-left, top-left, top-right, bottom-right: y grows upwards in the
    // skeleton, downwards in the texture.
    // A region packed turned a quarter clockwise has its bottom-left corner
    // at the top-left of its page rectangle, and so on round.
    const bool turned = region != nullptr && region->rotate;
    const float straight[8] = {u, v2, u, v, u2, v, u2, v2}, quarter[8] = {u, v, u2, v, u2, v2, u, v2};
    const float* uv = turned ? quarter : straight;
    for (int k = 0; k < 8; ++k) uvs[k] = uv[k];
}

}  // namespace skel
