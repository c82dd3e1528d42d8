// The game test host (game_host.h): start-up through the platform shell with
// SDL's window (offscreen in tests) and the game's compiled code, a clock of
// its own, logging wrappers over built-ins, input at the step's latch.
#include "game_host.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "audio/al_context.h"
#include "base/base64.h"
#include "base/file_writer.h"
#include "base/random.h"
#include "base/timing.h"
#include "data/buffer.h"
#include "gamedata/command_line.h"
#include "gamedata/general_info.h"
#include "gamepack/texture_pages.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/graphics_state.h"
#include "graphics/text_state.h"
#include "graphics/window_commands.h"
#include "platform/input_replay.h"
#include "platform/gamepad.h"
#include "platform/input_latch_hook.h"
#include "platform/input_state.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/sdl/shell_gl.h"
#include "platform/shell.h"
#include "platform/view_input.h"
#include "platform/view_render_hooks.h"
#include "room/default_draw_hook.h"
#include "room/room.h"
#include "runner/app/graphics_install.h"
#include "runner/app/main_loop.h"
#include "runner/app/prepare_sequence.h"
#include "runner/app/runner_startup.h"
#include "runner/app/saved_game.h"
#include "runner/app/shell_install.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/global_variables.h"
#include "script/vm/host.h"
#include "script/vm/variable_names.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/object_kinds.h"
#include "world/variable_access.h"

#ifndef ZIVUZO_GAME_FILE
// Used when the build names no game file; Start takes it when Options::game is empty.
#define ZIVUZO_GAME_FILE "game.ios"
#endif

namespace game_test {

// The one host that is running. The engine's hooks and the built-in wrappers are plain functions
// with no pointer of their own to a host, so they reach it through here. Start refuses while it is
// set and Stop clears it last.
GameHost* GameHost::s_current = nullptr;

namespace {

// Passed as the index when a variable is read or written without one. Global and Var turn a
// negative index into it.
constexpr uint32_t kNoIndex = 0x80000000u;
// The answer for whatever is missing or no number. NaN differs from every value, itself included,
// so an EXPECT_EQ on a misspelt variable fails instead of passing on a chance 0.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- The clock: moved only by the host ----
std::atomic<int64_t> g_now{1000000};
// Microseconds. Both the engine's timing and the shell read this, so time stands still between
// steps however long the test takes.
int64_t HostClock() { return g_now.load(); }

// ---- Frames ----
bool (*g_gameFrame)() = nullptr;
// These two and g_gameFrame hold the hooks that the host's replacements stand in front of; each
// replacement calls on to its own.
void (*g_gameRunStart)() = nullptr;
void (*g_gameInitialSize)(uint32_t, uint32_t) = nullptr;
// Frames run since the program began. It is not reset between hosts, so Step compares it with a
// target worked out just before, not with a fixed number.
int64_t g_frames = 0;
RunnerHooks g_savedRunnerHooks;
ViewRenderHooks g_savedViewRenderHooks;

// ---- Steps without drawing ----
// While the host does not draw, the GL's calls that fill pixels (draws,
// clears, blits) do nothing, in the back end's table and in the shell's:
// everything else of a frame runs as in a window (every draw event, the
// engine's side of each drawing built-in and so the draw log, the views
// following their objects, textures and surfaces made), only the software
// GL's filling of pixels, most of a frame's time, is left out. The tables
// are filled when a context is made, so each frame puts the no-ops back in.
void APIENTRY NoDrawArrays(GLenum, GLint, GLsizei) {}
void APIENTRY NoDrawRangeElements(GLenum, GLuint, GLuint, GLsizei, GLenum, const void*) {}
void APIENTRY NoClear(GLbitfield) {}
void APIENTRY NoBlit(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum) {}

// True while nothing fills pixels. Keep swaps the table entries by it and the pixel-read wrappers
// count by it, so after a change KeepDrawCalls must run for the tables to follow.
bool g_drawless = false;

// One table entry and the GL's own function it stands in for.
template <class F>
void Keep(F& entry, F& real, F none) {
    // Works in both directions and may run any number of times. A null entry (a function the
    // context does not have) stays null.
    if (g_drawless) {
        // Without the test against the no-op, the second frame would keep the no-op as the real
        // function, and drawing could not be turned on again.
        if (entry != nullptr && entry != none) {
            real = entry;
            entry = none;
        }
    } else if (entry == none) {
        // Only a no-op is replaced: an entry that a new context has just filled with its own
        // function stays as it is.
        entry = real;
    }
}

// The real functions are kept in statics, so they outlast one host. Runs before every frame, when
// SetDrawing changes the mode, and in Stop to put the real functions back.
void KeepDrawCalls() {
    static GLFunctionTable real;
    static ShellGL shellReal;
    Keep(g_GL.glDrawArrays, real.glDrawArrays, &NoDrawArrays);
    Keep(g_GL.glDrawRangeElements, real.glDrawRangeElements, &NoDrawRangeElements);
    Keep(g_GL.glClear, real.glClear, &NoClear);
    Keep(g_GL.glBlitFramebuffer, real.glBlitFramebuffer, &NoBlit);
    Keep(g_ShellGL.glDrawArrays, shellReal.glDrawArrays, &NoDrawArrays);
    Keep(g_ShellGL.glClear, shellReal.glClear, &NoClear);
}

// Stands in for the runner's frame hook. The clock moves before the game's frame, so the frame
// already sees its new time, and AfterFrame runs once the step's input has been used.
bool HostFrame() {
    KeepDrawCalls();
    const int32_t rate = g_MainLoop.frameRate > 0 ? g_MainLoop.frameRate : 60;
    // One frame's worth of time in whole microseconds: at a rate of 60 the clock moves 16666, at
    // 30 it moves 33333. A rate of 0 or less counts as 60, which also keeps the division from
    // failing.
    g_now += 1000000 / rate;
    ++g_frames;
    const bool going = g_gameFrame();
    if (GameHost* h = GameHost::Current()) h->AfterFrame();
    return going;
}

// Strings, undefined values and other kinds that hold no number give NaN. An int64 beyond 2^53 is
// rounded, as a double cannot hold it exactly.
double Number(const RValue* v) {
    switch (v->Kind()) {
        case VALUE_REAL: return v->val;
        case 7: return v->v32;    // int32
        case 10: return static_cast<double>(v->v64);  // int64
        case 13: return v->val;                         // bool
        default: return kNaN;
    }
}
// A value that is no string gives the empty string, as an empty string does; callers that must
// tell them apart have to look at the kind.
std::string Text(const RValue* v) {
    if (v->Kind() == VALUE_STRING) {
        const char* s = RValue_GetString(v);
        return s != nullptr ? s : "";
    }
    return "";
}

// ---- Built-in wrappers ----
// Each wrapped record keeps its own function here; the wrapper finds its
// record through the running built-in.
std::unordered_map<const BuiltinFunction*, TBuiltinFunction> g_originals;

// Gives the function beneath a wrapper, or the table's own for a built-in that is not wrapped, and
// null for an unknown name. Call uses it so that a test's own calls do not land in the logs.
TBuiltinFunction Original(const char* name) {
    int32_t id = -1;
    if (!Function_Find(name, &id) || id < 0 || id >= Function_Count()) return nullptr;
    BuiltinFunction* record = nullptr;
    TBuiltinFunction f = nullptr;
    Function_GetInfo(id, &record, &f, nullptr, nullptr);
    auto it = g_originals.find(record);
    return it != g_originals.end() ? it->second : f;
}

// Relies on g_pRunningBuiltin being the record now called, so it works only for calls made through
// the engine. With no record found, the result is left untouched.
void CallOriginal(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    auto it = g_originals.find(g_pRunningBuiltin);
    if (it != g_originals.end()) it->second(result, self, other, argc, args);
}

// Records before drawing, so the colour, alpha, font and instance values in the log are those the
// call began with.
void DrawWrapper(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    if (GameHost* h = GameHost::Current()) h->RecordDraw(g_pRunningBuiltin->name, self, argc, args);
    CallOriginal(result, self, other, argc, args);
}

// Records after the call, unlike the other wrappers: the handle of the sound started is in the
// result only then.
void AudioWrapper(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    CallOriginal(result, self, other, argc, args);
    if (GameHost* h = GameHost::Current()) h->RecordAudio(g_pRunningBuiltin->name, argc, args, result);
}

// Records first, so the entry's room is the one the call was made in, whatever the call then does.
void RoomCallWrapper(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    if (GameHost* h = GameHost::Current()) h->RecordRoomCall(g_pRunningBuiltin->name, argc, args);
    CallOriginal(result, self, other, argc, args);
}

// Replaces the built-in outright: the machine's display is not asked, and a change made by SetDpi
// shows at the game's next call.
void DpiX(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, GameHost::Current() != nullptr ? GameHost::Current()->DpiX() : 96.0);
}
void DpiY(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, GameHost::Current() != nullptr ? GameHost::Current()->DpiY() : 96.0);
}

// Names the function table does not know are passed over, so the name lists may hold built-ins
// this engine lacks.
void Wrap(const char* name, TBuiltinFunction wrapper) {
    int32_t id = -1;
    if (!Function_Find(name, &id) || id < 0 || id >= Function_Count()) return;
    BuiltinFunction* record = nullptr;
    TBuiltinFunction f = nullptr;
    Function_GetInfo(id, &record, &f, nullptr, nullptr);
    // A record already wrapped by this function is left alone: kept as its own original, the
    // wrapper would call itself without end.
    if (record == nullptr || f == wrapper) return;
    g_originals[record] = f;
    record->function = wrapper;
}

// The built-ins that read pixels back: while the host fills no pixels they
// would read what was never drawn, so each call then is counted.
const char* const kPixelReadFunctions[] = {
    "surface_getpixel", "surface_getpixel_ext", "draw_getpixel", "draw_getpixel_ext", "screen_save",
    "screen_save_part", "surface_save", "surface_save_part", "buffer_get_surface", "sprite_create_from_surface",
    "sprite_add_from_surface", "background_create_from_surface"};

// Counted from the host's Start. What a test has already asked about is marked in
// m_pixelReadsSeen, and Stop reports only the rest.
int64_t g_pixelReadsWithoutDrawing = 0;
// Set for the whole program, not for one host, and called by Stop with the number of reads no test
// looked at.
void (*g_unseenPixelReadsHook)(int64_t) = nullptr;
// One wrapper per built-in, each with its own function kept: tests call
// screen_save's function as the table holds it, outside a running built-in.
TBuiltinFunction g_pixelReadOriginals[std::size(kPixelReadFunctions)] = {};

// N is the built-in's place in kPixelReadFunctions. Each N makes a function of its own with its
// own slot, so the original is found without g_pRunningBuiltin.
template <size_t N>
void PixelReadWrapper(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    // Only counted, not refused: the read still goes ahead below and gives whatever the buffer
    // holds.
    if (g_drawless) ++g_pixelReadsWithoutDrawing;
    if (g_pixelReadOriginals[N] != nullptr) g_pixelReadOriginals[N](result, self, other, argc, args);
}

// First wraps every name, then empties all the slots, then fills them from g_originals. Emptying
// them drops the functions left by an earlier host, whose built-ins may not be in this table.
template <size_t... N>
void WrapPixelReads(std::index_sequence<N...>) {
    (Wrap(kPixelReadFunctions[N], PixelReadWrapper<N>), ...);
    ((g_pixelReadOriginals[N] = nullptr), ...);
    // g_originals holds the drawing and audio records as well; a record belongs to slot N only if
    // its function is now the wrapper made for N.
    for (const auto& [record, original] : g_originals)
        ((record->function == PixelReadWrapper<N> ? (void)(g_pixelReadOriginals[N] = original) : (void)0), ...);
}

// The drawing built-ins that put something on screen (setters and getters
// are not logged).
const char* const kDrawFunctions[] = {
    "draw_self", "draw_sprite", "draw_sprite_ext", "draw_sprite_stretched", "draw_sprite_stretched_ext",
    "draw_sprite_part", "draw_sprite_part_ext", "draw_sprite_general", "draw_sprite_tiled", "draw_sprite_tiled_ext",
    "draw_sprite_pos", "draw_background", "draw_background_ext", "draw_background_stretched",
    "draw_background_stretched_ext", "draw_background_part", "draw_background_part_ext", "draw_background_tiled",
    "draw_background_tiled_ext", "draw_background_general", "draw_text", "draw_text_ext", "draw_text_transformed",
    "draw_text_ext_transformed", "draw_text_colour", "draw_text_ext_colour", "draw_text_transformed_colour",
    "draw_text_ext_transformed_colour", "draw_text_color", "draw_text_ext_color", "draw_text_transformed_color",
    "draw_text_ext_transformed_color", "draw_rectangle", "draw_rectangle_colour", "draw_rectangle_color",
    "draw_roundrect", "draw_roundrect_ext", "draw_roundrect_colour", "draw_roundrect_color", "draw_line",
    "draw_line_width", "draw_line_colour", "draw_line_color", "draw_line_width_colour", "draw_line_width_color",
    "draw_circle", "draw_circle_colour", "draw_circle_color", "draw_ellipse", "draw_ellipse_colour",
    "draw_ellipse_color", "draw_triangle", "draw_triangle_colour", "draw_triangle_color", "draw_point",
    "draw_point_colour", "draw_point_color", "draw_arrow", "draw_healthbar", "draw_clear", "draw_clear_alpha",
    "draw_surface", "draw_surface_ext", "draw_surface_stretched", "draw_surface_stretched_ext", "draw_surface_part",
    "draw_surface_part_ext", "draw_surface_general", "draw_surface_tiled", "draw_surface_tiled_ext"};

// RecordAudio sorts these by parts of their names ("play", "stop", "pause" ...). A name added here
// that holds none of those parts is logged with the op "other".
const char* const kAudioFunctions[] = {
    "audio_play_sound", "audio_play_sound_at", "audio_play_sound_on", "audio_stop_sound", "audio_stop_all",
    "audio_pause_sound", "audio_pause_all", "audio_resume_sound", "audio_resume_all", "audio_sound_gain",
    "audio_master_gain", "audio_sound_pitch", "audio_group_set_gain", "audio_play_music", "audio_stop_music",
    "audio_pause_music", "audio_resume_music", "audio_music_gain", "sound_play", "sound_loop", "sound_stop",
    "sound_stop_all", "sound_volume", "sound_global_volume"};

const char* const kRoomFunctions[] = {"room_goto", "room_goto_next", "room_goto_previous", "room_restart",
                                      "game_end", "game_restart"};

// ---- Input at the latch ----
void LatchHook() {
    if (GameHost* h = GameHost::Current()) h->LatchMouseDevices();
}

// Draws that reach the default-draw observer run no wrapped built-in; this puts them in the same
// log, in order with the rest.
void DefaultDraw(CInstance* instance) {
    if (GameHost* h = GameHost::Current()) h->RecordDefaultDraw(instance);
}

// With the process id it makes each host's folder its own: the second host of process 4321 gets
// zivuzo_game_host_4321_2, so test programs running side by side do not share saves.
int g_hostCount = 0;

}  // namespace

GameHost::GameHost() = default;
// Does nothing if the host has already stopped or never ran, so a test may return early without
// calling Stop.
GameHost::~GameHost() { Stop(); }

bool GameHost::Start() { return Start(Options{}); }

// Puts the host's hooks, clock and save folder in place first, then starts the game through the
// shell and ticks until it runs. A start that does not get there is undone by Stop and gives
// false.
bool GameHost::Start(const Options& options) {
    // The hooks, the clock and the environment belong to the whole program, so a second host
    // cannot run beside the first. It gets false and changes nothing.
    if (m_running || s_current != nullptr) return false;
    m_options = options;
    if (m_options.game.empty()) m_options.game = ZIVUZO_GAME_FILE;
    m_dpiX = m_options.dpiX;
    m_dpiY = m_options.dpiY;
    // Steps and logs begin anew with each start. Calls made while the game starts up, and those of
    // the first step, both carry step 0, as Step counts after its ticks.
    m_steps = 0;
    m_journal.clear();
    m_draws.clear();
    m_audio.clear();
    m_roomCalls.clear();
    m_rumble.clear();
    m_motors.clear();
    for (Mouse& m : m_mouse) m = Mouse{};
    // Set before the game starts, as the run-start and window-size hooks below already ask for the
    // current host.
    s_current = this;

    // A save folder of our own.
    if (!m_options.saveRoot.empty()) {
        // A folder the caller names is neither emptied here nor removed by Stop, so a later host
        // given the same one finds the earlier host's saves.
        m_saveRoot = m_options.saveRoot;
    } else {
        m_saveRoot = std::filesystem::temp_directory_path() /
                     ("zivuzo_game_host_" + std::to_string(::getpid()) + "_" + std::to_string(++g_hostCount));
        // An earlier program with the same process id may have left this folder behind, and its
        // saves would change what the game does.
        std::filesystem::remove_all(m_saveRoot);
    }
    std::filesystem::create_directories(m_saveRoot);
    const char* home = std::getenv("XDG_DATA_HOME");
    // Kept apart from the value, as a variable that was not set must be unset again by Stop, not
    // set to an empty string.
    m_hadDataHome = home != nullptr;
    m_oldDataHome = home != nullptr ? home : "";
    ::setenv("XDG_DATA_HOME", m_saveRoot.c_str(), 1);

    if (m_options.autoAnswerDialogs) {
        DialogAutoAnswer answer;
        Dialog_SetAutoResponder(&answer);
    }

    // Every start begins at the same time, so whatever the game derives from the clock repeats
    // from run to run.
    g_now = 1000000;
    Timing_SetClockForTest(HostClock);
    // Sound time moves with the steps too, so a sound lasts as many steps as
    // it does in the real program at the game's speed, on any machine.
    ZoOpenAL_SetSteppedOutput(true);

    // What the start installs is put back by Stop, so later runs in this
    // program (a start without a window) find the hooks as they were.
    g_savedRunnerHooks = g_RunnerHooks;
    g_savedViewRenderHooks = g_ViewRenderHooks;
    Runner_InstallModules();
    Runner_InstallShellHooks();
    Runner_InstallGraphicsHooks();
    ShellSDL_Install();
    ShellSDL_InstallGamepads();
    // The shell has a clock hook beside the one of the timing code. Both read the host's clock, so
    // neither runs ahead while a test is busy.
    g_Shell.clock = HostClock;

    // Read after the installs above, so HostFrame calls on to the hook standing at that point.
    // Read earlier, it could be an older one.
    g_gameFrame = g_RunnerHooks.frame;
    g_RunnerHooks.frame = HostFrame;
    g_gameRunStart = g_RunnerHooks.runStart;
    // The wrappers go in just before the game's own run start, so calls made there are logged too.
    g_RunnerHooks.runStart = [] {
        GameHost* h = GameHost::Current();
        if (h != nullptr) {
            h->InstallWrappers();
            Random_Seed(h->m_options.seed);
        }
        if (g_gameRunStart != nullptr) g_gameRunStart();
        // Seeded a second time: the first seed fixes what the run start draws, this one makes the
        // numbers after it the same however many it drew.
        if (h != nullptr) Random_Seed(h->m_options.seed);
    };
    g_gameInitialSize = g_RunnerHooks.setInitialWindowSize;
    // The window the start opens takes the host's size: the game header's
    // size is replaced where the start reads it, just after the header.
    g_RunnerHooks.setInitialWindowSize = [](uint32_t w, uint32_t h) {
        GameHost* host = GameHost::Current();
        // Both sizes must be above 0 to count; with only one given, the header's size stays.
        if (host != nullptr && host->m_options.width > 0 && host->m_options.height > 0) {
            w = static_cast<uint32_t>(host->m_options.width);
            h = static_cast<uint32_t>(host->m_options.height);
            g_GeneralInfo.windowWidth = w;
            g_GeneralInfo.windowHeight = h;
        }
        if (g_gameInitialSize != nullptr) g_gameInitialSize(w, h);
    };
    g_InputLatchHook = LatchHook;
    g_DefaultDrawObserver = DefaultDraw;

    // Set before the shell starts the game, so the frames of the start-up already leave out the
    // filling of pixels.
    g_drawless = !m_options.draw;
    g_pixelReadsWithoutDrawing = 0;
    m_pixelReadsSeen = 0;

    RunnerStartupState& st = g_RunnerStartup;
    st.commandLine = {"-game", m_options.game};
    // Extra arguments follow the game file, in the order the test gave them.
    st.commandLine.insert(st.commandLine.end(), m_options.extraArgs.begin(), m_options.extraArgs.end());
    st.haveCommandLine = true;
    // Must be set before the game starts: Stop returns at once for a host that is not running, and
    // a failed start would then leave its hooks, clock and environment behind.
    m_running = true;
    Shell_StartGame();
    // At most 40 ticks, each moving the clock a further second so that waits in the start-up run
    // out. A game that ends itself breaks the loop early, and one that never gets to run fails
    // instead of hanging the test.
    for (int i = 0; i < 40 && g_Shell.engineState != kStateRun && g_Shell.engineState != kStateTerminate; ++i) {
        Shell_TimerTick();
        g_now += 1000000;
    }
    if (g_Shell.engineState != kStateRun) {
        Stop();
        return false;
    }
    // The main loop does not wait for the frame's time to pass, so steps run as fast as the
    // machine can take them.
    g_MainLoop.waitEnabled = false;
    // A window size asked for at start, where the game's start chose its own.
    if (m_options.width > 0 && m_options.height > 0 &&
        (WindowWidth() != m_options.width || WindowHeight() != m_options.height))
        SetWindowSize(m_options.width, m_options.height);
    return true;
}

// Undoes Start in a set order: the game and its window go first, while the hooks they use still
// stand, then the hooks, the clock and the environment come back, and the save folder goes last.
void GameHost::Stop() {
    if (!m_running) return;
    // The recording writes into this host's m_mix, so it has to end before the host can go.
    ZoOpenAL_RecordStepOutput(nullptr);
    while (!m_pads.empty()) DetachPad(m_pads.back().number);
    Shell_RequestQuit();
    // Called before the table is emptied in the next line, as the function to call lives in that
    // table.
    if (g_ShellView.destroyWindow) g_ShellView.destroyWindow();
    g_ShellView = ShellView{};
    g_ShellHooks = ShellHooks{};
    g_Shell = ShellState{};
    // Looked at after the quit request, so reads made while closing count too. With 5 reads
    // counted and 3 already seen by the test, the hook gets 2; with none left it is not called.
    if (g_pixelReadsWithoutDrawing > m_pixelReadsSeen && g_unseenPixelReadsHook != nullptr)
        g_unseenPixelReadsHook(g_pixelReadsWithoutDrawing - m_pixelReadsSeen);
    g_RunnerHooks = g_savedRunnerHooks;
    g_ViewRenderHooks = g_savedViewRenderHooks;
    g_RunnerSettings = RunnerSettings{};
    g_GamepadFeed = GamepadFeed{};
    g_InputLatchHook = nullptr;
    g_DefaultDrawObserver = nullptr;
    g_originals.clear();
    Dialog_SetAutoResponder(nullptr);
    Timing_SetClockForTest(nullptr);
    ZoOpenAL_SetSteppedOutput(false);
    // Turned off before KeepDrawCalls, which only then puts the GL's own functions back for code
    // that draws without a host.
    g_drawless = false;
    KeepDrawCalls();
    // The shutdown keeps the user-variable names of this game; a later start
    // of another game in this program must number its own from the start.
    Variable_ResetNames();
    if (m_hadDataHome) ::setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    // Queued saves must be on the disk before the folder is removed, or a late write could still
    // land in it.
    FileWriter_WaitAll();
    // The error code keeps a folder that cannot be removed from throwing, which matters as the
    // destructor also comes through here.
    if (m_options.saveRoot.empty()) std::filesystem::remove_all(m_saveRoot, ec);
    m_running = false;
    s_current = nullptr;
}

// Called at run start, once the function table can be searched. The pixel reads go through
// WrapPixelReads, since they need a slot of their own besides the entry in g_originals.
void GameHost::InstallWrappers() {
    g_originals.clear();
    for (const char* name : kDrawFunctions) Wrap(name, DrawWrapper);
    for (const char* name : kAudioFunctions) Wrap(name, AudioWrapper);
    for (const char* name : kRoomFunctions) Wrap(name, RoomCallWrapper);
    WrapPixelReads(std::make_index_sequence<std::size(kPixelReadFunctions)>());
    // Written with the namespace, as the plain name here would mean the host's member function
    // DpiX and not the wrapper.
    Wrap("display_get_dpi_x", game_test::DpiX);
    Wrap("display_get_dpi_y", game_test::DpiY);
}

// One step is one frame of the game. It ends early when the game leaves the running state, so a
// test that asks for 60 steps may get fewer; Steps tells how many were made.
void GameHost::Step(int32_t n) {
    for (int32_t i = 0; i < n && m_running; ++i) {
        const int64_t until = g_frames + 1;
        // The machine's own time, not the host's clock: the observer is told how many milliseconds
        // the step really took.
        const auto t0 = std::chrono::steady_clock::now();
        // A tick may pass without a frame, so up to 10 are tried, and the loop stops as soon as
        // one frame has run.
        for (int tick = 0; tick < 10 && g_frames < until && g_Shell.engineState == kStateRun; ++tick) Shell_TimerTick();
        ++m_steps;
        if (m_stepObserver)
            m_stepObserver(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(),
                           Room());
        if (g_Shell.engineState != kStateRun) break;
    }
}

void GameHost::SetDrawing(bool on) {
    g_drawless = !on;
    // Swaps the tables at once, so drawing or clearing done by the test before the next frame
    // already follows the new mode.
    KeepDrawCalls();
}
bool GameHost::Drawing() const { return !g_drawless; }
// Asking marks the reads as seen: a test that looks at the count takes them on itself, and Stop
// then reports only later ones.
int64_t GameHost::PixelReadsWithoutDrawing() const { return m_pixelReadsSeen = g_pixelReadsWithoutDrawing; }
void GameHost::SetUnseenPixelReadsHook(void (*hook)(int64_t reads)) { g_unseenPixelReadsHook = hook; }

std::string GameHost::SavedState() const {
    // Begins at 1 MiB and grows as needed. Only the bytes up to the write position are returned,
    // zeros among them, so compare the string whole and not as C text. A failed save gives an
    // empty string.
    IBuffer buffer(1 << 20, BUFFER_GROW, 1);
    if (!Game_SaveToIBuffer(&buffer)) return {};
    return std::string(reinterpret_cast<const char*>(buffer.m_pData), static_cast<size_t>(buffer.m_position));
}

// Adds the random generator's numbers and its place in them to the saved state: two runs may look
// alike and still draw different numbers next.
std::string GameHost::StateFingerprint() const {
    std::string out = SavedState();
    const RandomState& random = Random_GetState();
    out.append(reinterpret_cast<const char*>(random.state), sizeof(random.state));
    out.append(reinterpret_cast<const char*>(&random.index), sizeof(random.index));
    return out;
}

void GameHost::GotoRoom(int32_t room) {
    // Only asks for the room; the change is made by the step that follows, so this call uses up
    // one step.
    New_Room = room;
    Step();
}

void GameHost::AfterFrame() {
    // Wheel turns and edges are seen by one step only.
    for (Mouse& m : m_mouse) m.wheel = 0;
    // Motor speeds as the step left them.
    const int32_t slots = LWGamePad::msGamePadCount;
    // Only ever grown. A new slot begins at 0, 0, so a pad whose motors rest makes no entry.
    if (static_cast<int32_t>(m_motors.size()) < slots) m_motors.resize(static_cast<size_t>(slots), {0.0, 0.0});
    for (int32_t s = 0; s < slots; ++s) {
        const LWGamePad* pad = GamePad_Get(s);
        if (pad == nullptr) continue;
        const std::pair<double, double> now{pad->motorSpeeds[0], pad->motorSpeeds[1]};
        // Only changes are logged: a motor held at 0.5 for 30 steps gives one entry when it starts
        // and one when it stops.
        if (now != m_motors[static_cast<size_t>(s)]) {
            m_motors[static_cast<size_t>(s)] = now;
            m_rumble.push_back({m_steps, s, now.first, now.second});
        }
    }
}

// ---- Window ----

void GameHost::SetWindowSize(int32_t width, int32_t height) {
    GR_Window_SetSize(width, height);
    // Leaving full screen on the offscreen driver keeps the display's size
    // while the window layer already holds the asked one (and so skips the
    // change): the window itself is sized then.
    int w = 0, h = 0;
    if (auto* window = static_cast<SDL_Window*>(ShellSDL_Window())) {
        SDL_GetWindowSize(window, &w, &h);
        if (w != width || h != height) SDL_SetWindowSize(window, width, height);
    }
    // Handles the window events the change has queued now, and not during the next step.
    if (g_ShellView.pumpEvents) g_ShellView.pumpEvents();
}

void GameHost::SetDpi(double x, double y) {
    m_dpiX = x;
    m_dpiY = y;
}

int32_t GameHost::WindowWidth() const { return GR_GetBackbufferWidth(); }
int32_t GameHost::WindowHeight() const { return GR_GetBackbufferHeight(); }

// ---- Keys and mouse ----

void GameHost::KeyDown(int32_t key) {
    // The journal notes the number of steps already made: an entry marked 12 was given after the
    // 12th step and is first seen by the 13th.
    m_journal.push_back({m_steps, InputEvent::kKeyDown, key, 0});
    View_KeyDown(key);
}
void GameHost::KeyUp(int32_t key) {
    m_journal.push_back({m_steps, InputEvent::kKeyUp, key, 0});
    View_KeyUp(key);
}
void GameHost::SeedOnRoomStart(int32_t room, uint32_t seed) {
    // The seed goes into a signed field; one above 2147483647 turns negative there (4294967295
    // becomes -1) and gets its value back when cast to unsigned.
    m_journal.push_back({m_steps, InputEvent::kSeed, static_cast<int32_t>(seed), room});
    InputReplay_SeedOnRoomStart(room, seed);
}
// The key stays down for one whole step; its release is seen by the step after this call.
void GameHost::PressKey(int32_t key) {
    KeyDown(key);
    Step();
    KeyUp(key);
}

// Device 0 goes to the view at once and into the journal. Devices 1 and 2 are only kept here until
// the next latch. Other numbers are ignored.
void GameHost::MouseMove(int32_t device, int32_t x, int32_t y) {
    if (device < 0 || device > 2) return;
    m_mouse[device].x = x;
    m_mouse[device].y = y;
    if (device == 0) {
        m_journal.push_back({m_steps, InputEvent::kMouseMove, x, y});
        const int32_t w = WindowWidth(), h = WindowHeight();
        View_UpdateMousePos(x, y, w, h, w, h);
    }
}

void GameHost::MouseButton(int32_t device, int32_t button, bool down) {
    if (device < 0 || device > 2 || button < 1 || button > 3) return;
    // Buttons count from 1 to 3 and are kept at 0 to 2.
    m_mouse[device].down[button - 1] = down;
    if (device == 0) m_journal.push_back({m_steps, down ? InputEvent::kButtonDown : InputEvent::kButtonUp, button, 0});
    // Button 3 is not passed to the view; LatchMouseDevices writes it for device 0 as well.
    if (device == 0 && button <= 2) View_MouseButton(button, down, false);
}

void GameHost::MouseWheel(int32_t device, int32_t delta) {
    if (device < 0 || device > 2) return;
    // Lasts for one step, as AfterFrame sets it back to 0. For devices 1 and 2 only its sign
    // counts: 120 and 1 are both one turn up.
    m_mouse[device].wheel = delta;
    if (device == 0) View_ScrollWheel(delta);
}

// Runs when the step takes its input. Writing devices 1 and 2 here makes their buttons, places and
// edges all appear in the same step.
void GameHost::LatchMouseDevices() {
    IOState& s = g_IOState;
    // Device 0's left and right come through the view; its middle button
    // and devices 1 and 2 are written here.
    for (int32_t d = 0; d < 3; ++d) {
        Mouse& m = m_mouse[d];
        if (d > 0) {
            s.mouseX[d] = m.x;
            s.mouseY[d] = m.y;
            s.wheelUp[d] = m.wheel > 0 ? 1 : 0;
            s.wheelDown[d] = m.wheel < 0 ? 1 : 0;
        }
        for (int32_t b = (d == 0 ? 2 : 0); b < 3; ++b) {
            // Buttons lie device after device: the first button of device 2 stands at 2 *
            // kIOButtons.
            const int32_t i = d * kIOButtons + b;
            s.mouseDown[i] = m.down[b] ? 1 : 0;
            // An edge is a difference from the last latch. A button pressed and let go again
            // between two latches leaves none, so a test must make a step while it is down.
            if (m.down[b] != m.latched[b]) {
                if (m.down[b]) s.mousePressed[i] = 1;
                else s.mouseReleased[i] = 1;
            }
            m.latched[b] = m.down[b];
        }
    }
}

// ---- Gamepads ----

namespace {
// Called by SDL when a virtual pad is told to rumble. Speeds of 0 to 65535 become 0 to 1, and 0 is
// returned as success. The entry holds the number given by AttachPad, while those of AfterFrame
// hold the engine's slot.
int SDLCALL VirtualRumble(void* userdata, Uint16 low, Uint16 high) {
    GameHost* h = GameHost::Current();
    if (h != nullptr) {
        auto* pad = static_cast<int32_t*>(userdata);
        const_cast<std::vector<RumbleEvent>&>(h->RumbleLog())
            .push_back({h->Steps(), pad != nullptr ? *pad : -1, low / 65535.0, high / 65535.0});
    }
    return 0;
}
// SDL keeps a pointer to each number for the rumble callback. Each has its own allocation, so the
// pointers hold while the list grows, and none is removed when its pad goes.
std::vector<std::unique_ptr<int32_t>> g_padNumbers;
}  // namespace

// Returns the number the other pad calls take, or -1 if SDL cannot start its joysticks or add the
// pad.
int32_t GameHost::AttachPad(const PadSpec& spec) {
    // The test window never has the keyboard focus, and SDL drops pad
    // presses of a program without it unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) return -1;
    // One above the last pad still attached, so no two attached pads share a number. With 0, 1 and
    // 2 attached and 1 taken away, the next is 3.
    const int32_t number = m_pads.empty() ? 0 : m_pads.back().number + 1;
    g_padNumbers.push_back(std::make_unique<int32_t>(number));
    SDL_VirtualJoystickDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = static_cast<Uint16>(spec.axes);
    desc.nbuttons = static_cast<Uint16>(spec.buttons);
    desc.name = spec.description.c_str();
    desc.userdata = g_padNumbers.back().get();
    desc.Rumble = VirtualRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return -1;
    Pad pad;
    pad.number = number;
    // The index SDL returns shifts as devices come and go; the instance id stays with the device,
    // so DetachPad finds it by that.
    pad.sdlId = SDL_JoystickGetDeviceInstanceID(index);
    pad.joystick = SDL_JoystickOpen(index);
    m_pads.push_back(pad);
    return number;
}

void GameHost::DetachPad(int32_t number) {
    for (size_t i = 0; i < m_pads.size(); ++i) {
        if (m_pads[i].number != number) continue;
        SDL_Joystick* js = static_cast<SDL_Joystick*>(m_pads[i].joystick);
        if (js != nullptr) SDL_JoystickClose(js);
        // Looks up the index the device has now, as SDL detaches by index and the one from
        // AttachPad may be out of date.
        for (int d = 0; d < SDL_NumJoysticks(); ++d) {
            if (SDL_JoystickGetDeviceInstanceID(d) == m_pads[i].sdlId) {
                SDL_JoystickDetachVirtual(d);
                break;
            }
        }
        m_pads.erase(m_pads.begin() + static_cast<std::ptrdiff_t>(i));
        SDL_JoystickUpdate();
        return;
    }
}

// The new state is handed to SDL, which applies it at its next joystick update, so the game sees
// it in a later step. Unknown numbers are ignored.
void GameHost::SetPadButton(int32_t number, int32_t button, bool down) {
    for (Pad& p : m_pads)
        if (p.number == number && p.joystick != nullptr)
            SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(p.joystick), button, down ? 1 : 0);
}

void GameHost::SetPadAxis(int32_t number, int32_t axis, double value) {
    double v = value < -1 ? -1 : (value > 1 ? 1 : value);
    // Triggers run 0 .. 1 over the whole axis range.
    if (axis >= kPadLeftTrigger) v = v * 2 - 1;
    // The full range of a stick is -32767 to 32767, so 0.5 gives 16384. A trigger at 0 gives
    // -32767, at 0.5 gives 0 and at 1 gives 32767.
    const auto raw = static_cast<Sint16>(std::lround(v * 32767.0));
    for (Pad& p : m_pads)
        if (p.number == number && p.joystick != nullptr)
            SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(p.joystick), axis, raw);
}

// ---- Logs ----

void GameHost::RecordDraw(const char* name, CInstance* self, int32_t argc, const RValue* args) {
    if (!m_options.logDraws) return;
    // Besides the raw arguments, the entry gets the place, scale, angle, colour and alpha, read by
    // position according to the built-in's name, so tests can ask for these without knowing each
    // argument list.
    DrawCall c;
    c.function = name;
    c.step = m_steps;
    c.view = g_CurrentView;
    if (self != nullptr) {
        c.instance = self->i_id;
        c.object = self->i_objindex;
    }
    for (int32_t i = 0; i < argc; ++i) {
        // A string becomes NaN here, so the later arguments keep their places; the first string
        // that is not empty is kept as the text.
        c.args.push_back(Number(&args[i]));
        if (args[i].Kind() == VALUE_STRING && c.text.empty()) c.text = Text(&args[i]);
    }
    // The current colour and alpha, which the branches below replace where the call has its own.
    // Call goes past the wrappers, so asking for them logs nothing.
    c.colour = static_cast<int32_t>(Call("draw_get_colour"));
    c.alpha = Call("draw_get_alpha");
    c.halign = g_TextState.hAlign;
    c.valign = g_TextState.vAlign;
    c.font = g_TextState.selectedFont;
    // An argument the game left out reads as NaN, not as memory past the end of the list.
    auto a = [&](size_t i) { return i < c.args.size() ? c.args[i] : kNaN; };
    std::string f = name;
    // Both spellings are then matched by one set of tests. The loop ends, as "colour" does not
    // contain "color"; the entry keeps the name as the game called it.
    for (size_t p; (p = f.find("color")) != std::string::npos;) f.replace(p, 5, "colour");
    // This call has no arguments, so everything is read from the instance.
    if (f == "draw_self" && self != nullptr) {
        c.sprite = self->i_spriteindex();
        c.frame = self->i_imageindex();
        c.x = self->i_x(), c.y = self->i_y();
        c.xscale = self->i_imagescalex, c.yscale = self->i_imagescaley, c.angle = self->i_imageangle;
        c.colour = static_cast<int32_t>(self->i_imageblend), c.alpha = self->i_imagealpha;
    } else if (f.rfind("draw_sprite", 0) == 0 || f.rfind("draw_background", 0) == 0) {
        const bool sprite = f.rfind("draw_sprite", 0) == 0;
        // A sprite call has the image number as its second argument and a background call does
        // not: x is at 2 for sprites, at 1 for backgrounds, and the places below count from there.
        const size_t at = sprite ? 2 : 1;  // where x is
        c.sprite = static_cast<int32_t>(a(0));
        c.frame = sprite ? a(1) : 0;
        c.colour = 0xFFFFFF;
        c.alpha = 1;
        if (f.find("_part") != std::string::npos || f.find("_general") != std::string::npos) {
            // Left, top, width and height of the part stand before the place drawn to, so for
            // draw_sprite_part x is argument 6 and y is argument 7.
            c.x = a(at + 4), c.y = a(at + 5);
            if (f.find("_ext") != std::string::npos) {
                c.xscale = a(at + 6), c.yscale = a(at + 7), c.colour = static_cast<int32_t>(a(at + 8)),
                c.alpha = a(at + 9);
            } else if (f.find("_general") != std::string::npos) {
                // Four corner colours stand between the angle and the alpha; the first is kept as
                // the colour. For draw_sprite_general the colour is argument 11 and the alpha 15.
                c.xscale = a(at + 6), c.yscale = a(at + 7), c.angle = a(at + 8),
                c.colour = static_cast<int32_t>(a(at + 9)), c.alpha = a(at + 13);
            }
        } else if (f.find("_stretched") != std::string::npos) {
            c.x = a(at), c.y = a(at + 1);
            // The size drawn, at + 2 and at + 3, is passed over; a test finds it in args.
            if (f.find("_ext") != std::string::npos) c.colour = static_cast<int32_t>(a(at + 4)), c.alpha = a(at + 5);
        } else if (f.find("_pos") != std::string::npos) {
            // Eight numbers give the four corners: the first corner is taken as the place, and the
            // alpha follows the last.
            c.x = a(at), c.y = a(at + 1), c.alpha = a(at + 8);
        } else {
            c.x = a(at), c.y = a(at + 1);
            if (f == "draw_sprite_ext") {
                c.xscale = a(4), c.yscale = a(5), c.angle = a(6), c.colour = static_cast<int32_t>(a(7)), c.alpha = a(8);
            } else if (f.find("_ext") != std::string::npos) {
                c.xscale = a(at + 2), c.yscale = a(at + 3);
                // The tiled calls have no angle, so their colour stands one place earlier than in
                // draw_background_ext.
                if (f.find("_tiled") != std::string::npos) c.colour = static_cast<int32_t>(a(at + 4)), c.alpha = a(at + 5);
                else c.angle = a(at + 4), c.colour = static_cast<int32_t>(a(at + 5)), c.alpha = a(at + 6);
            }
        }
    } else if (f.rfind("draw_text", 0) == 0) {
        c.x = a(0), c.y = a(1);
        const bool ext = f.find("_ext") != std::string::npos;
        // After x, y and the text, the _ext calls have the line spacing and the width. For
        // draw_text_ext_transformed_colour the scales are thus 5 and 6, the angle 7, the first of
        // four colours 8 and the alpha 12.
        size_t next = ext ? 5 : 3;
        if (f.find("_transformed") != std::string::npos) {
            c.xscale = a(next), c.yscale = a(next + 1), c.angle = a(next + 2);
            next += 3;
        }
        if (f.find("_colour") != std::string::npos) c.colour = static_cast<int32_t>(a(next)), c.alpha = a(next + 4);
    } else if (!c.args.empty()) {
        // For the remaining calls the first two arguments are kept as they stand: a corner for
        // draw_rectangle, but the surface and its x for draw_surface. Use args for those.
        c.x = a(0), c.y = a(1);
    }
    m_draws.push_back(std::move(c));
}

void GameHost::RecordDefaultDraw(CInstance* i) {
    if (!m_options.logDraws) return;
    // There is no argument list here, so args stays empty and everything comes from the instance
    // as it is at that moment.
    DrawCall c;
    c.function = "default";
    c.step = m_steps;
    c.view = g_CurrentView;
    c.instance = i->i_id;
    c.object = i->i_objindex;
    c.sprite = i->i_spriteindex();
    c.frame = i->i_imageindex();
    c.x = i->i_x(), c.y = i->i_y();
    c.xscale = i->i_imagescalex, c.yscale = i->i_imagescaley, c.angle = i->i_imageangle;
    c.colour = static_cast<int32_t>(i->i_imageblend);
    c.alpha = i->i_imagealpha;
    m_draws.push_back(std::move(c));
}

void GameHost::RecordAudio(const char* name, int32_t argc, const RValue* args, const RValue* result) {
    // Sorts the call into one op by parts of its name, so a test can ask for every "play"
    // whichever built-in the game used. The raw arguments are kept too.
    AudioCall c;
    c.function = name;
    c.step = m_steps;
    for (int32_t i = 0; i < argc; ++i) c.args.push_back(Number(&args[i]));
    auto a = [&](size_t i) { return i < c.args.size() ? c.args[i] : kNaN; };
    const std::string f = name;
    auto has = [&](const char* part) { return f.find(part) != std::string::npos; };
    if (has("play") || f == "sound_loop") {
        c.op = "play";
        c.handle = Number(result);
        // The sound, the loop flag and the priority stand in different places in each built-in:
        // audio_play_sound_on has its emitter first, so the sound is argument 1, and
        // audio_play_sound_at has the loop at 7 and the priority at 8.
        if (f == "audio_play_sound") c.target = a(0), c.priority = a(1), c.loop = a(2) > 0.5;
        else if (f == "audio_play_sound_at") c.target = a(0), c.loop = a(7) > 0.5, c.priority = a(8);
        else if (f == "audio_play_sound_on") c.target = a(1), c.loop = a(2) > 0.5, c.priority = a(3);
        else if (f == "audio_play_music") c.target = a(0), c.loop = a(1) > 0.5;
        else c.target = a(0), c.loop = f == "sound_loop";
    } else if (has("stop")) {
        c.op = "stop";
        // -1 stands for a call that names no single sound: all of them, or the music.
        c.target = has("_all") || has("music") ? -1 : a(0);
    } else if (has("pause")) {
        c.op = "pause";
        c.target = has("_all") || has("music") ? -1 : a(0);
    } else if (has("resume")) {
        c.op = "resume";
        c.target = has("_all") || has("music") ? -1 : a(0);
    } else if (has("gain") || has("volume")) {
        c.op = "gain";
        if (f == "audio_master_gain" || f == "sound_global_volume" || f == "audio_music_gain") {
            c.target = -1, c.gain = a(0), c.time = f == "audio_music_gain" ? a(1) : 0;
        } else {
            // The time is the optional third argument; a call with two is logged with 0, a change
            // made at once.
            c.target = a(0), c.gain = a(1), c.time = c.args.size() > 2 ? a(2) : 0;
        }
    } else if (has("pitch")) {
        c.op = "pitch";
        c.target = a(0);
        // The pitch is kept in the gain field; the op tells which of the two it is.
        c.gain = a(1);
    } else {
        c.op = "other";
    }
    m_audio.push_back(std::move(c));
}

void GameHost::RecordRoomCall(const char* name, int32_t argc, const RValue* args) {
    RoomCall c;
    c.function = name;
    c.step = m_steps;
    c.room = Room_GetCurrentIndex();
    for (int32_t i = 0; i < argc; ++i) c.args.push_back(Number(&args[i]));
    m_roomCalls.push_back(std::move(c));
}

std::vector<DrawCall> GameHost::Draws(const std::string& function) const {
    std::vector<DrawCall> out;
    // Compares the whole name as the game called it, so draw_text_color and draw_text_colour are
    // asked for apart.
    for (const DrawCall& d : m_draws)
        if (d.function == function) out.push_back(d);
    return out;
}

std::vector<AudioCall> GameHost::AudioOps(const std::string& op) const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : m_audio)
        if (c.op == op) out.push_back(c);
    return out;
}

const std::vector<float>& GameHost::RecordMix() {
    // The list returned is the host's own and keeps growing with later steps. A second call
    // empties it and begins again, and Stop ends the recording.
    m_mix.clear();
    ZoOpenAL_RecordStepOutput(&m_mix);
    return m_mix;
}

void GameHost::ClearLogs() {
    // The input journal stays, and so do the last known motor speeds: a motor still running at the
    // same speed makes no new entry after this.
    m_roomCalls.clear();
    m_draws.clear();
    m_audio.clear();
    m_rumble.clear();
}

// ---- Saves and dialogs ----

// Tests look at the save folder on the disk: queued saves land first.
std::filesystem::path GameHost::GameSaveFolder() const {
    FileWriter_WaitAll();
    const char* dir = Runner_GetSaveDirectory();
    // Before the game has a save directory the answer is the host's own root.
    return dir != nullptr ? std::filesystem::path(dir) : m_saveRoot;
}

IniKeys GameHost::ParseIni(const std::string& text) {
    // Keys before the first section header go under an empty section name, lines without "=" are
    // passed over, and of a key given twice the last value stays.
    IniKeys out;
    std::string section;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        line = line.substr(start);
        if (line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const size_t end = line.find(']');
            // "[tools]" gives "tools"; with the closing bracket left out the rest of the line is
            // the name.
            section = line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
            // Makes the section even if no key follows, so a test can tell an empty section from a
            // missing one.
            out[section];
            continue;
        }
        // Splits at the first "=", so a value may hold more of them.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        const size_t vs = value.find_first_not_of(" \t");
        value = vs == std::string::npos ? "" : value.substr(vs);
        // One pair of quotes is taken off: total="20" gives 20. A lone quote stays, as the value
        // needs at least two characters.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        out[section][key] = value;
    }
    return out;
}

IniKeys GameHost::DecodeSaveFile(const std::filesystem::path& file) {
    FileWriter_WaitAll();
    std::ifstream in(file, std::ios::binary);
    std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // Base64 makes three bytes of four characters, so a buffer as long as the text has room: 400
    // characters give at most 300 bytes.
    std::vector<char> bytes(line.size() + 4, '\0');
    const int32_t n = Base64_Decode(line.c_str(), static_cast<int32_t>(bytes.size()), bytes.data(), true);
    // Text that cannot be decoded gives an empty map, so a test comparing its keys fails there.
    if (n <= 0) return {};
    return ParseIni(std::string(bytes.data(), static_cast<size_t>(n)));
}

void GameHost::AnswerDialogs(const DialogAutoAnswer& answer) { Dialog_SetAutoResponder(&answer); }

// ---- Readers ----

int32_t GameHost::Room() const { return Room_GetCurrentIndex(); }

namespace {
// Looks for the game's own global first and falls back to a built-in one if there is none or it
// cannot be read.
bool ReadGlobal(const std::string& name, RValue* out, uint32_t index = kNoIndex) {
    const int32_t user = Variable_FindUser(name.c_str());
    if (user >= 0 && Variable_GetGlobal(user, index, out)) return true;
    const int32_t builtin = BuiltInVariable_Find(name.c_str());
    if (builtin >= 0) return Variable_GetValue(nullptr, builtin, index, out);
    return false;
}
// The other way round from ReadGlobal: a built-in name such as x goes to the instance's built-in
// variable and is not looked for among the game's own.
bool ReadVar(CInstance* inst, const std::string& name, uint32_t index, RValue* out) {
    if (inst == nullptr) return false;
    const int32_t builtin = BuiltInVariable_Find(name.c_str());
    if (builtin >= 0) return Variable_GetValue(inst, builtin, index, out);
    const int32_t user = Variable_FindUser(name.c_str());
    if (user < 0) return false;
    return Variable_GetValue(inst, user, index, out);
}
}  // namespace

double GameHost::Global(const std::string& name, int32_t index) const {
    RValue v = RValue_MakeUndefined();
    const double d = ReadGlobal(name, &v, index < 0 ? kNoIndex : static_cast<uint32_t>(index)) ? Number(&v) : kNaN;
    // The value read may hold a string, so it is released on every path, also when nothing was
    // found; the other readers do the same.
    RValue_Release(&v);
    return d;
}

std::string GameHost::GlobalText(const std::string& name) const {
    RValue v = RValue_MakeUndefined();
    // A missing global and one that holds a number both give the empty string; GlobalExists tells
    // a missing one.
    const std::string s = ReadGlobal(name, &v) ? Text(&v) : "";
    RValue_Release(&v);
    return s;
}

bool GameHost::GlobalExists(const std::string& name) const {
    RValue v = RValue_MakeUndefined();
    const bool ok = ReadGlobal(name, &v) && v.Kind() != 5;
    RValue_Release(&v);
    return ok;
}

std::vector<CInstance*> GameHost::Instances(int32_t object, bool withChildren, bool withDeactivated) const {
    std::vector<CInstance*> out;
    if (g_RunInstances == nullptr) return out;
    auto matches = [&](const CInstance* i) {
        // Instances marked for removal are left out, though they still stand in the list.
        if (i->i_marked() != 0) return false;
        if (i->i_objindex == object) return true;
        if (!withChildren) return false;
        const CObject* kind = Object_Get(i->i_objindex);
        // Walks up the parents, so an instance counts for every object above its own, not just the
        // nearest.
        for (const CObject* p = kind != nullptr ? kind->m_pParent : nullptr; p != nullptr; p = p->m_pParent)
            if (p == Object_Get(object)) return true;
        return false;
    };
    // The pointers returned are the engine's live instances. Look them up again after a step, as
    // the game may have destroyed some.
    for (CInstance* i = g_RunInstances->m_pActiveFirst; i != nullptr; i = i->m_pNext())
        if (matches(i) && (withDeactivated || i->i_deactivated() == 0)) out.push_back(i);
    if (withDeactivated)
        for (CInstance* i = g_RunInstances->m_pDeactiveFirst; i != nullptr; i = i->m_pNext())
            if (matches(i)) out.push_back(i);
    return out;
}

std::vector<CInstance*> GameHost::Instances(const std::string& object, bool withChildren,
                                            bool withDeactivated) const {
    const int32_t k = ObjectIndex(object);
    // An unknown object name gives an empty list, just as an object without instances does.
    return k >= 0 ? Instances(k, withChildren, withDeactivated) : std::vector<CInstance*>{};
}

CInstance* GameHost::Find(int32_t id) const {
    // Searches the deactivated instances too and, unlike Instances, also gives those marked for
    // removal.
    if (g_RunInstances == nullptr) return nullptr;
    for (CInstance* i = g_RunInstances->m_pActiveFirst; i != nullptr; i = i->m_pNext())
        if (i->i_id == id) return i;
    for (CInstance* i = g_RunInstances->m_pDeactiveFirst; i != nullptr; i = i->m_pNext())
        if (i->i_id == id) return i;
    return nullptr;
}

double GameHost::Var(CInstance* instance, const std::string& name, int32_t index) {
    RValue v = RValue_MakeUndefined();
    const uint32_t at = index < 0 ? kNoIndex : static_cast<uint32_t>(index);
    const double d = ReadVar(instance, name, at, &v) ? Number(&v) : kNaN;
    RValue_Release(&v);
    return d;
}

std::string GameHost::VarText(CInstance* instance, const std::string& name) {
    RValue v = RValue_MakeUndefined();
    const std::string s = ReadVar(instance, name, kNoIndex, &v) ? Text(&v) : "";
    RValue_Release(&v);
    return s;
}

bool GameHost::VarExists(CInstance* instance, const std::string& name) {
    RValue v = RValue_MakeUndefined();
    const bool ok = ReadVar(instance, name, kNoIndex, &v) && v.Kind() != 5;
    RValue_Release(&v);
    return ok;
}

bool GameHost::SetVar(CInstance* instance, const std::string& name, double value) {
    if (instance == nullptr) return false;
    RValue v = RValue_MakeReal(value);
    const int32_t builtin = BuiltInVariable_Find(name.c_str());
    // A name the game does not have is added as a new variable, so a misspelt one does not fail
    // here. SetGlobal adds none and returns false.
    const int32_t id = builtin >= 0 ? builtin : Variable_FindOrAddUser(name.c_str());
    return id >= 0 && Variable_SetValue(instance, id, kNoIndex, &v);
}

bool GameHost::SetGlobal(const std::string& name, double value) {
    RValue v = RValue_MakeReal(value);
    const int32_t user = Variable_FindUser(name.c_str());
    if (user >= 0) {
        Variable_SetGlobal(user, kNoIndex, &v);
        return true;
    }
    const int32_t builtin = BuiltInVariable_Find(name.c_str());
    return builtin >= 0 && Variable_SetValue(nullptr, builtin, kNoIndex, &v);
}

bool GameHost::Active(CInstance* instance) { return instance != nullptr && instance->i_deactivated() == 0; }

int32_t GameHost::ObjectIndex(const std::string& name) { return Object_Find(name.c_str()); }

double GameHost::Call(const std::string& builtin, const std::vector<double>& args, CInstance* self) {
    // Takes the function from beneath the wrapper: the call is not logged, and a drawing or audio
    // call made by a test does not mix with the game's. An unknown name gives NaN.
    TBuiltinFunction f = Original(builtin.c_str());
    if (f == nullptr) return kNaN;
    std::vector<RValue> values;
    for (double d : args) values.push_back(RValue_MakeReal(d));
    RValue result = RValue_MakeUndefined();
    f(&result, self, self, static_cast<int32_t>(values.size()), values.data());
    const double d = Number(&result);
    RValue_Release(&result);
    return d;
}

// Unlike Call, this goes the engine's own way and so through the wrappers: the call is logged, or
// counted as a pixel read, like one made by the game.
double GameHost::CallAsGame(const std::string& builtin, const std::vector<double>& args, CInstance* self) {
    int32_t id = -1;
    if (!Function_Find(builtin.c_str(), &id) || id < 0 || id >= Function_Count()) return kNaN;
    std::vector<RValue> values;
    for (double d : args) values.push_back(RValue_MakeReal(d));
    std::vector<RValue*> pointers;
    // The pointers are taken only once all the values are in, as adding another could move them.
    for (RValue& v : values) pointers.push_back(&v);
    RValue result = RValue_MakeUndefined();
    Function_CallByIndex(self, self, &result, static_cast<int32_t>(pointers.size()), id, pointers.data());
    const double d = Number(&result);
    RValue_Release(&result);
    return d;
}

// Expects width * height * 4 bytes, four to a pixel. The file goes into a folder under the working
// directory, and a later picture of the same name replaces it.
void KeepScreenshot(const std::string& name, const uint8_t* rgba, int width, int height) {
    gamepack::RgbaImage shot;
    shot.width = width;
    shot.height = height;
    shot.pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    // Sets bytes 3, 7, 11 and so on, the alpha, to 255: what the game left in the window's alpha
    // would otherwise make parts of the picture see-through.
    for (size_t n = 3; n < shot.pixels.size(); n += 4) shot.pixels[n] = 255;
    std::filesystem::create_directories("screenshots");
    const gamepack::Bytes png = gamepack::EncodePng(shot);
    std::ofstream("screenshots/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace game_test
