// The application shell: the engine-state machine that drives the runner one
// pass per loop turn, the window's close and quit rules, the refresh wait
// before each buffer swap, and the shell's services read by the built-ins.
//
// The shell sits below the runner: the runner's calls (initialisation, start-up,
// one frame, shutdown) come through `g_ShellHooks`, which the runner fills at
// start-up. The window and the view come through `g_ShellView`, which the SDL
// back end fills; with no view (-headless, tests) the same machine runs
// without drawing.
#pragma once
#include <cstdint>
#include <string>

// The executable's path (cached, at most 2048 bytes, not owned by the caller).
const char* Mac_GetExecutablePath();

// The application's main window object and the game view's GL context (null
// without a window).
void* Mac_GetMainWindow();
void* Mac_GetGLContext();

enum EngineState : int32_t {
    kStateAssetSetup = 0,  // 0..4: the development download path, not built
    kStateRunnerInit = 5,
    kStateSplashDelay = 6,
    kStateSplash = 7,
    kStateSplashHold = 8,
    kStateStartup = 9,
    kStateIdle = 10,
    kStateRun = 11,
    kStateClosing = 12,
    kStateTerminate = 13,
};

// The runner's side of the shell; a null entry is skipped (answers false).
struct ShellHooks {
    bool (*runnerInit)() = nullptr;       // parse, load the game, first start-up phase
    bool (*startupSequence)() = nullptr;  // second phase: graphics, input, first room
    bool (*runnerFrame)() = nullptr;      // one main-loop pass; false once the game stopped
    // The window was closed or a quit asked for while the game runs: the game
    // stops, so that the shutdown that follows ends it with its events.
    void (*stopGame)() = nullptr;
    void (*runnerShutdown)() = nullptr;
    bool (*startPending)() = nullptr;     // the shutdown prepared a relaunch
    bool (*returnToLauncher)() = nullptr; // the game has a game to return to
    // The process status: `startFailed` when no game could be started.
    int32_t (*exitStatus)(bool startFailed) = nullptr;
    // Services that must go on while a step waits inside a window of the
    // engine (the message box): the debugger link.
    void (*serviceWhileWaiting)() = nullptr;
    // The splash's first frame is on the screen: the splash states only watch
    // the clock from here on, so the runner may start work ahead of the
    // start-up sequence (on threads of its own) that the game's first frame
    // would otherwise wait for.
    void (*splashShown)() = nullptr;
};
extern ShellHooks g_ShellHooks;

// A rectangle in top-down desktop coordinates.
struct WindowRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};
// The frame a window's system draws around its content (0 where it reports none).
struct WindowBorders {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
};

// The window and the view of a back end. Every entry may be null (no window).
struct ShellView {
    bool (*createWindow)(int32_t width, int32_t height) = nullptr;
    void (*destroyWindow)() = nullptr;
    void (*pumpEvents)() = nullptr;   // feeds the view handlers and the shell's close/focus rules
    // Queues a key event (engine key code) as the back end's own event, read
    // by the next pumpEvents: the input replay's keys.
    void (*queueKey)(int32_t key, bool down) = nullptr;
    // Likewise a pointer event in window pixels (button 0: a move; 1 left,
    // 2 right: that button down or up at x, y): the input replay's mouse.
    void (*queueMouse)(int32_t x, int32_t y, int32_t button, bool down) = nullptr;
    bool (*isMinimised)() = nullptr;
    bool (*contextCreated)() = nullptr;
    void (*beginRender)(bool drawSplash) = nullptr;
    void (*endRender)(bool flip) = nullptr;  // ends the frame and swaps the buffers
    void (*clearBlack)() = nullptr;          // clear colour and depth to black
    void (*show)() = nullptr;
    // The picture shown must be drawn again: the window's size changed or
    // the system lost its contents (exposed) since the last frame shown.
    bool (*redrawWanted)() = nullptr;
    double (*refreshRate)() = nullptr;       // refreshes per second, 0 when unknown
    void (*setTitle)(const char* title) = nullptr;
    void (*setCursorVisible)(bool visible) = nullptr;
    void (*setSwapInterval)(int32_t interval) = nullptr;
    void (*setResizable)(bool resizable) = nullptr;
    void (*setContentSize)(int32_t width, int32_t height) = nullptr;
    void (*setSizeLimits)(int32_t minW, int32_t minH, int32_t maxW, int32_t maxH) = nullptr;
    // The usable area of the window's screen (without panels and docks) and
    // the window's frame; false where there is no screen a person sees.
    bool (*usableArea)(WindowRect* area, WindowBorders* borders) = nullptr;
    void (*setFullScreen)(bool on) = nullptr;
    bool (*isFullScreen)() = nullptr;
    void (*centre)() = nullptr;  // centred in the screen's usable area, frame and all
    // Window placement (top-down desktop coordinates), its content size, the
    // pointer moved inside it (window pixels), and the screens' bounds.
    void (*setPosition)(int32_t x, int32_t y) = nullptr;
    bool (*position)(int32_t* x, int32_t* y) = nullptr;
    bool (*contentSize)(int32_t* width, int32_t* height) = nullptr;
    void (*warpMouse)(int32_t x, int32_t y) = nullptr;
    int32_t (*screenCount)() = nullptr;
    bool (*screenBounds)(int32_t screen, int32_t* x, int32_t* y, int32_t* width, int32_t* height) = nullptr;
    void (*mousePosition)() = nullptr;  // reads the pointer outside the event stream
    void* (*windowHandle)() = nullptr;
    void* (*glContext)() = nullptr;
};
extern ShellView g_ShellView;

struct ShellState {
    int32_t engineState = kStateRunnerInit;
    int64_t stateEntered = 0;        // microseconds on the shell clock
    bool singleStep = false;
    bool gameRunning = false;        // a game runs
    bool gamePaused = false;         // the debug window's pause
    bool startPending = true;        // a (re)start of the runner is due
    bool firstRun = true;
    bool flipRequested = false;
    bool messageMode = false;        // an in-engine message box steers the passes
    bool startFailed = false;
    bool systemPauseRequested = false;  // the window lost the focus
    bool inRunnerFrame = false;      // a runner frame (a game step) is running
    bool quitDeferred = false;       // a quit arrived mid-frame: carried out after it
    bool quitting = false;           // a quit is being carried out: the run ends
    // The display's refresh rate: 0 while unknown.
    float displayRefreshRate = 0.0f;
    int32_t swapInterval = -1;   // the one last given to the view, -1 before any
    int64_t splashNextFrame = 0;  // the splash's next frame time on the shell clock
    // Time source and sleep (microseconds); tests replace them.
    int64_t (*clock)() = nullptr;
    void (*sleep)(int64_t microseconds) = nullptr;
};
extern ShellState g_Shell;

// The whole run: the machine from the runner's initialisation to its end.
// `headless` runs it without a window. Answers the process status.
int32_t Shell_Main(bool headless);
// Enters state 5 (the game file is chosen by the runner's command line).
void Shell_StartGame();
// One pass of the engine-state machine (unless the window is minimised).
void Shell_TimerTick();
// The rest between two splash passes: until the splash's next frame at the
// display's refresh rate (60 Hz when unknown), at most one frame.
void Shell_SplashWait();
void Shell_PerformGameStep();
void Shell_EnterState(int32_t state);
bool Shell_BeenInStateForSecs(float seconds);
// Called by the view after each buffer swap. When the process was started
// with ZIVUZO_FIRST_SWAP_REPORT naming a file, the swap that ends the game's
// first frame writes "swap T splash A B first F cpu C CA CB drawn D firstcpu
// FC ahead W" to it (the shell clock's microseconds at that swap, at the
// splash's start and end, 0 when there was none, and at the process's first
// swap, a splash frame when there is a splash; then the process's CPU time
// in microseconds at that swap and at the splash's start and end; the clock
// when the splash delay ended and its first frame began to be drawn; the
// process's CPU time at its first swap; the CPU time of the work done ahead
// during the splash, `Shell_NoteWorkAhead`) and ends the process with status
// 0: start-up timing of whole processes. Otherwise does nothing.
void Shell_NoteSwap();
// Adds the CPU time (microseconds) that work started at `splashShown` spent
// on its own threads, for the start-up report.
void Shell_NoteWorkAhead(int64_t cpuMicros);
int64_t Shell_Now();

// The window's close button and the application's quit request: refused
// (state 12) while a relaunch is pending or the game has a game to return to;
// otherwise the game is shut down and the machine enters state 13. A request
// that arrives inside a runner frame (a message box pumping events mid-step)
// is deferred: the box ends, the frame finishes, then the request is carried
// out, so the step never resumes on freed state. A running game is stopped
// first (`stopGame`), so that the shutdown ends it with its events. While
// Shell_Main runs, SIGTERM, SIGINT and SIGHUP make the same request at the
// start of the next Shell_TimerTick, with or without a window, and in the
// wait of a box that holds the game step (Message_WaitLoop).
void Shell_RequestQuit();
// A quit signal came and has not been carried out yet (safe on any thread).
bool Shell_QuitSignalPending();
// A quit has been asked for: a signal waits to be carried out, or a quit
// (by a signal or the window's close) is deferred to the frame's end or
// being carried out. A box shown now would wait for nobody: it answers as
// closed at once. The game's thread only.
bool Shell_QuitAsked();
// Carries a pending quit signal out as Shell_RequestQuit; nothing without one.
void Shell_TakeQuitSignal();

// Sleeps through the shell's sleep (tests replace it), else the thread's.
void Shell_Sleep(int64_t microseconds);
// What must advance while a step waits in a window of the engine: HTTP
// transfers and the debugger link.
void Shell_ServiceWhileWaiting();

void Shell_SetDisplayRefreshRate(float rate);
// The display's refresh rate for the frame timing: the measured one, or 60
// while it is unknown.
double Shell_GetDisplayRefreshRate();

// Frame brackets of the in-engine message boxes.
void Shell_BeginFrame();
void Shell_EndFrame();

// keyboard_key_press / keyboard_key_release, vsync, window handles.
void Mac_FakeKeyDown(int32_t key);
void Mac_FakeKeyUp(int32_t key);
void Mac_SetWaitForVBlank(int32_t on);
// The view's swap interval (refreshes each swap waits for), set when it changes.
void Shell_SetSwapInterval(int32_t interval);
void* Mac_GetWindowHandle();

// Debug-window commands.
void Shell_DebugRun();
void Shell_DebugPause();
void Shell_DebugSingleStep();
void Shell_DebugStop();
