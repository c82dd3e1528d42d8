// The platform shell as a player meets it, in the real runner and window: a
// game whose Step event calls show_message_ext gets a box that is drawn and
// shown every frame while it waits, sleeps between frames, is closed by a
// click on its button (the game then goes on), and a window close while it
// waits ends the run cleanly; virtual buttons shown with virtual_key_show are
// drawn; a tap reaches the instance under a view that is scaled and moved.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gamedata/command_line.h"
#include "gamepack/source_folder.h"
#include "gamepack/texture_pages.h"
#include "graphics/textures.h"
#include "platform/message_box.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/sdl/shell_gl.h"
#include "platform/shell.h"
#include "platform/view_input.h"
#include "platform/view_render_hooks.h"
#include "runner/app/graphics_install.h"
#include "runner/app/main_loop.h"
#include "runner/app/prepare_sequence.h"
#include "runner/app/runner_startup.h"
#include "runner/app/shell_install.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/compiled_game.h"
#include "support/runner_shell.h"
#include "world/game_api.h"

namespace platform_shell_fixture {

LWL_REGISTRATION_SET(platform_shell_window);

bool g_askBox = false;
bool g_boxReturned = false;
int g_steps = 0;
int g_taps = 0;

// A built-in called by name, as compiled game code calls it.
void CallBuiltin(const char* name, const std::vector<std::string>& texts) {
    int32_t id = -1;
    ASSERT_TRUE(Function_Find(name, &id)) << name;
    BuiltinFunction* record = nullptr;
    TBuiltinFunction fn = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Function_GetInfo(id, &record, &fn, &argc, &flag);
    std::vector<RValue> args;
    for (const std::string& t : texts) {
        RValue v = RValue_MakeUndefined();
        RValue_SetString(&v, t.c_str());
        args.push_back(v);
    }
    RValue result = RValue_MakeUndefined();
    Function_CallRecord(record, &result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
    RValue_Release(&result);
    for (RValue& v : args) RValue_Release(&v);
}

LWL_OBJECT_EVENT(obj_box, Step, 0) {
    ++g_steps;
    if (!g_askBox) return;
    g_askBox = false;
    CallBuiltin("show_message_ext", {"Hello from a step", "Go on", "", ""});
    g_boxReturned = true;
}

LWL_OBJECT_EVENT(obj_box, Gesture, 0) { ++g_taps; }

}  // namespace platform_shell_fixture

namespace {

namespace fs = std::filesystem;
using namespace platform_shell_fixture;
using Rgba = std::array<uint8_t, 4>;

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// One room of 320 x 240 seen through one view of 160 x 120 at (100, 50),
// stretched over the 640 x 480 window (scale 4); one 16 x 16 box at (150, 80).
void WriteSource(const fs::path& dir) {
    WriteText(dir / "general.json", R"({"name": "shellgame", "version": [2, 0, 0, 0],
        "window": {"width": 640, "height": 480}, "flags": {"other_bits": 18}, "room_order": [0]})");
    WriteText(dir / "options.json", R"({"layout": "new", "window_colour": "#000000"})");
    WriteText(dir / "objects.json", R"({"objects": [{"name": "obj_box", "sprite": 0, "visible": true,
        "events": [{"kind": "step", "sub": 0, "code": "lwl_Object_obj_box_Step_0"},
                   {"kind": "gesture", "sub": 0, "code": "lwl_Object_obj_box_Gesture_0"}]}]})");
    WriteText(dir / "sprites.json", R"({"sprites": [{"name": "spr_box", "strip": "box.png"}]})");
    gamepack::RgbaImage image;
    image.width = image.height = 16;
    for (int i = 0; i < 16 * 16; ++i) image.pixels.insert(image.pixels.end(), {0, 200, 0, 255});
    const auto png = gamepack::EncodePng(image);
    std::ofstream(dir / "box.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    WriteText(dir / "rooms.json", R"({"rooms": [{"name": "rm_shell", "width": 320, "height": 240, "speed": 60,
        "views_enabled": true,
        "views": [{"visible": true, "view": [100, 50, 160, 120], "port": [0, 0, 640, 480]}],
        "instances": [{"object": "obj_box", "x": 150, "y": 80, "id": 100001}],
        "layers": [
          {"name": "Instances", "id": 1, "type": "instances", "depth": 0, "instances": [100001]},
          {"name": "Background", "id": 2, "type": "background", "depth": 300,
           "background": {"sprite": -1, "colour": 4202512}}]}]})");
}

Rgba Pixel(int x, int y) {
    Rgba p{};
    g_ShellGL.glReadPixels(x, g_BackBufferHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

bool Near(Rgba a, Rgba b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 2) return false;
    return true;
}

// What the box's frames showed, read back before each swap.
struct BoxFrames {
    bool pending = false;   // a box frame was drawn and awaits its swap
    int drawn = 0;
    int swapped = 0;
    Rgba inside{}, button{};
};
BoxFrames g_box;
void (*g_realFrameEnd)(bool) = nullptr;
void (*g_realEndRender)(bool) = nullptr;

// The window's picture at the end of each game frame, before the swap.
bool (*g_gameFrame)() = nullptr;
std::vector<Rgba> g_keyPixels;
bool ProbingFrame() {
    const bool running = g_gameFrame();
    g_keyPixels.push_back(Pixel(40, 40));
    return running;
}

// The box's waiting loop sleeps through the shell: each turn really sleeps,
// then the test acts.
std::function<void(int)> g_turn;
int g_turns = 0;

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void PushMouse(int x, int y, int button) {  // button: 1 down, 0 up, -1 motion only
    const Uint32 window = SDL_GetWindowID(static_cast<SDL_Window*>(ShellSDL_Window()));
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.windowID = window;
    m.motion.x = x;
    m.motion.y = y;
    SDL_PushEvent(&m);
    if (button < 0) return;
    SDL_Event b{};
    b.type = button ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    b.button.windowID = window;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.state = button ? SDL_PRESSED : SDL_RELEASED;
    b.button.x = x;
    b.button.y = y;
    SDL_PushEvent(&b);
}

class PlatformShellWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        dir = fs::temp_directory_path() / ("zivuzo_shell_window_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "src");
        WriteSource(dir / "src");
        game = dir / "shell.ios";
        gamepack::GameFileWriter writer;
        std::string error;
        ASSERT_TRUE(gamepack::BuildFromFolder((dir / "src").string(), writer, error)) << error;
        ASSERT_TRUE(writer.WriteFile(game.string(), error)) << error;
        CompiledGame_SelectRegistrations("platform_shell_window");
        g_askBox = g_boxReturned = false;
        g_steps = g_taps = g_turns = 0;
        g_box = BoxFrames{};
        g_keyPixels.clear();
        g_turn = nullptr;

        Runner_InstallModules();
        Runner_InstallShellHooks();
        Runner_InstallGraphicsHooks();
        ShellSDL_Install();
        g_gameFrame = g_RunnerHooks.frame;
        g_RunnerHooks.frame = ProbingFrame;
        RunnerStartupState& st = g_RunnerStartup;
        st.commandLine = {"-game", game.string()};
        st.haveCommandLine = true;
        static int64_t now = 1000000;
        g_Shell.clock = [] { return now; };
        g_Shell.sleep = [](int64_t us) {
            std::this_thread::sleep_for(std::chrono::microseconds(us));
            // The box sleeps 50 ms a turn; other sleeps are refresh waits.
            if (!g_MessageBox.inMessageMode || us != 50000) return;
            ++g_turns;
            if (g_turn) g_turn(g_turns);
            if (g_turns > 400) {   // never hang: close the window
                SDL_Event e{};
                e.type = SDL_QUIT;
                SDL_PushEvent(&e);
            }
        };
        Shell_StartGame();
        for (int i = 0; i < 20 && g_Shell.engineState != kStateRun; ++i) {
            Shell_TimerTick();
            now += 1000000;
        }
        ASSERT_EQ(g_Shell.engineState, kStateRun);
        g_MainLoop.waitEnabled = false;
        // Read each box frame back just before it is shown, and count the
        // shown ones.
        g_realFrameEnd = g_MessageBoxDrawHooks.frameEnd;
        g_MessageBoxDrawHooks.frameEnd = [](bool present) {
            g_realFrameEnd(present);
            if (!present) return;
            ++g_box.drawn;
            g_box.pending = true;
            g_box.inside = Pixel(200, 290);
            g_box.button = Pixel(250, 335);
        };
        g_realEndRender = g_ShellView.endRender;
        g_ShellView.endRender = [](bool flip) {
            const bool boxFrame = g_box.pending;
            g_box.pending = false;
            const bool shown = g_ViewRenderHooks.flipWanted == nullptr || g_ViewRenderHooks.flipWanted();
            g_realEndRender(flip);
            if (boxFrame && shown) ++g_box.swapped;
        };
    }
    void TearDown() override {
        g_turn = nullptr;
        g_MessageBoxDrawHooks.frameEnd = g_realFrameEnd;
        if (g_Shell.engineState != kStateTerminate) Shell_RequestQuit();
        g_RunnerHooks.frame = g_gameFrame;
        CompiledGame_SelectRegistrations(nullptr);
        test_support::ResetRunnerShell();
        fs::remove_all(dir);
    }
    fs::path dir, game;
};

TEST_F(PlatformShellWindow, MessageBoxFromAStepIsShownWhileItWaitsAndAClickResumesTheGame) {
    Shell_TimerTick();
    const int stepsBefore = g_steps;
    static double cpu0 = 0, wall0 = 0, cpuUsed = 0, wallUsed = 0;
    g_turn = [](int turn) {
        if (turn == 3) {
            cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
            wall0 = Seconds(CLOCK_MONOTONIC);
        } else if (turn == 13) {
            cpuUsed = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
            wallUsed = Seconds(CLOCK_MONOTONIC) - wall0;
            // Press on the button, then release over it: a click.
            PushMouse(320, 330, 1);
        } else if (turn == 14) {
            PushMouse(320, 330, 0);
        }
    };
    g_askBox = true;
    Shell_TimerTick();
    EXPECT_TRUE(g_boxReturned);
    EXPECT_EQ(g_turns, 14);
    // Every turn drew a frame and showed it.
    EXPECT_EQ(g_box.drawn, 14);
    EXPECT_EQ(g_box.swapped, 14);
    // The box is grey; its button, under the pointer in the last frame, light blue.
    EXPECT_TRUE(Near(g_box.inside, {128, 128, 128, 255})) << int(g_box.inside[0]) << "," << int(g_box.inside[1]);
    EXPECT_TRUE(Near(g_box.button, {192, 192, 255, 255})) << int(g_box.button[0]) << "," << int(g_box.button[2]);
    // Ten turns of the loop, mostly asleep: well under a processor (a loop
    // that spins takes all of one; drawing the box's frames on a software
    // renderer of a loaded machine takes a share of its own).
    std::printf("message box wait: %.3f s of processor in %.3f s\n", cpuUsed, wallUsed);
    EXPECT_LT(cpuUsed, wallUsed * 0.3);
    // The game goes on.
    Shell_TimerTick();
    Shell_TimerTick();
    EXPECT_GE(g_steps, stepsBefore + 3);
    EXPECT_FALSE(g_MessageBox.inMessageMode);
}

TEST_F(PlatformShellWindow, ClosingTheWindowWhileTheBoxWaitsEndsTheRunCleanly) {
    Shell_TimerTick();
    g_turn = [](int turn) {
        if (turn == 3) {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
    };
    g_askBox = true;
    Shell_TimerTick();
    EXPECT_TRUE(g_boxReturned);   // the step finished after the box ended
    EXPECT_EQ(g_Shell.engineState, kStateTerminate);
    EXPECT_EQ(g_ShellHooks.exitStatus(g_Shell.startFailed), 0);
}

TEST_F(PlatformShellWindow, ShownVirtualKeysAreDrawnWhite) {
    Shell_TimerTick();
    ASSERT_FALSE(g_keyPixels.empty());
    EXPECT_FALSE(Near(g_keyPixels.back(), {255, 255, 255, 255}));
    int32_t id = -1;
    ASSERT_TRUE(Function_Find("virtual_key_add", &id));
    std::vector<RValue> args(5);
    const double values[5] = {20, 20, 40, 40, 65};
    for (int i = 0; i < 5; ++i) {
        args[i] = RValue_MakeUndefined();
        RValue_SetReal(&args[i], values[i]);
    }
    BuiltinFunction* record = nullptr;
    TBuiltinFunction fn = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Function_GetInfo(id, &record, &fn, &argc, &flag);
    RValue handle = RValue_MakeUndefined();
    Function_CallRecord(record, &handle, nullptr, nullptr, 5, args.data());
    Shell_TimerTick();
    // Added: it acts, but it is not drawn until shown.
    EXPECT_FALSE(Near(g_keyPixels.back(), {255, 255, 255, 255}));
    ASSERT_TRUE(Function_Find("virtual_key_show", &id));
    Function_GetInfo(id, &record, &fn, &argc, &flag);
    RValue ignored = RValue_MakeUndefined();
    Function_CallRecord(record, &ignored, nullptr, nullptr, 1, &handle);
    Shell_TimerTick();
    EXPECT_TRUE(Near(g_keyPixels.back(), {255, 255, 255, 255}));
}

TEST_F(PlatformShellWindow, ATapReachesTheInstanceUnderAScaledAndMovedView) {
    Shell_TimerTick();
    // Window (210, 130) is room (152, 82) through the view: on the box at
    // (150, 80). Through no view it would be room (210, 130): nothing there.
    View_UpdateMousePos(210, 130, 640, 480, 640, 480);
    View_MouseButton(1, true, false);
    Shell_TimerTick();
    Shell_TimerTick();
    View_MouseButton(1, false, false);
    // A single tap is known once the double-tap time has passed.
    for (int i = 0; i < 300 && g_taps == 0; ++i) {
        Shell_TimerTick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(g_taps, 1);
}

}  // namespace
