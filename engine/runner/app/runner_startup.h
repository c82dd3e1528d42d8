// The runner's spine: initialisation, the two start-up phases, frames,
// shutdown and relaunch. `Runner_Main` drives them for the program's main().
//
// Work that belongs to other subsystems (graphics, input, preparing the game,
// the main loop) is reached through `g_RunnerHooks`; a hook left null is
// skipped, so the start-up already runs end to end: parse, find and read the
// game data file, check it, walk its chunks and exit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RunnerHooks {
    bool (*initModules)() = nullptr;          // every module's initialisation
    void (*setInitialWindowSize)(uint32_t width, uint32_t height) = nullptr;
    bool (*initGraphics)() = nullptr;         // display, textures of the assets
    void (*initSecondPhase)() = nullptr;      // input, particle textures, VM
    void (*resetGlobalMarks)() = nullptr;
    bool (*prepareGame)() = nullptr;          // shows its own message on failure
    void (*runStart)() = nullptr;             // enters the first room
    bool (*frame)() = nullptr;                // one main-loop pass; false: the game stopped
    void (*gameEnd)() = nullptr;              // shutdown of a game still marked running
    void (*shutdownServices)() = nullptr;
    void (*shutdownGraphics)() = nullptr;     // GPU objects, while the GL context exists
    void (*freeModules)() = nullptr;
    void (*clearErrorShown)() = nullptr;
};

extern RunnerHooks g_RunnerHooks;

// Start-up state owned by the runner.
struct RunnerStartupState {
    std::vector<std::string> processArgs;  // argv[1..] of the process
    std::vector<std::string> commandLine;  // what the next RunnerInit parses
    bool haveCommandLine = false;
    std::string defaultGamePath;           // game.ios beside the executable
    bool passGamePath = true;
    bool startupPhase = true;              // next StartupSequence runs the first phase
    bool restartRequested = false;
    std::string pendingGame, pendingExit;  // set by the game-launch built-in
    std::string resourcePath, saveDirectory;  // cached, dropped at shutdown
    int exitStatus = 0;                    // 0, or non-zero after a failed start
};

extern RunnerStartupState g_RunnerStartup;

// Keeps the process arguments and the default game path (game.ios in the
// executable's folder).
void Runner_SetProcessArguments(int argc, char** argv);

bool RunnerInit();
// The command line's -noerrors and -headless handed to the runtime error routines.
void Runner_ApplyErrorSwitches();
bool StartupSequence();
bool PrepareAndStart();
// One main-loop pass; false when there is no main loop or the game stopped.
bool RunnerFrame();
void RunnerShutdown();
void Runner_PrepareRelaunch();

// Launch another game when this one ends (and optionally return to `exitGame`).
void Runner_SetPendingGame(const char* game, const char* exitGame);

// Folder of the game data file with a trailing '/' ("/" when unknown), and the
// save folder ($XDG_DATA_HOME/<game name>/, default ~/.local/share/...).
const char* Runner_GetResourcePath();
const char* Runner_GetSaveDirectory();

// The whole life of the runner: init, start-up, frames, shutdown, relaunches.
// Returns the process exit status: 0 after a clean run, non-zero when no game
// data file was found or the game could not be loaded.
int Runner_Main(int argc, char** argv);
