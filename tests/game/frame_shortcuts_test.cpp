// The real game's frames with the frame's shortcuts (room_draw.h,
// g_RoomFrameShortcuts) on and off: the same run of rooms (title, hub,
// store, statistics, settings, planet 1, planet 2) started in a 1280 x 720
// window, played twice, each window read back after a few steps in the room, and
// every pixel of the two runs the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "graphics/pixel_transfer.h"
#include "room/room_draw.h"

namespace frame_shortcuts_test {

namespace {

using game_test::GameHost;
constexpr int kW = 1280, kH = 720;

struct Shot {
    int32_t room = -1;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;  // top row first, RGBA
};

// Two frames of each room, the second after the hero has walked a little on
// a planet; the same inputs in both runs.
std::vector<Shot> PlayRooms(bool shortcuts) {
    g_RoomFrameShortcuts = shortcuts;
    std::vector<Shot> shots;
    GameHost host;
    GameHost::Options o;
    o.width = kW;
    o.height = kH;
    if (!host.Start(o)) return shots;
    auto grab = [&] {
        Shot s;
        s.room = host.Room();
        s.width = host.WindowWidth();
        s.height = host.WindowHeight();
        uint8_t* px = GR_ReadBackbufferPixels(0, 0, s.width, s.height);
        if (px != nullptr) {
            s.pixels.assign(px, px + static_cast<size_t>(s.width) * s.height * 4);
            std::free(px);
        }
        shots.push_back(std::move(s));
    };
    host.Step(30);
    grab();
    for (int32_t room : {game_idx::rm_space, game_idx::rm_store, game_idx::rm_statistics, game_idx::rm_settings,
                         game_idx::rm_planet_1, game_idx::rm_planet_2}) {
        host.GotoRoom(room);
        host.Step(20);
        grab();
        host.KeyDown(39);
        host.Step(15);
        host.KeyUp(39);
        grab();
    }
    host.Stop();
    g_RoomFrameShortcuts = true;
    return shots;
}

TEST(FrameShortcuts, TheRealGameShowsTheSamePixelsWithAndWithout) {
    const std::vector<Shot> quick = PlayRooms(true);
    const std::vector<Shot> plain = PlayRooms(false);
    ASSERT_EQ(quick.size(), 13u);
    ASSERT_EQ(plain.size(), quick.size());
    for (size_t n = 0; n < quick.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(quick[n].room, plain[n].room);
        const int w = quick[n].width;
        ASSERT_GT(w, 0);
        ASSERT_EQ(quick[n].pixels.size(), static_cast<size_t>(w) * quick[n].height * 4);
        ASSERT_EQ(plain[n].pixels.size(), quick[n].pixels.size());
        size_t differ = 0, first = 0;
        for (size_t k = 0; k < quick[n].pixels.size(); ++k)
            if (quick[n].pixels[k] != plain[n].pixels[k] && differ++ == 0) first = k;
        EXPECT_EQ(differ, 0u) << "room " << quick[n].room << ": first byte " << first << " at ("
                              << (first / 4) % w << ", " << (first / 4) / w << ") "
                              << int(quick[n].pixels[first]) << " against " << int(plain[n].pixels[first]);
    }
    // The frames are not all one colour (something was drawn and read).
    size_t distinct = 0;
    for (const Shot& s : quick)
        for (size_t k = 4; k < s.pixels.size(); k += 4 * 997) distinct += s.pixels[k] != s.pixels[0];
    EXPECT_GT(distinct, 100u);
}

}  // namespace

}  // namespace frame_shortcuts_test
