// Loading the Steam client library and binding its entry points.
#include "services/steam/steam_library.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/console.h"
#include "services/steam/steam_api.h"

namespace steam_library_detail {

// Holds the one loaded client library and the table of its functions, and offers them through a
// single SteamApi object. LoadSteamLib checks the file and its folder, opens it and has
// SteamBindEntryPoints fill g_entry; if any step fails, handle and table end up empty again. The
// SteamApi object looks at the table on each call, so it answers quietly when nothing is bound.
void* g_handle = nullptr;
SteamEntryPoints g_entry;

template <typename F>
bool Bind(F* slot, const char* name) {
    // Clears any older error, so that the dlerror below speaks of this dlsym alone. That second
    // result is kept in a variable because reading it clears it.
    dlerror();
    void* symbol = dlsym(g_handle, name);
    const char* error = dlerror();
    if (error != nullptr || symbol == nullptr) {
        g_pDebugConsole->Output("ERROR: Failed to find function %s :error %s\n", name,
                                error != nullptr ? error : "null symbol");
        *slot = nullptr;
        return false;
    }
    *slot = reinterpret_cast<F>(symbol);
    return true;
}

bool OwnerAndModeSafe(const struct stat& st) {
    // Tests the effective user, whose rights the process uses for files. A root-owned file with
    // mode 0755 passes; mode 0757 fails on the write bit for others.
    const bool owner = st.st_uid == ::geteuid() || st.st_uid == 0;
    return owner && (st.st_mode & S_IWOTH) == 0;
}

// The client over the library's entry points. The interfaces the client
// hands out need the vendor's class layouts, which this build does not
// carry: none is offered, so the built-ins give their not-started answers.
// Our callback objects are not the client's either, so registrations stay
// here and nothing is ever delivered to them.
class SteamLibraryApi : public SteamApi {
public:
    // A missing entry point counts as a failed start.
    bool InitSafe() override { return g_entry.SteamAPI_InitSafe != nullptr && g_entry.SteamAPI_InitSafe(); }
    void RunCallbacks() override {
        if (g_entry.SteamAPI_RunCallbacks != nullptr) g_entry.SteamAPI_RunCallbacks();
    }
    void Shutdown() override {
        if (g_entry.SteamAPI_Shutdown != nullptr) g_entry.SteamAPI_Shutdown();
    }
    bool HasClient() override { return g_entry.SteamClient != nullptr && g_entry.SteamClient() != nullptr; }
};

// Has no state of its own, so a pointer to it outlives an unload; its calls then find null entry
// points and do nothing or answer false.
SteamLibraryApi g_api;

}  // namespace steam_library_detail

// Writes *why only on refusal, so why must point to a string.
bool SteamLibrary_Trusted(const std::string& path, std::string* why) {
    using steam_library_detail::OwnerAndModeSafe;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        *why = "no such file";
        return false;
    }
    if (!OwnerAndModeSafe(st)) {
        *why = "refused: the file is writable by everyone or not owned by this user or root";
        return false;
    }
    const size_t slash = path.find_last_of('/');
    // The folder of "/opt/game/x.so" is "/opt/game", that of "/x.so" is "/", and a bare "x.so"
    // belongs to the current folder ".".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    if (::stat(folder.c_str(), &st) != 0 || !OwnerAndModeSafe(st)) {
        *why = "refused: the folder is writable by everyone or not owned by this user or root";
        return false;
    }
    return true;
}

bool SteamBindEntryPoints() {
    using steam_library_detail::Bind;
    // Needs g_handle to be set, since dlsym with a null handle searches the whole program on
    // Linux.
    SteamEntryPoints& e = steam_library_detail::g_entry;
    bool ok = true;
    // Uses &= and not &&, so the remaining names are still tried after a miss and one run logs all
    // that are absent.
    ok &= Bind(&e.SteamAPI_Init, "SteamAPI_Init");
    ok &= Bind(&e.SteamAPI_InitSafe, "SteamAPI_InitSafe");
    ok &= Bind(&e.SteamClient, "SteamClient");
    ok &= Bind(&e.SteamAPI_RunCallbacks, "SteamAPI_RunCallbacks");
    ok &= Bind(&e.SteamAPI_Shutdown, "SteamAPI_Shutdown");
    ok &= Bind(&e.SteamAPI_GetHSteamUser, "SteamAPI_GetHSteamUser");
    ok &= Bind(&e.SteamAPI_GetHSteamPipe, "SteamAPI_GetHSteamPipe");
    ok &= Bind(&e.SteamAPI_RegisterCallback, "SteamAPI_RegisterCallback");
    ok &= Bind(&e.SteamAPI_UnregisterCallback, "SteamAPI_UnregisterCallback");
    ok &= Bind(&e.SteamAPI_RegisterCallResult, "SteamAPI_RegisterCallResult");
    ok &= Bind(&e.SteamAPI_UnregisterCallResult, "SteamAPI_UnregisterCallResult");
    return ok;
}

bool LoadSteamLib(const std::string& folder) {
    namespace d = steam_library_detail;
    if (d::g_handle != nullptr) return true;
    const std::string path = folder + kSteamLibraryName;
    std::string why;
    if (!SteamLibrary_Trusted(path, &why)) {
        g_pDebugConsole->Output("Error: Failed to load %s from  %s\n", kSteamLibraryName, path.c_str());
        g_pDebugConsole->Output("dlerror:%s\n", why.c_str());
        return false;
    }
    // RTLD_LOCAL keeps the library's symbols out of the lookups of other libraries; Bind goes
    // through the handle and does not need them there.
    d::g_handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (d::g_handle == nullptr) {
        g_pDebugConsole->Output("Error: Failed to load %s from  %s\n", kSteamLibraryName, path.c_str());
        const char* error = dlerror();
        if (error != nullptr) g_pDebugConsole->Output("dlerror:%s\n", error);
        return false;
    }
    if (!SteamBindEntryPoints()) {
        // Calling through a missing entry point would crash: the load fails.
        dlclose(d::g_handle);
        d::g_handle = nullptr;
        // Some slots may already be filled and would point into the closed library.
        d::g_entry = SteamEntryPoints{};
        return false;
    }
    return true;
}

SteamApi* SteamLibrary_Api() {
    return steam_library_detail::g_handle != nullptr ? &steam_library_detail::g_api : nullptr;
}

void SteamLibrary_Unload() {
    namespace d = steam_library_detail;
    if (d::g_handle != nullptr) dlclose(d::g_handle);
    d::g_handle = nullptr;
    // Emptied along with the handle, so the null checks in SteamLibraryApi hold after an unload.
    d::g_entry = SteamEntryPoints{};
}
