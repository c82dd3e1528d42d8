// The saved-game calls of the main loop and the game step. Until the subsystem
// is built, null/saved_game.cpp stands in.
#pragma once

// A load requested during the previous step happens here, before input.
void Game_LoadPending();
// The load that a pending room change of -300 asks for (the save-file name
// of the run state).
void Game_LoadRequested();
