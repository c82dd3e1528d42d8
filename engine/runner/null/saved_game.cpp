// Weak stand-ins for the saved-game calls: nothing to load yet.
#include "runner/app/saved_game.h"

__attribute__((weak)) void Game_LoadPending() {}
__attribute__((weak)) void Game_LoadRequested() {}
