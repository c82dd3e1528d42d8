// Bones, slots and skins of a posed skeleton, and the world transform. The
// skeleton's own y axis points up; the world it is placed in has y growing
// downwards (screen coordinates), so the root's parent frame mirrors y.
#include <cmath>

#include "assets/skeleton/skeleton_pose.h"

namespace skel {
namespace skeleton_pose_detail {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
}  // namespace skeleton_pose_detail

void Bone::SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

float Bone::WorldRotationX() const { return std::atan2(c, a) * skeleton_pose_detail::kRadToDeg; }
float Bone::WorldRotationY() const { return std::atan2(d, b) * skeleton_pose_detail::kRadToDeg; }
float Bone::WorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::WorldScaleY() const { return std::sqrt(b * b + d * d); }

float Skeleton::WorldSignX(int32_t bone) const {
    float sign = flipX ? -1.0f : 1.0f;
    for (int32_t i = bone; i >= 0; i = bones[static_cast<size_t>(i)].parent)
        if (bones[static_cast<size_t>(i)].scaleX < 0) sign = -sign;
    return sign;
}

float Skeleton::WorldSignY(int32_t bone) const {
    float sign = flipY ? -1.0f : 1.0f;
    for (int32_t i = bone; i >= 0; i = bones[static_cast<size_t>(i)].parent)
        if (bones[static_cast<size_t>(i)].scaleY < 0) sign = -sign;
    return sign;
}

Skeleton::Skeleton(const SkeletonData* skeletonData) : data(skeletonData) {
    bones.resize(data->bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        bones[i].data = &data->bones[i];
        bones[i].parent = data->bones[i].parent;
    }
    slots.resize(data->slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].data = &data->slots[i];
        slots[i].bone = data->slots[i].bone;
    }
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    drawOrder.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        drawOrder[i] = static_cast<int32_t>(i);
        Slot& s = slots[i];
        s.r = s.data->r;
        s.g = s.data->g;
        s.b = s.data->b;
        s.a = s.data->a;
        s.attachment = s.data->attachmentName.empty() ? nullptr
                                                      : GetAttachment(static_cast<int32_t>(i), s.data->attachmentName);
    }
}

void Skeleton::UpdateWorldTransform() {
    using namespace skeleton_pose_detail;
    // Bones are stored parents first, so one pass in order suffices.
    const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? 1.0f : -1.0f;
    for (Bone& bone : bones) {
        const float rad = bone.rotation * kDegToRad, cs = std::cos(rad), sn = std::sin(rad);
        const float la = cs * bone.scaleX, lb = -sn * bone.scaleY, lc = sn * bone.scaleX, ld = cs * bone.scaleY;
        bone.appliedRotation = bone.rotation;
        if (bone.parent < 0) {
            bone.a = la * fx;
            bone.b = lb * fx;
            bone.c = lc * fy;
            bone.d = ld * fy;
            bone.worldX = bone.x * fx + x;
            bone.worldY = bone.y * fy + y;
            continue;
        }
        const Bone& p = bones[static_cast<size_t>(bone.parent)];
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
    }
}

bool Skeleton::SetSkinByName(const std::string& name) {
    const Skin* s = data->FindSkin(name);
    if (s == nullptr) return false;
    SetSkin(s);
    return true;
}

void Skeleton::SetSkin(const Skin* newSkin) {
    if (newSkin != nullptr) {
        for (Slot& s : slots) {
            if (skin == nullptr) {
                // A first skin shows its setup attachments.
                if (s.data->attachmentName.empty()) continue;
                if (const Attachment* a = newSkin->Find(s.data->index, s.data->attachmentName)) s.attachment = a;
            } else if (s.attachment != nullptr) {
                // An attachment of the old skin is swapped for the new skin's
                // attachment under the same name.
                for (const auto& entry : skin->attachments) {
                    if (entry.first.first != s.data->index || entry.second.get() != s.attachment) continue;
                    if (const Attachment* a = newSkin->Find(s.data->index, entry.first.second)) s.attachment = a;
                    break;
                }
            }
        }
    }
    skin = newSkin;
}

const Attachment* Skeleton::GetAttachment(int32_t slot, const std::string& name) const {
    if (skin != nullptr)
        if (const Attachment* a = skin->Find(slot, name)) return a;
    return data->defaultSkin != nullptr ? data->defaultSkin->Find(slot, name) : nullptr;
}

void Region_WorldCorners(const Attachment& region, const Bone& bone, float out[8]) {
    for (int k = 0; k < 4; ++k) {
        const float ox = region.offset[2 * k], oy = region.offset[2 * k + 1];
        out[2 * k] = ox * bone.a + oy * bone.b + bone.worldX;
        out[2 * k + 1] = ox * bone.c + oy * bone.d + bone.worldY;
    }
}

void Vertices_World(const Attachment& attachment, const Bone& bone, float* out) {
    const std::vector<float>& v = attachment.vertices;
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        out[i] = v[i] * bone.a + v[i + 1] * bone.b + bone.worldX;
        out[i + 1] = v[i] * bone.c + v[i + 1] * bone.d + bone.worldY;
    }
}

}  // namespace skel
