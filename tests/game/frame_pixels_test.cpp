// The renderer's shortcuts keep every pixel: the real game (1280 x 720) is
// played twice the same way, once with the shortcuts off (each drawing as it
// was first written) and once with them on, and frames of each room are read
// back from the window and compared.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "graphics/graphics_backend.h"
#include "graphics/pixel_transfer.h"
#include "graphics/primitives.h"
#include "graphics/surfaces.h"
#include "route_setup.h"

namespace frame_pixels_test {

namespace {

using game_test::GameHost;

constexpr int kRight = 39;

void SetShortcuts(bool on) {
    g_SurfaceFillByClear = on;
    g_FilledRectanglesAsLists = on;
    g_AppSurfaceInWindow = on;
}

// The room drawn straight into the window, or into the application surface
// and copied; the other shortcuts on.
void SetStraightIntoWindow(bool on) {
    SetShortcuts(true);
    g_AppSurfaceInWindow = on;
}

// Slot 1 with every tool: every planet open, no instructions pop-up.
game_test::PlanetEntry Entry(int planet) {
    game_test::PlanetEntry entry;
    entry.planet = planet;
    entry.logDraws = false;
    entry.draw = true;  // the frames' pixels are what it compares
    entry.slotIni = "[tools]\r\ntotal=\"20\"\r\n";
    for (int t = 0; t < 20; ++t) entry.slotIni += std::to_string(t) + "=\"1\"\r\n";
    return entry;
}

uint64_t Fnv(const uint8_t* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// `count` frames of the room the host is in, `gap` steps apart; on a planet
// the hero walks right meanwhile.
void ReadFrames(GameHost& host, bool walk, std::vector<uint64_t>* out, int count = 3, int gap = 20) {
    if (walk) host.KeyDown(kRight);
    for (int k = 0; k < count; ++k) {
        host.Step(gap);
        const int w = host.WindowWidth(), h = host.WindowHeight();
        uint8_t* px = GR_ReadBackbufferPixels(0, 0, w, h);
        ASSERT_NE(px, nullptr);
        out->push_back(Fnv(px, static_cast<size_t>(w) * h * 4));
        std::free(px);
    }
    if (walk) host.KeyUp(kRight);
}

struct Room {
    const char* name;
    int planet;   // 0: a menu room reached from the title
    int room;
};

// Each room's frames; `count` of them `gap` steps apart.
std::vector<uint64_t> PlayRooms(const std::vector<Room>& rooms, bool shortcuts, std::string* error,
                                void (*set)(bool) = SetShortcuts, int count = 3, int gap = 20) {
    set(shortcuts);
    std::vector<uint64_t> frames;
    for (const Room& r : rooms) {
        GameHost host;
        const game_test::PlanetEntry entry = Entry(r.planet > 0 ? r.planet : 1);
        if (r.planet > 0) {
            if (!game_test::EnterPlanetByMenus(host, entry, error)) return {};
            host.Step(30);
        } else {
            GameHost::Options o;
            o.width = entry.width, o.height = entry.height, o.seed = entry.seed, o.logDraws = false;
            o.draw = true;
            // The statistics show the save folder's path: the same one each time.
            if (r.room == game_idx::rm_statistics) {
                o.saveRoot = std::filesystem::path(testing::TempDir()) / "frame_pixels_saves";
                std::filesystem::remove_all(o.saveRoot);
            }
            if (!host.Start(o) || !game_test::TitleWithSaves(host, entry, error)) return {};
            if (r.room != game_idx::rm_title) host.GotoRoom(r.room);
            host.Step(60);
        }
        if (host.Room() != r.room) {
            *error = std::string(r.name) + " not reached";
            return {};
        }
        const int32_t standIns = g_GraphicsBackEnd.windowStandIns;
        const int32_t handOvers = g_GraphicsBackEnd.windowHandOvers;
        ReadFrames(host, r.planet > 0, &frames, count, gap);
        // On, the window stands in for the application surface in every
        // room: a planet's view port (a few hundred room units) is scaled up
        // to fill it.
        EXPECT_EQ(g_GraphicsBackEnd.windowStandIns > standIns, shortcuts) << r.name;
        // Nothing in the game needs the surface itself mid-frame.
        EXPECT_EQ(g_GraphicsBackEnd.windowHandOvers, handOvers) << r.name;
        host.Stop();
    }
    SetShortcuts(true);
    return frames;
}

// The rooms of the game's walk (the store left out, as above).
std::vector<Room> WalkRooms() {
    return {{"title", 0, game_idx::rm_title},          {"hub", 0, game_idx::rm_space},
            {"statistics", 0, game_idx::rm_statistics}, {"settings", 0, game_idx::rm_settings},
            {"planet_1", 1, game_idx::rm_planet_1},    {"planet_2", 2, game_idx::rm_planet_2},
            {"planet_3", 3, game_idx::rm_planet_3},    {"planet_4", 4, game_idx::rm_planet_4},
            {"planet_5", 5, game_idx::rm_planet_5}};
}

// Every frame of two seconds of each room (on a planet the hero walking) is
// the same, by its hash, drawn straight into the window or into the
// application surface and copied.
TEST(FramePixels, EveryFrameOfEachRoomTheSameDrawnIntoTheWindowOrCopied) {
    constexpr int kFrames = 120;
    const std::vector<Room> rooms = WalkRooms();
    std::string error;
    const std::vector<uint64_t> copied = PlayRooms(rooms, false, &error, SetStraightIntoWindow, kFrames, 1);
    ASSERT_FALSE(copied.empty()) << error;
    const std::vector<uint64_t> direct = PlayRooms(rooms, true, &error, SetStraightIntoWindow, kFrames, 1);
    ASSERT_EQ(direct.size(), copied.size()) << error;
    int differing = 0;
    for (size_t i = 0; i < copied.size(); ++i)
        if (direct[i] != copied[i] && ++differing <= 10)
            ADD_FAILURE() << rooms[i / kFrames].name << ", frame " << i % kFrames;
    EXPECT_EQ(differing, 0);
}

TEST(FramePixels, EachRoomTheSameWithTheShortcutsOffAndOn) {
    const std::vector<Room> rooms = {
        // The store is left out: two plays of it alike do not give the same
        // frames even with the shortcuts off.
        {"title", 0, game_idx::rm_title},          {"hub", 0, game_idx::rm_space},
        {"statistics", 0, game_idx::rm_statistics},
        {"settings", 0, game_idx::rm_settings},    {"planet_1", 1, game_idx::rm_planet_1},
        {"planet_2", 2, game_idx::rm_planet_2},    {"planet_3", 3, game_idx::rm_planet_3},
        {"planet_4", 4, game_idx::rm_planet_4},    {"planet_5", 5, game_idx::rm_planet_5},
    };
    std::string error;
    const std::vector<uint64_t> before = PlayRooms(rooms, false, &error);
    ASSERT_FALSE(before.empty()) << error;
    const std::vector<uint64_t> after = PlayRooms(rooms, true, &error);
    ASSERT_EQ(after.size(), before.size()) << error;
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << rooms[i / 3].name << ", frame " << i % 3;
}

}  // namespace

}  // namespace frame_pixels_test
