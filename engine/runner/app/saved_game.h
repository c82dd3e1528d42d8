// Saved games: the whole running game (game globals, global variables,
// cameras, every running room with its instances, the virtual buttons)
// written into a buffer, and read back at the start of the next step. A load
// reads the whole save into staging first and changes the game only when
// every piece read cleanly, so a damaged or cut save leaves the game as it was.
#pragma once
#include <cstdint>

class IBuffer;

// Marker of the saved-game format (and the virtual-button form inside it).
constexpr int32_t kSavedGameMarker = 851;

// Writes the save at the buffer's position; false for no such buffer or a
// buffer that could not take it.
bool Game_SaveToBuffer(int32_t bufferId);
bool Game_SaveToIBuffer(IBuffer* buffer);
// Writes the save as a whole file in the save area (temporary file, then
// rename); false when it could not be written.
bool Game_SaveToFile(const char* fileName);

// Queue a load for the start of the next step.
bool Game_QueueLoadBuffer(int32_t bufferId);
void Game_QueueLoadFile(const char* fileName);
// A load requested during the previous step happens here, before input;
// false when there was none or it failed (the game then runs on unchanged).
bool Game_LoadPending();
// The load that a pending room change of -300 asks for: the queued load, if any.
void Game_LoadRequested();
// Reads a save from the buffer's position and applies it; false (nothing
// changed) for a bad or short save.
bool Game_LoadFromIBuffer(IBuffer* buffer);
// Reads a save from the buffer's position into staging only and drops it:
// true when the whole save reads cleanly. Nothing changes either way.
bool Game_CheckSave(IBuffer* buffer);
// The marker read by the last load.
int32_t Game_LastSaveVersion();
// Drops a queued load (shutdown and tests).
void Game_ClearQueuedLoad();

// Hands the saved-game built-ins to the game family, which registers them in
// their place; runs before the game family is registered.
void InitSavedGameFunctions();
