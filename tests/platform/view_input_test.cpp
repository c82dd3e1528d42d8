// The view's raw input rules: typed text, modifiers, fake keys, the mouse.
#include <gtest/gtest.h>

#include <string>

#include "platform/input_state.h"
#include "platform/input_step.h"
#include "platform/view_input.h"

namespace {

// Feeds raw events straight into the view's input functions, with no window, and checks what the
// game would then see. The View_ calls gather events in shared global state, and IO_Update turns
// them into one step's pressed, down and released answers and its text. A test therefore needs an
// IO_Update between an event and its check. SetUp resets both the step state and the view's own,
// so the tests do not depend on their order.
class ViewInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        IO_Init();
        View_ResetInput();
    }
    // Runs a step before it reads, so an IO_GetLastChar after it sees that same step.
    static std::string Text() {
        IO_Update();
        return IO_GetKeyboardString();
    }
    static void Type(const char* text) {
        // The cast keeps bytes above 127 from arriving as negative numbers where char is signed.
        for (const char* p = text; *p; ++p) View_AppendToIOString(static_cast<unsigned char>(*p));
    }
};

TEST_F(ViewInputTest, TextRules) {
    struct Case {
        const char* typed;
        int32_t extra;
        const char* expected;
        uint16_t lastChar;
    };
    const Case cases[] = {
        {"ab", 127, "a", 127},    // delete removes the last character
        {"", 127, "\x7F", 127},   // delete on an empty text is appended
        {"ab", '(', "ab(", '('},  // an opening parenthesis is text
        {"ab", 13, "ab", 0},      // control characters never reach the text
        {"ab", 0xF700, "ab", 0},  // nor characters beyond Latin-1
    };
    for (const Case& c : cases) {
        // Each case restarts from an empty text; the second relies on it, as delete is appended
        // only then.
        IO_Init();
        Type(c.typed);
        View_AppendToIOString(c.extra);
        EXPECT_EQ(Text(), c.expected) << c.typed << " + " << c.extra;
        EXPECT_EQ(IO_GetLastChar(), c.lastChar) << c.typed << " + " << c.extra;
    }
}

TEST_F(ViewInputTest, TextRestartsFromItsLastCharacterAt1023) {
    for (int i = 0; i < 1022; ++i) View_AppendToIOString('a');
    View_AppendToIOString('b');
    EXPECT_EQ(g_IOState.liveStringLength, 1023);
    // The text holds 1022 'a' and one 'b', 1023 in all; 'c' finds it full, so only 'b' is kept
    // before it.
    View_AppendToIOString('c');
    EXPECT_EQ(Text(), "bc");
}

TEST_F(ViewInputTest, LeftShiftDownThenUp) {
    View_ModifierKey(kViewShift, false, true);
    IO_Update();
    // One event sets two keys, the generic 16 and the left side's 160; the side key becomes the
    // current one.
    EXPECT_TRUE(IO_KeyPressed(16));
    EXPECT_TRUE(IO_KeyPressed(160));
    EXPECT_EQ(IO_GetCurrentKey(), 160);
    View_ModifierKey(kViewShift, false, false);
    IO_Update();
    EXPECT_TRUE(IO_KeyReleased(16));
    EXPECT_TRUE(IO_KeyReleased(160));
    EXPECT_EQ(IO_GetCurrentKey(), 0);
}

TEST_F(ViewInputTest, GenericModifierStaysDownWhileTheOtherSideIsHeld) {
    View_ModifierKey(kViewControl, false, true);
    View_ModifierKey(kViewControl, true, true);
    // Left control (162) goes up while right (163) is still held, so the generic 17 must stay
    // down.
    View_ModifierKey(kViewControl, false, false);
    IO_Update();
    EXPECT_TRUE(IO_KeyDown(17));
    EXPECT_TRUE(IO_KeyDown(163));
    EXPECT_FALSE(IO_KeyDown(162));
    View_ModifierKey(kViewCommand, false, true);
    View_ModifierKey(kViewCommand, true, true);
    IO_Update();
    EXPECT_TRUE(IO_KeyDown(92));  // left command
    EXPECT_TRUE(IO_KeyDown(91));  // right command
}

TEST_F(ViewInputTest, FakeKeysPressWithoutText) {
    View_FakeKeyDown(65);
    View_FakeKeyDown(65);
    IO_Update();
    EXPECT_TRUE(IO_KeyPressed(65));
    EXPECT_EQ(IO_GetLastKey(), 65);
    EXPECT_STREQ(IO_GetKeyboardString(), "");
    View_FakeKeyUp(65);
    IO_Update();
    EXPECT_TRUE(IO_KeyReleased(65));
    EXPECT_EQ(IO_GetCurrentKey(), 65);  // a fake release leaves the current key
    View_ClearKeys();
    IO_Update();
    EXPECT_FALSE(IO_KeyDown(65));
}

TEST_F(ViewInputTest, ControlClickIsTheRightButton) {
    View_MouseButton(1, true, true);
    IO_Update();
    EXPECT_TRUE(IO_ButtonPressed(2, 0));
    EXPECT_FALSE(IO_ButtonDown(1, 0));
    // Control is still held on the release, so this too maps to button 2.
    View_MouseButton(1, false, true);
    IO_Update();
    EXPECT_TRUE(IO_ButtonReleased(2, 0));
}

TEST_F(ViewInputTest, PointerInBackBufferPixelsAndClickRecord) {
    // A 400 x 300 view over an 800 x 600 back buffer doubles both coordinates: (100, 50) becomes
    // (200, 100).
    View_UpdateMousePos(100, 50, 400, 300, 800, 600);
    View_MouseButton(1, true, false);
    View_UpdateEvents();
    EXPECT_EQ(g_IOClickRecord.flags, 0x80000003u);
    EXPECT_EQ(g_IOClickRecord.x, 200);
    EXPECT_EQ(g_IOClickRecord.y, 100);
    // The lowest bit marks a new press and lasts one update; the held form stays until the
    // release.
    View_UpdateEvents();
    EXPECT_EQ(g_IOClickRecord.flags, 0x80000002u);
    View_MouseButton(1, false, false);
    View_UpdateEvents();
    EXPECT_EQ(g_IOClickRecord.flags, 0u);
    IO_Update();
    EXPECT_EQ(g_IOState.mouseX[0], 200);
    EXPECT_EQ(g_IOState.mouseY[0], 100);
}

}  // namespace
