// The built-in function table: registration, lookup and calls.
#include "script/vm/builtin_functions.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/memory_manager.h"
#include "base/profiler.h"
#include "script/vm/host.h"
#include "script/vm/arguments.h"

// Stores built-ins in one growing array, where a record's index is its callable id, and finds them
// by name through a map built on demand. Function_Add appends records, Function_Find turns a name
// into an id, and Function_CallByIndex packs the arguments and runs the record through
// Function_CallRecord. That function saves and restores this pointer, so after a nested call the
// outer built-in is named again. Growth can move the array, so a record pointer from
// Function_GetInfo must not be kept across further additions.
BuiltinFunction* g_pRunningBuiltin = nullptr;

namespace builtin_functions_detail {

BuiltinFunction* g_functions = nullptr;
int32_t g_count = 0;
int32_t g_capacity = 0;
constexpr int32_t kGrowth = 500;
// Calls with up to 16 arguments use a stack array; the 17th argument brings in a heap allocation.
constexpr int32_t kInlineArgs = 16;

// Name to index over the table, for the code linking's lookups of every
// function name a game uses. Built on the first lookup after the table
// changed; the first record of a name wins, as a walk from the start finds.
std::unordered_map<std::string_view, int32_t> g_byName;
// The table address and count the map was built for. The map's keys point into the records' name
// fields, so a moved table makes them dangle and must force a rebuild.
const BuiltinFunction* g_indexedTable = nullptr;
// Differs from any real count, so the first lookup builds the map even while the table is null and
// empty.
int32_t g_indexedCount = -1;

int32_t FindByName(const char* name) {
    if (g_indexedTable != g_functions || g_indexedCount != g_count) {
        g_byName.clear();
        g_byName.reserve(static_cast<size_t>(g_count));
        // emplace leaves an existing key alone, which is what keeps the first record of a repeated
        // name.
        for (int32_t i = 0; i < g_count; ++i) g_byName.emplace(std::string_view(g_functions[i].name), i);
        g_indexedTable = g_functions;
        g_indexedCount = g_count;
    }
    const auto found = g_byName.find(std::string_view(name));
    return found == g_byName.end() ? -1 : found->second;
}

}  // namespace builtin_functions_detail

void Function_Add(const char* name, TBuiltinFunction function, int32_t argCount, uint8_t flag) {
    namespace d = builtin_functions_detail;
    if (d::g_count >= d::g_capacity) {
        d::g_capacity += d::kGrowth;
        d::g_functions = static_cast<BuiltinFunction*>(
            MemReAlloc(d::g_functions, static_cast<uint64_t>(d::g_capacity) * sizeof(BuiltinFunction)));
    }
    BuiltinFunction& rec = d::g_functions[d::g_count++];
    // Clearing the whole field guarantees the terminating zero, since strncpy writes at most 79
    // characters and adds none when it cuts. A null name leaves an empty one, which Function_Find
    // rejects.
    std::memset(rec.name, 0, sizeof rec.name);
    // Longer names are cut to fit the record.
    if (name != nullptr) std::strncpy(rec.name, name, sizeof rec.name - 1);
    rec.function = function;
    rec.argCount = argCount;
    rec.flag = flag;
    rec.index = -1;
}

void Function_AddTable(const BuiltinRegistration* rows, int32_t count) {
    for (int32_t i = 0; i < count; ++i) Function_Add(rows[i].name, rows[i].function, rows[i].argCount, rows[i].flag);
}

void Function_AddTableWithColorSpelling(const BuiltinRegistration* rows, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const BuiltinRegistration& row = rows[i];
        Function_Add(row.name, row.function, row.argCount, row.flag);
        // The name must not be null here, although Function_Add accepts that.
        std::string name = row.name;
        const size_t at = name.find("colour");
        if (at == std::string::npos) continue;
        // Replaces the first occurrence and registers a second record with its own index:
        // "draw_colour" is followed by "draw_color", both calling the same function.
        name.replace(at, 6, "color");
        Function_Add(name.c_str(), row.function, row.argCount, row.flag);
    }
}

// Swaps the function pointer in place, so ids already linked stay valid and the argument count and
// flag are kept. It changes the first record of that name, the one FindByName returns; an unknown
// name is ignored.
void Function_Replace(const char* name, TBuiltinFunction function) {
    namespace d = builtin_functions_detail;
    if (name == nullptr) return;
    for (int32_t i = 0; i < d::g_count; ++i) {
        if (std::strcmp(d::g_functions[i].name, name) == 0) {
            d::g_functions[i].function = function;
            return;
        }
    }
}

bool Function_Find(const char* name, int32_t* id) {
    namespace d = builtin_functions_detail;
    *id = -1;
    if (name == nullptr || name[0] == '\0') return false;
    // Scripts are asked first, then extensions, then the table, so a script hides a built-in of
    // the same name. Script 7 gets id 100007 and extension function 7 gets 500007.
    int32_t n = g_ScriptHost.scriptFind(name);
    if (n >= 0) {
        *id = FUNCTION_ID_SCRIPT + n;
        return true;
    }
    n = g_ScriptHost.extensionFind(name);
    if (n >= 0) {
        *id = FUNCTION_ID_EXTENSION + n;
        return true;
    }
    // Compiled code always runs here, so script_execute is an ordinary built-in.
    n = d::FindByName(name);
    if (n < 0) return false;
    *id = n;
    return true;
}

void Function_GetInfo(int32_t index, BuiltinFunction** record, TBuiltinFunction* function, int32_t* argCount,
                      uint8_t* flag) {
    namespace d = builtin_functions_detail;
    // A bad index leaves the outputs untouched, so callers must set them beforehand.
    if (index < 0 || index >= d::g_count) return;
    BuiltinFunction& rec = d::g_functions[index];
    if (record) *record = &rec;
    if (function) *function = rec.function;
    if (argCount) *argCount = rec.argCount;
    if (flag) *flag = rec.flag;
}

int32_t Function_GetArgCount(int32_t id) {
    namespace d = builtin_functions_detail;
    // The highest id range is tested first, because extension ids would also pass the script test
    // below.
    if (id >= FUNCTION_ID_EXTENSION) return g_ScriptHost.extensionArgCount(id - FUNCTION_ID_EXTENSION);
    // Scripts answer -1, the same mark a record uses for any number of arguments; an id outside
    // the table answers -100.
    if (id >= FUNCTION_ID_SCRIPT) return -1;
    if (id < 0 || id >= d::g_count) return -100;
    return d::g_functions[id].argCount;
}

void Function_Free() {
    namespace d = builtin_functions_detail;
    if (d::g_functions != nullptr) MemFree(d::g_functions);
    d::g_functions = nullptr;
    d::g_count = 0;
    d::g_capacity = 0;
    d::g_byName.clear();
    // Forgetting the old address matters: a new table could land at the same address with the same
    // count and be taken for the one already indexed.
    d::g_indexedTable = nullptr;
    d::g_indexedCount = -1;
}

int32_t Function_Count() { return builtin_functions_detail::g_count; }
int32_t Function_Capacity() { return builtin_functions_detail::g_capacity; }

void Function_CallRecord(BuiltinFunction* record, RValue* result, CInstance* self, CInstance* other, int32_t argc,
                         RValue* args) {
    BuiltinFunction* saved = g_pRunningBuiltin;
    g_pRunningBuiltin = record;
    {
        // Argument texts printed for this call live until it returns.
        ArgumentTextScope texts;
        record->function(result, self, other, argc, args);
    }
    g_pRunningBuiltin = saved;
}

RValue* Function_CallByIndex(CInstance* self, CInstance* other, RValue* result, int32_t argc, int32_t index,
                             RValue** args) {
    namespace d = builtin_functions_detail;
    // The index is not checked, so it must come from a successful lookup in the current table.
    BuiltinFunction* record = &d::g_functions[index];
    // The built-in borrows the arguments: byte copies, no references taken.
    RValue inlineArgs[d::kInlineArgs];
    RValue* array = inlineArgs;
    if (argc > d::kInlineArgs) array = static_cast<RValue*>(MemAlloc(static_cast<uint64_t>(argc) * sizeof(RValue)));
    for (int32_t i = 0; i < argc; ++i) array[i] = *args[i];
    RValue_Release(result);
    // Read once, so that Push and Pop stay paired even if the built-in switches profiling on or
    // off.
    const bool profiled = g_ProfilerActive;
    if (profiled) Profiler::Push(PROFILE_KIND_BUILTIN, static_cast<uint32_t>(index));
    Function_CallRecord(record, result, self, other, argc, array);
    if (profiled) Profiler::Pop();
    // Frees the array memory alone; its elements are borrowed copies, and releasing them would
    // drop references the caller still holds.
    if (array != inlineArgs) MemFree(array);
    return result;
}

RValue* ScriptCall_ByIndex(CInstance* self, CInstance* other, RValue* result, int32_t argc, int32_t scriptIndex,
                           RValue** args) {
    // The result's old content is released before it becomes real 0.
    RValue_Release(result);
    *result = RValue_MakeReal(0.0);
    CScript* script = g_ScriptHost.scriptGet(scriptIndex);
    // A missing script, or one without code or a compiled function, leaves the real 0 as the
    // answer.
    if (script == nullptr || g_ScriptHost.scriptCodeIndex(script) < 0) return result;
    TCompiledScriptFunction fn = g_ScriptHost.scriptCompiledFunction(script);
    // Scripts receive the caller's pointer array as it is, not the packed copies made for
    // built-ins.
    if (fn != nullptr) fn(self, other, result, argc, args);
    return result;
}
