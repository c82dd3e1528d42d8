// Calls of built-ins, scripts, extension functions and function values;
// nested script calls inside one invocation, returns, branches and `Dup`.
#include <algorithm>
#include <cstring>

#include "base/console.h"
#include "base/memory_manager.h"
#include "base/profiler.h"
#include "script/value/script_object.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/script_arguments.h"
#include "script/vm/code.h"
#include "script/vm/runtime_error.h"
#include "script/vm/vm_host.h"
#include "script/vm/vm_ops.h"
#include "script/vm/context_stack.h"

namespace vm_calls_detail {

// Entries are pushed toward lower addresses, so this end is the fixed point of the stack: a
// distance from it stays true when the stack grows and moves. VM_CallScript saves the caller's
// stack base and arguments as such distances, and RestoreCaller turns them back into pointers.
uint8_t* StackEnd(const VMExec* f) { return f->m_pStack + f->m_stackSize; }

void ReleaseArgs(uint8_t* args, int32_t argc) {
    for (int32_t i = 0; i < argc; ++i) VM_ReleaseEntry(VM_T_VARIABLE, args + 16 * i);
}

// Calls a built-in with arguments at `args`; the result replaces them.
uint8_t* CallBuiltin(int32_t id, int32_t argc, uint8_t* sp, VMExec* frame) {
    if (!VM_CanPop(frame, sp, 16ll * argc)) return sp;
    BuiltinFunction* record = nullptr;
    Function_GetInfo(id, &record, nullptr, nullptr, nullptr);
    if (record == nullptr || record->function == nullptr) {
        VM_ErrorInFrame(frame, "DoCall :: built-in function %d does not exist", id);
        return sp;
    }
    // A built-in that leaves its result alone answers 0.
    RValue result = RValue_MakeReal(0.0);
    // Read once, so that Push and Pop stay paired even if profiling is switched during the call.
    const bool profiled = g_ProfilerActive;
    if (profiled) Profiler::Push(PROFILE_KIND_BUILTIN, static_cast<uint32_t>(id));
    {
        CallFrameGuard guard(record->name, -1);
        // Built-ins take an aligned array; the stack entries may sit on a 4-byte step.
        RValue inlineArgs[8];
        RValue* args = reinterpret_cast<RValue*>(sp);
        const bool aligned = reinterpret_cast<uintptr_t>(sp) % alignof(RValue) == 0;
        if (!aligned) {
            args = argc <= 8 ? inlineArgs : static_cast<RValue*>(MemAlloc(sizeof(RValue) * static_cast<uint64_t>(argc)));
            std::memcpy(static_cast<void*>(args), sp, 16ull * argc);
        }
        ContextStack_Push(nullptr);
        frame->m_pCallTop = sp + 16ll * argc;
        Function_CallRecord(record, &result, frame->m_pSelf, frame->m_pOther, argc, args);
        ContextStack_Pop();
        if (!aligned) {
            // The copy back brings over what the built-in changed in its arguments, so ReleaseArgs
            // releases the present values and not stale ones.
            std::memcpy(sp, static_cast<void*>(args), 16ull * argc);
            if (args != inlineArgs) MemFree(args);
        }
    }
    // The built-in may have run other code through the interpreter, so this frame is made current
    // again.
    g_pCurrentExec = frame;
    if (profiled) Profiler::Pop();
    // With an exception pending the arguments stay on the stack and sp is unchanged; just the
    // unused result is dropped.
    if (g_VMException.m_pending) {
        RValue_Release(&result);
        return sp;
    }
    ReleaseArgs(sp, argc);
    // The result lands in the last argument's slot: with 3 arguments that is sp + 32, leaving one
    // entry in place of three. With none it is sp - 16, a new entry.
    uint8_t* out = sp + 16ll * argc - 16;
    VM_Store(out, result);
    return out;
}

uint8_t* CallScriptIndex(int32_t index, int32_t argc, uint8_t* args, VMExec* frame) {
    CCode* code = nullptr;
    const char* name = nullptr;
    const bool exists = g_VMHost.findScript(index, &code, &name);
    return VM_CallScript(code, name, exists, argc, args, frame, nullptr, nullptr);
}

uint8_t* CallExtension(int32_t id, int32_t argc, uint8_t* sp, VMExec* frame) {
    if (!VM_CanPop(frame, sp, 16ll * argc)) return sp;
    RValue result = RValue_MakeReal(0.0);
    RValue args[16];
    RValue* list = argc <= 16 ? args : static_cast<RValue*>(MemAlloc(sizeof(RValue) * static_cast<uint64_t>(argc)));
    // Copied byte for byte without new references: list and stack share the values until the copy
    // back, and they are released once, from the stack.
    std::memcpy(static_cast<void*>(list), sp, 16ull * argc);
    g_VMHost.callExtension(id - FUNCTION_ID_EXTENSION, argc, list, &result);
    std::memcpy(sp, static_cast<void*>(list), 16ull * argc);
    if (list != args) MemFree(list);
    g_pCurrentExec = frame;
    ReleaseArgs(sp, argc);
    uint8_t* out = sp + 16ll * argc - 16;
    VM_Store(out, result);
    return out;
}

void Throw(VMExec* frame, bool reference, const char* message) {
    if (reference) g_VMObjectHooks.throwReferenceError(message);
    else g_VMObjectHooks.throwTypeError(message);
    // When the hook left no exception pending the frame is aborted, so the script does not run on
    // after the error.
    if (!g_VMException.m_pending) frame->m_aborted = true;
}

// Most arguments a call by value pads to: a function's "length" is a
// script-writable property, so a huge one must not size the stack.
constexpr int32_t kMaxPaddedArguments = 4096;

// The bound arguments of a function object: its "[[BoundArgs]]" object's
// slot 1 holds the object whose slots are the arguments, in order.
ZoObjectBase* BoundArguments(ZoObjectBase* function, int32_t* count) {
    *count = 0;
    const RValue* bound = function->FindSlotByName("[[BoundArgs]]");
    if (bound == nullptr || bound->Kind() != VALUE_OBJECT || bound->pObj == nullptr) return nullptr;
    ZoObjectBase* holder = bound->pObj;
    const RValue* list = holder->m_slotMap != nullptr ? holder->m_slotMap->Find(1) : nullptr;
    if (list == nullptr || list->Kind() != VALUE_OBJECT || list->pObj == nullptr) return nullptr;
    *count = list->pObj->m_numSlots > 0 ? list->pObj->m_numSlots : 0;
    // Borrowed: no reference is added, so the result is good as long as the function object holds
    // its list.
    return list->pObj;
}

// The function's declared "length" (0 when absent or not a count).
int32_t DeclaredLength(ZoObjectBase* function) {
    const RValue* cell = function->FindSlotByName("length");
    if (cell == nullptr) return 0;
    double n = 0.0;
    switch (cell->Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL: n = cell->val; break;
        case VALUE_INT32: n = cell->v32; break;
        case VALUE_INT64: n = static_cast<double>(cell->v64); break;
        default: return 0;
    }
    // Written as a negated test so that NaN also gives 0.
    if (!(n > 0.0)) return 0;
    // Compared before the cast, as converting a double beyond the range of int32_t is undefined.
    // 2.7 gives 2, 1e9 gives 4096.
    return n >= kMaxPaddedArguments ? kMaxPaddedArguments : static_cast<int32_t>(n);
}

// Makes room for `more` entries above (toward the top of) the arguments at
// `args`: answers the rebased arguments, or null when the stack cannot grow.
uint8_t* RoomAbove(VMExec* frame, uint8_t* args, int64_t more) {
    // Entries are added at lower addresses, so the free room is what lies between m_pStack and
    // args. The margin and a call record are counted in, so the room VM_CallScript asks for is
    // still there once the new entries are placed.
    if (args - frame->m_pStack >= VM_STACK_CALL_MARGIN + more + static_cast<int64_t>(sizeof(VMCallRecord)))
        return args;
    int64_t growth = VM_STACK_GROWTH;
    while (growth < more + VM_STACK_CALL_MARGIN + static_cast<int64_t>(sizeof(VMCallRecord))) growth += VM_STACK_GROWTH;
    return VM_GrowStack(frame, args, growth);
}

// Puts the bound arguments in front of the n explicit ones at `args` and pads
// the whole list with undefined values up to `length`; answers the new start
// (the list still ends where it ended) and the new count in *argc.
uint8_t* ArrangeArguments(VMExec* frame, uint8_t* args, int32_t* argc, ZoObjectBase* bound, int32_t boundCount,
                          int32_t length) {
    // With 1 explicit argument, 2 bound ones and a length of 5, total is 3, padded 5 and above 4.
    // The list then starts 64 bytes below args: bound values in slots 0 and 1, the explicit one in
    // 2, undefined in 3 and 4.
    const int32_t total = boundCount + *argc;
    const int32_t padded = length > total ? length : total;
    const int32_t above = padded - *argc;
    if (above <= 0) return args;
    // The callee and this entries are already free; anything further is new room.
    uint8_t* grown = RoomAbove(frame, args, 16ll * above);
    if (grown == nullptr) return nullptr;
    // The stack may have moved; pointers into the old one, the former args included, are no longer
    // good.
    args = grown;
    uint8_t* end = args + 16ll * *argc;
    uint8_t* start = end - 16ll * padded;
    // Bound arguments first, then the explicit ones, then undefined.
    std::memmove(start + 16ll * boundCount, args, 16ull * static_cast<uint64_t>(*argc));
    for (int32_t i = 0; i < boundCount; ++i) {
        const RValue* v = bound->SlotCell(i);
        // An empty slot in the bound list reaches the callee as undefined, not as an unset value.
        if (v->Kind() == VALUE_UNSET) VM_Store(start + 16ll * i, RValue_MakeUndefined());
        else VM_StoreValueCopy(start + 16ll * i, v);
    }
    // Padding comes last, because its slots may be where the explicit arguments lay before the
    // move.
    for (int32_t i = total; i < padded; ++i) VM_Store(start + 16ll * i, RValue_MakeUndefined());
    *argc = padded;
    return start;
}

// A call of a function value: callee on top, this below it, then the arguments.
uint8_t* CallValue(int32_t argc, uint8_t* sp, VMExec* frame) {
    if (!VM_CanPop(frame, sp, 32 + 16ll * argc)) return sp;
    // Plain copies of the two entries: the stack still owns both values until VM_ReleaseEntry.
    RValue callee = VM_Load<RValue>(sp);
    RValue self = VM_Load<RValue>(sp + 16);
    uint8_t* args = sp + 32;
    if (callee.kind == VALUE_UNSET) {
        Throw(frame, true, "Invalid callv target");
        return sp + 16;
    }
    ZoObjectBase* object = callee.Kind() == VALUE_OBJECT ? callee.pObj : nullptr;
    if (object == nullptr || object->m_classKind != OBJECT_KIND_SCRIPTREF) {
        if (!g_VMHost.badRefsIgnored()) Throw(frame, false, "Invalid callv target #2");
        VM_ReleaseEntry(VM_T_VARIABLE, sp);
        return sp + 16;
    }
    auto* function = static_cast<CScriptRef*>(object);
    ZoObjectBase* thisObject = nullptr;
    // A bound self wins over the this entry. An undefined or null this leaves thisObject null,
    // which keeps the frame's own self further down.
    if (function->m_boundSelf.Kind() == VALUE_OBJECT) thisObject = function->m_boundSelf.pObj;
    else if (self.Kind() == VALUE_OBJECT || self.Kind() == VALUE_PTR) thisObject = static_cast<ZoObjectBase*>(self.ptr);
    else if (self.Kind() != VALUE_UNDEFINED && self.Kind() != VALUE_NULL) {
        VM_ErrorInFrame(frame, "could not convert rvalue of kind=%d to object", static_cast<int32_t>(self.Kind()));
        return sp;
    }
    // Only a game instance may become self; other objects leave self as it is.
    CInstance* instance = thisObject != nullptr ? g_VMHost.instanceOf(thisObject) : nullptr;
    if (instance == nullptr) instance = frame->m_pSelf;
    int32_t boundCount = 0;
    ZoObjectBase* bound = function->m_boundSelf.Kind() == VALUE_OBJECT ? BoundArguments(function, &boundCount) : nullptr;
    if (function->m_pScript == nullptr) {
        // The callee and this entries give way to the bound arguments. A
        // function with neither script nor native function (the library's
        // bound functions) prepends its own through the library's call.
        if (function->m_pNative == nullptr) boundCount = 0;
        // Without bound arguments the callee and this entries stay until the call is over, so the
        // stack still holds the function while it runs.
        const bool entriesKept = boundCount == 0;
        if (!entriesKept) {
            VM_ReleaseEntry(VM_T_VARIABLE, sp);
            VM_ReleaseEntry(VM_T_VARIABLE, sp + 16);
            // Set to undefined so that the released values are not released again if the stack
            // cannot grow and this returns early.
            VM_Store(sp, RValue_MakeUndefined());
            VM_Store(sp + 16, RValue_MakeUndefined());
            // Length 0 turns the padding off: a native function sees the true argument count.
            uint8_t* arranged = ArrangeArguments(frame, args, &argc, bound, boundCount, 0);
            if (arranged == nullptr) return sp;
            args = arranged;
        }
        RValue result = RValue_MakeUndefined();
        RValue list[16];
        RValue* argv = argc <= 16 ? list : static_cast<RValue*>(MemAlloc(sizeof(RValue) * static_cast<uint64_t>(argc)));
        std::memcpy(static_cast<void*>(argv), args, 16ull * argc);
        bool called = true;
        ContextStack_Push(nullptr);
        if (function->m_pNative != nullptr) function->m_pNative(&result, instance, frame->m_pOther, argc, argv);
        else called = g_VMObjectHooks.callWithoutCode(thisObject, &result, function, argc, argv);
        ContextStack_Pop();
        std::memcpy(args, static_cast<void*>(argv), 16ull * argc);
        if (argv != list) MemFree(argv);
        if (!called) {
            Throw(frame, false, "Invalid callv target #1");
            return sp;
        }
        g_pCurrentExec = frame;
        if (g_VMException.m_pending) {
            RValue_Release(&result);
            return sp;
        }
        ReleaseArgs(args, argc);
        if (entriesKept) {
            VM_ReleaseEntry(VM_T_VARIABLE, sp);
            VM_ReleaseEntry(VM_T_VARIABLE, sp + 16);
        }
        // Same slot rule as for built-ins, counted from args: with no arguments the result takes
        // the slot of the this entry, args - 16.
        uint8_t* out = args + 16ll * argc - 16;
        VM_Store(out, result);
        return out;
    }
    CCode* code = nullptr;
    const char* name = nullptr;
    const bool exists = g_VMHost.scriptOfFunction(function->m_pScript, &code, &name);
    const int32_t flags = code != nullptr ? code->m_argumentFlags : 0;
    // The call record takes the place of the callee and this entries.
    VM_ReleaseEntry(VM_T_VARIABLE, sp);
    VM_ReleaseEntry(VM_T_VARIABLE, sp + 16);
    VM_Store(sp, RValue_MakeUndefined());
    VM_Store(sp + 16, RValue_MakeUndefined());
    uint8_t* arranged = ArrangeArguments(frame, args, &argc, bound, boundCount, DeclaredLength(function));
    if (arranged == nullptr) return sp;
    args = arranged;
    ZoObjectBase* locals = nullptr;
    if (exists && code != nullptr && (flags & CODE_ARGUMENT_FLAG_NO_LOCALS) == 0) {
        locals = VM_CreateLocalsObject(std::max(g_VMHost.localCount(), code->m_locals));
        if (function->m_scope.Kind() == VALUE_OBJECT) locals->m_pNextScope = function->m_scope.pObj;
    }
    ZoObjectBase* argumentsObject = nullptr;
    if (exists && code != nullptr && (flags & CODE_ARGUMENT_FLAG_ARGUMENTS) != 0) {
        RValue list[16];
        RValue* argv = argc <= 16 ? list : static_cast<RValue*>(MemAlloc(sizeof(RValue) * static_cast<uint64_t>(argc)));
        std::memcpy(static_cast<void*>(argv), args, 16ull * argc);
        argumentsObject = g_VMObjectHooks.createArgumentsObject(function, argc, argv);
        if (argv != list) MemFree(argv);
    }
    uint8_t* result = VM_CallScript(code, name, exists, argc, args, frame, locals, argumentsObject);
    // Null, for a stack that could not grow, is treated like args: the callee was not entered.
    if (result == nullptr) result = args;
    if (locals != nullptr) {
        if (result == args) FreeObject(locals);  // the call did not start
        // The locals die with the call, unless closures made in it keep them.
        else if ((flags & CODE_ARGUMENT_FLAG_KEEP_LOCALS) == 0) frame->m_localsOwnedByCaller = 0;
    }
    // Self changes after VM_CallScript has saved the caller's in the record; set earlier, the
    // record would hand the callee's self back to the caller on return.
    if (result != args) frame->m_pSelf = instance;
    return result;
}

// Restores the caller from the record at the stack base; answers the
// caller's stack top past the released arguments.
uint8_t* RestoreCaller(VMExec* f) {
    // Copied out first, because dropping the callee's part of the stack gives up the memory the
    // record lies in.
    const VMCallRecord record = VM_Load<VMCallRecord>(f->m_pStackBase);
    uint8_t* end = StackEnd(f);
    auto* calleeArgs = reinterpret_cast<uint8_t*>(f->m_pArgs);
    const int32_t calleeCount = f->m_argCount;
    if (g_ProfilerActive) Profiler::Pop();
    VM_DropWithStates(f, end - calleeArgs);
    // Must precede the next line, which overwrites m_pLocals. A 0 means that the locals end with
    // this call.
    if (f->m_localsOwnedByCaller == 0 && f->m_pLocals != nullptr) FreeObject(f->m_pLocals);
    f->m_pLocals = record.m_pLocals;
    f->m_localsOwnedByCaller = record.m_localsOwnedByCaller;
    f->m_pSelf = record.m_pSelf;
    f->m_pOther = record.m_pOther;
    f->m_pLineTable = record.m_pLineTable;
    f->m_pSource = record.m_pSource;
    f->m_pName = record.m_pName;
    // Distance back to pointer: a saved 160 means 160 bytes below the end, wherever the stack now
    // lies.
    f->m_pStackBase = end - record.m_stackBase;
    VM_Enter(f, record.m_pBuffer, record.m_pc);
    if (record.m_pHandlerBlock != nullptr) g_VMObjectHooks.freeHandlerList(record.m_pHandlerBlock);
    ReleaseArgs(calleeArgs, calleeCount);
    f->m_pArgs = reinterpret_cast<RValue*>(end - record.m_args);
    f->m_argCount = record.m_argCount;
    g_ArgumentList = f->m_pArgs;
    g_ArgumentCount = f->m_argCount;
    return calleeArgs + 16ll * calleeCount;
}

// The value of `Ret` as a variable entry at sp; answers its address.
uint8_t* ReturnedValue(uint32_t word, uint8_t* sp, VMExec* frame) {
    const uint32_t type = (word >> 16) & 0xFF;
    if (type == VM_T_NONE) {
        sp -= 16;
        VM_Store(sp, RValue_MakeUndefined());
        return sp;
    }
    // Both type nibbles count here, so a word with a second type, such as 0x52, matches no width
    // and returns 0.
    const int32_t width = type == VM_T_VARIABLE ? 16 : type <= VM_T_STRING ? VM_EntrySize(type) : 0;
    if (width == 0) {
        sp -= 16;
        VM_Store(sp, RValue_MakeReal(0.0));
        return sp;
    }
    if (!VM_CanPop(frame, sp, width)) return nullptr;
    if (type == VM_T_VARIABLE) return sp;
    RValue v = VM_MakeUnset();
    VM_ReadEntryAsValue(type, sp, &v);
    if (type == VM_T_INT64) v = RValue_MakeInt64(VM_Load<int64_t>(sp));
    // The wider entry ends where the old one did: a 4-byte value at sp becomes 16 bytes from sp -
    // 12. The value has to be read before, because the new entry covers it.
    uint8_t* out = sp + width - 16;
    VM_Store(out, v);
    return out;
}

}  // namespace vm_calls_detail

// Sets the frame up for the callee and returns; the callee's code runs when the loop goes on. The
// answer is the call record as new stack top once the callee is entered, args when the script does
// not exist, is refused or lacks its arguments, and null when the stack cannot grow. Code without
// bytecode is answered at once with a 0 in place of the arguments.
uint8_t* VM_CallScript(CCode* code, const char* name, bool exists, int32_t argc, uint8_t* args, VMExec* frame,
                       ZoObjectBase* locals, ZoObjectBase* argumentsObject) {
    using namespace vm_calls_detail;
    if (!exists) {
        VM_ErrorInFrame(frame, "call to non-existent script\n");
        return args;
    }
    if (!VM_CanPop(frame, args, 16ll * argc)) return args;
    if (code == nullptr || code->m_pVM == nullptr) {
        // A script that exists only as compiled code does not run from bytecode.
        ReleaseArgs(args, argc);
        uint8_t* out = args + 16ll * argc - 16;
        VM_Store(out, RValue_MakeReal(0.0));
        return out;
    }
    // Verified before the frame is touched, so a refusal leaves the caller's state intact. Once
    // the code has passed, a further call checks the start alone.
    if (!VM_Verify(code->m_pVM, code->m_startOffset)) {
        VM_ErrorInFrame(frame, "%s :: bytecode refused: %s", name != nullptr ? name : "<script>",
                        code->m_pVM->m_refusal.c_str());
        return args;
    }
    if (g_VMTrace && g_pDebugConsole != nullptr) g_pDebugConsole->Output("script call = %s\n", name != nullptr ? name : "");
    const int64_t record = sizeof(VMCallRecord);
    if (args - frame->m_pStack < VM_STACK_CALL_MARGIN + record) {
        args = VM_GrowStack(frame, args, VM_STACK_GROWTH);
        if (args == nullptr) return nullptr;
    }
    uint8_t* end = StackEnd(frame);
    // The record sits right below the arguments, so the callee's values pile up beneath it and the
    // arguments stay readable above.
    uint8_t* at = args - record;
    VMCallRecord r{};
    r.m_pc = frame->m_pc;
    r.m_argCount = frame->m_argCount;
    r.m_stackBase = static_cast<int32_t>(end - frame->m_pStackBase);
    r.m_args = static_cast<int32_t>(end - reinterpret_cast<uint8_t*>(frame->m_pArgs));
    r.m_pSelf = frame->m_pSelf;
    r.m_pOther = frame->m_pOther;
    r.m_pBuffer = frame->m_pBuffer;
    r.m_pLineTable = frame->m_pLineTable;
    r.m_pSource = frame->m_pSource;
    r.m_pName = frame->m_pName;
    r.m_pHandlerBlock = nullptr;
    r.m_pLocals = frame->m_pLocals;
    r.m_localsOwnedByCaller = frame->m_localsOwnedByCaller;
    VM_Store(at, r);

    frame->m_pArgs = reinterpret_cast<RValue*>(args);
    frame->m_argCount = argc;
    g_ArgumentList = frame->m_pArgs;
    g_ArgumentCount = argc;
    VM_Enter(frame, code->m_pVM, code->m_startOffset);
    frame->m_pLineTable = code->m_pLineTable;
    frame->m_pSource = code->m_pSource;
    frame->m_pName = name != nullptr ? name : (code->m_pName != nullptr ? code->m_pName : "<script>");
    frame->m_pStackBase = at;
    if ((code->m_argumentFlags & CODE_ARGUMENT_FLAG_NO_LOCALS) != 0) {
        frame->m_pLocals = nullptr;
        frame->m_localsOwnedByCaller = 1;
    } else if (locals != nullptr) {
        frame->m_pLocals = locals;
        // 1 keeps RestoreCaller from freeing the locals; CallValue sets it to 0 afterwards when
        // they should die with the call.
        frame->m_localsOwnedByCaller = 1;
        if (ScriptObjectModelEnabled) {
            ContextStack_Push(locals);
            RValue* slot0 = locals->SlotCell(0);
            // Slot 0 takes the arguments object, or a null pointer when none was made; the old
            // value is released before it is overwritten.
            RValue_Release(slot0);
            slot0->pObj = argumentsObject;
            slot0->flags = 5;
            slot0->kind = VALUE_OBJECT;
            ContextStack_Pop();
        }
    } else {
        frame->m_pLocals = VM_CreateLocalsObject(code->m_locals);
        frame->m_localsOwnedByCaller = 0;
    }
    // Zero means the outermost code: DoRet and DoExit end the run there instead of restoring a
    // caller.
    frame->m_callDepth++;
    if (g_ProfilerActive) Profiler::Push(PROFILE_KIND_CODE, static_cast<uint32_t>(code->m_index));
    return at;
}

// Leaves the callee without pushing a result; the returned stack top lies past the released
// arguments. sp is not needed, since the record is found through m_pStackBase.
uint8_t* VM_PopCallRecord(VMExec* frame, uint8_t* sp) {
    (void)sp;
    frame->m_callDepth--;
    return vm_calls_detail::RestoreCaller(frame);
}

// Bound directly by VM_Prepare for ids below 100000, which skips the sorting done in DoCall.
uint8_t* VM_DoCallBuiltin(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExec* frame) {
    return vm_calls_detail::CallBuiltin(VM_Load<int32_t>(operand), VM_Immediate(word), sp, frame);
}

uint8_t* VM_DoCallScript(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExec* frame) {
    const int32_t argc = VM_Immediate(word);
    if (!VM_CanPop(frame, sp, 16ll * argc)) return sp;
    uint8_t* next = vm_calls_detail::CallScriptIndex(VM_Load<int32_t>(operand) - FUNCTION_ID_SCRIPT, argc, sp, frame);
    return next != nullptr ? next : sp;
}

// The general form: a variable type calls the function value on top of the stack, an int32 type
// calls by the id in the operand, and the id's range decides between built-in, script and
// extension.
VM_HANDLER(DoCall) {
    using namespace vm_calls_detail;
    const int32_t argc = VM_Immediate(word);
    const uint32_t type = VM_Type1(word);
    if (type == VM_T_VARIABLE) return CallValue(argc, sp, frame);
    if (type != VM_T_INT32) {
        VM_ErrorInFrame(frame, "DoCall :: Execution Engine type error");
        return sp;
    }
    const int32_t id = VM_Load<int32_t>(operand);
    if (id < FUNCTION_ID_SCRIPT) return CallBuiltin(id, argc, sp, frame);
    if (id == FUNCTION_ID_SCRIPT_EXECUTE) {
        if (argc < 1) {
            VM_ErrorInFrame(frame, "script_execute :: no script given");
            return sp;
        }
        if (!VM_CanPop(frame, sp, 16ll * argc)) return sp;
        RValue first = VM_Load<RValue>(sp);
        // Converted before the release, which may free what the value points to. The remaining
        // arguments begin one entry further, at sp + 16, and count one less.
        const int32_t index = RValue_ToInt32(&first);
        VM_ReleaseEntry(VM_T_VARIABLE, sp);
        uint8_t* next = CallScriptIndex(index, argc - 1, sp + 16, frame);
        return next == nullptr ? sp : next == sp + 16 ? sp : next;
    }
    if (id <= FUNCTION_ID_EXTENSION) return VM_DoCallScript(word, sp, operand, frame);
    return CallExtension(id, argc, sp, frame);
}

VM_HANDLER(DoRet) {
    (void)operand;
    uint8_t* value = vm_calls_detail::ReturnedValue(word, sp, frame);
    if (value == nullptr) return sp;
    if (frame->m_callDepth == 0) {
        frame->m_end = 1;
        // The value stays on top as the result of the run; the jump goes to the end of the code,
        // and m_end 1 sets a return apart from DoExit's 2.
        VM_Jump(frame, frame->m_codeSize);
        return value;
    }
    // Copied out before RestoreCaller gives up the part of the stack it lies on.
    const RValue result = VM_Load<RValue>(value);
    frame->m_callDepth--;
    uint8_t* top = vm_calls_detail::RestoreCaller(frame);
    // With 2 arguments the result takes the slot of the second, so the call has replaced two
    // entries by one.
    top -= 16;
    VM_Store(top, result);
    return top;
}

VM_HANDLER(DoExit) {
    (void)word;
    (void)operand;
    if (frame->m_callDepth == 0) {
        frame->m_end = 2;
        VM_Jump(frame, frame->m_codeSize);
        return sp;
    }
    sp = VM_PopCallRecord(frame, sp);
    sp -= 16;
    // A nested call has to leave one entry for its caller, so a script that exits yields 0.
    VM_Store(sp, RValue_MakeReal(0.0));
    return sp;
}

VM_HANDLER(DoB) {
    (void)sp;
    (void)operand;
    // Relative to the branch itself, not to m_pc, the same sum that VM_Verify checked: at byte 40
    // an offset of 3 leads to 52.
    VM_Jump(frame, frame->m_currentOffset + 4 * VM_BranchOffset(word));
    return sp;
}

VM_HANDLER(DoBT) {
    (void)operand;
    if (!VM_CanPop(frame, sp, 4)) return sp;
    // The condition is a 4-byte entry and is popped whether or not the branch is taken.
    if (VM_Load<int32_t>(sp) != 0) VM_Jump(frame, frame->m_currentOffset + 4 * VM_BranchOffset(word));
    return sp + 4;
}

VM_HANDLER(DoBF) {
    (void)operand;
    if (!VM_CanPop(frame, sp, 4)) return sp;
    if (VM_Load<int32_t>(sp) == 0) VM_Jump(frame, frame->m_currentOffset + 4 * VM_BranchOffset(word));
    return sp + 4;
}

VM_HANDLER(DoDup) {
    (void)operand;
    const uint32_t type = (word >> 16) & 0xFF;
    // Bit 15 belongs to the duplicate form (one entry k below the top), so
    // the swap form is chosen by bits 8-14.
    if (((word >> 8) & 0x7F) != 0) {
        if (type < VM_T_VARIABLE || type == VM_T_STRING) {
            VM_Error("Argument type %d currently unhandled by DoDup swap mode", static_cast<int32_t>(type));
            return sp;
        }
        if (type != VM_T_VARIABLE) return sp;
        // The a entries on top trade places with the b below them: for a = 1 and b = 2 the
        // top-first order X Y Z becomes Y Z X. The entries just move, so no reference count has to
        // change.
        const int64_t a = (word >> 4) & 0xF, b = word & 0xF;
        if (!VM_CanPop(frame, sp, 16 * (a + b))) return sp;
        uint8_t saved[16 * 15];
        std::memcpy(saved, sp, static_cast<size_t>(16 * a));
        std::memmove(sp, sp + 16 * a, static_cast<size_t>(16 * b));
        std::memcpy(sp + 16 * b, saved, static_cast<size_t>(16 * a));
        return sp;
    }
    const int64_t width = type == VM_T_VARIABLE ? 16 : type <= VM_T_STRING ? VM_EntrySize(type) : 0;
    if (width == 0) return sp;
    const int64_t k = word & 0x7FFF;
    const bool single = (word & 0x8000) != 0;
    // For variables and k = 1 the plain form copies the top two entries, 32 bytes; with bit 15 set
    // it copies the second one alone, 16 bytes.
    const int64_t span = (k + 1) * width;
    if (!VM_CanPop(frame, sp, span)) return sp;
    const int64_t bytes = single ? width : span;
    uint8_t* grown = VM_Reserve(frame, sp, bytes);
    if (grown == nullptr) return sp;
    // The source address is worked out after this, since the reserve may have moved the stack.
    sp = grown;
    const uint8_t* from = single ? sp + k * width : sp;
    uint8_t* to = sp - bytes;
    std::memcpy(to, from, static_cast<size_t>(bytes));
    for (int64_t o = 0; o < bytes; o += width) {
        if (type == VM_T_VARIABLE) {
            const RValue v = VM_Load<RValue>(to + o);
            // The byte copy shares its pointers with the source; storing a proper copy gives the
            // duplicate a hold of its own, so that both entries can be released.
            VM_StoreValueCopy(to + o, &v);
        } else if (type == VM_T_STRING) {
            const RefString* s = VM_Load<RefString*>(to + o);
            VM_Store(to + o, s != nullptr ? RefString::Create(s->m_text) : static_cast<RefString*>(nullptr));
        }
    }
    return to;
}
