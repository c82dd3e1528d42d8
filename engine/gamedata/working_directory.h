// The game's working directory: the folder of the game data file.
#pragma once

// The working directory: made once from the game data file's path.
void Variable_InitWorkingDirectory(const char* gameFilePath);
const char* Variable_GetWorkingDirectory();
void Variable_FreeWorkingDirectory();
