// The menu cursor through a change of the window's size (a full-screen
// switch) on the real settings page: the controllers' layout pass puts it at the new
// GUI's centre for keys and pads to start from, but while the mouse drives it
// the arrow stays on the pointer in every frame: never drawn at the centre
// for a frame before it leaps back.
#include <gtest/gtest.h>

#include <string>

#include "game/indices.h"
#include "game_host.h"
#include "route_setup.h"

namespace cursor_layout_test {

namespace {

using game_test::GameHost;

constexpr int kCursorPicture = 13;

TEST(CursorLayoutTest, TheMouseArrowStaysOnThePointerThroughAWindowSizeChange) {
    GameHost host;
    GameHost::Options o;
    o.width = 1366;
    o.height = 768;
    ASSERT_TRUE(host.Start(o));
    // The title with its language chosen and slot 1 saved, faded in.
    game_test::PlanetEntry entry;
    entry.width = 1366;
    entry.height = 768;
    std::string error;
    ASSERT_TRUE(game_test::TitleWithSaves(host, entry, &error)) << error;
    host.Step(150);
    ASSERT_EQ(host.Room(), game_idx::rm_title);
    // The settings page, where the Fullscreen button is.
    host.GotoRoom(game_idx::rm_settings);
    host.Step(30);
    ASSERT_EQ(host.Room(), game_idx::rm_settings);
    CInstance* cursor = host.Instances(game_idx::obj_mouse).front();
    host.MouseMove(0, 301, 203);
    host.Step(3);
    ASSERT_EQ(GameHost::Var(cursor, "x"), 301);
    // The window as a full-screen switch leaves it: another size and shape.
    host.SetWindowSize(1920, 1200);
    host.ClearLogs();
    host.Step(4);
    const double w = host.Global("width"), h = host.Global("height");
    ASSERT_NE(h, 768) << "the game laid out for the new window";
    int drawn = 0;
    for (const game_test::DrawCall& d : host.DrawLog()) {
        if (d.object != game_idx::obj_mouse || d.sprite != kCursorPicture) continue;
        ++drawn;
        EXPECT_FALSE(d.x == w / 2 && d.y == h / 2) << "step " << d.step << ": the arrow at the centre";
        // In the frame of the change the mouse object read the pointer
        // before the GUI took its new size: near it, never far off.
        EXPECT_NEAR(d.x, host.Call("device_mouse_x_to_gui", {0}), 40) << "step " << d.step;
        EXPECT_NEAR(d.y, host.Call("device_mouse_y_to_gui", {0}), 40) << "step " << d.step;
    }
    EXPECT_GE(drawn, 3);
    host.Stop();
}

}  // namespace

}  // namespace cursor_layout_test
