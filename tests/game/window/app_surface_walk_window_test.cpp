// The real program under Xvfb, the room drawn straight into the window and
// the application surface copied (ZIVUZO_APP_SURFACE_COPY=1): the same walk
// played both ways gives the same window in every frame, by the runner's
// frame hashes (ZIVUZO_FRAME_HASHES). The walk is an input replay from the
// title's first step (its seed set there): the title, slot 1 clicked into
// the hub, and there the store, the statistics, the settings or a planet clicked (on a
// planet the hero then walks right). Every frame from the title's first to
// the replay's last is compared.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/base64.h"
#include "xvfb_session.h"

namespace app_surface_walk_window_test {

namespace {

namespace fs = std::filesystem;

// The game's rooms by their place in its room order.
constexpr int kTitle = 1, kHub = 2, kPlanet1 = 3, kStore = 8, kSettings = 9, kStatistics = 10;
constexpr int kWindowW = 1280, kWindowH = 720;  // the program's own window
constexpr int kRight = 39;

struct Leg {
    const char* name;
    int titleFrames;     // frames on the title before slot 1 is clicked
    double hubX, hubY;   // where the hub is clicked, as fractions of the window
    int room;            // the room that leads to
    int roomFrames;      // frames played there
    bool walk;           // the hero walks right meanwhile
};

// The hub's buttons: the sun (the statistics, placed at 500), the settings plate (its
// middle, some pixels right of and below its place), the planets (as the
// planet routes click them). The hub places them at fractions of 640 x 480.
const Leg kLegs[] = {
    {"statistics", 1200, 500.0 / 640, 370.0 / 480, kStatistics, 300, false},
    {"store", 240, 210.0 / kWindowW, 538.0 / kWindowH, kStore, 300, false},
    {"settings", 240, 400.0 / 640 + 190.0 / kWindowW, 10.0 / 480 + 28.0 / kWindowH, kSettings, 300, false},
    {"planet_1", 240, 0.0703125, 0.583333, kPlanet1, 420, true},
    {"planet_2", 240, 0.25, 0.333333, kPlanet1 + 1, 420, true},
    {"planet_3", 240, 0.429688, 0.583333, kPlanet1 + 2, 420, true},
    {"planet_4", 240, 0.609375, 0.333333, kPlanet1 + 3, 420, true},
    {"planet_5", 240, 0.789062, 0.583333, kPlanet1 + 4, 420, true},
};

constexpr int kToHub = 150;  // frames from the slot's click to the hub's

// A click as the route starts click: the pointer moves, rests, moves a pixel,
// rests, and the left button goes down and up.
void Click(std::ostream& out, int frame, double fx, double fy) {
    const int x = static_cast<int>(fx * kWindowW), y = static_cast<int>(fy * kWindowH);
    out << frame << " mouse " << x << " " << y << "\n"
        << frame + 10 << " mouse " << x + 1 << " " << y + 1 << "\n"
        << frame + 20 << " press 1\n"
        << frame + 26 << " release 1\n";
}

// The replay of a leg; its last frame in `end`.
std::string Replay(const Leg& leg, int* end) {
    std::ostringstream out;
    out << "zivuzo-replay 1\nseed 12345\n";
    const int hub = leg.titleFrames + kToHub;
    Click(out, leg.titleFrames, 0.3625, 0.766667);
    Click(out, hub, leg.hubX, leg.hubY);
    *end = hub + 30 + leg.roomFrames;
    if (leg.walk) out << hub + 60 << " " << kRight << "\n";
    out << *end << "\n";
    return out.str();
}

void WriteSave(const fs::path& file, const std::string& ini) {
    std::string text(4 * ((ini.size() + 2) / 3) + 1, '\0');
    Base64_Encode(ini.data(), static_cast<int32_t>(ini.size()), text.data());
    std::ofstream(file, std::ios::binary) << text.c_str();
}

struct Frame {
    int room = -1;
    std::string hash;
};

// The frames from the title's first on, at most `count` of them.
std::vector<Frame> TitleOn(const fs::path& hashes, int count) {
    std::vector<Frame> frames;
    std::ifstream in(hashes);
    bool title = false;
    for (std::string n, room, hash; in >> n >> room >> hash && static_cast<int>(frames.size()) < count;) {
        const int r = std::atoi(room.c_str());
        title = title || r == kTitle;
        if (title) frames.push_back({r, hash});
    }
    return frames;
}

class AppSurfaceWalkWindowTest : public game_window_test::XvfbSession,
                                 public ::testing::WithParamInterface<Leg> {
protected:
    // The leg played once; the frames from the title's first to the
    // replay's last (empty on a failure, which has been reported).
    std::vector<Frame> Play(const Leg& leg, bool copy) {
        const std::string name = std::string(leg.name) + (copy ? "_copy" : "_window");
        const fs::path hashes = dir / (name + ".hashes"), progress = dir / (name + ".progress"),
                       replay = dir / (name + ".replay");
        // One save folder, made afresh: the statistics show its path.
        const fs::path saves = dir / "saves";
        fs::remove_all(saves);
        fs::create_directories(saves);
        WriteSave(saves / "Voidtrekker_Temp", "[Info]\r\nlang=\"0\"\r\nlast_save=\"1\"\r\n");
        // Slot 1 with every tool: every planet open, no instructions.
        std::string slot = "[options]\r\nfullscreen=\"0\"\r\n[tools]\r\ntotal=\"20\"\r\n";
        for (int t = 0; t < 20; ++t) slot += std::to_string(t) + "=\"1\"\r\n";
        WriteSave(saves / "Voidtrekker_Save_1", slot);
        int end = 0;
        std::ofstream(replay) << Replay(leg, &end);
        ::setenv("ZIVUZO_SAVE_FOLDER", saves.c_str(), 1);
        ::setenv("ZIVUZO_INPUT_REPLAY", replay.c_str(), 1);
        ::setenv("ZIVUZO_INPUT_REPLAY_ROOM", "rm_title", 1);
        ::setenv("ZIVUZO_INPUT_REPLAY_DONE", progress.c_str(), 1);
        ::setenv("ZIVUZO_FRAME_HASHES", hashes.c_str(), 1);
        ::setenv("ZIVUZO_APP_SURFACE_COPY", copy ? "1" : "0", 1);
        Launch({ZIVUZO_EXECUTABLE, "-game", ZIVUZO_GAME_FILE});
        for (const char* v : {"ZIVUZO_SAVE_FOLDER", "ZIVUZO_INPUT_REPLAY", "ZIVUZO_INPUT_REPLAY_ROOM",
                              "ZIVUZO_INPUT_REPLAY_DONE", "ZIVUZO_FRAME_HASHES", "ZIVUZO_APP_SURFACE_COPY"})
            ::unsetenv(v);
        if (pid <= 0) {
            ADD_FAILURE() << "xvfb-run did not start";
            return {};
        }
        // No fixed time for the whole walk: it is given up only when no step
        // has passed for three minutes.
        game_window_test::StallWatch watch(std::chrono::seconds(180 * ZIVUZO_WAIT_SCALE));
        std::string word;
        while (!Exited()) {
            std::ifstream in(progress);
            int steps = -1;
            in >> word >> steps;
            if (word == "done" || watch.Stalled(steps)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // The last frames' lines are written as those frames end, after the
        // replay has counted them: a moment for them.
        std::vector<Frame> frames;
        for (int wait = 0; wait < 100; ++wait) {
            frames = TitleOn(hashes, end);
            if (static_cast<int>(frames.size()) >= end || word != "done") break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        Stop();
        frames = TitleOn(hashes, end);  // read again whole, the program ended
        if (word != "done") {
            ADD_FAILURE() << name << ": the replay did not finish\n" << Log();
            return {};
        }
        if (static_cast<int>(frames.size()) < end) ADD_FAILURE() << name << ": " << frames.size() << " frames of " << end;
        return frames;
    }
};

TEST_P(AppSurfaceWalkWindowTest, EveryFrameTheSameDrawnIntoTheWindowOrCopied) {
    if (IsSkipped()) return;
    const Leg& leg = GetParam();
    const std::vector<Frame> copied = Play(leg, true);
    const std::vector<Frame> direct = Play(leg, false);
    ASSERT_FALSE(copied.empty());
    ASSERT_EQ(direct.size(), copied.size());
    // The walk went where it should, the same way both times.
    int inRoom = 0, inHub = 0;
    std::set<std::string> titleSeen, roomSeen;
    for (const Frame& f : copied) {
        inRoom += f.room == leg.room;
        inHub += f.room == kHub;
        if (f.room == kTitle) titleSeen.insert(f.hash);
        if (f.room == leg.room) roomSeen.insert(f.hash);
    }
    EXPECT_GT(inHub, 30);
    EXPECT_GT(inRoom, leg.roomFrames - 30) << "room " << leg.room << " not reached";
    // The pictures move: the title's asteroids, the walking hero.
    EXPECT_GT(titleSeen.size(), static_cast<size_t>(leg.titleFrames / 4));
    if (leg.walk) {
        EXPECT_GT(roomSeen.size(), static_cast<size_t>(leg.roomFrames / 4));
    }
    int differing = 0;
    for (size_t i = 0; i < copied.size(); ++i) {
        EXPECT_EQ(direct[i].room, copied[i].room) << "frame " << i;
        if (direct[i].hash != copied[i].hash && ++differing <= 10)
            ADD_FAILURE() << "frame " << i << " (room " << copied[i].room << ") differs";
    }
    EXPECT_EQ(differing, 0) << "of " << copied.size() << " frames";
    std::printf("%s: %zu frames compared (%d in the room, %d in the hub); %zu pictures on the title, %zu in the room\n",
                leg.name, copied.size(), inRoom, inHub, titleSeen.size(), roomSeen.size());
}

INSTANTIATE_TEST_SUITE_P(Walk, AppSurfaceWalkWindowTest, ::testing::ValuesIn(kLegs),
                         [](const ::testing::TestParamInfo<Leg>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace app_surface_walk_window_test
