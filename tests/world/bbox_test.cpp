// Instance bounding boxes (both rounding modes, scales, rotation, no
// sprite), the oriented box, sprite and frame handling, the change of
// object kind and the relink by depth.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "assets/asset_tables.h"
#include "world/instance.h"
#include "world/instance_bbox.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "world/instance_lists.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"
#include "world/object_kinds.h"
#include "gamedata/options_chunk.h"
#include "world/game_state.h"

namespace {

// Checks an instance's box against boxes worked out by hand, then how a change of sprite, kind or
// depth reaches the instance and the lists it is in. Sprites made here have inclusive box edges,
// so a box 0..31 is 32 wide. Boxes are computed on request from sprite, scale, angle and position,
// and rounded as the global options say. A change of kind is only noted at first: the kind counts
// and the room's depth order follow at CInstance_RelinkByDepth, which works on g_RunRoom.
CSprite BoxSprite(int32_t l, int32_t t, int32_t r, int32_t b, int32_t ox, int32_t oy, int32_t frames = 1) {
    CSprite s;
    s.m_width = r + 1;
    s.m_height = b + 1;
    s.m_bboxLeft = l;
    s.m_bboxTop = t;
    s.m_bboxRight = r;
    s.m_bboxBottom = b;
    s.m_xOrigin = ox;
    s.m_yOrigin = oy;
    s.m_frameCount = frames;
    return s;
}

class BBoxTest : public ::testing::Test {
protected:
    // With both switches off, box edges round to the nearest pixel. Cases turn on what they need,
    // and TearDown puts the saved options back.
    void SetUp() override {
        m_savedOptions = g_Options;
        g_Options.collisionTree = false;
        g_Options.compatibilityRounding = false;
    }
    // The instances go first: destroying one takes it off its kind's count, so the kinds still
    // have to be there.
    void TearDown() override {
        m_instances.clear();
        Assets_ClearTables();
        Object_ClearAll();
        ObjectChangeList.Clear();
        PendingDepthChanges.Clear();
        g_Options = m_savedOptions;
    }
    CInstance* Make(float x, float y, int32_t object = -1) {
        m_instances.push_back(std::make_unique<CInstance>(0, object, object >= 0, x, y));
        return m_instances.back().get();
    }
    OptionSettings m_savedOptions;
    std::vector<std::unique_ptr<CInstance>> m_instances;
};

// The far edges lose one pixel because the box is inclusive. For the square at y = 50.6 with its
// origin at 16, the sides lie at 34.6 and 66.6: rounding gives 35 and 67 - 1 = 66, truncating
// gives 34 and 66 - 1 = 65.
TEST_F(BBoxTest, BoxFromSpriteScaleAngleAndRounding) {
    const int32_t square = Sprite_AddRecord("square", BoxSprite(0, 0, 31, 31, 16, 16));
    const int32_t wide = Sprite_AddRecord("wide", BoxSprite(0, 0, 31, 15, 0, 0));
    struct Case {
        int32_t sprite;
        float x, y, sx, sy, angle;
        bool truncating;
        int32_t l, t, r, b;
    };
    const Case cases[] = {
        {square, 100.4f, 50.6f, 1, 1, 0, false, 84, 35, 115, 66},
        {square, 100.4f, 50.6f, 1, 1, 0, true, 84, 34, 115, 65},
        // Mirrored: the sides are exchanged so that left <= right.
        {square, 100.4f, 50.6f, -1, 1, 0, false, 84, 35, 115, 66},
        {square, 100.0f, 50.0f, 2, 0.5f, 0, false, 68, 42, 131, 57},
        // A quarter turn stands the box on its origin, above it.
        {wide, 0, 0, 1, 1, 90, false, 0, -32, 15, -1},
        {wide, 0, 0, 1, 1, 90, true, 0, -32, 15, -1},
        {wide, 10, 20, 1, 1, 180, false, -22, 4, 9, 19},
        // No sprite: one pixel at the truncated position, in either mode.
        {-1, 10.7f, -3.2f, 1, 1, 0, false, 10, -3, 10, -3},
        {-1, 10.7f, -3.2f, 1, 1, 45, true, 10, -3, 10, -3},
    };
    for (const Case& c : cases) {
        // While the compatibility option is off, this switch alone chooses truncation.
        g_Options.collisionTree = c.truncating;
        CInstance* a = Make(c.x, c.y);
        a->SetSpriteIndex(c.sprite);
        a->SetImageScaleX(c.sx);
        a->SetImageScaleY(c.sy);
        a->SetImageAngle(c.angle);
        ASSERT_EQ(a->m_bboxDirty(), 1);
        a->Compute_BoundingBox(0);
        EXPECT_EQ(a->m_bboxDirty(), 0);
        EXPECT_EQ(a->i_bbox[0], c.l) << c.sprite << " " << c.x << " " << c.angle;
        EXPECT_EQ(a->i_bbox[1], c.t) << c.sprite << " " << c.x << " " << c.angle;
        EXPECT_EQ(a->i_bbox[2], c.r) << c.sprite << " " << c.x << " " << c.angle;
        EXPECT_EQ(a->i_bbox[3], c.b) << c.sprite << " " << c.x << " " << c.angle;
    }
    // With the compatibility rounding option the tree no longer truncates.
    g_Options.collisionTree = true;
    g_Options.compatibilityRounding = true;
    EXPECT_EQ(Instance_BoxRound(34.6f), 35);
    EXPECT_EQ(Instance_BoxRound(2.5f), 2);  // half to even
    g_Options.compatibilityRounding = false;
    EXPECT_EQ(Instance_BoxRound(34.6f), 34);
    // Truncation goes towards zero; a floor would give -35.
    EXPECT_EQ(Instance_BoxRound(-34.6f), -34);
}

// The mask sprite takes over from the drawn one for both the box and the precise flag: the right
// edge falls from 31 to 5 though the drawn sprite stays the same.
TEST_F(BBoxTest, MaskSpriteAndPreciseFlag) {
    CSprite precise = BoxSprite(2, 2, 5, 5, 0, 0);
    precise.m_precise = 1;
    const int32_t drawn = Sprite_AddRecord("drawn", BoxSprite(0, 0, 31, 31, 0, 0));
    const int32_t mask = Sprite_AddRecord("mask", precise);
    CInstance* a = Make(0, 0);
    a->SetSpriteIndex(drawn);
    a->Compute_BoundingBox(0);
    EXPECT_EQ(a->i_bbox[2], 31);
    EXPECT_EQ(a->i_precise, 0);
    a->SetMaskIndex(mask);
    a->Compute_BoundingBox(0);
    EXPECT_EQ(a->i_bbox[0], 2);
    EXPECT_EQ(a->i_bbox[2], 5);
    EXPECT_EQ(a->i_precise, 1);
}

// Corners are x, y pairs in the sprite's own order (top-left, top-right, bottom-right,
// bottom-left) and turn with it, so at 90 degrees the second lies above the first: 20 - 32 = -12.
// The far sides are not reduced by one as they are in i_bbox: 10 + 32 = 42.
TEST_F(BBoxTest, OrientedBoxCorners) {
    const int32_t wide = Sprite_AddRecord("wide", BoxSprite(0, 0, 31, 15, 0, 0));
    struct Case {
        float angle;
        double corners[8];
    };
    const Case cases[] = {
        {0, {10, 20, 42, 20, 42, 36, 10, 36}},
        {90, {10, 20, 10, -12, 26, -12, 26, 20}},
        {180, {10, 20, -22, 20, -22, 4, 10, 4}},
    };
    for (const Case& c : cases) {
        CInstance* a = Make(10, 20);
        a->SetSpriteIndex(wide);
        a->SetImageAngle(c.angle);
        double corners[8];
        CInstance_GetOrientedBox(a, corners);
        // Compared exactly, so the sine and cosine of a quarter turn must leave no residue in the
        // corners.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(corners[i], c.corners[i]) << c.angle << " corner value " << i;
    }
}

TEST_F(BBoxTest, SpriteChangeResetsFrame) {
    const int32_t three = Sprite_AddRecord("three", BoxSprite(0, 0, 7, 7, 0, 0, 3));
    struct Case {
        float before, after;
    };
    // With three frames an index has to stay below 3: 3.0 goes back to 0 while 2.9 is kept. A
    // negative index is not reset.
    const Case cases[] = {{5.0f, 0.0f}, {3.0f, 0.0f}, {2.9f, 2.9f}, {-1.0f, -1.0f}};
    for (const Case& c : cases) {
        CInstance* a = Make(0, 0);
        a->i_imageindex() = c.before;
        a->SetSpriteIndex(three);
        EXPECT_EQ(a->i_imageindex(), c.after) << c.before;
        EXPECT_EQ(a->GetImageNumber(), 3);
    }
    CInstance* b = Make(0, 0);
    b->i_imageindex() = 2.0f;
    b->SetSpriteIndex(99);  // no such sprite: no frames
    EXPECT_EQ(b->i_imageindex(), 0.0f);
    EXPECT_EQ(b->GetImageNumber(), 0);
}

TEST_F(BBoxTest, ChangeObject) {
    const int32_t sprite = Sprite_AddRecord("s", BoxSprite(0, 0, 7, 7, 0, 0));
    const int32_t from = Object_Add();
    const int32_t to = Object_Add();
    CObject* target = Object_Get(to);
    target->m_spriteIndex = sprite;
    target->m_maskIndex = 4;
    target->m_depth = 30;
    // The visible flag is left out, so i_visible has to drop from 1 to 0 at the change.
    target->m_flags = OBJECT_FLAG_SOLID | OBJECT_FLAG_PERSISTENT | OBJECT_FLAG_COLLISIONS;
    CInstance* a = Make(0, 0, from);
    ASSERT_EQ(Object_Get(from)->m_instanceCount, 1);

    // A kind that does not exist keeps mask, sprite and flags.
    CInstance_ChangeObject(a, 77);
    EXPECT_EQ(a->i_objindex, 77);
    EXPECT_EQ(a->i_maskindex, -1);
    EXPECT_EQ(a->i_visible, 1);
    EXPECT_EQ(ObjectChangeList.m_count, 1);

    CInstance_ChangeObject(a, to);
    EXPECT_EQ(ObjectChangeList.m_count, 1);  // listed once
    EXPECT_EQ(a->i_maskindex, 4);
    EXPECT_EQ(a->i_spriteindex(), sprite);
    EXPECT_EQ(a->i_depth, 30.0f);
    EXPECT_EQ(a->i_solid, 1);
    EXPECT_EQ(a->i_visible, 0);
    EXPECT_EQ(a->i_persistent, 1);
    EXPECT_EQ(PendingDepthChanges.m_count, 1);
    // The kind lists change at the relink.
    EXPECT_EQ(Object_Get(from)->m_instanceCount, 1);
    CRoom room;
    g_RunRoom = &room;
    // The relink moves the instance from the old kind's count to the new one's and places it in
    // the room's active list.
    CInstance_RelinkByDepth(a);
    EXPECT_EQ(Object_Get(from)->m_instanceCount, 0);
    EXPECT_EQ(target->m_instanceCount, 1);
    EXPECT_EQ(room.m_pActiveFirst, a);
    // A later depth-only relink does not list it twice.
    CInstance_RelinkByDepth(a);
    EXPECT_EQ(target->m_instanceCount, 1);
    // The fixture's instance outlives this local room, so it is unlinked and g_RunRoom cleared
    // before the room goes.
    Room_RemoveActive(&room, a);
    g_RunRoom = nullptr;
}

// Until its relink the instance is counted under its old kind, while i_objindex already names the
// new one. Destruction has to take it off the kind that lists it; going by i_objindex would leave
// the old count at 1.
TEST_F(BBoxTest, InstanceGoneBeforeItsRelinkLeavesItsOldKind) {
    const int32_t from = Object_Add();
    const int32_t to = Object_Add();
    CInstance* a = Make(0, 0, from);
    CInstance_ChangeObject(a, to);
    ASSERT_EQ(Object_Get(from)->m_instanceCount, 1);
    // The change list must not keep a pointer to an instance that is about to be destroyed.
    ObjectChangeList.Remove(a);
    m_instances.clear();
    EXPECT_EQ(Object_Get(from)->m_instanceCount, 0);
    EXPECT_EQ(Object_Get(to)->m_instanceCount, 0);
}

TEST_F(BBoxTest, RelinkByDepthKeepsOrder) {
    CRoom room;
    g_RunRoom = &room;
    std::vector<CInstance*> placed;
    for (float depth : {0.0f, 10.0f, 20.0f}) {
        CInstance* a = Make(0, 0);
        a->i_depth = depth;
        CInstance_RelinkByDepth(a);
        placed.push_back(a);
    }
    CInstance* moved = Make(0, 0);
    moved->i_depth = 10.0f;
    CInstance_RelinkByDepth(moved);
    std::vector<CInstance*> order;
    for (CInstance* i = room.m_pActiveFirst; i != nullptr; i = i->m_pNext()) order.push_back(i);
    // The list runs from the lowest depth to the highest, and a newcomer goes behind those of
    // equal depth, so the second instance at 10 follows the first.
    EXPECT_EQ(order, (std::vector<CInstance*>{placed[0], placed[1], moved, placed[2]}));
    // Moving the head to the deepest place.
    placed[0]->i_depth = 50.0f;
    CInstance_RelinkByDepth(placed[0]);
    EXPECT_EQ(room.m_pActiveLast, placed[0]);
    EXPECT_EQ(room.m_pActiveFirst, placed[1]);
    // A relink takes the instance out before putting it back, so moving one of the four leaves the
    // count at 4.
    EXPECT_EQ(room.m_instanceCount, 4);
    // Deactivated instances are not put back in the active list.
    placed[1]->i_deactivated() = 1;
    Room_RemoveActive(&room, placed[1]);
    CInstance_RelinkByDepth(placed[1]);
    EXPECT_EQ(room.m_pActiveFirst, moved);
    while (room.m_pActiveFirst != nullptr) Room_RemoveActive(&room, room.m_pActiveFirst);
    g_RunRoom = nullptr;
}

}  // namespace
