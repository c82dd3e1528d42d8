// Stand-ins for the saved-game calls: nothing to load yet.
#include "runner/app/saved_game.h"

void Game_LoadPending() {}
void Game_LoadRequested() {}
