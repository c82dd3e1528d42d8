// File search over glob in the save area and the game folder.
#include "data/file_find.h"

#include <glob.h>

#include <algorithm>

#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/file_writer.h"

namespace file_find_detail {

std::vector<std::string> g_names;
size_t g_index = 0;
bool g_active = false;

// The area folder of a resolved mask is taken literally: its own '*', '?'
// or '[' must not match other folders.
std::string EscapeFolder(const std::string& pattern, const std::string& folder) {
    if (pattern.compare(0, folder.size(), folder) != 0) return pattern;
    std::string out;
    for (char c : folder) {
        if (c == '*' || c == '?' || c == '[' || c == '\\') out += '\\';
        out += c;
    }
    return out + pattern.substr(folder.size());
}

void Expand(const std::string& pattern) {
    if (pattern.empty()) return;
    glob_t g{};
    // A listing shows the folder as it is once every queued write has landed.
    FileWriter_WaitAll();
    if (::glob(pattern.c_str(), 0, nullptr, &g) == 0) {
        for (size_t i = 0; i < g.gl_pathc; ++i) {
            std::string path = g.gl_pathv[i];
            size_t slash = path.find_last_of('/');
            std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
            if (name.empty() || name == "." || name == "..") continue;
            if (std::find(g_names.begin(), g_names.end(), name) == g_names.end()) g_names.push_back(name);
        }
    }
    ::globfree(&g);
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace file_find_detail

std::string FileFind_First(const char* mask) {
    using namespace file_find_detail;
    FileFind_Close();
    g_names.clear();
    g_index = 0;
    if (mask == nullptr) return {};
    std::string save = LoadSave_GetSavePath(mask);
    Expand(EscapeFolder(save, FolderOf(save)));
    // The game folder holds its files under lower-cased names: the mask as
    // given, then its lower-cased form.
    std::string asGiven = LoadSave_GetBundlePathAsGiven(mask);
    std::string bundle = LoadSave_GetBundlePath(mask);
    Expand(EscapeFolder(asGiven, FolderOf(asGiven)));
    if (bundle != asGiven) Expand(EscapeFolder(bundle, FolderOf(bundle)));
    if (g_names.empty()) return {};
    g_active = true;
    return g_names[0];
}

std::string FileFind_Next() {
    using namespace file_find_detail;
    if (!g_active) return {};
    ++g_index;
    return g_index < g_names.size() ? g_names[g_index] : std::string();
}

void FileFind_Close() {
    using namespace file_find_detail;
    if (!g_active) return;
    g_names.clear();
    g_index = 0;
    g_active = false;
}

const std::vector<std::string>& FileFind_Names() { return file_find_detail::g_names; }
