// The save folder and the game folder.
#include "platform/save_folder.h"

#include <cstdlib>
#include <cstring>

#include "base/file_names.h"

// Works out the two folders as strings that end in a slash, from the environment and the game's
// name or file path. Only the save folder is also created on disk. An environment variable that is
// set but empty counts as unset.
std::string Platform_SaveFolderFor(const char* gameName) {
    std::string folder;
    if (const char* over = std::getenv("ZIVUZO_SAVE_FOLDER"); over && *over) {
        folder = over;
    } else {
        std::string root;
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            root = xdg;
        else if (const char* home = std::getenv("HOME"); home && *home)
            root = std::string(home) + "/.local/share";
        else
            root = ".";
        // The name comes from the game data: keep it one plain folder name.
        std::string name = gameName ? gameName : "";
        for (char& c : name)
            if (c == '/' || c == '\\') c = '_';
        if (name.empty() || name == "." || name == "..") name = "zivuzo";
        folder = root + "/" + name;
    }
    // The folder is never empty here, so back() is valid.
    if (folder.back() != '/') folder += '/';
    // The call takes a writable buffer, so it gets a copy and the returned path stays as built.
    std::string made = folder;
    File_CreateDirectory(made.data());
    return folder;
}

std::string Platform_GameFolderFor(const char* gameFilePath) {
    std::string path = gameFilePath ? gameFilePath : "";
    if (path.empty()) return "/";
    size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) cut = path.find_last_of('\\');
    if (cut == std::string::npos) return "./";
    return path.substr(0, cut) + "/";
}
