// Fills the application shell's hook table with the runner's calls.
#pragma once

void Runner_InstallShellHooks();
