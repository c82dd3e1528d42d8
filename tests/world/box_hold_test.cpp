// The box hold: the positions for which an instance's box is known to stay
// inside its tree entry. Every position inside the hold, its ends included,
// gives a box inside the entry, for drawn and turned boxes, mirrored and
// zero scales, both rounding modes, near zero and far out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "assets/asset_tables.h"
#include "assets/runtime_sprites.h"
#include "gamedata/options_chunk.h"
#include "room/room.h"
#include "world/collision_tree.h"
#include "world/instance.h"
#include "world/instance_bbox.h"
#include "world/instance_lists.h"
#include "world/object_kinds.h"
#include "collision_world_fixture.h"

namespace {

class BoxHoldTest : public CollisionWorldFixture {
protected:
    void SetUp() override {
        CollisionWorldFixture::SetUp();
        CSprite s;
        s.m_width = s.m_height = 16;
        s.m_bboxLeft = 2;
        s.m_bboxTop = 1;
        s.m_bboxRight = 13;
        s.m_bboxBottom = 15;
        s.m_xOrigin = 7;
        s.m_yOrigin = 9;
        m_kind = Object_Add();
        Object_Get(m_kind)->m_spriteIndex = Sprite_AddRecord("held", s);
        StartRoom();
    }
    CInstance* Make(float x, float y) { return Spawn(m_kind, x, y); }
    int32_t m_kind = -1;
};

TEST_F(BoxHoldTest, EveryPositionInsideTheHoldKeepsTheBoxInsideTheEntry) {
    std::mt19937 rng(99);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const struct {
        float centre, spread;
    } areas[] = {{0.0f, 40.0f}, {500.0f, 400.0f}, {-3000.0f, 200.0f}, {1.0e6f, 1000.0f}};
    CInstance* probe = Make(0, 0);
    int32_t held = 0;
    for (const bool rounds : {false, true}) {
        g_Options.compatibilityRounding = rounds;
        for (const auto& area : areas) {
            for (int n = 0; n < 150; ++n) {
                CInstance* inst = Make(area.centre + uniform(-area.spread, area.spread),
                                       area.centre + uniform(-area.spread, area.spread));
                const unsigned shape = rng() % 4;
                if (shape == 1) inst->SetImageScaleX(uniform(-3, 3));
                if (shape == 2) inst->SetImageScaleY(0.0f);
                if (shape == 3) inst->SetImageAngle(uniform(0, 360));
                Collision_AddInstance(inst);
                // A move or two, so the entry also reaches ahead.
                for (int m = 0; m < 2; ++m) {
                    inst->i_xprevious() = inst->i_x();
                    inst->i_yprevious() = inst->i_y();
                    inst->SetPosition(inst->i_x() + uniform(-2.5f, 2.5f), inst->i_y() + uniform(-2.5f, 2.5f));
                    Collision_UpdateDirtyInstances();
                }
                if (inst->m_boxHoldTree != g_Collision.generation) continue;
                ++held;
                probe->SetSpriteIndex(inst->i_spriteindex());
                probe->SetImageScaleX(inst->i_imagescalex);
                probe->SetImageScaleY(inst->i_imagescaley);
                probe->SetImageAngle(inst->i_imageangle);
                const float* h = inst->m_boxHold;
                const int32_t* t = inst->m_treeBox;
                for (int k = 0; k < 12; ++k) {
                    // The ends, then points between them.
                    const float x = k == 0 ? h[0] : k == 1 ? h[2] : uniform(h[0], h[2]);
                    const float y = k == 0 ? h[1] : k == 1 ? h[3] : uniform(h[1], h[3]);
                    probe->i_x() = x;
                    probe->i_y() = y;
                    probe->m_bboxDeferred = 0;
                    probe->Compute_BoundingBox(0);
                    const CollisionTree::Rect r = Collision_InstanceRect(probe);
                    ASSERT_TRUE(r.m_min[0] >= t[0] && r.m_min[1] >= t[1] && r.m_max[0] <= t[2] && r.m_max[1] <= t[3])
                        << "at " << x << "," << y << " rounds " << rounds << " shape " << shape;
                }
            }
        }
    }
    EXPECT_GT(held, 600);  // most instances have a hold
}

// A move inside the hold leaves the box stale and marked; what a reader
// computes is the box of that position. A change of sprite shape ends the
// hold, and so does a move out of it.
TEST_F(BoxHoldTest, MovesInsideTheHoldDeferTheBoxAndReadersGetItExactly) {
    CInstance* inst = Make(100, 100);
    Collision_AddInstance(inst);
    inst->SetPosition(100.5f, 100.25f);
    Collision_UpdateDirtyInstances();
    ASSERT_EQ(inst->m_boxHoldTree, g_Collision.generation);
    inst->SetPosition(101.5f, 100.75f);
    EXPECT_EQ(inst->m_bboxDeferred, 1);
    Collision_UpdateDirtyInstances();
    EXPECT_EQ(inst->m_bboxDirty(), 1);
    CInstance* fresh = Make(101.5f, 100.75f);
    fresh->Compute_BoundingBox(0);
    inst->Compute_BoundingBox(1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(inst->i_bbox[k], fresh->i_bbox[k]);

    inst->SetPosition(inst->m_boxHold[2] + 50.0f, 100.75f);
    EXPECT_EQ(inst->m_bboxDeferred, 0);
    Collision_UpdateDirtyInstances();
    ASSERT_EQ(inst->m_boxHoldTree, g_Collision.generation);
    const float inside = (inst->m_boxHold[0] + inst->m_boxHold[2]) / 2.0f;
    Sprite_Data(inst->i_spriteindex())->m_xOrigin = 0;
    Sprite_ShapeChanged();
    inst->SetPosition(inside, 100.75f);
    EXPECT_EQ(inst->m_bboxDeferred, 0);
}

}  // namespace
