// Global variables by id: the global-variables object, the scope chain, the
// declared-global flags and the save of the globals. Also the value cells
// that every kind of variable access reads and writes.
#pragma once
#include <cstdint>
#include <vector>

#include "script/value/rvalue.h"

struct RValue;
struct ZoObjectBase;
struct IValueBuffer;
struct BuiltinVariable;

// Set by the target reads when no instance was found.
extern uint8_t Variable_NotFound;
// The object whose value slots hold the game's global variables.
extern ZoObjectBase* g_pGlobalVariables;
// Head of the scope chain (linked through ZoObjectBase::m_pNextScope).
extern ZoObjectBase* g_pScopeHead;

// Declared-global flags: one byte per user variable slot.
struct GlobalFlags {
    uint8_t* m_pData;
    int32_t m_length;
};
extern GlobalFlags g_VariableGlobalFlags;

// Global variables and the scope chain.
bool Variable_GetGlobal(int32_t id, uint32_t arrayIndex, RValue* out);
void Variable_SetGlobal(int32_t id, uint32_t arrayIndex, RValue* value);
bool Variable_GetScoped(int32_t id, uint32_t arrayIndex, RValue* out);
void Variable_SetScoped(int32_t id, uint32_t arrayIndex, RValue* value);
bool Variable_DeleteScoped(int32_t id, uint32_t arrayIndex);
// Makes the global-variables object (slots: the larger of the two name
// counts, all unset) and makes it the scope chain's head.
void Variable_CreateGlobalObject(int32_t globalNameCount, int32_t instanceNameCount);

// Declared-global flags.
void Variable_InitGlobalFlags();
void Variable_MarkGlobal(int32_t id);
bool Variable_IsGlobal(int32_t id);
void Variable_FreeGlobalFlags();

// The globals inside a saved game. Loading reads the whole stream before it
// changes anything: for a bad or short stream it answers false and every
// global and declared-global flag keeps its value.
void Variable_SaveGlobals(IValueBuffer* buffer);
bool Variable_LoadGlobals(IValueBuffer* buffer);
// The same load in two halves: the read stages every value and flag (a slot
// count other than the game's raises "Save game format has changed" and
// fails), the commit applies them. The staging owns what it holds.
struct StagedGlobals {
    std::vector<RValue> values;
    uint8_t* flags = nullptr;  // memory manager
    int32_t length = 0;
    StagedGlobals() = default;
    ~StagedGlobals() { Clear(); }
    StagedGlobals(const StagedGlobals&) = delete;
    StagedGlobals& operator=(const StagedGlobals&) = delete;
    void Clear();
};
bool Variable_ReadGlobals(IValueBuffer* buffer, StagedGlobals& out);
void Variable_CommitGlobals(StagedGlobals& staged);

// Value cells shared by global, scoped and instance variable access.
namespace variable_cells {
bool IsBuiltinId(int32_t id);
// The built-in variable row of an id, or null.
const BuiltinVariable* Row(int32_t id);
bool HasSlots(const ZoObjectBase* o);
// The cell of a user id, or null for an id that names no user variable.
RValue* UserCell(ZoObjectBase* o, int32_t id);
bool ReadCell(RValue* out, RValue* cell, uint32_t arrayIndex);
void WriteCell(RValue* cell, const RValue* value, uint32_t arrayIndex);
RValue MakeUnset();
// Reads or writes a cell through an accessor object when it holds one (with
// `owner` as self); false when the cell holds no accessor.
bool CallAccessorGet(ZoObjectBase* owner, const RValue* cell, RValue* out);
bool CallAccessorSet(ZoObjectBase* owner, const RValue* cell, RValue* value);
// The built-in function whose name is the variable's name, as a function object.
bool FunctionFallback(int32_t id, RValue* out);
// Writes a value into an object's cell with the context stack around it; a
// cell that was unset gets the property flags 7, else keeps its flags.
void WriteOwnedCell(ZoObjectBase* owner, RValue* cell, const RValue* value, uint32_t arrayIndex);
}  // namespace variable_cells
