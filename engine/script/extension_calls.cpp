// Native extension libraries: loading, the definition table and the call
// dispatch by signature.
#include "script/extension_calls.h"

#include "script/vm/host.h"

#include <dlfcn.h>

#include <cstring>
#include <utility>

#include "base/console.h"
#include "base/file_names.h"
#include "base/memory_manager.h"
#include "script/vm/arguments.h"

// Loads native libraries, records the functions scripts define from them and calls those functions
// with converted arguments. DLL_Define opens or reuses a library, finds the symbol and appends a
// record whose table index is the id; DLL_Call checks that id, converts the values and lets Invoke
// pick a correctly typed call. Records of one library share one handle, and closing it clears the
// handle in all of them but keeps the records, so ids stay valid until DLL_ClearTable. While this
// flag is nonzero libraries still load, but no native function defined here is called.
uint8_t g_ExternalCallsOff = 0;

namespace extension_calls_detail {

// Recorded paths carry this prefix rather than the real folder. They are keys for reuse and for
// DLL_Free; dlopen gets the folder from DLL_GetLibraryFolder.
constexpr const char* kLoaderPrefix = "@loader_path/";

DllFunction** g_table = nullptr;
int32_t g_capacity = 0;
int32_t g_count = 0;
std::string g_libraryFolder;

int32_t StandInPostMapEvent(int32_t, int32_t) { return -1; }
int32_t StandInCreateMap(int32_t, ...) { return -1; }
void StandInMapAddReal(int32_t, const char*, double) {}
void StandInMapAddString(int32_t, const char*, const char*) {}

DllCallbackServices g_services = {StandInPostMapEvent, StandInCreateMap, StandInMapAddReal, StandInMapAddString};

char* CopyText(const char* s) {
    size_t n = std::strlen(s);
    // The extra byte holds the terminator. The copy comes from the memory manager, and FreeRecord
    // gives it back there.
    char* out = static_cast<char*>(MemAlloc(n + 1));
    std::memcpy(out, s, n + 1);
    return out;
}

// Frees the memory only; an open library handle is not closed here.
void FreeRecord(DllFunction* f) {
    if (f == nullptr) return;
    MemFree(f->m_path);
    MemFree(f->m_symbol);
    MemFree(f);
}

// A library name is one plain file name: no folder part, nothing that climbs.
bool IsPlainLibraryName(const char* name) {
    // Two dots in a row are refused anywhere, so even "a..b.so" fails.
    return name != nullptr && *name != '\0' && std::strchr(name, '/') == nullptr &&
           std::strchr(name, '\\') == nullptr && std::strstr(name, "..") == nullptr && std::strcmp(name, ".") != 0;
}

// Gives an open handle or null, and the recorded form of the path even on failure. *reused tells
// whether the handle already belongs to a record, in which case the caller must not close it.
void* Load(const char* name, std::string* path, bool* reused) {
    *reused = false;
    std::string text = std::string(kLoaderPrefix) + (name ? name : "");
    if (path) *path = text;
    std::string resolved = std::string(DLL_GetLibraryFolder()) + (name ? name : "");
    if (!IsPlainLibraryName(name)) {
        g_pDebugConsole->Output("error trying to load %s - %s\n", resolved.c_str(), "not a plain library file name");
        return nullptr;
    }
    // Newest first matters: after a library is freed and defined again, older records of the same
    // path hold null while the newest holds the live handle.
    for (int32_t i = g_count - 1; i >= 0; --i) {
        if (std::strcmp(g_table[i]->m_path, text.c_str()) == 0) {
            // A cleared handle means the library was freed, so the search stops and it is opened
            // afresh.
            if (g_table[i]->m_handle != nullptr) {
                *reused = true;
                return g_table[i]->m_handle;
            }
            break;
        }
    }
    void* handle = dlopen(resolved.c_str(), RTLD_LAZY);
    if (handle == nullptr) {
        // dlerror clears its message when read, so it is read once and kept.
        const char* why = dlerror();
        g_pDebugConsole->Output("error trying to load %s - %s\n", resolved.c_str(), why ? why : "unknown error");
    }
    return handle;
}

struct NativeArg {
    double real;
    const char* text;
};

// Each signature of 0 .. 4 arguments is its own call: the argument list is
// built one typed argument at a time, a double for a real and a text pointer
// for a string, so every combination gets a correctly typed function pointer.
template <typename R, typename... A>
R CallMixed(TDllEntry entry, const uint32_t* kinds, const NativeArg* args, uint32_t n, A... built) {
    constexpr uint32_t k = sizeof...(A);
    // The compile-time branch ends the template recursion at four arguments; a plain if would keep
    // instantiating longer lists.
    if constexpr (k == 4) {
        return reinterpret_cast<R (*)(A...)>(entry)(built...);
    } else {
        if (k >= n) return reinterpret_cast<R (*)(A...)>(entry)(built...);
        // With kinds string, real and n = 2, the first step adds a text pointer, the second adds a
        // double, and the third calls the entry as R(const char*, double).
        if (kinds[k] == DLL_TY_STRING) return CallMixed<R>(entry, kinds, args, n, built..., args[k].text);
        return CallMixed<R>(entry, kinds, args, n, built..., args[k].real);
    }
}

// Maps any index to double, so expanding the indexes 0 .. 4 yields a parameter list of five
// doubles.
template <size_t>
using Real = double;

template <typename R, size_t... I>
R CallRealsOf(TDllEntry entry, const double* d, std::index_sequence<I...>) {
    return reinterpret_cast<R (*)(Real<I>...)>(entry)(d[I]...);
}

// 5 .. 16 real arguments; any other count calls nothing.
template <typename R>
bool CallReals(TDllEntry entry, const double* d, uint32_t n, R* out) {
    // The count must be a compile-time constant to form the function type, hence one case per
    // count. *out is untouched when nothing is called.
    switch (n) {
        case 5: *out = CallRealsOf<R>(entry, d, std::make_index_sequence<5>{}); return true;
        case 6: *out = CallRealsOf<R>(entry, d, std::make_index_sequence<6>{}); return true;
        case 7: *out = CallRealsOf<R>(entry, d, std::make_index_sequence<7>{}); return true;
        case 8: *out = CallRealsOf<R>(entry, d, std::make_index_sequence<8>{}); return true;
        case 9: *out = CallRealsOf<R>(entry, d, std::make_index_sequence<9>{}); return true;
        case 10: *out = CallRealsOf<R>(entry, d, std::make_index_sequence<10>{}); return true;
        case 11: *out = CallRealsOf<R>(entry, d, std::make_index_sequence<11>{}); return true;
        case 12: *out = CallRealsOf<R>(entry, d, std::make_index_sequence<12>{}); return true;
        case 13: *out = CallRealsOf<R>(entry, d, std::make_index_sequence<13>{}); return true;
        case 14: *out = CallRealsOf<R>(entry, d, std::make_index_sequence<14>{}); return true;
        case 15: *out = CallRealsOf<R>(entry, d, std::make_index_sequence<15>{}); return true;
        case 16: *out = CallRealsOf<R>(entry, d, std::make_index_sequence<16>{}); return true;
        default: return false;
    }
}

// A string value without a string record.
void SetStringWithoutRecord(RValue* result) {
    // The old value must be released before its pointer is overwritten.
    RValue_Release(result);
    result->pRefString = nullptr;
    result->kind = VALUE_STRING;
}

// The calling routines. stdcall and cdecl pass arguments alike on this
// platform; they differ only in what a null text result becomes.
void Invoke(const DllFunction& f, const NativeArg* args, RValue* result) {
    bool stdcall = f.m_callType == DLL_STDCALL;
    bool mixed = f.m_argCount <= 4;
    // Set before the early returns, so a string function yields a string even when calls are off
    // or its library answers null.
    if (f.m_resultKind == DLL_TY_STRING) SetStringWithoutRecord(result);
    if (g_ExternalCallsOff) return;
    if (f.m_resultKind != DLL_TY_STRING) {
        double value = 0.0;
        if (mixed) {
            value = CallMixed<double>(f.m_entry, f.m_argKinds, args, f.m_argCount);
        } else {
            double d[DLL_MAX_ARGS];
            // Taking only the reals is enough, since DLL_Define refuses strings among five or more
            // arguments.
            for (uint32_t i = 0; i < f.m_argCount; ++i) d[i] = args[i].real;
            if (!CallReals(f.m_entry, d, f.m_argCount, &value)) return;
        }
        RValue_SetReal(result, value);
        return;
    }
    const char* text = nullptr;
    if (mixed) {
        text = CallMixed<const char*>(f.m_entry, f.m_argKinds, args, f.m_argCount);
    } else {
        double d[DLL_MAX_ARGS];
        for (uint32_t i = 0; i < f.m_argCount; ++i) d[i] = args[i].real;
        if (!CallReals(f.m_entry, d, f.m_argCount, &text)) return;
    }
    if (text != nullptr) RValue_SetString(result, text);
    else if (stdcall && !mixed) RValue_SetString(result, nullptr);  // a record without text
}

}  // namespace extension_calls_detail

void DLL_SetLibraryFolder(const char* folder) {
    std::string& f = extension_calls_detail::g_libraryFolder;
    f = folder ? folder : "";
    // Load appends the file name directly, so a folder given as "plug" is stored as "plug/".
    if (!f.empty() && f.back() != '/') f += '/';
}

const char* DLL_GetLibraryFolder() {
    const std::string& f = extension_calls_detail::g_libraryFolder;
    // The pointer may refer to the global string, so it should not be kept across a later
    // DLL_SetLibraryFolder.
    return f.empty() ? File_GetExecutableFolder() : f.c_str();
}

// Libraries receive the pointers once, when DLL_Define meets their registration function, so
// services have to be set before that; later changes do not reach them.
void DLL_SetCallbackServices(const DllCallbackServices& services) {
    using namespace extension_calls_detail;
    g_services.postMapEvent = services.postMapEvent ? services.postMapEvent : StandInPostMapEvent;
    g_services.createMap = services.createMap ? services.createMap : StandInCreateMap;
    g_services.mapAddReal = services.mapAddReal ? services.mapAddReal : StandInMapAddReal;
    g_services.mapAddString = services.mapAddString ? services.mapAddString : StandInMapAddString;
}

DllCallbackServices DLL_GetCallbackServices() { return extension_calls_detail::g_services; }

void* DLL_Load(const char* name, std::string* path) {
    bool reused = false;
    return extension_calls_detail::Load(name, path, &reused);
}

// Returns the new id, or -1 with no record added. Defining the same symbol twice gives two ids.
int32_t DLL_Define(const char* library, const char* symbol, uint32_t callType, int32_t n, const uint32_t* kinds,
                   bool resultIsString) {
    using namespace extension_calls_detail;
    if (n < 0 || n > DLL_MAX_ARGS || library == nullptr || symbol == nullptr) return -1;
    if (n > 0 && kinds == nullptr) return -1;
    // Above four arguments only all-real signatures can be called, so a string there is refused
    // before any library is opened.
    if (n >= 5) {
        for (int32_t i = 0; i < n; ++i)
            if (kinds[i] != DLL_TY_REAL) return -1;
    }

    std::string path;
    bool reused = false;
    void* handle = Load(library, &path, &reused);
    if (handle == nullptr) {
        // For "sound.dll" the retries are "sound.so" and "libsound.so". path ends up naming the
        // file that loaded, and that is the name DLL_Free must be given.
        const char* dot = std::strrchr(library, '.');
        if (dot == nullptr) return -1;
        std::string base(library, static_cast<size_t>(dot - library));
        // The platform's library file names: "<base>.so", then "lib<base>.so".
        const std::string retries[] = {base + ".so", "lib" + base + ".so"};
        for (const std::string& name : retries) {
            handle = Load(name.c_str(), &path, &reused);
            if (handle != nullptr) break;
        }
        if (handle == nullptr) return -1;
    }

    void* address = dlsym(handle, symbol);
    if (address == nullptr) {
        // No definition takes the library: do not keep it open for nothing.
        if (!reused) dlclose(handle);
        return -1;
    }

    if (g_count >= g_capacity) {
        int32_t capacity = g_count + 5;
        // The result goes into a separate variable, so a failed growth leaves the old table in
        // place.
        auto** grown = static_cast<DllFunction**>(MemReAlloc(g_table, sizeof(DllFunction*) * static_cast<uint64_t>(capacity)));
        if (grown == nullptr) {
            if (!reused) dlclose(handle);
            return -1;
        }
        g_table = grown;
        g_capacity = capacity;
    }
    auto* f = static_cast<DllFunction*>(MemAllocClear(sizeof(DllFunction)));
    f->m_path = CopyText(path.c_str());
    f->m_handle = handle;
    f->m_symbol = CopyText(symbol);
    f->m_entry = reinterpret_cast<TDllEntry>(address);
    f->m_callType = callType;
    f->m_argCount = static_cast<uint32_t>(n);
    for (int32_t i = 0; i < n; ++i) f->m_argKinds[i] = kinds[i] == DLL_TY_STRING ? DLL_TY_STRING : DLL_TY_REAL;
    f->m_resultKind = resultIsString ? DLL_TY_STRING : DLL_TY_REAL;
    int32_t id = g_count;
    g_table[g_count++] = f;

    // Any symbol containing this text is called at once, with the four services in this fixed
    // order. The record is already in the table, so its id stays callable too.
    if (std::strstr(symbol, "RegisterCallbacks") != nullptr && !g_ExternalCallsOff) {
        using TRegister = void (*)(void*, void*, void*, void*);
        reinterpret_cast<TRegister>(f->m_entry)(reinterpret_cast<void*>(g_services.postMapEvent),
                                                reinterpret_cast<void*>(g_services.createMap),
                                                reinterpret_cast<void*>(g_services.mapAddReal),
                                                reinterpret_cast<void*>(g_services.mapAddString));
    }
    return id;
}

// An unknown id, a wrong argument count or a freed library leaves the result at real 0. result
// must not be one of args, as it is overwritten before they are read.
void DLL_Call(int32_t id, int32_t count, const RValue* args, RValue* result) {
    using namespace extension_calls_detail;
    if (result == nullptr) return;
    RValue_SetReal(result, 0.0);
    if (id < 0 || id >= g_count) return;
    const DllFunction& f = *g_table[id];
    if (count < 0 || static_cast<uint32_t>(count) != f.m_argCount || f.m_handle == nullptr) return;

    // DLL_Define bounds the count a record can hold, and count has to equal it, so the array is
    // large enough.
    NativeArg native[DLL_MAX_ARGS] = {};
    for (int32_t i = 0; i < count; ++i) {
        const RValue& v = args[i];
        switch (v.Kind()) {
            case VALUE_REAL:
            case VALUE_STRING:
            case VALUE_OBJECT:
            case VALUE_INT32:
            case VALUE_INT64:
            case VALUE_BOOL:
                // Both the real and the text form are filled, because the defined signature, not
                // the kind of the value, decides which one is passed.
                native[i].real = ZoGetReal(args, i);
                break;
            default:
                native[i].real = 0.0;
                break;
        }
        if (v.kind == VALUE_PTR) native[i].text = static_cast<const char*>(v.ptr);
        else native[i].text = RValue_GetString(&v);
    }
    Invoke(f, native, result);
}

// path is the recorded form, such as "@loader_path/sound.so". Load shares one handle among records
// without opening it again, so it is closed once and then cleared in every matching record.
void DLL_Free(const char* path) {
    using namespace extension_calls_detail;
    if (path == nullptr) return;
    bool closed = false;
    for (int32_t i = 0; i < g_count; ++i) {
        DllFunction* f = g_table[i];
        if (std::strcmp(f->m_path, path) != 0) continue;
        if (!closed && f->m_handle != nullptr) {
            dlclose(f->m_handle);
            closed = true;
        }
        f->m_handle = nullptr;
    }
}

void DLL_FreeAll() {
    using namespace extension_calls_detail;
    for (int32_t i = 0; i < g_count; ++i) {
        if (g_table[i]->m_handle != nullptr) {
            // A copy: DLL_Free compares against every record's path.
            std::string path = g_table[i]->m_path;
            DLL_Free(path.c_str());
        }
    }
}

// Closes nothing, so DLL_FreeAll has to run first or the handles are lost with their records. Ids
// start again from 0 afterwards.
void DLL_ClearTable() {
    using namespace extension_calls_detail;
    for (int32_t i = 0; i < g_count; ++i) FreeRecord(g_table[i]);
    MemFree(g_table);
    g_table = nullptr;
    g_capacity = 0;
    g_count = 0;
}

int32_t DLL_GetCount() { return extension_calls_detail::g_count; }

// The record stays in place when the table grows, since only the array of pointers moves;
// DLL_ClearTable ends its life.
const DllFunction* DLL_Get(int32_t id) {
    using namespace extension_calls_detail;
    return id >= 0 && id < g_count ? g_table[id] : nullptr;
}

int32_t DLL_SignatureCode(int32_t n, const uint32_t* kinds, bool resultIsString) {
    if (n < 0 || n > 4) return -1;
    int32_t code = resultIsString ? 2 : 1;
    int32_t digit = 10;
    // The result is the units digit and argument i the digit for 10^(i+1), with 1 for real and 2
    // for string. Arguments string, real with a string result give 2 + 20 + 100 = 122.
    for (int32_t i = 0; i < n; ++i, digit *= 10) code += digit * (kinds[i] == DLL_TY_STRING ? 2 : 1);
    return code;
}

bool Extension_CallById(int32_t id, int32_t count, RValue* args, RValue* result) {
    // Ids arriving here are offset by 500000, so 500003 reaches the host as 3.
    return g_ScriptHost.extensionCall(id - 500000, count, args, result);
}
