// The script table, its SCPT reader, binding and Script_Execute.
#include "gamedata/scripts.h"

#include <cstdio>
#include <cstring>

#include "base/memory_manager.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "script/vm/host.h"
#include "script/vm/script_arguments.h"
#include "script/vm/code.h"
#include "script/vm/compiled_game.h"
#include "script/vm/runtime_error.h"

namespace scripts_detail {

// Keeps the game's scripts in two parallel arrays, one of script objects and one of their names,
// sharing one index and one count. Script_Load fills them from the chunk, Script_Prepare binds
// each script to bytecode or a compiled function and runs the startup code, and Script_Execute
// then calls scripts by index. Loading has to come before preparing, since loading only records a
// code index or source text. Empty slots are normal, so code that walks the table must expect
// null.
int32_t g_count = 0;
CScript** g_scripts = nullptr;
// Owns the name strings; a script's m_pName only borrows the entry at its own index.
char** g_names = nullptr;

// Grows (or shrinks) both arrays to n slots; new slots are empty.
void Resize(int32_t n) {
    // Slots about to be cut off are released while the arrays still hold them. Going from 5 to 2
    // frees slots 2 to 4.
    for (int32_t i = n; i < g_count; ++i) {
        delete g_scripts[i];
        MemFree(g_names[i]);
    }
    if (n == 0) {
        MemFree(g_scripts);
        MemFree(g_names);
        g_scripts = nullptr;
        g_names = nullptr;
    } else {
        g_scripts = static_cast<CScript**>(MemReAlloc(g_scripts, sizeof(CScript*) * n));
        g_names = static_cast<char**>(MemReAlloc(g_names, sizeof(char*) * n));
        // Reallocation leaves new slots with undefined contents, so they are nulled; growing from
        // 3 to 5 clears slots 3 and 4.
        for (int32_t i = g_count; i < n; ++i) {
            g_scripts[i] = nullptr;
            g_names[i] = nullptr;
        }
    }
    g_count = n;
}

// The runtime's current error text: the text of the last error shown.
const char* CurrentErrorText() {
    const char* text = g_Error.last.kind == VALUE_STRING ? RValue_GetString(&g_Error.last) : nullptr;
    return text != nullptr ? text : "";
}

bool ScriptLoad(const uint8_t* data, uint32_t size, const uint8_t* base) {
    ChunkView v{data, size};
    uint32_t n = 0;
    // The old scripts go first, so an empty or broken chunk does not leave the previous game's
    // scripts behind.
    Script_Clear();
    if (size == 0) return true;
    // Slots are indexed with int32_t, hence the upper limit on the count.
    if (!v.ReadU32(0, n) || !v.Has(4, 4ull * n) || n > 0x7FFFFFFFu) {
        GameData_Fail("SCPT: the chunk lists %u scripts but holds only %u bytes", n, size);
        return false;
    }
    Resize(static_cast<int32_t>(n));
    // Entry offsets count from the start of the file, while the view counts from the start of the
    // chunk. With the chunk data at 1000, offset 1040 becomes 40.
    const uint64_t chunkStart = static_cast<uint64_t>(data - base);
    // The second word of an entry is a code index when the game has compiled code or a code chunk,
    // and otherwise the offset of the script's source text.
    const bool codeRecords = g_CompiledCode || g_CodeChunkPresent;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t offset = v.U32(4 + 4 * i);
        // Offset 0 marks an unused slot; it stays null and the later scripts keep their indices.
        if (offset == 0) continue;
        if (offset < chunkStart || !v.Has(offset - chunkStart, 8)) {
            GameData_Fail("SCPT: the entry of script %u lies outside the chunk", i);
            return false;
        }
        const uint32_t at = static_cast<uint32_t>(offset - chunkStart);
        const char* name = nullptr;
        if (!GameData_TextAt(v.U32(at), name)) {
            GameData_Fail("SCPT: the name of script %u lies outside the file", i);
            return false;
        }
        auto* script = new CScript();
        g_scripts[i] = script;
        g_names[i] = String_Duplicate(name != nullptr ? name : "");
        script->m_pName = g_names[i];
        if (codeRecords) {
            script->m_codeIndex = v.I32(at + 4);
        } else {
            const char* text = nullptr;
            if (!GameData_TextAt(v.U32(at + 4), text)) {
                GameData_Fail("SCPT: the text of script %u lies outside the file", i);
                return false;
            }
            script->m_pText = String_Duplicate(text != nullptr ? text : "");
        }
    }
    return true;
}

void RunGlobalInitCode() {
    const GameDataFile& f = g_GameData;
    // A table that does not fit in the file is skipped without an error.
    if (f.globCount == 0 || !GameData_InFile(f.globOffset, 4ull * f.globCount)) return;
    for (uint32_t i = 0; i < f.globCount; ++i) {
        const int32_t codeIndex = static_cast<int32_t>(ReadLE32(f.base + f.globOffset + 4 * i));
        auto* code = new CCode();
        CCode_Construct(code, codeIndex, 0);
        // The code's return value is not needed, but it has to be released in case it holds
        // memory.
        RValue scratch = RValue_MakeUndefined();
        // The global scope has no instance record of its own here.
        Code_ExecuteEvent(nullptr, nullptr, code, &scratch);
        RValue_Release(&scratch);
        delete code;
    }
}

void ResetHook() { Script_Clear(); }

}  // namespace scripts_detail

// The name belongs to the name array and m_pCompiled may point into the descriptor's table, so
// neither is freed here.
CScript::~CScript() {
    delete m_pCode;
    MemFree(m_pText);
}

bool CScript::Prepare() {
    if (g_CompiledCode) {
        const CompiledCodeDescriptor* d = g_pCodeDescriptor;
        // The negative test comes first because the cast would turn -1 into a huge unsigned
        // number.
        if (d == nullptr || m_codeIndex < 0 || static_cast<uint32_t>(m_codeIndex) >= d->codeCount) return false;
        m_pCompiled = &d->pCodeTable[m_codeIndex];
        return true;
    }
    if (!g_CodeChunkPresent) return false;
    // Preparing again replaces the earlier code object instead of leaking it.
    delete m_pCode;
    m_pCode = new CCode();
    CCode_Construct(m_pCode, m_codeIndex, 0);
    return true;
}

void Script_Clear() { scripts_detail::Resize(0); }

bool Script_Load(const uint8_t* data, uint32_t size, const uint8_t* base) {
    return scripts_detail::ScriptLoad(data, size, base);
}

bool Script_Prepare() {
    using namespace scripts_detail;
    for (int32_t i = 0; i < g_count; ++i) {
        CScript* script = g_scripts[i];
        // Empty slots count as prepared; the first script that cannot be bound stops the whole
        // preparation.
        if (script == nullptr || script->Prepare()) continue;
        char message[2048];
        std::snprintf(message, sizeof(message), "COMPILATION ERROR in Script: %s\n%s", Script_GetName(i),
                      CurrentErrorText());
        Error_Show(message, true);
        return false;
    }
    // Runs only after the loop has bound the scripts, so the global code can call them.
    RunGlobalInitCode();
    if (g_GeneralInfo.scriptObjects) {
        // Scripts with a code object run once to define what they declare;
        // scripts bound to compiled functions have none and are left alone.
        for (int32_t i = 0; i < g_count; ++i) {
            CScript* script = g_scripts[i];
            if (script == nullptr || script->m_pCode == nullptr) continue;
            RValue scratch = RValue_MakeUndefined();
            Script_Execute(i, nullptr, nullptr, 0, &scratch, nullptr);
            RValue_Release(&scratch);
        }
    }
    return true;
}

// Runs the script through its code object if it has one, else through its compiled function. False
// means an empty or out-of-range slot or a failed run; a script with neither form does nothing and
// returns true.
bool Script_Execute(int32_t index, CInstance* self, CInstance* other, int32_t argc, RValue* result, RValue* args) {
    using namespace scripts_detail;
    CScript* script = Script_Get(index);
    if (script == nullptr) return false;
    CCode* code = script->m_pCode;
    // A code object that has a compiled entry or no VM code is not run here. This counts as
    // success and leaves the result as it was.
    if (code != nullptr && (code->m_pCompiled != nullptr || code->m_pVM == nullptr)) return true;
    // Without an argument array the count is forced to 0, so the loops below never touch a null
    // pointer.
    if (args == nullptr || argc < 0) argc = 0;

    bool ok = true;
    {
        // The inner block ends this scope before the arguments are released, so it never covers
        // dead values.
        ScriptArgumentScope scope(args, argc);
        if (code != nullptr) {
            ok = Code_ExecuteScript(self, other, code, result);
            if (!ok) {
                char message[1024];
                // The old error text is copied into the local buffer before it is replaced. Nested
                // failures stack up, with the outermost script named first; text beyond 1023
                // characters is cut.
                std::snprintf(message, sizeof(message), "In script %s:\n%s", Script_GetName(index),
                              CurrentErrorText());
                RValue_SetString(&g_Error.last, message);
            }
        } else if (script->m_pCompiled != nullptr && script->m_pCompiled->pScript != nullptr) {
            constexpr int32_t kInline = 16;
            RValue* inlinePointers[kInline];
            RValue** pointers = inlinePointers;
            // Compiled functions take an array of pointers. Up to 16 arguments use the stack
            // array; a 17th moves it to the heap.
            if (argc > kInline) pointers = static_cast<RValue**>(MemAlloc(sizeof(RValue*) * argc));
            for (int32_t i = 0; i < argc; ++i) pointers[i] = &args[i];
            script->m_pCompiled->pScript(self, other, result, argc, pointers);
            if (pointers != inlinePointers) MemFree(pointers);
        }
    }
    // The call consumes its arguments.
    for (int32_t i = 0; i < argc; ++i) {
        RValue_Release(&args[i]);
        // The caller's slot is left holding undefined rather than a value that has already been
        // released.
        args[i] = RValue_MakeUndefined();
    }
    return ok;
}

int32_t Script_GetCount() { return scripts_detail::g_count; }

CScript* Script_Get(int32_t index) {
    if (index < 0 || index >= scripts_detail::g_count) return nullptr;
    return scripts_detail::g_scripts[index];
}

bool Script_Exists(int32_t index) { return Script_Get(index) != nullptr; }

const char* Script_GetName(int32_t index) {
    // Bad indices and empty slots give a fixed placeholder, so the result can go straight into a
    // message.
    if (Script_Get(index) == nullptr || scripts_detail::g_names[index] == nullptr) return "<undefined>";
    return scripts_detail::g_names[index];
}

int32_t Script_Find(const char* name) {
    if (name == nullptr) return -1;
    // Searching from the end means that of two scripts with the same name, the one with the higher
    // index is found.
    for (int32_t i = scripts_detail::g_count - 1; i >= 0; --i) {
        const char* n = scripts_detail::g_names[i];
        if (n != nullptr && scripts_detail::g_scripts[i] != nullptr && std::strcmp(n, name) == 0) return i;
    }
    return -1;
}

CScript* Script_FindByCodeIndex(int32_t codeIndex) {
    for (int32_t i = 0; i < scripts_detail::g_count; ++i) {
        CScript* s = scripts_detail::g_scripts[i];
        if (s == nullptr) continue;
        // A code object's own index is preferred; the index from the chunk serves scripts without
        // one. The lowest matching slot wins.
        const int32_t index = s->m_pCode != nullptr ? s->m_pCode->m_index : s->m_codeIndex;
        if (index == codeIndex) return s;
    }
    return nullptr;
}

CScript* Script_FindSameCode(const char* name) {
    // An unknown name gives index -1, which Script_Get turns into null.
    CScript* named = Script_Get(Script_Find(name));
    if (named == nullptr || named->m_pCode == nullptr) return nullptr;
    for (int32_t i = scripts_detail::g_count - 1; i >= 0; --i) {
        CScript* s = scripts_detail::g_scripts[i];
        if (s == nullptr || s->m_pCode == nullptr) continue;
        // The named script matches itself, so the result is the highest slot sharing its code: if
        // slots 2 and 5 share it, asking for the name in slot 2 returns 5.
        if (s->m_pCode->m_index == named->m_pCode->m_index && s->m_pCode->m_pVM == named->m_pCode->m_pVM) return s;
    }
    return nullptr;
}

void Script_FreeAll() { Script_Clear(); }

CScript* Script_Define(int32_t index, const char* name, const CompiledCodeEntry* compiled) {
    using namespace scripts_detail;
    if (index < 0) return nullptr;
    // Defining index 5 in a table of 3 grows it to 6 and leaves slots 3 and 4 empty.
    if (index >= g_count) Resize(index + 1);
    // Whatever held the slot is destroyed, so pointers to the earlier script or its name are
    // invalid after this.
    delete g_scripts[index];
    MemFree(g_names[index]);
    auto* script = new CScript();
    g_names[index] = String_Duplicate(name != nullptr ? name : "");
    script->m_pName = g_names[index];
    script->m_pCompiled = compiled;
    // A compiled script defined this way reports code index 0, one without a compiled entry -1.
    script->m_codeIndex = compiled != nullptr ? 0 : -1;
    g_scripts[index] = script;
    return script;
}

int32_t Script_GetCodeIndex(const CScript* script) {
    if (script == nullptr) return -1;
    return script->m_pCode != nullptr ? script->m_pCode->m_index : script->m_codeIndex;
}

// Null when the script is null, is not bound to a compiled entry, or that entry has no function.
TCompiledScriptFunction Script_GetCompiledFunction(const CScript* script) {
    if (script == nullptr || script->m_pCompiled == nullptr) return nullptr;
    return script->m_pCompiled->pScript;
}

void Script_RegisterChunkReader() {
    GameData_RegisterChunkReader(ChunkTag("SCPT"), Script_Load);
    // The hook empties the script table whenever the game data runs its reset hooks.
    GameData_AddResetHook(scripts_detail::ResetHook);
}
