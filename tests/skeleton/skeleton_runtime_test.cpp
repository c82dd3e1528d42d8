// The skeleton runtime against positions worked out by hand: a two-bone
// inverse-kinematics chain, a transform constraint, a mesh weighted over the
// chain and bent by a deform timeline, regions packed turned on the atlas
// page, a bezier curve, and mixing out of more than one earlier animation
// with the mixed-out animation's events still passed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/skeleton/skeleton_data.h"
#include "assets/skeleton/skeleton_pose.h"

namespace {

const char* kAtlas =
    "page.png\n"
    "size: 64,32\n"
    "format: RGBA8888\n"
    "filter: Linear,Linear\n"
    "repeat: none\n"
    "turned\n"
    "  rotate: true\n"
    "  xy: 0, 0\n"
    "  size: 16, 8\n"
    "  orig: 16, 8\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "straight\n"
    "  rotate: false\n"
    "  xy: 32, 0\n"
    "  size: 16, 8\n"
    "  orig: 16, 8\n"
    "  offset: 0, 0\n"
    "  index: -1\n";

// upper (length 10) and lower (at 10 along upper, length 10) reach for goal
// at (10, 10); follower at (-5, 0) is pulled half way to goal. The mesh has
// three vertices: upper's origin; half on upper at (10, 0), half on lower at
// (10, 0); lower's tip.
const char* kSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "upper", "parent": "root", "length": 10},
    {"name": "lower", "parent": "upper", "x": 10, "length": 10},
    {"name": "goal", "parent": "root", "x": 10, "y": 10},
    {"name": "follower", "parent": "root", "x": -5},
    {"name": "bead1", "parent": "root", "length": 10},
    {"name": "bead2", "parent": "root", "length": 10}
  ],
  "path": [{"name": "string", "bones": ["bead1", "bead2"], "target": "track",
            "positionMode": "percent", "position": 0.5, "spacingMode": "length"}],
  "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "goal", "bendPositive": true}],
  "transform": [{"name": "pull", "bones": ["follower"], "target": "goal",
                 "rotateMix": 0, "translateMix": 0.5, "scaleMix": 0}],
  "slots": [{"name": "body", "bone": "root", "attachment": "web"},
            {"name": "badge", "bone": "root", "attachment": "turned"},
            {"name": "track", "bone": "root", "attachment": "line"}],
  "skins": {"default": {
    "body": {"web": {"type": "mesh", "path": "straight", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                     "vertices": [1, 1, 0, 0, 1,
                                  2, 1, 10, 0, 0.5, 2, 10, 0, 0.5,
                                  1, 2, 10, 0, 1]}},
    "badge": {"turned": {"width": 16, "height": 8}},
    "track": {"line": {"type": "path", "vertexCount": 6,
                       "vertices": [-10, -10, 0, 0, 10, 10, 20, 20, 30, 30, 40, 40]}}
  }},
  "events": {"ping": {}},
  "animations": {
    "swing": {"bones": {"goal": {"rotate": [{"time": 0, "angle": 90, "curve": [0.25, 0, 0.75, 1]},
                                            {"time": 1, "angle": 180}]}}},
    "bend": {"deform": {"default": {"body": {"web": [{"time": 0}, {"time": 1, "vertices": [0, 2]}]}}}},
    "a": {"bones": {"follower": {"translate": [{"time": 0, "x": 10, "y": 0}, {"time": 1, "x": 10, "y": 0}]}},
          "events": [{"time": 0.5, "name": "ping"}]},
    "b": {"bones": {"follower": {"translate": [{"time": 0, "x": 20, "y": 0}, {"time": 1, "x": 20, "y": 0}]}}},
    "c": {"bones": {"follower": {"translate": [{"time": 0, "x": 30, "y": 0}, {"time": 1, "x": 30, "y": 0}]}}}
  }
})";

class SkeletonRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(skel::Atlas_Parse(kAtlas, std::strlen(kAtlas), m_atlas, error)) << error;
        ASSERT_TRUE(skel::SkeletonJson_Read(kSkeleton, std::strlen(kSkeleton), m_atlas, m_data, error)) << error;
    }
    int32_t Bone(const char* name) const { return m_data.FindBone(name); }
    skel::Atlas m_atlas;
    skel::SkeletonData m_data;
};

// The world has y growing downwards: a skeleton point (x, y) at the origin
// is at (x, -y) in the world.
TEST_F(SkeletonRuntime, IkChainTransformConstraintAndWeightedMeshPose) {
    skel::Skeleton s(&m_data);
    s.UpdateWorldTransform();
    const skel::Bone& upper = s.bones[static_cast<size_t>(Bone("upper"))];
    const skel::Bone& lower = s.bones[static_cast<size_t>(Bone("lower"))];
    // Goal is sqrt(200) away, both bones 10 long: a right angle at the elbow,
    // upper along x (45 - 45 degrees), lower turned 90 to point up at goal.
    EXPECT_NEAR(upper.rotation, 0.0f, 1e-3);
    EXPECT_NEAR(lower.rotation, 90.0f, 1e-3);
    EXPECT_NEAR(lower.worldX, 10.0f, 1e-4);
    EXPECT_NEAR(lower.worldY, 0.0f, 1e-4);
    const float tipX = lower.a * 10 + lower.worldX, tipY = lower.c * 10 + lower.worldY;
    EXPECT_NEAR(tipX, 10.0f, 1e-4);
    EXPECT_NEAR(tipY, -10.0f, 1e-4);
    // Follower: half way from (-5, 0) to goal's (10, -10).
    const skel::Bone& follower = s.bones[static_cast<size_t>(Bone("follower"))];
    EXPECT_NEAR(follower.worldX, 2.5f, 1e-4);
    EXPECT_NEAR(follower.worldY, -5.0f, 1e-4);
    // The weighted mesh: (0, 0); half (10, 0) and half lower's tip (10, -10);
    // lower's tip.
    const skel::Slot& body = s.slots[static_cast<size_t>(s.FindSlot("body"))];
    ASSERT_NE(body.attachment, nullptr);
    ASSERT_TRUE(body.attachment->Weighted());
    float world[6];
    skel::Vertices_World(*body.attachment, s, body, world);
    const float expected[6] = {0, 0, 10, -5, 10, -10};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(world[i], expected[i], 1e-4) << i;
}

TEST_F(SkeletonRuntime, PathConstraintThreadsBonesAlongThePath) {
    // A straight path from (0, 0) to (30, 30), 42.43 long, its handles a
    // third of the way along: bead1 at half its length, (15, 15); bead2 its
    // own length (10) further, 31.21 along: (22.07, 22.07); both turned
    // along it (45 degrees up, -45 in the world).
    skel::Skeleton s(&m_data);
    s.UpdateWorldTransform();
    const skel::Bone& b1 = s.bones[static_cast<size_t>(Bone("bead1"))];
    const skel::Bone& b2 = s.bones[static_cast<size_t>(Bone("bead2"))];
    EXPECT_NEAR(b1.worldX, 15.0f, 1e-3);
    EXPECT_NEAR(b1.worldY, -15.0f, 1e-3);
    EXPECT_NEAR(b2.worldX, 22.071f, 1e-3);
    EXPECT_NEAR(b2.worldY, -22.071f, 1e-3);
    EXPECT_NEAR(b1.WorldRotationX(), -45.0f, 1e-2);
    EXPECT_NEAR(b2.WorldRotationX(), -45.0f, 1e-2);
    EXPECT_NEAR(b1.WorldScaleX(), 1.0f, 1e-4);
}

TEST_F(SkeletonRuntime, DeformTimelineMovesTheWeightedVertexInItsBonesFrame) {
    skel::Skeleton s(&m_data);
    // Half way: vertex 0 sits 1 up from upper's origin on upper's frame.
    skel::Animation_Apply(*m_data.FindAnimation("bend"), s, 0.5f, false, 1.0f);
    s.UpdateWorldTransform();
    const skel::Slot& body = s.slots[static_cast<size_t>(s.FindSlot("body"))];
    float world[6];
    skel::Vertices_World(*body.attachment, s, body, world);
    EXPECT_NEAR(world[0], 0.0f, 1e-4);
    EXPECT_NEAR(world[1], -1.0f, 1e-4);
    EXPECT_NEAR(world[2], 10.0f, 1e-4);   // the others keep their place
    EXPECT_NEAR(world[3], -5.0f, 1e-4);
}

TEST_F(SkeletonRuntime, RegionsPackedTurnedMapTheirCornersRoundThePage) {
    const skel::AtlasRegion* turned = m_atlas.FindRegion("turned");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->rotate);
    // 16 x 8 turned: 8 across and 16 down a 64 x 32 page.
    EXPECT_FLOAT_EQ(turned->u2, 8.0f / 64.0f);
    EXPECT_FLOAT_EQ(turned->v2, 16.0f / 32.0f);
    skel::Skeleton s(&m_data);
    const skel::Attachment* badge = s.slots[static_cast<size_t>(s.FindSlot("badge"))].attachment;
    ASSERT_NE(badge, nullptr);
    // Bottom-left, top-left, top-right, bottom-right of the image.
    const float uvs[8] = {0, 0, 0.125f, 0, 0.125f, 0.5f, 0, 0.5f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(badge->uvs[i], uvs[i]) << i;
    // The straight region's mesh keeps plain fractions of its rectangle.
    const skel::Attachment* web = s.slots[static_cast<size_t>(s.FindSlot("body"))].attachment;
    EXPECT_FLOAT_EQ(web->meshUvs[2], 48.0f / 64.0f);
    EXPECT_FLOAT_EQ(web->meshUvs[5], 8.0f / 32.0f);
}

TEST_F(SkeletonRuntime, BezierCurveEasesBetweenKeys) {
    // 90 to 180 degrees over one second on the curve [0.25, 0, 0.75, 1]: at
    // 7/30 s the curve is at x = 0.2333, where its parameter is 0.2566 and
    // its y 0.1637, so 90 + 90 x 0.1637 = 104.73 (linear would give 111.0);
    // at 0.8 s, parameter 0.7760, y 0.8720: 168.48.
    skel::Skeleton s(&m_data);
    const skel::Animation& swing = *m_data.FindAnimation("swing");
    const struct {
        float time, angle;
    } cases[] = {{7.0f / 30.0f, 104.73f}, {0.5f, 135.0f}, {0.0f, 90.0f}, {1.0f, 180.0f}, {0.8f, 168.48f}};
    for (const auto& c : cases) {
        skel::Animation_Apply(swing, s, c.time, false, 1.0f);
        EXPECT_NEAR(s.bones[static_cast<size_t>(Bone("goal"))].rotation, c.angle, 0.02f) << c.time;
    }
}

TEST_F(SkeletonRuntime, MixingOutOfTwoEarlierAnimationsKeepsTheirPosesAndEvents) {
    skel::AnimationStateData mixes;
    mixes.data = &m_data;
    ASSERT_TRUE(mixes.SetMixByNames("a", "b", 1.0f));
    ASSERT_TRUE(mixes.SetMixByNames("b", "c", 1.0f));
    skel::AnimationState state(&mixes);
    std::vector<std::string> events;
    state.listener = [&events](const skel::FiredEvent& e) {
        events.push_back((e.data != nullptr ? e.data->name : "?") + "@" + std::to_string(e.track));
    };
    state.SetAnimation(0, m_data.FindAnimation("a"), true);
    state.Update(0.1f);
    state.SetAnimation(0, m_data.FindAnimation("b"), true);
    state.Update(0.1f);
    state.SetAnimation(0, m_data.FindAnimation("c"), true);
    state.Update(0.2f);
    // a is at 0.4 s, b mixed in for 0.3 s, c for 0.2 s. Follower's setup x is
    // -5: a puts it at 5, b takes it 30 % of the way to 15 (8), c 20 % of the
    // way from there to 25 (11.4).
    skel::Skeleton s(&m_data);
    state.Apply(s);
    const int32_t follower = Bone("follower");
    EXPECT_NEAR(s.bones[static_cast<size_t>(follower)].x, 11.4f, 1e-3);
    EXPECT_TRUE(events.empty());
    // a, two entries down the chain, passes its event at 0.5 s.
    state.Update(0.2f);
    EXPECT_EQ(events, std::vector<std::string>{"ping@0"});
    // Once b is fully in, a is gone; once c is, b is too.
    state.Update(0.5f);
    ASSERT_NE(state.Current(0)->mixingFrom, nullptr);
    EXPECT_EQ(state.Current(0)->mixingFrom->mixingFrom, nullptr);
    state.Update(0.2f);
    EXPECT_EQ(state.Current(0)->mixingFrom, nullptr);
    skel::Skeleton after(&m_data);
    state.Apply(after);
    EXPECT_NEAR(after.bones[static_cast<size_t>(follower)].x, 25.0f, 1e-4);
}

}  // namespace
