// A draw event that moves its own instance to another layer: the walk of the
// old layer goes on with the next instance there, and does not walk into the
// other layer's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gamedata/general_info.h"
#include "room/layer_manager.h"
#include "room/room_draw.h"
#include "runner/step_world_fixture.h"

namespace {

class DrawLayerMove : public StepWorld {
protected:
    void SetUp() override {
        StepWorld::SetUp();
        m_savedFormat = g_GeneralInfo.newFormat;
        g_GeneralInfo.newFormat = true;
        CLayerManager::InitPools();
        Kind(0, "obj_mover", {{8, 0}});
        Kind(1, "obj_other", {{8, 0}});
    }
    void TearDown() override {
        StepWorld::TearDown();
        g_GeneralInfo.newFormat = m_savedFormat;
    }
    bool m_savedFormat = false;
};

TEST_F(DrawLayerMove, TheNextInstanceOfTheOldLayerIsStillDrawn) {
    // The deeper layer is walked first.
    CLayer* upper = CLayerManager::AddLayer(m_room, 100, "Upper");
    CLayer* lower = CLayerManager::AddLayer(m_room, -100, "Lower");
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    // A layer takes new instances at the front: the mover is walked first.
    CInstance* stay = m_room->AddInstanceOnLayer(upper, 0, 10, 0);
    CInstance* mover = m_room->AddInstanceOnLayer(upper, 0, 0, 0);
    CInstance* below = m_room->AddInstanceOnLayer(lower, 1, 20, 0);
    ASSERT_TRUE(mover && stay && below);
    std::vector<int32_t> drawn;
    bool moved = false;
    const auto draw = [&](CInstance* self, CInstance*) {
        drawn.push_back(self->i_id);
        if (self == mover && !moved) {
            moved = true;
            CLayerManager::RemoveInstance(m_room, mover);
            CLayerManager::AddInstanceToLayer(m_room, lower, mover);
        }
    };
    On(0, 8, 0, draw);
    On(1, 8, 0, draw);
    const int32_t rect[4] = {-1000, -1000, 1000, 1000};
    Room_PerformPreDrawEvent(m_room, rect, 8, 0, false);
    ASSERT_TRUE(moved);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), stay->i_id), 1) << "the next instance of the old layer";
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), below->i_id), 1) << "the other layer's own walk";
    // The mover is drawn on its old layer, then again on its new one.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), mover->i_id), 2);
    EXPECT_EQ(drawn.front(), mover->i_id);
    EXPECT_EQ(drawn[1], stay->i_id);
}

}  // namespace
