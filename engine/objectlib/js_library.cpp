// Set-up of the library: hook installation, the global objects, and the
// collector roots that keep the library's own objects and the thrown value.
#include <cmath>

#include "objectlib/js_array.h"
#include "objectlib/js_date.h"
#include "objectlib/js_error.h"
#include "objectlib/js_function.h"
#include "objectlib/js_global.h"
#include "objectlib/js_json.h"
#include "objectlib/js_math.h"
#include "objectlib/js_member_access.h"
#include "objectlib/js_number.h"
#include "objectlib/js_object_functions.h"
#include "objectlib/js_primitives.h"
#include "objectlib/js_regexp.h"
#include "objectlib/js_string.h"
#include "script/vm/garbage_collector.h"
#include "script/vm/host.h"
#include "script/vm/vm_host.h"

namespace js_library_detail {

// The value layer asks with hints 0 default, 1 number, 2 string.
int32_t HostToPrimitive(RValue* out, const RValue* v, int32_t hint) {
    // Hint 1 becomes VALUE_REAL and 2 becomes VALUE_STRING; 0 and any other hint become -1, no
    // preferred kind.
    const int32_t kind = hint == 1 ? static_cast<int32_t>(VALUE_REAL) : hint == 2 ? static_cast<int32_t>(VALUE_STRING) : -1;
    return F_JS_ToPrimitive(out, v, kind);
}

// Forwards unchanged; the handling of the old value in out is left to F_JS_ToNumber.
int32_t ToNumberReleasing(RValue* out, const RValue* v) { return F_JS_ToNumber(out, v); }

// Converts into a temporary first, so out keeps its old value on failure and may be the same cell
// as v.
int32_t ToStringReleasing(RValue* out, const RValue* v) {
    RValue text = RValue_MakeUndefined();
    const int32_t status = F_JS_ToString(&text, v);
    if (status == JS_STATUS_OK) {
        RValue_Release(out);
        *out = text;
    }
    return status;
}

// Folds the outcome into one integer: 1 for true, 0 for false, -1 when the comparison yields no
// number, and a separate code for a pending exception.
int32_t Relational(const RValue* a, const RValue* b, bool leftFirst) {
    RValue r = RValue_MakeUndefined();
    const int32_t status = JS_LessThan(&r, a, b, leftFirst);
    // Tested before r is looked at, or an interrupted comparison would be taken for an ordinary
    // answer.
    if (status == JS_STATUS_PENDING) return VM_CONVERT_PENDING + 10;
    if (r.Kind() != VALUE_REAL) return -1;
    return r.val != 0.0 ? 1 : 0;
}

// With r starting at 0, a comparison that writes nothing counts as not equal.
bool Loose(const RValue* a, const RValue* b) {
    double r = 0.0;
    JS_AbstractEquals(&r, a, b);
    return r != 0.0;
}

// Only an answer of 1 from JS_CallBound gives false; 0 and every other value give true.
bool CallWithoutCode(ZoObjectBase* self, RValue* result, ZoObjectBase* function, int32_t argc, RValue* args) {
    return JS_CallBound(self, result, function, argc, args) != 1;
}

// Reports the library's prototypes, the built-ins object and the thrown value, which C++ state may
// be the last to refer to. A new object pointer in JSLibraryState needs an entry here if nothing
// else keeps its object alive.
void MarkRoots(void* marker, TGCMarkValue markValue, TGCMarkObject markObject) {
    const JSLibraryState& s = g_JSLibrary;
    ZoObjectBase* const objects[] = {s.objectPrototype,        s.functionPrototype,   s.arrayPrototype,
                                     s.stringPrototype,        s.booleanPrototype,    s.numberPrototype,
                                     s.datePrototype,          s.regExpPrototype,     s.errorPrototype,
                                     s.evalErrorPrototype,     s.rangeErrorPrototype, s.referenceErrorPrototype,
                                     s.syntaxErrorPrototype,   s.typeErrorPrototype,  s.uriErrorPrototype,
                                     s.builtinsObject};
    for (ZoObjectBase* o : objects) {
        if (o != nullptr) markObject(marker, o);
    }
    markValue(marker, &g_JSException.thrown);
}

}  // namespace js_library_detail

// Needs no library objects, so it can run before JS_InitGlobalObjects. It fills only part of
// g_VMObjectHooks; the conversions, comparisons and member access follow there.
void JS_InstallHooks() {
    ScriptHost& h = g_ScriptHost;
    h.isFunctionObject = JS_IsFunctionObject;
    h.isCallable = JS_IsCallable;
    h.getProperty = JS_GetProperty;
    h.callIfCallable = JS_CallIfCallable;
    h.toPrimitive = js_library_detail::HostToPrimitive;
    g_VMObjectHooks.toNumber = js_library_detail::ToNumberReleasing;
    g_VMObjectHooks.freeHandlerList = JS_FreeHandlerList;
    g_VMObjectHooks.callWithoutCode = js_library_detail::CallWithoutCode;
    g_pPatternReleaseHook = JS_RegExp_ReleasePattern;
    ObjectGC_AddRootProvider(js_library_detail::MarkRoots);
}

void JS_InitGlobalObjects(ZoObjectBase* globalObject) {
    using namespace js_library_detail;
    JS_ReserveInternalSlots();
    JSLibraryState& s = g_JSLibrary;
    // Drops the pointers of an earlier set-up. The global object has to be stored after this reset
    // and before the init functions that build on it.
    s = JSLibraryState();
    s.globalObject = globalObject;
    // Function.prototype comes first: every later function object takes it.
    JS_Function_Init();
    JS_Global_Init();
    JS_Object_Init();
    JS_Array_Init();
    JS_String_Init();
    JS_Math_Init();
    JS_Boolean_Init();
    JS_Error_Init();
    JS_Number_Init();
    JS_Date_Init();
    JS_RegExp_Init();
    JS_JSON_Init();
    // Filled in after the init calls, so the interpreter gets these operations once the prototypes
    // they work with exist.
    VMObjectHooks& k = g_VMObjectHooks;
    k.toPrimitive = HostToPrimitive;
    k.toString = ToStringReleasing;
    k.toInteger = F_JS_ToInteger;
    k.toUint32 = F_JS_ToUint32;
    k.toBoolean = JS_ToBoolean;
    k.relationalCompare = Relational;
    k.looseEquals = Loose;
    k.strictEquals = JS_StrictEquals;
    k.throwTypeError = JSThrowTypeError;
    k.throwReferenceError = JSThrowReferenceError;
    k.getMember = JS_Member_Get;
    k.getElement = JS_Member_GetElement;
    k.putMember = JS_Member_Put;
    k.toObject = JS_Member_ToObject;
}

// Clears the pointers only, so MarkRoots no longer reports the old prototypes. The hooks stay
// installed.
void JS_FreeGlobalObjects() {
    g_JSLibrary = JSLibraryState();
    JS_ResetExceptionState();
}
