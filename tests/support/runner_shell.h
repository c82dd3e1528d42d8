// Puts the runner's shell back as a test found it: the window destroyed, the
// shell's view and hook tables, its state and the runner settings reset.
#pragma once

#include "gamedata/command_line.h"
#include "platform/shell.h"

namespace test_support {

inline void ResetRunnerShell() {
    if (g_ShellView.destroyWindow) g_ShellView.destroyWindow();
    g_ShellView = ShellView{};
    g_ShellHooks = ShellHooks{};
    g_Shell = ShellState{};
    g_RunnerSettings = RunnerSettings{};
}

}  // namespace test_support
