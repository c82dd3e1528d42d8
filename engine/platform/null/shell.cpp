// Least stand-in for the application shell.
#include "platform/shell.h"

#include <unistd.h>

// Reads the running program's path from /proc/self/exe once and keeps it, empty on failure; the
// window and context are null.
const char* Mac_GetExecutablePath() {
    static char path[2048];
    static bool done = false;
    if (!done) {
        ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
        path[n > 0 ? n : 0] = '\0';
        done = true;
    }
    return path;
}

void* Mac_GetMainWindow() { return nullptr; }
void* Mac_GetGLContext() { return nullptr; }
