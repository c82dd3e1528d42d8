// The compiled game's entry: the runner asks for the game's code tables at start.
// The game's scripts and event handlers register themselves beside their code.
#include "world/game_api.h"

namespace zivuzo_game {
// Anchor so the game object library is never empty.
int g_GameLinked = 1;
}

// One global (coins, the first of the game's variable names in name order)
// and no instance variables named ahead: the global object gets its slot,
// instance variables are made as instances first set them.
LWL_NAME_COUNTS(1, 0);
