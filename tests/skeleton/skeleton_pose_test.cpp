// Posing by frame number, frame positions, animation events reaching the
// instance with their map, mixing and draw order over two tracks, and the
// bounds and collision tests of a posed skeleton.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/skeleton/skeleton_instance.h"
#include "assets/skeleton_sprites.h"
#include "data/ds_map.h"
#include "data/event_maps.h"
#include "skeleton/skeleton_fixture.h"

namespace {

using namespace skeleton_test;

struct SeenEvent {
    int32_t sub;
    std::string name, text;
    double track = -1, integer = 0, real = 0;
};
std::vector<SeenEvent> g_seen;

std::string TextOf(CDS_Map* map, const char* key, double* real) {
    RValue k = RValue_MakeUndefined();
    RValue_InitString(&k, key);
    CDS_MapEntry* e = map->Find(&k);
    RValue_Release(&k);
    if (e == nullptr) return "<missing>";
    if (real != nullptr) *real = e->m_value.val;
    const char* t = RValue_GetString(&e->m_value);
    return t != nullptr ? t : "";
}

class SkeletonPose : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_SkeletonHooks;
        Skeleton_ResetHooks();
        g_SkeletonHooks.framesPerSecond = [] { return 30; };
        g_SkeletonHooks.performOtherEvent = [](CInstance*, int32_t sub) {
            SeenEvent e{sub, "", ""};
            if (sub == 59) {
                CDS_Map* map = DS_GetMap(g_SkeletonHooks.eventData());
                if (map != nullptr) {
                    e.name = TextOf(map, "name", nullptr);
                    e.text = TextOf(map, "string", nullptr);
                    TextOf(map, "track", &e.track);
                    TextOf(map, "integer", &e.integer);
                    TextOf(map, "float", &e.real);
                }
            }
            g_seen.push_back(e);
        };
        g_seen.clear();
        ASSERT_TRUE(m_sprite.LoadTexts(kOneBoneJson, std::strlen(kOneBoneJson), kOneBoneAtlas,
                                       std::strlen(kOneBoneAtlas), 0, 0))
            << m_sprite.m_error;
    }
    void TearDown() override {
        g_SkeletonHooks = m_saved;
        g_pDrawingInstance = nullptr;
    }
    SkeletonHooks m_saved{};
    CSkeletonSprite m_sprite{nullptr, 0, 0, 0, 0, 0};
};

float RootX(const CSkeletonInstance& s) { return s.m_pSkeleton->bones[0].x; }

TEST_F(SkeletonPose, FramesAdvanceOneAtATimeAcrossTheWrap) {
    CSkeletonInstance s(&m_sprite);
    ASSERT_EQ(s.GetFrameCount(0), 30);
    s.Pose(28, nullptr, 0, 0, 1, 1, 0);
    EXPECT_NEAR(RootX(s), 28.0f, 1e-3);
    struct Step {
        int32_t frame;
        float rootX, position;
    };
    const Step steps[] = {{29, 29, 29}, {0, 0, 0}, {1, 1, 1}, {29, 29, 29}, {2, 2, 2}};
    for (const Step& st : steps) {
        s.Pose(st.frame, nullptr, 0, 0, 1, 1, 0);
        EXPECT_NEAR(RootX(s), st.rootX, 1e-3) << st.frame;
        EXPECT_NEAR(s.GetFrame(0), st.position, 1e-3) << st.frame;
    }
    // 2 -> 29 is 27 frames back from the 2 the last step reached... and the
    // absolute track time says so: 1 + 1/30 * (29 + 1 + 1 + 0 - 27) seconds.
    s.Pose(29, nullptr, 0, 0, 1, 1, 0);
    EXPECT_NEAR(RootX(s), 29.0f, 1e-3);
}

TEST_F(SkeletonPose, SetFrameWrapsAndFpsBelowOneFreezes) {
    CSkeletonInstance s(&m_sprite);
    s.SetFrame(0, 45);
    EXPECT_NEAR(s.GetFrame(0), 15.0f, 1e-4);
    EXPECT_TRUE(s.m_dirty);
    s.SetFrame(0, -5);
    EXPECT_NEAR(s.GetFrame(0), 25.0f, 1e-4);
    g_SkeletonHooks.framesPerSecond = [] { return 0; };
    s.SetFrame(0, 3);
    EXPECT_EQ(s.GetFrame(0), 0.0f);
    g_SkeletonHooks.framesPerSecond = [] { return 30; };
    EXPECT_NEAR(s.GetFrame(0), 25.0f, 1e-4);
}

TEST_F(SkeletonPose, FlipsScaleAndUnchangedPoses) {
    CSkeletonInstance s(&m_sprite);
    CInstance* fake = reinterpret_cast<CInstance*>(&s);   // only passed to the hook
    s.Pose(3, fake, 50, 60, -2, 1, 0);
    EXPECT_TRUE(s.m_pSkeleton->flipX);
    EXPECT_FLOAT_EQ(s.m_pSkeleton->bones[0].scaleX, 2.0f);
    EXPECT_NEAR(RootX(s), 3.0f, 1e-3);
    // The same pose again: no advance, but event 58 still runs.
    g_seen.clear();
    s.Pose(3, fake, 50, 60, -2, 1, 0);
    EXPECT_NEAR(RootX(s), 3.0f, 1e-3);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].sub, 58);
    // Flipped x: the root bone 3 pixels along -x from the skeleton's place.
    EXPECT_NEAR(s.m_pSkeleton->bones[0].worldX, 47.0f, 1e-3);
}

TEST_F(SkeletonPose, AnimationEventsReachTheDrawingInstanceWithTheirMap) {
    CSkeletonInstance s(&m_sprite);
    CInstance* fake = reinterpret_cast<CInstance*>(&s);
    g_pDrawingInstance = fake;
    for (int32_t f = 0; f <= 16; ++f) s.Pose(f, fake, 0, 0, 1, 1, 0);
    std::vector<SeenEvent> events;
    for (const SeenEvent& e : g_seen)
        if (e.sub == 59) events.push_back(e);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "step");
    EXPECT_EQ(events[0].text, "left");   // the event data's default string
    EXPECT_EQ(events[0].track, 0);
    EXPECT_EQ(events[0].integer, 3);     // the key's own value
    EXPECT_FLOAT_EQ(static_cast<float>(events[0].real), 0.5f);
    EXPECT_EQ(g_SkeletonHooks.eventData(), -1);
    // The map is gone once the event has run.
    EXPECT_EQ(g_seen.back().sub, 58);
}

TEST_F(SkeletonPose, BoundsAndCollisions) {
    CSkeletonInstance s(&m_sprite);
    int32_t box[4];
    EXPECT_FALSE(s.GetBoundingBox(0, box, 100, 100, 1, 1, 0));   // no bounds update yet
    ASSERT_TRUE(s.CollidePoint(0, 100, 100, 1, 1, 0, 100, 100));
    ASSERT_TRUE(s.GetBoundingBox(0, box, 100, 100, 1, 1, 0));
    EXPECT_EQ(box[0], 92);
    EXPECT_EQ(box[1], 92);
    EXPECT_EQ(box[2], 108);
    EXPECT_EQ(box[3], 108);
    EXPECT_EQ(s.GetBoundsCount(), 1);
    std::string name;
    int32_t count = 0;
    float points[8];
    ASSERT_TRUE(s.GetBounds(0, &name, &count, points));
    EXPECT_EQ(name, "box");
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(s.GetBounds(1, &name, &count, nullptr));

    struct Rect {
        float x1, y1, x2, y2;
        bool rectangle, ellipse;
    };
    const Rect rects[] = {
        {86, 86, 100, 100, true, true},     // over the top-left corner
        {105, 90, 130, 110, true, true},    // over the right edge
        {0, 0, 20, 20, false, false},       // far away
        {60, 60, 140, 140, true, true},     // holds the whole polygon; its diagonal crosses it
        {50, 90, 200, 110, true, true},     // a wide band through the middle
    };
    for (const Rect& r : rects) {
        EXPECT_EQ(s.CollideRectangle(0, 100, 100, 1, 1, 0, r.x1, r.y1, r.x2, r.y2), r.rectangle) << r.x1 << "," << r.y1;
        const int32_t rect[4] = {static_cast<int32_t>(r.x1), static_cast<int32_t>(r.y1), static_cast<int32_t>(r.x2),
                                 static_cast<int32_t>(r.y2)};
        if (r.ellipse || !r.rectangle) {
            EXPECT_EQ(s.CollideEllipse(0, 100, 100, 1, 1, 0, rect), r.ellipse) << r.x1 << "," << r.y1;
        }
    }
    // A rectangle holding the polygon away from its diagonal does not count.
    EXPECT_FALSE(s.CollideRectangle(0, 100, 100, 1, 1, 0, 85, 40, 300, 115));
    EXPECT_TRUE(s.CollideLine(0, 100, 100, 1, 1, 0, 0, 100, 200, 100));
    EXPECT_FALSE(s.CollideLine(0, 100, 100, 1, 1, 0, 0, 0, 200, 0));
}

TEST_F(SkeletonPose, CopyKeepsAnimationSkinAttachmentsAndMixes) {
    CSkeletonInstance s(&m_sprite);
    s.SetMix("walk", "walk", 0.25f);
    s.SetAttachment("body", nullptr, false);
    s.Pose(7, nullptr, 10, 20, 1, 1, 0);
    CSkeletonInstance copy(&m_sprite);
    copy.CopyFrom(s);
    EXPECT_EQ(copy.GetAnimation(0), "walk");
    EXPECT_EQ(copy.GetAttachment("body"), "square");   // set slots to setup pose, then the source's non-empty slots
    EXPECT_EQ(copy.GetAttachment("hit"), "box");
    EXPECT_EQ(copy.m_pMix->mix.size(), 1u);
    EXPECT_EQ(copy.m_lastFrame, 7);
    EXPECT_NEAR(RootX(copy), 7.0f, 1e-3);
}

// Mixing on track 0 with a second track that moves the arm and changes the
// draw order.
TEST(SkeletonTracks, MixAndDrawOrderCases) {
    skel::Atlas atlas;
    skel::SkeletonData data;
    std::string error;
    ASSERT_TRUE(skel::SkeletonJson_Read(kThreeSlotJson, std::strlen(kThreeSlotJson), atlas, data, error)) << error;
    struct Case {
        const char* name;
        float firstStep;       // seconds with move (track 0) and lift (track 1)
        bool jump;             // then jump on track 0, mixed over 0.5 s
        float secondStep;
        float rootWorldX, armWorldY;
        std::vector<int32_t> order;
    };
    const Case cases[] = {
        {"quarter", 0.25f, false, 0, 2.5f, -5.0f, {0, 1, 2}},
        {"three quarters", 0.75f, false, 0, 7.5f, -15.0f, {1, 2, 0}},
        {"half-way through the mix", 0.5f, true, 0.25f, 53.75f, -15.0f, {1, 2, 0}},
        {"mix done", 0.5f, true, 0.5f, 100.0f, -20.0f, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        skel::Skeleton sk(&data);
        skel::AnimationStateData mix;
        mix.data = &data;
        ASSERT_TRUE(mix.SetMixByNames("move", "jump", 0.5f));
        skel::AnimationState state(&mix);
        state.SetAnimation(0, data.FindAnimation("move"), true);
        state.SetAnimation(1, data.FindAnimation("lift"), false);
        state.Update(c.firstStep);
        if (c.jump) {
            state.SetAnimation(0, data.FindAnimation("jump"), true);
            state.Update(c.secondStep);
        }
        state.Apply(sk);
        sk.UpdateWorldTransform();
        EXPECT_NEAR(sk.bones[0].worldX, c.rootWorldX, 1e-3) << c.name;
        EXPECT_NEAR(sk.bones[1].worldY, c.armWorldY, 1e-3) << c.name;
        EXPECT_EQ(sk.drawOrder, c.order) << c.name;
    }
}

}  // namespace
