// The shell in a real SDL window (offscreen on Mesa): the states run to the
// run state, each pass clears, draws and swaps, an injected key press shows
// for exactly one step, closing the window ends cleanly, and the full-screen
// blit draws where it should.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "gamedata/general_info.h"
#include "platform/input_state.h"
#include "platform/input_step.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/sdl/shell_gl.h"
#include "platform/sdl/texture_utility.h"
#include "platform/shell.h"
#include "platform/view_input.h"

namespace shell_window_test {

namespace {

struct StepRecord {
    bool pressedA, downA, releasedA;
    std::string text;
    std::array<uint8_t, 4> pixel;
};

std::vector<StepRecord> g_steps;
int g_shutdowns = 0;
int64_t g_now = 0;

std::array<uint8_t, 4> Pixel(int x, int y) {
    std::array<uint8_t, 4> p{};
    g_ShellGL.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

// One step of a game: latch the input, look at it, and paint the frame red
// (the next pass must start from a clear frame).
bool FakeFrame() {
    IO_Update();
    StepRecord r{IO_KeyPressed(65), IO_KeyDown(65), IO_KeyReleased(65), IO_GetKeyboardString(), Pixel(4, 4)};
    g_steps.push_back(r);
    g_ShellGL.glDisable(GL_SCISSOR_TEST);
    g_ShellGL.glClearColor(1, 0, 0, 1);
    g_ShellGL.glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

class ShellWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        g_steps.clear();
        g_shutdowns = 0;
        g_now = 1000000;
        g_Shell = ShellState{};
        g_Shell.clock = [] { return g_now; };
        g_GeneralInfo = GeneralInfo{};
        g_GeneralInfo.windowWidth = 64;
        g_GeneralInfo.windowHeight = 48;
        g_GeneralInfo.infoFlags = 0x20;  // keep the cursor
        IO_Init();
        View_ResetInput();
        ShellHooks& h = g_ShellHooks;
        h = ShellHooks{};
        h.runnerInit = [] { return true; };
        h.startupSequence = [] { return true; };
        h.runnerFrame = FakeFrame;
        h.runnerShutdown = [] { ++g_shutdowns; };
        ShellSDL_Install();
    }
    void TearDown() override {
        if (g_ShellView.destroyWindow) g_ShellView.destroyWindow();
        g_ShellView = ShellView{};
        g_ShellHooks = ShellHooks{};
        g_Shell = ShellState{};
        g_GeneralInfo = GeneralInfo{};
    }
    // Ticks with a clock that moves a second per pass, until the run state.
    static void RunToRunState() {
        Shell_StartGame();
        for (int i = 0; i < 20 && g_Shell.engineState != kStateRun; ++i) {
            Shell_TimerTick();
            g_now += 1000000;
        }
        ASSERT_EQ(g_Shell.engineState, kStateRun);
    }
    static void Push(const SDL_Event& e) {
        SDL_Event copy = e;
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    }
    static void PushKey(Uint32 type, SDL_Scancode sc) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(ShellSDL_Window()));
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        Push(e);
    }
    static void PushText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(ShellSDL_Window()));
        SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
        Push(e);
    }
};

TEST_F(ShellWindowTest, OpensAWindowRunsToTheRunStateAndClearsEachPass) {
    RunToRunState();
    SDL_Window* window = static_cast<SDL_Window*>(ShellSDL_Window());
    ASSERT_NE(window, nullptr);
    EXPECT_NE(Mac_GetGLContext(), nullptr);
    Shell_TimerTick();
    Shell_TimerTick();
    ASSERT_EQ(g_steps.size(), 2u);
    // The previous pass painted red and swapped: this one started black.
    EXPECT_EQ(g_steps[1].pixel, (std::array<uint8_t, 4>{0, 0, 0, 255}));
}

TEST_F(ShellWindowTest, InjectedKeyPressShowsForExactlyOneStep) {
    RunToRunState();
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    PushText("a");
    Shell_TimerTick();
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);  // a repeat of the held key adds nothing
    PushText("a");
    Shell_TimerTick();
    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    Shell_TimerTick();
    Shell_TimerTick();
    ASSERT_EQ(g_steps.size(), 4u);
    EXPECT_TRUE(g_steps[0].pressedA);
    EXPECT_TRUE(g_steps[0].downA);
    EXPECT_EQ(g_steps[0].text, "a");
    EXPECT_FALSE(g_steps[1].pressedA);
    EXPECT_TRUE(g_steps[1].downA);
    EXPECT_EQ(g_steps[1].text, "a");
    EXPECT_TRUE(g_steps[2].releasedA);
    EXPECT_FALSE(g_steps[2].downA);
    EXPECT_FALSE(g_steps[3].releasedA);
}

TEST_F(ShellWindowTest, BackspaceDeletesTheLastTypedCharacter) {
    RunToRunState();
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_H);
    PushText("h");
    PushKey(SDL_KEYUP, SDL_SCANCODE_H);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_I);
    PushText("i");
    PushKey(SDL_KEYUP, SDL_SCANCODE_I);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
    Shell_TimerTick();
    ASSERT_EQ(g_steps.size(), 1u);
    EXPECT_EQ(g_steps[0].text, "h");
    EXPECT_TRUE(IO_KeyPressed(8));
}

TEST_F(ShellWindowTest, TextOfTwoKeyDownsBeforeTheirTextEventsIsKept) {
    RunToRunState();
    // An input method delivers both presses first, then both texts.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_H);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_I);
    PushText("h");
    PushText("i");
    PushKey(SDL_KEYUP, SDL_SCANCODE_H);
    PushKey(SDL_KEYUP, SDL_SCANCODE_I);
    // A held key's repeat (flagged as such by SDL) still types nothing.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    PushText("a");
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(ShellSDL_Window()));
    repeat.key.state = SDL_PRESSED;
    repeat.key.repeat = 1;
    repeat.key.keysym.scancode = SDL_SCANCODE_A;
    repeat.key.keysym.sym = SDLK_a;
    Push(repeat);
    PushText("a");
    Shell_TimerTick();
    ASSERT_EQ(g_steps.size(), 1u);
    EXPECT_EQ(g_steps[0].text, "hia");
}

TEST_F(ShellWindowTest, ClosingTheWindowEndsCleanly) {
    RunToRunState();
    Shell_TimerTick();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(ShellSDL_Window()));
    Push(e);
    Shell_TimerTick();
    EXPECT_EQ(g_Shell.engineState, kStateTerminate);
    EXPECT_EQ(g_shutdowns, 1);
    EXPECT_EQ(g_steps.size(), 1u);
}

TEST_F(ShellWindowTest, HeadlessMainRunsWithoutAWindow) {
    g_ShellHooks.runnerFrame = [] { return false; };
    EXPECT_EQ(Shell_Main(true), 0);
    EXPECT_EQ(ShellSDL_Window(), nullptr);
    EXPECT_EQ(g_shutdowns, 1);
}

TEST_F(ShellWindowTest, ProportionalBlitLetterboxesInBothPaths) {
    RunToRunState();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(ShellSDL_Window()), &w, &h);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 48);
    // Two texels: red on the left, green on the right; the image is 2:1 in a
    // 4:3 view, so it fills the width with bands above and below.
    const uint8_t texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    _tTexture t;
    ASSERT_TRUE(Texture_LoadData(texels, 2, 1, 4, &t));
    g_ShellGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g_ShellGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    for (int kind = 0; kind <= 1; ++kind) {
        g_ShellGL.glDisable(GL_SCISSOR_TEST);
        g_ShellGL.glDisable(GL_BLEND);
        g_ShellGL.glViewport(0, 0, w, h);
        g_ShellGL.glClearColor(0, 0, 1, 1);
        g_ShellGL.glClear(GL_COLOR_BUFFER_BIT);
        Texture_RenderFullScreenProportional(t, static_cast<float>(w), static_cast<float>(h), kind);
        EXPECT_EQ(Pixel(8, 24), (std::array<uint8_t, 4>{255, 0, 0, 255})) << kind;
        EXPECT_EQ(Pixel(56, 24), (std::array<uint8_t, 4>{0, 255, 0, 255})) << kind;
        // 64 / 2 = 32 rows of image, 8 rows of band above and below.
        EXPECT_EQ(Pixel(32, 2), (std::array<uint8_t, 4>{0, 0, 255, 255})) << kind;
        EXPECT_EQ(Pixel(32, 45), (std::array<uint8_t, 4>{0, 0, 255, 255})) << kind;
    }
    Texture_Free(&t);
    _tTexture bad;
    const uint8_t junk[5] = {1, 2, 3, 4, 5};
    EXPECT_TRUE(Texture_LoadEncoded(junk, sizeof(junk), &bad));
    EXPECT_EQ(bad.width, 0);
    Texture_Free(&bad);
}

}  // namespace

}  // namespace shell_window_test
