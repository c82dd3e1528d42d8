// Pushes of constants and variables, and dropping entries.
#include <cstring>

#include "script/value/script_object.h"
#include "script/vm/builtin_variables.h"
#include "script/value/ref_array.h"
#include "script/vm/runtime_error.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"
#include "script/vm/vm_debug.h"
#include "script/vm/vm_host.h"
#include "script/vm/vm_ops.h"
#include "script/vm/vm_variables.h"
#include "script/vm/context_stack.h"

namespace vm_stack_ops_detail {

// Keeps a null context on the context stack for as long as DoPush runs. The destructor pops it on
// each return path, so a new return there cannot leave the stack unbalanced.
struct ContextGuard {
    ContextGuard() { ContextStack_Push(nullptr); }
    ~ContextGuard() { ContextStack_Pop(); }
};

// The entry takes over whatever reference the value holds; the caller must not release it
// afterwards.
uint8_t* PushValue(uint8_t* sp, const RValue& v) {
    sp -= 16;
    VM_Store(sp, v);
    return sp;
}

}  // namespace vm_stack_ops_detail

VM_HANDLER(DoPush) {
    using namespace vm_stack_ops_detail;
    ContextGuard context;
    switch (VM_Type1(word)) {
        case VM_T_DOUBLE:
        case VM_T_INT64:
            sp -= 8;
            std::memcpy(sp, operand, 8);
            return sp;
        case VM_T_FLOAT:
        case VM_T_INT32:
        case VM_T_BOOL:
            sp -= 4;
            std::memcpy(sp, operand, 4);
            return sp;
        case VM_T_STRING: {
            const char* text = g_VMHost.stringAt(VM_Load<int32_t>(operand));
            sp -= 8;
            // A missing text still pushes a full 8-byte entry, holding a null reference, so the
            // stack depth does not depend on the lookup.
            VM_Store(sp, text != nullptr ? RefString::Create(text) : static_cast<RefString*>(nullptr));
            return sp;
        }
        case 7: {
            // An index outside 0 to g_VMExpressionStringCount - 1, or an absent table, ends up as
            // a null string entry.
            const int32_t i = VM_Load<int32_t>(operand);
            const char* text = (g_VMExpressionStrings != nullptr && i >= 0 && i < g_VMExpressionStringCount)
                                   ? g_VMExpressionStrings[i]
                                   : nullptr;
            sp -= 8;
            VM_Store(sp, text != nullptr ? RefString::Create(text) : static_cast<RefString*>(nullptr));
            return sp;
        }
        case VM_T_NONE:
            sp -= 4;
            VM_Store(sp, VM_Immediate(word));
            return sp;
        case VM_T_VARIABLE: {
            VMVariableRef ref;
            // The decoder moves its own copy of sp, so a failed decode leaves the stack as it was.
            if (!VM_DecodeVariableRef(word, operand, sp, frame, ref)) return sp;
            sp = ref.rest;
            RValue value = VM_MakeUnset();
            // Scope -9 has the container on the stack, 16 bytes; scope -10 has a container and a
            // key, 32 bytes. VM_PushMember loads them without a check of its own, so the check has
            // to come first.
            if (ref.scope == -9 || ref.scope == -10) {
                if (!VM_CanPop(frame, sp, ref.scope == -9 ? 16 : 32)) return sp;
                return VM_PushMember(ref, sp, frame);
            }
            const bool found = VM_ReadVariable(ref, frame, &value);
            // Has to follow the read directly, since it tells the causes of a failure apart by the
            // global flags that VM_ReadVariable leaves.
            VM_CheckRead(ref, frame, found, value);
            return PushValue(sp, value);
        }
        default: return sp;
    }
}

VM_HANDLER(DoPushLocal) {
    (void)word;
    const int32_t id = VM_Load<int32_t>(operand) & 0x0FFFFFFF;
    ZoObjectBase* locals = frame->m_pLocals;
    if (locals != nullptr) {
        // Variable ids start at 100000, so id 100003 is slot 3.
        const RValue* cell = locals->SlotCell(id - 100000);
        if (cell->kind != VALUE_UNSET) {
            sp -= 16;
            VM_StoreValueCopy(sp, cell);
            return sp;
        }
    }
    // The unset value is still pushed after the error, so later instructions find an entry of the
    // expected size.
    RValue v = VM_MakeUnset();
    {
        const char* name = Variable_GetName(frame->m_pName, -7, id);
        VM_Error("local variable %s(%d, %d) not set before reading it.", name != nullptr ? name : "<unknown>", id,
                 static_cast<int32_t>(VM_NO_INDEX));
    }
    return vm_stack_ops_detail::PushValue(sp, v);
}

VM_HANDLER(DoPushGlobal) {
    (void)word;
    (void)frame;
    const int32_t id = VM_Load<int32_t>(operand) & 0x0FFFFFFF;
    RValue v = VM_MakeUnset();
    // The copy holds its own reference, which then moves to the stack with the final push.
    if (g_pGlobalVariables != nullptr)
        VM_StoreValueCopy(reinterpret_cast<uint8_t*>(&v), g_pGlobalVariables->SlotCell(id - 100000));
    if (v.kind == VALUE_UNSET) {
        const char* name = Variable_GetName(frame->m_pName, -5, id);
        VM_Error("global variable name '%s' index (%d) not set before reading it.", name != nullptr ? name : "<unknown>", id);
    }
    return vm_stack_ops_detail::PushValue(sp, v);
}

VM_HANDLER(DoPushBuiltin) {
    (void)word;
    const int32_t id = VM_Load<int32_t>(operand) & 0x0FFFFFFF;
    // This 0.0 is what gets pushed when the row has no getter, when an instance row is read
    // without a self, or when the index is out of range.
    RValue v = RValue_MakeReal(0.0);
    if (id < g_VariableTable.count) {
        const BuiltinVariable& row = g_VariableTable.rows[id];
        // Instance rows read the running self: a getter never sees a missing instance.
        const bool instanceRow = id < g_VariableTable.globalStart;
        if (row.getter != nullptr && (!instanceRow || frame->m_pSelf != nullptr))
            row.getter(frame->m_pSelf, VM_NO_INDEX, &v);
    } else {
        VM_Error("DoPushBuiltin :: variable index is out of range %d max is %d", id, g_VariableTable.count);
    }
    return vm_stack_ops_detail::PushValue(sp, v);
}

VM_HANDLER(DoPushI) {
    (void)operand;
    (void)frame;
    sp -= 4;
    VM_Store(sp, VM_Immediate(word));
    return sp;
}

VM_HANDLER(DoPopNull) {
    (void)operand;
    const uint32_t t = VM_Type1(word);
    const int32_t width = VM_EntrySize(t);
    // A type without a stack size has nothing to drop.
    if (width == 0) return sp;
    if (!VM_CanPop(frame, sp, width)) return sp;
    if (t == VM_T_VARIABLE && VM_Load<RValue>(sp).kind == VALUE_UNSET) {
        g_VMObjectHooks.throwReferenceError("DoPopNull : Could not find variable");
        // With an exception pending the entry is dropped without a release, as an unset value
        // holds no reference.
        if (g_VMException.m_pending) return sp + 16;
    }
    VM_ReleaseEntry(t, sp);
    return sp + width;
}

// Stores a variable entry straight into a slot of the frame's locals. Without locals, or with an
// id below 100000, the value is dropped unstored, but the entry is popped all the same.
uint8_t* VM_DoPopLocal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExec* frame) {
    VMVariableRef ref;
    if (!VM_DecodeVariableRef(word, operand, sp, frame, ref)) return sp;
    sp = ref.rest;
    if (!VM_CanPop(frame, sp, 16)) return sp;
    RValue value = VM_Load<RValue>(sp);
    ZoObjectBase* locals = frame->m_pLocals;
    if (locals != nullptr && locals->m_numSlots > 0 && ref.id >= 100000) {
        ContextStack_Push(locals);
        RefArray_AssignValue(locals->SlotCell(ref.id - 100000), &value, static_cast<int32_t>(ref.index));
        ContextStack_Pop();
    }
    // The assignment comes first, while the popped value is still held; the released record is
    // then written back over the old entry.
    RValue_Release(&value);
    VM_Store(sp, value);
    return sp + 16;
}

VM_HANDLER(DoPop) {
    const uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
    if (t1 == VM_T_NONE) {
        // Swap form: the top entry of type 2 moves d bytes down, then the top moves a bytes.
        const int64_t w = VM_EntrySize(t2);
        // Both distances are signed bytes counted in 4-byte units. For a 16-byte type and a low
        // byte of 4, d is 16 and the two top entries change places.
        const int64_t d = static_cast<int8_t>(word & 0xFF) * 4ll;
        const int64_t a = static_cast<int8_t>((word >> 8) & 0xFF) * 4ll;
        if (w == 0 || d < w || !VM_CanPop(frame, sp, d + w > 2 * d ? d + w : 2 * d)) return sp;
        uint8_t saved[16];
        // The top entry is saved first because the move below overwrites it.
        std::memcpy(saved, sp, static_cast<size_t>(w));
        std::memmove(sp + d - w, sp + d, static_cast<size_t>(d));
        std::memcpy(sp + d, saved, static_cast<size_t>(w));
        if (a > 0 && !VM_CanPop(frame, sp, a)) return sp;
        // A negative distance grows the stack downwards, so it is limited by the headroom instead
        // of by what can be popped.
        if (a < 0 && -a > VM_STACK_HEADROOM) {
            VM_ErrorInFrame(frame, "Pop :: Execution Error - Instruction malformed");
            return sp;
        }
        return sp + a;
    }
    // The first type selects the operand order in VM_PopVariable, which knows just these two
    // forms.
    if (t1 != VM_T_INT32 && t1 != VM_T_VARIABLE) {
        VM_Error("Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    return VM_PopVariable(word, sp, operand, frame);
}
