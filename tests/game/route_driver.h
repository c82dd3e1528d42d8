// Routes: the hero driven by keys alone, written as a short text so a planet's
// path reads like a walkthrough. Each command holds a set of keys for some
// steps; conditions read the game's state but never change it.
//
//   hold KEYS N                     KEYS held for N steps ("left+up", "none")
//   hold KEYS until COND [max N]    held until COND holds (default max 1200)
//   wait N | wait until COND [max N]
//   walk X [with KEYS]              left/right toward x = X until within 3 px
//                                   of it or past it
//   press KEYS                      held one step, released one step
//   press KEYS until COND [max N]   pressed and released in turn until COND
//                                   holds (max N steps), then released
//   expect COND                     the route fails unless COND holds now
//   allow death                     the next death is asked for; any other
//                                   death (the game's death count rising)
//                                   fails the route in the step it happens
//   if COND ... end                 the lines between run only when COND
//                                   holds now (e.g. a pickup an earlier
//                                   visit may have made); they nest
//
// COND is `LHS OP NUMBER`, joined by `and`; LHS is hero.VAR, global.NAME,
// global.NAME[i], room, count.OBJ, count.OBJ@X1:Y1:X2:Y2 (those whose
// position lies in the box: no flame near the way), OBJ.VAR (its first instance) or
// OBJ[last].VAR (its newest), any of them with `%N` after it for the value
// modulo N (an angle that only grows); OP one of
// < <= > >= == !=. Keys: left right up down space enter escape shift, a..z,
// 0..9, minus plus slash, use and interact (the slot's own keys), vkNN.
// Blank lines and text after # are skipped.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace game_test {

class GameHost;

struct RouteRun {
    bool ok = true;
    std::string error;                           // "name:line: what failed (hero at x, y)"
    std::vector<std::vector<int32_t>> frames;    // the key codes held in each step run
};

// `step` runs one frame in place of host.Step() (e.g. to time it). A run
// fails where the game read pixels back while the host drew none
// (GameHost::SetDrawing).
using RouteStep = std::function<void()>;
RouteRun RunRoute(GameHost& host, const std::string& text, const std::string& name = "route",
                  const RouteStep& step = {});
// A route file; a relative path is read from the routes folder of the tests.
RouteRun RunRouteFile(GameHost& host, const std::filesystem::path& file, const RouteStep& step = {});
std::filesystem::path RoutesFolder();

// The frames of a run as the real program's input replay reads them:
//   zivuzo-replay 1
//   seed S
//   F k1 k2 ...      from step F (0: the first) on, exactly these keys held
// with a line only where the held set changes.
bool WriteInputReplay(const RouteRun& run, const std::filesystem::path& file, uint32_t seed);

// A whole run's input as the host journaled it (GameHost::InputJournal):
// the same file from the program's first step on, with the held keys, the
// pointer's moves and buttons (window pixels) and the rooms' seeds asked
// for, each before its step, and everything released at step `steps` (the run's end).
struct InputEvent;
bool WriteJournalReplay(const std::vector<InputEvent>& journal, int64_t steps, const std::filesystem::path& file,
                        uint32_t seed);

}  // namespace game_test
