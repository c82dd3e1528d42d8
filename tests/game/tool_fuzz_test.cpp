// The seeded tool fuzzer (tool_fuzz.h) on every planet's route and planet
// 2's return, a few seeds each; and the keys it was made to find, given by
// hand: planet 5's wind-cave housing and the Jetpack held up from each
// planet's ship. ZIVUZO_TOOL_FUZZ_SEED=S plays seed S in place of each
// case's own, ZIVUZO_TOOL_FUZZ_TRIAL=K only its trial K (a finding's replay).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tool_fuzz.h"

namespace tool_fuzz_test {

namespace {

using tool_fuzz::Action;
using tool_fuzz::Trial;

std::string Findings(const tool_fuzz::FuzzResult& r) {
    std::string text;
    for (const tool_fuzz::Finding& f : r.findings) text += tool_fuzz::FindingText(f) + "\n";
    return text;
}

struct SeedCase {
    const char* route;
    uint32_t seed;
    int trials;
};

void PrintTo(const SeedCase& c, std::ostream* out) { *out << c.route << " seed " << c.seed << ", " << c.trials << " trials"; }

class ToolFuzzSeed : public ::testing::TestWithParam<SeedCase> {};

TEST_P(ToolFuzzSeed, EveryStringLeavesHimAWayOutInsideTheRoomAndOutOfSolids) {
    const SeedCase c = GetParam();
    tool_fuzz::FuzzOptions o;
    o.route = c.route;
    o.seed = tool_fuzz::SeedFromEnvironment(c.seed);
    o.trials = c.trials;
    o.onlyTrial = tool_fuzz::TrialFromEnvironment();
    const tool_fuzz::FuzzResult r = tool_fuzz::RunToolFuzz(o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.trials, o.onlyTrial >= 0 ? 1 : c.trials);
    EXPECT_TRUE(r.findings.empty()) << Findings(r);
}

// Seeds whose strings met the faults of the rooms as they stood before
// their shells were closed (the trial named, as the fuzz found it then):
// planet 1 seed 1, a crate set down into him (trial 1) and the Jetpack into
// the top row's blocks (trial 6); planet 2 seed 2 and its return seed 2, a
// crate set down into him; planet 3 seed 6, elevator 2 carrying him inside
// it (trial 3); planet 4 seed 8, the Jetpack out over the open top row
// (trials 0 and 4); planet 5 seed 1, the weight moving into him (trial 5)
// and the Jetpack out over the top (trial 6).
const SeedCase kSeeds[] = {
    {"planet_1.route", 1, 10}, {"planet_2.route", 2, 6}, {"planet_2_return.route", 2, 10},
    {"planet_3.route", 6, 8},  {"planet_4.route", 8, 8}, {"planet_5.route", 1, 8},
};

INSTANTIATE_TEST_SUITE_P(Routes, ToolFuzzSeed, ::testing::ValuesIn(kSeeds),
                         [](const ::testing::TestParamInfo<SeedCase>& info) {
                             std::string name = info.param.route;
                             name = name.substr(0, name.find('.'));
                             return name + "_Seed" + std::to_string(info.param.seed);
                         });

Action Make(Action::Kind kind, int tool = -1, int dir = 0, int steps = 0) {
    Action a;
    a.kind = kind, a.tool = tool, a.dir = dir, a.steps = steps;
    return a;
}

// Planet 5's route to its step 560 (the hero at 969, 440 in the wind cave):
// two Teleporter ends a step apart, a Levitation Pad, the Shrinking Device,
// Right held 11 steps, use, use again.
Trial WindCaveTrial() {
    Trial t;
    t.step = 560;
    t.place = "the wind cave";
    t.actions = {Make(Action::kSetDown, 12), Make(Action::kWalk, -1, 1, 1), Make(Action::kSetDown, 12),
                 Make(Action::kSetDown, 0),  Make(Action::kShrink),          Make(Action::kWalk, -1, 1, 11),
                 Make(Action::kUse),         Make(Action::kUse)};
    return t;
}

TEST(ToolFuzz, TheWindCaveKeysLeaveHimAWayOut) {
    const tool_fuzz::FuzzResult r = tool_fuzz::RunTrials("planet_5.route", {WindCaveTrial()});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.trials, 1);
    EXPECT_TRUE(r.findings.empty()) << Findings(r);
}

// A trial's keys, as its finding names them, played again by the route
// driver after the same route step end where the trial ended, with the same
// failure (or none): a finding is replayed by its keys alone.
TEST(ToolFuzz, ATrialsKeysPlayedAgainEndAsTheTrialEnded) {
    const Trial t = WindCaveTrial();
    const tool_fuzz::FuzzResult trial = tool_fuzz::RunTrials("planet_5.route", {t});
    ASSERT_TRUE(trial.ok) << trial.error;
    ASSERT_EQ(trial.ends.size(), 1u);
    const tool_fuzz::FuzzResult again = tool_fuzz::ReplayKeys("planet_5.route", t.step, trial.ends[0].keys);
    ASSERT_TRUE(again.ok) << again.error;
    ASSERT_EQ(again.ends.size(), 1u);
    EXPECT_EQ(again.ends[0].x, trial.ends[0].x);
    EXPECT_EQ(again.ends[0].y, trial.ends[0].y);
    EXPECT_EQ(again.ends[0].failure, trial.ends[0].failure);
}

// The Jetpack taken by the ship and Up held for 320 steps, straight up and
// drifting either way, keeps him inside the room on every planet.
class ToolFuzzJetpack : public ::testing::TestWithParam<const char*> {};

TEST_P(ToolFuzzJetpack, HeldUpFromTheShipKeepsHimInsideTheRoom) {
    std::vector<Trial> trials;
    for (int dir : {0, -1, 1}) {
        Trial t;
        t.step = 40;
        t.place = "by the ship";
        t.actions = {Make(Action::kJetpack, 6, dir, 320)};
        trials.push_back(t);
    }
    const tool_fuzz::FuzzResult r = tool_fuzz::RunTrials(GetParam(), trials);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.trials, 3);
    EXPECT_TRUE(r.findings.empty()) << Findings(r);
}

INSTANTIATE_TEST_SUITE_P(Ships, ToolFuzzJetpack,
                         ::testing::Values("planet_1.route", "planet_2.route", "planet_3.route", "planet_4.route",
                                           "planet_5.route"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace

}  // namespace tool_fuzz_test
