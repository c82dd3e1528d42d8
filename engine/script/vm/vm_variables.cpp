// Reading and writing variables through the interpreter's scopes: instance
// targets, globals, locals, the scope chain, arguments and the members and
// elements of script objects and arrays on the stack.
#include "script/vm/vm_variables.h"

#include <cstring>

#include "script/value/script_object.h"
#include "script/value/ref_array.h"
#include "script/vm/runtime_error.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"
#include "script/vm/vm_host.h"
#include "script/vm/vm_ops.h"
#include "script/vm/context_stack.h"

namespace vm_variables_detail {

// The fallback text keeps a null pointer out of the %s of the messages.
const char* NameOf(const VMVariableRef& ref, VMExec* frame) {
    const char* name = Variable_GetName(frame->m_pName, ref.scope, ref.id);
    return name != nullptr ? name : "<unknown>";
}

// The target name of a scope for messages (self's object for -1).
const char* TargetName(int32_t scope, VMExec* frame) {
    if (scope == -1 && frame->m_pSelf != nullptr) return g_VMHost.targetName(g_VMHost.objectIndexOf(frame->m_pSelf));
    return g_VMHost.targetName(scope);
}

// Gives the number that goes with TargetName in a message: for -1 the object index of self, for
// other scopes the scope itself.
int32_t ScopeForMessage(int32_t scope, VMExec* frame) {
    return (scope == -1 && frame->m_pSelf != nullptr) ? g_VMHost.objectIndexOf(frame->m_pSelf) : scope;
}

bool ReadCell(ZoObjectBase* object, int32_t slot, uint32_t index, RValue* out) {
    // Ids below 100000 give a negative slot, which is refused here before any cell is looked up.
    if (object == nullptr || object->m_numSlots <= 0 || slot < 0) return false;
    return RefArray_GetValue(out, object->SlotCell(slot), static_cast<int32_t>(index));
}

// The object `levels` scope links out from the locals, holding the argument
// object in slot 0 whose slot 1 holds the arguments; null when absent.
ZoObjectBase* ArgumentsAt(VMExec* frame, int32_t levels) {
    ZoObjectBase* o = frame->m_pLocals;
    // Zero levels is the locals object itself; a chain shorter than asked for ends in null.
    for (int32_t k = 0; k < levels && o != nullptr; ++k) o = o->m_pNextScope;
    if (o == nullptr || o->m_numSlots <= 0) return nullptr;
    RValue* slot0 = o->SlotCell(0);
    if (slot0->Kind() != VALUE_OBJECT || slot0->pObj == nullptr) return nullptr;
    RValue* slot1 = slot0->pObj->SlotCell(1);
    if (slot1->Kind() != VALUE_OBJECT || slot1->pObj == nullptr) return nullptr;
    return slot1->pObj;
}

// The first object along the scope links from the locals whose cell is set.
RValue* LocalsChainCell(VMExec* frame, int32_t slot) {
    for (ZoObjectBase* o = frame->m_pLocals; o != nullptr; o = o->m_pNextScope) {
        // An object with too few slots is passed over without ending the search, since an object
        // further out may have the slot.
        if (slot < 0 || o->m_numSlots <= slot) continue;
        RValue* cell = o->SlotCell(slot);
        // An unset cell does not hide a set one further out; a cell holding undefined does.
        if (cell->kind != VALUE_UNSET) return cell;
    }
    return nullptr;
}

// The pointer is borrowed from the value: no reference is taken, so the value must outlive its
// use.
ZoObjectBase* ObjectOf(const RValue& v) {
    if (v.Kind() == VALUE_OBJECT || v.Kind() == VALUE_PTR) return static_cast<ZoObjectBase*>(v.ptr);
    return nullptr;
}

// A property by slot along the prototype chain, without making cells.
void ReadMember(ZoObjectBase* object, int32_t slot, uint32_t index, RValue* out) {
    // The result must come in unset, since the loop runs only while it is. A cell found unset does
    // not end the search, which goes on to the prototype.
    for (ZoObjectBase* o = object; o != nullptr && out->kind == VALUE_UNSET; o = o->m_pPrototype) {
        if (o->m_slotMap == nullptr || slot < 0) continue;
        RValue* cell = o->m_slotMap->Find(static_cast<uint32_t>(slot));
        if (cell != nullptr) RefArray_GetValue(out, cell, static_cast<int32_t>(index));
    }
}

// Kinds that the object library reads through a wrapper object.
bool IsPrimitive(const RValue& v) {
    switch (v.Kind()) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_BOOL: return true;
        default: return false;
    }
}

// The by-name counterpart of ReadMember, under the same rule that the result comes in unset. It
// reads the whole value, without an array index.
void ReadNamed(ZoObjectBase* object, const char* name, RValue* out) {
    for (ZoObjectBase* o = object; o != nullptr && out->kind == VALUE_UNSET; o = o->m_pPrototype) {
        RValue* cell = o->FindSlotByName(name);
        if (cell != nullptr) RefArray_GetValue(out, cell, static_cast<int32_t>(VM_NO_INDEX));
    }
}

void Throw(VMExec* frame, bool reference, const char* message) {
    if (reference) g_VMObjectHooks.throwReferenceError(message);
    else g_VMObjectHooks.throwTypeError(message);
    // If the hook leaves no exception pending, the frame is marked as aborted instead, so the
    // failure is recorded in one place or the other.
    if (!g_VMException.m_pending) frame->m_aborted = true;
}

void ThrowUnresolved(const VMVariableRef& ref, VMExec* frame, bool reference, bool brackets) {
    char text[512];
    // The brackets only change how the reference is printed, a[b] or a.b; a message longer than
    // the buffer is cut off.
    std::snprintf(text, sizeof text, brackets ? "Variable %s[%s](%d, %d) cannot be resolved." : "Variable %s.%s(%d, %d) cannot be resolved.",
                  g_VMHost.targetName(ref.scope), NameOf(ref, frame), ref.id, static_cast<int32_t>(ref.index));
    Throw(frame, reference, text);
}

// Pushes the answer of a delete as a full variable entry. Callers must assign the returned pointer
// to sp, or the answer is lost.
uint8_t* PushBool(uint8_t* sp, bool b) {
    sp -= 16;
    VM_Store(sp, RValue_MakeBool(b));
    return sp;
}

void ReportStoreFailure(const VMVariableRef& ref, VMExec* frame) {
    // The failure record is set only by an indexed access that went out of range, so it decides
    // between the range message and the general one.
    const ArrayAccessFailure& f = g_ArrayAccessFailure;
    if (f.m_failed) {
        VM_Error("Pop :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)", f.m_row, f.m_column,
                 f.m_rowCount, f.m_rowLength, ref.scope, NameOf(ref, frame), ref.id, static_cast<int32_t>(ref.index));
    } else {
        VM_Error("Pop :: Execution Error - Variable set failed %s - read only variable?", NameOf(ref, frame));
    }
}

}  // namespace vm_variables_detail

// Turns an instruction word and its operand into scope, id and index, taking from the stack what
// the operand leaves out. For operand 0xA00186A5 the id is 0x186A5, or 100005, and nothing is
// popped, as bits 31 and 29 are both set. On false the caller must go on with its own sp, since
// ref.rest is not filled in.
bool VM_DecodeVariableRef(uint32_t word, const uint8_t* operand, uint8_t* sp, VMExec* frame, VMVariableRef& ref) {
    ref.scope = VM_Immediate(word);
    ref.id = -1;
    // Without an operand the id stays -1 and no index is given.
    ref.index = VM_NO_INDEX;
    if ((word & VM_WORD_HAS_OPERAND) != 0) {
        const uint32_t op = VM_Load<uint32_t>(operand);
        ref.id = static_cast<int32_t>(op & 0x0FFFFFFF);
        ref.clearConfigurable = (op & 0x10000000) != 0;
        // A clear bit 31 means that the index lies on top of the stack. It has to be popped before
        // the scope, which lies beneath it.
        if ((op & 0x80000000u) == 0) {
            if (!VM_CanPop(frame, sp, 4)) return false;
            ref.index = static_cast<uint32_t>(VM_Load<int32_t>(sp));
            sp += 4;
        }
        // A clear bit 29 means that the scope comes from the stack and replaces the one in the
        // word.
        if ((op & 0x20000000) == 0) {
            if (!VM_CanPop(frame, sp, 4)) return false;
            ref.scope = VM_Load<int32_t>(sp);
            ref.scopeFromStack = true;
            sp += 4;
        }
        // Applied last, so it shifts a scope from the word and one from the stack alike: 5 becomes
        // 100005.
        if ((op & 0x40000000) != 0) ref.scope += 100000;
    }
    // Member and element scopes read containers from the stack, which the
    // check of the code can only follow when the scope is in the word.
    if (ref.scopeFromStack && (ref.scope == -9 || ref.scope == -10)) {
        VM_ErrorInFrame(frame, "Variable scope %d must be given in the instruction", ref.scope);
        return false;
    }
    // Points past the popped index and scope; for scopes -9 and -10 the container starts here.
    ref.rest = sp;
    return true;
}

// Picks the storage by scope and answers whether the read succeeded. The value should come in
// unset, because some paths leave it untouched. Scopes -9 and -10 have to be handled beforehand,
// as DoPush does, since their containers lie on the stack.
bool VM_ReadVariable(const VMVariableRef& ref, VMExec* frame, RValue* value) {
    using namespace vm_variables_detail;
    // Both flags are cleared first, so that VM_CheckRead sees only what this read has left in
    // them.
    g_ArrayAccessFailure.m_failed = false;
    Variable_NotFound = 0;
    const int32_t slot = ref.id - 100000;
    switch (ref.scope) {
        case -1: return frame->m_pSelf != nullptr && g_VMHost.getVariable(frame->m_pSelf, ref.id, ref.index, value);
        case -2: return frame->m_pOther != nullptr && g_VMHost.getVariable(frame->m_pOther, ref.id, ref.index, value);
        case -4: Variable_NotFound = 1; return false;
        case -5: return Variable_GetGlobal(ref.id, ref.index, value);
        case -6:
            // Scope -6 prefers a global: self is asked only when the id is not a known global.
            if (Variable_IsGlobal(ref.id)) return Variable_GetGlobal(ref.id, ref.index, value);
            return frame->m_pSelf != nullptr && g_VMHost.getVariable(frame->m_pSelf, ref.id, ref.index, value);
        case -7: return ReadCell(frame->m_pLocals, slot, ref.index, value);
        case -8:
            // Scope -8 tries the locals first and falls back to self when that read fails.
            if (slot >= 0 && ReadCell(frame->m_pLocals, slot, ref.index, value)) return true;
            return frame->m_pSelf != nullptr && g_VMHost.getVariable(frame->m_pSelf, ref.id, ref.index, value);
        case -11: return Variable_GetScoped(ref.id, ref.index, value);
        case -12: {
            // The cell found belongs to the nearest scope where the variable is set; with none set
            // the read fails.
            RValue* cell = LocalsChainCell(frame, slot);
            if (cell == nullptr) return false;
            return RefArray_GetValue(value, cell, static_cast<int32_t>(ref.index));
        }
        case -13: {
            // The low byte of the id is the argument and the next byte is the number of scopes
            // outwards: id 0x0102 is argument 2, one level out.
            const int32_t a = ref.id & 0xFF, levels = (ref.id >> 8) & 0xFF;
            if (levels == 0) {
                if (a >= frame->m_argCount) return false;
                // A copy with its own reference, because the argument stays in the frame.
                VM_StoreValueCopy(reinterpret_cast<uint8_t*>(value), frame->m_pArgs + a);
                return true;
            }
            ZoObjectBase* args = ArgumentsAt(frame, levels);
            if (args == nullptr) return false;
            copy_value(value, args->SlotCell(a));
            return true;
        }
        // Succeeds with the value still unset; VM_CheckRead exempts this scope from its unset
        // report.
        case -14: return true;
        default: {
            // What remains is handed to the host, which finds the instances that the scope number
            // stands for.
            const bool found = g_VMHost.getOnTarget(ref.scope, ref.id, ref.index, value);
            if (!found && !g_ArrayAccessFailure.m_failed && Variable_NotFound)
                VM_Error("Unable to find any instance for object index '%d' name '%s'", ref.scope,
                         g_VMHost.targetName(ref.scope));
            return found;
        }
    }
}

// Turns the outcome of VM_ReadVariable into a message. It changes neither the value nor the stack,
// so DoPush still pushes the value afterwards.
void VM_CheckRead(const VMVariableRef& ref, VMExec* frame, bool found, const RValue& value) {
    using namespace vm_variables_detail;
    // Reading an unset variable is reported only while the object library is off.
    if (found && value.kind == VALUE_UNSET && !ScriptObjectModelEnabled && ref.scope != -14) {
        VM_Error("Variable %s.%s(%d, %d) not set before reading it.", TargetName(ref.scope, frame), NameOf(ref, frame),
                 ref.id, static_cast<int32_t>(ref.index));
    }
    if (found) return;
    // The most specific cause comes first: an index out of range, then a missing instance, then
    // the general failure.
    const ArrayAccessFailure& f = g_ArrayAccessFailure;
    if (f.m_failed) {
        VM_Error("Push :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)", f.m_row, f.m_column,
                 f.m_rowCount, f.m_rowLength, ref.scope, NameOf(ref, frame), ref.id, static_cast<int32_t>(ref.index));
    } else if (Variable_NotFound) {
        VM_Error("Unable to find any instance for object index '%d' name '%s'", ScopeForMessage(ref.scope, frame),
                 TargetName(ref.scope, frame));
    } else {
        VM_Error("Push :: Execution Error - Variable Get %d.%s(%d, %d)", ScopeForMessage(ref.scope, frame),
                 NameOf(ref, frame), ref.id, static_cast<int32_t>(ref.index));
    }
}

// Reads a member (scope -9) or an element (scope -10) of the container on the stack and puts the
// result in its place. The container is at sp and an element's key is 16 bytes further. Both must
// have been checked with VM_CanPop, and their references are released here.
uint8_t* VM_PushMember(const VMVariableRef& ref, uint8_t* sp, VMExec* frame) {
    using namespace vm_variables_detail;
    RValue container = VM_Load<RValue>(sp);
    RValue result = VM_MakeUnset();
    // While the object library is on, a number, string or bool is read
    // through its wrapper object ("ab".length).
    RValue wrapper = RValue_MakeUndefined();
    ZoObjectBase* object = ObjectOf(container);
    bool unconvertible = false;
    // Objects skip this, so the hook runs only for plain values, and only with the object library
    // on.
    if (object == nullptr && IsPrimitive(container) && ScriptObjectModelEnabled) {
        if (g_VMObjectHooks.toObject(&wrapper, &container) == VM_CONVERT_OK) object = ObjectOf(wrapper);
        unconvertible = object == nullptr;
    }
    uint8_t* out;
    if (ref.scope == -10) {
        RValue key = VM_Load<RValue>(sp + 16);
        // Container and key shrink to one entry: the result takes the key's place, 16 bytes up.
        out = sp + 16;
        if (container.Kind() == VALUE_ARRAY) {
            RefArray_GetValue(&result, &container, Real_ToInt32(key.val));
        } else if (container.kind == VALUE_UNDEFINED || container.kind == VALUE_UNSET) {
            ThrowUnresolved(ref, frame, container.kind == VALUE_UNSET, false);
        } else if (object != nullptr) {
            // The library is asked first; when it is off or does not answer, the key is turned
            // into a string and looked up along the prototypes.
            if (!(ScriptObjectModelEnabled && g_VMObjectHooks.getElement(object, &key, &result))) {
                RValue name = RValue_MakeUndefined();
                if (g_VMObjectHooks.toString(&name, &key) == VM_CONVERT_OK && RValue_GetString(&name) != nullptr)
                    ReadNamed(object, RValue_GetString(&name), &result);
                RValue_Release(&name);
            }
        } else {
            Throw(frame, false, "unable to convert to object");
        }
        RValue_Release(&key);
    } else {
        // One entry is replaced by one entry, so the stack pointer does not move.
        out = sp;
        if (object != nullptr) {
            const int32_t slot = ref.id - 100000;
            RValue value = VM_MakeUnset();
            if (ScriptObjectModelEnabled && g_VMObjectHooks.getMember(object, slot, NameOf(ref, frame), &value)) {
                // The property's value, indexed as the slot read indexes a cell.
                if (ref.index == VM_NO_INDEX) {
                    // The value moves into the result with its reference and so must not be
                    // released here.
                    result = value;
                } else {
                    // The indexed element is read out before the value that contains it is
                    // released.
                    if (value.kind != VALUE_UNSET) RefArray_GetValue(&result, &value, static_cast<int32_t>(ref.index));
                    RValue_Release(&value);
                }
            } else {
                ReadMember(object, slot, ref.index, &result);
            }
        } else if (container.kind == VALUE_UNDEFINED || container.kind == VALUE_UNSET) {
            // When the host ignores bad references, nothing is thrown and the read gives
            // undefined.
            if (!g_VMHost.badRefsIgnored()) ThrowUnresolved(ref, frame, container.kind == VALUE_UNSET, false);
        } else if (unconvertible || (container.Kind() != VALUE_OBJECT && container.Kind() != VALUE_PTR)) {
            Throw(frame, false, "unable to convert to object");
        }
    }
    // Released only after the reads, since this may be the last reference to the object they
    // walked.
    RValue_Release(&container);
    // A missing member reads as undefined, so the pushed result is never unset, and DoPopNull does
    // not take it for a missing variable.
    if (result.kind == VALUE_UNSET) result = RValue_MakeUndefined();
    VM_Store(out, result);
    return out;
}

// Stores, deletes or declares a variable. The int32 form has the value on top, then index and
// scope, then the container; the variable form has the value last. Everything is popped before the
// scope is looked at, so each case below works with owned locals, and the three releases at the
// end cover them all. A delete may push its answer.
uint8_t* VM_PopVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExec* frame) {
    using namespace vm_variables_detail;
    const bool int32Form = VM_Type1(word) == VM_T_INT32;
    const uint32_t t2 = VM_Type2(word);
    RValue value = VM_MakeUnset();
    bool isDelete = false, isDeclare = false;
    // The int32 form has its value on top, above the reference.
    auto take = [&](uint8_t* at) -> int64_t {
        switch (t2) {
            case VM_T_DOUBLE: value = RValue_MakeReal(VM_Load<double>(at)); return 8;
            case VM_T_INT32: value = RValue_MakeReal(VM_Load<int32_t>(at)); return 4;
            case VM_T_INT64:
                // Only the variable form keeps an int64 as such; the int32 form turns it into a
                // real.
                value = int32Form ? RValue_MakeReal(static_cast<double>(VM_Load<int64_t>(at))) : RValue_MakeInt64(VM_Load<int64_t>(at));
                return 8;
            case VM_T_BOOL: value = RValue_MakeBool(VM_Load<int32_t>(at) != 0); return 4;
            case VM_T_VARIABLE: value = VM_Load<RValue>(at); return 16;
            case VM_T_STRING:
                value.pRefString = VM_Load<RefString*>(at);
                value.flags = 0;
                value.kind = VALUE_STRING;
                return 8;
            case 8:
                if (!int32Form) {
                    // Second type 8 marks a delete: there is no value, so no bytes are taken.
                    isDelete = true;
                    return 0;
                }
                break;
            case 9:
                if (!int32Form) {
                    // Second type 9 marks a declaration, which carries no value either.
                    isDeclare = true;
                    return 0;
                }
                break;
            default: break;
        }
        VM_Error("Pop :: Execution Engine");
        // The size is still answered, so the caller steps over an entry of a type that cannot be
        // stored; the value stays unset.
        return VM_EntrySize(t2);
    };
    if (int32Form) {
        const int64_t w = t2 == VM_T_VARIABLE ? 16 : VM_EntrySize(t2);
        // Checked before the read, and nothing has been taken yet, so a failure can return at
        // once.
        if (!VM_CanPop(frame, sp, w)) return sp;
        sp += take(sp);
    }
    VMVariableRef ref;
    if (!VM_DecodeVariableRef(word, operand, sp, frame, ref)) {
        // In the int32 form the value is already off the stack, so it has to be released before
        // leaving.
        RValue_Release(&value);
        return sp;
    }
    sp = ref.rest;
    // A cell without this flag refuses to be deleted, as the scope -12 case below shows.
    if (int32Form && ref.clearConfigurable) value.flags &= ~PROPERTY_FLAG_CONFIGURABLE;
    RValue container = RValue_MakeUndefined(), key = RValue_MakeUndefined();
    // Only these scopes have a container on the stack, beneath the index and scope already popped:
    // 16 bytes, or 32 with the key.
    if (ref.scope == -9 || ref.scope == -10) {
        const int64_t w = ref.scope == -9 ? 16 : 32;
        if (!VM_CanPop(frame, sp, w)) {
            // The container has not been loaded yet, so the value is all there is to release.
            RValue_Release(&value);
            return sp;
        }
        container = VM_Load<RValue>(sp);
        if (ref.scope == -10) key = VM_Load<RValue>(sp + 16);
        sp += w;
    }
    if (!int32Form) {
        // A delete or a declaration has no value entry to wait for.
        const int64_t w = (t2 == 8 || t2 == 9) ? 0 : t2 == VM_T_VARIABLE ? 16 : VM_EntrySize(t2);
        if (!VM_CanPop(frame, sp, w)) {
            // Container and key are already off the stack here, while the value has not been read.
            RValue_Release(&container);
            RValue_Release(&key);
            return sp;
        }
        sp += take(sp);
    }

    bool stored = true;
    // A failed store is reported only when the case also sets this, so skipped deletes and
    // declarations stay silent.
    bool report = false;
    const int32_t slot = ref.id - 100000;
    // Cleared so that an old index failure is not reported for this store.
    g_ArrayAccessFailure.m_failed = false;
    if (isDelete && (ref.scope == -9 || ref.scope == -10) && container.kind == VALUE_UNSET) {
        Throw(frame, true, "Cannot find variable to delete");
    } else if (!isDelete && !isDeclare && ScriptObjectModelEnabled && value.kind == VALUE_UNSET) {
        // While the object library is on, storing an unset value throws instead of making a
        // variable that later reads as missing.
        char text[300];
        std::snprintf(text, sizeof text, "Attempting to set variable %s to an invalid value", NameOf(ref, frame));
        Throw(frame, true, text);
    } else {
        switch (ref.scope) {
            case -1:
            case -2: {
                CInstance* target = ref.scope == -1 ? frame->m_pSelf : frame->m_pOther;
                // Deleting or declaring an instance variable does nothing, and no answer is
                // pushed.
                if (isDelete || isDeclare) break;
                stored = target != nullptr && g_VMHost.setVariable(target, ref.id, ref.index, &value);
                report = true;
                break;
            }
            case -5:
                if (!isDelete && !isDeclare) Variable_SetGlobal(ref.id, ref.index, &value);
                break;
            case -6:
            case -8:
                if (isDelete || isDeclare) break;
                // The same choice as in reading scope -6: a known global first, otherwise self,
                // and a missing self counts as a failed store.
                if (Variable_IsGlobal(ref.id)) Variable_SetGlobal(ref.id, ref.index, &value);
                else stored = frame->m_pSelf != nullptr && g_VMHost.setVariable(frame->m_pSelf, ref.id, ref.index, &value);
                report = true;
                break;
            case -7: {
                ZoObjectBase* locals = frame->m_pLocals;
                if (locals == nullptr) {
                    // A delete has to leave an answer on the stack even when there are no locals.
                    if (isDelete) sp = PushBool(sp, false);
                    break;
                }
                // The locals are the current context during the assignment. No path may leave the
                // case before the matching pop.
                ContextStack_Push(locals);
                if (locals->m_numSlots > 0 && slot >= 0) {
                    // A delete does not touch the local; it answers true only if the cell already
                    // holds undefined.
                    if (isDelete) sp = PushBool(sp, locals->SlotCell(slot)->kind == VALUE_UNDEFINED);
                    else if (!isDeclare) RefArray_AssignValue(locals->SlotCell(slot), &value, static_cast<int32_t>(ref.index));
                } else if (isDelete) {
                    sp = PushBool(sp, false);
                }
                ContextStack_Pop();
                break;
            }
            case -11:
                // The answer comes from the delete itself, so the push has to follow it.
                if (isDelete) sp = PushBool(sp, Variable_DeleteScoped(ref.id, ref.index));
                else if (!isDeclare) Variable_SetScoped(ref.id, ref.index, &value);
                break;
            case -12: {
                if (isDeclare) {
                    ZoObjectBase* locals = frame->m_pLocals;
                    // Slot 0 is left alone because ArgumentsAt finds the argument object there.
                    if (ref.id != 100000 && locals != nullptr && locals->m_numSlots > 0 && slot >= 0) {
                        RValue undefined = RValue_MakeUndefined();
                        ContextStack_Push(locals);
                        // Undefined instead of unset makes the declared variable visible to
                        // LocalsChainCell, which passes over unset cells and would find one of the
                        // same name further out.
                        RefArray_AssignValue(locals->SlotCell(slot), &undefined, static_cast<int32_t>(ref.index));
                        ContextStack_Pop();
                    }
                    break;
                }
                RValue* cell = LocalsChainCell(frame, slot);
                if (cell == nullptr) {
                    // An assignment here never creates a variable: without a set cell in the chain
                    // the store fails and is reported.
                    stored = false;
                    report = true;
                    if (isDelete) sp = PushBool(sp, false);
                } else if (isDelete) {
                    // Variables stored without the configurable flag stay as they are and answer
                    // false.
                    if ((cell->flags & PROPERTY_FLAG_CONFIGURABLE) == 0) {
                        sp = PushBool(sp, false);
                    } else {
                        RValue undefined = RValue_MakeUndefined();
                        // A deleted cell becomes undefined, not unset, so it still hides one of
                        // the same slot further out.
                        RefArray_AssignValue(cell, &undefined, static_cast<int32_t>(ref.index));
                        sp = PushBool(sp, true);
                    }
                } else {
                    RefArray_AssignValue(cell, &value, static_cast<int32_t>(ref.index));
                }
                break;
            }
            case -13: {
                // Packed as for reading: id 0x0102 is argument 2, one level out.
                const int32_t a = ref.id & 0xFF, levels = (ref.id >> 8) & 0xFF;
                if (isDelete) {
                    // Arguments cannot be deleted.
                    sp = PushBool(sp, false);
                    break;
                }
                if (isDeclare) break;
                if (levels == 0 && a < frame->m_argCount) {
                    auto* at = reinterpret_cast<uint8_t*>(frame->m_pArgs + a);
                    RValue old = VM_Load<RValue>(at);
                    // The old argument is released by hand because VM_StoreValueCopy overwrites
                    // without releasing. The new value holds its own reference, so it survives
                    // even if both are the same string.
                    RValue_Release(&old);
                    VM_StoreValueCopy(at, &value);
                } else if (ZoObjectBase* args = levels > 0 ? ArgumentsAt(frame, levels) : nullptr) {
                    // Arguments of an outer scope live in an object's slots instead of in the
                    // frame.
                    copy_value(args->SlotCell(a), &value);
                } else {
                    VM_Error("Unable to find any instance for argument scope '%d / %d'", levels, a);
                }
                break;
            }
            case -9: {
                ZoObjectBase* object = ObjectOf(container);
                // A negative slot comes from an id below 100000 and cannot name a member.
                if (object == nullptr || slot < 0) {
                    if (!g_VMHost.badRefsIgnored()) ThrowUnresolved(ref, frame, false, false);
                    else if (isDelete) {
                        // Even with bad references ignored, the code after a delete expects an
                        // answer, so a real 0 is pushed.
                        sp -= 16;
                        VM_Store(sp, RValue_MakeReal(0.0));
                    }
                    break;
                }
                ContextStack_Push(object);
                if (isDelete) {
                    // Stays the answer when the object has no delete function.
                    RValue result = RValue_MakeBool(false);
                    if (object->m_deleteProperty != nullptr) object->m_deleteProperty(object, &result, NameOf(ref, frame), false);
                    sp -= 16;
                    VM_Store(sp, result);
                } else if (!isDeclare && ref.index == VM_NO_INDEX && ScriptObjectModelEnabled &&
                           g_VMObjectHooks.putMember(object, slot, NameOf(ref, frame), &value)) {
                    // The library stored it (a setter, an array's length, a hooked property).
                } else if (!isDeclare) {
                    RValue* cell = object->FindOrAllocSlot(slot);
                    // A cell that was unset until now is a new property, which follows different
                    // rules from an existing one.
                    const bool wasUnset = cell->kind == VALUE_UNSET;
                    // An existing cell is written only if its flags include 4; otherwise the store
                    // is dropped without an error.
                    if (wasUnset || (cell->flags & 4) != 0) {
                        // An object that cannot be extended does not take the value: the cell just
                        // made is set to undefined.
                        if (wasUnset && !object->IsExtensible()) {
                            *cell = RValue_MakeUndefined();
                        } else {
                            // Kept aside so that the store changes the value and not the
                            // property's flags. A new property gets 7, which includes 4, so later
                            // writes pass the test above.
                            const uint32_t oldFlags = cell->flags;
                            copy_value(cell, &value);
                            cell->flags = wasUnset ? 7u : oldFlags;
                        }
                    }
                }
                ContextStack_Pop();
                break;
            }
            case -10: {
                if (container.Kind() == VALUE_ARRAY) {
                    if (isDelete) sp = PushBool(sp, false);  // elements are not deleted
                    if (!isDelete && !isDeclare) {
                        // The array on the stack is written in place, as every holder sees it.
                        if (container.pRefArray != nullptr) RefArray_SetValue(&container, &value, Real_ToInt32(key.val));
                    }
                } else if (ZoObjectBase* object = ObjectOf(container)) {
                    // Objects are addressed by name, so the key is first turned into a string. It
                    // is released after the branches, also when the conversion fails.
                    RValue name = RValue_MakeUndefined();
                    if (g_VMObjectHooks.toString(&name, &key) != VM_CONVERT_OK || RValue_GetString(&name) == nullptr) {
                        Throw(frame, false, "could not convert array-style access key to a string");
                    } else if (isDelete) {
                        RValue result = RValue_MakeBool(false);
                        if (object->m_deleteProperty != nullptr) object->m_deleteProperty(object, &result, RValue_GetString(&name), false);
                        sp -= 16;
                        VM_Store(sp, result);
                    } else if (!isDeclare) {
                        ContextStack_Push(object);
                        // The library may take the store over; otherwise the property is found by
                        // name, or made, and gets a copy. Slot -1 goes with a property known only
                        // by its name.
                        if (!(ScriptObjectModelEnabled && g_VMObjectHooks.putMember(object, -1, RValue_GetString(&name), &value)))
                            copy_value(object->FindOrAllocSlotByName(RValue_GetString(&name)), &value);
                        ContextStack_Pop();
                    }
                    RValue_Release(&name);
                } else if (!g_VMHost.badRefsIgnored()) {
                    // Reached when the container is neither an array nor an object, unless the
                    // host ignores bad references.
                    ThrowUnresolved(ref, frame, false, true);
                } else if (isDelete) {
                    // Pushes the answer that the code after a delete expects.
                    sp = PushBool(sp, false);
                }
                break;
            }
            // These scopes name no place to store to, so the value is reported and dropped.
            case -3:
            case -4:
            case -14:
                VM_Error("Pop :: Execution Error - Variable references invalid object (%d).%s", ref.scope, NameOf(ref, frame));
                break;
            default:
                // After the cases above, only scopes of zero and up may go on to the host.
                if (ref.scope < -14) {
                    VM_Error("Pop :: Execution Error - Variable references invalid object (%d).%s", ref.scope, NameOf(ref, frame));
                    break;
                }
                if (isDelete || isDeclare) break;
                stored = g_VMHost.setOnTarget(ref.scope, ref.id, ref.index, &value);
                report = true;
                break;
        }
    }
    // An index failure is reported even by cases that do not set report, such as a global store.
    if ((report && !stored) || g_ArrayAccessFailure.m_failed) ReportStoreFailure(ref, frame);
    // Each popped entry belongs to this call, so its reference ends here whether the store worked,
    // failed or threw.
    RValue_Release(&value);
    RValue_Release(&container);
    RValue_Release(&key);
    return sp;
}
