// The path table: two parallel arrays (paths, names) indexed by id.
#include "motion/path_table.h"

#include <cstdio>
#include <cstring>

#include "base/memory_manager.h"
#include "motion/path.h"
#include "motion/path_table_slots.h"
#include "script/vm/runtime_error.h"

namespace path_table_detail {

// Two parallel arrays share one index, the path id, and live in the single g_Paths. A slot whose
// path is null counts as empty, and lookups go through Path_Get, which turns bad ids into null, so
// callers test one result. The table grows through Resize and gives everything back only in
// Path_FreeAll. Deleting empties a slot without shrinking the count, so the ids of other paths
// stay valid. Paths are made with new and names with MemAlloc, and each must be released the
// matching way.
struct PathTable {
    CPath** paths = nullptr;
    char** names = nullptr;
    int32_t count = 0;
};

PathTable g_Paths;

char* CopyText(const char* text) {
    const size_t n = std::strlen(text) + 1;
    char* out = static_cast<char*>(MemAlloc(n));
    std::memcpy(out, text, n);
    return out;
}

// Growing may move both arrays, so a pointer into them must not be kept across this call, though
// the CPath objects themselves stay put. Only slots from the old count upwards are cleared. A
// smaller count would drop the tail without destroying its paths and names.
void Resize(int32_t count) {
    PathTable& t = g_Paths;
    t.paths = static_cast<CPath**>(MemReAlloc(t.paths, sizeof(CPath*) * static_cast<size_t>(count)));
    t.names = static_cast<char**>(MemReAlloc(t.names, sizeof(char*) * static_cast<size_t>(count)));
    for (int32_t i = t.count; i < count; ++i) {
        t.paths[i] = nullptr;
        t.names[i] = nullptr;
    }
    t.count = count;
}

}  // namespace path_table_detail

// Forgets the arrays without freeing them, so a table that still owns paths has to go through
// Path_FreeAll instead.
void Path_Init() { path_table_detail::g_Paths = {}; }

void Path_FreeAll() {
    using namespace path_table_detail;
    PathTable& t = g_Paths;
    for (int32_t i = 0; i < t.count; ++i) {
        delete t.paths[i];
        MemFree(t.names[i]);
    }
    MemFree(t.paths);
    MemFree(t.names);
    t = {};
}

int32_t Path_GetCount() { return path_table_detail::g_Paths.count; }

bool Path_Exists(int32_t id) { return Path_Get(id) != nullptr; }

CPath* Path_Get(int32_t id) {
    const auto& t = path_table_detail::g_Paths;
    if (id < 0 || id >= t.count) return nullptr;
    return t.paths[id];
}

const char* Path_GetName(int32_t id) {
    const auto& t = path_table_detail::g_Paths;
    if (id < 0 || id >= t.count || t.paths[id] == nullptr || t.names[id] == nullptr) return "<undefined>";
    return t.names[id];
}

int32_t Path_Find(const char* name) {
    const auto& t = path_table_detail::g_Paths;
    if (name == nullptr) return -1;
    for (int32_t i = 0; i < t.count; ++i) {
        if (t.paths[i] != nullptr && t.names[i] != nullptr && std::strcmp(t.names[i], name) == 0) return i;
    }
    return -1;
}

int32_t Path_Add() {
    using namespace path_table_detail;
    PathTable& t = g_Paths;
    // The new id is the old count, even when deleted slots lie below it: with three slots the new
    // path gets id 3 and the name "__newpath3".
    const int32_t id = t.count;
    Resize(id + 1);
    char name[32];
    std::snprintf(name, sizeof name, "__newpath%d", id);
    t.names[id] = CopyText(name);
    t.paths[id] = new CPath();
    return id;
}

bool Path_Delete(int32_t id) {
    using namespace path_table_detail;
    PathTable& t = g_Paths;
    if (Path_Get(id) == nullptr) return false;
    delete t.paths[id];
    MemFree(t.names[id]);
    t.paths[id] = nullptr;
    t.names[id] = nullptr;
    return true;
}

int32_t Path_Duplicate(int32_t id) {
    if (Path_Get(id) == nullptr) return -1;
    const int32_t copy = Path_Add();
    // Read the source after the table grew: its arrays may have moved.
    Path_Get(copy)->Assign(Path_Get(id));
    return copy;
}

bool Path_Assign(int32_t destination, int32_t source) {
    using namespace path_table_detail;
    PathTable& t = g_Paths;
    CPath* from = Path_Get(source);
    if (from == nullptr) return false;
    if (destination < 0 || destination >= t.count) return false;
    if (destination == source) {
        Error_ShowRuntime("ERROR: Can not assign a path to itself!", false);
        return false;
    }
    // A recreated slot has a path but still no name, so Path_GetName answers "<undefined>" and
    // Path_Find passes it over.
    if (t.paths[destination] == nullptr) t.paths[destination] = new CPath();
    t.paths[destination]->Assign(from);
    return true;
}

// ---- Loading ----

namespace path_table_detail {

// Takes ownership of both pointers, so the name must come from MemAlloc. The index is not checked:
// Resize must have made the slot first.
void Place(int32_t i, CPath* path, char* name) {
    PathTable& t = g_Paths;
    delete t.paths[i];
    MemFree(t.names[i]);
    t.paths[i] = path;
    t.names[i] = name;
}

}  // namespace path_table_detail
