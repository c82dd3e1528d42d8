// The debug overlay's timing bars as the game step and the main loop open
// them: each phase's bar is there, closed, with its colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/timing.h"
#include "graphics/frame_statistics.h"
#include "runner/app/main_loop.h"
#include "runner/step/game_step.h"
#include "runner/step_world_fixture.h"

namespace {

int64_t g_fakeNow = 5000000;
int64_t FakeClock() { return g_fakeNow += 7; }
void FakeSleep(int64_t microseconds) { g_fakeNow += microseconds; }

class TimingBarsTest : public StepWorld {
protected:
    void SetUp() override {
        StepWorld::SetUp();
        Timing_SetClockForTest(FakeClock);
        Timing_SetSystemSleepForTest(FakeSleep);
        g_FrameStatistics.frameStarted = false;
    }
    void TearDown() override {
        g_MainLoop = MainLoopState{};
        Timing_SetClockForTest(nullptr);
        Timing_SetSystemSleepForTest(nullptr);
        g_FrameStatistics.frameStarted = false;
        StepWorld::TearDown();
    }
    // The bar with that label, or null.
    static const TimingBar* Bar(const char* label) {
        for (int32_t i = 0; i < g_FrameStatistics.barCount; ++i)
            if (std::string(g_FrameStatistics.bars[i].label) == label) return &g_FrameStatistics.bars[i];
        return nullptr;
    }
};

TEST_F(TimingBarsTest, GameStepOpensAndClosesItsPhaseBars) {
    GR_TimingBarsReset();
    GameStep();
    struct Expect {
        const char* label;
        uint32_t colour;
    };
    for (Expect e : {Expect{"Garbage Collector", 0xFF808080u}, {"IO&Zoko", 0xFF00FF00u}, {"Update", 0xFF0000FFu},
                     {"Draw", 0xFF00FFFFu}, {"Scroll", 0xFF008080u}}) {
        const TimingBar* b = Bar(e.label);
        ASSERT_NE(b, nullptr) << e.label;
        EXPECT_EQ(b->colour, e.colour) << e.label;
        EXPECT_GE(b->end, b->start) << e.label;   // closed
    }
    // Only the frame's own "Total" bar is still open.
    EXPECT_EQ(g_FrameStatistics.depth, 1);
    EXPECT_LE(Bar("IO&Zoko")->end, Bar("Update")->start);
    EXPECT_LE(Bar("Update")->end, Bar("Draw")->start);
}

TEST_F(TimingBarsTest, MainLoopWaitOpensTheTimingWaitBar) {
    g_MainLoop.running = true;
    GR_TimingBarsReset();
    MainLoopIteration();
    // Without graphics the frame start does not reset the bars, so the wait's
    // bar is still there to see.
    const TimingBar* wait = Bar("TimingWait");
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->colour, 0xFF804040u);
    EXPECT_GT(wait->end, wait->start);
}

}  // namespace
