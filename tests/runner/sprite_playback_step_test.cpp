// Image animation by the sprite's playback speed: frames per second against
// the game speed, or frames per game frame, times the instance's image speed.
#include <gtest/gtest.h>

#include "assets/asset_tables.h"
#include "assets/sprite_record.h"
#include "gamedata/general_info.h"
#include "runner/step/game_step.h"
#include "runner/step_world_fixture.h"

namespace {

class SpritePlaybackStepTest : public StepWorld {};

TEST_F(SpritePlaybackStepTest, ImageIndexAfterStepsFollowsTheSpeedAndItsType) {
    Kind(0, "obj_playback", {});
    const bool savedFormat = g_GeneralInfo.newFormat;
    const double savedRate = g_RunnerGlobals.m_frameTimer.wantedFPS;
    g_RunnerGlobals.m_frameTimer.SetFPS(60.0);
    const struct {
        bool newFormat;
        float speed;
        int32_t speedType;  // 0 frames per second, 1 frames per game frame
        float imageSpeed;
        int steps;
        float index;
    } cases[] = {
        {true, 15.0f, 0, 1.0f, 4, 1.0f},   // 15 fps in a 60-step game
        {true, 30.0f, 0, 1.0f, 4, 2.0f},   // the record's default speed
        {true, 30.0f, 0, 0.5f, 4, 1.0f},   // scaled by image_speed
        {true, 120.0f, 0, 1.0f, 3, 6.0f},  // faster than the game
        {true, 0.5f, 1, 1.0f, 4, 2.0f},    // half a frame per game frame
        {true, 2.0f, 1, 1.0f, 4, 8.0f},
        {true, 2.0f, 1, 1.0f, 6, 2.0f},    // 12 wraps on 10 frames
        {true, 1.0f, 1, -1.0f, 1, 9.0f},   // backwards from frame 0
        {false, 15.0f, 0, 1.0f, 4, 4.0f},  // old game data: one frame per image_speed
    };
    for (const auto& c : cases) {
        CSprite ten;
        ten.m_frameCount = 10;
        // The two fields sprite_set_speed writes.
        ten.m_playbackSpeed = c.speed;
        ten.m_playbackSpeedType = c.speedType;
        const int32_t sprite = Sprite_AddRecord("spr_ten", ten);
        g_GeneralInfo.newFormat = c.newFormat;
        CInstance* i = Spawn(0);
        i->i_spriteindex() = sprite;
        i->i_imageindex() = 0.0f;
        i->i_imagespeed() = c.imageSpeed;
        for (int s = 0; s < c.steps; ++s) Run_AdvanceImage(i);
        EXPECT_FLOAT_EQ(i->i_imageindex(), c.index)
            << "speed " << c.speed << " type " << c.speedType << " new format " << c.newFormat;
        i->i_marked() = 1;
        m_room->RemoveDeadInstances();
        Assets_ClearTables();
    }
    g_GeneralInfo.newFormat = savedFormat;
    g_RunnerGlobals.m_frameTimer.SetFPS(savedRate);
}

}  // namespace
