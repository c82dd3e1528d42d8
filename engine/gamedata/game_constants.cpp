// The game's constants from its general information and options.
#include "gamedata/game_constants.h"

#include "gamedata/command_line.h"
#include "gamedata/general_info.h"
#include "gamedata/options_chunk.h"
#include "script/vm/constants.h"

// Feeds the constant table from the loaded options and general information; a refused option
// constant ends the loop, and those added before it are not undone here.
bool Code_Constant_Prepare() {
    for (const OptionConstant& constant : g_Options.constants) {
        if (!Constant_AddFromExtension(constant.name.c_str())) return false;
    }
    return true;
}

void Constant_InitBuiltIn() { Constant_AddBuiltInFamilies(g_GeneralInfo.newFormat, !g_RunnerSettings.noExternalCalls); }
