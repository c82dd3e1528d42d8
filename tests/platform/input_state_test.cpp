// The input state: the per-step latch, its edges, the clear and the ranges.
#include <gtest/gtest.h>

#include <string>

#include "platform/input_state.h"
#include "platform/input_step.h"
#include "platform/view_input.h"

namespace {

// Input reaches the engine through the View_ calls, which change only the live side; IO_Update
// latches that side into the step, and the IO_ queries answer from the latched one. The tests
// therefore send events, latch, then query, and latch again to see which answers last for one step
// only. The state is global, so the set-up starts the input state and empties the view's side
// before each test.
class InputStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        IO_Init();
        View_ResetInput();
    }
};

TEST_F(InputStateTest, PressAndReleaseBetweenStepsShowBothEdgesOnceAndNotDown) {
    View_KeyDown(65);
    View_KeyUp(65);
    IO_Update();
    EXPECT_TRUE(IO_KeyPressed(65));
    EXPECT_TRUE(IO_KeyReleased(65));
    EXPECT_FALSE(IO_KeyDown(65));
    // With no new event a second latch drops both edges, so an edge can be seen in one step only.
    IO_Update();
    EXPECT_FALSE(IO_KeyPressed(65));
    EXPECT_FALSE(IO_KeyReleased(65));
}

TEST_F(InputStateTest, HeldKeyIsPressedInTheFirstStepOnly) {
    // 255 is the highest key code that is taken; 256 is refused.
    View_KeyDown(255);
    IO_Update();
    EXPECT_TRUE(IO_KeyDown(255));
    EXPECT_TRUE(IO_KeyPressed(255));
    EXPECT_EQ(IO_GetCurrentKey(), 255);
    // The key is already down at the last latch, so a repeat makes no new press edge.
    View_KeyDown(255);  // a repeat
    IO_Update();
    EXPECT_TRUE(IO_KeyDown(255));
    EXPECT_FALSE(IO_KeyPressed(255));
}

TEST_F(InputStateTest, LiveInputIsInvisibleUntilTheNextLatch) {
    View_KeyDown(66);
    EXPECT_FALSE(IO_KeyDown(66));
    EXPECT_FALSE(IO_KeyPressed(66));
    IO_Update();
    EXPECT_TRUE(IO_KeyPressed(66));
}

// A click that starts and ends between two steps is held and pressed in the
// next step and released in the one after, for each button; a button held
// across the latch keeps its usual edges.
TEST_F(InputStateTest, ClickWithinOneStepIsPressedThenReleased) {
    for (int32_t button : {1, 2}) {
        // Unlike a key, whose two edges show in the same step, a click within one step has its
        // release put off by a step, so the button is seen as down once.
        View_MouseButton(button, true, false);
        View_MouseButton(button, false, false);
        IO_Update();
        EXPECT_TRUE(IO_ButtonDown(button, 0)) << button;
        EXPECT_TRUE(IO_ButtonPressed(button, 0)) << button;
        EXPECT_FALSE(IO_ButtonReleased(button, 0)) << button;
        IO_Update();
        EXPECT_FALSE(IO_ButtonDown(button, 0)) << button;
        EXPECT_FALSE(IO_ButtonPressed(button, 0)) << button;
        EXPECT_TRUE(IO_ButtonReleased(button, 0)) << button;
        // This third latch also leaves the state without edges for the next button of the loop.
        IO_Update();
        EXPECT_FALSE(IO_ButtonReleased(button, 0)) << button;
    }
    View_MouseButton(1, true, false);
    IO_Update();
    EXPECT_TRUE(IO_ButtonDown(1, 0));
    EXPECT_TRUE(IO_ButtonPressed(1, 0));
    IO_Update();
    EXPECT_TRUE(IO_ButtonDown(1, 0));
    EXPECT_FALSE(IO_ButtonPressed(1, 0));
    View_MouseButton(1, false, false);
    IO_Update();
    EXPECT_TRUE(IO_ButtonReleased(1, 0));
    EXPECT_FALSE(IO_ButtonDown(1, 0));
    IO_Update();
    EXPECT_FALSE(IO_ButtonReleased(1, 0));
}

TEST_F(InputStateTest, WheelBothWaysCountsAsUp) {
    // The two turns are not summed to 0: one turn up in the step is enough for up, and it hides
    // the turn down.
    View_ScrollWheel(1.0);
    View_ScrollWheel(-1.0);
    IO_Update();
    EXPECT_TRUE(IO_WheelUp(0));
    EXPECT_FALSE(IO_WheelDown(0));
    View_ScrollWheel(0.0);
    IO_Update();
    EXPECT_FALSE(IO_WheelUp(0));
    EXPECT_FALSE(IO_WheelDown(0));
    View_ScrollWheel(-2.0);
    IO_Update();
    EXPECT_TRUE(IO_WheelDown(0));
}

TEST_F(InputStateTest, ClearWithKeyHeldReportsItDownButNotPressedAgain) {
    View_KeyDown(70);
    IO_Update();
    // The clear empties what the queries see but not the live hold. The next latch brings 70 back
    // as down, without a second press edge.
    IO_Clear();
    EXPECT_FALSE(IO_KeyDown(70));
    IO_Update();
    EXPECT_TRUE(IO_KeyDown(70));
    EXPECT_FALSE(IO_KeyPressed(70));
}

TEST_F(InputStateTest, OutOfRangeArgumentsAnswerFalseAndChangeNothing) {
    EXPECT_FALSE(IO_KeyDown(256));
    EXPECT_FALSE(IO_KeyDown(-1));
    EXPECT_FALSE(IO_ButtonDown(0, 0));
    EXPECT_FALSE(IO_ButtonDown(4, 0));
    EXPECT_FALSE(IO_ButtonDown(1, 10));
    EXPECT_EQ(IO_GetCurrentButton(10), 0);
    // The 0 that follows is refused, so the 2 stays; storing it would make the query answer 0.
    IO_SetCurrentButton(2, 0);
    IO_SetCurrentButton(0, 0);
    EXPECT_EQ(IO_GetCurrentButton(0), 2);
    // A code outside the map comes back as it went in, and setting an entry for it has no effect.
    EXPECT_EQ(IO_MapKey(300), 300);
    IO_SetKeyMap(300, 5);
    EXPECT_EQ(IO_GetKeyMap(300), 300);
    IO_SetCurrentKey(256);
    EXPECT_EQ(IO_GetCurrentKey(), 0);
}

TEST_F(InputStateTest, KeyMapIsAppliedByTheViewAndResets) {
    EXPECT_EQ(IO_MapKey(65), 65);
    // The map is applied as the event arrives: 65 goes in, 66 is stored, and 65 itself is never
    // down.
    IO_SetKeyMap(65, 66);
    View_KeyDown(65);
    IO_Update();
    EXPECT_TRUE(IO_KeyDown(66));
    EXPECT_FALSE(IO_KeyDown(65));
    IO_ResetKeyMap();
    EXPECT_EQ(IO_MapKey(65), 65);
    IO_SetKeyMap(10, 400);  // a remap outside 0..255 drops the key
    View_FakeKeyDown(10);
    IO_Update();
    // The dropped key leaves no trace, so the last key is still the 66 from before.
    EXPECT_EQ(IO_GetLastKey(), 66);
}

TEST_F(InputStateTest, KeyboardStringSetterKeepsTheFirst1024Characters) {
    IO_SetKeyboardString(std::string(1500, 'x').c_str());
    EXPECT_EQ(std::string(IO_GetKeyboardString()).size(), 1024u);
    IO_SetKeyboardString("");
    EXPECT_STREQ(IO_GetKeyboardString(), "");
    // Three bytes, of which the last two are one character in UTF-8. The append must land behind
    // them after the latch, which shows that the setter writes the live text too.
    IO_SetKeyboardString("h\xC3\xA9");
    View_AppendToIOString('!');
    IO_Update();
    EXPECT_STREQ(IO_GetKeyboardString(), "h\xC3\xA9!");
    IO_SetKeyboardString(nullptr);
    EXPECT_STREQ(IO_GetKeyboardString(), "");
}

TEST_F(InputStateTest, LastKeyAndCharSettersWriteBothHalves) {
    View_KeyDown(80);
    // The live half holds 80 at this point. A setter that wrote only the latched half would lose
    // 81 at the next latch.
    IO_SetLastKey(81);
    IO_Update();
    EXPECT_EQ(IO_GetLastKey(), 81);
    EXPECT_EQ(IO_GetCurrentKey(), 0);
    // The high bits are cut off: 0x10041 is kept as 0x41.
    IO_SetLastChar(0x10041);
    EXPECT_EQ(IO_GetLastChar(), 0x41);
    IO_Update();
    EXPECT_EQ(IO_GetLastChar(), 0x41);
}

}  // namespace
