// The first frame after the splash asks for full screen (a stored choice)
// under a window manager that carries the request out late or in steps: a
// stand-in window manager of the test's own (a thread with its own X
// connection) manages the window and answers the full-screen request after
// 0.2, 1, 3 or 6 s, or in two steps (first another size, or the screen's
// size at the old corner; then the whole screen). That frame is never shown,
// and the next frame is drawn for the whole screen once the window has taken
// all of it, however late. A window manager that takes the request and ends
// is a plain refusal: the wait ends at once and the frame is drawn for the
// window as it stands. Under openbox the same holds. With no window manager
// at all, a full-screen switch asks nothing of the window.
// The outer test starts this program again inside xvfb-run (1024 x 768).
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
#include <type_traits>

#include "inside_xvfb.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/sdl/sdl_x11_window.h"
#include "platform/shell.h"
#include "support/xvfb_server.h"

// Last: Xlib defines None, Bool and Status as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace sdl_view_late_wm_test {

using Clock = std::chrono::steady_clock;
constexpr int kScreenW = 1024, kScreenH = 768;

const char* Mode() { return std::getenv("ZIVUZO_SDL_VIEW_LATE_WM"); }

// How the stand-in carries out a request to enter full screen.
enum class Steps {
    kWhole,        // the screen's place in one configure
    kOtherSize,    // first a size between the window's and the screen's, then the screen's place
    kSizeFirst,    // first the screen's size at the window's corner, then the corner
    kEndsInstead,  // never: it ends with the request open
};

struct Case {
    const char* name;
    double delay;  // seconds from the request to the first step
    Steps steps;
};

// Xlib's entry points, from the Xlib SDL's X11 driver loads (no link to it).
struct Xlib {
    Display* (*open)(const char*) = nullptr;
    int (*close)(Display*) = nullptr;
    Window (*root)(Display*) = nullptr;
    int (*select)(Display*, Window, long) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    int (*pending)(Display*) = nullptr;
    int (*next)(Display*, XEvent*) = nullptr;
    int (*map)(Display*, Window) = nullptr;
    int (*configure)(Display*, Window, unsigned int, XWindowChanges*) = nullptr;
    int (*moveResize)(Display*, Window, int, int, unsigned int, unsigned int) = nullptr;
    Atom (*intern)(Display*, const char*, Bool) = nullptr;
    int (*change)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int) = nullptr;
    Window (*simple)(Display*, Window, int, int, unsigned int, unsigned int, unsigned int, unsigned long,
                     unsigned long) = nullptr;
    int (*own)(Display*, Atom, Window, Time) = nullptr;
    XErrorHandler (*onError)(XErrorHandler) = nullptr;

    bool Load() {
        void* lib = dlopen("libX11.so.6", RTLD_LAZY);
        if (lib == nullptr) return false;
        const auto find = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        return find(open, "XOpenDisplay") && find(close, "XCloseDisplay") && find(root, "XDefaultRootWindow") &&
               find(select, "XSelectInput") && find(sync, "XSync") && find(pending, "XPending") &&
               find(next, "XNextEvent") && find(map, "XMapWindow") && find(configure, "XConfigureWindow") &&
               find(moveResize, "XMoveResizeWindow") && find(intern, "XInternAtom") &&
               find(change, "XChangeProperty") && find(simple, "XCreateSimpleWindow") &&
               find(own, "XSetSelectionOwner") && find(onError, "XSetErrorHandler");
    }
};

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// A window manager of the test's own: it maps and configures windows as they
// ask, names full screen among what it supports, holds the screen's manager
// selection, and carries a full-screen request out as the case says.
class StandInWindowManager {
public:
    bool Start(const Case& c) {
        if (!x_.Load()) return false;
        c_ = c;
        d_ = x_.open(nullptr);
        if (d_ == nullptr) return false;
        previous_ = x_.onError(IgnoreError);  // a window that went while its step waited
        const Window root = x_.root(d_);
        x_.select(d_, root, SubstructureRedirectMask | SubstructureNotifyMask);
        check_ = x_.simple(d_, root, -10, -10, 1, 1, 0, 0, 0);
        state_ = x_.intern(d_, "_NET_WM_STATE", False);
        full_ = x_.intern(d_, "_NET_WM_STATE_FULLSCREEN", False);
        const Atom supported[2] = {state_, full_};
        x_.change(d_, root, x_.intern(d_, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(supported), 2);
        const Atom checkAtom = x_.intern(d_, "_NET_SUPPORTING_WM_CHECK", False);
        for (const Window w : {root, check_})
            x_.change(d_, w, checkAtom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check_),
                      1);
        x_.own(d_, x_.intern(d_, "WM_S0", False), check_, CurrentTime);
        x_.sync(d_, False);
        thread_ = std::thread([this] { Run(); });
        return true;
    }
    // Ends it (its connection closes: its selection has no owner any more).
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (d_ != nullptr) x_.onError(previous_);
        d_ = nullptr;
    }
    ~StandInWindowManager() { Stop(); }
    bool Requested() const { return requested_; }

private:
    void Run() {
        Clock::time_point due{};
        int step = 0;  // steps of the request carried out
        Window target = 0;
        bool open = true;
        while (!stop_ && open) {
            while (x_.pending(d_) > 0) {
                XEvent e;
                x_.next(d_, &e);
                if (e.type == MapRequest) {
                    x_.map(d_, e.xmaprequest.window);
                } else if (e.type == ConfigureRequest) {
                    const XConfigureRequestEvent& r = e.xconfigurerequest;
                    XWindowChanges ch{};
                    ch.x = r.x, ch.y = r.y, ch.width = r.width, ch.height = r.height;
                    ch.border_width = r.border_width, ch.sibling = r.above, ch.stack_mode = r.detail;
                    x_.configure(d_, r.window, static_cast<unsigned>(r.value_mask), &ch);
                } else if (e.type == ClientMessage && e.xclient.message_type == state_ &&
                           (static_cast<Atom>(e.xclient.data.l[1]) == full_ ||
                            static_cast<Atom>(e.xclient.data.l[2]) == full_) &&
                           e.xclient.data.l[0] != 0 && target == 0) {
                    requested_ = true;
                    target = e.xclient.window;
                    due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(c_.delay));
                }
            }
            if (target != 0 && step < 2 && Clock::now() >= due) {
                if (c_.steps == Steps::kEndsInstead) {
                    open = false;
                    break;
                }
                const bool last = step == 1 || c_.steps == Steps::kWhole;
                if (last) {
                    x_.moveResize(d_, target, 0, 0, kScreenW, kScreenH);
                    x_.change(d_, target, state_, XA_ATOM, 32, PropModeReplace,
                              reinterpret_cast<const unsigned char*>(&full_), 1);
                    step = 2;
                } else {
                    // The first of two steps; the second follows a second later.
                    if (c_.steps == Steps::kOtherSize) {
                        x_.moveResize(d_, target, 10, 10, kScreenW - 100, kScreenH - 100);
                    } else {
                        XWindowChanges ch{};
                        ch.width = kScreenW, ch.height = kScreenH;
                        x_.configure(d_, target, CWWidth | CWHeight, &ch);
                    }
                    step = 1;
                    due = Clock::now() + std::chrono::seconds(1);
                }
                x_.sync(d_, False);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        x_.close(d_);
    }

    Xlib x_;
    Case c_{};
    Display* d_ = nullptr;
    XErrorHandler previous_ = nullptr;
    Window check_ = 0;
    Atom state_ = 0, full_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false}, requested_{false};
};

// Pumps the view's events for a while: the server and a window manager act.
void Settle(int ms) {
    for (int t = 0; t < ms; t += 20) {
        g_ShellView.pumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void Place(int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
    *x = *y = *w = *h = -1;
    ShellX11_WindowPlace(ShellSDL_Window(), x, y, w, h);
}

// The splash, then the first room's frame asking for full screen: that frame
// is not shown, and once endRender returns the window has the whole screen
// (or, the request refused, stays as it was); the next frame is drawn for it.
void FirstFrameAsksForFullScreen(const Case& c, bool standIn) {
    SCOPED_TRACE(c.name);
    StandInWindowManager wm;
    if (standIn) {
        ASSERT_TRUE(wm.Start(c));
    }
    ShellSDL_Install();
    ASSERT_TRUE(g_ShellView.createWindow(800, 450));
    g_ShellView.show();
    Settle(300);
    EXPECT_NE(ShellX11_WindowManager(ShellSDL_Window()), 0u) << "the window manager holds its selection";
    g_ShellView.beginRender(true);
    g_ShellView.endRender(false);
    const int32_t shown = ShellSDL_GameFramesShown();
    g_ShellView.beginRender(false);
    g_ShellView.setFullScreen(true);
    const auto start = Clock::now();
    g_ShellView.endRender(true);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(ShellSDL_GameFramesShown(), shown) << "the frame drawn for the window it leaves was shown";
    if (standIn) {
        EXPECT_TRUE(wm.Requested()) << "the stand-in never saw the request";
    }
    const bool refused = c.steps == Steps::kEndsInstead;
    int32_t x = 0, y = 0, w = 0, h = 0;
    Place(&x, &y, &w, &h);
    if (refused) {
        // Well before the bound for a window manager that never answers (30 s).
        EXPECT_LT(took, 15.0) << "the wait went on after the window manager had ended";
        EXPECT_EQ(w, 800);
        EXPECT_EQ(h, 450);
    } else {
        EXPECT_GE(took, c.delay * 0.9);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(w, kScreenW);
        EXPECT_EQ(h, kScreenH);
    }
    g_ShellView.beginRender(false);
    g_ShellView.endRender(true);
    EXPECT_EQ(ShellSDL_GameFramesShown(), shown + 1);
    int32_t ww = 0, wh = 0, dw = 0, dh = 0;
    ASSERT_TRUE(ShellSDL_MeasuredSizes(&ww, &wh, &dw, &dh));
    EXPECT_EQ(dw, refused ? 800 : kScreenW) << "the game's first frame shown was drawn for another size";
    EXPECT_EQ(dh, refused ? 450 : kScreenH);
    g_ShellView.destroyWindow();
    wm.Stop();
}

class LateWindowManagerInside : public ::testing::TestWithParam<Case> {};

TEST_P(LateWindowManagerInside, TheFirstFrameWaitsForTheWholeScreen) {
    if (Mode() == nullptr || std::string(Mode()) != "standin")
        GTEST_SKIP() << "runs inside Xvfb, started by SdlViewUnderLateWindowManager";
    FirstFrameAsksForFullScreen(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(
    StandIns, LateWindowManagerInside,
    ::testing::Values(Case{"late_0_2s", 0.2, Steps::kWhole}, Case{"late_1s", 1.0, Steps::kWhole},
                      Case{"late_3s", 3.0, Steps::kWhole}, Case{"late_6s", 6.0, Steps::kWhole},
                      Case{"another_size_first", 0.2, Steps::kOtherSize},
                      Case{"size_before_corner", 0.2, Steps::kSizeFirst},
                      Case{"ends_at_the_request", 0.5, Steps::kEndsInstead}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(LateWindowManagerInsideOpenbox, TheFirstFrameWaitsForTheWholeScreen) {
    if (Mode() == nullptr || std::string(Mode()) != "openbox")
        GTEST_SKIP() << "runs inside Xvfb under openbox, started by SdlViewUnderLateWindowManager";
    FirstFrameAsksForFullScreen(Case{"openbox", 0.0, Steps::kWhole}, false);
}

// No window manager: a full-screen switch is held by the view alone, SDL's
// window left as it is (SDL's switch would wait a tenth of a second, each
// way, for a change no one makes). The game reads full screen; the window
// keeps its size; a size asked for meanwhile is carried out on the way back.
TEST(LateWindowManagerInsideBare, FullScreenWithoutAWindowManagerAsksNothingOfTheWindow) {
    if (Mode() == nullptr || std::string(Mode()) != "bare")
        GTEST_SKIP() << "runs inside Xvfb, started by SdlViewUnderLateWindowManager";
    ShellSDL_Install();
    ASSERT_TRUE(g_ShellView.createWindow(800, 450));
    g_ShellView.show();
    Settle(300);
    auto* window = static_cast<SDL_Window*>(ShellSDL_Window());
    g_ShellView.beginRender(false);
    g_ShellView.setFullScreen(true);
    g_ShellView.endRender(true);
    EXPECT_TRUE(g_ShellView.isFullScreen());
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u) << "SDL was asked to switch";
    g_ShellView.setContentSize(640, 360);
    int32_t x = 0, y = 0, w = 0, h = 0;
    Place(&x, &y, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 450);
    g_ShellView.setFullScreen(false);
    EXPECT_FALSE(g_ShellView.isFullScreen());
    Settle(100);
    Place(&x, &y, &w, &h);
    EXPECT_EQ(w, 640) << "the size asked for in full screen, on the way back";
    EXPECT_EQ(h, 360);
    g_ShellView.destroyWindow();
}

bool HaveProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(SdlViewUnderLateWindowManager, StandInsAndOpenbox) {
    if (!HaveProgram("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(n, 0);
    for (const std::string mode : {"bare", "standin", "openbox"}) {
        if (mode == "openbox" && !HaveProgram("openbox")) {
            std::printf("openbox is not installed (scripts/install-deps): the openbox case is not run\n");
            continue;
        }
        const std::string wm = mode == "openbox" ? test_support::OpenboxFirst() : "";
        const std::string filter = mode == "openbox" ? "LateWindowManagerInsideOpenbox.*"
                                   : mode == "bare"  ? "LateWindowManagerInsideBare.*"
                                                     : "StandIns/LateWindowManagerInside.*";
        // -noreset: each case closes the display and opens it again. A
        // program that hangs ends after five minutes (and fails the test).
        const std::string cmd = "ZIVUZO_SDL_VIEW_LATE_WM=" + mode + " SDL_VIDEODRIVER=x11 timeout -k 10 300 xvfb-run -n " +
                                test_support::XvfbServerNumber() + " -s '-screen 0 " + std::to_string(kScreenW) + "x" +
                                std::to_string(kScreenH) + "x24 -noreset' sh -c '" + wm +
                                "exec \"$0\" --gtest_filter=" + filter + "' " + self + " 2>&1";
        platform_test::ExpectRunInsidePasses(cmd, mode);
    }
}

}  // namespace sdl_view_late_wm_test
