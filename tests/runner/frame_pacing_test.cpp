// The main loop's pace: whatever the swap after each frame does (waits for a
// 60 Hz display's refresh, returns at once, takes most of a frame, or changes
// from one to another mid-run), no frame starts before the room speed's time
// since the last one began; the judgement of the swap follows each change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/timing.h"
#include "runner/app/main_loop.h"
#include "runner/step_world_fixture.h"

namespace frame_pacing_test {

namespace {

int64_t g_now = 10000000;
int64_t Clock() { return g_now += 3; }
void Sleep(int64_t microseconds) { g_now += microseconds; }

// What the swap does after a frame's work.
enum class Swap { Waits, Returns, Slow };

struct Phase {
    Swap swap;
    int frames;
    bool judgedWaiting;   // the judgement at the phase's end
};

class FramePacing : public StepWorld {
protected:
    void SetUp() override {
        StepWorld::SetUp();
        Timing_SetClockForTest(Clock);
        Timing_SetSystemSleepForTest(Sleep);
        g_MainLoop = MainLoopState{};
        g_MainLoop.running = true;
    }
    void TearDown() override {
        g_MainLoop = MainLoopState{};
        Timing_SetClockForTest(nullptr);
        Timing_SetSystemSleepForTest(nullptr);
        StepWorld::TearDown();
    }

    // Runs the phases at `speed`; every gap between frame starts.
    std::vector<int64_t> Run(int32_t speed, const std::vector<Phase>& phases) {
        m_room->m_speed = speed;
        constexpr double kRefresh = 1000000.0 / 60.0;
        std::vector<int64_t> gaps;
        int64_t last = -1;
        for (const Phase& p : phases) {
            for (int f = 0; f < p.frames; ++f) {
                MainLoopIteration();
                if (last >= 0) gaps.push_back(g_MainLoop.frameStart - last);
                last = g_MainLoop.frameStart;
                g_now += 2000;   // the frame's own work
                if (p.swap == Swap::Waits) {
                    // To the display's refresh the swap is held to (a frame of
                    // work takes less than one refresh).
                    const int32_t interval = g_MainLoop.swapInterval > 0 ? g_MainLoop.swapInterval : 1;
                    const auto refreshes = static_cast<int64_t>(static_cast<double>(g_now) / kRefresh) + interval;
                    g_now = static_cast<int64_t>(static_cast<double>(refreshes) * kRefresh);
                } else if (p.swap == Swap::Slow) {
                    g_now += 12500;   // a swap that takes most of a frame without waiting for the display
                }
            }
            EXPECT_EQ(g_MainLoop.swapPaces, p.judgedWaiting) << "after " << p.frames << " frames";
        }
        return gaps;
    }
};

TEST_F(FramePacing, NoFrameStartsBeforeTheRoomSpeedsTimeWhateverTheSwapDoes) {
    const struct {
        const char* name;
        int32_t speed;
        std::vector<Phase> phases;
    } cases[] = {
        {"waits", 60, {{Swap::Waits, 60, true}}},
        {"returns at once", 60, {{Swap::Returns, 60, false}}},
        {"slow without waiting", 60, {{Swap::Slow, 60, true}}},
        {"waits, then not, then again", 60,
         {{Swap::Waits, 40, true}, {Swap::Returns, 40, false}, {Swap::Waits, 40, true}, {Swap::Slow, 40, true},
          {Swap::Returns, 40, false}}},
        {"half the display's rate", 30, {{Swap::Waits, 30, true}, {Swap::Returns, 30, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_MainLoop = MainLoopState{};
        g_MainLoop.running = true;
        const std::vector<int64_t> gaps = Run(c.speed, c.phases);
        const int64_t frame = 1000000 / c.speed;
        int64_t total = 0;
        for (size_t k = 0; k < gaps.size(); ++k) {
            EXPECT_GE(gaps[k], frame - 1) << "frame " << k + 1;
            total += gaps[k];
        }
        // Nor much slower: the loop keeps to the speed where it can.
        EXPECT_LE(total, static_cast<int64_t>(gaps.size()) * (frame + 1000));
    }
}

}  // namespace

}  // namespace frame_pacing_test
