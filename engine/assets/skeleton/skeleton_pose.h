// A posed skeleton made from shared skeleton data: bone local values and
// world transforms, slots with their attachments and colours, the draw order,
// the current skin; the animation state with tracks and mixing; and the
// bounding polygons of the bounding-box attachments.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/skeleton/skeleton_data.h"

namespace skel {

struct Bone {
    const BoneData* data = nullptr;
    int32_t parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float appliedRotation = 0;
    // World transform: (wx, wy) = (a, b; c, d) (lx, ly) + (worldX, worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    void SetToSetupPose();
    float WorldRotationX() const;
    float WorldRotationY() const;
    float WorldScaleX() const;
    float WorldScaleY() const;
};

struct Slot {
    const SlotData* data = nullptr;
    int32_t bone = 0;
    float r = 1, g = 1, b = 1, a = 1;
    const Attachment* attachment = nullptr;
    // Offsets of the local vertices of `deformAttachment` (deform timelines);
    // used only while that attachment is shown.
    std::vector<float> deform;
    const Attachment* deformAttachment = nullptr;
};

class Skeleton {
public:
    explicit Skeleton(const SkeletonData* data);
    const SkeletonData* data;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<int32_t> drawOrder;   // slot indices
    const Skin* skin = nullptr;
    float x = 0, y = 0;
    bool flipX = false, flipY = false;
    float r = 1, g = 1, b = 1, a = 1;

    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // World transforms from the local values, then the constraints in their
    // order (inverse kinematics, transform, path among equals), each
    // followed by the bones below the bones it moved.
    void UpdateWorldTransform();
    // False for an unknown name (skin unchanged).
    bool SetSkinByName(const std::string& name);
    void SetSkin(const Skin* newSkin);
    // The current skin's attachment, else the default skin's.
    const Attachment* GetAttachment(int32_t slot, const std::string& name) const;
    int32_t FindBone(const std::string& name) const { return data->FindBone(name); }
    // The sign of the bone's world x / y axis: flips and negative scales on
    // the way from the root.
    float WorldSignX(int32_t bone) const;
    float WorldSignY(int32_t bone) const;
    int32_t FindSlot(const std::string& name) const { return data->FindSlot(name); }

private:
    // One bone's world transform from its parent's (or the skeleton's place).
    void UpdateBone(Bone& bone);
    // Recomputes every bone below a bone marked in `moved` (marking them).
    void UpdateBelow(std::vector<uint8_t>& moved);
    void ApplyIk(const IkConstraintData& c);
    void ApplyTransform(const TransformConstraintData& c);
    void ApplyPath(const PathConstraintData& c);
};

// World positions of a region attachment's corners c1..c4 (8 floats).
void Region_WorldCorners(const Attachment& region, const Bone& bone, float out[8]);
// World positions of a mesh or bounding box's vertices (2 floats each, the
// attachment's vertexCount of them): through the slot's bone, or for weighted
// vertices through each of their bones by weight; the slot's deform offsets
// are added to the local positions first.
void Vertices_World(const Attachment& attachment, const Skeleton& skeleton, const Slot& slot, float* out);

struct FiredEvent {
    int32_t track = 0;
    const EventData* data = nullptr;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    bool hasString = false;
};

struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = true;
    float time = 0;        // track time in seconds, not wrapped
    float lastTime = -1;   // events after this time fire at the next update
    // The entry this one mixes in from (which may itself still be mixing in
    // from an older one), over mixDuration seconds.
    std::unique_ptr<TrackEntry> mixingFrom;
    float mixTime = 0, mixDuration = 0;
};

// Mix times between animations, by pair.
struct AnimationStateData {
    const SkeletonData* data = nullptr;
    std::map<std::pair<const Animation*, const Animation*>, float> mix;
    bool SetMixByNames(const std::string& from, const std::string& to, float seconds);
    float GetMix(const Animation* from, const Animation* to) const;
};

class AnimationState {
public:
    explicit AnimationState(const AnimationStateData* mixData) : m_mixData(mixData) {}
    std::vector<std::unique_ptr<TrackEntry>> tracks;
    // Receives each animation event as the state passes it.
    std::function<void(const FiredEvent&)> listener;

    TrackEntry* SetAnimation(int32_t track, const Animation* animation, bool loop);
    void ClearTrack(int32_t track);
    TrackEntry* Current(int32_t track) const;
    // Advances every track (events reported in order), then ends finished mixes.
    void Update(float delta);
    void Apply(Skeleton& skeleton) const;

    // Entries a track keeps mixing out of at most.
    static constexpr int kMaxMixDepth = 8;

private:
    void FireEvents(const TrackEntry& e, int32_t track, float from, float to) const;
    void ApplyEntry(const TrackEntry& e, Skeleton& skeleton, float alpha) const;
    const AnimationStateData* m_mixData;
};

// Applies an animation at a time with a blend weight (1: set).
void Animation_Apply(const Animation& animation, Skeleton& skeleton, float time, bool loop, float alpha);

struct BoundsPolygon {
    const Attachment* attachment = nullptr;
    std::vector<float> points;   // x, y pairs
};

class SkeletonBounds {
public:
    std::vector<BoundsPolygon> polygons;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Polygons of the bounding boxes shown by the slots, in world space.
    void Update(const Skeleton& skeleton, bool rectangle);
    bool ContainsPoint(float px, float py) const;
    bool IntersectsSegment(float x1, float y1, float x2, float y2) const;
};

bool Polygon_ContainsPoint(const float* points, size_t count, float px, float py);
bool Polygon_IntersectsSegment(const float* points, size_t count, float x1, float y1, float x2, float y2);

}  // namespace skel
