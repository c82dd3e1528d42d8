// The soak run's word on a failed leg (soak/soak_report.h): each failure's
// line names its cycle, planet and route, seed, step, room, the hero's place
// and the reason, and the report lists every one under its count; a failure
// taken from a real route run carries the host's step and the hero as they
// stood when it stopped; the tool fuzz's part names each cycle's seed and
// every failed string.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/indices.h"
#include "game_host.h"
#include "route_driver.h"
#include "route_setup.h"
#include "soak/soak_report.h"

namespace soak_report_test {

using game_soak::LegFailure;

TEST(SoakReport, EachFailedLegIsNamedWithWhatPlaysItAgain) {
    LegFailure died;
    died.cycle = 2, died.planet = 3, died.route = "planet_3.route", died.seed = 20269133;
    died.step = 51234, died.room = 5, died.hero = true, died.heroX = 412.5, died.heroY = 300;
    died.reason = "planet_3.route:40: the hero died";
    LegFailure lost;
    lost.cycle = 1, lost.planet = 4, lost.route = "planet_4.route", lost.seed = 20261214;
    lost.step = 900, lost.room = 2, lost.reason = "not entered: planet 4 is locked";
    const struct {
        const LegFailure& f;
        const char* line;
    } cases[] = {
        {died, "leg failed: cycle 2, planet 3 (planet_3.route), seed 20269133, step 51234, room 5, "
               "hero at (412.5, 300): planet_3.route:40: the hero died"},
        {lost, "leg failed: cycle 1, planet 4 (planet_4.route), seed 20261214, step 900, room 2, no hero: "
               "not entered: planet 4 is locked"},
    };
    for (const auto& c : cases) EXPECT_EQ(game_soak::LegFailureLine(c.f), c.line);
    EXPECT_EQ(game_soak::FailedLegsText({}), "legs that failed: 0\n");
    EXPECT_EQ(game_soak::FailedLegsText({died, lost}), std::string("legs that failed: 2\n  ") + cases[0].line +
                                                           "\n  " + cases[1].line + "\n");
}

TEST(SoakReport, TheToolFuzzNamesEachCyclesSeedAndEveryFailedString) {
    game_soak::FuzzCycle first, second;
    first.cycle = 1, first.route = "planet_1.route", first.seed = 20261214, first.trials = 6;
    second.cycle = 2, second.route = "planet_2.route", second.seed = 20269133, second.trials = 0;
    second.error = "planet 2 not entered";
    EXPECT_EQ(game_soak::FuzzText({}, {}), "tool fuzz: 0 trials in 0 cycles (none), strings that failed: 0\n");
    EXPECT_EQ(game_soak::FuzzText({first, second}, {"tool fuzz: seed 20261214, planet_1.route: his box ...; keys:\n"
                                                    "press 2\nhold up 200\n"}),
              "tool fuzz: 6 trials in 2 cycles (planet_1.route 20261214, planet_2.route 20269133), strings that "
              "failed: 1\n"
              "  cycle 2, planet_2.route, seed 20269133: planet 2 not entered\n"
              "  tool fuzz: seed 20261214, planet_1.route: his box ...; keys:\n"
              "    press 2\n"
              "    hold up 200\n");
}

TEST(SoakReport, AFailedRouteRunIsTakenAsTheHostStandsWhenItStopped) {
    game_test::GameHost host;
    game_test::PlanetEntry entry;
    entry.planet = 1;
    entry.slotIni = "[species]\r\ntotal=\"1\"\r\n1=\"1\"\r\n";  // the story seen, as the soak's slot
    entry.logDraws = false;
    std::string error;
    ASSERT_TRUE(game_test::EnterPlanetByMenus(host, entry, &error)) << error;
    const game_test::RouteRun run = game_test::RunRoute(
        host, "wait 10\nif obj_control.show_pop == 1\npress enter\nend\nwait 10\nhold right 10\nexpect hero.x < 0\n",
        "leg");
    ASSERT_FALSE(run.ok);
    const LegFailure f = game_soak::LegFailureNow(host, 1, 1, "planet_1.route", entry.seed, run.error);
    const auto heroes = host.Instances(game_idx::obj_hero);
    ASSERT_EQ(heroes.size(), 1u) << run.error;
    CInstance* hero = heroes.front();
    EXPECT_EQ(f.step, host.Steps());
    EXPECT_EQ(f.room, game_idx::rm_planet_1);
    EXPECT_TRUE(f.hero);
    EXPECT_EQ(f.heroX, game_test::GameHost::Var(hero, "x"));
    EXPECT_EQ(f.heroY, game_test::GameHost::Var(hero, "y"));
    const std::string line = game_soak::LegFailureLine(f);
    EXPECT_NE(line.find("seed " + std::to_string(entry.seed)), std::string::npos) << line;
    EXPECT_NE(line.find("leg:7: "), std::string::npos) << line;
    host.Stop();
}

}  // namespace soak_report_test
