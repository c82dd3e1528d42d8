// The skeleton built-ins on an instance of a skeleton sprite and on one of a
// bitmap sprite: results, defaults, image_index, bounds arrays, attachments
// from sprite indices, bone maps and the reported faults.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "assets/asset_tables.h"
#include "assets/skeleton/skeleton_instance.h"
#include "assets/skeleton_sprites.h"
#include "assets/sprite_record.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/event_maps.h"
#include "script/script_test_support.h"
#include "script/value/ref_array.h"
#include "skeleton/skeleton_fixture.h"
#include "world/instance.h"
#include "world/instance_bbox.h"
#include "world/instance_collision.h"

namespace {

using namespace skeleton_test;

// Gives each test two instances to compare: m_hero with a skeleton sprite and m_rock with a bitmap
// sprite. Most built-ins here must work on the first and answer a failure value on the second.
class SkeletonBuiltins : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        int32_t id = -1;
        // The function table may still hold these built-ins from an earlier test, so they are
        // registered only when one of them can't be found.
        if (!Function_Find("skeleton_animation_set", &id)) InitSkeletonFunctions();
        m_saved = g_SkeletonHooks;
        // A fixed rate of 30 makes the frame numbers in the tests predictable; TearDown puts the
        // saved hooks back.
        g_SkeletonHooks.framesPerSecond = [] { return 30; };
        CSprite skeleton;
        skeleton.m_type = SPRITE_TYPE_SKELETON;
        skeleton.m_frameCount = 1;
        skeleton.m_pSkeleton = std::make_shared<CSkeletonSprite>(nullptr, 0, 0, 0, 0, 0);
        // The skeleton sprite starts out empty and gets its bones and atlas from texts in memory,
        // so no files are needed.
        ASSERT_TRUE(skeleton.m_pSkeleton->LoadTexts(kOneBoneJson, std::strlen(kOneBoneJson), kOneBoneAtlas,
                                                    std::strlen(kOneBoneAtlas), 0, 0));
        // The records are added before the instances are made, because SetSpriteIndex needs the
        // indices they return.
        m_skeletonSprite = Sprite_AddRecord("spr_skeleton", skeleton);
        CSprite bitmap;
        bitmap.m_frameCount = 1;
        m_bitmapSprite = Sprite_AddRecord("spr_bitmap", bitmap);
        m_hero = std::make_unique<CInstance>(100001, -1, false, 100.0f, 100.0f);
        m_hero->SetSpriteIndex(m_skeletonSprite);
        m_rock = std::make_unique<CInstance>(100002, -1, false, 0.0f, 0.0f);
        m_rock->SetSpriteIndex(m_bitmapSprite);
    }
    void TearDown() override {
        // The instances go first, while the sprite records that their indices refer to still
        // exist.
        m_hero.reset();
        m_rock.reset();
        Assets_ClearTables();
        g_SkeletonHooks = m_saved;
        ScriptErrorTest::TearDown();
    }
    SkeletonHooks m_saved{};
    int32_t m_skeletonSprite = -1, m_bitmapSprite = -1;
    std::unique_ptr<CInstance> m_hero, m_rock;
};

TEST_F(SkeletonBuiltins, AnimationsAndImageIndex) {
    m_rock->i_imageindex() = 3;
    // Without a skeleton the call answers 0 and must leave image_index alone.
    EXPECT_EQ(CallBuiltin("skeleton_animation_set", {"walk"}, m_rock.get()).raw().val, 0);
    EXPECT_EQ(m_rock->i_imageindex(), 3);
    m_hero->i_imageindex() = 7;
    EXPECT_EQ(CallBuiltin("skeleton_animation_set", {"walk"}, m_hero.get()).raw().val, 1);
    // Setting the main animation starts image_index again from 0.
    EXPECT_EQ(m_hero->i_imageindex(), 0);
    m_hero->i_imageindex() = 5;
    // The same animation on track 1 must not disturb image_index, which stays at 5. Only the main
    // track restarts it.
    EXPECT_EQ(CallBuiltin("skeleton_animation_set_ext", {"walk", 1.0}, m_hero.get()).raw().val, 1);
    EXPECT_EQ(m_hero->i_imageindex(), 5);
    EXPECT_EQ(CallBuiltin("skeleton_animation_get_ext", {1.0}, m_hero.get()).text(), "walk");
    // Clearing track 1 empties that track alone: it then answers an empty text, while the main
    // animation is still "walk".
    CallBuiltin("skeleton_animation_clear", {1.0}, m_hero.get());
    EXPECT_EQ(CallBuiltin("skeleton_animation_get_ext", {1.0}, m_hero.get()).text(), "");
    EXPECT_EQ(CallBuiltin("skeleton_animation_get", {}, m_hero.get()).text(), "walk");
    EXPECT_EQ(CallBuiltin("skeleton_animation_get_frames", {"walk"}, m_hero.get()).raw().val, 30);
    EXPECT_EQ(CallBuiltin("skeleton_animation_get_frame", {0.0}, m_rock.get()).raw().val, -1);
    CallBuiltin("skeleton_animation_set_frame", {0.0, 45.0}, m_hero.get());
    // The animation has 30 frames, so 45 wraps round to 45 - 30 = 15. The small tolerance allows
    // for rounding between frames and time.
    EXPECT_NEAR(CallBuiltin("skeleton_animation_get_frame", {0.0}, m_hero.get()).raw().val, 15.0, 1e-4);
    EXPECT_EQ(m_hero->GetImageNumber(), 30);
}

TEST_F(SkeletonBuiltins, BoundsArraysAndAttachments) {
    // An index past the last box is not an error: the answer is a short array with a count of 0
    // and an empty name.
    Val past = CallBuiltin("skeleton_get_bounds", {5.0}, m_hero.get());
    ASSERT_EQ(RefArray_RowLength(&past.raw(), 0), 2);
    EXPECT_EQ(RefArray_ElementForRead(&past.raw(), 0)->val, 0);
    EXPECT_STREQ(RValue_GetString(RefArray_ElementForRead(&past.raw(), 1)), "");
    CSkeletonInstance* s = CInstance_GetSkeletonInstance(m_hero.get());
    ASSERT_NE(s, nullptr);
    // The box has no useful coordinates until the skeleton is posed, so this comes before the
    // bounds are read. The position 100, 100 is that of m_hero.
    s->Pose(0, nullptr, 100, 100, 1, 1, 0);
    Val box = CallBuiltin("skeleton_get_bounds", {0.0}, m_hero.get());
    // Ten elements are the corner count, the name and four corners of two coordinates: 2 + 4 * 2.
    // The coordinates start at element 2.
    ASSERT_EQ(RefArray_RowLength(&box.raw(), 0), 10);
    EXPECT_EQ(RefArray_ElementForRead(&box.raw(), 0)->val, 4);
    EXPECT_STREQ(RValue_GetString(RefArray_ElementForRead(&box.raw(), 1)), "box");
    EXPECT_FLOAT_EQ(static_cast<float>(RefArray_ElementForRead(&box.raw(), 2)->val), 92.0f);
    Val minmax = CallBuiltin("skeleton_get_minmax", {}, m_hero.get());
    // The posed box reaches 8 to each side of 100, which gives the 92 above and the 108 here.
    EXPECT_FLOAT_EQ(static_cast<float>(RefArray_ElementForRead(&minmax.raw(), 3)->val), 108.0f);

    EXPECT_EQ(CallBuiltin("skeleton_attachment_get", {"body", 0.0}, m_hero.get()).text(), "square");
    // The attachment may be given as a sprite index or as a name. No sprite was added under 999,
    // yet the call succeeds and leaves the slot empty, as the next line shows.
    EXPECT_EQ(CallBuiltin("skeleton_attachment_set", {"body", 999.0}, m_hero.get()).raw().val, 1);
    EXPECT_EQ(CallBuiltin("skeleton_attachment_get", {"body", 0.0}, m_hero.get()).text(), "");
    EXPECT_EQ(CallBuiltin("skeleton_attachment_set", {"body", "square"}, m_hero.get()).raw().val, 1);
    EXPECT_EQ(CallBuiltin("skeleton_attachment_get", {"body", 0.0}, m_hero.get()).text(), "square");
    // Here an instance without a skeleton answers -1, not the 0 that skeleton_animation_set gives.
    EXPECT_EQ(CallBuiltin("skeleton_attachment_set", {"body", "square"}, m_rock.get()).raw().val, -1);
}

TEST_F(SkeletonBuiltins, BoneMapsAndReportedFaults) {
    const int32_t map = CreateDsMap(0);
    EXPECT_EQ(CallBuiltin("skeleton_bone_data_get", {"root", static_cast<double>(map)}, m_hero.get()).raw().val, 1);
    CDS_Map* m = DS_GetMap(map);
    ASSERT_NE(m, nullptr);
    Val parent("parent"), length("length");
    // The root bone has no parent, so the key is left out of the map altogether; scripts have to
    // test for it before reading.
    EXPECT_FALSE(m->Exists(&parent));
    EXPECT_TRUE(m->Exists(&length));
    // The results keep the failures apart: 0 for an unknown bone or a map that does not exist, -1
    // for an instance without a skeleton.
    EXPECT_EQ(CallBuiltin("skeleton_bone_state_get", {"nobody", static_cast<double>(map)}, m_hero.get()).raw().val, 0);
    EXPECT_EQ(CallBuiltin("skeleton_bone_state_get", {"root", 12345.0}, m_hero.get()).raw().val, 0);
    EXPECT_EQ(CallBuiltin("skeleton_bone_state_get", {"root", static_cast<double>(map)}, m_rock.get()).raw().val, -1);
    DS_DestroyMapById(map);

    CallBuiltin("skeleton_slot_data", {static_cast<double>(m_bitmapSprite), 0.0}, m_hero.get());
    EXPECT_NE(TakeError().find("skeleton_slot_map: Sprite is not a Skeleton"), std::string::npos);
    // The sprite is good this time and only the list id is wrong, so the error must come from the
    // check of the list.
    CallBuiltin("skeleton_animation_list", {static_cast<double>(m_skeletonSprite), 4321.0}, m_hero.get());
    EXPECT_NE(TakeError().find("Data structure with index does not exist."), std::string::npos);
    const int32_t list = DS_NewList();
    CallBuiltin("skeleton_animation_list", {static_cast<double>(m_skeletonSprite), static_cast<double>(list)},
                m_hero.get());
    ASSERT_NE(DS_GetList(list), nullptr);
    // The list is made and owned by the test; the built-in only fills it with the animation names.
    EXPECT_STREQ(RValue_GetString(DS_GetList(list)->Get(0)), "walk");
    DS_DestroyListById(list);

    // An unknown instance is reported on the console, so the text is looked for there and not in
    // TakeError.
    CallBuiltin("draw_skeleton_instance", {424242.0, "", "", 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0}, m_hero.get());
    EXPECT_NE(std::string(m_console->Text()).find("skeleton_draw_instance: could not find specified instance 424242"),
              std::string::npos);
}

// An instance whose sprite index was written straight (as a load or a copy
// does) has no skeleton state yet: an instance test makes it, whichever side
// of the test the instance is on, and once posed its box decides. The rock
// lies inside the skeleton's box and outside the box its sprite record gives.
TEST_F(SkeletonBuiltins, SkeletonMadeOnFirstCollisionTestThenDecidesIt) {
    // At x = 105 the rock lies between 92 and 108, the sides of the skeleton's box once it is
    // posed at 100.
    m_rock->SetPosition(105.0f, 100.0f);
    auto plain = std::make_unique<CInstance>(100003, -1, false, 100.0f, 100.0f);
    plain->SetSpriteIndex(m_bitmapSprite);
    // The control case: a bitmap instance at the same place as the skeleton ones below misses the
    // rock, so a hit there can only come from the skeleton's box.
    EXPECT_FALSE(CInstance_Collision_Instance(plain.get(), m_rock.get(), false));
    for (const bool skeletonFirst : {true, false}) {
        auto fresh = std::make_unique<CInstance>(100004, -1, false, 100.0f, 100.0f);
        // Writing the index straight goes round SetSpriteIndex, which is why the two checks below
        // find neither a skeleton nor the step flag.
        fresh->i_spriteindex() = m_skeletonSprite;
        ASSERT_EQ(fresh->m_pSkeleton, nullptr);
        ASSERT_FALSE(fresh->Hot().m_stepExtras);
        auto test = [&] {
            return skeletonFirst ? CInstance_Collision_Instance(fresh.get(), m_rock.get(), false)
                                 : CInstance_Collision_Instance(m_rock.get(), fresh.get(), false);
        };
        // Only the side effect matters in this first call, which makes the skeleton. Its result is
        // not checked, because nothing has posed the skeleton yet.
        test();
        ASSERT_NE(fresh->m_pSkeleton, nullptr) << skeletonFirst;
        // The flag must be set together with the skeleton, not just the pointer.
        EXPECT_TRUE(fresh->Hot().m_stepExtras) << skeletonFirst;
        fresh->m_pSkeleton->Pose(0, nullptr, 100, 100, 1, 1, 0);
        EXPECT_TRUE(test()) << skeletonFirst;
        // The left edge is the skeleton's 92, so the test also refreshed the instance's bounding
        // box from the pose.
        EXPECT_EQ(fresh->i_bbox[0], 92) << skeletonFirst;
    }
}

}  // namespace
