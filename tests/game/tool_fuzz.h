// A seeded random tool fuzzer of our own, in the real rooms and by keys
// alone. A planet's route (routes/*.route, entered as its route test enters
// it) is played once and every step's place noted (falling, rising, on an
// elevator, raft, crate or cart, in wind or water, at a wall, under a low
// ceiling, by a door or a moving solid). The seed then picks route steps,
// among them steps of each such place and steps at random, and for each a
// string of 2-6 tool actions as a player strings them (a tool taken by the
// gear keys and set down, the Shrinking Device, the Jetpack, use again, put
// away, walks and jumps between). A trial enters the planet afresh, plays
// the route's keys up to its step, fills the gear with all twenty tools (as a
// slot holding them would) and plays its string, then the ways out a player
// has: walk both ways, jump both ways, interact, the tool in hand used again
// facing each way (what it set down in his way set down behind him), the
// Electric Key held (a node beside him opens the door he came in by), each
// tool the string set down set down again behind him, put the tool away,
// another tool, the Shrinking Device, the Jetpack.
//
// A trial fails when
// - his box lies in a solid (place_free false: ground, block, weight,
//   elevator, crate, shut door) for more than kStuckSteps steps in a row;
// - his box leaves the room (above its top, past its sides or under it);
// - no way out leaves the place. A way out leaves it when, once its keys
//   (bounded: at most some 250 steps each) have settled, he stands
//   kWayOutAcross px or more to either side of where the string left him,
//   or kWayOutDistance px or more above or below it on something solid (not
//   held in the air by wind or a Jetpack), or he died (the game's respawn)
//   or is in another room. The ways are tried one after another, each from
//   where the last left him (small, he first walks off a wall and grows).
// Each finding names the seed, the route, the trial, the route step, the
// place and the hero there, the actions and the exact keys after the route
// step (route text that RunRoute plays), so a trial is played again by its
// seed and number (FuzzOptions::onlyTrial) or by those keys.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tool_fuzz {

constexpr int kStuckSteps = 6;
constexpr double kWayOutAcross = 48;
constexpr double kWayOutDistance = 64;

// A route the fuzzer plays, with the slot its route test enters by.
struct FuzzRoute {
    std::string file;    // in the routes folder
    int planet = 1;
    std::string slotIni; // slot 1's INI after its options
};
// Every planet's route and planet 2's return.
const std::vector<FuzzRoute>& FuzzRoutes();
const FuzzRoute* FindFuzzRoute(const std::string& file);

// One action of a trial's string.
struct Action {
    enum Kind {
        kSetDown,  // `tool` taken by the gear keys (when not in hand) and used
        kShrink,   // the Shrinking Device taken and used
        kUse,      // the use key again, whatever is in hand
        kJetpack,  // the Jetpack taken, Up (with `dir`) held `steps` steps
        kPutAway,  // the put-away key
        kOther,    // `tool` taken and used (boots, shield, laser, shovel ...)
        kWalk,     // Left or Right held `steps` steps
        kJump,     // Up (with `dir`) held `steps` steps
        kWait,     // no key for `steps` steps
    };
    Kind kind = kWait;
    int tool = -1;
    int dir = 0;  // -1 left, 1 right, 0 neither
    int steps = 0;
};
std::string ActionText(const Action& a);

struct Trial {
    int64_t step = 0;      // route steps played before it
    std::string place;     // why the step was picked ("falling", "wind", "sampled" ...)
    double x = 0, y = 0;   // the hero at that step in the route's own run
    std::vector<Action> actions;
};

struct Finding {
    uint32_t seed = 0;
    std::string route;
    int planet = 0;
    int trial = -1;        // its number in the seed's plan (-1: a trial given by hand)
    Trial t;
    std::string what;      // what failed, with his place
    std::string keys;      // the keys after the route step, as route text
};
// "tool fuzz: seed 7, planet_5.route (planet 5), trial 3, route step 560
// (wind) at (969, 440): his box in a solid for 7 steps at (...); actions:
// ...; keys:\n..."
std::string FindingText(const Finding& f);

struct FuzzOptions {
    uint32_t seed = 1;
    std::string route;     // a FuzzRoutes() file
    int trials = 8;
    int onlyTrial = -1;    // >= 0: only that trial of the seed's plan (a replay)
};
// How each trial played ended: where he stood, what failed ("": nothing)
// and its keys.
struct TrialEnd {
    double x = 0, y = 0;
    std::string failure;
    std::string keys;
};
struct FuzzResult {
    bool ok = true;        // false: the route's own run failed, or the planet was not entered
    std::string error;
    int trials = 0;        // trials played
    std::vector<Finding> findings;
    std::vector<TrialEnd> ends;  // one for each trial played, in order
};
// The seed's plan played on the route. Deterministic for a seed.
FuzzResult RunToolFuzz(const FuzzOptions& options);
// The trials given (their route steps and actions) played on the route.
FuzzResult RunTrials(const std::string& route, const std::vector<Trial>& trials, uint32_t seed = 0);

// A trial's keys (TrialEnd::keys, Finding::keys: route text) played after
// `step` steps of the route with all twenty tools in the gear, checked step
// by step as a trial is (no ways out added: they are in the keys). Its one
// end names where he stands and what failed, as the trial's did.
FuzzResult ReplayKeys(const std::string& route, int64_t step, const std::string& keys);

// The seed that ZIVUZO_TOOL_FUZZ_SEED names, else `fallback`; and the trial
// ZIVUZO_TOOL_FUZZ_TRIAL names, else -1 (every trial).
uint32_t SeedFromEnvironment(uint32_t fallback);
int TrialFromEnvironment();

}  // namespace tool_fuzz
