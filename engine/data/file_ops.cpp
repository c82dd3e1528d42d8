// Files and folders by script name.
#include "data/file_ops.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/console.h"
#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/file_writer.h"
#include "base/memory_manager.h"

namespace file_ops_detail {

bool IsFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WithoutTrailingSlash(std::string s) {
    if (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace file_ops_detail

bool FileOps_Exists(const char* name) { return LoadSave_BundleFileExists(name) || LoadSave_SaveFileExists(name); }

bool FileOps_Delete(const char* name) {
    if (!LoadSave_SaveFileExists(name)) return false;
    return LoadSave_DeleteFile(name);
}

bool FileOps_Rename(const char* from, const char* to) {
    if (!LoadSave_SaveFileExists(from)) return false;
    std::string a = LoadSave_GetSavePath(from);
    std::string b = LoadSave_GetSavePath(to);
    std::string save = LoadSave_GetSavePath("");
    // Neither end may be the save area itself.
    if (b.empty() || a == file_ops_detail::WithoutTrailingSlash(save) || b == file_ops_detail::WithoutTrailingSlash(save))
        return false;
    File_CreateDirectoriesFor(b.c_str());
    // Both names as they will be once their queued writes have landed.
    FileWriter_WaitFor(a.c_str());
    FileWriter_WaitFor(b.c_str());
    return std::rename(a.c_str(), b.c_str()) == 0;
}

int32_t FileOps_Copy(const char* from, const char* to) {
    if (from == nullptr || to == nullptr) return -1;
    std::string source;
    if (LoadSave_SaveFileExists(from)) source = LoadSave_GetSavePath(from);
    else source = LoadSave_FindBundleFile(from);
    int32_t size = 0;
    char* bytes = source.empty() ? nullptr : LoadSave_ReadPath(source.c_str(), &size);
    if (bytes == nullptr) {
        g_pDebugConsole->Output("Unable to open source file %s\n", from);
        return -1;
    }
    bool ok = LoadSave_WriteFile(to, bytes, static_cast<size_t>(size));
    MemFree(bytes);
    if (!ok) {
        g_pDebugConsole->Output("Unable to open destination file %s\n", to);
        return -1;
    }
    return 0;
}

bool Directory_Exists(const char* name) {
    if (name == nullptr) return false;
    if (file_ops_detail::IsFolder(LoadSave_GetSavePath(name))) return true;
    return file_ops_detail::IsFolder(LoadSave_FindBundleFile(name));
}

bool Directory_Create(const char* name) {
    std::string path = LoadSave_GetSavePath(name);
    if (path.empty()) return false;
    File_CreateDirectory(path.data());
    return file_ops_detail::IsFolder(path);
}

bool Directory_Destroy(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    std::string path = LoadSave_GetSavePath(name);
    std::string save = file_ops_detail::WithoutTrailingSlash(LoadSave_GetSavePath(""));
    if (path.empty() || file_ops_detail::WithoutTrailingSlash(path) == save) return false;
    if (!file_ops_detail::IsFolder(path)) return false;
    std::error_code error;
    // Queued saves inside it land first, so that none lands after it is gone.
    FileWriter_WaitAll();
    // remove_all removes links themselves, never what they point at.
    std::filesystem::remove_all(path, error);
    return !error;
}

std::string FileName_Path(const char* name) {
    if (name == nullptr) return {};
    const char* slash = std::strrchr(name, '/');
    const char* back = std::strrchr(name, '\\');
    const char* sep = slash > back ? slash : back;
    if (sep != nullptr) return std::string(name, static_cast<size_t>(sep - name)) + "/";
    std::string path;
    if (LoadSave_SaveFileExists(name)) path = LoadSave_GetSavePath(name);
    else path = LoadSave_FindBundleFile(name);
    size_t last = path.find_last_of('/');
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string FileName_Dir(const char* name) {
    std::string path = FileName_Path(name);
    if (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

std::string FileName_ChangeExt(const char* name, const char* extension) {
    if (name == nullptr) return {};
    std::string ext = extension ? extension : "";
    const char* dot = std::strrchr(name, '.');
    if (dot != nullptr) {
        std::string base(name, static_cast<size_t>(dot - name));
        return base + (ext.empty() || ext[0] == '.' ? ext : "." + ext);
    }
    if (!ext.empty() && ext[0] != '.') return std::string(name) + "." + ext;
    return std::string(name) + ext;
}
