// The Boolean object and the error kinds.
#include "objectlib/js_error.h"

#include <cstring>
#include <string>

#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_object.h"
#include "script/vm/arguments.h"
#include "script/vm/context_stack.h"

namespace js_error_detail {

// Sets up the Boolean object and the seven error kinds and holds the bodies of their constructors
// and methods. Each error kind gets one creating function from a macro, used for both call and
// construct, which ends in JS_NewErrorObject with the prototype kept in g_JSLibrary. The methods
// find their object on top of the context stack, where the setup functions also hold a prototype
// while they fill it. JS_Error_Init depends on g_JSLibrary.objectPrototype and makes Error first,
// since the other kinds inherit from its prototype.
constexpr uint32_t kWC = JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE;

// Overwrites a numbered slot with an object reference. The old value is released first, because
// writing pObj would lose it, and the old flags are replaced by bits.
void SetObjectSlot(ZoObjectBase* o, int32_t id, ZoObjectBase* target, uint32_t bits) {
    RValue* cell = o->FindOrAllocSlot(id);
    RValue_Release(cell);
    cell->pObj = target;
    cell->flags = bits;
    cell->kind = VALUE_OBJECT;
}

ZoObjectBase* NewPlain() {
    RValue v;
    JS_StandardObject(&v);
    return v.pObj;
}

// Compares the class text, not the pointer, and answers false for a null object or an object
// without a class.
bool HasClass(const ZoObjectBase* o, const char* name) {
    return o != nullptr && o->m_class != nullptr && std::strcmp(o->m_class, name) == 0;
}

// A constructor: a built-in function whose call and construct run `create`.
CScriptRef* NewConstructor(TNativeFunction create, ZoObjectBase* prototype) {
    CScriptRef* f = JS_NewNativeFunction(create, 0);
    // Construct runs the same body as call, so "Error(x)" and "new Error(x)" both give a new error
    // object.
    f->m_pConstruct = create;
    SetObjectSlot(f, JS_SLOT_PROTOTYPE, prototype, kWC);
    return f;
}

// Reads a property for use in a message. An absent or undefined property and a failed conversion
// all give empty text, so the caller can't tell them apart.
std::string TextOfProperty(ZoObjectBase* o, const char* name) {
    RValue v = RValue_MakeUndefined();
    JS_Object_Get(o, &v, name);
    if (v.Kind() == VALUE_UNSET || v.Kind() == VALUE_UNDEFINED) return "";
    RValue text = RValue_MakeUndefined();
    std::string out;
    // The characters belong to the value in text, so they are copied into out before that value is
    // released.
    if (F_JS_ToString(&text, &v) == JS_STATUS_OK && RValue_GetString(&text) != nullptr) out = RValue_GetString(&text);
    RValue_Release(&text);
    return out;
}

// Kind serves both as the function's prefix and, turned into a string, as the error's name. The
// prototype field is read when the function runs, so a constructor can be built before its
// prototype is stored in g_JSLibrary.
#define JS_ERROR_KIND(Kind, Field)                                                                            \
    void Kind##_Create(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {                   \
        JS_NewErrorObject(#Kind, g_JSLibrary.Field, result, argc, args);                                       \
    }
JS_ERROR_KIND(Error, errorPrototype)
JS_ERROR_KIND(EvalError, evalErrorPrototype)
JS_ERROR_KIND(RangeError, rangeErrorPrototype)
JS_ERROR_KIND(ReferenceError, referenceErrorPrototype)
JS_ERROR_KIND(SyntaxError, syntaxErrorPrototype)
JS_ERROR_KIND(TypeError, typeErrorPrototype)
JS_ERROR_KIND(URIError, uriErrorPrototype)
#undef JS_ERROR_KIND

}  // namespace js_error_detail

ZoObjectBase* JS_ThisObject() { return ContextStack_Top(); }

void JS_AddGlobal(const char* name, ZoObjectBase* object) {
    if (g_JSLibrary.globalObject != nullptr) g_JSLibrary.globalObject->AddObject(name, object, 0);
}

void JS_TypeError_Create(RValue* result, CInstance* s, CInstance* o, int32_t argc, RValue* args) {
    js_error_detail::TypeError_Create(result, s, o, argc, args);
}
void JS_ReferenceError_Create(RValue* result, CInstance* s, CInstance* o, int32_t argc, RValue* args) {
    js_error_detail::ReferenceError_Create(result, s, o, argc, args);
}

// ---- Boolean ----

void JS_Boolean_Call(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // A plain call gives a primitive boolean, false without arguments; only construct makes a
    // wrapper object.
    RValue_SetBool(result, argc > 0 && JS_ToBoolean(&args[0]));
}

void JS_Boolean_Construct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // Worked out before result is released, so the answer would hold even if result and the
    // argument were the same cell.
    const bool value = argc > 0 && JS_ToBoolean(&args[0]);
    RValue_Release(result);
    JS_NewBooleanObject(result, value);
}

void JS_Boolean_ToString(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    ZoObjectBase* self = JS_ThisObject();
    if (!js_error_detail::HasClass(self, "Boolean")) {
        JSThrowTypeError("Boolean.toString : object is not a Boolean");
        return;
    }
    RValue v;
    JS_GetOwnProperty(self, &v, "[[PrimitiveValue]]");
    // An object of the right class that lacks the property still gets a text instead of an
    // exception.
    const char* text = v.Kind() == VALUE_UNSET ? "unknown-bool" : (v.val != 0.0 ? "true" : "false");
    RValue_SetString(result, text);
}

void JS_Boolean_ValueOf(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    ZoObjectBase* self = JS_ThisObject();
    if (!js_error_detail::HasClass(self, "Boolean")) {
        JSThrowTypeError("Boolean.valueOf : object is not a Boolean");
        return;
    }
    RValue v;
    JS_GetOwnProperty(self, &v, "[[PrimitiveValue]]");
    // Without a stored value the method leaves result released and does not throw.
    if (v.Kind() == VALUE_UNSET) {
        RValue_Release(result);
        return;
    }
    RValue_SetBool(result, v.val != 0.0);
}

void JS_Boolean_Init() {
    using namespace js_error_detail;
    ZoObjectBase* proto = NewPlain();
    ContextStack_Push(proto);
    proto->m_class = "Boolean";
    // The prototype is itself a Boolean holding false, so its own methods pass the class check
    // when run on it.
    proto->AddBool("[[PrimitiveValue]]", false, 0);
    proto->AddObject("toString", JS_NewNativeFunction(JS_Boolean_ToString, 0), 0);
    proto->AddObject("valueOf", JS_NewNativeFunction(JS_Boolean_ValueOf, 0), 0);
    g_JSLibrary.booleanPrototype = proto;
    CScriptRef* ctor = JS_NewNativeFunction(JS_Boolean_Call, 0);
    ctor->m_pConstruct = JS_Boolean_Construct;
    // This slot holds what scripts see as the constructor's prototype property, while
    // g_JSLibrary.booleanPrototype keeps the same object for the library's own use.
    SetObjectSlot(ctor, JS_SLOT_PROTOTYPE, proto, kWC);
    proto->AddObject("constructor", ctor, 0);
    ContextStack_Pop();
    JS_AddGlobal("Boolean", ctor);
}

// ---- Errors ----

void JS_NewErrorObject(const char* name, ZoObjectBase* prototype, RValue* result, int32_t argc, RValue* args) {
    using namespace js_error_detail;
    std::string message;
    if (argc > 0) {
        const char* text = ZoGetString(args, 0);
        // A null text leaves the message empty.
        if (text != nullptr) message = text;
    }
    ZoObjectBase* e = NewPlain();
    // The error stays on the context stack while its properties and the second object are made;
    // the pop below must remain paired with this push.
    ContextStack_Push(e);
    e->m_class = "Error";
    // m_pPrototype is the inheritance link to the kind's shared prototype. It is separate from the
    // JS_SLOT_PROTOTYPE slot filled further down.
    e->m_pPrototype = prototype;
    e->AddString("message", message.c_str(), 0);
    e->AddString("name", name, 0);
    e->AddString("callstack", "", 0);
    // Each error also gets a small object of its own in its prototype slot, whose "constructor"
    // refers back to the error, so the two form a cycle.
    ZoObjectBase* inner = NewPlain();
    inner->AddObject("constructor", e, kWC);
    SetObjectSlot(e, JS_SLOT_PROTOTYPE, inner, kWC);
    ContextStack_Pop();
    // Released only now, after the message has been copied out of the arguments and the error is
    // complete.
    RValue_Release(result);
    result->pObj = e;
    result->flags = 0;
    result->kind = VALUE_OBJECT;
}

void JS_Error_ToString(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    using namespace js_error_detail;
    ZoObjectBase* self = JS_ThisObject();
    // Errors of all seven kinds pass, because JS_NewErrorObject gives them the class "Error"
    // whatever their name. The prototypes carry "[[Error]]" instead and are refused.
    if (!HasClass(self, "Error")) {
        JSThrowTypeError("NoMessage");
        return;
    }
    const std::string name = TextOfProperty(self, "name");
    const std::string message = TextOfProperty(self, "message");
    // The colon appears only when both parts have text: "TypeError" and "bad index" give
    // "TypeError: bad index", while an empty message gives just "TypeError".
    std::string text = name.empty() ? message : (message.empty() ? name : name + ": " + message);
    RValue_SetString(result, text.c_str());
}

CScriptRef* JS_CreateErrorConstructor(const char* name, TNativeFunction create, ZoObjectBase** prototypeSlot,
                                      ZoObjectBase* parentPrototype) {
    using namespace js_error_detail;
    ZoObjectBase* proto = NewPlain();
    ContextStack_Push(proto);
    proto->m_class = "[[Error]]";
    // Properties that a kind's prototype lacks are looked up in the parent, which is Error's
    // prototype for the six derived kinds.
    proto->m_pPrototype = parentPrototype;
    proto->AddString("name", name, kWC);
    proto->AddString("message", "", kWC);
    proto->AddObject("toString", JS_NewNativeFunction(JS_Error_ToString, 0), kWC);
    CScriptRef* ctor = NewConstructor(create, proto);
    // Constructor and prototype now refer to each other, one by slot and the other by name.
    proto->AddObject("constructor", ctor, 0);
    ContextStack_Pop();
    *prototypeSlot = proto;
    return ctor;
}

void JS_Error_Init() {
    using namespace js_error_detail;
    JSLibraryState& s = g_JSLibrary;
    CScriptRef* ctors[7];
    // Has to come first: the call writes s.errorPrototype, which the following calls read as their
    // parent.
    ctors[0] = JS_CreateErrorConstructor("Error", Error_Create, &s.errorPrototype, s.objectPrototype);
    ctors[1] = JS_CreateErrorConstructor("EvalError", EvalError_Create, &s.evalErrorPrototype, s.errorPrototype);
    ctors[2] = JS_CreateErrorConstructor("RangeError", RangeError_Create, &s.rangeErrorPrototype, s.errorPrototype);
    ctors[3] = JS_CreateErrorConstructor("ReferenceError", ReferenceError_Create, &s.referenceErrorPrototype,
                                         s.errorPrototype);
    ctors[4] = JS_CreateErrorConstructor("SyntaxError", SyntaxError_Create, &s.syntaxErrorPrototype, s.errorPrototype);
    ctors[5] = JS_CreateErrorConstructor("TypeError", TypeError_Create, &s.typeErrorPrototype, s.errorPrototype);
    ctors[6] = JS_CreateErrorConstructor("URIError", URIError_Create, &s.uriErrorPrototype, s.errorPrototype);
    const char* names[7] = {"Error", "EvalError", "RangeError", "ReferenceError", "SyntaxError", "TypeError", "URIError"};
    // names and ctors are matched by index, so a new kind must take the same place in both arrays,
    // and their sizes and this bound must grow together.
    for (int32_t i = 0; i < 7; ++i) JS_AddGlobal(names[i], ctors[i]);
}
