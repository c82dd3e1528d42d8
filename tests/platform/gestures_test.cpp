// Gestures recognised from a recorded input file: the pointer script is
// written as recording frames, played back one frame per step, and the
// recogniser's events are collected through its dispatch hook.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/ds_map.h"
#include "data/event_maps.h"
#include "platform/gestures.h"
#include "platform/input_recording.h"
#include "platform/input_state.h"
#include "platform/input_step.h"
#include "script/vm/arguments.h"

namespace {

// Plays pointer scripts, given as lists of Frame, to the gesture recogniser and checks which
// events come out and in what order. Run goes through a recording file and the input step, while
// RunLatched writes g_IOState directly for two devices. Events come back through
// g_GestureHooks.dispatch to Collect, which stores them in the running fixture's m_seen by way of
// g_seen. Both helpers pass their own clock, m_time, which moves one step per frame and carries on
// from one call to the next.
constexpr int64_t kStep = 16667;  // one step at 60 per second, in microseconds

// One step of pointer input: device 0 (and optionally device 1) down or up at a point.
struct Frame {
    bool down0;
    int32_t x0, y0;
    bool down1 = false;
    int32_t x1 = 0, y1 = 0;
};

// Values are copied out of the event's map during dispatch, so the tests never need the map
// afterwards.
struct Seen {
    int32_t sub;
    double tapcount;
    double isflick;
    double scale;
};

std::vector<Seen>* g_seen = nullptr;

// Answers -1 when the map or the key is missing, a number that no test here expects.
double Key(int32_t map, const char* key) {
    CDS_Map* m = DS_GetMap(map);
    if (m == nullptr) return -1.0;
    RValue k = RValue_MakeUndefined();
    RValue_SetString(&k, key);
    const CDS_MapEntry* e = m->Find(&k);
    RValue_Release(&k);
    return e != nullptr ? RValue_ToReal(&e->m_value) : -1.0;
}

void Collect(const GestureEventRecord& r) {
    g_seen->push_back({r.sub, Key(r.map, "tapcount"), Key(r.map, "isflick"), Key(r.map, "relativescale")});
}

class Gestures : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time off each other's file.
        m_path = ::testing::TempDir() + "gestures_test_" + std::to_string(::getpid()) + ".rec";
        g_seen = &m_seen;
        Gesture_FreeAll();
        Gesture_ResetHooks();
        // Has to come after Gesture_ResetHooks, which would otherwise take the hook out again.
        g_GestureHooks.dispatch = Collect;
        g_GestureSettings = GestureSettings{};
        m_time = 1000000;
    }
    void TearDown() override {
        // Closed before the file is removed below, also when a test stopped halfway.
        IO_CloseRecording();
        Gesture_FreeAll();
        Gesture_ResetHooks();
        IO_Clear();
        std::remove(m_path.c_str());
    }

    // Writes the frames as a recording of the pointer, then plays it back
    // through the input step, one frame per step.
    std::vector<int32_t> Run(const std::vector<Frame>& frames) {
        Record(frames);
        EXPECT_TRUE(IO_OpenRecording(false, true, m_path.c_str()));
        for (size_t i = 0; i < frames.size(); ++i) {
            // The input step brings in the next recorded frame and the recogniser then reads it.
            // In the other order each step would see the frame before.
            IO_Update();
            Gesture_ProcessAt(m_time);
            m_time += kStep;
        }
        // Gives everything in m_seen, so a test that calls Run twice must clear m_seen to see the
        // second run alone.
        return Subs();
    }
    void Record(const std::vector<Frame>& frames) {
        IO_OpenRecording(true, false, m_path.c_str());
        for (const Frame& f : frames) {
            // Starts each frame from a blank state, so nothing from the frame before is recorded
            // with it.
            IO_Clear();
            g_IOState.mouseDown[0] = f.down0;
            g_IOState.liveMouseX = f.x0;
            g_IOState.liveMouseY = f.y0;
            IO_WriteInputFrame();
        }
        IO_CloseRecording();
        IO_Clear();
    }
    // Two devices set directly in the latched state (a recording carries
    // only the one pointer).
    std::vector<int32_t> RunLatched(const std::vector<Frame>& frames) {
        for (const Frame& f : frames) {
            g_IOState.mouseDown[0] = f.down0;
            g_IOState.mouseX[0] = f.x0;
            g_IOState.mouseY[0] = f.y0;
            g_IOState.mouseDown[3] = f.down1;  // device 1, button 1
            g_IOState.mouseX[1] = f.x1;
            g_IOState.mouseY[1] = f.y1;
            Gesture_ProcessAt(m_time);
            m_time += kStep;
        }
        return Subs();
    }
    std::vector<int32_t> Subs() const {
        std::vector<int32_t> subs;
        for (const Seen& s : m_seen) subs.push_back(s.sub);
        return subs;
    }
    // n frames of the same state; at 60 steps per second, 6 of them last about 0.1 s.
    static std::vector<Frame> Hold(bool down, int32_t x, int32_t y, int n) {
        return std::vector<Frame>(static_cast<size_t>(n), Frame{down, x, y});
    }
    static std::vector<Frame> Join(std::initializer_list<std::vector<Frame>> parts) {
        std::vector<Frame> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    std::string m_path;
    std::vector<Seen> m_seen;
    int64_t m_time = 0;
};

TEST_F(Gestures, QuickClickIsATapWithCountOne) {
    const auto subs = Run(Join({Hold(false, 100, 100, 2), Hold(true, 100, 100, 1), Hold(false, 100, 100, 3)}));
    ASSERT_EQ(subs, std::vector<int32_t>{GESTURE_TAP});
    EXPECT_EQ(m_seen[0].tapcount, 1.0);
}

TEST_F(Gestures, DoubleClickCountsTapsAndRaisesDoubleTap) {
    // The second click is one pixel off and still counts as the same spot. The ten idle steps at
    // the end, about 0.17 s, leave time for a late event, and none may come.
    const auto subs = Run(Join({Hold(true, 100, 100, 1), Hold(false, 100, 100, 1), Hold(true, 101, 100, 1),
                                Hold(false, 101, 100, 10)}));
    ASSERT_EQ(subs, (std::vector<int32_t>{GESTURE_TAP, GESTURE_TAP, GESTURE_DOUBLE_TAP}));
    EXPECT_EQ(m_seen[0].tapcount, 1.0);
    EXPECT_EQ(m_seen[1].tapcount, 2.0);
}

TEST_F(Gestures, WithoutTapCountingADoubleClickIsOnlyADoubleTapAndASingleClickWaits) {
    g_GestureSettings.tapCount = false;
    auto subs = Run(Join({Hold(true, 100, 100, 1), Hold(false, 100, 100, 1), Hold(true, 100, 100, 1),
                          Hold(false, 100, 100, 10)}));
    EXPECT_EQ(subs, std::vector<int32_t>{GESTURE_DOUBLE_TAP});
    m_seen.clear();
    // Drops the recogniser's state, so the single click below does not join the double click
    // before it.
    Gesture_FreeAll();
    subs = Run(Join({Hold(true, 100, 100, 1), Hold(false, 100, 100, 3)}));
    EXPECT_TRUE(subs.empty());  // the double-tap time (0.1 s) has not passed yet
    // The click was released in the second frame of the run before. The sixth frame here comes
    // eight steps later, about 0.13 s, which is past the double-tap time.
    subs = Run(Hold(false, 100, 100, 6));
    EXPECT_EQ(subs, std::vector<int32_t>{GESTURE_TAP});
}

TEST_F(Gestures, HoldingStillStartsADragAndAFastReleaseIsAFlick) {
    // Held still for more than 0.16 s: drag start without movement.
    auto subs = Run(Hold(true, 50, 50, 13));
    // 13 frames span 12 steps, 0.2 s. The pointer never moves, so no GESTURE_DRAGGING may follow
    // the start.
    EXPECT_EQ(subs, std::vector<int32_t>{GESTURE_DRAG_START});
    // Then a fast move (20 px per step, about 3.5 inches per second at 96 dpi) and release.
    m_seen.clear();
    // Only the collected events were cleared: the recogniser still has the drag open, so this run
    // brings no second drag start.
    std::vector<Frame> move;
    for (int i = 1; i <= 4; ++i) move.push_back({true, 50 + 20 * i, 50});
    subs = Run(Join({move, Hold(false, 130, 50, 2)}));
    ASSERT_EQ(subs, (std::vector<int32_t>{GESTURE_DRAGGING, GESTURE_DRAGGING, GESTURE_DRAGGING, GESTURE_DRAGGING,
                                          GESTURE_DRAG_END, GESTURE_FLICK}));
    // Index 4 is the drag end, which already carries the flick mark before the flick event itself
    // arrives.
    EXPECT_EQ(m_seen[4].isflick, 1.0);
}

TEST_F(Gestures, SlowReleaseIsNoFlick) {
    std::vector<Frame> move = Hold(true, 50, 50, 1);
    // 2 px per step, a tenth of the speed in the flick test. The last move ends at x = 74, where
    // the release happens, so letting go adds no movement.
    for (int i = 1; i <= 12; ++i) move.push_back({true, 50 + 2 * i, 50});
    const auto subs = Run(Join({move, Hold(false, 74, 50, 2)}));
    ASSERT_FALSE(subs.empty());
    EXPECT_EQ(subs.front(), GESTURE_DRAG_START);
    EXPECT_EQ(subs.back(), GESTURE_DRAG_END);
    EXPECT_EQ(m_seen.back().isflick, 0.0);
}

TEST_F(Gestures, TwoTouchesMovingApartPinchOutThenEnd) {
    std::vector<Frame> frames;
    // The touches start 100 px apart and part by 12 px a step, to 184 px at x = 158 and 342. They
    // are then lifted one after the other at those points.
    for (int i = 0; i < 8; ++i) frames.push_back({true, 200 - 6 * i, 200, true, 300 + 6 * i, 200});
    frames.push_back({false, 158, 200, true, 342, 200});
    frames.push_back({false, 158, 200, false, 342, 200});
    // RunLatched sets only the fields it uses, so the rest of the input state has to be blank.
    IO_Clear();
    const auto subs = RunLatched(frames);
    ASSERT_GE(subs.size(), 3u);
    auto at = std::find(subs.begin(), subs.end(), GESTURE_PINCH_START);
    ASSERT_NE(at, subs.end());
    // Searched from the pinch start onwards, so a pinch out reported before it would not count.
    EXPECT_NE(std::find(at, subs.end(), GESTURE_PINCH_OUT), subs.end());
    EXPECT_EQ(std::find(subs.begin(), subs.end(), GESTURE_PINCH_IN), subs.end());
    const auto end = std::find(subs.begin(), subs.end(), GESTURE_PINCH_END);
    ASSERT_NE(end, subs.end());
    // Subs keeps the order of m_seen, so a position in one is valid in the other. The end event
    // reports a scale of 1, although the distance grew over the pinch.
    EXPECT_EQ(m_seen[static_cast<size_t>(end - subs.begin())].scale, 1.0);
}

TEST_F(Gestures, DisabledRecogniserRaisesNothing) {
    IO_Clear();
    // A button is held, so there is input to react to, and passing false must still keep the
    // recogniser silent.
    g_IOState.mouseDown[0] = 1;
    for (int i = 0; i < 20; ++i) Gesture_Process(false);
    EXPECT_TRUE(m_seen.empty());
}

}  // namespace
