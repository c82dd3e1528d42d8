// Function.prototype, its methods and the Function constructor.
#include "objectlib/js_function.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/memory_manager.h"
#include "objectlib/js_array.h"
#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_error.h"
#include "objectlib/js_object.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/context_stack.h"
#include "script/vm/vm_host.h"

namespace js_function_detail {

// The enumerable bit is left out, so for-in loops pass over the methods defined with these bits.
constexpr uint32_t kMethodBits = JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE;

// Writes an object into a slot addressed by number instead of by name. The old value is released
// before its fields are overwritten.
void SetObjectCell(ZoObjectBase* o, int32_t id, ZoObjectBase* target, uint32_t bits) {
    RValue* cell = o->FindOrAllocSlot(id);
    RValue_Release(cell);
    cell->pObj = target;
    cell->flags = bits;
    cell->kind = VALUE_OBJECT;
}

// Null means a TypeError has already been raised, so callers must return at once. The check on the
// class kind is what makes the downcast valid.
CScriptRef* SelfFunction(const char* message) {
    ZoObjectBase* self = JS_ThisObject();
    if (self == nullptr || self->m_classKind != OBJECT_KIND_SCRIPTREF) {
        JSThrowTypeError(message);
        return nullptr;
    }
    return static_cast<CScriptRef*>(self);
}

// The name of a registered built-in with this function, or null.
const char* BuiltinName(TNativeFunction native) {
    // A linear search over the registry. If two built-ins share one function, the name registered
    // first is returned.
    for (int32_t i = 0; i < Function_Count(); ++i) {
        BuiltinFunction* record = nullptr;
        TBuiltinFunction function = nullptr;
        int32_t argc = 0;
        uint8_t flag = 0;
        Function_GetInfo(i, &record, &function, &argc, &flag);
        if (record != nullptr && function == native) return record->name;
    }
    return nullptr;
}

}  // namespace js_function_detail

CScriptRef* JS_NewFunctionObject(TNativeFunction native, int32_t length, bool isConstructor) {
    CScriptRef* f = JS_NewNativeFunction(native, length);
    if (isConstructor) f->m_pConstruct = JS_Builtin_Construct;
    return f;
}

ZoObjectBase* JS_ConvertThis(const RValue* thisArg) {
    const uint32_t k = thisArg->Kind();
    if (k == VALUE_OBJECT && thisArg->pObj != nullptr) return thisArg->pObj;
    // Undefined and null are tried as well. Whenever the conversion does not yield an object,
    // control falls through to the global object, so a failed conversion does not stop the caller.
    const bool convertible = k == VALUE_REAL || k == VALUE_STRING || k == VALUE_INT32 || k == VALUE_INT64 ||
                             k == VALUE_BOOL || k == VALUE_UNDEFINED || k == VALUE_NULL;
    if (convertible) {
        RValue wrapped = RValue_MakeUndefined();
        if (F_JS_ToObject(&wrapped, thisArg) == JS_STATUS_OK && wrapped.Kind() == VALUE_OBJECT) return wrapped.pObj;
    }
    return g_JSLibrary.globalObject;
}

// Reads back the two internal properties that Bind stores. The bound this object is not looked up
// here: self is passed on exactly as the caller supplies it.
int32_t JS_CallBound(ZoObjectBase* self, RValue* result, ZoObjectBase* function, int32_t argc, RValue* args) {
    RValue* target = function->FindSlotByName("[[TargetFunction]]");
    if (target == nullptr || target->Kind() != VALUE_OBJECT || !JS_IsFunctionObject(target->pObj)) return 1;
    RValue* bound = function->FindSlotByName("[[BoundArgs]]");
    ZoObjectBase* store = bound != nullptr && bound->Kind() == VALUE_OBJECT ? JS_ArrayStore(bound->pObj) : nullptr;
    const int32_t n = store != nullptr ? store->m_numSlots : 0;
    // With nothing bound, the caller's arguments go straight through and no list is allocated. A
    // missing or non-object bound list is treated the same way.
    if (n == 0) return JS_Call(self, result, target->pObj, argc, args);
    // Bound arguments come first: with 1 and 2 bound and a call passing 3, n is 2, total is 3 and
    // the target receives 1, 2, 3. The sum is formed in 64 bits so that it cannot overflow before
    // the allocation size is computed.
    const int64_t total = static_cast<int64_t>(n) + argc;
    auto* list = static_cast<RValue*>(MemAlloc(sizeof(RValue) * static_cast<uint64_t>(total)));
    for (int32_t i = 0; i < n; ++i) {
        list[i] = *store->SlotCell(i);
        // Unset elements of the store are passed as undefined, so the target does not see the
        // internal unset kind.
        if (list[i].Kind() == VALUE_UNSET) list[i] = RValue_MakeUndefined();
    }
    for (int32_t i = 0; i < argc; ++i) list[n + i] = args[i];
    const int32_t status = JS_Call(self, result, target->pObj, static_cast<int32_t>(total), list);
    // Only the array is freed. Its entries were assigned from the store and from args and are not
    // released here, unlike in Apply, which fetches its own values.
    MemFree(list);
    return status;
}

void JS_FunctionPrototype_Call(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { RValue_Release(result); }

void JS_FunctionConstructor(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

// Serves as both getter and setter of the "caller" and "arguments" properties that Bind installs,
// so reading and writing them both raise a TypeError.
void JS_ThrowTypeErrorFunction(RValue*, CInstance*, CInstance*, int32_t, RValue*) { JSThrowTypeError("NoMessage"); }

// Builds a one-line text with an empty body, not the source. The name comes from the script
// function, failing that from the built-in registry, and failing that from the object's table
// index.
void JS_Function_ToString(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    using namespace js_function_detail;
    ZoObjectBase* self = JS_ThisObject();
    // Function.prototype itself carries the class "[[Function]]", so calling this method directly
    // on it ends in the TypeError.
    if (self == nullptr || self->m_class == nullptr || std::strcmp(self->m_class, "Function") != 0 ||
        self->m_classKind != OBJECT_KIND_SCRIPTREF) {
        JSThrowTypeError("NoMessage");
        return;
    }
    auto* f = static_cast<CScriptRef*>(self);
    // The text is cut to 1023 characters plus the terminator; snprintf truncates a longer name.
    char text[1024];
    CCode* code = nullptr;
    const char* name = nullptr;
    // The host may not know the script function or may give no name; either case moves on to the
    // built-in lookup.
    if (f->m_pScript != nullptr && g_VMHost.scriptOfFunction(f->m_pScript, &code, &name) && name != nullptr) {
        std::snprintf(text, sizeof text, "function %s() {}", name);
    } else if (const char* builtin = f->m_pNative != nullptr ? BuiltinName(f->m_pNative) : nullptr) {
        std::snprintf(text, sizeof text, "function %s() {}", builtin);
    } else {
        // An opaque id: the object's table entry, never an address.
        std::snprintf(text, sizeof text, "function native_%d() {}", f->m_tableIndex);
    }
    RValue_SetString(result, text);
}

// Reads the array-like second argument through ordinary property lookups, "length" first and then
// "0", "1" and so on, so an object of another class works too as long as it has those properties.
void JS_Function_Apply(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CScriptRef* f = js_function_detail::SelfFunction("Using Function.prototype.apply on a non-callable object");
    if (f == nullptr) return;
    const RValue undefinedValue = RValue_MakeUndefined();
    ZoObjectBase* self = JS_ConvertThis(argc > 0 ? &args[0] : &undefinedValue);
    const RValue list = argc > 1 ? args[1] : undefinedValue;
    const uint32_t k = list.Kind();
    // A missing, null or undefined list means a call without arguments, not an error.
    if (k == VALUE_UNDEFINED || k == VALUE_NULL || k == VALUE_UNSET) {
        JS_Call(self, result, f, 0, nullptr);
        return;
    }
    if (k != VALUE_OBJECT || list.pObj == nullptr) {
        JSThrowTypeError("Second argument to Function.prototype.apply is not an object");
        return;
    }
    RValue length = RValue_MakeUndefined();
    JS_Object_GetCopy(list.pObj, &length, "length");
    // Reading the length can run script code, so an exception is checked for before the value is
    // used.
    if (JS_ExceptionPending()) return;
    RValue number = RValue_MakeReal(0.0);
    const int32_t status = F_JS_ToNumber(&number, &length);
    RValue_Release(&length);
    if (status == JS_STATUS_PENDING) return;
    // A conversion that fails without a pending exception counts as length 0.
    const double d = status == JS_STATUS_OK ? number.val : 0.0;
    // The comparison of d with itself filters out NaN. NaN, zero and negative lengths give 0, and
    // 2.9 gives 2.
    const double whole = d == d && d > 0.0 ? std::trunc(d) : 0.0;
    // The claimed length decides the allocation: an object may claim any.
    if (whole > static_cast<double>(JS_APPLY_MAX_ARGUMENTS)) {
        JSThrowRangeError("Too many arguments for Function.prototype.apply");
        return;
    }
    const int32_t n = static_cast<int32_t>(whole);
    RValue* values = n > 0 ? static_cast<RValue*>(MemAlloc(sizeof(RValue) * static_cast<uint64_t>(n))) : nullptr;
    for (int32_t i = 0; i < n; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%d", i);
        // The memory from MemAlloc holds no valid values yet, so each entry is set before the
        // lookup writes to it. An index the object lacks is passed as undefined.
        values[i] = RValue_MakeUndefined();
        JS_Object_GetCopy(list.pObj, &values[i], name);
        if (values[i].Kind() == VALUE_UNSET) values[i] = RValue_MakeUndefined();
    }
    // A getter that threw leaves its exception pending; the call is still made.
    JS_Call(self, result, f, n, values);
    // The entries are copies fetched for this call, so they are released one by one before the
    // array itself is freed.
    for (int32_t i = 0; i < n; ++i) RValue_Release(&values[i]);
    if (values != nullptr) MemFree(values);
}

void JS_Function_CallMethod(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CScriptRef* f = js_function_detail::SelfFunction("Using Function.prototype.call on a non-callable object");
    if (f == nullptr) return;
    const RValue undefinedValue = RValue_MakeUndefined();
    ZoObjectBase* self = JS_ConvertThis(argc > 0 ? &args[0] : &undefinedValue);
    // Drops the first argument, which is the this value: call(t, 1, 2) arrives with argc 3 and
    // passes on 2 arguments starting at args + 1. With argc 0 or 1 the target gets none.
    JS_Call(self, result, f, argc > 1 ? argc - 1 : 0, argc > 1 ? args + 1 : nullptr);
}

// Makes a new function object that starts with the target's properties, then records the this
// object, the leading arguments and the target on it. JS_CallBound later uses the last two.
void JS_Function_Bind(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_function_detail;
    CScriptRef* target = SelfFunction("Using Function.prototype.bind on a non-callable object");
    if (target == nullptr) return;
    RValue fv;
    JS_StandardFunction(&fv);
    auto* g = static_cast<CScriptRef*>(fv.pObj);
    // Paired with the pop near the end. A return added in between would leave the new function on
    // the context stack.
    ContextStack_Push(g);
    // Comes before the edits below, because the "length" they adjust is the one copied from the
    // target.
    g->CopySlotMap(target);
    g->m_pHasInstance = JS_HasInstanceHook;
    ZoObjectBase* caller = JS_NewFunctionAccessor(JS_ThrowTypeErrorFunction, JS_ThrowTypeErrorFunction);
    g->AddObject("caller", caller, 0);
    g->AddObject("arguments", JS_NewFunctionAccessor(JS_ThrowTypeErrorFunction, JS_ThrowTypeErrorFunction), 0);
    const int32_t bound = argc > 1 ? argc - 1 : 0;
    // The length shrinks by the number of bound arguments and stops at 0: length 3 with one bound
    // gives 2, and length 1 with three bound gives 0. The property bits are saved first, since
    // storing a new value replaces the flags too.
    if (RValue* length = g->FindSlotByName("length"); length != nullptr && length->Kind() != VALUE_UNSET && bound > 0) {
        const int32_t n = RValue_ToInt32(length) - bound;
        const uint32_t bits = length->flags;
        RValue_Release(length);
        *length = RValue_MakeReal(n > 0 ? n : 0);
        length->flags = bits;
    }
    const RValue undefinedValue = RValue_MakeUndefined();
    ZoObjectBase* self = JS_ConvertThis(argc > 0 ? &args[0] : &undefinedValue);
    if (self != nullptr) {
        g->m_boundSelf.pObj = self;
        g->m_boundSelf.flags = 0;
        g->m_boundSelf.kind = VALUE_OBJECT;
    }
    RValue list = RValue_MakeUndefined();
    JS_NewArrayObject(&list, static_cast<uint32_t>(bound));
    ZoObjectBase* store = JS_ArrayStore(list.pObj);
    // The offset of one skips the this argument, so element 0 of the store is the first bound
    // argument.
    for (int32_t i = 0; i < bound; ++i) JS_Array_SetElement(store, static_cast<uint32_t>(i), &args[i + 1]);
    g->AddObject("[[BoundArgs]]", list.pObj, 0);
    // The call machinery reaches the target through this internal property.
    g->AddObject("[[TargetFunction]]", target, 0);
    ContextStack_Pop();
    RValue_Release(result);
    *result = fv;
}

// Takes the object prototype from g_JSLibrary, so that must be set up before this runs.
void JS_Function_Init() {
    using namespace js_function_detail;
    RValue v;
    JS_StandardFunction(&v);
    auto* proto = static_cast<CScriptRef*>(v.pObj);
    ContextStack_Push(proto);
    proto->m_class = "[[Function]]";
    proto->m_pPrototype = g_JSLibrary.objectPrototype;
    proto->m_pNative = JS_FunctionPrototype_Call;
    // Published before the methods are created, so code that looks up the function prototype while
    // building them finds this object.
    g_JSLibrary.functionPrototype = proto;
    proto->AddReal("length", 0.0, 0);
    proto->AddObject("toString", JS_NewNativeFunction(JS_Function_ToString, 0), kMethodBits);
    proto->AddObject("apply", JS_NewNativeFunction(JS_Function_Apply, 1), kMethodBits);
    proto->AddObject("call", JS_NewNativeFunction(JS_Function_CallMethod, 1), kMethodBits);
    proto->AddObject("bind", JS_NewNativeFunction(JS_Function_Bind, 1), kMethodBits);
    CScriptRef* ctor = JS_NewNativeFunction(JS_FunctionConstructor, 0);
    ctor->m_pConstruct = JS_FunctionConstructor;
    // Prototype and constructor refer to each other: the constructor through its fixed prototype
    // slot, the prototype through "constructor".
    SetObjectCell(ctor, JS_SLOT_PROTOTYPE, proto, kMethodBits);
    proto->AddObject("constructor", ctor, 0);
    ContextStack_Pop();
    JS_AddGlobal("Function", ctor);
}
