// Calls of function objects, accessor calls, arguments objects and new.
#include "objectlib/js_call.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/memory_manager.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_function.h"
#include "objectlib/js_object.h"
#include "script/vm/code.h"
#include "script/vm/context_stack.h"
#include "script/vm/host.h"
#include "script/vm/variable_names.h"
#include "script/vm/vm_exec.h"
#include "script/vm/vm_host.h"

namespace js_call_detail {

constexpr uint32_t CODE_FLAG_ARGUMENTS = 1;  // the code needs an arguments object
// When this flag is set, RunScript leaves the locals object alive after the run instead of freeing
// it.
constexpr uint32_t CODE_FLAG_KEEPS_LOCALS = 2;

// Only the low three bits of m_argumentFlags take part in the flag tests; anything above them is
// dropped here.
uint32_t CodeFlags(const CCode* code) { return static_cast<uint32_t>(code->m_argumentFlags) & 7u; }

// Slot number of the name "length", shared by every later call of DeclaredLength. -1 means it has
// not been found yet.
int32_t g_lengthSlot = -1;

// Reads the cell straight from the slot map, so neither a getter nor the prototype chain is
// consulted. A missing map, a missing cell, a failed conversion, NaN and negative numbers all give
// 0, and fractions are cut: 2.9 gives 2.
int32_t DeclaredLength(ZoObjectBase* f) {
    // Looked up once; a name not yet registered is looked up again next time.
    if (g_lengthSlot < 0) g_lengthSlot = Variable_FindSlot(f, "length");
    if (g_lengthSlot < 0 || f->m_slotMap == nullptr) return 0;
    RValue* cell = f->m_slotMap->Find(static_cast<uint32_t>(g_lengthSlot));
    if (cell == nullptr) return 0;
    RValue n = RValue_MakeReal(0.0);
    // The self-comparison is true only for NaN, which must not reach the integer cast below.
    if (F_JS_ToNumber(&n, cell) != 0 || n.val != n.val) return 0;
    return n.val > 0 ? static_cast<int32_t>(n.val) : 0;
}

CInstance* InstanceOf(ZoObjectBase* self) { return self != nullptr ? g_VMHost.instanceOf(self) : nullptr; }

// Runs a script function's code on self with the given arguments.
void RunScript(CScriptRef* f, ZoObjectBase* self, RValue* result, int32_t argc, RValue* args, bool padToLength) {
    // If the host cannot resolve the script to code, the function returns before anything is
    // allocated or pushed, and the result stays as the caller set it.
    CCode* code = nullptr;
    const char* name = nullptr;
    if (!g_VMHost.scriptOfFunction(f->m_pScript, &code, &name) || code == nullptr) return;
    ZoObjectBase* locals = VM_CreateLocalsObject(std::max(g_VMHost.localCount(), code->m_locals));
    // Links the function's captured scope behind the new locals. F_JS_ScriptRef stored there the
    // locals of the activation that created the function, which is how a closure reaches its outer
    // variables.
    if (f->m_scope.Kind() == VALUE_OBJECT) locals->m_pNextScope = f->m_scope.pObj;
    RValue* padded = nullptr;
    const int32_t length = padToLength ? DeclaredLength(f) : 0;
    // Pads missing arguments with undefined. With a declared length of 3 and one argument, the
    // array becomes {args[0], undefined, undefined} and argc becomes 3. Surplus arguments are
    // passed on unchanged, because nothing is padded then.
    if (length > argc) {
        padded = static_cast<RValue*>(MemAlloc(sizeof(RValue) * static_cast<uint64_t>(length)));
        for (int32_t i = 0; i < length; ++i) padded[i] = i < argc ? args[i] : RValue_MakeUndefined();
        args = padded;
        argc = length;
    }
    const uint32_t flags = CodeFlags(code);
    RValue argumentsObject = RValue_MakeUndefined();
    // The locals stay on the context stack while the arguments object is built and the code runs.
    // The pop below must match this push before the locals can be freed.
    ContextStack_Push(locals);
    if ((flags & CODE_FLAG_ARGUMENTS) != 0) JS_CreateArgumentsObject(&argumentsObject, f, argc, args, false);
    CInstance* instance = InstanceOf(self);
    VM::Exec(code, instance, instance, result, locals, argc, args,
             argumentsObject.Kind() == VALUE_OBJECT ? argumentsObject.pObj : nullptr);
    ContextStack_Pop();
    // Only the array is freed. The values in it are not released, since the arguments came from
    // the caller.
    if (padded != nullptr) MemFree(padded);
    // Either flag keeps the locals object alive, because an arguments object or other data tied to
    // this call may be used after it ends.
    if ((flags & (CODE_FLAG_ARGUMENTS | CODE_FLAG_KEEPS_LOCALS)) == 0) FreeObject(locals);
}

// Serves accessor functions that have neither script nor native code: their C++ callback is kept
// as a raw pointer in a named slot. The one value pointer works both ways, receiving the result
// for a getter and carrying the new value for a setter. Without a usable pointer nothing happens.
void CallCallback(ZoObjectBase* g, ZoObjectBase* self, RValue* value) {
    RValue* cell = g->FindSlotByName("[[Call_Cpp_Builtin]]");
    if (cell == nullptr || cell->Kind() != VALUE_PTR || cell->ptr == nullptr) return;
    auto callback = reinterpret_cast<TVariableCallback>(cell->ptr);
    ContextStack_Push(self);
    callback(InstanceOf(self), 0, value);
    ContextStack_Pop();
}

// Has three outcomes. A missing or unset cell, or a value that is not an accessor pair, gives null
// with absent true. A cell holding something other than a function object gives null with absent
// false. Otherwise the cell's object is returned with absent false.
ZoObjectBase* PairFunction(const RValue* accessor, int32_t id, bool* absent) {
    *absent = true;
    if (accessor->Kind() != VALUE_OBJECT || accessor->pObj == nullptr ||
        accessor->pObj->m_classKind != OBJECT_KIND_ACCESSOR || accessor->pObj->m_slotMap == nullptr)
        return nullptr;
    RValue* cell = accessor->pObj->m_slotMap->Find(static_cast<uint32_t>(id));
    if (cell == nullptr || cell->Kind() == VALUE_UNSET) return nullptr;
    *absent = false;
    return cell->Kind() == VALUE_ACCESSOR || cell->Kind() == VALUE_OBJECT ? cell->pObj : nullptr;
}

// Releases the old value first, because the standard object is then built into the same cell.
void NewPlainResult(RValue* result) {
    RValue_Release(result);
    JS_StandardObject(result);
}

}  // namespace js_call_detail

int32_t JS_Call(ZoObjectBase* self, RValue* result, ZoObjectBase* function, int32_t argc, RValue* args) {
    using namespace js_call_detail;
    auto* f = static_cast<CScriptRef*>(function);
    // A bound self wins over the self the caller passed, whichever of the three call paths
    // follows.
    if (f->m_boundSelf.Kind() == VALUE_OBJECT && f->m_boundSelf.pObj != nullptr) self = f->m_boundSelf.pObj;
    // Script code takes precedence: a function carrying both a script and a native pointer runs
    // the script. Native code comes next, and a function with neither is treated as bound.
    if (f->m_pScript == nullptr) {
        if (f->m_pNative != nullptr) {
            ContextStack_Push(self);
            CInstance* instance = InstanceOf(self);
            f->m_pNative(result, instance, instance, argc, args);
            ContextStack_Pop();
        } else {
            // Bound functions carry neither: their target runs.
            JS_CallBound(self, result, f, argc, args);
        }
    } else {
        // Ordinary calls pad the arguments up to the declared length; the accessor calls below
        // pass false and do not.
        RunScript(f, self, result, argc, args, true);
    }
    // Tested after every path has popped its context, so script, native and bound calls report a
    // throw in the same way.
    if (JS_ExceptionPending()) {
        *result = RValue_MakeUndefined();
        return 2;
    }
    return 0;
}

int32_t JS_CallIfCallable(ZoObjectBase* self, RValue* result, const RValue* fn, int32_t argc, RValue* args) {
    // A null object pointer also ends here with 1, as JS_IsFunctionObject tests for null before
    // reading the class kind.
    if (fn->Kind() != VALUE_OBJECT || !JS_IsFunctionObject(fn->pObj)) return 1;
    return JS_Call(self, result, fn->pObj, argc, args);
}

// Chooses between callback, native and script code as the function's pointers dictate. Unlike
// JS_Call it does not read m_boundSelf and returns no status, so a throw in the getter is not
// reported through this call.
void JS_CallMethod(ZoObjectBase* self, RValue* result, const RValue* accessor) {
    using namespace js_call_detail;
    if (accessor->Kind() != VALUE_OBJECT || accessor->pObj == nullptr ||
        accessor->pObj->m_classKind != OBJECT_KIND_ACCESSOR)
        return;
    bool absent;
    ZoObjectBase* g = PairFunction(accessor, JS_SLOT_GETTER, &absent);
    // A pair without a getter reads as undefined, whereas a getter cell of some other kind leaves
    // the result untouched.
    if (absent) {
        *result = RValue_MakeUndefined();
        return;
    }
    if (g == nullptr) return;
    auto* f = static_cast<CScriptRef*>(g);
    if (f->m_pScript == nullptr && f->m_pNative == nullptr) {
        CallCallback(g, self, result);
    } else if (f->m_pNative != nullptr && f->m_pScript == nullptr) {
        ContextStack_Push(self);
        CInstance* instance = InstanceOf(self);
        f->m_pNative(result, instance, instance, 0, nullptr);
        ContextStack_Pop();
    } else {
        RunScript(f, self, result, 0, nullptr, false);
    }
}

void JS_CallValue(ZoObjectBase* self, const RValue* value, const RValue* accessor) {
    using namespace js_call_detail;
    bool absent;
    ZoObjectBase* g = PairFunction(accessor, JS_SLOT_SETTER, &absent);
    // Without a setter the assignment is silently dropped; nothing is thrown here.
    if (g == nullptr) return;
    auto* f = static_cast<CScriptRef*>(g);
    // The callee gets a local cell, as the argument array is writable and the caller's value is
    // const. Whatever the setter returns lands in tmp and is released at the end.
    RValue arg = *value;
    RValue tmp = RValue_MakeUndefined();
    if (f->m_pScript == nullptr && f->m_pNative == nullptr) {
        CallCallback(g, self, &arg);
    } else if (f->m_pNative != nullptr && f->m_pScript == nullptr) {
        ContextStack_Push(self);
        CInstance* instance = InstanceOf(self);
        f->m_pNative(&tmp, instance, instance, 1, &arg);
        ContextStack_Pop();
    } else {
        RunScript(f, self, &tmp, 1, &arg, false);
    }
    RValue_Release(&tmp);
}

bool JS_Arguments_GetOwnProperty(ZoObjectBase* object, RValue* out, const char* name) {
    // At most ten digits are accepted, so the parsed number fits easily in 64 bits. "9999999999"
    // still parses, fails the slot count test below and falls through to the ordinary lookup.
    bool digits = name != nullptr && *name != '\0' && std::strlen(name) <= 10;
    // For a null or empty name digits is already false, so the loop stops before it dereferences
    // p.
    for (const char* p = name; digits && *p != '\0'; ++p) digits = *p >= '0' && *p <= '9';
    if (digits && object->m_slotMap != nullptr) {
        RValue* store = object->m_slotMap->Find(JS_SLOT_ELEMENTS);
        const unsigned long long i = std::strtoull(name, nullptr, 10);
        if (store != nullptr && store->Kind() == VALUE_OBJECT && store->pObj != nullptr &&
            i < static_cast<unsigned long long>(store->pObj->m_numSlots)) {
            *out = *store->pObj->SlotCell(static_cast<int32_t>(i));
            return true;
        }
    }
    return JS_Object_GetOwnProperty(object, out, name);
}

void JS_CreateArgumentsObject(RValue* out, ZoObjectBase* function, int32_t argc, RValue* args, bool strict) {
    JS_StandardObject(out);
    ZoObjectBase* r = out->pObj;
    ContextStack_Push(r);
    // With this hook, names made of digits resolve to the element store, while "length" and
    // "callee" are found by the ordinary lookup.
    r->m_getOwnProperty = JS_Arguments_GetOwnProperty;
    r->m_class = "Arguments";
    r->AddReal("length", argc, JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE);
    RValue declared;
    JS_GetProperty(function, &declared, "length");
    RValue n = RValue_MakeReal(0.0);
    int32_t m = argc;
    // Makes room for the declared parameters as well. With argc 1 and a declared length of 3 the
    // store is allocated for 3 cells, while "length" stays 1. NaN fails the comparison and keeps
    // argc.
    if (declared.Kind() != VALUE_UNSET && F_JS_ToNumber(&n, &declared) == 0 && n.val > m) m = static_cast<int32_t>(n.val);
    ZoObjectBase* store = AllocateObject(static_cast<uint32_t>(m), VALUE_UNDEFINED, false);
    RValue* slot = r->FindOrAllocSlot(JS_SLOT_ELEMENTS);
    RValue_Release(slot);
    slot->pObj = store;
    slot->flags = 0;
    slot->kind = VALUE_OBJECT;
    // Each argument is copied with CopyFrom rather than taken as a raw cell, because this object
    // can outlive the call and RunScript frees its padded array after the run.
    for (int32_t i = argc - 1; i >= 0; --i) {
        RValue* cell = store->FindOrAllocSlot(i);
        RValue copy;
        copy.CopyFrom(args[i]);
        RValue_Release(cell);
        *cell = copy;
        cell->flags = JS_ATTR_ALL;
    }
    if (!strict) {
        RValue callee;
        callee.pObj = function;
        callee.flags = JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE;
        callee.kind = VALUE_OBJECT;
        JS_DefineOwnProperty(r, "callee", &callee, false);
    }
    ContextStack_Pop();
}

void JS_Function_Construct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // Read before anything else is pushed: F_JS_New has put the constructor on top of the stack.
    ZoObjectBase* function = ContextStack_Top();
    js_call_detail::NewPlainResult(result);
    ZoObjectBase* r = result->pObj;
    if (function == nullptr || function->m_classKind != OBJECT_KIND_SCRIPTREF) return;
    RValue* proto = function->m_slotMap != nullptr ? function->m_slotMap->Find(JS_SLOT_PROTOTYPE) : nullptr;
    // A function whose prototype slot holds no object gives the new object a null prototype.
    r->m_pPrototype = proto != nullptr && proto->Kind() == VALUE_OBJECT ? proto->pObj : nullptr;
    auto* f = static_cast<CScriptRef*>(function);
    if (f->m_pScript != nullptr) {
        ContextStack_Push(r);
        // The constructor's return value goes into tmp and is released, so the result remains the
        // object created above.
        RValue tmp = RValue_MakeUndefined();
        JS_Call(r, &tmp, f, argc, args);
        RValue_Release(&tmp);
        ContextStack_Pop();
    }
}

void JS_Builtin_Construct(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    js_call_detail::NewPlainResult(result);
}

void F_JS_New(RValue* result, CInstance*, CInstance* other, int32_t argc, RValue* args) {
    // A missing constructor reads as absent.
    const RValue k = argc > 0 ? args[0] : JS_Absent();
    if (k.Kind() != VALUE_OBJECT || k.pObj == nullptr) {
        if (k.Kind() == VALUE_UNSET) JSThrowReferenceError("Trying to find a constructor which does not exist");
        else JSThrowTypeError("Trying to construct something which isn't an object");
        return;
    }
    if (k.pObj->m_classKind != OBJECT_KIND_SCRIPTREF) {
        JSThrowTypeError("Trying to construct something that isn't a function");
        return;
    }
    auto* f = static_cast<CScriptRef*>(k.pObj);
    if (f->m_pConstruct == nullptr) {
        JSThrowTypeError("Trying to construct something that does not have a constructor");
        return;
    }
    // The construct hook has no parameter for the function; it finds it through ContextStack_Top.
    ContextStack_Push(f);
    // The constructor itself is args[0], so it is skipped: three arguments here become two for the
    // hook.
    f->m_pConstruct(result, nullptr, other, argc - 1, args + 1);
    ContextStack_Pop();
}

void F_JS_ScriptRef(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 1) return;
    RValue n = RValue_MakeReal(0.0);
    if (F_JS_ToNumber(&n, &args[0]) != 0) return;
    // Worked out in a double: a number whose index passes the int range (or
    // no number at all) names no script, as a missing one.
    const double index = std::trunc(n.val) - 100000.0;
    // 100007.9 is cut to 100007 and gives index 7. The condition is negated because NaN fails both
    // comparisons and must be turned away too.
    if (!(index >= INT32_MIN && index <= INT32_MAX)) return;
    CScript* script = g_ScriptHost.scriptGet(static_cast<int32_t>(index));
    if (script == nullptr) return;
    RValue fv;
    JS_StandardFunction(&fv);
    auto* f = static_cast<CScriptRef*>(fv.pObj);
    ContextStack_Push(f);
    f->m_pHasInstance = JS_HasInstanceHook;
    f->m_pConstruct = JS_Function_Construct;
    f->m_pScript = script;
    VMExec* exec = g_pCurrentExec;
    // Captures the running activation's locals as the scope that RunScript later links in. With no
    // activation running, the scope stays as JS_StandardFunction made it.
    if (exec != nullptr && exec->m_pLocals != nullptr) {
        f->m_scope.pObj = exec->m_pLocals;
        f->m_scope.flags = 0;
        f->m_scope.kind = VALUE_OBJECT;
        exec->m_localsOwnedByCaller = 1;  // captured: the interpreter must not free it
    }
    CCode* code = nullptr;
    const char* name = nullptr;
    g_VMHost.scriptOfFunction(script, &code, &name);
    // DeclaredLength reads this value back to decide on padding. It is 0 when the script has no
    // code.
    f->AddReal("length", code != nullptr ? code->m_arguments : 0, 0);
    ZoObjectBase* proto = AllocateObject(static_cast<uint32_t>(Variable_InstanceNameCount()), VALUE_UNSET, false);
    proto->m_class = "FunctionPrototype";
    proto->m_pPrototype = g_JSLibrary.objectPrototype;
    proto->m_getOwnProperty = JS_Object_GetOwnProperty;
    // Function and prototype refer to each other: "constructor" leads back to the function, while
    // the slot below leads to the prototype that JS_Function_Construct and JS_HasInstance look up.
    proto->AddObject("constructor", f, JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE);
    RValue* slot = f->FindOrAllocSlot(JS_SLOT_PROTOTYPE);
    RValue_Release(slot);
    slot->pObj = proto;
    slot->flags = JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE;
    slot->kind = VALUE_OBJECT;
    ContextStack_Pop();
    // Released only now, so each early return above leaves the result as it came in.
    RValue_Release(result);
    *result = fv;
}
