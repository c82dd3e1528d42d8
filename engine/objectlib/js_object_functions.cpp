// Object.prototype, the Object constructor and the functions on it.
#include "objectlib/js_object_functions.h"

#include <string>
#include <vector>

#include "base/console.h"
#include "objectlib/js_array.h"
#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_error.h"
#include "objectlib/js_for_in.h"
#include "objectlib/js_object.h"
#include "objectlib/js_property_queries.h"
#include "script/vm/context_stack.h"
#include "script/vm/runtime_error.h"

namespace js_object_functions_detail {

constexpr uint32_t kMethodBits = JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE;

// Argument i, or undefined when missing.
RValue Arg(int32_t argc, RValue* args, int32_t i) { return i < argc ? args[i] : RValue_MakeUndefined(); }

// The object of argument 0, or null after throwing TypeError "NoMessage".
ZoObjectBase* ObjectArg(int32_t argc, RValue* args) {
    if (argc < 1 || args[0].Kind() != VALUE_OBJECT || args[0].pObj == nullptr) {
        JSThrowTypeError("NoMessage");
        return nullptr;
    }
    return args[0].pObj;
}

void SetObject(RValue* result, ZoObjectBase* o) {
    RValue_Release(result);
    result->pObj = o;
    result->flags = 0;
    result->kind = VALUE_OBJECT;
}

// Calls fn(name) for each own property name of the walk (mask 1: enumerable only).
template <typename Fn>
void ForEachOwnName(ZoObjectBase* o, uint32_t mask, Fn fn) {
    ForInIterator it;
    JS_ForInIterator_Init(&it, o, mask);
    RValue name = RValue_MakeUndefined();
    while (JS_ForInIterator_Next(&it, &name)) {
        const char* text = RValue_GetString(&name);
        const bool more = text == nullptr || fn(text);
        RValue_Release(&name);
        if (!more) break;
    }
    JS_ForInIterator_Free(&it);
}

struct DescriptorEntry {
    std::string name;
    RValue descriptor;
};

void FreeDescriptorList(std::vector<DescriptorEntry>& list) {
    for (DescriptorEntry& e : list) RValue_Release(&e.descriptor);
    list.clear();
}

// Defines every own enumerable property of `properties` on o; false after throwing.
bool DefineProperties(ZoObjectBase* o, const RValue& properties) {
    const uint32_t k = properties.Kind();
    if (k != VALUE_OBJECT || properties.pObj == nullptr) {
        if (k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64) {
            if (g_pDebugConsole != nullptr)
                g_pDebugConsole->Output("%s\n", "should be converting this to a Boolean or Number but they don't exist yet");
        } else if (k == VALUE_STRING) {
            if (g_pDebugConsole != nullptr)
                g_pDebugConsole->Output("%s\n", "should be converting this to a String but they don't exist yet");
        } else if (k != VALUE_UNDEFINED && k != VALUE_NULL) {
            VM_Error("unhandled type for F_JS_ToObject");
        }
        JSThrowTypeError("NoMessage");
        return false;
    }
    ZoObjectBase* source = properties.pObj;
    std::vector<DescriptorEntry> list;
    bool failed = false;
    ForEachOwnName(source, 1, [&](const char* name) {
        RValue value = RValue_MakeUndefined();
        JS_Object_GetCopy(source, &value, name);
        if (value.Kind() == VALUE_UNSET) return true;
        RValue d = RValue_MakeUndefined();
        if (JS_ToPropertyDescriptor(&d, &value) != 0) {
            RValue_Release(&value);
            failed = true;
            return false;
        }
        DescriptorEntry e{name, RValue_MakeUndefined()};
        e.descriptor.CopyFrom(d);
        e.descriptor.flags = d.flags;
        RValue_Release(&value);
        list.push_back(e);
        return true;
    });
    if (failed) {
        FreeDescriptorList(list);
        JSThrowTypeError("NoMessage");
        return false;
    }
    for (DescriptorEntry& e : list) {
        if (JS_DefineOwnProperty(o, e.name.c_str(), &e.descriptor, true) == JS_DEFINE_THROW) {
            FreeDescriptorList(list);
            JSThrowTypeError("NoMessage");
            return false;
        }
        if (JS_ExceptionPending()) break;
    }
    FreeDescriptorList(list);
    return true;
}

// An Array of the own names of the walk (mask 0 all, 1 enumerable).
void NamesArray(RValue* result, ZoObjectBase* o, uint32_t mask) {
    uint32_t count = 0;
    ForEachOwnName(o, mask, [&](const char*) {
        ++count;
        return true;
    });
    RValue a = RValue_MakeUndefined();
    if (!JS_NewArrayObject(&a, count)) {
        JSThrowRangeError("Invalid array length");
        return;
    }
    ZoObjectBase* store = JS_ArrayStore(a.pObj);
    ContextStack_Push(store);
    uint32_t i = 0;
    ForEachOwnName(o, mask, [&](const char* name) {
        if (i >= count) return false;
        RValue* cell = store->SlotCell(static_cast<int32_t>(i++));
        RValue_Release(cell);
        RValue_InitString(cell, name);
        cell->flags = JS_ATTR_ALL;
        return true;
    });
    ContextStack_Pop();
    RValue_Release(result);
    *result = a;
}

// Clears attribute bits of every own property, then the extensible flag.
void Restrict(RValue* result, int32_t argc, RValue* args, uint32_t clear) {
    ZoObjectBase* o = ObjectArg(argc, args);
    if (o == nullptr) return;
    bool failed = false;
    ForEachOwnName(o, 0, [&](const char* name) {
        RValue v;
        JS_GetOwnProperty(o, &v, name);
        if (v.Kind() == VALUE_UNSET) return true;
        v.flags &= ~clear;
        if (JS_Object_DefineOwnProperty(o, name, &v, true) == JS_DEFINE_THROW) {
            failed = true;
            return false;
        }
        return true;
    });
    if (failed) {
        JSThrowTypeError("NoMessage");
        return;
    }
    o->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
    SetObject(result, o);
}

// isSealed / isFrozen: only enumerable properties are examined.
void TestRestricted(RValue* result, int32_t argc, RValue* args, bool frozen) {
    ZoObjectBase* o = ObjectArg(argc, args);
    if (o == nullptr) return;
    bool answer = true;
    ForEachOwnName(o, 1, [&](const char* name) {
        RValue v;
        JS_GetOwnProperty(o, &v, name);
        if ((v.flags & JS_ATTR_CONFIGURABLE) != 0) answer = false;
        if (frozen && JS_IsDataDescriptor(&v) && !JS_IsAccessorDescriptor(&v) && (v.flags & JS_ATTR_WRITABLE) != 0)
            answer = false;
        return answer;
    });
    RValue_SetBool(result, answer && !o->IsExtensible());
}

}  // namespace js_object_functions_detail


void JS_Object_Call(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_object_functions_detail;
    if (argc > 0 && args[0].Kind() != VALUE_UNDEFINED && args[0].Kind() != VALUE_NULL) {
        RValue o = RValue_MakeUndefined();
        if (F_JS_ToObject(&o, &args[0]) != JS_STATUS_OK || o.Kind() != VALUE_OBJECT) {
            JSThrowTypeError("NoMessage");
            return;
        }
        SetObject(result, o.pObj);
        return;
    }
    RValue_Release(result);
    JS_StandardObject(result);
}

void JS_Object_Construct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_object_functions_detail;
    const uint32_t k = argc > 0 ? args[0].Kind() : VALUE_UNDEFINED;
    if (k == VALUE_REAL || k == VALUE_STRING || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL) {
        RValue o = RValue_MakeUndefined();
        if (F_JS_ToObject(&o, &args[0]) != JS_STATUS_OK || o.Kind() != VALUE_OBJECT) {
            JSThrowTypeError("Could not convert argument to new Object");
            return;
        }
        SetObject(result, o.pObj);
        return;
    }
    if (k == VALUE_OBJECT && args[0].pObj != nullptr) {
        SetObject(result, args[0].pObj);
        return;
    }
    RValue_Release(result);
    JS_StandardObject(result);
}

void JS_Object_GetPrototypeOf(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_object_functions_detail;
    ZoObjectBase* o = ObjectArg(argc, args);
    if (o == nullptr) return;
    if (o->m_pPrototype == nullptr) {
        // null, not an object value that refers to nothing.
        RValue_Release(result);
        result->kind = VALUE_NULL;
        return;
    }
    SetObject(result, o->m_pPrototype);
}

void JS_Object_GetOwnPropertyDescriptor(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_object_functions_detail;
    ZoObjectBase* o = ObjectArg(argc, args);
    if (o == nullptr) return;
    RValue name = RValue_MakeUndefined();
    const RValue key = Arg(argc, args, 1);
    const int32_t status = F_JS_ToString(&name, &key);
    if (status == JS_STATUS_PENDING) return;
    if (status != JS_STATUS_OK || RValue_GetString(&name) == nullptr) {
        RValue_Release(&name);
        JSThrowTypeError("Could not convert property name to a string");
        return;
    }
    RValue d;
    JS_GetOwnProperty(o, &d, RValue_GetString(&name));
    RValue_Release(&name);
    RValue out = RValue_MakeUndefined();
    JS_FromPropertyDescriptor(&out, &d);
    RValue_Release(result);
    *result = out;
}

void JS_Object_GetOwnPropertyNames(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_object_functions_detail;
    if (ZoObjectBase* o = ObjectArg(argc, args)) NamesArray(result, o, 0);
}

void JS_Object_Keys(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_object_functions_detail;
    if (ZoObjectBase* o = ObjectArg(argc, args)) NamesArray(result, o, 1);
}

void JS_Object_Create(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_object_functions_detail;
    const uint32_t k = argc > 0 ? args[0].Kind() : VALUE_UNSET;
    if (!((k == VALUE_OBJECT && args[0].pObj != nullptr) || k == VALUE_NULL)) {
        JSThrowTypeError("NoMessage");
        return;
    }
    RValue made;
    JS_StandardObject(&made);
    made.pObj->m_pPrototype = k == VALUE_OBJECT ? args[0].pObj : nullptr;
    if (argc > 1 && args[1].Kind() != VALUE_UNDEFINED) {
        ContextStack_Push(made.pObj);
        const bool ok = DefineProperties(made.pObj, args[1]);
        ContextStack_Pop();
        if (!ok) return;
    }
    RValue_Release(result);
    *result = made;
}

void JS_Object_DefineProperty(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_object_functions_detail;
    ZoObjectBase* o = ObjectArg(argc, args);
    if (o == nullptr) return;
    RValue name = RValue_MakeUndefined();
    const RValue key = Arg(argc, args, 1);
    const int32_t status = F_JS_ToString(&name, &key);
    if (status == JS_STATUS_PENDING) return;
    if (status != JS_STATUS_OK || RValue_GetString(&name) == nullptr) {
        RValue_Release(&name);
        JSThrowTypeError("NoMessage");
        return;
    }
    RValue d = RValue_MakeUndefined();
    const RValue attributes = Arg(argc, args, 2);
    if (JS_ToPropertyDescriptor(&d, &attributes) != 0) {
        RValue_Release(&name);
        JSThrowTypeError("NoMessage");
        return;
    }
    const int32_t defined = JS_DefineOwnProperty(o, RValue_GetString(&name), &d, true);
    RValue_Release(&name);
    if (defined == JS_DEFINE_THROW) {
        JSThrowTypeError("NoMessage");
        return;
    }
    if (JS_ExceptionPending()) return;
    SetObject(result, o);
}

void JS_Object_DefineProperties(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_object_functions_detail;
    ZoObjectBase* o = ObjectArg(argc, args);
    if (o == nullptr) return;
    if (!DefineProperties(o, Arg(argc, args, 1))) return;
    SetObject(result, o);
}

void JS_Object_Seal(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_object_functions_detail;
    Restrict(result, argc, args, JS_ATTR_CONFIGURABLE);
}

void JS_Object_Freeze(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_object_functions_detail;
    Restrict(result, argc, args, JS_ATTR_CONFIGURABLE | JS_ATTR_WRITABLE);
}

void JS_Object_PreventExtensions(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_object_functions_detail;
    ZoObjectBase* o = ObjectArg(argc, args);
    if (o == nullptr) return;
    o->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
    SetObject(result, o);
}

void JS_Object_IsSealed(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_object_functions_detail;
    TestRestricted(result, argc, args, false);
}

void JS_Object_IsFrozen(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_object_functions_detail;
    TestRestricted(result, argc, args, true);
}

void JS_Object_IsExtensible(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_object_functions_detail;
    if (ZoObjectBase* o = ObjectArg(argc, args)) RValue_SetBool(result, o->IsExtensible());
}

void JS_Object_ToString(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    using namespace js_object_functions_detail;
    ZoObjectBase* self = JS_ThisObject();
    const char* name = self != nullptr && self->m_class != nullptr ? self->m_class : "Object";
    std::string text = std::string("[object ") + name + "]";
    RValue_SetString(result, text.c_str());
}

void JS_Object_ToLocaleString(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    using namespace js_object_functions_detail;
    ZoObjectBase* self = JS_ThisObject();
    RValue fn;
    JS_GetProperty(self, &fn, "toString");
    if (fn.Kind() == VALUE_OBJECT && fn.pObj != nullptr && fn.pObj->m_classKind == OBJECT_KIND_SCRIPTREF) {
        JS_Call(self, result, fn.pObj, 0, nullptr);
        return;
    }
    const uint32_t k = fn.Kind();
    const bool known = k == VALUE_UNSET || k == VALUE_REAL || k == VALUE_STRING || k == VALUE_UNDEFINED ||
                       k == VALUE_OBJECT || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_NULL || k == VALUE_BOOL;
    if (!known) VM_Error("unhandled type for JS_IsCallable %d", static_cast<int32_t>(k));
    JSThrowTypeError("NoMessage");
}

void JS_Object_ValueOf(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    using namespace js_object_functions_detail;
    ZoObjectBase* self = JS_ThisObject();
    if (self == nullptr) {
        RValue_Release(result);
        return;
    }
    SetObject(result, self);
}

void JS_Object_Init() {
    using namespace js_object_functions_detail;
    CScriptRef* ctor = JS_NewNativeFunction(JS_Object_Call, 1);
    ctor->m_pConstruct = JS_Object_Construct;
    ContextStack_Push(ctor);
    RValue v;
    JS_StandardObject(&v);
    ZoObjectBase* proto = v.pObj;
    proto->m_pPrototype = nullptr;
    proto->m_class = "[[Object]]";
    g_JSLibrary.objectPrototype = proto;
    proto->AddObject("constructor", ctor, kMethodBits);
    struct Row {
        const char* name;
        TNativeFunction function;
        int32_t length;
    };
    const Row methods[] = {
        {"toString", JS_Object_ToString, 0},
        {"toLocaleString", JS_Object_ToLocaleString, 0},
        {"valueOf", JS_Object_ValueOf, 0},
        {"hasOwnProperty", JS_Object_HasOwnProperty, 0},
        {"isPrototypeOf", JS_Object_IsPrototypeOf, 0},
        {"propertyIsEnumerable", JS_Object_PropertyIsEnumerable, 0},
    };
    for (const Row& m : methods) proto->AddObject(m.name, JS_NewNativeFunction(m.function, m.length), kMethodBits);
    // Objects made before Object.prototype existed take it now.
    JSLibraryState& s = g_JSLibrary;
    if (s.functionPrototype != nullptr) s.functionPrototype->m_pPrototype = proto;
    if (s.globalObject != nullptr) s.globalObject->m_pPrototype = proto;
    if (s.builtinsObject != nullptr) s.builtinsObject->m_pPrototype = proto;
    const Row functions[] = {
        {"getPrototypeOf", JS_Object_GetPrototypeOf, 1},
        {"getOwnPropertyDescriptor", JS_Object_GetOwnPropertyDescriptor, 2},
        {"getOwnPropertyNames", JS_Object_GetOwnPropertyNames, 1},
        {"create", JS_Object_Create, 2},
        {"defineProperty", JS_Object_DefineProperty, 3},
        {"defineProperties", JS_Object_DefineProperties, 2},
        {"seal", JS_Object_Seal, 1},
        {"freeze", JS_Object_Freeze, 1},
        {"preventExtensions", JS_Object_PreventExtensions, 1},
        {"isSealed", JS_Object_IsSealed, 1},
        {"isFrozen", JS_Object_IsFrozen, 1},
        {"isExtensible", JS_Object_IsExtensible, 1},
        {"keys", JS_Object_Keys, 1},
    };
    for (const Row& f : functions) ctor->AddObject(f.name, JS_NewNativeFunction(f.function, f.length), kMethodBits);
    RValue* slot = ctor->FindOrAllocSlot(JS_SLOT_PROTOTYPE);
    RValue_Release(slot);
    slot->pObj = proto;
    slot->flags = kMethodBits;
    slot->kind = VALUE_OBJECT;
    ContextStack_Pop();
    JS_AddGlobal("Object", ctor);
}
