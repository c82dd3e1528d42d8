// The runner's side of the application shell: initialisation, start-up, one
// frame, shutdown, the relaunch flags and the refresh count per frame.
#include "runner/app/shell_install.h"

#include "net/debug_link.h"
#include "platform/input_replay.h"
#include "platform/input_state.h"
#include "platform/shell.h"
#include "platform/window_options.h"
#include "runner/app/main_loop.h"
#include "runner/app/prepare_sequence.h"
#include "runner/app/runner_startup.h"
#include "runner/app/work_ahead.h"
#include "script/vm/runtime_error.h"
#include "room/room.h"
#include "room/room_table.h"
#include "world/game_state.h"

namespace shell_install_detail {

// The window's name, version and notice come from the game's options.
void PropagateOptions() {
    const RunnerOptionsFile& o = g_RunnerOptionsFile;
    WindowShellState& ws = g_WindowShell;
    ws.majorVersion = o.majorVersion;
    ws.minorVersion = o.minorVersion;
    ws.buildVersion = o.buildVersion;
    Shell_PropagateCopyright(o.copyright.empty() ? nullptr : o.copyright.c_str());
    if (!o.displayName.empty()) Shell_PropagateGameName(o.displayName.c_str());
}

bool Init() {
    // A relaunch is being carried out: it is no longer pending.
    g_RunnerStartup.restartRequested = false;
    const bool ok = RunnerInit();
    if (ok) PropagateOptions();
    return ok;
}

bool Startup() {
    const bool ok = StartupSequence();
    if (ok) PropagateOptions();
    return ok;
}

// The room the coming step runs in, for the input replay.
int32_t CurrentRoom() { return g_RunRoom != nullptr ? g_RunnerGlobals.m_currentRoom : -1; }

// The shell ends a running game (window closed, quit, SIGTERM or SIGINT): the
// loop stops, and the shutdown ends the game with its events as when the game
// had ended itself. A fatal error that was ending the game (its window ended
// by the quit before the next frame could see it) still fails the run.
void StopGame() {
    g_MainLoop.running = false;
    if (g_Error.ending) g_RunnerStartup.exitStatus = 1;
}

bool StartPending() { return g_RunnerStartup.restartRequested; }

int32_t ExitStatus(bool startFailed) {
    const int32_t status = g_RunnerStartup.exitStatus;
    return startFailed ? (status != 0 ? status : 1) : status;
}

}  // namespace shell_install_detail

void Runner_InstallShellHooks() {
    using namespace shell_install_detail;
    ShellHooks& h = g_ShellHooks;
    h.runnerInit = Init;
    h.startupSequence = Startup;
    h.runnerFrame = RunnerFrame;
    h.stopGame = StopGame;
    h.runnerShutdown = RunnerShutdown;
    h.startPending = StartPending;
    h.returnToLauncher = nullptr;
    h.exitStatus = ExitStatus;
    h.serviceWhileWaiting = Debug_PollServer;
    h.splashShown = Runner_StartWorkAhead;
    g_InputReplayHooks.currentRoom = CurrentRoom;
    g_InputReplayHooks.roomIndex = Room_Find;
}
