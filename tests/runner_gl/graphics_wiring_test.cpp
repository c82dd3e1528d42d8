// The runner in an SDL window (offscreen on Mesa), started as the program
// starts it: the start-up brings the graphics back end up on the window's GL
// context before the game data's sheets become textures; the view's
// frame brackets push and pop the render-target level and leave the
// render-state cache true; a display reset reaches the view; a texture-page entry of the game data draws where
// it should over the back end's clear (read back); shutdown frees the back end.
// The program itself, run in a window, runs until closed and quits cleanly.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "gamedata/game_file.h"
#include "graphics/frame.h"
#include "graphics/graphics_backend.h"
#include "graphics/render_state.h"
#include "graphics/renderer_state.h"
#include "graphics/texture_draw.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "platform/sdl/shell_gl.h"
#include "platform/shell.h"
#include "runner/app/main_loop.h"
#include "shell_fixture.h"
#include "support/child_process.h"

namespace graphics_wiring_test {

namespace {

using namespace shell_fixture;

constexpr uint32_t kClearColour = 0xFF302010u;  // red 0x10, green 0x20, blue 0x30
constexpr int kImageSide = 16;
constexpr float kDrawX = 100, kDrawY = 50;

// A 16 x 16 frame, red above and green below its middle row.
gamepack::RgbaImage TwoBandImage() {
    gamepack::RgbaImage image;
    image.width = image.height = kImageSide;
    for (int y = 0; y < kImageSide; ++y)
        for (int x = 0; x < kImageSide; ++x) {
            const bool top = y < kImageSide / 2;
            image.pixels.insert(image.pixels.end(), {uint8_t(top ? 255 : 0), uint8_t(top ? 0 : 255), 0, 255});
        }
    return image;
}

// One texture page, added to the start-up fixture (a 640 x 360 window, no room).
void AddTexturePage(gamepack::GameFileWriter& writer) {
    const gamepack::TexturePages pages = gamepack::BuildTexturePages({TwoBandImage()});
    gamepack::WriteTexturePages(writer, pages.entries);
    gamepack::WriteTextureSheets(writer, pages.sheets, true);
}

bool GLFlag(GLenum name) {
    GLboolean on = GL_FALSE;
    g_ShellGL.glGetBooleanv(name, &on);
    return on != GL_FALSE;
}

struct FrameSeen {
    int32_t targetLevel = -1;
    bool blendAsCached = false;
    bool depthTestAsCached = false;
    bool drew = false;
    Rgba top{}, bottom{}, outside{};
};

std::vector<FrameSeen> g_frames;

ZoTPageEntry* FirstPageEntry() {
    const uint8_t* pages = g_GameData.base + g_GameData.tpagOffset;
    return reinterpret_cast<ZoTPageEntry*>(g_GameData.base + ReadLE32(pages + 4));
}

// The game's frame, then one of the test's own: the back end's clear and the
// page entry drawn inside a frame bracket, read back before the view ends
// its pass.
bool DrawingFrame() {
    FrameSeen seen;
    seen.targetLevel = Textures_GetTargetLevel();
    seen.blendAsCached = GLFlag(GL_BLEND) == (RenderStateManager::GetRenderState(RS_BLENDENABLE) != 0);
    seen.depthTestAsCached = GLFlag(GL_DEPTH_TEST) == (RenderStateManager::GetRenderState(RS_ZTESTENABLE) != 0);
    const bool running = GameFrame();
    GR_StartFrame();
    GR_Clear(kClearColour, 0, 3, 1.0f);
    seen.drew = GR_Texture_DrawSimpleTPE(FirstPageEntry(), kDrawX, kDrawY);
    GR_EndFrame(true);
    seen.top = WindowPixel(int(kDrawX) + 8, int(kDrawY) + 4);
    seen.bottom = WindowPixel(int(kDrawX) + 8, int(kDrawY) + 12);
    seen.outside = WindowPixel(400, 300);
    g_frames.push_back(seen);
    return running;
}

class GraphicsWiringTest : public ShellFixture {
protected:
    void SetUp() override {
        MakeFolder("graphics_wiring");
        ASSERT_TRUE(PackGame(std::string(ZIVUZO_E2E_SOURCE) + "/fixtures/startup", "drawn.ios", AddTexturePage));
        g_frames.clear();
    }
};

TEST_F(GraphicsWiringTest, StartUpDrawsThroughTheBackEndAndShutdownFreesIt) {
    StartShell(DrawingFrame);
    ASSERT_EQ(g_Shell.engineState, kStateRun);
    EXPECT_TRUE(g_RendererState.initialised);
    // The game data's sheet became a texture that its page entry names.
    ASSERT_EQ(g_GameData.textureIds.size(), 1u);
    EXPECT_TRUE(GR_Texture_Exists(g_GameData.textureIds[0]));
    EXPECT_EQ(FirstPageEntry()->tp, g_GameData.textureIds[0]);
    g_MainLoop.waitEnabled = false;
    Shell_TimerTick();
    Shell_TimerTick();
    ASSERT_EQ(g_frames.size(), 2u);
    for (const FrameSeen& f : g_frames) {
        EXPECT_EQ(f.targetLevel, 1);
        EXPECT_TRUE(f.blendAsCached);
        EXPECT_TRUE(f.depthTestAsCached);
        EXPECT_TRUE(f.drew);
        EXPECT_EQ(f.top, (Rgba{255, 0, 0, 255}));
        EXPECT_EQ(f.bottom, (Rgba{0, 255, 0, 255}));
        EXPECT_EQ(f.outside, (Rgba{0x10, 0x20, 0x30, 0xFF}));
    }
    // The pass is over: back at level 0, and the frame asked for its flip.
    EXPECT_EQ(Textures_GetTargetLevel(), 0);
    EXPECT_TRUE(g_GraphicsBackEnd.flipRequested);
    EXPECT_EQ(g_BackBufferWidth, 640);
    EXPECT_EQ(g_BackBufferHeight, 360);

    // A display reset hands the vsync option to the view's swap wait.
    for (uint8_t vsync : {1, 0}) {
        g_GraphicsBackEnd.vsync = vsync;
        GR_ResetDisplay();
        EXPECT_EQ(SDL_GL_GetSwapInterval(), vsync);
    }

    Shell_RequestQuit();
    EXPECT_EQ(g_Shell.engineState, kStateTerminate);
    EXPECT_FALSE(g_RendererState.initialised);
    EXPECT_EQ(GR_Texture_Count(), 0);
}

// The program as a user runs it, in a window (offscreen here): it reaches the
// running game and stays in it until asked to quit; a quit request (SIGTERM,
// which SDL turns into its quit event, as closing the window does) ends it
// cleanly; its log shows the back end's start-up and the driver it found.
// (One run serves all of these: each run waits through the splash.)
TEST_F(GraphicsWiringTest, ProgramRunsInAWindowLogsTheBackEndAndQuitsCleanly) {
    const fs::path log = dir / "log.txt";
    const pid_t pid =
        test_support::SpawnProgram({ZIVUZO_EXECUTABLE, "-game", game.string(), "-debugoutput", log.string()});
    ASSERT_GT(pid, 0);
    // Wait (within a generous limit) for the game to enter its main loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    bool running = false, exitedEarly = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exitedEarly = true;
            break;
        }
        if (test_support::ReadTextFile(log).find("Entering main loop.") != std::string::npos) {
            running = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!exitedEarly) {
        // Still running after reaching the loop: it runs until closed.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0);
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    EXPECT_FALSE(exitedEarly) << test_support::ReadTextFile(log);
    ASSERT_TRUE(running) << test_support::ReadTextFile(log);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    const std::string text = test_support::ReadTextFile(log);
    for (const char* line : {"GR_D3D_Init()\n", "OpenGL: version string ", "OpenGL GLSL: version string "})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

}  // namespace

}  // namespace graphics_wiring_test
