// The Number constructor and Number.prototype: thin wrappers over the typed
// text forms of js_number_format.cpp.
#include "objectlib/js_number.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_error.h"
#include "objectlib/js_function.h"
#include "objectlib/js_object.h"
#include "objectlib/js_property_queries.h"
#include "script/vm/context_stack.h"

namespace js_number_detail {

// Implements the Number constructor, its constants and the methods of Number.prototype. The
// methods read the number from the "[[PrimitiveValue]]" cell of the current this through
// ThisNumber, check their argument, and leave the digits to the typed formatting functions.
// Conversion failures travel as a status: a pending exception means return without throwing again,
// while a plain failure lets the method choose its own error. JS_Number_Init ties constructor and
// prototype together and stores the prototype in g_JSLibrary.
constexpr uint32_t kWC = JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE;

// Goes by the text of the class name, so Number.prototype, which JS_Number_Init gives that class,
// passes as well.
bool IsNumberObject(const ZoObjectBase* o) {
    return o != nullptr && o->m_class != nullptr && std::strcmp(o->m_class, "Number") == 0;
}

// The number held by this: its own "[[PrimitiveValue]]" cell; an absent cell reads as +0.
double ThisNumber() {
    ZoObjectBase* self = JS_ThisObject();
    if (self == nullptr) return 0.0;
    // Values of other kinds, such as a string in this cell, also read as 0.
    const RValue* cell = self->FindSlotByName("[[PrimitiveValue]]");
    if (cell == nullptr) return 0.0;
    switch (cell->Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL: return cell->val;
        case VALUE_INT32: return cell->v32;
        case VALUE_INT64: return static_cast<double>(cell->v64);
        default: return 0.0;
    }
}

// ToNumber then ToInteger (NaN gives 0, otherwise truncation toward zero).
// Answers the conversion's status; *out is the integer as a double.
int32_t IntegerArgument(const RValue* v, double* out) {
    RValue n = RValue_MakeReal(0.0);
    const int32_t status = F_JS_ToNumber(&n, v);
    // -2.7 becomes -2. The infinities stay infinite, so callers must check the range before
    // casting to int32. On failure out is not written.
    if (status != JS_STATUS_OK) return status;
    *out = n.val != n.val ? 0.0 : std::trunc(n.val);
    return JS_STATUS_OK;
}

// An unset value counts as undefined, so methods treat both like a missing argument.
bool IsUndefined(const RValue& v) { return v.Kind() == VALUE_UNDEFINED || v.Kind() == VALUE_UNSET; }

void SetText(RValue* result, const std::string& text) { RValue_SetString(result, text.c_str()); }

// Reads the digit count argument: def without one (or undefined); false when
// the method must return (an exception is pending or was thrown).
bool DigitsArgument(int32_t argc, RValue* args, double def, double* out) {
    *out = def;
    // Passing undefined explicitly keeps the default already stored in out.
    if (argc < 1 || IsUndefined(args[0])) return true;
    const int32_t status = IntegerArgument(&args[0], out);
    if (status == JS_STATUS_PENDING) return false;
    if (status != JS_STATUS_OK) {
        JSThrowTypeError("NoMessage");
        return false;
    }
    return true;
}

// Points a slot, addressed by id, at an object. The old value is released before its fields are
// overwritten, and bits replace the cell's flags entirely.
void SetObjectSlot(ZoObjectBase* o, int32_t id, ZoObjectBase* target, uint32_t bits) {
    RValue* cell = o->FindOrAllocSlot(id);
    RValue_Release(cell);
    cell->pObj = target;
    cell->flags = bits;
    cell->kind = VALUE_OBJECT;
}

}  // namespace js_number_detail

void JS_Number_Construct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_number_detail;
    RValue n = RValue_MakeReal(0.0);
    // Without an argument n keeps its 0, so new Number() holds 0.
    if (argc > 0) {
        const int32_t status = F_JS_ToNumber(&n, &args[0]);
        if (status == JS_STATUS_PENDING) return;
        if (status != JS_STATUS_OK) {
            JSThrowTypeError("Could not convert to a number");
            return;
        }
    }
    // The old result is dropped only after the conversion succeeded; the error returns above leave
    // it untouched.
    RValue_Release(result);
    JS_NewNumberObject(result, n.val);
}

void JS_Number_ToString(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_number_detail;
    // ThisNumber would read 0 from an object without the cell, so the class is checked first.
    if (!IsNumberObject(JS_ThisObject())) {
        JSThrowTypeError("Cannot use Number.prototype.toString on an object which is not of type Number.");
        return;
    }
    const double number = ThisNumber();
    double radix = 10.0;
    if (argc == 1 && !IsUndefined(args[0])) {
        const int32_t status = IntegerArgument(&args[0], &radix);
        if (status == JS_STATUS_PENDING) return;
        // A failed conversion becomes radix 0, which the range test below turns into the
        // RangeError. NaN takes the same way, as IntegerArgument makes it 0.
        if (status != JS_STATUS_OK) radix = 0.0;
    }
    // Base 10 uses the normal number text and skips the radix conversion.
    if (radix == 10.0) {
        SetText(result, JS_NumberText(number));
        return;
    }
    // The fraction is already cut off here, so 16.9 works as 16 and 36.5 as 36, while 1.9 becomes
    // 1 and is refused. Infinity fails too, which keeps the cast below in range.
    if (!(radix >= 2.0 && radix <= 36.0)) {
        JSThrowRangeError("Number.prototype.toString radix must be between 2 and 36 inclusive.");
        return;
    }
    SetText(result, JS_NumberToRadixText(number, static_cast<int32_t>(radix)));
}

void JS_Number_ToLocaleString(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    using namespace js_number_detail;
    if (!IsNumberObject(JS_ThisObject())) {
        JSThrowTypeError("NoMessage");
        return;
    }
    // The same text as toString in base 10; arguments are ignored.
    SetText(result, JS_NumberText(ThisNumber()));
}

void JS_Number_ValueOf(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    using namespace js_number_detail;
    if (!IsNumberObject(JS_ThisObject())) {
        JSThrowTypeError("NoMessage");
        return;
    }
    RValue_SetReal(result, ThisNumber());
}

void JS_Number_ToFixed(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_number_detail;
    double f = 0.0;
    if (!DigitsArgument(argc, args, 0.0, &f)) return;
    // f cannot be NaN here, since IntegerArgument turned that into 0, so two comparisons are
    // enough. 0 to 20 pass, and 20.9 counts as 20.
    if (f < 0.0 || f > 20.0) {
        JSThrowRangeError("Number.prototype.toFixed fraction digits should be >= 1 and <= 20");
        return;
    }
    SetText(result, JS_NumberToFixed(ThisNumber(), static_cast<int32_t>(f)));
}

void JS_Number_ToExponential(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_number_detail;
    double f = 5.0;
    // Without an argument, five fraction digits are used.
    if (!DigitsArgument(argc, args, 5.0, &f)) return;
    if (f < 0.0 || f > 20.0) {
        JSThrowRangeError("Number.prototype.toExponential fraction digits should be >= 1 and <= 20");
        return;
    }
    SetText(result, JS_NumberToExponential(ThisNumber(), static_cast<int32_t>(f)));
}

void JS_Number_ToPrecision(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_number_detail;
    const double number = ThisNumber();
    // With no precision the method answers the ordinary number text.
    if (argc < 1 || IsUndefined(args[0])) {
        SetText(result, number != number ? std::string("NaN") : JS_NumberText(number));
        return;
    }
    // Converts by itself instead of through DigitsArgument, because a value that cannot be
    // converted has to end in the RangeError here, not in a TypeError.
    RValue p = RValue_MakeReal(0.0);
    const int32_t status = F_JS_ToNumber(&p, &args[0]);
    if (status == JS_STATUS_PENDING) return;
    // Truncation comes before the range test: 20.5 is accepted as 20, while 0.9 becomes 0 and is
    // refused.
    const double precision = status == JS_STATUS_OK && p.val == p.val ? std::trunc(p.val) : 0.0;
    if (status != JS_STATUS_OK || p.val != p.val || precision < 1.0 || precision > 20.0) {
        JSThrowRangeError("Number.prototype.toPrecision fraction digits should be > 1 and <= 20");
        return;
    }
    SetText(result, JS_NumberToPrecision(number, static_cast<int32_t>(precision)));
}

void JS_Number_Init() {
    using namespace js_number_detail;
    ZoObjectBase* proto = nullptr;
    {
        RValue v;
        JS_StandardObject(&v);
        proto = v.pObj;
    }
    ContextStack_Push(proto);
    proto->m_class = "Number";
    // Makes the prototype itself a Number of value 0, so valueOf works on it directly.
    proto->AddReal("[[PrimitiveValue]]", 0.0, 0);
    // From here on MarkRoots reports the prototype to the collector.
    g_JSLibrary.numberPrototype = proto;
    struct Method {
        const char* name;
        TNativeFunction function;
        int32_t length;
    };
    const Method methods[] = {
        {"toString", JS_Number_ToString, 0},       {"toLocaleString", JS_Number_ToLocaleString, 0},
        {"valueOf", JS_Number_ValueOf, 0},         {"toFixed", JS_Number_ToFixed, 1},
        {"toExponential", JS_Number_ToExponential, 1}, {"toPrecision", JS_Number_ToPrecision, 1},
    };
    for (const Method& m : methods) proto->AddObject(m.name, JS_NewNativeFunction(m.function, m.length), kWC);
    CScriptRef* ctor = JS_NewNativeFunction(JS_Number_Call, 0);
    // The function carries two entry points: JS_Number_Call as its native body and
    // JS_Number_Construct for construction.
    ctor->m_pConstruct = JS_Number_Construct;
    // Links both ways: the constructor's prototype slot points at proto, and proto's "constructor"
    // points back.
    SetObjectSlot(ctor, JS_SLOT_PROTOTYPE, proto, kWC);
    proto->AddObject("constructor", ctor, 0);
    uint64_t nanBits = 0x7FFFFFFFFFFFFFFFull;
    double nan;
    std::memcpy(&nan, &nanBits, sizeof nan);
    ctor->AddReal("MAX_VALUE", std::numeric_limits<double>::max(), 0);
    // The smallest positive value is the denormal 5e-324; numeric_limits min() would give the
    // smallest normal one, about 2.2e-308.
    ctor->AddReal("MIN_VALUE", std::numeric_limits<double>::denorm_min(), 0);
    ctor->AddReal("NaN", nan, 0);
    ctor->AddReal("NEGATIVE_INFINITY", -std::numeric_limits<double>::infinity(), 0);
    ctor->AddReal("POSITIVE_INFINITY", std::numeric_limits<double>::infinity(), 0);
    ContextStack_Pop();
    JS_AddGlobal("Number", ctor);
}
