// The in-game message box: its layout in the render area, the click rule
// (a release over a button after a frame with a mouse button down) and the
// quitting rule. Drawing goes to recording hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input_state.h"
#include "platform/message_box.h"
#include "platform/shell.h"

namespace {

// The tests put the mouse straight into the live input fields, call Message_UpdateRender once per
// frame and look at what the hooks recorded and at the message mode. No IO_Update is needed, as
// the box reads the live mouse and not the latched one. The record of the box, the shell's flags
// and the hooks are global, so the fixture resets the box and the mouse before each test and puts
// the hooks back after it.
struct Drawn {
    std::vector<MessageBoxRect> fills;
    std::vector<uint32_t> fillColours;
    std::vector<std::string> texts;
};
// Global because the hooks are lambdas without captures and can reach nothing else.
Drawn g_drawn;
int32_t g_renderW = 640, g_renderH = 480;

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_MessageBoxDrawHooks;
        g_MessageBoxDrawHooks = MessageBoxDrawHooks{};
        g_MessageBoxDrawHooks.renderSize = [](int32_t* w, int32_t* h) { *w = g_renderW, *h = g_renderH; };
        g_MessageBoxDrawHooks.fillRect = [](const MessageBoxRect& r, uint32_t c) {
            g_drawn.fills.push_back(r);
            g_drawn.fillColours.push_back(c);
        };
        g_MessageBoxDrawHooks.drawText = [](const char* t, int32_t, int32_t, float, float, uint32_t) {
            g_drawn.texts.emplace_back(t);
        };
        g_drawn = Drawn{};
        g_MessageBox = MessageBoxRecord{};
        g_IOState.liveButtons = 0;
        g_IOState.liveMouseX = g_IOState.liveMouseY = 0;
    }
    void TearDown() override {
        g_MessageBoxDrawHooks = m_saved;
        // Leaves the mode even when a test stopped halfway; otherwise the shell would stay paused
        // for the tests that follow.
        Message_ExitMessageWindowMode();
        g_MessageBox = MessageBoxRecord{};
    }
    static void Pointer(int32_t x, int32_t y, bool down) {
        g_IOState.liveMouseX = x;
        g_IOState.liveMouseY = y;
        g_IOState.liveButtons = down ? 1u : 0u;
    }
    MessageBoxDrawHooks m_saved;
};

TEST_F(MessageBoxTest, DefaultBoxAndButtonLayout) {
    const MessageBoxRect r = Message_GetWindowRect();
    EXPECT_EQ((std::vector<float>{r.x, r.y, r.width, r.height}), (std::vector<float>{160, 120, 320, 240}));
    // Each field falls back on its own: x and width are set here, while y and height keep the
    // default of a quarter and a half of the render height, 120 and 240.
    g_MessageBox.positionX = 10, g_MessageBox.width = 100;
    const MessageBoxRect set = Message_GetWindowRect();
    EXPECT_EQ((std::vector<float>{set.x, set.y, set.width, set.height}), (std::vector<float>{10, 120, 100, 240}));

    // One button: W/2 wide, centred; 20 high, 20 above the bottom edge.
    struct Case {
        int32_t index, count;
        float x, width;
    };
    // Button i of n has its centre at (i + 1) / (n + 1) of the box width, and x loses its
    // fraction. For the first of two: 160 + 320 / 3 - 80 / 2 = 226.67, so 226.
    for (const Case c : {Case{0, 1, 240, 160}, Case{0, 2, 226, 80}, Case{1, 2, 333, 80}, Case{0, 3, 208, 64},
                         Case{2, 3, 368, 64}}) {
        const MessageBoxRect b = Message_ButtonRect(r, c.index, c.count);
        EXPECT_EQ(b.x, c.x) << c.index << "/" << c.count;
        EXPECT_EQ(b.width, c.width) << c.index << "/" << c.count;
        EXPECT_EQ(b.y, 120 + 240 - 20 - 20);
        EXPECT_EQ(b.height, 20);
    }
}

TEST_F(MessageBoxTest, AReleaseOverAButtonAfterAPressAnywhereClicks) {
    Message_EnterMessageWindowMode(0);
    EXPECT_TRUE(g_Shell.messageMode);
    EXPECT_TRUE(g_Shell.gamePaused);
    g_MessageBox.message = "Hello";
    // Only the middle slot has a label, and the layout counts shown buttons only, so this one is
    // index 0 of 1 below.
    g_MessageBox.button[1].text = "OK";
    const MessageBoxRect b = Message_ButtonRect(Message_GetWindowRect(), 0, 1);
    const int32_t bx = static_cast<int32_t>(b.x + 5), by = static_cast<int32_t>(b.y + 5);

    Pointer(bx, by, false);   // hovering without a press: no click
    Message_UpdateRender();
    Message_UpdateRender();
    EXPECT_TRUE(g_MessageBox.inMessageMode);
    // The button is filled after the box, so the last colour is the button's.
    EXPECT_EQ(g_drawn.fillColours.back(), 0xFFC0C0u);   // hover colour
    Pointer(5, 5, true);      // pressed outside the buttons
    Message_UpdateRender();
    Pointer(bx, by, true);    // moved over it, still down
    Message_UpdateRender();
    // While the mouse button is down the hover colour is not used, even over the button.
    EXPECT_EQ(g_drawn.fillColours.back(), 0xC0C0C0u);
    EXPECT_TRUE(g_MessageBox.inMessageMode);
    Pointer(bx, by, false);   // released there
    // The frame before had the button down and this one has it up over the label, which makes the
    // click. Where the press began does not matter.
    Message_UpdateRender();
    EXPECT_FALSE(g_MessageBox.inMessageMode);
    EXPECT_FALSE(g_Shell.messageMode);
    EXPECT_FALSE(g_Shell.gamePaused);
    // The message and the one shown label were drawn; the box is grey.
    EXPECT_EQ(g_drawn.texts[0], "Hello");
    EXPECT_EQ(g_drawn.texts[1], "OK");
    EXPECT_EQ(g_drawn.fillColours[0], 0x808080u);
}

TEST_F(MessageBoxTest, NothingIsShownWhileTheGameIsQuittingAndNoViewNeverWaits) {
    // The fixture does not restore these shell fields, so the test keeps and puts back their
    // values itself.
    const bool running = g_Shell.gameRunning;
    g_Shell.gameRunning = false;
    // While quitting, the call answers 0 before it stores the text.
    EXPECT_EQ(Mac_ShowMessage("bye", "", "OK", ""), 0);
    EXPECT_TRUE(g_MessageBox.message.empty());
    g_Shell.gameRunning = true;
    const auto pump = g_ShellView.pumpEvents;
    g_ShellView.pumpEvents = nullptr;
    // With nothing to pump events the call cannot wait for a click: the texts are stored, but it
    // returns 0 with the message mode already left.
    EXPECT_EQ(Mac_ShowMessage("hi", "A", "B", "C"), 0);
    EXPECT_EQ(g_MessageBox.message, "hi");
    EXPECT_EQ(g_MessageBox.button[2].text, "C");
    EXPECT_FALSE(g_MessageBox.inMessageMode);
    g_ShellView.pumpEvents = pump;
    g_Shell.gameRunning = running;
}

}  // namespace
