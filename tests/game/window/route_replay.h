// A planet's route in the real program under Xvfb. The in-process route test
// (tests/game/planet_K_route_test.cpp) plays the route through the test host
// and writes the keys of each step as a replay (route_setup.h's
// RouteReplayPath); this fixture has that test run first (MakeReplay),
// starts `zivuzo` with the replay armed for the planet's room
// (ZIVUZO_INPUT_REPLAY, _ROOM, _DONE), clicks slot 1 on the title and the
// planet in the hub with xdotool at the places the in-process start clicks,
// waits while the program plays the keys step by step, keeps screenshots at
// the steps asked for and answers slot 1's file afterwards. A planet's test:
//
//   class Planet1Window : public route_replay::RouteWindowTest {};
//   TEST_F(Planet1Window, RouteCollectsTheTools) {
//       route_replay::RouteWindow w;
//       w.entry.planet = 1;
//       w.routeTest = "Planet1Route.*";
//       w.shots = {{300, "planet_1_start"}, {1200, "planet_1_cave"}};
//       const route_replay::IniKeys slot = Play(w);
//       EXPECT_EQ(slot["tools"]["0"], "1");
//   }
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "game/route_setup.h"
#include "xvfb_session.h"

namespace route_replay {

namespace fs = std::filesystem;
using game_window_test::Box;
using game_window_test::NotWhite;

using IniKeys = std::map<std::string, std::map<std::string, std::string>>;

struct RouteWindow {
    game_test::PlanetEntry entry;                      // planet, slot 1's INI (as the route test's)
    std::string routeTest;                             // gtest filter of the test that writes the replay
    std::vector<std::pair<int, std::string>> shots;    // replay step, screenshot name
    std::string replay;                                // the replay's name ("": the planet's route)
    int stepsPerSecond = 60;
};

// One line of base64 INI to its sections and keys (quotes removed).
inline IniKeys DecodeSlot(const fs::path& file) {
    IniKeys keys;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == '\0')) line.pop_back();
    if (line.empty()) return keys;
    std::string text(line.size() + 1, '\0');
    const int32_t n = Base64_Decode(line.c_str(), static_cast<int32_t>(text.size()), text.data(), false);
    if (n < 0) return keys;
    text.resize(static_cast<size_t>(n));
    std::string section;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string l = text.substr(start, end - start);
        start = end + 1;
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.size() >= 2 && l.front() == '[' && l.back() == ']') {
            section = l.substr(1, l.size() - 2);
        } else if (const size_t eq = l.find('='); eq != std::string::npos) {
            std::string v = l.substr(eq + 1);
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            keys[section][l.substr(0, eq)] = v;
        }
    }
    return keys;
}

// The replay that the in-process test(s) `filter` write at `replay`, as the
// route is now. Under CTest that test ran just before as this one's fixture
// (ZIVUZO_ROUTE_REPLAY_MADE); run by hand, it runs here first. False, with
// the failure added, when it fails or writes no replay.
inline bool MakeReplay(const std::string& filter, const fs::path& replay, const fs::path& log) {
    if (std::getenv("ZIVUZO_ROUTE_REPLAY_MADE") == nullptr) {
        fs::remove(replay);
        const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + ZIVUZO_TEST_GAME +
                                " --gtest_filter='" + filter + "' > " + log.string() + " 2>&1";
        if (std::system(cmd.c_str()) != 0) {
            std::ifstream in(log);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const size_t keep = 3000;
            ADD_FAILURE() << "the in-process test " << filter << " failed:\n"
                          << (text.size() > keep ? text.substr(text.size() - keep) : text);
            return false;
        }
    }
    if (!fs::exists(replay)) {
        ADD_FAILURE() << "no replay at " << replay;
        return false;
    }
    return true;
}

class RouteWindowTest : public game_window_test::XvfbSession {
protected:
    void SetUp() override {
        XvfbSession::SetUp();
        if (IsSkipped()) return;
        if (!game_window_test::HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    }

    // xdotool on the session's display; false if it failed.
    bool XDo(const std::string& args) const {
        std::ifstream in(dir / "display");
        std::string display, authority;
        in >> display >> authority;
        if (display.empty()) return false;
        return std::system(("DISPLAY=" + display + " XAUTHORITY=" + authority + " xdotool " + args +
                            " >/dev/null 2>&1")
                               .c_str()) == 0;
    }
    // The replay's progress: the word and the steps played ("" before).
    std::pair<std::string, int> Progress() const {
        std::ifstream in(dir / "replay.progress");
        std::string word;
        int steps = -1;
        in >> word >> steps;
        return {word, steps};
    }
    void ClickAt(const Box& window, int32_t x, int32_t y) {
        const std::string at = std::to_string(window.x0 + x) + " " + std::to_string(window.y0 + y);
        const std::string near = std::to_string(window.x0 + x + 1) + " " + std::to_string(window.y0 + y + 1);
        XDo("mousemove " + at + " sleep 0.2 mousemove " + near + " sleep 0.2 mousedown 1 sleep 0.15 mouseup 1");
    }

    // Plays the route in the real program; slot 1's file after it (empty on
    // a failure, which has been reported).
    IniKeys Play(const RouteWindow& w) {
        const fs::path replay = game_test::RouteReplayPath(w.entry.planet, w.replay);
        if (!MakeReplay(w.routeTest, replay, dir / "route_test.log")) return {};
        const fs::path saves = dir / "data" / "Voidtrekker";
        fs::create_directories(saves);
        ::setenv("ZIVUZO_SAVE_FOLDER", saves.c_str(), 1);
        const auto write = [&](const char* name, const std::string& ini) {
            std::string text(4 * ((ini.size() + 2) / 3) + 1, '\0');
            Base64_Encode(ini.data(), static_cast<int32_t>(ini.size()), text.data());
            std::ofstream(saves / name, std::ios::binary) << text.c_str();
        };
        write("Voidtrekker_Temp", game_test::RouteSettingsIni());
        write("Voidtrekker_Save_1", game_test::RouteSlotIni(w.entry));
        const std::string room = "rm_planet_" + std::to_string(w.entry.planet);
        ::setenv("ZIVUZO_INPUT_REPLAY", replay.c_str(), 1);
        ::setenv("ZIVUZO_INPUT_REPLAY_ROOM", room.c_str(), 1);
        ::setenv("ZIVUZO_INPUT_REPLAY_DONE", (dir / "replay.progress").c_str(), 1);
        const std::string run = "echo \"$DISPLAY $XAUTHORITY\" > " + (dir / "display").string() + "; exec " +
                                ZIVUZO_EXECUTABLE + " -game " + ZIVUZO_GAME_FILE;
        Launch({"sh", "-c", run});
        ::unsetenv("ZIVUZO_INPUT_REPLAY");
        ::unsetenv("ZIVUZO_INPUT_REPLAY_ROOM");
        ::unsetenv("ZIVUZO_INPUT_REPLAY_DONE");
        if (pid <= 0) {
            ADD_FAILURE() << "xvfb-run did not start";
            return {};
        }
        gamepack::RgbaImage shot;
        if (!WaitForWindow(320, 180, shot)) {
            ADD_FAILURE() << "no window\n" << Log();
            return {};
        }
        // Where the in-process start clicked, as fractions of the window.
        std::map<std::string, std::pair<double, double>> at;
        {
            std::ifstream menu(game_test::RouteMenuPath(w.entry.planet));
            std::string what;
            double fx = 0, fy = 0;
            while (menu >> what >> fx >> fy) at[what] = {fx, fy};
        }
        if (!at.count("slot") || !at.count("planet")) {
            ADD_FAILURE() << "no menu clicks at " << game_test::RouteMenuPath(w.entry.planet);
            return {};
        }
        // The splash and the title's fade, then slot 1 and the planet, each
        // clicked again until the replay reports that the room has started.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        test_support::ProgressWait menus = ProgramWait();
        while (Progress().first.empty() && menus.Going() && !Exited()) {
            if (!Screen(shot)) continue;
            Box window = NotWhite(shot);
            const int32_t ww = window.Width(), wh = window.Height();
            ClickAt(window, static_cast<int32_t>(at["slot"].first * ww), static_cast<int32_t>(at["slot"].second * wh));
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            if (!Progress().first.empty()) break;
            // The window may have changed its size with the slot's options.
            if (Screen(shot)) window = NotWhite(shot);
            ClickAt(window, static_cast<int32_t>(at["planet"].first * window.Width()),
                    static_cast<int32_t>(at["planet"].second * window.Height()));
            for (int i = 0; i < 20 && Progress().first.empty(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (Progress().first.empty()) {
            if (Screen(shot)) Keep(shot, "planet_" + std::to_string(w.entry.planet) + "_not_reached");
            ADD_FAILURE() << "the replay did not start in " << room << " " << menus.Doing() << "\n" << Log();
            return {};
        }
        // The pointer out of the way of the room's own pointer rules.
        XDo("mousemove 0 0");
        // Screenshots at their steps, then the end. No fixed time for the
        // whole replay: a loaded machine plays it slowly but steadily, so the
        // run is given up only when no step has passed for three minutes (the
        // progress file is written every 15 steps).
        std::vector<std::pair<int, std::string>> shots = w.shots;
        std::sort(shots.begin(), shots.end());
        size_t next = 0;
        game_window_test::StallWatch watch(std::chrono::seconds(180 * ZIVUZO_WAIT_SCALE));
        bool stalled = false;
        while (!Exited()) {
            const auto [word, steps] = Progress();
            while (next < shots.size() && steps >= shots[next].first) {
                if (Screen(shot)) Keep(shot, shots[next].second);
                ++next;
            }
            if (word == "done") break;
            if ((stalled = watch.Stalled(steps))) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Steps past the end are pictured at the end.
        for (; next < shots.size(); ++next)
            if (Screen(shot)) Keep(shot, shots[next].second);
        if (Progress().first != "done") {
            if (Screen(shot)) Keep(shot, "planet_" + std::to_string(w.entry.planet) + "_unfinished");
            ADD_FAILURE() << "the replay did not finish (" << Progress().second << " steps; "
                          << (stalled ? "no step for " + std::to_string(static_cast<int>(watch.Standing())) + " s"
                                      : std::string("the program ended"))
                          << ")\n"
                          << Log();
            return {};
        }
        // The save on boarding the ship is written at once; a moment for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_FALSE(Exited()) << "the program ended by itself\n" << Log();
        return DecodeSlot(saves / "Voidtrekker_Save_1");
    }
};

}  // namespace route_replay
