// The game test host: the real packed game.ios with the game's compiled code,
// run in this process through the runner's own start-up, one step at a time.
//
//   game_test::GameHost host;
//   ASSERT_TRUE(host.Start());        // through the first room's start
//   host.Step(2);                     // two frames, no waits
//   host.KeyDown(vk_enter); host.Step(); host.KeyUp(vk_enter);
//   EXPECT_EQ(host.Room(), 1);
//
// Deterministic: the clock is the host's (each step moves it one frame of the
// game's speed), the random seed is fixed once the first room has started,
// sounds play on the silent device that mixes one step of sound a step (a
// sound lasts the same steps on any machine), dialogs are answered at once,
// and saves go to a temporary folder removed by Stop().
//
// What the host sees, it logs at the built-in layer: each drawing built-in
// (and each instance drawn by default, without a draw event) becomes a
// DrawCall; each sound built-in an AudioCall. Input is injected at the
// step's latch: keys and mouse device 0 through the view's own input rules,
// mouse devices 1 and 2 straight into the latched state, gamepads as SDL
// virtual joysticks that the real controller feed finds.
#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/file_writer.h"
#include "platform/dialogs.h"

struct CInstance;
struct RValue;

namespace game_test {

// One drawing call. Fields the call does not have keep their defaults;
// `args` holds every argument as given (texts as NaN, their text in `text`).
struct DrawCall {
    std::string function;      // the built-in ("draw_sprite_ext"), or "default" for a default draw
    int64_t step = 0;          // host steps done before the frame that drew it
    int32_t view = 0;          // view_current while drawing
    int32_t instance = 0;      // the drawing instance's id (0: none)
    int32_t object = -1;       // its object kind
    int32_t sprite = -1;       // sprite (or background) index
    double frame = 0;
    double x = 0, y = 0;
    double xscale = 1, yscale = 1, angle = 0;
    int32_t colour = 0xFFFFFF; // R + 256 G + 65536 B: the blend of sprites, the draw colour of texts and shapes
    double alpha = 1;          // the call's alpha, else the draw alpha
    std::string text;          // the text of a text call
    int32_t halign = 0, valign = 0;  // text alignment at the call
    int32_t font = -1;         // font at the call
    std::vector<double> args;
};

// One sound call: play, stop, pause, resume or a gain change.
struct AudioCall {
    std::string function;      // the built-in ("audio_play_sound")
    int64_t step = 0;
    std::string op;            // "play", "stop", "pause", "resume", "gain", "pitch", "other"
    double target = -1;        // the sound asset or playing instance named (-1: all)
    double handle = -1;        // play: the instance the call answered
    double gain = -1;          // gain calls: the gain
    double time = 0;           // gain calls: the fade time (ms)
    bool loop = false;         // play calls
    double priority = 0;       // play calls
    std::vector<double> args;
};

// One input given to the host (keys, mouse device 0) or a room's random
// seed asked for through it, before step `step` (0: the first step after Start): the
// journal a whole run's replay for the real program is written from.
struct InputEvent {
    enum Kind { kKeyDown, kKeyUp, kMouseMove, kButtonDown, kButtonUp, kSeed };
    int64_t step = 0;
    Kind kind = kKeyDown;
    int32_t a = 0, b = 0;  // key | x, y | button | seed, room
};

// A call of a room-changing built-in (room_goto and its family, game_end,
// game_restart), with the room that was current when it was made.
struct RoomCall {
    std::string function;
    int64_t step = 0;
    int32_t room = -1;         // the current room at the call
    std::vector<double> args;
};

// A virtual gamepad: SDL sees it as a game controller with the usual button
// and axis order (buttons A B X Y back guide start left-stick right-stick
// left-shoulder right-shoulder d-pad up down left right; axes left x, left y,
// right x, right y, left trigger, right trigger).
struct PadSpec {
    std::string description = "Zivuzo Test Pad";
    int32_t buttons = 15;
    int32_t axes = 6;
};
enum PadButton : int32_t {
    kPadA = 0, kPadB, kPadX, kPadY, kPadBack, kPadGuide, kPadStart, kPadLeftStick, kPadRightStick,
    kPadLeftShoulder, kPadRightShoulder, kPadUp, kPadDown, kPadLeft, kPadRight
};
enum PadAxis : int32_t { kPadLeftX = 0, kPadLeftY, kPadRightX, kPadRightY, kPadLeftTrigger, kPadRightTrigger };

// A change of a pad slot's motor speeds, seen after a step (or asked of the
// controller through SDL).
struct RumbleEvent {
    int64_t step = 0;
    int32_t slot = 0;          // the engine's pad slot (or the host's pad number for SDL rumble)
    double left = 0, right = 0;
};

// A save slot or settings file decoded: section -> key -> value (quotes removed).
using IniKeys = std::map<std::string, std::map<std::string, std::string>>;

class GameHost {
public:
    struct Options {
        std::string game;                  // default: the built game.ios
        int32_t width = 0, height = 0;     // window size at start (0: the game's)
        double dpiX = 96, dpiY = 96;
        uint32_t seed = 12345;             // random seed set once the first room has started
        std::vector<std::string> extraArgs;
        bool autoAnswerDialogs = true;     // confirm every dialog at once
        bool logDraws = true;              // keep the draw log (a long run may not want it)
        // Fill pixels. Off by default: the steps run every draw event (the
        // draw log is the same) and fill no pixels, as SetDrawing(false); a
        // test that reads pixels (screenshots, the window's colours) sets it.
        bool draw = false;
        // A save folder kept across runs (made when missing, never emptied
        // or removed); empty: a fresh temporary one, removed by Stop().
        std::filesystem::path saveRoot;
    };

    GameHost();
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Starts the game through its first room's start (its first frame not
    // yet run). False when the game could not start.
    bool Start();
    bool Start(const Options& options);
    // Shuts the game down, removes the virtual pads and the save folder.
    void Stop();
    bool Running() const { return m_running; }

    // n frames: each latches input, runs one game step and draws.
    void Step(int32_t n = 1);
    int64_t Steps() const { return m_steps; }
    // Called after each frame with its wall time and the room it ended in
    // (the soak run times every frame, those its helpers run included).
    using StepObserver = std::function<void(double ms, int32_t room)>;
    void SetStepObserver(StepObserver observer) { m_stepObserver = std::move(observer); }
    // Asks for a room change as room_goto does and runs the frame that makes it.
    void GotoRoom(int32_t room);
    // Off: the frames from now on fill no pixels: the GL's draw, clear and
    // blit calls do nothing, while everything else of a frame runs as in a
    // window (every draw event, the draw log, views following their objects,
    // textures and surfaces made). Most of a frame's time is the software
    // GL filling pixels, so a long run that reads no pixels steps several
    // times faster. hero_ledge_test.cpp's DrawlessSweep shows the game's
    // state every fourth step is the same either way.
    // The game never reads pixels back, which is why that holds: calls of
    // the pixel-reading built-ins (surface_getpixel, screen_save,
    // buffer_get_surface ...) made while not drawing are counted since Start,
    // and a test stepping without drawing expects none.
    void SetDrawing(bool on);
    bool Drawing() const;
    // Pixel reads made while not drawing since Start; asking counts them as
    // seen. Stop() hands any left unseen to the unseen-reads hook (the test
    // program fails the test there: its pixels were never drawn).
    int64_t PixelReadsWithoutDrawing() const;
    static void SetUnseenPixelReadsHook(void (*hook)(int64_t reads));
    // The game's state as a saved game holds it (game_save: the globals,
    // every room and its instances with all their variables), and that
    // followed by the random generator's state: equal fingerprints, equal
    // games.
    std::string SavedState() const;
    std::string StateFingerprint() const;

    // ---- Window ----
    void SetWindowSize(int32_t width, int32_t height);  // takes effect at the next frame
    void SetDpi(double x, double y);                     // what display_get_dpi_x/y answer
    int32_t WindowWidth() const;                         // the back buffer
    int32_t WindowHeight() const;

    // ---- Keys (key codes as vk_*; held until released) ----
    void KeyDown(int32_t key);
    void KeyUp(int32_t key);
    // Down for one step, then up.
    void PressKey(int32_t key);
    // Has the random seed set as `room` next starts, before its instances
    // are made (the input replay's way, engine/platform/input_replay.h), journaled.
    void SeedOnRoomStart(int32_t room, uint32_t seed);

    // ---- Mouse devices 0..2 (window pixels; buttons 1 left, 2 right, 3 middle) ----
    void MouseMove(int32_t device, int32_t x, int32_t y);
    void MouseButton(int32_t device, int32_t button, bool down);
    // Above 0 up, below 0 down; seen by the next step only.
    void MouseWheel(int32_t device, int32_t delta);

    // ---- Gamepads ----
    // Attaches a virtual pad (hot-plug); answers the host's pad number.
    int32_t AttachPad(const PadSpec& spec = {});
    void DetachPad(int32_t pad);
    void SetPadButton(int32_t pad, int32_t button, bool down);
    void SetPadAxis(int32_t pad, int32_t axis, double value);  // -1 .. 1 (triggers 0 .. 1)
    const std::vector<RumbleEvent>& RumbleLog() const { return m_rumble; }

    // ---- Logs ----
    // Keeps the draw log from here on, or stops adding to it (Options::logDraws).
    void SetDrawLog(bool keep) { m_options.logDraws = keep; }
    // A deque: a long run's log grows without moving what it holds.
    const std::deque<DrawCall>& DrawLog() const { return m_draws; }
    const std::vector<AudioCall>& AudioLog() const { return m_audio; }
    // Every input since Start, in order (not cleared by ClearLogs).
    const std::vector<InputEvent>& InputJournal() const { return m_journal; }
    const std::vector<RoomCall>& RoomCalls() const { return m_roomCalls; }
    // Calls of one built-in (or op, for the audio log).
    std::vector<DrawCall> Draws(const std::string& function) const;
    std::vector<AudioCall> AudioOps(const std::string& op) const;
    void ClearLogs();
    // The mixer's own output from now on, as the silent device mixes it a
    // step at a time (48 kHz, two channels interleaved, as floats), kept
    // until Stop; a second call starts it afresh.
    const std::vector<float>& RecordMix();

    // ---- Saves and dialogs ----
    // Tests look at it on the disk: queued saves land first.
    std::filesystem::path SaveFolder() const {
        FileWriter_WaitAll();
        return m_saveRoot;
    }
    // The game's save folder (inside SaveFolder()).
    std::filesystem::path GameSaveFolder() const;
    static IniKeys DecodeSaveFile(const std::filesystem::path& file);
    static IniKeys ParseIni(const std::string& text);
    void AnswerDialogs(const DialogAutoAnswer& answer);

    // ---- Readers ----
    int32_t Room() const;
    // A global (user variable, else a built-in global such as "room") by name;
    // NaN when it does not exist or is no number. GlobalText for strings.
    double Global(const std::string& name, int32_t index = -1) const;
    std::string GlobalText(const std::string& name) const;
    bool GlobalExists(const std::string& name) const;
    // Instances of an object kind (by index or name; children included when
    // asked), in the room's order; deactivated ones only when asked.
    std::vector<CInstance*> Instances(int32_t object, bool withChildren = false, bool withDeactivated = false) const;
    std::vector<CInstance*> Instances(const std::string& object, bool withChildren = false,
                                      bool withDeactivated = false) const;
    CInstance* Find(int32_t id) const;
    // An instance's variable (user or built-in, e.g. "x", "image_index"), or
    // element `index` of an array; NaN when unset or no number.
    static double Var(CInstance* instance, const std::string& name, int32_t index = -1);
    static std::string VarText(CInstance* instance, const std::string& name);
    static bool VarExists(CInstance* instance, const std::string& name);
    static bool Active(CInstance* instance);
    // Writes a number into an instance variable or a global (user variables
    // are made when new; built-ins through their setters).
    static bool SetVar(CInstance* instance, const std::string& name, double value);
    bool SetGlobal(const std::string& name, double value);
    static int32_t ObjectIndex(const std::string& name);

    // Calls a built-in (its own function, never a logging wrapper) as the
    // game would, with `self` as self and other; answers its number.
    double Call(const std::string& builtin, const std::vector<double>& args = {}, CInstance* self = nullptr);
    // The same through the function table as compiled code calls it, so the
    // logs see the call (e.g. a sound of the real game played by a test).
    double CallAsGame(const std::string& builtin, const std::vector<double>& args = {}, CInstance* self = nullptr);

    // The host that is running (one at a time).
    static GameHost* Current() { return s_current; }

    // Used by the hooks.
    void RecordDraw(const char* name, CInstance* self, int32_t argc, const RValue* args);
    void RecordDefaultDraw(CInstance* instance);
    void RecordAudio(const char* name, int32_t argc, const RValue* args, const RValue* result);
    void RecordRoomCall(const char* name, int32_t argc, const RValue* args);
    void LatchMouseDevices();
    void AfterFrame();
    void InstallWrappers();
    double DpiX() const { return m_dpiX; }
    double DpiY() const { return m_dpiY; }

private:
    struct Mouse {
        int32_t x = 0, y = 0;
        bool down[3] = {false, false, false};
        bool latched[3] = {false, false, false};
        int32_t wheel = 0;
    };
    struct Pad {
        void* joystick = nullptr;  // SDL_Joystick*
        int32_t sdlId = -1;
        int32_t number = -1;
    };

    static GameHost* s_current;
    Options m_options;
    bool m_running = false;
    mutable int64_t m_pixelReadsSeen = 0;
    int64_t m_steps = 0;
    StepObserver m_stepObserver;
    double m_dpiX = 96, m_dpiY = 96;
    std::filesystem::path m_saveRoot;
    std::string m_oldDataHome;
    bool m_hadDataHome = false;
    Mouse m_mouse[3];
    std::vector<Pad> m_pads;
    std::vector<RumbleEvent> m_rumble;
    std::vector<std::pair<double, double>> m_motors;
    std::deque<DrawCall> m_draws;
    std::vector<AudioCall> m_audio;
    std::vector<float> m_mix;
    std::vector<InputEvent> m_journal;
    std::vector<RoomCall> m_roomCalls;
};

// Keeps read-back window pixels (RGBA rows, alpha made opaque) as
// screenshots/<name>.png beside the test program, for a person to look at.
void KeepScreenshot(const std::string& name, const uint8_t* rgba, int width, int height);

}  // namespace game_test
