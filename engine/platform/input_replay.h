// Input replay, a test-harness feature of the real program: a recorded list
// of the keys held in each game step, played back as key events from the
// first step of a named room on, one frame of the list per game step, with
// the random seed of the recording set as that room starts (before its
// instances are created, so their creation draws alike too). Off unless the
// environment names a file:
//   ZIVUZO_INPUT_REPLAY=FILE          the replay (format below)
//   ZIVUZO_INPUT_REPLAY_ROOM=NAME     the room it starts in (name or index;
//                                     default: the first room the game runs)
//   ZIVUZO_INPUT_REPLAY_DONE=FILE     its progress: "playing STEPS" every 15
//                                     steps, "done STEPS" once the last frame
//                                     has been played
// The file, as the game tests' route driver writes it:
//   zivuzo-replay 1
//   seed S
//   F k1 k2 ...        from frame F (0: the room's first step) on, exactly
//                      these engine key codes held; the last line (no keys)
//                      releases everything and ends the replay
//   F mouse X Y        before frame F the pointer moves to window pixel X, Y
//   F press B          before frame F mouse button B (1 left, 2 right) goes
//   F release B        down, or up, where the pointer is
//   F seed S ROOM      from frame F on, seed S is set when ROOM next starts
//                      (as InputReplay_SeedOnRoomStart)
// Key lines come in rising order, and so do the other lines (several may
// share a frame, played in the file's order); the replay ends with the
// last line of either kind. A bad file is refused with the line.
// The progress file reads "WORD STEPS ROOM" (ROOM: the room index of the
// coming step), written again at once whenever the room changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct InputReplayChange {
    int32_t frame = 0;
    std::vector<int32_t> keys;  // held from this frame on
};

// A pointer or seed event of a frame.
struct InputReplayEvent {
    enum Kind { kMouse, kPress, kRelease, kSeed };
    int32_t frame = 0;
    Kind kind = kMouse;
    int64_t a = 0, b = 0;  // x, y | button | seed, room
};

struct InputReplayScript {
    uint32_t seed = 0;
    std::vector<InputReplayChange> changes;
    std::vector<InputReplayEvent> events;
};

// Parses a replay text; on failure answers false with "line N: what".
bool InputReplay_Parse(const std::string& text, InputReplayScript* out, std::string* error);

// What the replay needs from above: the room that the coming step runs in
// (-1 none) and a room's index by name (-1 unknown). Filled by the runner.
struct InputReplayHooks {
    int32_t (*currentRoom)() = nullptr;
    int32_t (*roomIndex)(const char* name) = nullptr;
};
extern InputReplayHooks g_InputReplayHooks;

// Arms the replay: `room` names the room (empty: the first one seen).
void InputReplay_Start(const InputReplayScript& script, const std::string& room, const std::string& doneFile);
// Reads the environment variables above; answers whether a replay is armed.
// A file that cannot be read or parsed is reported on the release console.
bool InputReplay_StartFromEnvironment();
void InputReplay_Stop();
bool InputReplay_Armed();
// Frames played so far (0 before the room is reached).
int32_t InputReplay_FramesPlayed();
bool InputReplay_Finished();

// Called as a room starts, before its instances are created: sets the armed
// replay's seed when it is the replay's room (first time only), and a seed
// asked for by InputReplay_SeedOnRoomStart.
void InputReplay_RoomStarting(int32_t room);
// A one-shot seed set when `room` next starts (tests that record a replay
// seed the room the same way the real program's replay does).
void InputReplay_SeedOnRoomStart(int32_t room, uint32_t seed);

// Called once before each game step's input is read: once the named room is
// current it sets the seed (first frame only, unless it was set as the room
// started) and sends the key changes of the frame through `key` (down or
// up, engine key codes), then its pointer events through `mouse` (button 0:
// a move to x, y; 1 or 2: that button down or up at x, y, the pointer's
// last place) and asks for its rooms' seeds.
using InputReplayMouse = void (*)(int32_t x, int32_t y, int32_t button, bool down);
void InputReplay_BeforeStep(void (*key)(int32_t code, bool down), InputReplayMouse mouse = nullptr);
