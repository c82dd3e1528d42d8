// File names, the save area and the game folder.
#include "base/file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include "base/file_locations.h"
#include "base/file_writer.h"
#include "base/memory_manager.h"
#include "base/random.h"
#include "base/utf8.h"

namespace file_names_detail {

// These three folders are filled on first use by their getters. Empty means not set yet, which
// works because WithTrailingSlash never returns an empty text.
std::string g_saveArea;
// Set by tests while the writer thread may be flushing.
std::atomic<File_SyncHook> g_syncHook{nullptr};

// Loads the hook once, so the pointer tested is the pointer called even if another thread changes
// it in between. With no hook set this is a plain fsync.
int Sync(int fd) {
    File_SyncHook hook = g_syncHook.load();
    return hook ? hook(fd) : ::fsync(fd);
}

// Removes a temporary file after a failed step; errno keeps that step's error.
void RemoveKeepingError(const char* temp) {
    const int error = errno;
    std::remove(temp);
    errno = error;
}

// Makes a rename durable: flushes the folder's entry of the path.
void SyncFolderOf(const char* path) {
    std::string folder = path;
    size_t slash = folder.find_last_of('/');
    // "/save/a.txt" gives "/save", "/a" gives "/", and a bare "a.txt" gives ".", since opening an
    // empty folder name would fail.
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // The result is dropped: the rename has already happened, so the caller's write counts as
        // done either way.
        Sync(fd);
        ::close(fd);
    }
}
std::string g_bundleArea;
std::string g_executableFolder;

// The trailing slash lets callers append a relative name directly and makes prefix tests stop at a
// folder boundary. Null or empty becomes "./", the current directory.
std::string WithTrailingSlash(const char* path) {
    std::string s = path ? path : "";
    if (s.empty()) return "./";
    if (s.back() != '/') s += '/';
    return s;
}

// Copies by length, so file content with zero bytes inside survives. The extra byte holds the
// terminator, and the block is freed with MemFree.
char* CopyBytes(const char* p, size_t n) {
    char* out = static_cast<char*>(MemAlloc(n + 1));
    if (n) std::memcpy(out, p, n);
    out[n] = '\0';
    return out;
}

char* CopyText(const char* s) { return CopyBytes(s, std::strlen(s)); }

// stat follows links, so a link whose target is gone counts as missing, while a folder counts as
// existing. An empty path, the result of a refused name, is never there.
bool PathExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool IsFolder(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// True when any '/'-separated component of the (already '/'-only) name is "..".
bool HasParentComponent(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Compares whole components: "a/../b" is caught at its second component, while "a..b" is a
        // single component of four characters and passes.
        if (end - start == 2 && name.compare(start, 2, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

std::string Normalised(const char* name) {
    std::string s = name;
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

}  // namespace file_names_detail

void File_SetSaveArea(const char* path) { file_names_detail::g_saveArea = file_names_detail::WithTrailingSlash(path); }

// An environment variable that is set but empty is treated like an unset one. The returned pointer
// belongs to the global string, so a later File_SetSaveArea can invalidate it.
const char* File_GetSaveArea() {
    using namespace file_names_detail;
    if (g_saveArea.empty()) {
        std::string root;
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            root = xdg;
        else if (const char* home = std::getenv("HOME"); home && *home)
            root = std::string(home) + "/.local/share";
        else
            root = ".";
        g_saveArea = root + "/zivuzo/";
    }
    return g_saveArea.c_str();
}

void File_SetBundleArea(const char* path) {
    file_names_detail::g_bundleArea = file_names_detail::WithTrailingSlash(path);
}

const char* File_GetBundleArea() {
    using namespace file_names_detail;
    if (g_bundleArea.empty()) g_bundleArea = File_GetExecutableFolder();
    return g_bundleArea.c_str();
}

const char* File_GetExecutableFolder() {
    using namespace file_names_detail;
    if (g_executableFolder.empty()) {
        std::string exe(4096, '\0');
        ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
        // readlink writes no terminator and cuts a long path silently. A result that fills the
        // buffer may be cut, so it is treated as unknown and the folder becomes "./".
        if (n > 0 && static_cast<size_t>(n) < exe.size()) {
            exe.resize(static_cast<size_t>(n));
            size_t slash = exe.find_last_of('/');
            // Keeps the slash: "/opt/game/run" becomes "/opt/game/".
            g_executableFolder = slash == std::string::npos ? "./" : exe.substr(0, slash + 1);
        } else {
            g_executableFolder = "./";
        }
    }
    return g_executableFolder.c_str();
}

bool File_IsSafeRelativeName(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    std::string s = file_names_detail::Normalised(name);
    // The separators were converted first, so a leading backslash also makes the name absolute.
    // s[0] exists because empty names have already returned.
    return s[0] != '/' && !file_names_detail::HasParentComponent(s);
}

// Turns a script name into a real path in one area, or an empty string when refused.
// File_ReadWhole, File_Exists and File_Delete all go through it, and PathExists turns the empty
// result into "not found".
std::string File_ResolveIn(const char* area, const char* name) {
    using namespace file_names_detail;
    if (area == nullptr || name == nullptr || *name == '\0') return {};
    std::string s = Normalised(name);
    if (HasParentComponent(s)) return {};
    std::string root = WithTrailingSlash(area);
    std::string path;
    if (s[0] == '/') {
        // Game code often builds names from the game or save folder's path.
        if (s.compare(0, root.size(), root) != 0) return {};
        path = s;
    } else {
        path = root + s;
    }
    // Links inside the area never lead out of it.
    return File_RealPathStaysIn(path, root) ? path : std::string();
}

char* File_ReadWhole(const char* name, int32_t* length) {
    // Set before anything can fail, so each null return leaves a length of zero.
    if (length) *length = 0;
    std::string path = File_ResolveIn(File_GetSaveArea(), name);
    // A write still on its way to the disk is the file's content.
    if (std::string pending; !path.empty() && FileWriter_PendingBytes(path.c_str(), &pending)) {
        if (pending.size() >= static_cast<size_t>(INT32_MAX)) return nullptr;
        char* data = file_names_detail::CopyBytes(pending.data(), pending.size());
        if (length) *length = static_cast<int32_t>(pending.size());
        return data;
    }
    // The save area wins: the game folder is tried only when the save path was refused or has no
    // file.
    if (!file_names_detail::PathExists(path)) path = File_ResolveIn(File_GetBundleArea(), name);
    if (!file_names_detail::PathExists(path)) return nullptr;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return nullptr;
    // Read in growing steps: the size of a special file is not known in advance.
    size_t capacity = 4096, used = 0;
    char* data = static_cast<char*>(MemAlloc(capacity));
    for (;;) {
        // One byte stays reserved for the terminator. A 5000-byte file reads 4095 bytes, doubles
        // the block to 8192, reads the other 905, and stops at the next read, which returns
        // nothing.
        if (used + 1 >= capacity) {
            // Doubling from 4096 stops at 2^30 bytes, so the length always fits in int32_t.
            // Content that fills such a block is refused.
            if (capacity > static_cast<size_t>(INT32_MAX) / 2) {
                MemFree(data);
                std::fclose(f);
                return nullptr;
            }
            char* grown = static_cast<char*>(MemReAlloc(data, capacity * 2));
            if (grown == nullptr) {
                MemFree(data);
                std::fclose(f);
                return nullptr;
            }
            data = grown;
            capacity *= 2;
        }
        size_t got = std::fread(data + used, 1, capacity - 1 - used, f);
        used += got;
        if (got == 0) break;
    }
    // fread returns 0 both at the end and on an error. ferror tells them apart and must be asked
    // before fclose.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        MemFree(data);
        return nullptr;
    }
    data[used] = '\0';
    if (length) *length = static_cast<int32_t>(used);
    return data;
}

char* File_GetTempDirectory() { return nullptr; }

bool File_Exists(const char* name) {
    if (name == nullptr) return false;
    std::string save = File_ResolveIn(File_GetSaveArea(), name);
    // A queued first save may have no file on disk yet, but the name already counts as existing.
    if (!save.empty() && FileWriter_IsPending(save.c_str())) return true;
    return file_names_detail::PathExists(save) ||
           file_names_detail::PathExists(File_ResolveIn(File_GetBundleArea(), name));
}

bool File_Delete(const char* name) {
    // Stricter than File_ResolveIn: an absolute name is refused even when it lies inside the save
    // area.
    if (!File_IsSafeRelativeName(name)) return false;
    std::string path = File_ResolveIn(File_GetSaveArea(), name);
    // Without this wait, a queued write could rename its temporary file into place after the
    // unlink and bring the file back.
    if (!path.empty()) FileWriter_WaitFor(path.c_str());
    struct stat st;
    // lstat: a link is removed itself, never the folder or file it points at.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

char* File_GetPath(const char* name) {
    if (name == nullptr) return file_names_detail::CopyText("");
    const char* sep = UTF8_FindLast(name, '\\', '/');
    // A separator at index 0 gives "", so "/x" has no folder part, while "a/b\c.txt" gives "a/b".
    if (sep == nullptr || sep == name) return file_names_detail::CopyText("");
    return file_names_detail::CopyBytes(name, static_cast<size_t>(sep - name));
}

char* File_GetDrive(const char* name) { return file_names_detail::CopyText(name ? name : ""); }

char* File_GetName(const char* name) {
    if (name == nullptr) return file_names_detail::CopyText("");
    const char* sep = UTF8_FindLast(name, '\\', '/');
    return file_names_detail::CopyText(sep ? sep + 1 : name);
}

char* File_GetExtension(const char* name) {
    if (name == nullptr) return file_names_detail::CopyText("");
    const char* dot = UTF8_FindLast(name, '.', '.');
    return file_names_detail::CopyText(dot ? dot : "");
}

bool File_CreateDirectory(char* path) {
    if (path == nullptr || *path == '\0') return false;
    File_StripTrailingSeparator(path);
    // Ends the recursion for roots such as "/", and for folders that already exist, without
    // creating anything.
    if (std::strlen(path) < 3 || file_names_detail::IsFolder(path)) return true;
    // A queued save of this name lands first: the folder never takes its place.
    FileWriter_WaitAll();
    char* parent = File_GetPath(path);
    // Works from the deepest missing folder back up: for "/data/x/y" the call for "/data/x"
    // finishes before "y" is made. An empty parent returns false, but that does not stop the mkdir
    // of a relative name.
    bool parentResult = File_CreateDirectory(parent);
    MemFree(parent);
    if (file_names_detail::IsFolder(path)) return parentResult;
    return ::mkdir(path, 0775) == 0;
}

char* File_MakeTempName(const char* suffix) {
    char* dir = File_GetTempDirectory();
    std::string base = dir ? dir : "";
    MemFree(dir);
    std::string candidate;
    // Bounded: with 100000 possible numbers a free one is found long before.
    for (int tries = 0; tries < 1000000; ++tries) {
        candidate = base + "\\a" + std::to_string(Random_Int(100000)) + (suffix ? suffix : "");
        if (!File_Exists(candidate.c_str())) break;
    }
    return file_names_detail::CopyText(candidate.c_str());
}

bool File_IsSeparatorAt(const char* text, int32_t i) {
    // Rejects negative values before the cast to size_t below would turn them into huge ones.
    if (text == nullptr || i < 1) return false;
    size_t len = std::strlen(text);
    if (static_cast<size_t>(i) >= len) return false;
    return text[i] == '/' || text[i] == '\\';
}

char* File_StripTrailingSeparator(char* text) {
    if (text == nullptr) return nullptr;
    size_t len = std::strlen(text);
    // Removes one separator only: "a//" becomes "a/", and a lone "/" stays.
    if (len >= 2 && (text[len - 1] == '/' || text[len - 1] == '\\')) text[len - 1] = '\0';
    return text;
}

void File_Init() {}
void File_Shutdown() {}

char* Platform_GetEnv(const char* name) {
    if (name == nullptr) return nullptr;
    const char* value = std::getenv(name);
    // A variable set to nothing gives an empty copy, not null, so callers can tell it from an
    // unset one.
    return value ? file_names_detail::CopyText(value) : nullptr;
}

bool Stub_ReturnFalse() { return false; }

void File_ClearDeadTemps(const char* path) {
    if (path == nullptr || *path == '\0') return;
    static std::mutex mutex;
    static std::unordered_set<std::string> swept;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Sweeps once per path text in a run. The lock covers only the set, so the folder scan
        // holds up no other thread.
        if (!swept.insert(path).second) return;
    }
    const std::string whole = path;
    const size_t slash = whole.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : whole.substr(0, slash);
    const std::string prefix = (slash == std::string::npos ? whole : whole.substr(slash + 1)) + ".tmp";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const long self = static_cast<long>(::getpid());
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) continue;
        // Only "<pid>" or "<pid>.<n>" after the prefix: the writes' own names.
        const char* p = name + prefix.size();
        // strtol would accept leading spaces, a sign or zeros. Requiring a first digit of 1 to 9
        // rules those out.
        if (*p < '1' || *p > '9') continue;
        char* end = nullptr;
        errno = 0;
        const long pid = std::strtol(p, &end, 10);
        // Overflow shows only in errno, hence the reset above. The upper bound keeps the later
        // cast to pid_t exact.
        if (errno != 0 || pid <= 0 || pid > 0x7FFFFFFF) continue;
        // For the path "a.txt", "a.txt.tmp812.3" yields pid 812 and its ".3" is skipped, while
        // "a.txt.tmp812x" stops at the 'x' and is kept.
        if (*end == '.') {
            const char* n = end + 1;
            if (*n < '0' || *n > '9') continue;
            while (*n >= '0' && *n <= '9') ++n;
            end = const_cast<char*>(n);
        }
        // This process's own temporary files may belong to a write in progress on another thread.
        if (*end != '\0' || pid == self) continue;
        // A process that still runs (or one of another user's) may be writing.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
}

// After a successful Begin, the caller streams into the file and must pass it to File_FinishAtomic
// with the same temp name. The temporary file sits beside the target so that the rename stays
// within one folder.
FILE* File_BeginAtomic(const char* path, std::string* temp, const char* mode) {
    if (path == nullptr || *path == '\0') return nullptr;
    // Queued writes of the path land first, and never share its temporary file.
    FileWriter_WaitFor(path);
    File_ClearDeadTemps(path);
    *temp = std::string(path) + ".tmp" + std::to_string(static_cast<long>(::getpid()));
    return std::fopen(temp->c_str(), mode);
}

bool File_FinishAtomic(FILE* file, const std::string& temp, const char* path, bool ok) {
    // ok stands last in each condition so that every step runs even after a failure, and the file
    // is always closed. The order matters: stdio's buffer goes to the system, then to the disk,
    // and only then may the rename expose it.
    ok = std::fflush(file) == 0 && ok;
    ok = file_names_detail::Sync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path) == 0;
    if (!ok) {
        file_names_detail::RemoveKeepingError(temp.c_str());
        return false;
    }
    file_names_detail::SyncFolderOf(path);
    return true;
}

bool File_WriteTemp(const char* temp, const void* data, size_t length) {
    // Null data is accepted with length 0 and produces an empty file.
    if (temp == nullptr || *temp == '\0' || (data == nullptr && length > 0)) return false;
    int fd = ::open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    bool ok = true;
    // A short write is followed by another, which reports why it stopped.
    while (length > 0) {
        ssize_t n = ::write(fd, p, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the failure report.
            if (n == 0) errno = EIO;
            ok = false;
            break;
        }
        p += n;
        length -= static_cast<size_t>(n);
    }
    // close can report a write error that was held back until then, so its result counts too.
    if (::close(fd) != 0) ok = false;
    if (!ok) file_names_detail::RemoveKeepingError(temp);
    return ok;
}

bool File_LandTemp(const char* temp, const char* path) {
    // File_WriteTemp has closed its descriptor, so the file is opened again just to flush it. That
    // lets the two steps run on different threads.
    int fd = ::open(temp, O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0;
    if (ok) {
        ok = file_names_detail::Sync(fd) == 0;
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    // Renaming only after the flush means a crash leaves either the old content or the complete
    // new one under the path.
    if (ok) ok = std::rename(temp, path) == 0;
    if (!ok) {
        file_names_detail::RemoveKeepingError(temp);
        return false;
    }
    file_names_detail::SyncFolderOf(path);
    return true;
}

void File_ReportWriteFailure(const char* path, int error) {
    std::fprintf(stderr, "_WriteFile : %s %s\n", path ? path : "", std::strerror(error));
}

void File_SetSyncHook(File_SyncHook hook) { file_names_detail::g_syncHook = hook; }

bool File_WriteWholeAtomic(const char* path, const void* data, size_t length) {
    // An older queued write landing after this one would replace the newer content.
    if (path != nullptr && *path != '\0') FileWriter_WaitFor(path);
    return File_WriteWholeAtomicNow(path, data, length);
}

bool File_WriteWholeAtomicNow(const char* path, const void* data, size_t length) {
    if (data == nullptr && length > 0) return false;
    if (path == nullptr || *path == '\0') return false;
    File_ClearDeadTemps(path);
    std::string temp = std::string(path) + ".tmp" + std::to_string(static_cast<long>(::getpid()));
    // Both steps remove the temporary file on failure and leave errno set for the report below.
    // The argument checks above return false without printing.
    if (File_WriteTemp(temp.c_str(), data, length) && File_LandTemp(temp.c_str(), path)) return true;
    File_ReportWriteFailure(path, errno);
    return false;
}
