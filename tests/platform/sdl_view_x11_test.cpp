// The SDL view on a real X server (Xvfb, 1024 x 768): the window's size is
// what the server reports, and a full-screen switch leaves the pointer where
// it is on the screen.
// - A bare server (no window manager) never carries a full-screen request
//   out: the window keeps its 800 x 450, and so do the view's measured size
//   and content size, though SDL answers the screen's size.
// - Under openbox the request is carried out (1024 x 768), and switching on
//   and off moves the pointer nowhere (SDL would keep it at its place
//   relative to the window's corner).
// - Under openbox the window manager's own full-screen action (wmctrl) and
//   its way back are followed as the game's own switch: the view's state,
//   the full-screen flag the game reads and the window's size; a switch of
//   our own made and taken back before the window manager acts is not taken
//   for one of its own.
// - A full-screen request of the first frame after the splash, which under
//   openbox resizes the window, does not show that frame.
// - A window manager that takes the window's map request and ends without
//   carrying it out leaves no hang: the window is shown all the same.
// The outer test starts this program again inside xvfb-run, once for each.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "inside_xvfb.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/sdl/sdl_x11_window.h"
#include "platform/shell.h"
#include "platform/window_layer.h"
#include "platform/window_options.h"
#include "support/xvfb_server.h"

// Last: Xlib defines None, Bool and Status as macros.
#include <X11/Xlib.h>

namespace {

bool HaveProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

const char* Mode() { return std::getenv("ZIVUZO_SDL_VIEW_UNDER_X"); }

// Pumps the view's events for a while: the server and a window manager act.
void Settle(int ms) {
    for (int t = 0; t < ms; t += 20) {
        g_ShellView.pumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The SDL view's window of 800 x 450, shown and settled.
void ShowWindow() {
    ShellSDL_Install();
    ASSERT_TRUE(g_ShellView.createWindow(800, 450));
    g_ShellView.show();
    Settle(800);
}

TEST(SdlViewUnderXInside, SizeFromTheServerAndPointerKept) {
    if (Mode() == nullptr) GTEST_SKIP() << "runs inside Xvfb, started by SdlViewUnderX";
    const bool managed = std::string(Mode()) == "openbox";
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    void* window = ShellSDL_Window();
    int32_t wx = 0, wy = 0;
    ASSERT_TRUE(g_ShellView.position(&wx, &wy));
    const int32_t px = wx + 100, py = wy + 120;
    ASSERT_TRUE(ShellX11_WarpPointer(window, px, py));
    Settle(300);

    const int32_t onW = managed ? 1024 : 800, onH = managed ? 768 : 450;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(std::string(Mode()) + (on ? ": full screen on" : ": full screen off"));
        g_ShellView.setFullScreen(on);
        Settle(800);
        g_ShellView.beginRender(false);
        g_ShellView.endRender(true);
        int32_t w = 0, h = 0, ww = 0, wh = 0, dw = 0, dh = 0;
        ASSERT_TRUE(ShellX11_WindowSize(window, &w, &h));
        EXPECT_EQ(w, on ? onW : 800);
        EXPECT_EQ(h, on ? onH : 450);
        ASSERT_TRUE(g_ShellView.contentSize(&ww, &wh));
        EXPECT_EQ(ww, w);
        EXPECT_EQ(wh, h);
        ASSERT_TRUE(ShellSDL_MeasuredSizes(&ww, &wh, &dw, &dh));
        EXPECT_EQ(dw, w);
        EXPECT_EQ(dh, h);
        int32_t x = 0, y = 0;
        ASSERT_TRUE(ShellX11_Pointer(window, &x, &y));
        EXPECT_EQ(x, px);
        EXPECT_EQ(y, py);
    }
    g_ShellView.destroyWindow();
}

// One frame of the view (the window manager's state is read as it begins).
void Frame() {
    g_ShellView.beginRender(false);
    g_ShellView.endRender(true);
}

TEST(SdlViewUnderXInside, TheWindowManagersFullScreenIsFollowed) {
    if (Mode() == nullptr) GTEST_SKIP() << "runs inside Xvfb, started by SdlViewUnderX";
    if (std::string(Mode()) != "openbox" || !HaveProgram("wmctrl"))
        GTEST_SKIP() << "needs openbox and wmctrl (scripts/install-deps)";
    ShellSDL_Install();
    g_WindowShell = WindowShellState{};
    g_WindowLayer = WindowLayerState{};
    ASSERT_TRUE(g_ShellView.createWindow(800, 450));
    g_ShellView.setTitle("zivuzo view test");
    g_ShellView.show();
    Settle(800);
    Frame();
    void* window = ShellSDL_Window();
    // Settles with a frame now and then, as the running game has them.
    const auto run = [](int ms) {
        for (int t = 0; t < ms; t += 100) {
            Settle(100);
            Frame();
        }
    };
    struct Case {
        const char* wm;   // the wmctrl action
        bool on;
        int32_t w, h;
    };
    for (const Case& c : {Case{"add", true, 1024, 768}, Case{"remove", false, 800, 450},
                          Case{"toggle", true, 1024, 768}, Case{"toggle", false, 800, 450}}) {
        SCOPED_TRACE(std::string("wmctrl ") + c.wm);
        ASSERT_EQ(std::system((std::string("wmctrl -r 'zivuzo view test' -b ") + c.wm + ",fullscreen").c_str()), 0);
        run(1500);
        EXPECT_EQ(g_ShellView.isFullScreen(), c.on);
        EXPECT_EQ(g_WindowLayer.fullScreen, c.on) << "the flag the game reads";
        EXPECT_EQ(g_WindowShell.fullScreen, c.on);
        bool wm = !c.on;
        ASSERT_TRUE(ShellX11_FullScreenState(window, &wm));
        EXPECT_EQ(wm, c.on);
        int32_t w = 0, h = 0;
        ASSERT_TRUE(ShellX11_WindowSize(window, &w, &h));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
    // Our own switch, on and straight back off in one frame: the window
    // manager carries both out in turn, and neither is taken for its own.
    g_ShellView.setFullScreen(true);
    g_ShellView.setFullScreen(false);
    run(1500);
    EXPECT_FALSE(g_ShellView.isFullScreen());
    EXPECT_FALSE(g_WindowLayer.fullScreen);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(ShellX11_WindowSize(window, &w, &h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 450);
    g_ShellView.destroyWindow();
}

// A full-screen request made during a frame is carried out once the frame
// is shown; the next frame waits for the window manager's resize only when
// the window's size is to change: a request for the state the window is in
// waits for nothing, and a bare server (which carries nothing out) neither.
TEST(SdlViewUnderXInside, OnlyARequestThatResizesWaits) {
    if (Mode() == nullptr) GTEST_SKIP() << "runs inside Xvfb, started by SdlViewUnderX";
    const bool managed = std::string(Mode()) == "openbox";
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    struct Step {
        const char* what;
        bool on;
        int waits;  // under openbox
    };
    for (const Step& s : {Step{"window to full screen", true, 1}, Step{"full screen again", true, 0},
                          Step{"back to a window", false, 1}, Step{"a window again", false, 0}}) {
        SCOPED_TRACE(std::string(Mode()) + ": " + s.what);
        const int32_t before = ShellSDL_ResizeWaits();
        g_ShellView.beginRender(false);
        g_ShellView.setFullScreen(s.on);
        g_ShellView.endRender(true);
        EXPECT_EQ(ShellSDL_ResizeWaits() - before, managed ? s.waits : 0);
        EXPECT_EQ(g_ShellView.isFullScreen(), s.on);
        Settle(500);
    }
    g_ShellView.destroyWindow();
}

// The first frame after the splash asks for full screen (a stored choice):
// under openbox that frame, drawn for the window it leaves, is never shown
// (the splash stays until the window has the screen's size) and the next
// frame is drawn for the whole screen; on a bare server, which carries the
// request out never, the frame is shown at once and nothing waits.
TEST(SdlViewUnderXInside, AFirstFrameThatResizesIsNotShown) {
    if (Mode() == nullptr) GTEST_SKIP() << "runs inside Xvfb, started by SdlViewUnderX";
    const bool managed = std::string(Mode()) == "openbox";
    SCOPED_TRACE(Mode());
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    g_ShellView.beginRender(true);
    g_ShellView.endRender(false);
    const int32_t waits = ShellSDL_ResizeWaits();
    g_ShellView.beginRender(false);
    g_ShellView.setFullScreen(true);
    g_ShellView.endRender(true);
    EXPECT_EQ(ShellSDL_GameFramesShown(), managed ? 0 : 1);
    EXPECT_EQ(ShellSDL_ResizeWaits() - waits, managed ? 1 : 0);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(ShellX11_WindowSize(ShellSDL_Window(), &w, &h));
    EXPECT_EQ(w, managed ? 1024 : 800);
    EXPECT_EQ(h, managed ? 768 : 450);
    g_ShellView.beginRender(false);
    g_ShellView.endRender(true);
    EXPECT_EQ(ShellSDL_GameFramesShown(), managed ? 1 : 2);
    int32_t ww = 0, wh = 0, dw = 0, dh = 0;
    ASSERT_TRUE(ShellSDL_MeasuredSizes(&ww, &wh, &dw, &dh));
    EXPECT_EQ(dw, w);
    EXPECT_EQ(dh, h);
    g_ShellView.destroyWindow();
}

// On the bare server a client of its own redirects every map to itself,
// takes the window's first request and ends without mapping it: SDL's own
// map waits for the server's word without end, so showing would hang.
TEST(SdlViewUnderXInside, AWindowManagerThatEndsAtTheMapRequestLeavesNoHang) {
    if (Mode() == nullptr) GTEST_SKIP() << "runs inside Xvfb, started by SdlViewUnderX";
    if (std::string(Mode()) != "bare") GTEST_SKIP() << "another window manager runs";
    void* lib = dlopen("libX11.so.6", RTLD_LAZY);
    ASSERT_NE(lib, nullptr);
    const auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(lib, "XOpenDisplay"));
    const auto rootOf = reinterpret_cast<Window (*)(Display*)>(dlsym(lib, "XDefaultRootWindow"));
    const auto select = reinterpret_cast<int (*)(Display*, Window, long)>(dlsym(lib, "XSelectInput"));
    const auto sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(lib, "XSync"));
    const auto pending = reinterpret_cast<int (*)(Display*)>(dlsym(lib, "XPending"));
    const auto next = reinterpret_cast<int (*)(Display*, XEvent*)>(dlsym(lib, "XNextEvent"));
    const auto close = reinterpret_cast<int (*)(Display*)>(dlsym(lib, "XCloseDisplay"));
    ASSERT_TRUE(open && rootOf && select && sync && pending && next && close);
    Display* manager = open(nullptr);
    ASSERT_NE(manager, nullptr);
    select(manager, rootOf(manager), SubstructureRedirectMask);
    sync(manager, False);
    std::atomic<bool> requested{false};
    std::thread ends([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!requested && std::chrono::steady_clock::now() < until) {
            XEvent e;
            if (pending(manager) > 0 && next(manager, &e) == 0 && e.type == MapRequest) requested = true;
            if (!requested) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        close(manager);
    });
    ShellSDL_Install();
    ASSERT_TRUE(g_ShellView.createWindow(800, 450));
    const auto start = std::chrono::steady_clock::now();
    g_ShellView.show();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ends.join();
    EXPECT_TRUE(requested) << "the stand-in window manager never saw the map request";
    EXPECT_LT(took, 4.0);
    Settle(200);
    EXPECT_NE(SDL_GetWindowFlags(static_cast<SDL_Window*>(ShellSDL_Window())) & SDL_WINDOW_SHOWN, 0u);
    int32_t w = 0, h = 0;
    EXPECT_TRUE(ShellX11_WindowSize(ShellSDL_Window(), &w, &h));
    EXPECT_EQ(w, 800);
    g_ShellView.destroyWindow();
}

TEST(SdlViewUnderX, BareServerAndWindowManager) {
    if (!HaveProgram("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(n, 0);
    for (const std::string mode : {"bare", "openbox"}) {
        if (mode == "openbox" && !HaveProgram("openbox")) {
            std::printf("openbox is not installed (scripts/install-deps): the managed case is not run\n");
            continue;
        }
        const std::string wm = mode == "openbox" ? test_support::OpenboxFirst() : "";
        // -noreset: the bare server's only client is this program, whose
        // tests each close the display and open it again; a server that
        // resets once its last client has gone refuses a connection made
        // while it resets ("x11 not available" on a loaded machine).
        // A program that hangs ends after five minutes (and fails the test).
        const std::string cmd = "ZIVUZO_SDL_VIEW_UNDER_X=" + mode +
                                " SDL_VIDEODRIVER=x11 timeout -k 10 300 xvfb-run -n " + test_support::XvfbServerNumber() +
                                " -s '-screen 0 1024x768x24 -noreset' sh -c '" + wm +
                                "exec \"$0\" --gtest_filter=SdlViewUnderXInside.*' " + self + " 2>&1";
        platform_test::ExpectRunInsidePasses(cmd, mode);
    }
}

}  // namespace
