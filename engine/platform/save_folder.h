// The save folder: per user and writable, $XDG_DATA_HOME/<game name>/
// (default ~/.local/share/<game name>/). The environment variable
// ZIVUZO_SAVE_FOLDER, when set, names the folder instead (tests and
// portable installs). The folder and its missing parents are made when it
// is asked for; a folder that cannot be made is not reported (later file
// operations in it fail).
#pragma once
#include <string>

// The save folder for a game, with a trailing '/'. A game name that is empty,
// "." or ".." becomes "zivuzo"; '/' and '\' in it become '_'.
std::string Platform_SaveFolderFor(const char* gameName);
// The game folder of a game data file path: the text up to and including its
// last '/' or '\'; "./" for a bare file name; "/" when there is no path.
std::string Platform_GameFolderFor(const char* gameFilePath);
