// Libraries loaded with the GL context kept in memory. In builds with the
// address sanitizer: the libraries loaded once the GL context exists (the GL
// driver among them) stay mapped to the end of the process. SDL unloads the
// driver when the window goes, and the leak check at exit then sees the
// driver's own allocations with no library to name them by, so the
// suppression file cannot leave them out. Nothing happens in other builds.
#include "platform/sdl/sdl_shell.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

void ShellSDL_KeepLoadedLibraries(bool neverUnload) {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // The reference taken here is never given back.
    const int flags = RTLD_NOW | RTLD_NOLOAD | (neverUnload ? RTLD_NODELETE : 0);
    for (const std::string& name : names) dlopen(name.c_str(), flags);
}

void ShellSDL_KeepGLDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    static bool kept = false;
    if (kept) return;
    kept = true;
    ShellSDL_KeepLoadedLibraries(true);
#endif
}
