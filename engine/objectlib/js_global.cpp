// The global object's values and functions, and the built-ins object "lw"
// through which the engine's built-in functions, constants and global
// built-in variables are reachable as properties.
#include "objectlib/js_global.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_error.h"
#include "objectlib/js_object.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/constants.h"
#include "script/vm/context_stack.h"

namespace js_global_detail {

constexpr uint32_t kMethodBits = JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE;

// The terminator is not a blank, so the skipping loops in the two parse functions stop at the end
// of the text.
bool IsBlank(char c) { return c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }

locale_t CLocale() {
    // Created on first use and kept for the rest of the run. Parsing with it makes the decimal
    // separator a point whatever locale the process has set.
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

void SetNaN(RValue* result) {
    // The old value is released first because the assignment below simply replaces it.
    RValue_Release(result);
    *result = JS_NaN();
}

// Letters count from 10 in either case, so 'F' gives 15 and 'z' gives 35. The 99 is above the
// highest radix of 36, so one comparison with the radix rejects both foreign characters and the
// terminator.
int32_t DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Text of the first argument for parseInt/parseFloat; false when the function ends.
bool FirstText(RValue* text, RValue* args, const char* message) {
    // Reads args[0] unchecked, so callers test argc first. They also release text when this
    // returns false.
    const int32_t status = F_JS_ToString(text, &args[0]);
    // An exception is already pending here, so no second one is raised over it.
    if (status == JS_STATUS_PENDING) return false;
    if (status != JS_STATUS_OK || RValue_GetString(text) == nullptr) {
        JSThrowTypeError(message);
        return false;
    }
    return true;
}

// Fills one object from three tables: functions, constants and global built-in variables.
// Everything is added as enumerable, so a for-in loop over the object lists it.
ZoObjectBase* BuildBuiltinsObject() {
    RValue v;
    JS_StandardObject(&v);
    ZoObjectBase* lw = v.pObj;
    ContextStack_Push(lw);
    for (int32_t i = 0; i < Function_Count(); ++i) {
        BuiltinFunction* record = nullptr;
        TBuiltinFunction function = nullptr;
        int32_t argc = 0;
        uint8_t flag = 0;
        Function_GetInfo(i, &record, &function, &argc, &flag);
        if (record == nullptr || function == nullptr) continue;
        lw->AddObject(record->name, JS_NewNativeFunction(function, argc), JS_ATTR_ENUMERABLE);
    }
    for (int32_t i = 0; i < g_Constants.m_count; ++i) {
        const char* name = g_Constants.m_pNames[i];
        // The constant called "global" is left out; the global object defines a property of that
        // name itself in JS_Global_Init.
        if (name == nullptr || std::strcmp(name, "global") == 0) continue;
        lw->AddRValue(name, &g_Constants.m_pValues[i], JS_ATTR_ENUMERABLE);
    }
    for (int32_t i = 0; i < g_VariableTable.count; ++i) {
        const BuiltinVariable& row = g_VariableTable.rows[i];
        if (row.name == nullptr || !JS_IsGlobalBuiltinVariable(row.name)) continue;
        // Variables become accessors, so each read or write goes through the variable's getter or
        // setter. Constants are instead stored once as values.
        lw->AddObject(row.name, JS_NewVariableAccessor(row.getter, row.setter), JS_ATTR_ENUMERABLE);
    }
    // Ends the scope chain here. JS_Global_Init links the global object to this one, giving the
    // order global object, built-ins, nothing.
    lw->m_pNextScope = nullptr;
    ContextStack_Pop();
    return lw;
}

}  // namespace js_global_detail

void JS_Unimplemented(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    JSThrowReferenceError("unimplemented function");
}

void JS_Global_IsNaN(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue n = RValue_MakeReal(0.0);
    const RValue undefinedValue = RValue_MakeUndefined();
    const int32_t status = F_JS_ToNumber(&n, argc > 0 ? &args[0] : &undefinedValue);
    // With an exception pending, the result is left as it was.
    if (status == JS_STATUS_PENDING) return;
    // A value that cannot be converted counts as not a number. NaN is the one value that differs
    // from itself, which is what the comparison tests. A call without arguments tests undefined.
    RValue_SetBool(result, status != JS_STATUS_OK || n.val != n.val);
}

void JS_Global_IsFinite(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue n = RValue_MakeReal(0.0);
    const RValue undefinedValue = RValue_MakeUndefined();
    const int32_t status = F_JS_ToNumber(&n, argc > 0 ? &args[0] : &undefinedValue);
    if (status == JS_STATUS_PENDING) return;
    // A failed conversion gives false, so such a value is reported as NaN by isNaN and as not
    // finite here.
    RValue_SetBool(result, status == JS_STATUS_OK && std::isfinite(n.val));
}

void JS_Global_ParseInt(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_global_detail;
    if (argc < 1) {
        SetNaN(result);
        return;
    }
    RValue text = RValue_MakeUndefined();
    if (!FirstText(&text, args, "parseInt expects a string as the first argument")) {
        RValue_Release(&text);
        return;
    }
    const char* p = RValue_GetString(&text);
    while (IsBlank(*p)) ++p;
    int64_t sign = 1;
    if (*p == '+') ++p;
    else if (*p == '-') {
        sign = -1;
        ++p;
    }
    // Zero stands for "choose from the text". It covers a missing radix, an explicit 0 and a
    // conversion that failed without an exception.
    uint32_t radix = 0;
    if (argc > 1) {
        RValue r = RValue_MakeReal(0.0);
        const int32_t status = F_JS_ToInteger(&r, &args[1]);
        if (status == JS_STATUS_PENDING) {
            RValue_Release(&text);
            return;
        }
        // Going through int32 to unsigned turns -1 into 4294967295, so negative radixes fail the
        // upper limit below.
        if (status == JS_STATUS_OK) radix = static_cast<uint32_t>(static_cast<int32_t>(r.val));
    }
    // The second character is read only when the first is '0', so an empty text is not read past
    // its terminator.
    const bool hexPrefix = p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if (radix != 0) {
        if (radix < 2 || radix > 36) {
            RValue_Release(&text);
            SetNaN(result);
            return;
        }
        // The prefix is skipped only for radix 16. With radix 10, "0x1F" yields 0, because parsing
        // stops at the x.
        if (radix == 16 && hexPrefix) p += 2;
    } else if (hexPrefix) {
        p += 2;
        radix = 16;
    } else {
        radix = 10;
    }
    // At least one digit is required, so an empty text, a lone sign and a bare "0x" all give NaN.
    if (DigitValue(*p) >= static_cast<int32_t>(radix)) {
        RValue_Release(&text);
        SetNaN(result);
        return;
    }
    uint32_t value = 0;
    // Stops at the first character that is no digit in this radix and ignores the rest: "12px" in
    // radix 10 goes through 1 to 12 and ends at the p.
    for (; DigitValue(*p) < static_cast<int32_t>(radix); ++p) value = value * radix + static_cast<uint32_t>(DigitValue(*p));
    // The pointer p refers into this text, so the release has to wait until the last digit has
    // been read.
    RValue_Release(&text);
    const int32_t signedValue = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(value) * sign));
    RValue_SetReal(result, static_cast<double>(signedValue));
}

void JS_Global_ParseFloat(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_global_detail;
    if (argc < 1) {
        SetNaN(result);
        return;
    }
    RValue text = RValue_MakeUndefined();
    if (!FirstText(&text, args, "parseFloat expects a string as the first argument")) {
        RValue_Release(&text);
        return;
    }
    const char* p = RValue_GetString(&text);
    while (IsBlank(*p)) ++p;
    char* stop = nullptr;
    // strtod_l sets errno on a range error but does not clear it on success, so an old value would
    // be misread below.
    errno = 0;
    const double d = strtod_l(p, &stop, CLocale());
    // An end pointer that has not moved means no number was found. It is compared before the text
    // it points into is released.
    const bool consumed = stop != p;
    const bool range = errno == ERANGE;
    RValue_Release(&text);
    // ERANGE can signal overflow as well as underflow, and the infinity test picks out overflow.
    // "1e999" therefore gives NaN, while a number too small to represent keeps the value returned.
    if (!consumed || (range && std::isinf(d))) {
        SetNaN(result);
        return;
    }
    RValue_SetReal(result, d);
}

// Equips the existing global object instead of creating one, and does nothing if there is none
// yet.
void JS_Global_Init() {
    using namespace js_global_detail;
    ZoObjectBase* global = g_JSLibrary.globalObject;
    if (global == nullptr) return;
    ContextStack_Push(global);
    global->m_class = "Object";
    global->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    global->m_getOwnProperty = JS_Object_GetOwnProperty;
    global->m_deleteProperty = JS_Object_Delete;
    global->m_defineProperty = JS_Object_DefineOwnProperty;
    const RValue undefinedValue = RValue_MakeUndefined();
    // These three values get no attribute bits, so they are not writable, enumerable or
    // configurable.
    global->AddRValue("undefined", &undefinedValue, 0);
    global->AddReal("NaN", JS_NaN().val, 0);
    global->AddReal("Infinity", INFINITY, 0);
    struct Row {
        const char* name;
        TNativeFunction function;
    };
    const Row rows[] = {
        {"isNaN", JS_Global_IsNaN},
        {"isFinite", JS_Global_IsFinite},
        {"parseInt", JS_Global_ParseInt},
        {"parseFloat", JS_Global_ParseFloat},
        {"decodeURI", JS_Unimplemented},
        {"decodeURIComponent", JS_Unimplemented},
        {"encodeURI", JS_Unimplemented},
        {"encodeURIComponent", JS_Unimplemented},
    };
    for (const Row& row : rows) global->AddObject(row.name, JS_NewNativeFunction(row.function, 0), kMethodBits);
    ZoObjectBase* lw = BuildBuiltinsObject();
    g_JSLibrary.builtinsObject = lw;
    global->AddObject("lw", lw, JS_ATTR_ENUMERABLE);
    global->AddObject("global", global, JS_ATTR_ENUMERABLE);
    // Besides being the property "lw", the built-ins object is linked as the scope after the
    // global object.
    global->m_pNextScope = lw;
    ContextStack_Pop();
}
