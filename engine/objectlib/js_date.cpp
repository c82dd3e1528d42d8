// The Date constructor and prototype: thin wrappers over js_date_time.cpp.
// Only toISOString of the prototype's methods does anything; the others are
// registered under their names and throw "unimplemented function".
#include "objectlib/js_date.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_error.h"
#include "objectlib/js_global.h"
#include "objectlib/js_object.h"
#include "script/vm/arguments.h"
#include "script/vm/context_stack.h"

namespace js_date_detail {

// Builds the Date constructor, its prototype and its built-ins on top of the time arithmetic
// declared in js_date.h. Call and construct share one path: the arguments become a time value,
// which NewDateObject stores in an object under "[[PrimitiveValue]]", and toISOString reads that
// property back from the object on top of the context stack. JS_Date_Init has to run before a date
// is made, because new dates take their prototype from g_JSLibrary.datePrototype, which is set
// there.
constexpr uint32_t kWC = JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE;

// Starts from a standard object and then replaces its class and prototype. The old content of out
// is released only once the new object is complete.
void NewDateObject(RValue* out, double time) {
    RValue v = RValue_MakeUndefined();
    JS_StandardObject(&v);
    ZoObjectBase* o = v.pObj;
    o->m_class = "Date";
    o->m_pPrototype = g_JSLibrary.datePrototype;
    o->AddReal("[[PrimitiveValue]]", time, 0);
    RValue_Release(out);
    *out = v;
}

// No argument means the current time, a single string is parsed, another single value is taken as
// milliseconds, and two or more arguments are calendar parts.
double TimeOfArguments(int32_t argc, RValue* args) {
    if (argc <= 0) return JS_DateNow();
    if (argc == 1) {
        if (args[0].Kind() == VALUE_STRING) return JS_DateParse(RValue_GetString(&args[0]));
        return ZoGetReal(args, 0);
    }
    double parts[7];
    const int32_t n = argc < 7 ? argc : 7;
    for (int32_t i = 0; i < n; ++i) parts[i] = ZoGetReal(args, i);
    // Converting an argument can leave an exception pending. The parts are then not used and 0.0
    // is only a filler; the callers still build an object from it.
    if (JS_ExceptionPending()) return 0.0;
    return JS_DateFromParts(parts, n);
}

}  // namespace js_date_detail

void JS_Date_Construct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_date_detail;
    NewDateObject(result, TimeOfArguments(argc, args));
}

void JS_Date_Call(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_date_detail;
    RValue date = RValue_MakeUndefined();
    NewDateObject(&date, TimeOfArguments(argc, args));
    ContextStack_Push(date.pObj);
    RValue text = RValue_MakeUndefined();
    const int32_t status = F_JS_ToString(&text, &date);
    // The pop comes before the status test so that a failed conversion also leaves the context
    // stack balanced. On failure result keeps what it held.
    ContextStack_Pop();
    if (status != JS_STATUS_OK) return;
    RValue_Release(result);
    *result = text;
}

void JS_Date_Now(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(result, JS_DateNow()); }

void JS_Date_UTC(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_date_detail;
    double parts[7];
    // Arguments past the seventh are ignored. Date.UTC(2000, 1, 29) fills three parts, and since
    // months count from 0 it gives 2000-02-29, which is 951782400000.
    const int32_t n = argc < 7 ? argc : 7;
    for (int32_t i = 0; i < n; ++i) parts[i] = ZoGetReal(args, i);
    RValue_SetReal(result, JS_DateFromParts(parts, n));
}

void JS_Date_ParseBuiltin(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_date_detail;
    const char* text = argc > 0 ? ZoGetString(args, 0) : nullptr;
    RValue_SetReal(result, JS_DateParse(text != nullptr ? text : ""));
}

void JS_Date_ToISOString(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    using namespace js_date_detail;
    ZoObjectBase* self = JS_ThisObject();
    // The presence of this property decides whether the object counts as a date; m_class is not
    // consulted.
    const RValue* cell = self != nullptr ? self->FindSlotByName("[[PrimitiveValue]]") : nullptr;
    if (cell == nullptr) {
        JSThrowRangeError("NoMessage");
        return;
    }
    const double t = cell->Kind() == VALUE_REAL ? cell->val : 0.0;
    std::string text;
    // An invalid time value has no components to write.
    if (!JS_DateISOText(t, &text)) {
        JSThrowRangeError("NoMessage");
        return;
    }
    RValue_SetString(result, text.c_str());
}

void JS_Date_Init() {
    using namespace js_date_detail;
    RValue v = RValue_MakeUndefined();
    JS_StandardObject(&v);
    ZoObjectBase* proto = v.pObj;
    // The prototype stays on the context stack until the matching pop below. JS_ThisObject reads
    // the top of this same stack, so an unbalanced push would change the object later methods run
    // on.
    ContextStack_Push(proto);
    proto->m_class = "Date";
    g_JSLibrary.datePrototype = proto;
    static const char* const kMethods[] = {
        "toString",       "toDateString",       "toTimeString",    "toLocaleString",  "toLocaleDateString",
        "toLocaleTimeString", "valueOf",        "getTime",         "getFullYear",     "getUTCFullYear",
        "getMonth",       "getUTCMonth",        "getDate",         "getUTCDate",      "getDay",
        "getUTCDay",      "getHours",           "getUTCHours",     "getMinutes",      "getUTCMinutes",
        "getSeconds",     "getUTCSeconds",      "getMilliseconds", "getUTCMilliseconds", "getTimezoneOffset",
        "setTime",        "setMilliseconds",    "setUTCMilliseconds", "setSeconds",   "setUTCSeconds",
        "setMinutes",     "setUTCMinutes",      "setHours",        "setUTCHours",     "setDate",
        "setUTCDate",     "setMonth",           "setUTCMonth",     "setFullYear",     "setUTCFullYear",
        "toUTCString",    "toISOString",        "toJSON",
    };
    for (const char* name : kMethods) {
        // A method that gains a body must be selected here as well, or its name keeps throwing.
        const TNativeFunction f = std::strcmp(name, "toISOString") == 0 ? JS_Date_ToISOString : JS_Unimplemented;
        proto->AddObject(name, JS_NewNativeFunction(f, 0), kWC);
    }
    CScriptRef* ctor = JS_NewNativeFunction(JS_Date_Call, 7);
    // Separate bodies make "new Date" give an object while a plain call goes on to ask for its
    // text.
    ctor->m_pConstruct = JS_Date_Construct;
    RValue* slot = ctor->FindOrAllocSlot(JS_SLOT_PROTOTYPE);
    // The slot is filled by hand, so its previous value has to be released before pObj is
    // overwritten.
    RValue_Release(slot);
    slot->pObj = proto;
    slot->flags = kWC;
    slot->kind = VALUE_OBJECT;
    proto->AddObject("constructor", ctor, 0);
    ctor->AddObject("now", JS_NewNativeFunction(JS_Date_Now, 0), 0);
    ctor->AddObject("UTC", JS_NewNativeFunction(JS_Date_UTC, 7), 0);
    ctor->AddObject("parse", JS_NewNativeFunction(JS_Date_ParseBuiltin, 0), 0);
    ContextStack_Pop();
    // Published last, when constructor and prototype already refer to each other. The global
    // object must exist by now, otherwise nothing is registered.
    JS_AddGlobal("Date", ctor);
}
