// Read-only skeleton data shared by every instance of a skeleton sprite:
// bones, slots, skins with their attachments, events and animations, and the
// atlas (pages and regions) that region and mesh attachments draw from.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace skel {

// Limits of what a skeleton text may declare (the texts may come from the
// save area).
constexpr size_t kMaxTextBytes = 16u << 20;
constexpr int32_t kMaxBones = 1024;
constexpr int32_t kMaxSlots = 1024;
constexpr int32_t kMaxSkins = 256;
constexpr int32_t kMaxAttachments = 16384;   // over all skins
constexpr int32_t kMaxAnimations = 1024;
constexpr int32_t kMaxEvents = 1024;
constexpr int32_t kMaxKeys = 65536;          // per timeline
constexpr int32_t kMaxVertices = 16384;      // per attachment
constexpr int32_t kMaxPages = 64;
constexpr int32_t kMaxRegions = 16384;
constexpr int32_t kMaxJsonDepth = 32;

struct AtlasPage {
    std::string name;
    int32_t width = 0, height = 0;
    int32_t textureId = -1;   // the engine's texture id; -1 none
};

struct AtlasRegion {
    std::string name;
    AtlasPage* page = nullptr;
    int32_t x = 0, y = 0, width = 0, height = 0;
    float u = 0, v = 0, u2 = 1, v2 = 1;   // texture left, top, right, bottom
    float offsetX = 0, offsetY = 0;
    int32_t originalWidth = 0, originalHeight = 0;
    bool rotate = false;
};

struct Atlas {
    std::vector<std::unique_ptr<AtlasPage>> pages;
    std::vector<std::unique_ptr<AtlasRegion>> regions;
    AtlasRegion* FindRegion(const std::string& name) const;
};

enum AttachmentKind : int32_t {
    ATTACHMENT_REGION = 0,
    ATTACHMENT_BOUNDING_BOX = 1,
    ATTACHMENT_MESH = 2,
    ATTACHMENT_LINKED_MESH = 3,
    ATTACHMENT_PATH = 4,
};

struct Attachment {
    AttachmentKind kind = ATTACHMENT_REGION;
    std::string name;
    std::string path;
    AtlasRegion* region = nullptr;   // region and mesh
    // Region.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    float offset[8] = {};   // corner offsets c1..c4 (bottom-left, top-left, top-right, bottom-right)
    float uvs[8] = {};      // texture coordinates of the same corners
    // Bounding box and mesh: local vertices (x, y pairs) on the slot's bone;
    // or, weighted, per vertex its bone count followed by that many bone
    // indices (`weightBones`), and per bone of it x, y in that bone's frame
    // and the weight (`weights`, three floats each).
    std::vector<float> vertices;
    std::vector<int32_t> weightBones;
    std::vector<float> weights;
    int32_t vertexCount = 0;
    bool closed = false;   // path: the last knot joins the first
    bool Weighted() const { return !weightBones.empty(); }
    // Floats a deform key holds: an offset per local x and y.
    size_t DeformLength() const { return Weighted() ? weights.size() / 3 * 2 : vertices.size(); }
    // Mesh.
    std::vector<float> meshUvs;
    std::vector<uint16_t> triangles;
    // Recomputes offset[] and uvs[] of a region attachment from its fields.
    void UpdateOffset();
};

struct BoneData {
    std::string name;
    int32_t index = 0;
    int32_t parent = -1;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int32_t index = 0;
    int32_t bone = 0;
    float r = 1, g = 1, b = 1, a = 1;
    std::string attachmentName;   // setup attachment; empty: none
};

struct Skin {
    std::string name;
    // (slot index, attachment name) -> attachment.
    std::map<std::pair<int32_t, std::string>, std::unique_ptr<Attachment>> attachments;
    Attachment* Find(int32_t slot, const std::string& name) const;
};

struct EventData {
    std::string name;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

enum TimelineKind : int32_t {
    TIMELINE_ROTATE,
    TIMELINE_TRANSLATE,
    TIMELINE_SCALE,
    TIMELINE_COLOR,
    TIMELINE_ATTACHMENT,
    TIMELINE_EVENT,
    TIMELINE_DRAW_ORDER,
    TIMELINE_DEFORM,
};

// One timeline: keys sorted by time, each with up to four values (angle;
// x, y; r, g, b, a), a name (attachment) or an event, or a draw order.
struct Timeline {
    TimelineKind kind = TIMELINE_ROTATE;
    int32_t target = 0;   // bone or slot index
    struct Key {
        float time = 0;
        float values[4] = {};
        bool stepped = false;   // hold this key's values until the next key
        std::string name;       // attachment name; empty: none
        int32_t eventIndex = -1;
        int32_t intValue = 0;
        float floatValue = 0;
        std::string stringValue;
        bool hasString = false;
        std::vector<int32_t> drawOrder;   // empty: setup order
        std::vector<float> deform;        // offsets of the attachment's local vertices
    };
    const Attachment* attachment = nullptr;   // deform: the attachment it bends
    std::vector<Key> keys;
    std::vector<float> times;    // the keys' times, searched when sampling
    std::vector<float> values;   // the keys' values, four a key, beside `stepped`
    // How each key runs to the next: 0 linear, 1 stepped (held), 2 along the
    // key's bezier curve (`curves`: cx1, cy1, cx2, cy2, four a key).
    std::vector<uint8_t> stepped;
    std::vector<float> curves;
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
};

// Inverse kinematics: one bone turned to point at the target bone, or a
// parent and child bent to reach it (bend direction 1 or -1).
struct IkConstraintData {
    std::string name;
    int32_t order = 0;
    std::vector<int32_t> bones;   // one or two, the parent first
    int32_t target = 0;
    float mix = 1;
    int32_t bendDirection = 1;
};

// Bones moved, turned and scaled towards the target bone's world transform
// (plus the offsets) by the mixes.
struct TransformConstraintData {
    std::string name;
    int32_t order = 0;
    std::vector<int32_t> bones;
    int32_t target = 0;
    float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0;
    float rotateMix = 1, translateMix = 1, scaleMix = 1;
};

// Bones placed along the path attachment shown by the target slot: from
// `position` (a fraction of the path's length, or a distance when fixed),
// each the next one's spacing further (its own length plus `spacing`, a
// fixed distance, or a fraction of the length), turned along the path
// (tangent) or towards the next bone's place (chain), by the mixes.
struct PathConstraintData {
    std::string name;
    int32_t order = 0;
    std::vector<int32_t> bones;
    std::string targetSlotName;
    int32_t targetSlot = 0;
    bool positionPercent = true;
    int32_t spacingMode = 0;   // 0 length, 1 fixed, 2 percent
    bool rotateChain = false;
    float offsetRotation = 0, position = 0, spacing = 0, rotateMix = 1, translateMix = 1;
};

struct SkeletonData {
    std::vector<PathConstraintData> pathConstraints;
    std::vector<IkConstraintData> ikConstraints;
    std::vector<TransformConstraintData> transformConstraints;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    Skin* defaultSkin = nullptr;
    std::vector<EventData> events;
    std::vector<std::unique_ptr<Animation>> animations;

    int32_t FindBone(const std::string& name) const;
    int32_t FindSlot(const std::string& name) const;
    Skin* FindSkin(const std::string& name) const;
    Animation* FindAnimation(const std::string& name) const;
    int32_t FindEvent(const std::string& name) const;
};

// Atlas text -> atlas. Page sizes come from each page's "size:" line unless
// forced (width and height > 0). False with a message for a malformed text.
bool Atlas_Parse(const char* text, size_t length, Atlas& out, std::string& error, int32_t forceWidth = 0,
                 int32_t forceHeight = 0);

// Skeleton JSON text -> data, with attachments found in the atlas. False with
// a message naming what is wrong (unknown bone, slot, skin, attachment,
// region or event names are refused, as are counts past the limits above).
bool SkeletonJson_Read(const char* text, size_t length, const Atlas& atlas, SkeletonData& out, std::string& error);

}  // namespace skel
