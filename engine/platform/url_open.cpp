// url_open's platform side: the address check and the opener started
// without a shell.
#include "platform/url_open.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <vector>

extern char** environ;

namespace url_open_detail {

bool HasPrefix(const char* s, const char* prefix) {
    for (; *prefix != '\0'; ++s, ++prefix)
        if (std::tolower(static_cast<unsigned char>(*s)) != *prefix) return false;
    return true;
}

// Openers started earlier; reaped without waiting at the next start.
std::vector<pid_t> g_children;

void ReapFinished() {
    for (size_t i = 0; i < g_children.size();) {
        if (waitpid(g_children[i], nullptr, WNOHANG) != 0) g_children.erase(g_children.begin() + static_cast<long>(i));
        else ++i;
    }
}

bool SpawnOpener(const char* url) {
    ReapFinished();
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(url), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    g_children.push_back(pid);
    return true;
}

}  // namespace url_open_detail

TUrlLauncher g_UrlLauncher = url_open_detail::SpawnOpener;

bool Platform_IsOpenableURL(const char* url) {
    using url_open_detail::HasPrefix;
    if (url == nullptr) return false;
    size_t skip = 0;
    if (HasPrefix(url, "http://")) skip = 7;
    else if (HasPrefix(url, "https://")) skip = 8;
    else return false;
    if (url[skip] == '\0' || url[skip] == '/') return false;
    for (const char* p = url; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool Platform_OpenURL(const char* url) {
    if (!Platform_IsOpenableURL(url)) return false;
    return g_UrlLauncher(url);
}
