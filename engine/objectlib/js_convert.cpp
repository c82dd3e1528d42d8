// Conversions of values with the script-object rules.
#include "objectlib/js_convert.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "objectlib/js_call.h"
#include "objectlib/js_object.h"
#include "script/vm/context_stack.h"
#include "script/vm/runtime_error.h"

namespace js_convert_detail {

bool IsNumberKind(uint32_t k) { return k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64; }

double NumberOf(const RValue* v) {
    switch (v->Kind()) {
        case VALUE_INT32: return v->v32;
        case VALUE_INT64: return static_cast<double>(v->v64);
        default: return v->val;
    }
}

// Objects, unset values, pointers and accessor pairs are left out, so each caller has to deal with
// them separately.
bool IsPrimitiveKind(uint32_t k) {
    return k == VALUE_REAL || k == VALUE_STRING || k == VALUE_UNDEFINED || k == VALUE_INT32 || k == VALUE_INT64 ||
           k == VALUE_NULL || k == VALUE_BOOL;
}

// Dates are recognised by their class name alone.
bool IsDate(const ZoObjectBase* o) { return o->m_class != nullptr && std::strcmp(o->m_class, "Date") == 0; }

// A wrapper object of a primitive value: class, prototype and "[[PrimitiveValue]]".
ZoObjectBase* NewWrapper(RValue* out, const char* className, ZoObjectBase* prototype, const RValue* primitive) {
    JS_StandardObject(out);
    ZoObjectBase* o = out->pObj;
    o->m_class = className;
    // Falls back to the general object prototype when the library has no prototype for this class
    // yet.
    o->m_pPrototype = prototype != nullptr ? prototype : g_JSLibrary.objectPrototype;
    // The new object is on the context stack while the property is added, and off it again before
    // the caller gets the pointer.
    ContextStack_Push(o);
    o->AddRValue("[[PrimitiveValue]]", primitive, 0);
    ContextStack_Pop();
    return o;
}

}  // namespace js_convert_detail

// Infinities and NaN are exactly the doubles whose eleven exponent bits are all ones. 1.0 is
// 0x3FF0000000000000 and fails the mask test; infinity is 0x7FF0000000000000 and passes.
bool JS_IsNonFinite(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull;
}

int32_t F_JS_ToString(RValue* out, const RValue* v) {
    using namespace js_convert_detail;
    const uint32_t k = v->Kind();
    if (IsNumberKind(k)) {
        // Both zeros read "0"; every other number is laid out by JS_FormatNumber.
        const double d = NumberOf(v);
        char text[256];
        // This test holds for negative zero too, so its sign never shows in the text.
        if (d == 0.0) std::snprintf(text, sizeof text, "0");
        else if (JS_FormatNumber(text, d, 0, sizeof text) == nullptr) std::snprintf(text, sizeof text, "NaN");
        RValue_InitString(out, text);
        return JS_STATUS_OK;
    }
    switch (k) {
        case VALUE_STRING: out->CopyFrom(*v); return JS_STATUS_OK;
        case VALUE_UNDEFINED: RValue_InitString(out, "undefined"); return JS_STATUS_OK;
        case VALUE_NULL: RValue_InitString(out, "null"); return JS_STATUS_OK;
        case VALUE_BOOL: RValue_InitString(out, v->val != 0.0 ? "true" : "false"); return JS_STATUS_OK;
        case VALUE_OBJECT: {
            RValue prim = RValue_MakeUndefined();
            // The string hint makes JS_Object_DefaultValue try toString before valueOf. The
            // recursion below then goes one level deep, as prim is primitive.
            int32_t status = F_JS_ToPrimitive(&prim, v, VALUE_STRING);
            if (status != JS_STATUS_OK) return status;
            status = F_JS_ToString(out, &prim);
            RValue_Release(&prim);
            return status == JS_STATUS_FAILED ? JS_STATUS_FAILED : JS_STATUS_OK;
        }
        // Unset values and other internal kinds get a placeholder text and still report OK.
        default: RValue_InitString(out, "[[unknown]]"); return JS_STATUS_OK;
    }
}

// Gives a real in out, or a status other than OK with out left alone. True gives 1, null gives 0
// and undefined gives NaN.
int32_t F_JS_ToNumber(RValue* out, const RValue* v) {
    using namespace js_convert_detail;
    double result;
    switch (v->Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL: result = v->val; break;
        case VALUE_INT32:
        case VALUE_INT64: result = NumberOf(v); break;
        case VALUE_NULL: result = 0.0; break;
        case VALUE_UNDEFINED: result = JS_NaN().val; break;
        case VALUE_STRING: result = JS_StringToNumber(RValue_GetString(v)); break;
        // The object is first reduced with the numeric hint: if valueOf returns "12", the nested
        // call turns that text into 12. A pending exception or a failure comes back unchanged.
        case VALUE_OBJECT: {
            RValue prim = RValue_MakeUndefined();
            int32_t status = F_JS_ToPrimitive(&prim, v, VALUE_REAL);
            if (status != JS_STATUS_OK) return status;
            status = F_JS_ToNumber(out, &prim);
            RValue_Release(&prim);
            return status;
        }
        default:
            // No number: answered as a failure so that no caller reads a stale result.
            return JS_STATUS_FAILED;
    }
    // out must already hold a valid value, because it is released here; callers start it as 0.0 or
    // undefined. The result is worked out before that, so out and v may be the same cell.
    RValue_Release(out);
    *out = RValue_MakeReal(result);
    return JS_STATUS_OK;
}

// Brings the number to a whole number by way of 32 bits. For -3.7, t is -3, m is 3, signedM is -3
// and u is 4294967293; subtracting 4294967296 gives -3 again. Zeros, infinities and NaN give 0.
int32_t F_JS_ToInteger(RValue* out, const RValue* v) {
    RValue n = RValue_MakeReal(0.0);
    const int32_t status = F_JS_ToNumber(&n, v);
    if (status != JS_STATUS_OK) return status;
    const double d = n.val;
    double r = 0.0;
    if (!JS_IsNonFinite(d) && d != 0.0) {
        const int32_t t = Real_ToInt32(std::trunc(d));
        const int64_t m = t == INT32_MIN ? INT32_MIN : (t < 0 ? -static_cast<int64_t>(t) : t);
        const double signedM = (d < 0 ? -1.0 : 1.0) * static_cast<double>(m);
        const uint32_t u = static_cast<uint32_t>(Real_ToInt64(signedM));
        r = u <= 2147483648u ? static_cast<double>(u) : static_cast<double>(u) - 4294967296.0;
    }
    RValue_Release(out);
    *out = RValue_MakeReal(r);
    return JS_STATUS_OK;
}

// Differs from F_JS_ToInteger in returning a plain double and in keeping infinities and the sign
// of zero. A failed or pending conversion gives 0.0, the same as NaN, so the caller cannot tell
// them apart.
double F_JS_ToIntegerReal(const RValue* v) {
    RValue n = RValue_MakeReal(0.0);
    if (F_JS_ToNumber(&n, v) != JS_STATUS_OK) return 0.0;
    const double d = n.val;
    if (d != d) return 0.0;
    if (JS_IsNonFinite(d) || d == 0.0) return d;
    const int32_t t = Real_ToInt32(std::trunc(d));
    const double m = t == INT32_MIN ? 2147483648.0 : std::fabs(static_cast<double>(t));
    // The sign comes from d and not from the truncated value, so -3.7 gives -3 and -0.5 gives
    // negative zero.
    return (d < 0 ? -1.0 : 1.0) * m;
}

int32_t F_JS_ToUint32(RValue* out, const RValue* v) {
    RValue n = RValue_MakeReal(0.0);
    const int32_t status = F_JS_ToNumber(&n, v);
    if (status != JS_STATUS_OK) return status;
    const double d = n.val;
    double r = 0.0;
    // Going through 64 bits and keeping the low 32 gives the wrap-around: -1 becomes 4294967295
    // and 4294967298 becomes 2. Infinities and NaN stay 0.
    if (!JS_IsNonFinite(d) && d != 0.0) r = static_cast<double>(static_cast<uint32_t>(Real_ToInt64(d)));
    RValue_Release(out);
    *out = RValue_MakeReal(r);
    return JS_STATUS_OK;
}

int32_t F_JS_ToPrimitive(RValue* out, const RValue* v, int32_t hint) {
    using namespace js_convert_detail;
    const uint32_t k = v->Kind();
    if (IsPrimitiveKind(k)) {
        out->CopyFrom(*v);
        return JS_STATUS_OK;
    }
    // Only objects can run script code on the way to a primitive. A null object pointer, like an
    // unset value, falls through to the error below.
    if (k == VALUE_OBJECT && v->pObj != nullptr) return JS_Object_DefaultValue(v->pObj, out, hint);
    VM_Error("unhandled type for F_JS_ToPrimitive (%d)", static_cast<int32_t>(k));
    return JS_STATUS_FAILED;
}

// Tries valueOf and toString in the order the hint asks for and takes the first primitive answer.
// Numeric hints start with valueOf and the string hint with toString; for any other hint only
// dates start with toString.
int32_t JS_Object_DefaultValue(ZoObjectBase* object, RValue* out, int32_t hint) {
    using namespace js_convert_detail;
    bool stringFirst;
    if (IsNumberKind(static_cast<uint32_t>(hint))) stringFirst = false;
    else if (hint == static_cast<int32_t>(VALUE_STRING)) stringFirst = true;
    else stringFirst = IsDate(object);
    const char* order[2] = {stringFirst ? "toString" : "valueOf", stringFirst ? "valueOf" : "toString"};
    for (const char* name : order) {
        RValue f = RValue_MakeUndefined();
        JS_Object_Get(object, &f, name);
        // A property that is missing or not a function is passed over without an error.
        if (!JS_IsCallable(&f)) continue;
        RValue result = RValue_MakeUndefined();
        const int32_t status = JS_Call(object, &result, f.pObj, 0, nullptr);
        // A throw ends the search at once, so the second method is not run while an exception is
        // pending.
        if (status == JS_STATUS_PENDING) {
            RValue_Release(&result);
            return status;
        }
        // The value is handed to out without being released here, so the caller now has to release
        // it. An object as the answer is dropped and the next method gets its turn.
        if (IsPrimitiveKind(result.Kind())) {
            *out = result;
            return JS_STATUS_OK;
        }
        RValue_Release(&result);
    }
    // Nothing is thrown at this point; callers such as JS_LessThan turn the failure into a
    // TypeError with their own message.
    return JS_STATUS_FAILED;
}

int32_t F_JS_ToObject(RValue* out, const RValue* v) {
    using namespace js_convert_detail;
    const uint32_t k = v->Kind();
    if (IsNumberKind(k)) {
        JS_NewNumberObject(out, NumberOf(v));
        return JS_STATUS_OK;
    }
    switch (k) {
        case VALUE_STRING: JS_NewStringObject(out, v); return JS_STATUS_OK;
        case VALUE_BOOL: JS_NewBooleanObject(out, v->val != 0.0); return JS_STATUS_OK;
        // An object is handed back as itself and not wrapped or cloned, so changes made through
        // out reach the original.
        case VALUE_OBJECT: *out = *v; return JS_STATUS_OK;
        case VALUE_UNDEFINED:
        // Fails without throwing, so any exception is up to the caller.
        case VALUE_NULL: return JS_STATUS_FAILED;
        default:
            VM_Error("unhandled type (%d) for F_JS_ToObject", static_cast<int32_t>(k));
            return JS_STATUS_FAILED;
    }
}

bool JS_ToBoolean(const RValue* v) {
    using namespace js_convert_detail;
    const uint32_t k = v->Kind();
    if (IsNumberKind(k)) {
        const double d = NumberOf(v);
        // NaN counts as false, just like both zeros.
        return d == d && d != 0.0;
    }
    switch (k) {
        case VALUE_STRING: {
            const char* s = RValue_GetString(v);
            // Only the length of a string matters: "0" and "false" are both true.
            return s != nullptr && *s != '\0';
        }
        case VALUE_UNDEFINED:
        case VALUE_NULL: return false;
        // Objects are true whatever they wrap, so a Boolean object holding false is still true.
        case VALUE_OBJECT: return true;
        case VALUE_BOOL: return v->val != 0.0;
        default:
            VM_Error("unhandled type (%d) for JS_ToBoolean", static_cast<int32_t>(k));
            return false;
    }
}

bool JS_IsFunctionObject(const ZoObjectBase* object) {
    return object != nullptr && object->m_classKind == OBJECT_KIND_SCRIPTREF;
}

bool JS_IsCallable(const RValue* v) {
    using namespace js_convert_detail;
    const uint32_t k = v->Kind();
    // An unset value is plainly not callable; the error below is kept for unexpected kinds.
    if (IsPrimitiveKind(k) || k == VALUE_UNSET) return false;
    if (k == VALUE_OBJECT) return JS_IsFunctionObject(v->pObj);
    VM_Error("unhandled type for JS_IsCallable %d", static_cast<int32_t>(k));
    return false;
}

void JS_NewBooleanObject(RValue* out, bool value) {
    const RValue b = RValue_MakeBool(value);
    ZoObjectBase* o = js_convert_detail::NewWrapper(out, "Boolean", g_JSLibrary.booleanPrototype, &b);
    // Slot 0: a plain object whose "constructor" is the Boolean object.
    ContextStack_Push(o);
    // The two objects end up referring to each other: inner names o as its constructor, and o
    // holds inner in its prototype slot.
    RValue inner;
    JS_StandardObject(&inner);
    inner.pObj->AddObject("constructor", o, JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE);
    RValue* slot = o->FindOrAllocSlot(JS_SLOT_PROTOTYPE);
    RValue_Release(slot);
    *slot = inner;
    // Set after the assignment, because copying inner also overwrote the slot's flags.
    slot->flags = JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE;
    ContextStack_Pop();
}

// Needs only the wrapper; unlike the Boolean object, no prototype slot is filled here.
void JS_NewNumberObject(RValue* out, double value) {
    const RValue n = RValue_MakeReal(value);
    js_convert_detail::NewWrapper(out, "Number", g_JSLibrary.numberPrototype, &n);
}

