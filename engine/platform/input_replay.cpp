// Input replay of recorded held keys, frame by frame from a named room's
// first step (see input_replay.h).
#include "platform/input_replay.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/console.h"
#include "base/random.h"

InputReplayHooks g_InputReplayHooks;

namespace input_replay_detail {

// The one replay of the process. It moves from armed to started to finished, and armed stays set
// after finishing, so callers that want to know whether it still plays must look at both.
struct State {
    bool armed = false;
    bool started = false;
    bool finished = false;
    InputReplayScript script;
    std::string room;
    std::string doneFile;
    int32_t target = -1;     // room index, resolved when first needed
    bool seeded = false;     // the seed was set as the target room started
    int32_t frame = 0;       // next frame to play
    size_t next = 0;         // next change to apply
    size_t nextEvent = 0;    // next pointer or seed event
    std::vector<int32_t> held;
    int32_t mouseX = 0, mouseY = 0;
    int32_t lastRoom = -1;   // the room last written to the progress file
};
State g_State;

// Accepts a word only if all of it is a decimal number from lo to hi; "12x" is refused. strtoll
// clamps a number too long for it to the 64-bit limits, which the range test then rejects for the
// bounds used here. On failure *out is untouched.
bool ParseInt(const std::string& word, int64_t lo, int64_t hi, int64_t* out) {
    if (word.empty()) return false;
    char* end = nullptr;
    const long long v = std::strtoll(word.c_str(), &end, 10);
    if (end == nullptr || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// A one-shot seed for the next start of a room (-1: none).
int32_t g_seedRoom = -1;
// Has meaning only while g_seedRoom is 0 or more.
uint32_t g_roomSeed = 0;

// The armed replay's room index, resolved on first need; false (and the
// replay disarmed) when the name is unknown.
bool ResolveTarget(State& s, int32_t room) {
    // The index is looked up once and kept for the rest of the replay.
    if (s.target >= 0) return true;
    int64_t index = 0;
    // An empty name adopts the room passed in. A name made of digits, such as "12", is taken as
    // index 12 without asking the hook.
    if (s.room.empty()) s.target = room;
    else if (ParseInt(s.room, 0, 1000000, &index)) s.target = static_cast<int32_t>(index);
    else if (g_InputReplayHooks.roomIndex != nullptr) s.target = g_InputReplayHooks.roomIndex(s.room.c_str());
    if (s.target >= 0) return true;
    g_pReleaseConsole->Output("Input replay: no room %s\n", s.room.c_str());
    // Disarming keeps the message from coming back on each later step.
    s.armed = false;
    return false;
}

// "playing N" while it plays (every 15 steps), "done N" at the end.
void WriteProgress(const State& s, const char* word) {
    if (s.doneFile.empty()) return;
    const std::string tmp = s.doneFile + ".tmp";
    {
        // The stream closes at the end of this block, before the rename, so the final name is
        // given only to a file already written.
        std::ofstream out(tmp, std::ios::trunc);
        out << word << " " << s.frame << " " << s.lastRoom << "\n";
    }
    std::rename(tmp.c_str(), s.doneFile.c_str());
}

}  // namespace input_replay_detail

// Builds the script in a local and moves it to *out only after the last check, so a refused text
// leaves *out alone.
bool InputReplay_Parse(const std::string& text, InputReplayScript* out, std::string* error) {
    using input_replay_detail::ParseInt;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    InputReplayScript script;
    bool header = false, seed = false;
    // Answers false so that callers can return it directly. The two checks after the loop report
    // the number of the last line read.
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Callers may pass text read in binary mode, where lines can still end in CR LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Blank lines are skipped but counted, so reported numbers match the file.
        if (w.empty()) continue;
        if (!header) {
            if (w.size() != 2 || w[0] != "zivuzo-replay" || w[1] != "1") return fail("not a replay (version 1)");
            header = true;
            continue;
        }
        // The recording's own seed has the word first, as in "seed 7". The form "40 seed 7 3"
        // starts with a frame and is handled below as an event.
        if (w[0] == "seed") {
            int64_t v = 0;
            if (seed || w.size() != 2 || !ParseInt(w[1], 0, 0xFFFFFFFFll, &v)) return fail("bad seed line");
            script.seed = static_cast<uint32_t>(v);
            seed = true;
            continue;
        }
        InputReplayChange c;
        int64_t v = 0;
        if (!ParseInt(w[0], 0, 100000000, &v)) return fail("bad frame number");
        c.frame = static_cast<int32_t>(v);
        if (w.size() >= 2 && (w[1] == "mouse" || w[1] == "press" || w[1] == "release" || w[1] == "seed")) {
            InputReplayEvent e;
            e.frame = c.frame;
            // Events may share a frame, so only a step back is refused. Order is checked within
            // each list: a key line for frame 30 may follow a mouse line for frame 40.
            if (!script.events.empty() && e.frame < script.events.back().frame) return fail("frames out of order");
            if (w[1] == "mouse") {
                e.kind = InputReplayEvent::kMouse;
                if (w.size() != 4 || !ParseInt(w[2], -100000, 100000, &e.a) || !ParseInt(w[3], -100000, 100000, &e.b))
                    return fail("bad mouse line");
            } else if (w[1] == "seed") {
                e.kind = InputReplayEvent::kSeed;
                // a takes the seed and b the room index.
                if (w.size() != 4 || !ParseInt(w[2], 0, 0xFFFFFFFFll, &e.a) || !ParseInt(w[3], 0, 1000000, &e.b))
                    return fail("bad seed line");
            } else {
                e.kind = w[1] == "press" ? InputReplayEvent::kPress : InputReplayEvent::kRelease;
                if (w.size() != 3 || !ParseInt(w[2], 1, 2, &e.a)) return fail("bad button line");
            }
            script.events.push_back(e);
            continue;
        }
        // Two key lines for one frame are refused too, since each states the full set of held keys
        // and playback applies one per step.
        if (!script.changes.empty() && c.frame <= script.changes.back().frame) return fail("frames out of order");
        // A line with only a frame number skips this loop and gives an empty set, which releases
        // everything.
        for (size_t k = 1; k < w.size(); ++k) {
            if (!ParseInt(w[k], 1, 255, &v)) return fail("bad key code");
            c.keys.push_back(static_cast<int32_t>(v));
        }
        script.changes.push_back(std::move(c));
    }
    if (!header) return fail("empty replay");
    if (!seed) return fail("no seed line");
    *out = std::move(script);
    return true;
}

void InputReplay_Start(const InputReplayScript& script, const std::string& room, const std::string& doneFile) {
    // Starting from a fresh State resets the frame count, positions and flags of an earlier
    // replay.
    input_replay_detail::State s;
    s.armed = true;
    s.script = script;
    s.room = room;
    s.doneFile = doneFile;
    input_replay_detail::g_State = std::move(s);
}

bool InputReplay_StartFromEnvironment() {
    const char* file = std::getenv("ZIVUZO_INPUT_REPLAY");
    if (file == nullptr || *file == '\0') return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        g_pReleaseConsole->Output("Input replay: cannot read %s\n", file);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    InputReplayScript script;
    std::string error;
    if (!InputReplay_Parse(text.str(), &script, &error)) {
        g_pReleaseConsole->Output("Input replay: %s: %s\n", file, error.c_str());
        return false;
    }
    const char* room = std::getenv("ZIVUZO_INPUT_REPLAY_ROOM");
    const char* done = std::getenv("ZIVUZO_INPUT_REPLAY_DONE");
    InputReplay_Start(script, room != nullptr ? room : "", done != nullptr ? done : "");
    g_pReleaseConsole->Output("Input replay: %s, %d changes, seed %u\n", file,
                              static_cast<int>(script.changes.size()), script.seed);
    return true;
}

void InputReplay_Stop() {
    // The one-shot room seed lives outside State and has to be cleared separately.
    input_replay_detail::g_State = {};
    input_replay_detail::g_seedRoom = -1;
}

void InputReplay_SeedOnRoomStart(int32_t room, uint32_t seed) {
    input_replay_detail::g_seedRoom = room;
    input_replay_detail::g_roomSeed = seed;
}

void InputReplay_RoomStarting(int32_t room) {
    using namespace input_replay_detail;
    if (room >= 0 && room == g_seedRoom) {
        // Cleared before use, so a later start of the same room is not seeded again.
        g_seedRoom = -1;
        Random_Seed(g_roomSeed);
    }
    // A replay without a named room starts with the first step's room (the
    // first rooms can come and go before any step), seeded there.
    State& s = g_State;
    // ResolveTarget comes after the cheaper tests because it can disarm the replay, and after the
    // empty-name test because it would otherwise bind an unnamed replay to this room.
    if (!s.armed || s.started || s.seeded || s.room.empty() || room < 0 || !ResolveTarget(s, room) ||
        room != s.target)
        return;
    s.seeded = true;
    // Runs after the one-shot seed, so if both fall on this room the replay's seed is the one in
    // force. The seeded flag stops InputReplay_BeforeStep from seeding a second time.
    Random_Seed(s.script.seed);
}
bool InputReplay_Armed() { return input_replay_detail::g_State.armed; }
int32_t InputReplay_FramesPlayed() { return input_replay_detail::g_State.frame; }
bool InputReplay_Finished() { return input_replay_detail::g_State.finished; }

void InputReplay_BeforeStep(void (*key)(int32_t code, bool down), InputReplayMouse mouse) {
    using namespace input_replay_detail;
    State& s = g_State;
    if (!s.armed || s.finished) return;
    // Without the hook the room is -1 and the replay never starts.
    const int32_t room = g_InputReplayHooks.currentRoom != nullptr ? g_InputReplayHooks.currentRoom() : -1;
    if (!s.started) {
        // Until the target room is current nothing is sent and no frame is counted. Once started
        // this test is skipped, so the replay carries on through later room changes.
        if (room < 0 || !ResolveTarget(s, room) || room != s.target) return;
        s.started = true;
        if (!s.seeded) Random_Seed(s.script.seed);
        g_pReleaseConsole->Output("Input replay: started in room %d\n", room);
    }
    // Equality is enough: frames rise strictly from 0 or more and s.frame advances by one per
    // step, so no change can be jumped over. Between changes the last set stays held.
    if (s.next < s.script.changes.size() && s.script.changes[s.next].frame == s.frame) {
        const std::vector<int32_t>& want = s.script.changes[s.next].keys;
        if (key != nullptr) {
            // Only differences are sent, releases first. Going from {37, 38} to {38, 39} sends 37
            // up, then 39 down, and nothing for 38.
            for (int32_t k : s.held)
                if (std::find(want.begin(), want.end(), k) == want.end()) key(k, false);
            for (int32_t k : want)
                if (std::find(s.held.begin(), s.held.end(), k) == s.held.end()) key(k, true);
        }
        s.held = want;
        ++s.next;
    }
    const std::vector<InputReplayEvent>& events = s.script.events;
    // Takes all events of this frame in file order. They are used up even when no mouse callback
    // was given.
    for (; s.nextEvent < events.size() && events[s.nextEvent].frame == s.frame; ++s.nextEvent) {
        const InputReplayEvent& e = events[s.nextEvent];
        switch (e.kind) {
            case InputReplayEvent::kMouse:
                // Kept because press and release lines carry no position; before any mouse line it
                // is 0, 0.
                s.mouseX = static_cast<int32_t>(e.a), s.mouseY = static_cast<int32_t>(e.b);
                if (mouse != nullptr) mouse(s.mouseX, s.mouseY, 0, false);
                break;
            case InputReplayEvent::kPress:
            case InputReplayEvent::kRelease:
                if (mouse != nullptr)
                    mouse(s.mouseX, s.mouseY, static_cast<int32_t>(e.a), e.kind == InputReplayEvent::kPress);
                break;
            case InputReplayEvent::kSeed:
                // There is a single slot, so a second seed event before the room starts replaces
                // the first.
                InputReplay_SeedOnRoomStart(static_cast<int32_t>(e.b), static_cast<uint32_t>(e.a));
                break;
        }
    }
    // From here on s.frame is the number of frames played, hence the minus 1 when the step itself
    // is reported.
    ++s.frame;
    // False in the same step that applies the last line, so a script with no lines at all finishes
    // after one step.
    const bool more = s.next < s.script.changes.size() || s.nextEvent < events.size();
    // Each room change with its step, to set beside the recording's.
    if (room != s.lastRoom) g_pReleaseConsole->Output("Input replay: step %d in room %d\n", s.frame - 1, room);
    // Writes at counts 1, 16, 31 and so on. lastRoom starts at -1, so the first step also counts
    // as a room change.
    if (more && (s.frame % 15 == 1 || room != s.lastRoom)) {
        s.lastRoom = room;
        WriteProgress(s, "playing");
    }
    if (!more) {
        // WriteProgress prints lastRoom, so it must be set before the final "done" line.
        s.lastRoom = room;
        s.finished = true;
        WriteProgress(s, "done");
        g_pReleaseConsole->Output("Input replay: done after %d steps\n", s.frame);
    }
}
