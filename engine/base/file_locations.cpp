// Names to paths in the save area and the game folder, allowed-path lists,
// and whole-file reads and writes by name.
#include "base/file_locations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/console.h"
#include "base/file_names.h"
#include "base/file_writer.h"
#include "base/memory_manager.h"

FilePathList g_FileReadList;
FilePathList g_FileWriteList;

namespace file_locations_detail {

// Resolves "." and ".." and doubled separators of an absolute '/' path;
// ".." at the root stays at the root.
std::string Standardise(const std::string& absolute) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= absolute.size()) {
        size_t end = absolute.find('/', start);
        if (end == std::string::npos) end = absolute.size();
        std::string part = absolute.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

std::string Slashes(const char* text) {
    std::string s = text;
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// An area folder as an absolute, standardised path ending with '/'.
std::string AreaFolder(const char* area) {
    std::string s = Slashes(area ? area : "");
    if (s.empty() || s[0] != '/') s = LoadSave_GetCurrentDirectory() + "/" + s;
    s = Standardise(s);
    if (s.back() != '/') s += '/';
    return s;
}

std::string SaveFolder() { return AreaFolder(File_GetSaveArea()); }
std::string GameFolder() { return AreaFolder(File_GetBundleArea()); }

// The part of an inside path after the folder ("" for the folder itself).
std::string Relative(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() ? path.substr(folder.size()) : std::string();
}

std::string LowerShipped(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        else if (c == ' ') c = '_';
    }
    return s;
}

bool Exists(const std::string& path) {
    struct stat st;
    if (path.empty()) return false;
    // A write still on its way to the disk makes the file exist. The queue is
    // asked first: a write no longer queued has been renamed into place, while
    // a look at the disk first could come just before that rename and the
    // question to the queue just after it, and miss the file on both.
    return FileWriter_IsPending(path.c_str()) || ::stat(path.c_str(), &st) == 0;
}

bool EntryMatches(const FilePathEntry* e, const std::string& path) {
    if (!e->prefix) return path == e->path;
    std::string folder = e->path;
    if (folder.empty() || folder.back() != '/') folder += '/';
    return File_PathIsInside(path, folder);
}

}  // namespace file_locations_detail

bool File_RealPathStaysIn(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty()) return false;
    char* realFolder = ::realpath(folder.c_str(), nullptr);
    // A folder that does not exist yet holds no links.
    if (realFolder == nullptr) return true;
    std::string root = realFolder;
    std::free(realFolder);
    if (root.back() != '/') root += '/';
    // The deepest part of the path that exists; what lies below it does not
    // exist yet and so holds no links either.
    std::string existing = path;
    while (existing.size() > 1 && existing.back() == '/') existing.pop_back();
    struct stat st;
    while (::lstat(existing.c_str(), &st) != 0) {
        const size_t slash = existing.find_last_of('/');
        if (slash == std::string::npos || slash == 0) return true;
        existing.resize(slash);
    }
    // A dangling link fails here: writing through it would make its target.
    char* real = ::realpath(existing.c_str(), nullptr);
    if (real == nullptr) return false;
    const bool inside = File_PathIsInside(real, root);
    std::free(real);
    return inside;
}

bool File_PathIsInside(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.empty()) return false;
    if (path.compare(0, folder.size(), folder) == 0) return true;
    // The folder itself, named without its final '/'.
    return folder.back() == '/' && path.size() + 1 == folder.size() && folder.compare(0, path.size(), path) == 0;
}

void FilePathList_Add(FilePathList* list, const char* path, bool prefix) {
    if (list == nullptr || path == nullptr || *path == '\0') return;
    std::string full = LoadSave_GetFullPath(path);
    auto* e = static_cast<FilePathEntry*>(MemAlloc(sizeof(FilePathEntry)));
    e->path = static_cast<char*>(MemAlloc(full.size() + 1));
    std::memcpy(e->path, full.c_str(), full.size() + 1);
    e->prefix = prefix ? 1 : 0;
    e->next = list->head;
    list->head = e;
}

bool FilePathList_Match(const FilePathList* list, const char* path) {
    if (list == nullptr || path == nullptr) return false;
    for (const FilePathEntry* e = list->head; e != nullptr; e = e->next)
        if (file_locations_detail::EntryMatches(e, path)) return true;
    return false;
}

bool FilePathList_MatchPrefix(const FilePathList* list, const char* path) {
    if (list == nullptr || path == nullptr) return false;
    for (const FilePathEntry* e = list->head; e != nullptr; e = e->next)
        if (e->prefix && file_locations_detail::EntryMatches(e, path)) return true;
    return false;
}

void FilePathList_Clear(FilePathList* list) {
    if (list == nullptr) return;
    while (FilePathEntry* e = list->head) {
        list->head = e->next;
        MemFree(e->path);
        MemFree(e);
    }
}

std::string LoadSave_GetCurrentDirectory() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return "/";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string LoadSave_GetFullPath(const char* name) {
    using namespace file_locations_detail;
    if (name == nullptr) return {};
    std::string s = Slashes(name);
    if (s.empty() || s[0] != '/') s = GameFolder() + s;
    return Standardise(s);
}

std::string LoadSave_GetSavePath(const char* name) {
    using namespace file_locations_detail;
    if (name == nullptr) return {};
    std::string full = LoadSave_GetFullPath(name);
    std::string save = SaveFolder();
    std::string game = GameFolder();
    std::string path;
    if (File_PathIsInside(full, save)) path = full;
    // A name relative to the game is kept in the save area under the same
    // relative path, spelled as given.
    else if (File_PathIsInside(full, game)) path = save + Relative(full, game);
    else if (FilePathList_Match(&g_FileWriteList, full.c_str())) return full;
    // Links inside the save area never lead out of it.
    return File_RealPathStaysIn(path, save) ? path : std::string();
}

std::string LoadSave_GetBundlePath(const char* name) {
    using namespace file_locations_detail;
    if (name == nullptr) return {};
    std::string full = LoadSave_GetFullPath(name);
    std::string game = GameFolder();
    // A root game folder means no game folder: it would admit the whole disk.
    if (game != "/" && File_PathIsInside(full, game)) {
        std::string path = game + LowerShipped(Relative(full, game));
        return File_RealPathStaysIn(path, game) ? path : std::string();
    }
    if (FilePathList_Match(&g_FileReadList, full.c_str())) return full;
    return {};
}

std::string LoadSave_GetBundlePathAsGiven(const char* name) {
    using namespace file_locations_detail;
    if (name == nullptr) return {};
    std::string full = LoadSave_GetFullPath(name);
    std::string game = GameFolder();
    if (game != "/" && File_PathIsInside(full, game)) {
        std::string path = game + Relative(full, game);
        return File_RealPathStaysIn(path, game) ? path : std::string();
    }
    if (FilePathList_Match(&g_FileReadList, full.c_str())) return full;
    return {};
}

std::string LoadSave_FindBundleFile(const char* name) {
    using file_locations_detail::Exists;
    std::string asGiven = LoadSave_GetBundlePathAsGiven(name);
    if (Exists(asGiven)) return asGiven;
    std::string bundle = LoadSave_GetBundlePath(name);
    return Exists(bundle) ? bundle : std::string();
}

bool LoadSave_SaveFileExists(const char* name) { return file_locations_detail::Exists(LoadSave_GetSavePath(name)); }

bool LoadSave_BundleFileExists(const char* name) { return !LoadSave_FindBundleFile(name).empty(); }

char* LoadSave_ReadPath(const char* path, int32_t* size) {
    if (size) *size = 0;
    if (path == nullptr || *path == '\0') return nullptr;
    // A write still on its way to the disk is the file's content.
    if (std::string pending; FileWriter_PendingBytes(path, &pending)) {
        if (pending.size() >= static_cast<size_t>(INT32_MAX)) return nullptr;
        char* data = static_cast<char*>(MemAlloc(pending.size() + 1));
        if (!pending.empty()) std::memcpy(data, pending.data(), pending.size());
        data[pending.size()] = '\0';
        if (size) *size = static_cast<int32_t>(pending.size());
        return data;
    }
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        std::string prefix = std::string("_ReadFile : ") + path + " ";
        std::perror(prefix.c_str());
        g_pDebugConsole->Output("filename is %s\n", path);
        return nullptr;
    }
    struct stat st;
    // Only regular files: a device or pipe has no whole content to read.
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size >= INT32_MAX) {
        std::fclose(f);
        return nullptr;
    }
    size_t want = static_cast<size_t>(st.st_size);
    char* data = static_cast<char*>(MemAlloc(want + 1));
    size_t got = 0;
    while (got < want) {
        size_t n = std::fread(data + got, 1, want - got, f);
        if (n == 0) break;
        got += n;
    }
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        MemFree(data);
        return nullptr;
    }
    data[got] = '\0';
    if (size) *size = static_cast<int32_t>(got);
    return data;
}

char* LoadSave_ReadFile(const char* name, int32_t* size) {
    if (size) *size = 0;
    std::string path = LoadSave_GetSavePath(name);
    return path.empty() ? nullptr : LoadSave_ReadPath(path.c_str(), size);
}

char* LoadSave_ReadBundleFile(const char* name, int32_t* size) {
    if (size) *size = 0;
    std::string path = LoadSave_FindBundleFile(name);
    if (!path.empty()) {
        if (char* data = LoadSave_ReadPath(path.c_str(), size)) return data;
    }
    return LoadSave_ReadFile(name, size);
}

char* LoadSave_ReadSaveOrBundle(const char* name, int32_t* size) {
    if (size) *size = 0;
    if (LoadSave_SaveFileExists(name)) {
        if (char* data = LoadSave_ReadFile(name, size)) return data;
    }
    std::string path = LoadSave_FindBundleFile(name);
    return path.empty() ? nullptr : LoadSave_ReadPath(path.c_str(), size);
}

void File_CreateDirectoriesFor(const char* path) {
    if (path == nullptr) return;
    const char* sep = std::strrchr(path, '\\');
    if (sep == nullptr) sep = std::strrchr(path, '/');
    if (sep == nullptr) return;
    std::string folder(path, static_cast<size_t>(sep - path));
    if (folder.empty()) return;
    File_CreateDirectory(folder.data());
}

bool LoadSave_WriteFile(const char* name, const void* bytes, size_t length) {
    std::string path = LoadSave_GetSavePath(name);
    if (path.empty()) return false;
    File_CreateDirectoriesFor(path.c_str());
    // The flush to the disk happens on the background writer, off the frame;
    // the writer prints a failure on stderr.
    return FileWriter_Queue(path.c_str(), bytes, length);
}

bool LoadSave_DeleteFile(const char* name) {
    std::string path = LoadSave_GetSavePath(name);
    if (!path.empty()) FileWriter_WaitFor(path.c_str());
    struct stat st;
    // lstat: a link is removed itself, never what it points at.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}
