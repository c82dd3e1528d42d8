// The route driver on the hero tests' floor room (a floor between two walls,
// no controller): its commands move the hero by keys alone, record what was
// held each step, stop on unmet conditions with the line and the hero's
// place, and write the replay the real program reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/indices.h"
#include "game_host.h"
#include "gamepack/source_folder.h"
#include "route_driver.h"

namespace route_driver_test {

namespace {

using game_test::GameHost;
using game_test::RouteRun;
namespace fs = std::filesystem;

class RouteDriverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("zivuzo_route_" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        const fs::path stage = s_dir / "stage";
        fs::create_directories(s_dir);
        fs::copy(ZIVUZO_GAME_STAGE, stage, fs::copy_options::recursive);
        fs::copy_file(fs::path(ZIVUZO_TEST_SOURCE_DIR) / "fixtures/hero/03_rm_planet_1.room",
                      stage / "rooms" / "03_rm_planet_1.room", fs::copy_options::overwrite_existing);
        s_game = (s_dir / "route.ios").string();
        std::string error;
        s_packed = gamepack::PackFolder(stage.string(), s_game, error);
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    void SetUp() override {
        ASSERT_TRUE(s_packed);
        GameHost::Options o;
        o.game = s_game;
        ASSERT_TRUE(host.Start(o));
        host.Step(2);
        host.GotoRoom(game_idx::rm_planet_1);
        host.SetGlobal("equip", -1);
        host.SetGlobal("hero_color", 255);
    }
    void TearDown() override { host.Stop(); }
    double HeroX() { return GameHost::Var(host.Instances(game_idx::obj_hero).front(), "x"); }

    GameHost host;
    static fs::path s_dir;
    static std::string s_game;
    static bool s_packed;
};
fs::path RouteDriverTest::s_dir;
std::string RouteDriverTest::s_game;
bool RouteDriverTest::s_packed = false;

TEST_F(RouteDriverTest, WalksWaitsAndRecordsTheKeysOfEachStep) {
    const RouteRun run = game_test::RunRoute(host,
                                             "# land, walk right, jump, come back\n"
                                             "wait until hero.vspeed == 0 and hero.y > 150\n"
                                             "walk 200\n"
                                             "expect hero.x >= 197 and room == 3\n"
                                             "hold up 1\n"
                                             "wait until hero.vspeed == 0 max 200\n"
                                             "walk 100\n"
                                             "expect count.obj_hero == 1 and obj_hero.x <= 103\n");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_NEAR(HeroX(), 100, 5);
    // The walk right held only the right arrow, and the jump's step only up.
    bool sawRight = false, sawUp = false;
    for (const auto& keys : run.frames) {
        if (keys == std::vector<int32_t>{39}) sawRight = true;
        if (keys == std::vector<int32_t>{38}) sawUp = true;
    }
    EXPECT_TRUE(sawRight);
    EXPECT_TRUE(sawUp);
    EXPECT_EQ(static_cast<int64_t>(run.frames.size()), host.Steps() - 2 - 1);
}

TEST_F(RouteDriverTest, PressUntilTapsTheKeysAndEndsReleased) {
    const RouteRun run = game_test::RunRoute(host,
                                             "wait until hero.vspeed == 0 and hero.y > 150\n"
                                             "press right until hero.x >= 70 max 40\n");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_GE(HeroX(), 70);
    // Held and released in turn from the first tap on, and the last step free.
    size_t first = 0;
    while (first < run.frames.size() && run.frames[first].empty()) ++first;
    ASSERT_LT(first + 3, run.frames.size());
    for (size_t k = first; k + 1 < run.frames.size(); ++k)
        EXPECT_EQ(run.frames[k], (k - first) % 2 == 0 ? std::vector<int32_t>{39} : std::vector<int32_t>{}) << k;
    EXPECT_TRUE(run.frames.back().empty());
    const RouteRun never = game_test::RunRoute(host, "press right until hero.x < -50 max 6\n");
    EXPECT_EQ(never.error.rfind("route:1: \"hero.x < -50\" not reached in 6 steps", 0), 0u) << never.error;
}

TEST_F(RouteDriverTest, FailuresNameTheLineAndWhereTheHeroStood) {
    struct Case {
        const char* route;
        const char* error;
    } cases[] = {
        {"wait 1\nexpect hero.x > 5000\n", "route:2: expected hero.x > 5000 (hero.x is 48)"},
        {"wait until hero.y < -100 max 3\n", "route:1: \"hero.y < -100\" not reached in 3 steps"},
        {"hold jumpkey 2\n", "route:1: unknown key \"jumpkey\""},
        {"fly 3\n", "route:1: unknown command \"fly\""},
        {"expect hero.x >\n", "route:1: malformed condition"},
        {"expect nothing.x > 1\n", "route:1: unknown value \"nothing.x\""},
        {"expect hero.x%40 > 8\n", "route:1: expected hero.x%40 > 8 (hero.x%40 is 8)"},
        {"expect hero.x%0 == 0\n", "route:1: unknown value \"hero.x%0\""},
        {"expect hero.x%a == 0\n", "route:1: unknown value \"hero.x%a\""},
    };
    for (const Case& c : cases) {
        host.GotoRoom(game_idx::rm_planet_1);
        const RouteRun run = game_test::RunRoute(host, c.route);
        EXPECT_FALSE(run.ok) << c.route;
        EXPECT_EQ(run.error.rfind(c.error, 0), 0u) << run.error;
        EXPECT_NE(run.error.find("(hero at "), std::string::npos) << run.error;
    }
}

// "VALUE%N" compares the value modulo N (the hero stands at x 48): an angle
// that only grows can be waited for by its phase. (Failing forms are in the
// failures' table.)
TEST_F(RouteDriverTest, ValuesModuloN) {
    const RouteRun run = game_test::RunRoute(host, "expect hero.x%40 == 8 and hero.x%48 == 0 and hero.x%100 == 48\n");
    EXPECT_TRUE(run.ok) << run.error;
}

// "count.OBJ@X1:Y1:X2:Y2" counts the kind's instances whose position lies in
// the box (the hero stands at x 48); a malformed box is an unknown value.
TEST_F(RouteDriverTest, CountsInABox) {
    const RouteRun run =
        game_test::RunRoute(host, "expect count.obj_hero@0:0:100:400 == 1 and count.obj_hero@49:0:300:400 == 0\n");
    EXPECT_TRUE(run.ok) << run.error;
    const RouteRun bad = game_test::RunRoute(host, "expect count.obj_hero@0:0:100 == 1\n");
    EXPECT_EQ(bad.error.rfind("route:1: unknown value \"count.obj_hero@0:0:100\"", 0), 0u) << bad.error;
}

// `if COND ... end` runs its lines only when COND holds as it is reached;
// a skipped block's inner `if`s are skipped with it; an unmatched `end` or
// `if` fails the route.
TEST_F(RouteDriverTest, IfRunsItsLinesOnlyWhenItsConditionHolds) {
    struct Case {
        const char* route;
        size_t steps;     // frames run
        const char* error;  // "" when the route passes
    } cases[] = {
        {"if room == 3\nwait 2\nend\nwait 1\n", 3, ""},
        {"if room == 4\nwait 2\nif room == 3\nwait 5\nend\nwait 2\nend\nwait 1\n", 1, ""},
        {"if room == 3\nif room == 4\nwait 5\nend\nwait 2\nend\n", 2, ""},
        {"if room == 4\nexpect hero.x > 5000\nend\n", 0, ""},
        {"wait 1\nend\n", 1, "route:2: \"end\" without \"if\""},
        {"if room == 3\nwait 1\n", 1, "route:2: \"if\" without \"end\""},
        {"if room == 4\nwait 1\n", 0, "route:2: \"if\" without \"end\""},
    };
    for (const Case& c : cases) {
        host.GotoRoom(game_idx::rm_planet_1);
        const RouteRun run = game_test::RunRoute(host, c.route);
        EXPECT_EQ(run.ok, std::string(c.error).empty()) << c.route << run.error;
        EXPECT_EQ(run.error.rfind(c.error, 0), 0u) << run.error;
        EXPECT_EQ(run.frames.size(), c.steps) << c.route;
    }
}

// A death (the game's death count rising) fails the route in the step it
// happens, naming the line, unless an `allow death` asked for it; a second
// death after the allowed one fails again.
TEST_F(RouteDriverTest, AnUnaskedDeathFailsTheRouteAtOnce) {
    struct Case {
        const char* route;
        size_t steps;  // frames run
        const char* error;
    } cases[] = {
        {"wait 3\nwait 10\n", 5, "route:2: the hero died"},
        {"allow death\nwait 3\nwait 10\n", 13, ""},
        {"allow death\nwait 3\nwait 20\n", 15, "route:3: the hero died"},
    };
    for (const Case& c : cases) {
        host.GotoRoom(game_idx::rm_planet_1);
        host.SetGlobal("death_count", 0);
        int step = 0;
        // Deaths at the run's 5th and 15th steps, as a hazard's kill counts them.
        const RouteRun run = game_test::RunRoute(host, c.route, "route", [&] {
            host.Step();
            if (++step == 5 || step == 15) host.SetGlobal("death_count", host.Global("death_count") + 1);
        });
        EXPECT_EQ(run.ok, std::string(c.error).empty()) << c.route << run.error;
        EXPECT_EQ(run.error.rfind(c.error, 0), 0u) << run.error;
        EXPECT_EQ(run.frames.size(), c.steps) << c.route;
    }
}

TEST_F(RouteDriverTest, ReplayHasOneLinePerChangeAndEndsReleased) {
    RouteRun run;
    run.frames = {{}, {39}, {39}, {38, 39}, {}, {}};
    const fs::path file = s_dir / "replay.txt";
    ASSERT_TRUE(game_test::WriteInputReplay(run, file, 77));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "zivuzo-replay 1\nseed 77\n0\n1 39\n3 38 39\n4\n6\n");
}

}  // namespace

}  // namespace route_driver_test
