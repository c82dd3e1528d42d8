// The runner GL tests' shared set-up (shell_fixture.h).
#include "shell_fixture.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "gamedata/command_line.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/sdl/shell_gl.h"
#include "graphics/textures.h"
#include "platform/shell.h"
#include "runner/app/graphics_install.h"
#include "runner/app/prepare_sequence.h"
#include "runner/app/runner_startup.h"
#include "runner/app/shell_install.h"
#include "script/vm/compiled_game.h"
#include "support/runner_shell.h"

namespace shell_fixture {

namespace {

// The frame hook found in place by StartShell, kept so that GameFrame can run it and TearDown can
// put it back; null before StartShell and after TearDown.
bool (*g_gameFrame)() = nullptr;
int64_t g_now = 0;

}  // namespace

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

gamepack::RgbaImage Solid(int w, int h, Rgba colour) {
    gamepack::RgbaImage image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i) image.pixels.insert(image.pixels.end(), colour.begin(), colour.end());
    return image;
}

void WritePng(const fs::path& path, const gamepack::RgbaImage& image) {
    const auto png = gamepack::EncodePng(image);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
}

Rgba WindowPixel(int x, int y) {
    Rgba p{};
    // GL counts rows from the bottom, so y is turned over: in a window 360 high, y 54 reads row
    // 305.
    g_ShellGL.glReadPixels(x, g_BackBufferHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

std::vector<uint8_t> ReadWindow(int w, int h) {
    std::vector<uint8_t> window(static_cast<size_t>(w) * h * 4, 0);
    // At four bytes a pixel each row is a multiple of 4 long, so GL's default pack alignment adds
    // no padding and the rows lie end to end.
    g_ShellGL.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    return window;
}

Rgba PixelOf(const std::vector<uint8_t>& window, int w, int h, int x, int y) {
    // For a 320 x 240 window, (20, 20) lies in stored row 219, so its red byte is at (219 * 320 +
    // 20) * 4 = 280400.
    const size_t at = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
    return {window[at], window[at + 1], window[at + 2], window[at + 3]};
}

// Valid only between StartShell and TearDown, as the pointer is called without a null check.
bool GameFrame() { return g_gameFrame(); }

void ShellFixture::MakeFolder(const std::string& name) {
    // The last argument 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The process id keeps test processes running side by side out of each other's folders.
    dir = fs::temp_directory_path() / ("zivuzo_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "src");
}

::testing::AssertionResult ShellFixture::PackGame(const fs::path& source, const std::string& file,
                                                  const std::function<void(gamepack::GameFileWriter&)>& more) {
    game = dir / file;
    gamepack::GameFileWriter writer;
    std::string error;
    if (!gamepack::BuildFromFolder(source.string(), writer, error)) return ::testing::AssertionFailure() << error;
    // Runs after the source folder is built and before the file is written, so what it adds ends
    // up in the packed game.
    if (more) more(writer);
    if (!writer.WriteFile(game.string(), error)) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

void ShellFixture::StartShell(bool (*frame)()) {
    Runner_InstallModules();
    Runner_InstallShellHooks();
    Runner_InstallGraphicsHooks();
    ShellSDL_Install();
    // Saved before the test's frame replaces it; the other way round, a test frame that calls
    // GameFrame would call itself without end.
    g_gameFrame = g_RunnerHooks.frame;
    if (frame) g_RunnerHooks.frame = frame;
    g_RunnerStartup.commandLine = {"-game", game.string()};
    g_RunnerStartup.haveCommandLine = true;
    // A clock that moves a second per pass runs through the splash at once.
    g_now = 1000000;
    // The clock moves only in the loop below, so ticks a test makes later all see the same time.
    g_Shell.clock = [] { return g_now; };
    Shell_StartGame();
    // Running out of passes is not reported here, so tests check engineState themselves.
    for (int i = 0; i < 20 && g_Shell.engineState != kStateRun; ++i) {
        Shell_TimerTick();
        g_now += 1000000;
    }
}

void ShellFixture::TearDown() {
    // Null when StartShell never ran, as when packing fails in SetUp: googletest still calls
    // TearDown then.
    if (g_gameFrame) g_RunnerHooks.frame = g_gameFrame;
    g_gameFrame = nullptr;
    CompiledGame_SelectRegistrations(nullptr);
    test_support::ResetRunnerShell();
    fs::remove_all(dir);
}

}  // namespace shell_fixture
