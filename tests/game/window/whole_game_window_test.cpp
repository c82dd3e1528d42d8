// The whole game in the real program under Xvfb: the in-process whole-game
// run (tests/game/whole_game_test.cpp, English) journals every key, pointer
// move, click and seed of its steps and writes them as one replay from the
// program's first step; `zivuzo` starts on an empty save folder with that
// replay armed and plays it through every room: the language box, slot 1,
// the story, each planet's route, the store and the log book. A screenshot
// is kept at each room change (screenshots/whole_game_NN_room_R.png, not
// golden images); the run's last click, on the title's Quit button, ends
// the program, and slot 1 then holds what the in-process run left.
// The Xvfb screen is the offscreen driver's 1024 x 768 with openbox on it,
// so the full-screen window of a first run is carried out, has the
// in-process run's size and its clicks land on the same pixels (without a
// window manager the window keeps its windowed size and the game is laid
// out for that).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>

#include "route_replay.h"

namespace whole_game_window_test {

namespace {

namespace fs = std::filesystem;

class WholeGameWindow : public game_window_test::XvfbSession {
protected:
    // The first room change where the program (its "Input replay: step N in
    // room R" lines) parts from the in-process run (the rooms file beside
    // the replay); empty when they agree.
    std::string FirstRoomDifference(const fs::path& roomsFile) {
        std::vector<std::pair<long, int>> recorded, played;
        {
            std::ifstream in(roomsFile);
            long step = 0;
            int r = 0;
            while (in >> step >> r) recorded.emplace_back(step, r);
        }
        std::istringstream log(Log());
        for (std::string line; std::getline(log, line);) {
            long step = 0;
            int r = 0;
            if (std::sscanf(line.c_str(), "Input replay: step %ld in room %d", &step, &r) == 2) played.emplace_back(step, r);
        }
        for (size_t i = 1; i < recorded.size() || i < played.size(); ++i) {
            const auto text = [](const std::vector<std::pair<long, int>>& v, size_t k) {
                return k < v.size() ? "step " + std::to_string(v[k].first) + " room " + std::to_string(v[k].second)
                                    : std::string("nothing");
            };
            if (i >= recorded.size() || i >= played.size() || recorded[i] != played[i])
                return "room change " + std::to_string(i) + ": the in-process run had " + text(recorded, i) +
                       ", the program " + text(played, i);
        }
        return "";
    }
};

TEST_F(WholeGameWindow, TheWholeRunPlaysInTheRealProgram) {
    const fs::path replay = game_test::RouteReplayPath(1).parent_path() / "whole_game.replay";
    if (!route_replay::MakeReplay("Languages/WholeGameTest.*English*", replay, dir / "whole_game_test.log")) return;
    // The replay's last line is its length in steps.
    int steps = 0;
    {
        std::ifstream in(replay);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line.find(' ') == std::string::npos) steps = std::atoi(line.c_str());
    }
    ASSERT_GT(steps, 0);

    const fs::path saves = dir / "data" / "Voidtrekker";
    fs::create_directories(saves);
    ::setenv("ZIVUZO_SAVE_FOLDER", saves.c_str(), 1);
    ::setenv("ZIVUZO_INPUT_REPLAY", replay.c_str(), 1);
    ::unsetenv("ZIVUZO_INPUT_REPLAY_ROOM");
    ::setenv("ZIVUZO_INPUT_REPLAY_DONE", (dir / "replay.progress").c_str(), 1);
    screenW = 1024;
    screenH = 768;
    if (!game_window_test::HaveProgram("openbox")) GTEST_SKIP() << "openbox is not installed (scripts/install-deps)";
    Launch({"sh", "-c",
            test_support::OpenboxFirst() + "exec " + ZIVUZO_EXECUTABLE + " -game " +
                ZIVUZO_GAME_FILE});
    ::unsetenv("ZIVUZO_INPUT_REPLAY");
    ::unsetenv("ZIVUZO_INPUT_REPLAY_DONE");
    ASSERT_GT(pid, 0) << "xvfb-run did not start";

    // A screenshot each time the room of the coming step changes, taken a
    // moment after so the new room has drawn.
    const auto room = [&]() {
        std::ifstream in(dir / "replay.progress");
        std::string word;
        int played = -1, r = -1;
        in >> word >> played >> r;
        return std::make_tuple(word, played, r);
    };
    gamepack::RgbaImage shot;
    int lastRoom = -1, shots = 0;
    // A slow machine runs fewer steps a second: the run is given up only when
    // no step has passed for three minutes (scaled for the sanitized build, as
    // the route replays are), never at a fixed time.
    game_window_test::StallWatch watch(std::chrono::seconds(180 * ZIVUZO_WAIT_SCALE));
    std::string word;
    while (!Exited()) {
        int played = 0, r = -1;
        std::tie(word, played, r) = room();
        if (watch.Stalled(played)) break;
        if (r >= 0 && r != lastRoom) {
            lastRoom = r;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            char name[64];
            std::snprintf(name, sizeof name, "whole_game_%02d_room_%d", shots++, r);
            if (Screen(shot)) Keep(shot, name);
        }
        if (word == "done") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    if (!Exited() && Screen(shot)) Keep(shot, "whole_game_end");
    // The run ends with a click on the title's Quit button: the program ends
    // itself within a few steps of the replay's end (however slowly a loaded
    // machine runs them: the wait goes on while it makes progress).
    for (auto wait = ProgramWait(); !Exited() && wait.Sleep(std::chrono::milliseconds(50));) {
    }
    const int played = std::get<1>(room());
    const std::string parted = FirstRoomDifference(fs::path(replay).replace_extension(".rooms"));
    EXPECT_EQ(parted, "") << "the program's rooms parted from the in-process run's";
    EXPECT_TRUE(Exited()) << "the Quit button did not end the program (" << played << " of " << steps << " steps)\n"
                          << Log();
    ASSERT_GE(played, steps - 40) << "the replay stopped early\n" << Log();
    // Every room was pictured: the title, the story, the hub, five planets, the store, the statistics.
    EXPECT_GE(shots, 10);

    // Slot 1 as the in-process run left it: all twenty tools and 38 species,
    // the job done, ship 1 bought and worn.
    const route_replay::IniKeys slot = route_replay::DecodeSlot(saves / "Voidtrekker_Save_1");
    const auto at = [&](const char* section, const std::string& key) -> std::string {
        const auto s = slot.find(section);
        if (s == slot.end()) return "";
        const auto k = s->second.find(key);
        return k == s->second.end() ? "" : k->second;
    };
    EXPECT_EQ(at("tools", "total"), "20");
    EXPECT_EQ(at("species", "total"), "38");
    for (int flag = 1; flag <= 38; ++flag) EXPECT_EQ(at("species", std::to_string(flag)), "1") << "species flag " << flag;
    EXPECT_EQ(at("species", "JobDone"), "1");
    EXPECT_EQ(at("store", "ship1"), "2");
    const route_replay::IniKeys settings = route_replay::DecodeSlot(saves / "Voidtrekker_Temp");
    EXPECT_EQ(settings.count("Info") ? settings.at("Info").at("lang") : "", "0");
}

}  // namespace

}  // namespace whole_game_window_test
