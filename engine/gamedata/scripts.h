// Scripts: the table of named game code that other code calls by index, read
// from the SCPT chunk, bound to compiled functions (or code objects) before
// the game starts, and run with arguments by Script_Execute.
#pragma once
#include <cstdint>

#include "script/vm/host.h"

#include "script/value/rvalue.h"

struct CCode;
struct CInstance;
struct CompiledCodeEntry;

struct CScript {
    CCode* m_pCode = nullptr;                       // owned; bytecode game data
    const CompiledCodeEntry* m_pCompiled = nullptr;  // entry of the compiled-code table
    char* m_pText = nullptr;                        // owned source text (data without code records)
    int32_t m_codeIndex = -1;                       // code record index (compiled or bytecode data)
    const char* m_pName = nullptr;                  // not owned: the table keeps the copy

    CScript() = default;
    virtual ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    // Binds the script to its code; false when there is nothing to bind to.
    bool Prepare();
    CCode* GetCode() const { return m_pCode; }
    // The source text; "" for scripts of compiled or bytecode game data.
    const char* GetText() const { return m_pText != nullptr ? m_pText : ""; }
};

void Script_Clear();
// The SCPT reader.
bool Script_Load(const uint8_t* data, uint32_t size, const uint8_t* base);
// Binds every script, runs the global initialisation code and, in
// script-object mode, runs the scripts once. False after a failed binding
// (shown as "COMPILATION ERROR in Script: ...").
bool Script_Prepare();

// Runs script `index` with n argument values (args: n values, or null for
// none). The argument values are consumed: each is undefined afterwards.
// False for an index without a script or a failed run.
bool Script_Execute(int32_t index, CInstance* self, CInstance* other, int32_t argc, RValue* result, RValue* args);

int32_t Script_GetCount();
CScript* Script_Get(int32_t index);
bool Script_Exists(int32_t index);
const char* Script_GetName(int32_t index);
// The last script of that name (a later one shadows an earlier one), or -1.
int32_t Script_Find(const char* name);
CScript* Script_FindByCodeIndex(int32_t codeIndex);
// The code index a script is bound to (-1 none).
int32_t Script_GetCodeIndex(const CScript* script);
// The compiled function bound to the script, or null.
TCompiledScriptFunction Script_GetCompiledFunction(const CScript* script);
CScript* Script_FindSameCode(const char* name);
void Script_FreeAll();

// Enters a script at an index (name copied) bound to a compiled entry, for
// tests and tools; the table grows to cover it.
CScript* Script_Define(int32_t index, const char* name, const CompiledCodeEntry* compiled);

// Registers the SCPT reader and the table reset with the chunk loop.
void Script_RegisterChunkReader();
