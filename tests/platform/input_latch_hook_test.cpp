// The latch hook: it runs inside IO_Update after the live input is latched,
// so it sees this step's keys and what it writes into the latched half (a
// second mouse device's press) is what the step reads.
#include <gtest/gtest.h>

#include "platform/input_latch_hook.h"
#include "platform/input_state.h"
#include "platform/input_step.h"
#include "platform/view_input.h"

namespace {

int g_calls = 0;
bool g_sawKeyLatched = false;

void PressDeviceOneLeft() {
    ++g_calls;
    g_sawKeyLatched = IO_KeyPressed(70);
    IOState& s = g_IOState;
    s.mouseDown[1 * kIOButtons + 0] = 1;
    s.mousePressed[1 * kIOButtons + 0] = 1;
    s.mouseX[1] = 33;
}

class InputLatchHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        IO_Init();
        View_ResetInput();
        g_calls = 0;
        g_sawKeyLatched = false;
    }
    void TearDown() override { g_InputLatchHook = nullptr; }
};

TEST_F(InputLatchHookTest, RunsAfterTheLatchAndItsWritesAreWhatTheStepSees) {
    g_InputLatchHook = PressDeviceOneLeft;
    View_KeyDown(70);
    IO_Update();
    EXPECT_EQ(g_calls, 1);
    EXPECT_TRUE(g_sawKeyLatched);
    EXPECT_TRUE(IO_ButtonPressed(1, 1));
    EXPECT_TRUE(IO_ButtonDown(1, 1));
    EXPECT_EQ(g_IOState.mouseX[1], 33);
}

TEST_F(InputLatchHookTest, WithoutAHookAnEdgeWrittenBeforeTheStepIsCleared) {
    g_IOState.mousePressed[1 * kIOButtons + 0] = 1;
    IO_Update();
    EXPECT_FALSE(IO_ButtonPressed(1, 1));
    EXPECT_EQ(g_calls, 0);
}

}  // namespace
