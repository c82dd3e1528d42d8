// The working directory, made once from the game data file's path.
#include "gamedata/working_directory.h"

#include <cstring>

#include "base/console.h"
#include "base/memory_manager.h"
#include "script/value/rvalue.h"

namespace working_directory_detail {
// Keeps one heap copy of the folder part of the game data file's path.
// Variable_InitWorkingDirectory fills the pointer, Variable_GetWorkingDirectory lends it out
// without a copy, and Variable_FreeWorkingDirectory releases it and sets it back to null.
char* g_WorkingDirectory = nullptr;
}  // namespace working_directory_detail

void Variable_InitWorkingDirectory(const char* gameFilePath) {
    using working_directory_detail::g_WorkingDirectory;
    // Later calls change nothing until the text has been freed.
    if (g_WorkingDirectory != nullptr) return;
    const char* path = gameFilePath != nullptr ? gameFilePath : "";
    const char* separator = std::strrchr(path, '/');
    // A backslash counts only when the path has no forward slash at all.
    if (separator == nullptr) separator = std::strrchr(path, '\\');
    if (separator == nullptr || separator == path) {
        g_WorkingDirectory = String_Duplicate("");
        return;
    }
    // The separator stays in the text: "C:/a/game.win" gives n = 5 and "C:/a/".
    const size_t n = static_cast<size_t>(separator - path) + 1;
    g_WorkingDirectory = static_cast<char*>(MemAlloc(n + 1));
    std::memcpy(g_WorkingDirectory, path, n);
    g_WorkingDirectory[n] = '\0';
    const char* hashes = "#########################################################################";
    g_pTraceConsole->Output("%s\n", hashes);
    g_pTraceConsole->Output("####!!!!$$$$$$ pwd - %s\n", g_WorkingDirectory);
    g_pTraceConsole->Output("%s\n", hashes);
}

const char* Variable_GetWorkingDirectory() { return working_directory_detail::g_WorkingDirectory; }

void Variable_FreeWorkingDirectory() {
    MemFree(working_directory_detail::g_WorkingDirectory);
    // The null lets a later init build the text again.
    working_directory_detail::g_WorkingDirectory = nullptr;
}

