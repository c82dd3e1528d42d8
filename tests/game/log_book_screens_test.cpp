// The open log book's three tabs as they reach a real X screen: run by
// tests/game/window under its own Xvfb (which names the server's frame-buffer
// folder and where to keep the pictures); skipped elsewhere. Each tab's
// screen is read back from Xvfb's frame-buffer file, checked at a few points
// and kept as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "game/indices.h"
#include "game_host.h"
#include "game_script_call.h"
#include "gamepack/texture_pages.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/global_variables.h"
#include "world/variable_access.h"
#include "script/vm/variable_names.h"
#include "window/xwd_image.h"

RValue* lwl_Script_scr_log_book_strings_es(CInstance*, CInstance*, RValue*, int32_t, RValue**);

namespace {

namespace fs = std::filesystem;
using game_test::GameHost;

// The game fills the Xvfb screen (the title asks for full screen).
constexpr int kW = 1600, kH = 1000;

struct Rgb {
    int r, g, b;
};

class LogBookScreens : public ::testing::Test {
protected:
    void SetUp() override {
        const char* fb = std::getenv("ZIVUZO_XVFB_FBDIR");
        const char* out = std::getenv("ZIVUZO_LOG_BOOK_SHOTS");
        if (fb == nullptr || out == nullptr) GTEST_SKIP() << "run by test_game_window under Xvfb";
        fbDir = fb;
        shotDir = out;
        GameHost::Options o;
        o.width = kW;
        o.height = kH;
        o.draw = true;  // read back from the X server's frame buffer
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        host.SetGlobal("is_spanish", 0);
        EnterStats();
    }
    // Into the statistics room (a new book, in the language of the tables).
    // View 0 shows the room one to one on a surface of the game's size
    // (width x height), stretched over the window, as the statistics screen
    // sets them.
    void EnterStats() {
        host.GotoRoom(game_idx::rm_statistics);
        host.Step(1);
        w = host.Global("width");
        h = host.Global("height");
        for (const char* v : {"view_wview", "view_wport"}) SetBuiltIn(v, 0, w);
        for (const char* v : {"view_hview", "view_hport"}) SetBuiltIn(v, 0, h);
        host.Call("surface_resize", {host.Global("application_surface"), w, h});
        // The book sets no alignment; the statistics screen leaves texts
        // aligned left and top.
        host.Call("draw_set_halign", {0});
        host.Call("draw_set_valign", {0});
        host.Step(1);
    }
    static void SetBuiltIn(const char* name, int index, double value) {
        RValue v = RValue_MakeReal(value);
        Variable_SetValue(nullptr, BuiltInVariable_Find(name), static_cast<uint32_t>(index), &v);
    }
    void TearDown() override {
        if (host.Running()) host.Stop();
    }
    static void SetGlobalAt(const char* name, int index, double value) {
        RValue v = RValue_MakeReal(value);
        Variable_SetGlobal(Variable_FindUser(name), static_cast<uint32_t>(index), &v);
    }
    CInstance* Book() const { return host.Instances(game_idx::obj_log_book).front(); }
    // The screen a moment from now (empty while Xvfb's file cannot be read).
    gamepack::RgbaImage Screen() {
        gamepack::RgbaImage im;
        std::string error;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!game_window_test::ReadXwd(fbDir / "Xvfb_screen0", im, error)) im = {};
        return im;
    }
    // The game window's top-left corner on the screen: the first pixel that
    // is not the white root, scanning rows from the top.
    static void WindowOrigin(const gamepack::RgbaImage& im, int* x0, int* y0) {
        *x0 = im.width;
        *y0 = im.height;
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                const uint8_t* p = &im.pixels[(static_cast<size_t>(y) * im.width + x) * 4];
                if (p[0] != 255 || p[1] != 255 || p[2] != 255) {
                    *x0 = std::min(*x0, x);
                    *y0 = std::min(*y0, y);
                }
            }
    }
    static Rgb At(const gamepack::RgbaImage& im, int x, int y) {
        const uint8_t* p = &im.pixels[(static_cast<size_t>(y) * im.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // The window's part of the screen, kept as shotDir/name.png.
    void Keep(const gamepack::RgbaImage& im, int x0, int y0, const std::string& name) {
        gamepack::RgbaImage crop;
        crop.width = std::min(kW, im.width - x0);
        crop.height = std::min(kH, im.height - y0);
        crop.pixels.resize(static_cast<size_t>(crop.width) * crop.height * 4);
        for (int y = 0; y < crop.height; ++y)
            std::copy_n(&im.pixels[(static_cast<size_t>(y + y0) * im.width + x0) * 4], crop.width * 4,
                        &crop.pixels[static_cast<size_t>(y) * crop.width * 4]);
        fs::create_directories(shotDir);
        const gamepack::Bytes png = gamepack::EncodePng(crop);
        std::ofstream(shotDir / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // Opens the book on `tab` and checks the frame's colours on the screen.
    void Shoot(int tab, const std::string& name) {
        GameHost::SetVar(Book(), "tab", tab);
        if (GameHost::Var(Book(), "logb") != 1) {
            GameHost::SetVar(Cursor(), "x", GameHost::Var(Book(), "x") + 8);
            GameHost::SetVar(Cursor(), "y", GameHost::Var(Book(), "y") + 8);
            host.MouseButton(0, 1, true);
            host.Step(1);
            host.MouseButton(0, 1, false);
            host.Step(1);
            ASSERT_EQ(GameHost::Var(Book(), "logb"), 1);
        }
        GameHost::SetVar(Cursor(), "x", 40);
        GameHost::SetVar(Cursor(), "y", kH - 40);
        host.Step(3);
        // The X server shows the frame a little later: read the screen until
        // the book is on it (within a limit), then check it.
        gamepack::RgbaImage im;
        int x0 = 0, y0 = 0;
        Rgb panel{}, page{}, face{}, dim{};
        const double sx = kW / w, sy = kH / h, cx = w / 2;  // game pixels to screen pixels
        const auto near = [](Rgb a, Rgb b) {
            return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24;
        };
        for (int k = 0; k < 50; ++k) {
            im = Screen();
            if (im.width < kW || im.height < kH) continue;
            WindowOrigin(im, &x0, &y0);
            if (x0 + kW > im.width || y0 + kH > im.height) continue;
            const auto at = [&](double gx, double gy) {
                return At(im, x0 + static_cast<int>(gx * sx), y0 + static_cast<int>(gy * sy));
            };
            panel = at(cx - 286, 42);
            page = at(cx - 275, 93);
            face = at(cx + 100 + 60 * tab + 3, 51);
            dim = at(5, h - 5);  // the room, half dimmed
            if (near(panel, {128, 0, 128}) && near(page, {0, 0, 128}) && near(face, {0, 176, 255})) break;
        }
        ASSERT_GE(im.width, kW);
        EXPECT_TRUE(near(panel, {128, 0, 128})) << name << " panel " << panel.r << "," << panel.g << "," << panel.b;
        EXPECT_TRUE(near(page, {0, 0, 128})) << name << " page " << page.r << "," << page.g << "," << page.b;
        EXPECT_TRUE(near(face, {0, 176, 255})) << name << " tab " << face.r << "," << face.g << "," << face.b;
        EXPECT_LT(dim.r + dim.g + dim.b, 3 * 40) << name;
        Keep(im, x0, y0, name);
    }
    CInstance* Cursor() const { return host.Instances(game_idx::obj_mouse).front(); }

    GameHost host;
    fs::path fbDir, shotDir;
    double w = 0, h = 0;
};

TEST_F(LogBookScreens, EachTab) {
    for (int s = 0; s < 38; ++s) SetGlobalAt("species_got", s + 1, s < 9 || s == 17 ? 1 : 0);
    for (int t = 0; t < 20; ++t) SetGlobalAt("gear", t, t == 3 || t == 8 || t == 13 ? 0 : 1);
    Shoot(0, "log_book_species");
    Shoot(1, "log_book_tools");
    Shoot(2, "log_book_planets");
    // Spanish, with its accented letters.
    host.SetGlobal("is_spanish", 1);
    game_script::Run(lwl_Script_scr_log_book_strings_es, {}, Book());
    EnterStats();
    for (int s = 0; s < 38; ++s) SetGlobalAt("species_got", s + 1, s < 4 ? 1 : 0);
    Shoot(0, "log_book_species_es");
}

}  // namespace
