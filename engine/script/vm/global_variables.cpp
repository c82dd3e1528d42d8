// Global variables by id, the scope chain, the declared-global flags and the
// save of the globals; and the value cells that all variable access shares.
#include "script/vm/global_variables.h"

#include <cstring>
#include <vector>

#include "base/memory_manager.h"
#include "script/value/ref_array.h"
#include "script/value/rvalue.h"
#include "script/value/script_object.h"
#include "script/value/value_serialise.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/context_stack.h"
#include "script/vm/host.h"
#include "script/vm/runtime_error.h"
#include "script/vm/variable_names.h"

// Stores and finds script variables by id: an id minus USER_VARIABLE_BASE is a slot, and the same
// slot number is used in every object and in the flag array. Global access goes straight to
// g_pGlobalVariables, while scoped access walks the chain from g_pScopeHead and stops at the first
// object whose cell is set. Both use the helpers in variable_cells, which add array indexing,
// accessor calls and the fallback to a built-in function. Variable_CreateGlobalObject must run
// before globals can hold anything. Saved globals are read into a staging object first and moved
// into the live cells only when the read succeeds.
uint8_t Variable_NotFound = 0;
ZoObjectBase* g_pGlobalVariables = nullptr;
ZoObjectBase* g_pScopeHead = nullptr;
GlobalFlags g_VariableGlobalFlags = {nullptr, 0};

namespace variable_cells {

// The cast turns a negative id into a huge number, so one comparison rejects both ends: -1 becomes
// 4294967295.
bool IsBuiltinId(int32_t id) { return static_cast<uint32_t>(id) <= BUILTIN_VARIABLE_LAST_ID; }

const BuiltinVariable* Row(int32_t id) {
    if (id < 0 || id >= g_VariableTable.count) return nullptr;
    return &g_VariableTable.rows[id];
}

bool HasSlots(const ZoObjectBase* o) { return o != nullptr && o->m_numSlots != 0; }

// The cell of a user id, or null for an id that names no user variable.
RValue* UserCell(ZoObjectBase* o, int32_t id) {
    // Slot 0 belongs to id USER_VARIABLE_BASE. The object itself is not checked here, so callers
    // test it with HasSlots first.
    if (id < USER_VARIABLE_BASE) return nullptr;
    return o->SlotCell(id - USER_VARIABLE_BASE);
}

bool ReadCell(RValue* out, RValue* cell, uint32_t arrayIndex) {
    return RefArray_GetValue(out, cell, static_cast<int32_t>(arrayIndex));
}

void WriteCell(RValue* cell, const RValue* value, uint32_t arrayIndex) {
    RefArray_AssignValue(cell, value, static_cast<int32_t>(arrayIndex));
}

RValue MakeUnset() {
    RValue v;
    v.v64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNSET;
    return v;
}

// Reads a value cell through an accessor object when it holds one: calls the
// getter with `owner` as self. Answers false when the cell holds no accessor.
bool CallAccessorGet(ZoObjectBase* owner, const RValue* cell, RValue* out) {
    if (cell->Kind() != VALUE_OBJECT || cell->pObj == nullptr || cell->pObj->m_classKind != OBJECT_KIND_ACCESSOR)
        return false;
    // Slot 0 of an accessor object holds the getter and slot 1 the setter. The function is copied
    // before out is released, because the caller may pass a cell that was itself copied from out.
    RValue fn = *cell->pObj->SlotCell(0);
    fn.kind = VALUE_OBJECT;
    RValue_Release(out);
    *out = MakeUnset();
    // When the getter is not callable no call happens and out stays unset, which
    // Variable_GetScoped takes as a reason to try the built-in functions.
    g_ScriptHost.callIfCallable(owner, out, &fn, 0, nullptr);
    return true;
}

// Passes the value to the setter as its one argument and drops the setter's result. The answer is
// true even when the setter is not callable, so the caller does not overwrite the accessor with a
// plain value.
bool CallAccessorSet(ZoObjectBase* owner, const RValue* cell, RValue* value) {
    if (cell->Kind() != VALUE_OBJECT || cell->pObj == nullptr || cell->pObj->m_classKind != OBJECT_KIND_ACCESSOR)
        return false;
    RValue fn = *cell->pObj->SlotCell(1);
    fn.kind = VALUE_OBJECT;
    RValue result = RValue_MakeUndefined();
    g_ScriptHost.callIfCallable(owner, &result, &fn, 1, value);
    RValue_Release(&result);
    return true;
}

// The built-in function whose name is the variable's name, as a function object.
bool FunctionFallback(int32_t id, RValue* out) {
    const char* name = Variable_GetName(nullptr, VARIABLE_KIND_GLOBAL, id);
    int32_t fid = -1;
    // Every check comes before out is touched, so a failed lookup leaves out as the caller had it.
    if (name == nullptr || !Function_Find(name, &fid) || fid < 0 || fid >= Function_Count()) return false;
    BuiltinFunction* record = nullptr;
    TBuiltinFunction function = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Function_GetInfo(fid, &record, &function, &argc, &flag);
    RValue_Release(out);
    RValue_NewScriptRef(out);
    static_cast<CScriptRef*>(out->pObj)->m_pNative = function;
    return true;
}

// Writes a value into an object's cell with the context stack around it; a
// cell that was unset gets the property flags 7, else keeps its flags.
void WriteOwnedCell(ZoObjectBase* owner, RValue* cell, const RValue* value, uint32_t arrayIndex) {
    // State and flags are taken before the write, since the write may change both. A cell that was
    // unset ends with flags 7; one that was set with flags 3 ends with 3 again.
    const bool wasUnset = cell->Kind() == VALUE_UNSET;
    const uint32_t oldFlags = cell->flags;
    ContextStack_Push(owner);
    WriteCell(cell, value, arrayIndex);
    ContextStack_Pop();
    cell->flags = wasUnset ? 7u : oldFlags;
}

}  // namespace variable_cells

namespace variable_access_detail {
using namespace variable_cells;
}  // namespace variable_access_detail

// Looks only in the global-variables object and does not call accessors. Without that object, or
// for an id below the user range, it answers false and leaves out alone.
bool Variable_GetGlobal(int32_t id, uint32_t arrayIndex, RValue* out) {
    using namespace variable_access_detail;
    if (!HasSlots(g_pGlobalVariables)) return false;
    RValue* cell = UserCell(g_pGlobalVariables, id);
    if (cell == nullptr) return false;
    bool result = ReadCell(out, cell, arrayIndex);
    if (out->Kind() == VALUE_UNSET && FunctionFallback(id, out)) return true;
    return result;
}

void Variable_SetGlobal(int32_t id, uint32_t arrayIndex, RValue* value) {
    using namespace variable_access_detail;
    if (!HasSlots(g_pGlobalVariables)) return;
    RValue* cell = UserCell(g_pGlobalVariables, id);
    if (cell != nullptr) WriteOwnedCell(g_pGlobalVariables, cell, value, arrayIndex);
}

// The nearest scope with a set value hides the same id further along the chain. An array element
// that reads as unset does not stop the walk.
bool Variable_GetScoped(int32_t id, uint32_t arrayIndex, RValue* out) {
    using namespace variable_access_detail;
    RValue_Release(out);
    *out = MakeUnset();
    if (id < USER_VARIABLE_BASE) return false;
    int32_t guard = 0;
    // The guard ends the walk after 100000 objects, so a chain that links back to itself cannot
    // loop forever.
    for (ZoObjectBase* o = g_pScopeHead; o != nullptr && guard < 100000; o = o->m_pNextScope, ++guard) {
        if (!HasSlots(o)) continue;
        ReadCell(out, UserCell(o, id), arrayIndex);
        if (out->Kind() == VALUE_UNSET) continue;
        RValue found = *out;
        // A plain value is returned as read. An accessor that yields unset goes to the built-in
        // functions, and scopes further along are not tried.
        if (CallAccessorGet(o, &found, out) && out->Kind() == VALUE_UNSET) return FunctionFallback(id, out);
        return true;
    }
    return FunctionFallback(id, out);
}

// Assigns where the variable already exists, else creates it in the head scope. If only the second
// object of the chain has the cell set, that one is written; if none has, the head gets it.
void Variable_SetScoped(int32_t id, uint32_t arrayIndex, RValue* value) {
    using namespace variable_access_detail;
    if (id < USER_VARIABLE_BASE) return;
    ZoObjectBase* owner = nullptr;
    RValue* cell = nullptr;
    int32_t guard = 0;
    for (ZoObjectBase* o = g_pScopeHead; o != nullptr && guard < 100000; o = o->m_pNextScope, ++guard) {
        if (!HasSlots(o)) continue;
        RValue* c = UserCell(o, id);
        // Tests the whole cell, not the element at arrayIndex, so writing a new element still goes
        // to the scope that holds the variable.
        if (c->Kind() != VALUE_UNSET) {
            owner = o;
            cell = c;
            break;
        }
    }
    if (cell == nullptr) {
        if (!HasSlots(g_pScopeHead)) return;
        owner = g_pScopeHead;
        cell = UserCell(owner, id);
    }
    if (CallAccessorSet(owner, cell, value)) return;
    WriteOwnedCell(owner, cell, value, arrayIndex);
}

// Answers false only when the first set match is not configurable. An id that is not found, or is
// below the user range, counts as deleted.
bool Variable_DeleteScoped(int32_t id, uint32_t arrayIndex) {
    using namespace variable_access_detail;
    if (id < USER_VARIABLE_BASE) return true;
    int32_t guard = 0;
    for (ZoObjectBase* o = g_pScopeHead; o != nullptr && guard < 100000; o = o->m_pNextScope, ++guard) {
        if (!HasSlots(o)) continue;
        RValue* cell = UserCell(o, id);
        RValue current = RValue_MakeUndefined();
        ReadCell(&current, cell, arrayIndex);
        const bool unset = current.Kind() == VALUE_UNSET;
        const uint32_t flags = current.flags;
        // Kind and flags were copied out above because the value is released here, before they are
        // used.
        RValue_Release(&current);
        if (unset) continue;
        if ((flags & PROPERTY_FLAG_CONFIGURABLE) == 0) return false;
        RValue gone = MakeUnset();
        ContextStack_Push(o);
        // Calls WriteCell directly, since WriteOwnedCell would put the old property flags back on
        // the emptied cell.
        WriteCell(cell, &gone, arrayIndex);
        ContextStack_Pop();
        return true;
    }
    return true;
}

void Variable_CreateGlobalObject(int32_t globalNameCount, int32_t instanceNameCount) {
    int32_t count = globalNameCount > instanceNameCount ? globalNameCount : instanceNameCount;
    // A negative count would turn into a huge unsigned slot count in the cast below.
    if (count < 0) count = 0;
    g_pGlobalVariables = AllocateObject(static_cast<uint32_t>(count), VALUE_UNSET, true);
    g_pGlobalVariables->m_pNextScope = nullptr;
    g_pScopeHead = g_pGlobalVariables;
}

void Variable_InitGlobalFlags() {
    // Freeing first lets the function run again without leaking the previous array.
    MemFree(g_VariableGlobalFlags.m_pData);
    g_VariableGlobalFlags.m_pData = static_cast<uint8_t*>(MemAllocClear(10000));
    g_VariableGlobalFlags.m_length = 10000;
}

void Variable_MarkGlobal(int32_t id) {
    if (id < USER_VARIABLE_BASE) return;
    const int32_t slot = id - USER_VARIABLE_BASE;
    GlobalFlags& f = g_VariableGlobalFlags;
    // With length 10000, slot 12500 grows the array to 13000. The sum is done in 64 bits so that
    // it cannot overflow for a very large slot.
    if (slot >= f.m_length) {
        // Grow in steps of 1000 until the slot is covered.
        int64_t length = f.m_length;
        while (length <= slot) length += 1000;
        f.m_pData = static_cast<uint8_t*>(MemReAlloc(f.m_pData, static_cast<uint64_t>(length)));
        // Clears just the added bytes, so earlier marks survive. m_length must still hold the old
        // length here.
        std::memset(f.m_pData + f.m_length, 0, static_cast<size_t>(length - f.m_length));
        f.m_length = static_cast<int32_t>(length);
    }
    f.m_pData[slot] = 1;
}

bool Variable_IsGlobal(int32_t id) {
    if (id < USER_VARIABLE_BASE) return false;
    const int32_t slot = id - USER_VARIABLE_BASE;
    // Slots past the end count as not declared. After Variable_FreeGlobalFlags the length is 0, so
    // the null array is never read.
    return slot < g_VariableGlobalFlags.m_length && g_VariableGlobalFlags.m_pData[slot] != 0;
}

void Variable_FreeGlobalFlags() {
    MemFree(g_VariableGlobalFlags.m_pData);
    g_VariableGlobalFlags.m_pData = nullptr;
    g_VariableGlobalFlags.m_length = 0;
}

// The stream holds the slot count, one value per slot, the flag count, then each flag as a 32-bit
// number. Variable_ReadGlobals must read in this same order.
void Variable_SaveGlobals(IValueBuffer* buffer) {
    const int32_t n = Variable_GlobalNameCount();
    int32_t bytes = n;
    buffer->WriteItem(BUFFER_S32, &bytes, 4);
    for (int32_t slot = 0; slot < n; ++slot) {
        RValue undefined = RValue_MakeUndefined();
        // Without a global object each slot is written as undefined, which keeps the number of
        // values equal to the count already written.
        const RValue* v = g_pGlobalVariables != nullptr ? g_pGlobalVariables->SlotCell(slot) : &undefined;
        RValue_Serialise(v, buffer);
    }
    const GlobalFlags& f = g_VariableGlobalFlags;
    buffer->WriteItem(BUFFER_S32, &f.m_length, 4);
    for (int32_t i = 0; i < f.m_length; ++i) {
        int32_t flag = f.m_pData[i] != 0 ? 1 : 0;
        buffer->WriteItem(BUFFER_S32, &flag, 4);
    }
}

// Leaves the staging empty, so calling it again, as the destructor does, frees nothing twice.
void StagedGlobals::Clear() {
    for (RValue& v : values) RValue_Release(&v);
    values.clear();
    MemFree(flags);
    flags = nullptr;
    length = 0;
}

bool Variable_ReadGlobals(IValueBuffer* buffer, StagedGlobals& out) {
    out.Clear();
    const int32_t n = Variable_GlobalNameCount();
    int32_t stored = 0;
    if (!buffer->ReadItem(BUFFER_S32, &stored, 4)) return false;
    // A save of another set of globals cannot be read in step with this
    // game: the load fails before anything changes.
    if (stored != n) {
        VM_Error("Save game format has changed");
        return false;
    }
    // Every element starts as a valid undefined value, so Clear can release the whole vector when
    // reading stops halfway.
    out.values.assign(static_cast<size_t>(n > 0 ? n : 0), RValue_MakeUndefined());
    for (RValue& v : out.values) {
        if (!RValue_Deserialise(&v, buffer)) {
            out.Clear();
            return false;
        }
    }
    int32_t length = 0;
    // The count is checked before memory is requested: each flag takes 4 bytes, so 400 remaining
    // bytes allow at most 100 flags.
    if (!buffer->ReadItem(BUFFER_S32, &length, 4) || length < 0 ||
        static_cast<uint64_t>(length) > buffer->Remaining() / 4) {
        out.Clear();
        return false;
    }
    if (length > 0) {
        out.flags = static_cast<uint8_t*>(MemAllocClear(static_cast<uint64_t>(length)));
        if (out.flags == nullptr) {
            out.Clear();
            return false;
        }
        out.length = length;
        for (int32_t i = 0; i < length; ++i) {
            int32_t flag = 0;
            if (!buffer->ReadItem(BUFFER_S32, &flag, 4)) {
                out.Clear();
                return false;
            }
            out.flags[i] = flag > 0 ? 1 : 0;
        }
    }
    return true;
}

// Moves the staged values and flags into the live state without copying their contents. It has no
// failure path, so all checks belong in Variable_ReadGlobals.
void Variable_CommitGlobals(StagedGlobals& staged) {
    const auto n = static_cast<int32_t>(staged.values.size());
    for (int32_t slot = 0; slot < n; ++slot) {
        RValue& v = staged.values[static_cast<size_t>(slot)];
        if (g_pGlobalVariables == nullptr) {
            RValue_Release(&v);
            continue;
        }
        RValue* cell = g_pGlobalVariables->SlotCell(slot);
        // The old value is released before the staged one is copied over it bit by bit; from then
        // on the cell owns the contents.
        RValue_Release(cell);
        *cell = v;
        // The cell now owns any array it was given.
        if (cell->Kind() == VALUE_ARRAY && cell->pRefArray != nullptr && cell->pRefArray->m_owner == &v)
            cell->pRefArray->m_owner = cell;
    }
    // Clears the vector without releasing its elements, because the cells now own them.
    staged.values.clear();
    if (staged.length == 0) {
        Variable_FreeGlobalFlags();
        staged.Clear();
        return;
    }
    GlobalFlags& f = g_VariableGlobalFlags;
    MemFree(f.m_pData);
    f.m_pData = staged.flags;
    f.m_length = staged.length;
    // The live flags took over this memory, so the pointer is dropped here to keep the staging's
    // destructor from freeing it.
    staged.flags = nullptr;
    staged.length = 0;
}

bool Variable_LoadGlobals(IValueBuffer* buffer) {
    // On failure nothing live has changed, and the destructor releases whatever was staged.
    StagedGlobals staged;
    if (!Variable_ReadGlobals(buffer, staged)) return false;
    Variable_CommitGlobals(staged);
    return true;
}
