// The clock, the frame-pacing sleep and frame timers, on a simulated clock.
#include <gtest/gtest.h>

#include <vector>

#include "base/timing.h"

namespace timing_test {

namespace {

// A simulated clock: each read advances it by g_step microseconds (or moves
// it back once when g_jumpBackAt is reached); the system sleep advances it.
int64_t g_now = 0;
int64_t g_step = 0;
int64_t g_jumpBackAt = -1;
int32_t g_reads = 0;
std::vector<int64_t> g_sleeps;

int64_t FakeClock() {
    ++g_reads;
    if (g_jumpBackAt >= 0 && g_now >= g_jumpBackAt) {
        g_jumpBackAt = -1;
        g_now -= 1000000;
    }
    g_now += g_step;
    return g_now;
}

void FakeSleep(int64_t microseconds) {
    g_sleeps.push_back(microseconds);
    g_now += microseconds;
}

class Timing : public ::testing::Test {
protected:
    void SetUp() override {
        g_now = 1000000000;
        g_step = 0;
        g_jumpBackAt = -1;
        g_reads = 0;
        g_sleeps.clear();
        m_margin = g_SleepMargin;
        Timing_SetClockForTest(FakeClock);
        Timing_SetSystemSleepForTest(FakeSleep);
    }
    void TearDown() override {
        g_SleepMargin = m_margin;
        Timing_SetClockForTest(nullptr);
        Timing_SetSystemSleepForTest(nullptr);
    }
    int32_t m_margin = 10;
};

}  // namespace

TEST_F(Timing, ClockCountsFromInit) {
    g_now = 5000;
    Timing_Init();
    EXPECT_EQ(Timing_Time(), 0);
    g_now += 1234;
    EXPECT_EQ(Timing_Time(), 1234);
    EXPECT_GT(Timing_StartTime(), int64_t{1600000000} * 1000000);  // wall clock, microseconds since 1970
}

TEST_F(Timing, SleepSleepsAllButTheMarginThenSpins) {
    struct Case {
        int64_t wait;
        int32_t margin;
        std::vector<int64_t> sleeps;  // system sleeps expected
        int64_t waited;               // the least simulated time that must pass
    };
    const Case cases[] = {
        {5000000, 10, {2990000}, 3000000},  // capped at 3 seconds
        {5000, 10, {}, 5000},               // within the margin: spin only
        {20000, 10, {10000}, 20000},
        {20000, 0, {20000}, 20000},
        {10000, 10, {}, 10000},             // exactly the margin: spin only
        {0, 10, {}, 0},
        {-7, 10, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        g_sleeps.clear();
        g_step = 100;
        g_SleepMargin = c.margin;
        int64_t before = g_now;
        Timing_Sleep(c.wait);
        EXPECT_EQ(g_sleeps, c.sleeps);
        EXPECT_GE(g_now - before, c.waited);
        EXPECT_LE(g_now - before, c.waited + 300);  // stops as soon as the time has passed
    }
    g_sleeps.clear();
    Timing_Wait(50000);
    EXPECT_EQ(g_sleeps, std::vector<int64_t>{40000});
}

TEST_F(Timing, SleepStopsWhenTheClockGoesBack) {
    g_step = 10;
    g_jumpBackAt = g_now + 1000;
    Timing_Sleep(5000);  // would spin forever on a clock that never reaches the end
    EXPECT_LT(g_reads, 200);
}

TEST_F(Timing, FrameTimerWithAWantedRate) {
    g_now = 0;
    Timing_Init();
    g_now = 500;
    TimingSource t;
    t.SetFPS(60);
    EXPECT_EQ(t.last, 500);
    int reads = g_reads;
    for (int i = 1; i <= 3; ++i) {
        g_now += 99999;  // frames that take long do not matter
        EXPECT_EQ(t.Update(), 500 + 16666 * i);
        EXPECT_EQ(t.delta, 16666);
    }
    EXPECT_EQ(g_reads, reads);  // the clock is never read
    EXPECT_EQ(t.elapsed, 3 * 16666);
    EXPECT_DOUBLE_EQ(t.GetFPS(), 60.0);
    t.paused = 1;
    t.Update();
    EXPECT_EQ(t.elapsed, 3 * 16666);
    t.Reset();
    EXPECT_EQ(t.elapsed, 0);
    EXPECT_EQ(t.delta, 0);
    EXPECT_EQ(t.paused, 0);
}

TEST_F(Timing, FrameTimerMeasuring) {
    g_now = 0;
    Timing_Init();
    TimingSource t;
    t.SetFPS(0);
    EXPECT_EQ(t.last, 0);
    EXPECT_DOUBLE_EQ(t.GetFPS(), 30.0);  // nothing measured yet
    g_now = 20000;
    t.Update();
    g_now = 45000;
    t.Update();
    EXPECT_EQ(t.delta, 25000);
    EXPECT_EQ(t.elapsed, 45000);
    EXPECT_DOUBLE_EQ(t.GetFPS(), 40.0);
}

TEST(TimingRealClock, NeverGoesBack) {
    int64_t previous = Timing_Time();
    for (int i = 0; i < 1000; ++i) {
        int64_t now = Timing_Time();
        EXPECT_GE(now, previous);
        previous = now;
    }
}

}  // namespace timing_test
