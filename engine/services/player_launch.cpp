// zkw_player_run's path resolution and the hand-over to the runner.
#include "services/player_launch.h"

#include "base/console.h"
#include "base/file_locations.h"
#include "gamedata/command_line.h"
#include "gamedata/general_info.h"
#include "platform/save_folder.h"
#include "platform/shell.h"
#include "services/services_hooks.h"

namespace player_launch_detail {
// Resolves the game file and save folder named by a script and passes the game to the runner
// through a hook. Until a runner installs its own hook, this empty one takes the call and nothing
// is launched.
void NoLaunch(const char*, const char*) {}
}  // namespace player_launch_detail

PlayerLaunchState g_PlayerLaunch;
ServicesRunnerHooks g_ServicesRunnerHooks = {player_launch_detail::NoLaunch};

bool Player_Run(const char* gameFile, const char* saveFolder) {
    std::string game;
    if (LoadSave_SaveFileExists(gameFile)) game = LoadSave_GetSavePath(gameFile);
    else game = LoadSave_FindBundleFile(gameFile);
    // A file found nowhere still gets a save area path, so existence isn't checked here.
    if (game.empty()) game = LoadSave_GetSavePath(gameFile);
    // Refusal comes before any launch state is written, so a failed call leaves the earlier
    // values.
    if (game.empty() || game[0] == '-') {
        g_pDebugConsole->Output("zkw_player_run: cannot launch \"%s\"\n", gameFile != nullptr ? gameFile : "");
        return false;
    }
    // Both folders are stored before the hook runs, so it can already read them.
    g_PlayerLaunch.pendingSaveFolder = LoadSave_GetSavePath(saveFolder);
    g_PlayerLaunch.currentSaveFolder = Platform_SaveFolderFor(g_GeneralInfo.gameName.c_str());
    g_ServicesRunnerHooks.setPendingGame(game.c_str(), g_RunnerSettings.gamePath.c_str());
    g_pDebugConsole->Output("Launching game from zkw_player_run..\n");
    return true;
}

bool Player_Restarted() { return !g_Shell.firstRun; }

const char* Player_LaunchArgs() { return g_RunnerSettings.launchArgs.c_str(); }
