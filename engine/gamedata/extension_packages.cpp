// Extension packages: the EXTN reader, binding to native libraries through
// the extension-call layer, the init and final runs and calls by id.
#include "gamedata/extension_packages.h"

#include <cstdio>
#include <cstring>

#include "base/console.h"
#include "script/extension_calls.h"
#include "base/memory_manager.h"
#include "base/random.h"
#include "gamedata/game_file.h"
#include "gamedata/scripts.h"
#include "script/vm/constants.h"
#include "script/vm/runtime_error.h"

namespace extension_packages_detail {
CInstance* NoInstance() { return nullptr; }
void NoDestroy(CInstance*) {}
}  // namespace extension_packages_detail

// The defaults are callable stubs, so RunFileFunctions calls both hooks without a null test. A
// replacement must set both.
ExtensionInstanceHooks g_ExtensionInstanceHooks = {extension_packages_detail::NoInstance,
                                                   extension_packages_detail::NoDestroy};

namespace extension_packages_detail {

int32_t g_packageCount = 0;
// Owns the packages. A slot can be null, for a zero offset in the chunk or a package dropped by
// Extension_Prepare, so every walk tests for it.
CExtensionPackage** g_packages = nullptr;
int32_t g_maxId = 0;
int32_t* g_handles = nullptr;  // per id 0..max: DLL_Define's id, -1 none
int32_t* g_bound = nullptr;    // per id 0..max: 0 bound, -1 none
// g_maxId is 0 both without a table and when 0 is the largest id, so this flag tells the two
// apart.
bool g_prepared = false;       // the handle table exists

// Stores its own copy, or null for null text. The old text is freed first, so `text` must not
// point into the field being replaced.
void SetText(char*& field, const char* text) {
    MemFree(field);
    field = text != nullptr ? String_Duplicate(text) : nullptr;
}

void FreeHandles() {
    MemFree(g_handles);
    MemFree(g_bound);
    g_handles = nullptr;
    g_bound = nullptr;
    g_maxId = 0;
    g_prepared = false;
}

// Packages past the new end are deleted before the array shrinks, while their pointers can still
// be read. Added slots start null: going from 2 to 3 leaves slot 2 empty for the caller to fill.
void SetPackageCount(int32_t n) {
    for (int32_t i = n; i < g_packageCount; ++i) delete g_packages[i];
    if (n <= 0) {
        MemFree(g_packages);
        g_packages = nullptr;
        n = 0;
    } else {
        g_packages = static_cast<CExtensionPackage**>(MemReAlloc(g_packages, sizeof(CExtensionPackage*) * n));
        for (int32_t i = g_packageCount; i < n; ++i) g_packages[i] = nullptr;
    }
    g_packageCount = n;
}

// ---- EXTN reading ----

struct Reader {
    ChunkView v;
    // File offset of the chunk's first byte. Record offsets count from the start of the file,
    // while the view counts from the chunk.
    uint64_t chunkStart;

    // A record at a file offset, `bytes` long, must lie inside the chunk.
    bool At(uint32_t fileOffset, uint64_t bytes, uint32_t& at) const {
        // The comparison comes first because the subtraction is unsigned and would wrap for an
        // offset before the chunk. With the chunk at 1200, offset 1232 gives `at` 32.
        if (fileOffset < chunkStart || !v.Has(fileOffset - chunkStart, bytes)) return false;
        at = static_cast<uint32_t>(fileOffset - chunkStart);
        return true;
    }
    // The word at `at` is itself a file offset, and the text may lie outside this chunk. The
    // caller must already have checked that the word is inside it, through At.
    bool Text(uint32_t at, const char*& out) const { return GameData_TextAt(v.U32(at), out); }
};

// A record is 24 bytes (name, id, kind, return type, external name, argument count) followed by
// one type word per argument.
bool ReadFunction(const Reader& r, uint32_t offset, CExtensionFunction* f) {
    uint32_t at = 0;
    uint32_t argc = 0;
    // The fixed part is checked before the count is read from it, and the count before the type
    // words are. The 64-bit product matters: 0x40000000 arguments times 4 would wrap to 0 in 32
    // bits and pass.
    if (!r.At(offset, 24, at) || !r.v.ReadU32(at + 20, argc) || !r.v.Has(at + 24ull, 4ull * argc) ||
        argc > 0x7FFFFFFFu) {
        GameData_Fail("EXTN: a function record lies outside the chunk");
        return false;
    }
    const char* name = nullptr;
    const char* external = nullptr;
    if (!r.Text(at, name) || !r.Text(at + 16, external)) {
        GameData_Fail("EXTN: a function name lies outside the file");
        return false;
    }
    f->SetName(name);
    f->SetExternalName(external);
    f->m_id = r.v.I32(at + 4);
    f->m_kind = r.v.I32(at + 8);
    f->m_returnType = r.v.I32(at + 12);
    f->m_argCount = static_cast<int32_t>(argc);
    // Types past kTypedArguments are not stored, though m_argCount keeps the full count. Entries
    // the record does not reach keep the constructor's 2.
    for (uint32_t m = 0; m < argc && m < static_cast<uint32_t>(CExtensionFunction::kTypedArguments); ++m)
        f->m_argTypes[m] = r.v.I32(at + 24 + 4 * m);
    return true;
}

// A record is 20 bytes (file name, final name, init name, kind, function count) followed by the
// function offsets. The final name comes before the init name.
bool ReadFile(const Reader& r, uint32_t offset, CExtensionFile* file) {
    uint32_t at = 0;
    uint32_t count = 0;
    if (!r.At(offset, 20, at) || !r.v.ReadU32(at + 16, count) || !r.v.Has(at + 20ull, 4ull * count) ||
        count > 0x7FFFFFFFu) {
        GameData_Fail("EXTN: a file record lies outside the chunk");
        return false;
    }
    const char* name = nullptr;
    const char* final = nullptr;
    const char* init = nullptr;
    if (!r.Text(at, name) || !r.Text(at + 4, final) || !r.Text(at + 8, init)) {
        GameData_Fail("EXTN: a file name lies outside the file");
        return false;
    }
    file->SetFileName(name);
    file->SetFinalName(final);
    file->SetInitName(init);
    file->m_kind = r.v.I32(at + 12);
    // All function records are created before any is read, so a failure halfway leaves complete
    // objects that can be deleted normally.
    file->m_functions.SetCount(static_cast<int32_t>(count));
    for (uint32_t k = 0; k < count; ++k) {
        // A zero offset is not skipped here, unlike those of packages and files; it goes through
        // the same range check as any other.
        if (!ReadFunction(r, r.v.U32(at + 20 + 4 * k), file->m_functions.m_pItems[k])) return false;
    }
    return true;
}

bool ReadPackage(const Reader& r, uint32_t offset, CExtensionPackage* package) {
    uint32_t at = 0;
    uint32_t count = 0;
    if (!r.At(offset, 16, at) || !r.v.ReadU32(at + 12, count) || !r.v.Has(at + 16ull, 4ull * count) ||
        count > 0x7FFFFFFFu) {
        GameData_Fail("EXTN: a package record lies outside the chunk");
        return false;
    }
    const char* name = nullptr;
    const char* text2 = nullptr;
    const char* text3 = nullptr;
    if (!r.Text(at, name) || !r.Text(at + 4, text2) || !r.Text(at + 8, text3)) {
        GameData_Fail("EXTN: a package name lies outside the file");
        return false;
    }
    package->SetName(name);
    package->SetText2(text2);
    package->SetText3(text3);
    package->m_files.SetCount(static_cast<int32_t>(count));
    for (uint32_t j = 0; j < count; ++j) {
        const uint32_t fileOffset = r.v.U32(at + 16 + 4 * j);
        // A zero offset leaves the file record as SetCount made it. The slot is never null, so
        // later walks use file pointers without a test.
        if (fileOffset != 0 && !ReadFile(r, fileOffset, package->m_files.m_pItems[j])) return false;
    }
    return true;
}

// Replaces whatever was loaded before. On failure the packages read so far stay in the table until
// the next Extension_FreeAll.
bool ExtensionLoad(const uint8_t* data, uint32_t size, const uint8_t* base) {
    Extension_FreeAll();
    if (size == 0) return true;
    Reader r{ChunkView{data, size}, static_cast<uint64_t>(data - base)};
    uint32_t n = 0;
    // The count word and n offsets must fit: a 12-byte chunk can list at most 2 packages.
    if (!r.v.ReadU32(0, n) || !r.v.Has(4, 4ull * n) || n > 0x7FFFFFFFu) {
        GameData_Fail("EXTN: the chunk lists %u packages but holds only %u bytes", n, size);
        return false;
    }
    SetPackageCount(static_cast<int32_t>(n));
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t offset = r.v.U32(4 + 4 * i);
        if (offset == 0) continue;
        // Stored in the table before it is read, so a package that fails halfway is still owned
        // and gets freed with the others.
        g_packages[i] = new CExtensionPackage();
        if (!ReadPackage(r, offset, g_packages[i])) return false;
    }
    return true;
}

// ---- Init and final runs ----

// Looks a function up by name in one package only.
CExtensionFunction* FindInPackage(CExtensionPackage* package, const char* name) {
    for (int32_t j = 0; j < package->m_files.m_count; ++j) {
        CExtensionFile* file = package->m_files.m_pItems[j];
        for (int32_t k = 0; k < file->m_functions.m_count; ++k) {
            CExtensionFunction* f = file->m_functions.m_pItems[k];
            if (f->m_pName != nullptr && std::strcmp(f->m_pName, name) == 0) return f;
        }
    }
    return nullptr;
}

// Gives the text of the last script error, or an empty text when that value is not a string, so
// Error_Show gets a real pointer.
const char* ErrorText() {
    const char* text = g_Error.last.kind == VALUE_STRING ? RValue_GetString(&g_Error.last) : nullptr;
    return text != nullptr ? text : "";
}

// Runs the init or final function of each file in load order, without arguments. The first failure
// shows an error and ends the whole run, so later files and packages are not reached.
bool RunFileFunctions(bool init) {
    RValue result = init ? RValue_MakeReal(0.0) : RValue_MakeUndefined();
    bool ok = true;
    for (int32_t i = 0; i < g_packageCount && ok; ++i) {
        CExtensionPackage* package = g_packages[i];
        if (package == nullptr) continue;
        for (int32_t j = 0; j < package->m_files.m_count && ok; ++j) {
            CExtensionFile* file = package->m_files.m_pItems[j];
            const char* name = init ? file->m_pInitName : file->m_pFinalName;
            if (name == nullptr || name[0] == '\0') continue;
            // Each function gets its own temporary instance, passed to a script as both self and
            // other. A failure only clears `ok`, so control still reaches the destroy call below.
            CInstance* temp = g_ExtensionInstanceHooks.make();
            // Final functions each start from an undefined result; init functions share one that
            // begins as 0 and carries on from call to call.
            if (!init) {
                RValue_Release(&result);
                result = RValue_MakeUndefined();
            }
            const int32_t script = Script_Find(name);
            // A script wins over an extension function of the same name. The extension function is
            // looked for in this package only, so equal names in other packages do not interfere.
            if (script >= 0) {
                if (!Script_Execute(script, temp, temp, 0, &result, nullptr)) {
                    Error_Show(ErrorText(), true);
                    ok = false;
                }
            } else if (CExtensionFunction* f = FindInPackage(package, name)) {
                // A function that is found but not bound is passed over without an error; only a
                // name found nowhere stops the run.
                if (Extension_IsBound(f->m_id)) DLL_Call(g_handles[f->m_id], 0, nullptr, &result);
            } else {
                char message[1024];
                std::snprintf(message, sizeof(message),
                              init ? "Could not locate initialization function %s"
                                   : "Could not locate finalization function %s",
                              name);
                Error_Show(message, true);
                ok = false;
            }
            g_ExtensionInstanceHooks.destroy(temp);
        }
    }
    RValue_Release(&result);
    return ok;
}

void ResetHook() { Extension_FreeAll(); }

}  // namespace extension_packages_detail

// ---- Lists and records ----

template <typename T>
void ExtensionList<T>::SetCount(int32_t n) {
    if (n < 0) n = 0;
    // The list owns its items, so shrinking deletes those past the new end.
    for (int32_t i = n; i < m_count; ++i) delete m_pItems[i];
    if (n == 0) {
        MemFree(m_pItems);
        m_pItems = nullptr;
        m_capacity = 0;
    } else {
        // The array is kept when the list shrinks to a non-zero count. From 5 items, SetCount(3)
        // deletes slots 3 and 4 but keeps room for 5; SetCount(4) then puts a new item in slot 3
        // without reallocating.
        if (n > m_capacity) {
            m_pItems = static_cast<T**>(MemReAlloc(m_pItems, sizeof(T*) * n));
            m_capacity = n;
        }
        for (int32_t i = m_count; i < n; ++i) m_pItems[i] = new T();
    }
    m_count = n;
}

// SetCount is defined only in this source file, so a list of another item type needs its own line
// here to link.
template struct ExtensionList<CExtensionConstant>;
template struct ExtensionList<CExtensionFunction>;
template struct ExtensionList<CExtensionFile>;

CExtensionConstant::~CExtensionConstant() {
    MemFree(m_pName);
    MemFree(m_pValue);
}
void CExtensionConstant::SetName(const char* text) { extension_packages_detail::SetText(m_pName, text); }
void CExtensionConstant::SetValue(const char* text) { extension_packages_detail::SetText(m_pValue, text); }

CExtensionFunction::CExtensionFunction() {
    // Extension_Prepare passes type 1 as a string and everything else as a number, so an argument
    // whose type was never read counts as a number.
    for (int32_t& t : m_argTypes) t = 2;
}
CExtensionFunction::~CExtensionFunction() {
    MemFree(m_pName);
    MemFree(m_pExternalName);
}
void CExtensionFunction::SetName(const char* text) { extension_packages_detail::SetText(m_pName, text); }
void CExtensionFunction::SetExternalName(const char* text) {
    extension_packages_detail::SetText(m_pExternalName, text);
}

CExtensionFile::~CExtensionFile() {
    MemFree(m_pFileName);
    MemFree(m_pInitName);
    MemFree(m_pFinalName);
}
void CExtensionFile::SetFileName(const char* text) { extension_packages_detail::SetText(m_pFileName, text); }
void CExtensionFile::SetInitName(const char* text) { extension_packages_detail::SetText(m_pInitName, text); }
void CExtensionFile::SetFinalName(const char* text) { extension_packages_detail::SetText(m_pFinalName, text); }

// A placeholder name such as "temp42", which the chunk reader replaces through SetName.
CExtensionPackage::CExtensionPackage() {
    char name[32];
    std::snprintf(name, sizeof(name), "temp%u", Random_Int(999));
    SetName(name);
}
CExtensionPackage::~CExtensionPackage() {
    MemFree(m_pText2);
    MemFree(m_pText3);
    MemFree(m_pName);
}
void CExtensionPackage::SetName(const char* text) { extension_packages_detail::SetText(m_pName, text); }
void CExtensionPackage::SetText2(const char* text) { extension_packages_detail::SetText(m_pText2, text); }
void CExtensionPackage::SetText3(const char* text) { extension_packages_detail::SetText(m_pText3, text); }

// ---- Table ----

int32_t Extension_GetPackageCount() { return extension_packages_detail::g_packageCount; }

// Null means either an index out of range or an empty slot.
CExtensionPackage* Extension_GetPackage(int32_t index) {
    if (index < 0 || index >= extension_packages_detail::g_packageCount) return nullptr;
    return extension_packages_detail::g_packages[index];
}

// The table takes ownership and deletes the package later. Its functions get their handles only
// from an Extension_Prepare that runs after this call.
void Extension_AddPackage(CExtensionPackage* package) {
    using namespace extension_packages_detail;
    SetPackageCount(g_packageCount + 1);
    g_packages[g_packageCount - 1] = package;
}

bool Extension_Load(const uint8_t* data, uint32_t size, const uint8_t* base) {
    return extension_packages_detail::ExtensionLoad(data, size, base);
}

// Works in passes: drop one package and register constants, find the largest usable id, then size
// the tables and define each function. The tables are rebuilt from nothing each time, so it can
// run again after packages change.
bool Extension_Prepare() {
    using namespace extension_packages_detail;
    for (int32_t i = 0; i < g_packageCount; ++i) {
        CExtensionPackage* p = g_packages[i];
        if (p == nullptr) continue;
        if (p->m_pName != nullptr && std::strcmp(p->m_pName, "ZokoGames") == 0) {
            delete p;
            // The slot stays, empty, so the indexes of the other packages do not shift.
            g_packages[i] = nullptr;
            continue;
        }
        for (int32_t j = 0; j < p->m_files.m_count; ++j) {
            const ExtensionList<CExtensionConstant>& constants = p->m_files.m_pItems[j]->m_constants;
            for (int32_t c = 0; c < constants.m_count; ++c) Constant_AddFromExtension(constants.m_pItems[c]->m_pName);
        }
    }
    // Ids outside 0..EXTENSION_MAX_FUNCTION_ID have no place in the handle table.
    auto usable = [](const CExtensionFunction* f) { return f->m_id >= 0 && f->m_id <= EXTENSION_MAX_FUNCTION_ID; };
    // Also sets g_maxId back to 0, which the search below needs; otherwise an old, larger maximum
    // would survive.
    FreeHandles();
    for (int32_t i = 0; i < g_packageCount; ++i) {
        CExtensionPackage* p = g_packages[i];
        for (int32_t j = 0; p != nullptr && j < p->m_files.m_count; ++j) {
            const ExtensionList<CExtensionFunction>& fs = p->m_files.m_pItems[j]->m_functions;
            for (int32_t k = 0; k < fs.m_count; ++k) {
                const CExtensionFunction* f = fs.m_pItems[k];
                if (usable(f) && f->m_id > g_maxId) g_maxId = f->m_id;
                if (!usable(f)) {
                    g_pDebugConsole->Output("Extension function %s has id %d outside 0..%d: not bound\n",
                                            f->m_pName ? f->m_pName : "", f->m_id, EXTENSION_MAX_FUNCTION_ID);
                }
            }
        }
    }
    // Indexed directly by id: with ids 3, 7 and 12 the table has 13 entries. With no usable
    // function it still has one.
    g_handles = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * (g_maxId + 1)));
    g_bound = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * (g_maxId + 1)));
    // Ids that no function uses stay at -1, so Extension_IsBound answers false for the gaps.
    for (int32_t id = 0; id <= g_maxId; ++id) g_handles[id] = g_bound[id] = -1;
    // Set only once both tables exist and are filled, because Extension_IsBound reads them as soon
    // as this is true.
    g_prepared = true;
    for (int32_t i = 0; i < g_packageCount; ++i) {
        CExtensionPackage* p = g_packages[i];
        for (int32_t j = 0; p != nullptr && j < p->m_files.m_count; ++j) {
            CExtensionFile* file = p->m_files.m_pItems[j];
            for (int32_t k = 0; k < file->m_functions.m_count; ++k) {
                CExtensionFunction* f = file->m_functions.m_pItems[k];
                // Set before the id test, so functions that cannot be bound still know their
                // package.
                f->m_pPackage = p;
                if (!usable(f)) continue;
                uint32_t kinds[DLL_MAX_ARGS];
                // Every entry is filled, whatever the function's own argument count, so m_argTypes
                // must hold at least DLL_MAX_ARGS entries.
                for (int32_t a = 0; a < DLL_MAX_ARGS; ++a) kinds[a] = f->m_argTypes[a] == 1 ? DLL_TY_STRING : DLL_TY_REAL;
                // Kind 12 selects cdecl; every other value means stdcall.
                const uint32_t convention = f->m_kind == 12 ? DLL_CDECL : DLL_STDCALL;
                // The library name goes as the data gives it: the call layer
                // accepts only bare names and looks in the program's folder.
                const int32_t handle = DLL_Define(file->m_pFileName ? file->m_pFileName : "",
                                                  f->m_pExternalName ? f->m_pExternalName : "", convention,
                                                  f->m_argCount, kinds, f->m_returnType == 1);
                // When two functions share an id, the later one in load order replaces the handle.
                g_handles[f->m_id] = handle;
                // Marks that a definition was made for this id; the handle's own value is not
                // examined here.
                g_bound[f->m_id] = 0;
            }
        }
    }
    return true;
}

// Needs Extension_Prepare first: without the handle table, library init functions are skipped and
// only scripts run.
bool Extension_RunInitFunctions() { return extension_packages_detail::RunFileFunctions(true); }

bool Extension_RunFinalFunctions() { return extension_packages_detail::RunFileFunctions(false); }

// False means the id is not bound, and `result` is then left untouched. `argc` is passed on
// without being compared with the declared count.
bool Extension_CallFunction(int32_t id, int32_t argc, RValue* args, RValue* result) {
    if (!Extension_IsBound(id)) return false;
    DLL_Call(extension_packages_detail::g_handles[id], argc, args, result);
    return true;
}

// The first match in package, file and function order wins. Negative ids are skipped because -1
// means not found. The id may still be unbound, for example above EXTENSION_MAX_FUNCTION_ID.
int32_t Extension_FindFunction(const char* name) {
    using namespace extension_packages_detail;
    if (name == nullptr) return -1;
    for (int32_t i = 0; i < g_packageCount; ++i) {
        CExtensionPackage* p = g_packages[i];
        for (int32_t j = 0; p != nullptr && j < p->m_files.m_count; ++j) {
            const ExtensionList<CExtensionFunction>& fs = p->m_files.m_pItems[j]->m_functions;
            for (int32_t k = 0; k < fs.m_count; ++k) {
                const CExtensionFunction* f = fs.m_pItems[k];
                if (f->m_pName != nullptr && f->m_id >= 0 && std::strcmp(f->m_pName, name) == 0) return f->m_id;
            }
        }
    }
    return -1;
}

int32_t Extension_GetArgCount(int32_t id) {
    using namespace extension_packages_detail;
    // -100 stands for no function with this id. If records sharing the id have counts -1 and then
    // 3, the answer is 3; with only the first, it is -1.
    int32_t answer = -100;
    for (int32_t i = 0; i < g_packageCount; ++i) {
        CExtensionPackage* p = g_packages[i];
        for (int32_t j = 0; p != nullptr && j < p->m_files.m_count; ++j) {
            const ExtensionList<CExtensionFunction>& fs = p->m_files.m_pItems[j]->m_functions;
            for (int32_t k = 0; k < fs.m_count; ++k) {
                const CExtensionFunction* f = fs.m_pItems[k];
                if (f->m_id != id) continue;
                if (f->m_argCount >= 0) return f->m_argCount;
                answer = f->m_argCount;  // a negative count lets the search go on
            }
        }
    }
    return answer;
}

int32_t Extension_GetMaxId() { return extension_packages_detail::g_maxId; }

bool Extension_IsBound(int32_t id) {
    using namespace extension_packages_detail;
    // The order matters: g_bound is null until the table is prepared, and the id must be in range
    // before it is used as an index.
    return g_prepared && id >= 0 && id <= g_maxId && g_bound[id] == 0;
}

// Does not run the final functions. Extension_RunFinalFunctions has to come before this, while the
// names and handles still exist.
void Extension_FreeAll() {
    extension_packages_detail::SetPackageCount(0);
    extension_packages_detail::FreeHandles();
}

void Extension_RegisterChunkReader() {
    GameData_RegisterChunkReader(ChunkTag("EXTN"), Extension_Load);
    // Lets a reset of the game data drop the packages and handles as well, so none remain from the
    // previous game.
    GameData_AddResetHook(extension_packages_detail::ResetHook);
}
