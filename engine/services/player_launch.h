// Starting another game from the running one (zkw_player_run): the runner
// ends this game and relaunches itself in-process with an argument list
// ("-game", path, "-exit", path), so no path is ever parsed from a command
// line text.
#pragma once
#include <string>

struct PlayerLaunchState {
    std::string pendingSaveFolder;  // where the launched game's saves go
    std::string currentSaveFolder;  // the running game's save folder
};
extern PlayerLaunchState g_PlayerLaunch;

// Resolves the game file (save area, else game folder, else the save-area
// path anyway) and hands it to the runner with the running game as the one
// to come back to. False, with nothing launched, when no path results or it
// starts with '-' (it would read as an option).
bool Player_Run(const char* gameFile, const char* saveFolder);
// 1 once the runner was restarted for a launched game, 0 in the first run.
bool Player_Restarted();
// The launch arguments from a "zizuruze://" start ("" when none).
const char* Player_LaunchArgs();
