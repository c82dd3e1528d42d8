// The seeded tool fuzzer (see tool_fuzz.h).
#include "tool_fuzz.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "game/indices.h"
#include "game_host.h"
#include "route_driver.h"
#include "route_setup.h"
#include "script/value/rvalue.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"

namespace tool_fuzz {

namespace {

using game_test::GameHost;

// These are the key codes passed to KeyDown and KeyUp. Letters and digits use their character
// code, so '1' is key 49.
constexpr int32_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kEnter = 13;
constexpr int32_t kPrevTool = '1', kNextTool = '2', kPutAwayKey = '3';
// These numbers index the "gear" global and are what the "equip" global holds while that tool is
// in hand.
constexpr int kPad = 0, kJetpack = 6, kCrate = 8, kShrink = 11, kTeleporter = 12, kElectricKey = 14;
// The room's random seed of the route tests (route_setup.h's default): the
// route steps are the same as theirs.
constexpr uint32_t kRoomSeed = 20261214;

double V(CInstance* i, const char* name) { return GameHost::Var(i, name); }

// The places a step is noted for.
enum PlaceBit {
    // These are bit numbers, not masks: PlacesOf sets 1u << b, so one step can carry several
    // places. kPlaceCount also serves Plan as the index of the list that holds every usable step.
    kFalling, kRising, kElevator, kRaft, kCrateBit, kCart, kWind, kWater, kWall, kCeiling, kDoor, kMovingSolid,
    kPlaceCount
};
// The order must match PlaceBit, because Plan looks a name up by its bit number.
const char* const kPlaceNames[kPlaceCount] = {"falling", "rising", "elevator", "raft",     "crate", "cart",
                                              "wind",    "water",  "wall",     "low ceiling", "door", "moving solid"};

// Record pushes one note per step, whatever the state, so notes[s] is the state after s + 1 steps
// of the route.
struct StepNote {
    bool usable = false;  // the hero in the planet's room, no pop-up
    double x = 0, y = 0;
    // This stays 0 when the step is not usable, since Record skips PlacesOf then.
    uint32_t places = 0;
};

// With no tools the species text is returned alone, without a tools section. The species text goes
// last here, so routes whose slot lists it first join the two parts themselves.
std::string Slot(const std::vector<int>& tools, const std::string& species) {
    return (tools.empty() ? std::string() : game_test::ToolsIni(tools)) + species;
}

// Gives the first hero instance, or null when the room has none. Callers look him up again after
// stepping instead of keeping the pointer, because a step can destroy him or change the room.
CInstance* Hero(const GameHost& host) {
    const auto v = host.Instances(game_idx::obj_hero);
    return v.empty() ? nullptr : v.front();
}

bool PopUp(const GameHost& host) {
    const auto c = host.Instances(game_idx::obj_control);
    return !c.empty() && V(c.front(), "show_pop") == 1;
}

// A missing or NaN counter reads as 0. A NaN baseline would make every later "more deaths than
// before" comparison false, and a death would go unseen.
double Deaths(const GameHost& host) {
    if (!host.GlobalExists("death_count")) return 0;
    const double n = host.Global("death_count");
    return std::isnan(n) ? 0 : n;
}

// Any instance of `object` (children too) whose box comes within `r` px of his.
bool Near(GameHost& host, CInstance* h, int object, double r) {
    // The hero's box is widened by r on each side: a box from 100 to 110 with r = 4 is tested from
    // 96 to 114. The final 1 leaves the hero himself out of the search. The call gives an instance
    // id or a negative "none", so 0 and above means a hit.
    const double v = host.Call("collision_rectangle", {V(h, "bbox_left") - r, V(h, "bbox_top") - r,
                                                       V(h, "bbox_right") + r, V(h, "bbox_bottom") + r,
                                                       static_cast<double>(object), 0, 1},
                               h);
    return v >= 0;
}

// Asks the game whether the hero's box would be clear of solids if he stood at (x, y). He is not
// moved.
bool Free(GameHost& host, CInstance* h, double x, double y) { return host.Call("place_free", {x, y}, h) > 0.5; }

// Reads the state between steps and changes nothing in the room. The distances differ by place: 0
// px for water, which he must touch, and up to 48 px for a moving solid that may still be on its
// way.
uint32_t PlacesOf(GameHost& host, CInstance* h) {
    // The y axis points down, so a positive vspeed is a fall and a negative one a rise. Speeds
    // from -1 to 1 set neither bit.
    const double x = V(h, "x"), y = V(h, "y"), vs = V(h, "vspeed");
    uint32_t p = 0;
    const auto set = [&](PlaceBit b, bool on) { p |= on ? 1u << b : 0u; };
    set(kFalling, vs > 1);
    set(kRising, vs < -1);
    set(kElevator, Near(host, h, game_idx::obj_elevader, 4));
    set(kRaft, Near(host, h, game_idx::obj_raft, 4) || Near(host, h, game_idx::obj_heat_raft, 4));
    set(kCrateBit, Near(host, h, game_idx::obj_cube, 8));
    set(kCart, Near(host, h, game_idx::obj_mine_cart, 16));
    set(kWind, Near(host, h, game_idx::obj_wind, 4));
    set(kWater, Near(host, h, game_idx::obj_water, 0));
    set(kWall, Free(host, h, x, y) && (!Free(host, h, x + 6, y) || !Free(host, h, x - 6, y)));
    set(kCeiling, Free(host, h, x, y) && !Free(host, h, x, y - 12));
    // The loop walks the object indices from obj_door to obj_door_black, so it relies on the door
    // objects being numbered in one run. It stops at the first door found.
    bool door = false;
    for (int d = game_idx::obj_door; d <= game_idx::obj_door_black && !door; ++d) door = Near(host, h, d, 32);
    set(kDoor, door);
    set(kMovingSolid, Near(host, h, game_idx::obj_weight, 48) || Near(host, h, game_idx::obj_elevader, 48));
    return p;
}

// The solids his box can meet, by name.
std::string SolidsMet(GameHost& host, CInstance* h) {
    // The order here is the order of the names in a failure text. place_meeting also matches child
    // objects, so a single solid can appear under its parent's name as well as its own.
    static const std::pair<int, const char*> kinds[] = {
        {game_idx::obj_ground, "obj_ground"},      {game_idx::obj_block, "obj_block"},
        {game_idx::obj_weight, "obj_weight"},      {game_idx::obj_elevader, "obj_elevader"},
        {game_idx::obj_cube, "obj_cube"},          {game_idx::obj_hard_dirt, "obj_hard_dirt"},
        {game_idx::obj_cracked_rock, "obj_cracked_rock"}, {game_idx::obj_raft, "obj_raft"},
        {game_idx::obj_heat_raft, "obj_heat_raft"}, {game_idx::obj_mine_cart, "obj_mine_cart"},
        {game_idx::obj_conveyer_block, "obj_conveyer_block"}, {game_idx::obj_trap_door, "obj_trap_door"},
        {game_idx::obj_lock, "obj_lock"},          {game_idx::obj_door, "obj_door"},
        {game_idx::obj_door_blue, "obj_door_blue"}, {game_idx::obj_door_red, "obj_door_red"},
        {game_idx::obj_door_green, "obj_door_green"}, {game_idx::obj_door_yellow, "obj_door_yellow"},
        {game_idx::obj_door_black, "obj_door_black"}};
    std::string met;
    for (const auto& [object, name] : kinds)
        if (host.Call("place_meeting", {V(h, "x"), V(h, "y"), static_cast<double>(object)}, h) > 0.5)
            met += (met.empty() ? "" : ", ") + std::string(name);
    // A solid of a kind not in the list still gets a readable text.
    return met.empty() ? "a solid" : met;
}

// The use and interact keys are compared first because they come from the game's key settings; a
// binding to a digit must read "use", not the digit. Other keys fall through to their own name: 50
// gives "2" and 112 gives "vk112".
std::string KeyName(int32_t key, int32_t use, int32_t interact) {
    if (key == use) return "use";
    if (key == interact) return "interact";
    switch (key) {
        case kLeft: return "left";
        case kUp: return "up";
        case kRight: return "right";
        case kDown: return "down";
        case kEnter: return "enter";
        default: break;
    }
    if (key >= '0' && key <= '9') return std::string(1, static_cast<char>(key));
    return "vk" + std::to_string(key);
}

// The held keys of each step as route text ("hold right 11").
std::string KeysText(const std::vector<std::set<int32_t>>& frames, int32_t use, int32_t interact) {
    std::ostringstream out;
    for (size_t i = 0; i < frames.size();) {
        // Finds the end j of the run of steps with the same keys as step i. Eleven steps of right
        // alone become one line, "hold right 11".
        size_t j = i;
        while (j < frames.size() && frames[j] == frames[i]) ++j;
        std::string keys;
        for (int32_t k : frames[i]) keys += (keys.empty() ? "" : "+") + KeyName(k, use, interact);
        // A key down one step and up the next is the route's "press".
        if (j == i + 1 && !keys.empty() && j < frames.size() && frames[j].empty()) {
            // A press line covers two steps, the key and one empty step, so i moves past both. For
            // use, then four empty steps, the text is "press use" and "hold none 3". A one-step
            // key at the very end has no empty step after it and is written as a hold of 1.
            out << "press " << keys << "\n";
            i = j + 1;
            continue;
        }
        out << "hold " << (keys.empty() ? "none" : keys) << " " << (j - i) << "\n";
        i = j;
    }
    return out.str();
}

// From the keys `held` to `keys`: those no longer held up, the new ones down.
void HoldKeys(GameHost& host, std::set<int32_t>* held, const std::set<int32_t>& keys) {
    // Only differences are sent. Going from {right} to {right, up} sends a single key down for up,
    // and right stays held instead of being pressed anew.
    for (int32_t k : *held)
        if (!keys.count(k)) host.KeyUp(k);
    for (int32_t k : keys)
        if (!held->count(k)) host.KeyDown(k);
    *held = keys;
}

// ---- The plan ----

// A uniform integer in [lo, hi].
int Roll(std::mt19937& rng, int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<uint32_t>(hi - lo + 1)); }
// The roll is 0 to 99, so 65 succeeds for 0 to 64, 0 does not succeed and 100 does.
bool Chance(std::mt19937& rng, int percent) { return Roll(rng, 0, 99) < percent; }
// The vector must not be empty: a size of 0 would make Roll divide by zero. Plan returns before it
// could pick from an empty list.
template <typename T>
T Pick(std::mt19937& rng, const std::vector<T>& v) { return v[static_cast<size_t>(Roll(rng, 0, static_cast<int>(v.size()) - 1))]; }

// These are the actions that count against MakeString's budget. Shrinking, using and putting away
// count too, and so would a new kind unless it is excluded here.
bool IsToolAction(const Action& a) { return a.kind != Action::kWalk && a.kind != Action::kJump && a.kind != Action::kWait; }

// A walk gets a side, left or right, while a jump may also go straight up with dir 0. ActionText
// relies on this when it writes a walk.
Action Move(std::mt19937& rng) {
    Action a;
    if (Chance(rng, 65)) {
        a.kind = Action::kWalk;
        a.dir = Chance(rng, 50) ? 1 : -1;
        a.steps = Roll(rng, 1, 16);
    } else {
        a.kind = Action::kJump;
        a.dir = Roll(rng, -1, 1);
        a.steps = Roll(rng, 1, 12);
    }
    return a;
}

// A string of 2-6 tool actions, made of what players string together: a
// Teleporter's two ends, a pad's wind walked into (small or not), the device
// used, walked and used again, a flight, another tool set down or used, the
// tool put away; walks and jumps between.
std::vector<Action> MakeString(std::mt19937& rng) {
    // The budget counts tool actions only. Walks, jumps and waits come on top, so a string can be
    // longer than six actions.
    const int budget = Roll(rng, 2, 6);
    std::vector<Action> v;
    int tools = 0;
    // Tool actions past the budget are dropped, but moves still go in. With a budget of 2 and one
    // action used, the pad motif adds the pad and the walk and loses the shrink and both uses.
    const auto add = [&](Action a) {
        if (IsToolAction(a)) {
            if (tools >= budget) return;
            ++tools;
        }
        v.push_back(a);
    };
    const auto make = [](Action::Kind k, int tool = -1, int dir = 0, int steps = 0) {
        Action a;
        a.kind = k, a.tool = tool, a.dir = dir, a.steps = steps;
        return a;
    };
    // Each motif begins with a tool action, and below the budget that one is accepted, so the loop
    // ends. A new motif must keep this. The rolls are made even for actions that add drops, so
    // changing any roll shifts the random stream and with it the later strings of the same seed.
    while (tools < budget) {
        // The thresholds are cumulative percentages: the first motif takes rolls 0 to 15 (16%),
        // the second 16 to 35 (20%), and so on up to 99.
        const int motif = Roll(rng, 0, 99);
        if (motif < 16) {
            add(make(Action::kSetDown, kTeleporter));
            // The short walk of at most three steps keeps the two ends close together; in the
            // other 40% both are set down from where he stands.
            if (Chance(rng, 60)) add(make(Action::kWalk, -1, Chance(rng, 50) ? 1 : -1, Roll(rng, 1, 3)));
            add(make(Action::kSetDown, kTeleporter));
        } else if (motif < 36) {
            add(make(Action::kSetDown, kPad));
            if (Chance(rng, 50)) add(make(Action::kShrink));
            add(make(Action::kWalk, -1, Chance(rng, 70) ? 1 : -1, Roll(rng, 2, 16)));
            if (Chance(rng, 60)) add(make(Action::kUse));
            if (Chance(rng, 50)) add(make(Action::kUse));
        } else if (motif < 50) {
            add(make(Action::kShrink));
            add(Move(rng));
            add(make(Action::kUse));
        } else if (motif < 64) {
            const int dir = Roll(rng, -1, 1);
            // Four flights in ten are long, 150 to 320 steps, and the rest are short hops of 5 to
            // 60.
            add(make(Action::kJetpack, kJetpack, dir, Chance(rng, 40) ? Roll(rng, 150, 320) : Roll(rng, 5, 60)));
            if (Chance(rng, 30)) add(make(Action::kPutAway));
        } else if (motif < 78) {
            // The crate is listed twice, so it comes up in 2 of 8 picks and each other tool in 1
            // of 8.
            add(make(Action::kSetDown, Pick<int>(rng, {kCrate, kCrate, 4, 16, 17, 9, 18, 19})));
            if (Chance(rng, 50)) add(Move(rng));
            if (Chance(rng, 40)) add(make(Action::kUse));
        } else if (motif < 88) {
            // These go in as kOther, so Player does not remember them as set down and WaysOut does
            // not try to set them down again.
            add(make(Action::kOther, Pick<int>(rng, {1, 2, 3, 5, 7, 10, 13, 14, 15})));
        } else if (motif < 94) {
            add(make(Action::kPutAway));
        } else {
            add(make(Action::kUse));
            add(make(Action::kWait, -1, 0, Roll(rng, 5, 40)));
        }
        if (Chance(rng, 35)) add(Move(rng));
    }
    return v;
}

// Builds the trials from the notes alone, without playing. The same seed, notes and count give the
// same list, which lets a trial be named by its number.
std::vector<Trial> Plan(uint32_t seed, const std::vector<StepNote>& notes, int count) {
    // The arithmetic wraps at 32 bits and the factor is odd, so two different seeds do not end up
    // with the same engine seed.
    std::mt19937 rng(seed * 2654435761u + 97u);
    // There is one list of note numbers per place, plus a last one with every usable step. A step
    // noted for wind and wall is in both of those lists and in the last.
    std::vector<std::vector<int64_t>> byPlace(kPlaceCount + 1);
    // A note is the state after its step: trial step s + 1 starts from it.
    for (size_t s = 30; s < notes.size(); ++s) {
        // A trial must not begin behind a pop-up, without a hero or in another room.
        if (!notes[s].usable) continue;
        byPlace[kPlaceCount].push_back(static_cast<int64_t>(s));
        for (int b = 0; b < kPlaceCount; ++b)
            if (notes[s].places & (1u << b)) byPlace[static_cast<size_t>(b)].push_back(static_cast<int64_t>(s));
    }
    // The places the route has, in a seeded order, each with "sampled" (any step) between.
    std::vector<int> order;
    // Places the route does not reach are left out, which also keeps Pick away from their empty
    // lists.
    for (int b = 0; b < kPlaceCount; ++b)
        if (!byPlace[static_cast<size_t>(b)].empty()) order.push_back(b);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<int> turns;
    // With the places shuffled to wall, raft the turns are wall, sampled, raft, sampled. Trial 4
    // starts over with wall, so rare places get as many trials as common ones.
    for (int b : order) turns.push_back(b), turns.push_back(kPlaceCount);
    if (turns.empty()) turns.push_back(kPlaceCount);
    std::vector<Trial> plan;
    // Without a usable step there is nothing to start from. The plan is then empty and Play runs
    // no trial.
    if (byPlace[kPlaceCount].empty()) return plan;
    for (int i = 0; i < count; ++i) {
        const int place = turns[static_cast<size_t>(i) % turns.size()];
        const int64_t note = Pick(rng, byPlace[static_cast<size_t>(place)]);
        Trial t;
        // Note 30 is the state after 31 steps, so the trial's step is 31 and ToRouteStep plays
        // frames 0 to 30 to get back to it.
        t.step = note + 1;
        t.place = place == kPlaceCount ? "sampled" : kPlaceNames[place];
        // The position is kept for the report. The replay finds its place by the step count, not
        // by these values.
        t.x = notes[static_cast<size_t>(note)].x;
        t.y = notes[static_cast<size_t>(note)].y;
        t.actions = MakeString(rng);
        plan.push_back(t);
    }
    return plan;
}

// ---- Playing ----

game_test::PlanetEntry EntryOf(const FuzzRoute& r) {
    // Record and ToRouteStep both enter through this. A replay reaches the noted state only if the
    // slot, seed and settings are the same as in the recording.
    game_test::PlanetEntry e;
    e.planet = r.planet;
    e.slotIni = r.slotIni;
    e.seed = kRoomSeed;
    e.logDraws = false;
    e.draw = false;
    return e;
}

// The route's own run: every step's keys and place.
struct Recording {
    // Frames and notes are used by the same step index: Plan chooses a step from the notes, and
    // ToRouteStep plays the frames up to it. Frames are filled only when the run succeeded.
    bool ok = false;
    std::string error;
    std::vector<std::vector<int32_t>> frames;
    std::vector<StepNote> notes;
};

// Plays the whole route once on its own host, which is stopped again on each way out of the
// function before a trial starts another.
Recording Record(const FuzzRoute& route) {
    Recording rec;
    GameHost host;
    std::string error;
    if (!game_test::EnterPlanetByMenus(host, EntryOf(route), &error)) {
        rec.error = "planet " + std::to_string(route.planet) + " not entered: " + error;
        game_test::StopWindowed(host);
        return rec;
    }
    // This is taken after the planet is entered, so steps the route spends in any other room are
    // noted as not usable.
    const int32_t room = host.Room();
    const game_test::RouteRun run = game_test::RunRouteFile(host, route.file, [&] {
        // The callback itself has to advance the game. The note is taken after the step so that it
        // shows what the keys led to.
        host.Step();
        StepNote n;
        CInstance* h = Hero(host);
        n.usable = h != nullptr && host.Room() == room && !PopUp(host);
        // The position is noted behind a pop-up too, since RunTrials can report a step that Plan
        // would not choose. The places are worked out only for usable steps.
        if (h != nullptr) {
            n.x = V(h, "x"), n.y = V(h, "y");
            if (n.usable) n.places = PlacesOf(host, h);
        }
        // A note is added even when there is no hero; skipping one would shift all later notes
        // against the frames.
        rec.notes.push_back(n);
    });
    game_test::StopWindowed(host);
    if (!run.ok) {
        rec.error = run.error;
        return rec;
    }
    rec.frames = run.frames;
    rec.ok = true;
    return rec;
}

// One trial on a started host at its route step.
class Player {
public:
    // The keys, room size and death count are read from the running game, so the host must already
    // be at the trial's route step. Deaths during the route are part of the baseline and do not
    // count as a way out.
    Player(GameHost& host, int32_t room) : m_host(host), m_room(room) {
        m_use = static_cast<int32_t>(host.Global("key_use", 0));
        m_interact = static_cast<int32_t>(host.Global("key_interact", 0));
        m_roomW = host.Global("room_width");
        m_roomH = host.Global("room_height");
        m_deaths = Deaths(host);
    }

    // Empty until a check fails. The first failure stays: Step then returns at once, and Hold,
    // Take and WaysOut stop.
    const std::string& Failure() const { return m_failure; }
    // The way out that left the place.
    const std::string& WayOut() const { return m_wayOut; }
    std::string Keys() const { return KeysText(m_frames, m_use, m_interact); }

    // A step run by someone else (a route's replay of the keys), checked.
    void Stepped() {
        // The keys of such a step are unknown here, so an empty set stands in for them. Only the
        // number of frames is then meaningful, and ReplayKeys reports its input text instead of
        // Keys().
        m_frames.emplace_back();
        Check();
    }
    // Every key of a trial goes through here, so the recorded frames are the full input and end at
    // the step that failed. A step spent on closing a pop-up uses up the step asked for: a hold of
    // 5 with two pop-up steps walks for 3.
    void Step(std::set<int32_t> keys) {
        if (!m_failure.empty()) return;
        // A pop-up (a tool or a find) is closed as a player closes it.
        if (PopUp(m_host)) keys = {kEnter};
        HoldKeys(m_host, &m_held, keys);
        m_host.Step();
        // Records what was really held, including an Enter put in for a pop-up, so that the text
        // replays the same way.
        m_frames.push_back(keys);
        if (std::getenv("ZIVUZO_TOOL_FUZZ_TRACE") != nullptr) {
            if (CInstance* h = Hero(m_host))
                std::printf("  step %zu keys %zu: (%g, %g) v %g scale %g equip %g\n", m_frames.size(), keys.size(),
                            V(h, "x"), V(h, "y"), V(h, "vspeed"), V(h, "image_xscale"), Equip());
        }
        Check();
    }
    void Hold(std::set<int32_t> keys, int n) {
        for (int i = 0; i < n && m_failure.empty(); ++i) Step(keys);
    }
    // The empty second step is needed: HoldKeys sends nothing for a key that is still down, so
    // without it a second press of the same key would be one long hold.
    void Press(int32_t key) {
        Step({key});
        Step({});
    }
    // The gear keys until `tool` is in hand; stops where they are refused.
    void Take(int tool) {
        // The number of presses is capped so that a tool that does not come up cannot loop
        // forever. The tool is therefore not certain to be in hand afterwards, and the actions
        // that follow use whatever is.
        for (int k = 0; k < 42 && m_failure.empty() && Equip() != tool; ++k) {
            const double before = Equip();
            Press(kNextTool);
            // An unchanged tool after a press means the key was refused, and further presses would
            // only add steps.
            if (Equip() == before) break;
        }
    }
    void Play(const Action& a) {
        // A dir of 0 gives no side key: a jump or flight goes straight up.
        const std::set<int32_t> side = a.dir > 0 ? std::set<int32_t>{kRight} : a.dir < 0 ? std::set<int32_t>{kLeft}
                                                                                     : std::set<int32_t>{};
        std::set<int32_t> up = side;
        up.insert(kUp);
        switch (a.kind) {
            case Action::kSetDown:
                // Remembered for WaysOut, which tries setting this tool down again. This is the
                // only difference from kOther, whose keys are shared below.
                m_setDown.insert(a.tool);
                [[fallthrough]];
            case Action::kOther:
                Take(a.tool);
                Press(m_use);
                Hold({}, 4);
                break;
            case Action::kShrink:
                Take(kShrink);
                Press(m_use);
                Hold({}, 4);
                break;
            case Action::kUse: Press(m_use); break;
            case Action::kJetpack:
                Take(kJetpack);
                // A flight holds the same keys as a jump; the Jetpack in hand makes the
                // difference.
                Hold(up, a.steps);
                break;
            case Action::kPutAway: Press(kPutAwayKey); break;
            case Action::kWalk: Hold(side, a.steps); break;
            case Action::kJump: Hold(up, a.steps); break;
            case Action::kWait: Hold({}, a.steps); break;
        }
    }

    // The ways out, one after another from where the string left him, each
    // judged once it has settled: out when he is kWayOutDistance away, has
    // died (and been put back at his respawn point) or is in another room.
    void WaysOut() {
        // He may still be falling or drifting when the string ends. The start position is taken
        // after this wait, so that such movement does not pass for a way out.
        Hold({}, 40);
        CInstance* h = Hero(m_host);
        if (!m_failure.empty() || h == nullptr) return;
        // The string itself already took him out, by a death or into another room, so there is no
        // place left to escape from.
        if (m_host.Room() != m_room || Deaths(m_host) > m_deaths) {
            m_wayOut = "none needed";
            return;
        }
        // Out measures from this point for all the ways, although each way begins where the one
        // before it ended.
        m_x0 = V(h, "x"), m_y0 = V(h, "y");
        m_deaths = Deaths(m_host);
        struct Way {
            const char* name;
            std::function<void()> keys;
        };
        // The first way that works ends the search, so the plain moves come before those that need
        // tools. The lambdas capture by reference and run only within this function.
        std::vector<Way> ways = {
            {"walk left", [&] { Hold({kLeft}, 30); }},
            {"walk right", [&] { Hold({kRight}, 60); }},
            {"jump left", [&] { Hold({kLeft, kUp}, 12), Hold({kLeft}, 24); }},
            {"jump right", [&] { Hold({kRight, kUp}, 12), Hold({kRight}, 36); }},
            {"interact", [&] { Press(m_interact), Hold({}, 10), Hold({kRight}, 30); }},
            // What the tool in hand set down in the way is set down again
            // behind him (a pad, a crate ...), and he walks on.
            {"the tool used facing left, then right", [&] {
                 Hold({kLeft}, 1), Press(m_use), Hold({}, 5), Hold({kRight}, 40);
             }},
            {"the tool used facing right, then left", [&] {
                 Hold({kRight}, 1), Press(m_use), Hold({}, 5), Hold({kLeft}, 40);
             }},
            // A node beside him opened by the Electric Key held to it (a
            // door he came in by shuts behind him), and out through the door.
            {"the Electric Key held, then right", [&] {
                 Take(kElectricKey), Hold({m_use}, 20), Hold({kRight}, 40);
             }},
            {"the Electric Key held, then left", [&] {
                 Take(kElectricKey), Hold({m_use}, 20), Hold({kLeft}, 60);
             }},
            {"the tool put away", [&] { Press(kPutAwayKey), Hold({kLeft}, 30), Hold({kRight, kUp}, 12), Hold({kRight}, 40); }},
            {"another tool", [&] { Press(kPrevTool), Press(m_use), Hold({kLeft, kUp}, 12), Hold({kLeft}, 30); }},
            {"the Shrinking Device", [&] {
                 Take(kShrink), Press(m_use), Hold({}, 20), Hold({kLeft}, 30), Press(m_use), Hold({}, 20);
                 Hold({kRight, kUp}, 12), Hold({kRight}, 30);
             }},
            {"the Jetpack", [&] {
                 Take(kJetpack), Hold({kUp}, 40), Hold({kLeft, kUp}, 30), Hold({kRight, kUp}, 50);
                 Hold({kDown}, 10);
             }},
        };
        // What the string set down taken again and set down behind him, each
        // way (before the tool is put away and the device used).
        for (int tool : m_setDown) {
            // Position 9 is "the tool put away" in the list above; adding or removing an entry
            // before it means changing this number here and below.
            ways.insert(ways.begin() + 9, {"a tool it set down, set down again facing left, then right", [&, tool] {
                                Take(tool), Hold({kLeft}, 1), Press(m_use), Hold({}, 5), Hold({kRight}, 40);
                            }});
            // Inserting at the same position puts later entries first: with tools 0 and 12 the
            // order is 12 facing right, 12 facing left, then 0 facing right, 0 facing left. The
            // tool is captured by value because the loop variable is gone when the lambda runs.
            ways.insert(ways.begin() + 9, {"a tool it set down, set down again facing right, then left", [&, tool] {
                                Take(tool), Hold({kRight}, 1), Press(m_use), Hold({}, 5), Hold({kLeft}, 40);
                            }});
        }
        std::string tried;
        for (const Way& w : ways) {
            // Small from an earlier way, he grows back first where he can
            // (the gear keys are refused while he is small).
            // (The device grows him only with room beside him: off a wall first.)
            for (int side : {kRight, kLeft}) {
                // If the first try off to the right has made him full size, the second round sees
                // that and breaks before the device could shrink him again.
                CInstance* now = Hero(m_host);
                if (now == nullptr || !(V(now, "image_xscale") < 1) || Equip() != kShrink) break;
                Hold({side}, 4), Press(m_use), Hold({}, 10);
            }
            if (std::getenv("ZIVUZO_TOOL_FUZZ_TRACE") != nullptr) std::printf("  way: %s\n", w.name);
            w.keys();
            // Keys are released before judging, so that a jump or flight has time to come down.
            Hold({}, 30);
            // A failed check during a way ends the trial with that failure, even if the way also
            // moved him far enough.
            if (!m_failure.empty()) return;
            if (Out()) {
                m_wayOut = w.name;
                return;
            }
            tried += std::string(tried.empty() ? "" : ", ") + w.name;
        }
        // He is looked up again after all those steps; if he is gone, the text shows NaN for his
        // position.
        h = Hero(m_host);
        std::ostringstream o;
        o << "no key leaves the place: the string left him at (" << m_x0 << ", " << m_y0 << "), and after " << tried
          << " he is at (" << (h ? V(h, "x") : NAN) << ", " << (h ? V(h, "y") : NAN) << "): never "
          << kWayOutAcross << " px across, nor " << kWayOutDistance << " px up or down standing";
        m_failure = o.str();
    }

private:
    double Equip() const { return m_host.Global("equip"); }
    // Leaving the room or dying counts as out. With no hero in the same room there is nothing to
    // measure, and the answer is no.
    bool Out() {
        if (m_host.Room() != m_room || Deaths(m_host) > m_deaths) return true;
        CInstance* h = Hero(m_host);
        if (h == nullptr) return false;
        const double x = V(h, "x"), y = V(h, "y");
        // Across, or up or down and standing there (not held in the air).
        return std::fabs(x - m_x0) >= kWayOutAcross ||
               (std::fabs(y - m_y0) >= kWayOutDistance && !Free(m_host, h, x, y + 1));
    }
    // Runs after each step, but only in the trial's room, because the stored width and height
    // belong to that room.
    void Check() {
        if (!m_failure.empty() || m_host.Room() != m_room) return;
        CInstance* h = Hero(m_host);
        if (h == nullptr) return;
        const double x = V(h, "x"), y = V(h, "y");
        std::ostringstream o;
        // The box edges are whole pixels inside the room: in a room 640 wide a right edge of 639
        // passes and 640 fails.
        if (V(h, "bbox_left") < 0 || V(h, "bbox_top") < 0 || V(h, "bbox_right") >= m_roomW ||
            V(h, "bbox_bottom") >= m_roomH) {
            o << "his box left the room (" << m_roomW << " x " << m_roomH << "): at (" << x << ", " << y
              << "), box " << V(h, "bbox_left") << "-" << V(h, "bbox_right") << ", " << V(h, "bbox_top") << "-"
              << V(h, "bbox_bottom") << ", after " << m_frames.size() << " steps";
            m_failure = o.str();
            return;
        }
        if (Free(m_host, h, x, y)) {
            // Only steps in a row count, so brushing a solid for a moment does not add up over a
            // trial.
            m_stuck = 0;
            return;
        }
        // The failure comes at kStuckSteps + 1 steps in a row; exactly kStuckSteps is still
        // allowed.
        if (++m_stuck > kStuckSteps) {
            o << "his box in a solid (" << SolidsMet(m_host, h) << ") for " << m_stuck << " steps at (" << x << ", " << y << "), scale "
              << V(h, "image_xscale") << ", after " << m_frames.size() << " steps";
            m_failure = o.str();
        }
    }

    // Held by reference, so the host must outlive the player.
    GameHost& m_host;
    int32_t m_room;
    int32_t m_use = -1, m_interact = -1;
    double m_roomW = 0, m_roomH = 0, m_deaths = 0;
    double m_x0 = 0, m_y0 = 0;
    int m_stuck = 0;
    // Starts empty, which is right only because ToRouteStep has released the route's keys.
    std::set<int32_t> m_held;
    std::set<int> m_setDown;  // the tools the string set down
    std::vector<std::set<int32_t>> m_frames;
    std::string m_failure, m_wayOut;
};

void FillGear() {
    // The name is looked up once, and the twenty elements are then written by index.
    const int32_t gear = Variable_FindUser("gear");
    for (uint32_t t = 0; t < 20; ++t) {
        RValue v = RValue_MakeReal(1);
        Variable_SetGlobal(gear, t, &v);
    }
}

// A fresh host in the planet, the route's keys played up to `step`, the
// gear filled. False (with the result's error) when the planet was not entered.
bool ToRouteStep(GameHost& host, const FuzzRoute& route, const Recording& rec, int64_t step, FuzzResult* result) {
    std::string error;
    if (!game_test::EnterPlanetByMenus(host, EntryOf(route), &error)) {
        result->ok = false;
        result->error = "planet " + std::to_string(route.planet) + " not entered: " + error;
        game_test::StopWindowed(host);
        return false;
    }
    std::set<int32_t> held;
    // A step beyond the end of the route stops at the last recorded frame.
    for (int64_t s = 0; s < step && s < static_cast<int64_t>(rec.frames.size()); ++s) {
        HoldKeys(host, &held, {rec.frames[static_cast<size_t>(s)].begin(), rec.frames[static_cast<size_t>(s)].end()});
        host.Step();
    }
    // Keys left down would go unnoticed by Player, whose own set starts empty, and would stay held
    // through the trial.
    for (int32_t k : held) host.KeyUp(k);
    // Filled only now, after the replay: with extra tools from the start the route's gear keys
    // could select something else, and the run would drift from the recording.
    FillGear();
    return true;
}

// Plays each trial of `trials` whose number `only` allows (-1: all).
FuzzResult Play(const FuzzRoute& route, const Recording& rec, const std::vector<Trial>& trials, uint32_t seed,
                int only, bool numbered) {
    FuzzResult result;
    for (size_t i = 0; i < trials.size(); ++i) {
        // Skipped trials keep their number, and result.trials counts only those played.
        if (only >= 0 && static_cast<int>(i) != only) continue;
        const Trial& t = trials[i];
        GameHost host;
        // A planet that cannot be entered ends the whole run; the trials played so far stay in the
        // result. Each trial gets a fresh host, so none depends on the one before.
        if (!ToRouteStep(host, route, rec, t.step, &result)) return result;
        const int32_t room = host.Room();
        Player p(host, room);
        for (const Action& a : t.actions) p.Play(a);
        CInstance* h = Hero(host);
        // Taken right after the string, before WaysOut lets him settle and moves him about.
        const double sx = h ? V(h, "x") : NAN, sy = h ? V(h, "y") : NAN;
        p.WaysOut();
        ++result.trials;
        h = Hero(host);
        std::printf("tool fuzz: %s seed %u trial %zu, route step %lld (%s) at (%g, %g), the string from (%g, %g) "
                    "to (%g, %g): %s\n",
                    route.file.c_str(), seed, i, static_cast<long long>(t.step), t.place.c_str(), t.x, t.y, sx, sy,
                    h ? V(h, "x") : NAN, h ? V(h, "y") : NAN, p.Failure().empty() ? ("out by " + p.WayOut()).c_str() : p.Failure().c_str());
        // Flushed so that the line is visible even if a later trial brings the process down.
        std::fflush(stdout);
        result.ends.push_back({h ? V(h, "x") : NAN, h ? V(h, "y") : NAN, p.Failure(), p.Keys()});
        // A failed trial becomes a finding and the loop goes on. It does not clear result.ok,
        // which tells only whether the run could be carried out.
        if (!p.Failure().empty()) {
            Finding f;
            // Trials given by hand have no number in a seeded plan, and FindingText words -1
            // accordingly.
            f.seed = seed, f.route = route.file, f.planet = route.planet, f.trial = numbered ? static_cast<int>(i) : -1;
            f.t = t, f.what = p.Failure(), f.keys = p.Keys();
            result.findings.push_back(f);
        }
        game_test::StopWindowed(host);
    }
    return result;
}

}  // namespace

const std::vector<FuzzRoute>& FuzzRoutes() {
    // Each as its route test enters it.
    static const std::vector<FuzzRoute> routes = {
        {"planet_1.route", 1, Slot({}, "[species]\r\ntotal=\"1\"\r\n1=\"1\"\r\n")},
        {"planet_2.route", 2, Slot({0, 1, 2, 4, 9}, "")},
        {"planet_2_return.route", 2,
         Slot({0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18}, "[species]\r\ntotal=\"1\"\r\n")},
        {"planet_3.route", 3, "[species]\r\ntotal=\"1\"\r\n" + game_test::ToolsIni({0, 1, 2, 4, 9, 3, 8, 11, 13, 15, 5})},
        {"planet_4.route", 4,
         Slot({0, 1, 2, 3, 4, 5, 6, 8, 9, 11, 13, 14, 15, 16, 17}, "[species]\r\ntotal=\"1\"\r\n")},
        {"planet_5.route", 5,
         "[species]\r\ntotal=\"1\"\r\n1=\"1\"\r\n" +
             game_test::ToolsIni({0, 1, 2, 4, 9, 3, 8, 11, 13, 15, 6, 14, 16, 17, 10, 18})},
    };
    return routes;
}

// The pointer leads into the static list and stays valid for the whole run; an unknown file gives
// null.
const FuzzRoute* FindFuzzRoute(const std::string& file) {
    for (const FuzzRoute& r : FuzzRoutes())
        if (r.file == file) return &r;
    return nullptr;
}

// The short form used in findings: a flight with dir 1 and 40 steps reads "Jetpack up+right 40".
std::string ActionText(const Action& a) {
    const std::string side = a.dir > 0 ? "right" : a.dir < 0 ? "left" : "";
    switch (a.kind) {
        case Action::kSetDown: return "set down tool " + std::to_string(a.tool);
        case Action::kShrink: return "shrink";
        case Action::kUse: return "use";
        case Action::kJetpack: return "Jetpack up" + (side.empty() ? "" : "+" + side) + " " + std::to_string(a.steps);
        case Action::kPutAway: return "put away";
        case Action::kOther: return "use tool " + std::to_string(a.tool);
        case Action::kWalk: return "walk " + side + " " + std::to_string(a.steps);
        case Action::kJump: return "jump" + (side.empty() ? "" : " " + side) + " " + std::to_string(a.steps);
        case Action::kWait: return "wait " + std::to_string(a.steps);
    }
    return "";
}

std::string FindingText(const Finding& f) {
    std::ostringstream o;
    o << "tool fuzz: seed " << f.seed << ", " << f.route << " (planet " << f.planet << "), "
      << (f.trial >= 0 ? "trial " + std::to_string(f.trial) : std::string("a trial given by hand")) << ", route step " << f.t.step << " (" << f.t.place << ") at (" << f.t.x << ", " << f.t.y << "): " << f.what
      << "; actions:";
    for (size_t i = 0; i < f.t.actions.size(); ++i) o << (i ? ", " : " ") << ActionText(f.t.actions[i]);
    // The keys use the route text format, so together with the route step they can be passed to
    // ReplayKeys.
    o << "; keys after the route step, all twenty tools in the gear:\n" << f.keys;
    return o.str();
}

namespace {

// The route by its file and its own run; null (with the result's error)
// when there is no such route or its run failed.
const FuzzRoute* Recorded(const std::string& file, Recording* rec, FuzzResult* result) {
    // The name is checked before recording, which plays the entire route and is the slow part.
    const FuzzRoute* route = FindFuzzRoute(file);
    if (route == nullptr) {
        result->ok = false;
        result->error = "no route " + file;
        return nullptr;
    }
    *rec = Record(*route);
    if (!rec->ok) {
        result->ok = false;
        result->error = rec->error;
        return nullptr;
    }
    return route;
}

}  // namespace

FuzzResult RunToolFuzz(const FuzzOptions& options) {
    FuzzResult result;
    Recording rec;
    const FuzzRoute* route = Recorded(options.route, &rec, &result);
    if (route == nullptr) return result;
    // The full plan is made even when a single trial is wanted, so that onlyTrial picks the same
    // trial as in the full run.
    const std::vector<Trial> plan = Plan(options.seed, rec.notes, options.trials);
    return Play(*route, rec, plan, options.seed, options.onlyTrial, true);
}

FuzzResult RunTrials(const std::string& file, const std::vector<Trial>& trials, uint32_t seed) {
    FuzzResult result;
    Recording rec;
    const FuzzRoute* route = Recorded(file, &rec, &result);
    if (route == nullptr) return result;
    std::vector<Trial> given = trials;
    // Fills in the start position for the report: step 31 takes note 30. A step of 0 or beyond the
    // notes keeps the position the caller gave.
    for (Trial& t : given)
        if (t.step > 0 && t.step <= static_cast<int64_t>(rec.notes.size())) {
            t.x = rec.notes[static_cast<size_t>(t.step - 1)].x;
            t.y = rec.notes[static_cast<size_t>(t.step - 1)].y;
        }
    return Play(*route, rec, given, seed, -1, false);
}

// Plays keys as route text, such as a finding's, from a route step with all tools in the gear.
// RunRoute works the keys, while Player serves only to check each step.
FuzzResult ReplayKeys(const std::string& file, int64_t step, const std::string& keys) {
    FuzzResult result;
    Recording rec;
    const FuzzRoute* route = Recorded(file, &rec, &result);
    if (route == nullptr) return result;
    GameHost host;
    if (!ToRouteStep(host, *route, rec, step, &result)) return result;
    Player p(host, host.Room());
    // A death is a trial's way out, not a failure of its keys.
    const game_test::RouteRun run = game_test::RunRoute(host, "allow death\nallow death\nallow death\n" + keys, "keys", [&] {
        host.Step();
        p.Stepped();
    });
    CInstance* h = Hero(host);
    result.trials = 1;
    // An error in running the text itself takes precedence over a failed check.
    result.ends.push_back({h ? V(h, "x") : NAN, h ? V(h, "y") : NAN, run.ok ? p.Failure() : run.error, keys});
    game_test::StopWindowed(host);
    return result;
}

// Unset or empty gives the fallback. Text that does not start with a number reads as seed 0, not
// as the fallback.
uint32_t SeedFromEnvironment(uint32_t fallback) {
    const char* s = std::getenv("ZIVUZO_TOOL_FUZZ_SEED");
    return s != nullptr && *s != '\0' ? static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) : fallback;
}

// -1 means all trials, as Play understands it; text that is not a number reads as trial 0.
int TrialFromEnvironment() {
    const char* s = std::getenv("ZIVUZO_TOOL_FUZZ_TRIAL");
    return s != nullptr && *s != '\0' ? std::atoi(s) : -1;
}

}  // namespace tool_fuzz
