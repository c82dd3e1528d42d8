// The compiled game's anchor: the game's scripts, object events and creation
// code register themselves beside their code (world/game_api.h); this unit
// keeps the game's object library from being empty while few exist, and
// gives the global instance its slot table: the 95 game globals of
// data/globals.txt (without it every write to a game global is dropped).
#include "script/vm/compiled_game.h"

namespace zivuzo_game {
int g_GameLinked = 1;
}

LWL_NAME_COUNTS(95, 0);
