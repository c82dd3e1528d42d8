// Shared by the benches that start the runner in-process through the shell:
// the shutdown that leaves the shell, the view and the GL entry points as a
// fresh start expects them.
#pragma once
#include "gamedata/command_line.h"
#include "graphics/opengl/gl_functions.h"
#include "platform/shell.h"
#include "room/room_table.h"
#include "runner/app/runner_startup.h"
#include "world/object_kinds.h"

namespace bench_runner {

// Quits the running game and puts back `gameFrame`, the frame hook the
// bench replaced with its own counting one.
inline void StopRunner(bool (*gameFrame)()) {
    Shell_RequestQuit();
    g_RunnerHooks.frame = gameFrame;
    if (g_ShellView.destroyWindow) g_ShellView.destroyWindow();
    // The window's end unloads the GL library: the next start loads the
    // entry points again.
    GL_ClearFunctions();
    g_ShellView = ShellView{};
    g_ShellHooks = ShellHooks{};
    g_Shell = ShellState{};
    g_RunnerSettings = RunnerSettings{};
    g_RunnerStartup.startupPhase = true;
    // The game's rooms and object kinds are freed here, untimed: a real
    // start-up has nothing to free before its load.
    Room_FreeAll();
    Object_FreeAll();
}

}  // namespace bench_runner
