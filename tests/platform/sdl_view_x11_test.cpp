// The SDL view on a real X server (Xvfb, 1024 x 768): the window's size is
// what the server reports, and a full-screen switch leaves the pointer where
// it is on the screen.
// - A bare server (no window manager) never carries a full-screen request
//   out: the window keeps its 800 x 450, and so do the view's measured size
//   and content size, though SDL answers the screen's size.
// - Under openbox the request is carried out (1024 x 768), and switching on
//   and off moves the pointer nowhere (SDL would keep it at its place
//   relative to the window's corner).
// The outer test starts this program again inside xvfb-run, once for each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/sdl/sdl_shell.h"
#include "platform/sdl/sdl_x11_window.h"
#include "platform/shell.h"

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

TEST(SdlViewUnderXInside, SizeFromTheServerAndPointerKept) {
    if (Mode() == nullptr) GTEST_SKIP() << "runs inside Xvfb, started by SdlViewUnderX";
    const bool managed = std::string(Mode()) == "openbox";
    ShellSDL_Install();
    ASSERT_TRUE(g_ShellView.createWindow(800, 450));
    g_ShellView.show();
    Settle(800);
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
        const std::string wm = mode == "openbox" ? "openbox --sm-disable >/dev/null 2>&1 & sleep 1; " : "";
        const std::string cmd = "ZIVUZO_SDL_VIEW_UNDER_X=" + mode +
                                " SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1024x768x24' sh -c '" + wm +
                                "exec \"$0\" --gtest_filter=SdlViewUnderXInside.*' " + self + " 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[512];
        while (std::fgets(buf, sizeof(buf), p) != nullptr) out += buf;
        const int status = ::pclose(p);
        EXPECT_EQ(status, 0) << mode << "\n" << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << mode << "\n" << out;
    }
}

}  // namespace
