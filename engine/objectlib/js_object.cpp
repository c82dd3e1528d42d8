// Properties of script objects: lookup along the prototype chain, reads and
// writes through accessors, definitions with the standard redefinition
// rules, deletion, and property descriptors.
#include "objectlib/js_object.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "objectlib/js_array.h"
#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "script/vm/global_variables.h"
#include "script/vm/runtime_error.h"
#include "script/vm/variable_names.h"

JSLibraryState g_JSLibrary;

namespace js_object_detail {

// The nearest hook along the chain, starting at the object itself.
template <typename Hook>
Hook InheritedHook(ZoObjectBase* object, Hook ZoObjectBase::*field) {
    // A hook on a nearer object hides those further up the chain. A null object gives null.
    for (ZoObjectBase* o = object; o != nullptr; o = o->m_pPrototype) {
        if (o->*field != nullptr) return o->*field;
    }
    return nullptr;
}

// Stricter than a test for VALUE_UNSET: a property that exists but holds undefined is not present
// here, though JS_HasProperty reports it. Choose between the two tests with care.
bool IsPresent(const RValue* v) { return v->Kind() != VALUE_UNSET && v->Kind() != VALUE_UNDEFINED; }

// An accessor property is stored as an ordinary object value whose class kind marks it as a pair,
// so code that reads a raw property has to test for this before handing the value on.
bool IsAccessorPair(const RValue* v) {
    return v->Kind() == VALUE_OBJECT && v->pObj != nullptr && v->pObj->m_classKind == OBJECT_KIND_ACCESSOR;
}

// A slot of an accessor pair (getter 0, setter 1), absent when never written.
RValue PairSlot(ZoObjectBase* pair, int32_t id) {
    if (pair->m_slotMap == nullptr) return JS_Absent();
    RValue* cell = pair->m_slotMap->Find(static_cast<uint32_t>(id));
    return cell != nullptr ? *cell : JS_Absent();
}

// Tests the kind of the slot and not its pointer.
bool SlotHoldsFunction(ZoObjectBase* pair, int32_t id) {
    RValue s = PairSlot(pair, id);
    return s.Kind() != VALUE_UNSET && s.Kind() != VALUE_UNDEFINED;
}

// The kind VALUE_ACCESSOR marks the slot as given even when the function is null. MergePairs and
// the redefinition check rely on that to tell an explicit undefined from a slot that was left out.
void SetPairSlot(ZoObjectBase* pair, int32_t id, ZoObjectBase* function) {
    RValue* cell = pair->FindOrAllocSlot(id);
    RValue_Release(cell);
    cell->pObj = function;
    cell->flags = 0;
    cell->kind = VALUE_ACCESSOR;
}

// Null and the empty string are not indices.
bool AllDigits(const char* s) {
    if (s == nullptr || *s == '\0') return false;
    for (; *s != '\0'; ++s) {
        if (*s < '0' || *s > '9') return false;
    }
    return true;
}

// Classes are compared by text, and an object without a class name matches none.
bool HasClass(const ZoObjectBase* o, const char* name) {
    return o->m_class != nullptr && std::strcmp(o->m_class, name) == 0;
}

bool IsElementClass(const ZoObjectBase* o) {
    return o->m_class != nullptr && (std::strcmp(o->m_class, "Array") == 0 || std::strcmp(o->m_class, "Arguments") == 0);
}

// Writes a copy of src (references added) with the given attribute bits.
void StoreCell(RValue* cell, const RValue* src, uint32_t bits) {
    // The copy is taken before the old content is released, because both may refer to the same
    // data and releasing first could free what is about to be stored.
    RValue copy;
    copy.CopyFrom(*src);
    RValue_Release(cell);
    *cell = copy;
    // The assignment also brought the flags of the source, so the attributes are set last.
    cell->flags = bits;
}

// Raises nothing itself; the caller learns from the returned code whether an error is wanted.
int32_t Reject(bool throwFlag) { return throwFlag ? JS_DEFINE_THROW : JS_DEFINE_REJECTED; }

// Accessor over accessor: slots the new pair leaves absent keep the current functions.
ZoObjectBase* MergePairs(ZoObjectBase* current, ZoObjectBase* incoming) {
    // A new pair is built so that neither input changes. If the current pair has only a getter and
    // the incoming one only a setter, the result holds both.
    ZoObjectBase* merged = JS_NewAccessorPair();
    for (int32_t id = JS_SLOT_GETTER; id <= JS_SLOT_SETTER; ++id) {
        RValue s = PairSlot(incoming, id);
        if (s.Kind() == VALUE_UNSET) s = PairSlot(current, id);
        if (s.Kind() != VALUE_UNSET) SetPairSlot(merged, id, s.pObj);
    }
    return merged;
}

}  // namespace js_object_detail

RValue JS_NaN() {
    RValue v;
    // All exponent bits and a nonzero fraction make this pattern a quiet NaN; it is written
    // through the integer member.
    v.v64 = 0x7FFFFFFFFFFFFFFFll;
    v.flags = 0;
    v.kind = VALUE_REAL;
    return v;
}

// The marker for "no such property", distinct from undefined, which is a value a property can
// hold.
RValue JS_Absent() {
    RValue v;
    v.v64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNSET;
    return v;
}

void JS_ReserveInternalSlots() {
    // Does something only while the table of instance names is empty, so it has to run before
    // other names are added.
    if (Variable_InstanceNameCount() == 0) {
        Variable_FindOrAddSlot(nullptr, "[[Slot0]]");
        Variable_FindOrAddSlot(nullptr, "[[Slot1]]");
    }
}

const char* JS_SlotName(ZoObjectBase* object, int32_t id) {
    // The same table the slot was named from: the global names only serve the
    // global-variables object while the script-object model is off.
    const bool globalTable = object != nullptr && object == g_pGlobalVariables && !ScriptObjectModelEnabled;
    const cARRAY_CLASS& table = globalTable ? g_GlobalNames : g_InstanceNames;
    // An id outside the table gives null, so the result needs a test before use.
    if (id < 0 || id >= table.count || id >= table.capacity) return nullptr;
    return table.items[id];
}

// ---- Own properties and the chain ----

bool JS_Object_GetOwnProperty(ZoObjectBase* object, RValue* out, const char* name) {
    *out = JS_Absent();
    const int32_t id = Variable_FindOrAddSlot(object, name);
    // Objects made by the value layer may keep their cells in a slot array.
    RValue* cell = nullptr;
    // The slot array is consulted first; the map serves objects without an array and ids beyond
    // its end.
    if (object->m_slots != nullptr && id >= 0 && id < object->m_numSlots) cell = &object->m_slots[id];
    else if (object->m_slotMap != nullptr) cell = object->m_slotMap->Find(static_cast<uint32_t>(id));
    if (cell == nullptr) return false;
    *out = *cell;
    // A cell can exist and still be empty: JS_Object_Delete leaves such a cell behind, and it must
    // read as missing.
    return out->Kind() != VALUE_UNSET;
}

void JS_GetOwnProperty(ZoObjectBase* object, RValue* out, const char* name) {
    *out = JS_Absent();
    if (object == nullptr) return;
    // There is no built-in fallback here, unlike in JS_DefineOwnProperty and JS_DeleteProperty: an
    // object with no hook on its chain reports every property as absent.
    TGetOwnPropertyHook hook = js_object_detail::InheritedHook(object, &ZoObjectBase::m_getOwnProperty);
    if (hook != nullptr) hook(object, out, name);
}

void JS_GetProperty(ZoObjectBase* object, RValue* out, const char* name) {
    *out = JS_Absent();
    for (ZoObjectBase* o = object; o != nullptr; o = o->m_pPrototype) {
        JS_GetOwnProperty(o, out, name);
        // An own property holding undefined ends the search and hides an inherited one of the same
        // name.
        if (out->Kind() != VALUE_UNSET) return;
    }
}

// Looks the property up without running a getter; a value of undefined still counts as existing.
bool JS_HasProperty(ZoObjectBase* object, const char* name) {
    RValue v;
    JS_GetProperty(object, &v, name);
    return v.Kind() != VALUE_UNSET;
}

// Reads a property and runs its getter if it has one. The found value goes out by plain
// assignment; JS_Object_GetCopy is the variant that goes through CopyFrom.
void JS_Object_Get(ZoObjectBase* object, RValue* out, const char* name) {
    using namespace js_object_detail;
    JS_GetProperty(object, out, name);
    if (!IsPresent(out)) return;
    if (IsAccessorPair(out)) {
        // The pair is saved first because it sits in the output, which is overwritten next.
        RValue pair = *out;
        *out = RValue_MakeUndefined();
        // An accessor property with no getter slot reads as undefined.
        if (!SlotHoldsFunction(pair.pObj, JS_SLOT_GETTER)) return;
        // The getter runs on the object the read started from, even if the property was found on a
        // prototype.
        JS_CallMethod(object, out, &pair);
    }
}

void JS_Object_GetCopy(ZoObjectBase* object, RValue* out, const char* name) {
    using namespace js_object_detail;
    RValue found;
    JS_GetProperty(object, &found, name);
    // The old content of the output is released, so the caller must pass an initialised value.
    RValue_Release(out);
    if (found.Kind() == VALUE_UNSET) {
        *out = found;
        return;
    }
    if (IsAccessorPair(&found)) {
        // A getter's result is the caller's already.
        *out = RValue_MakeUndefined();
        if (SlotHoldsFunction(found.pObj, JS_SLOT_GETTER)) JS_CallMethod(object, out, &found);
        return;
    }
    out->CopyFrom(found);
}

// Decides whether JS_Object_Put may write. An own property settles it alone: an accessor by its
// setter slot, a data property by its writable bit.
bool JS_Object_CanPut(ZoObjectBase* object, const char* name) {
    using namespace js_object_detail;
    RValue d;
    JS_GetOwnProperty(object, &d, name);
    if (IsPresent(&d)) {
        if (IsAccessorPair(&d)) return SlotHoldsFunction(d.pObj, JS_SLOT_SETTER);
        return (d.flags & JS_ATTR_WRITABLE) != 0;
    }
    // With nothing to inherit from, the write would create a property, which needs an extensible
    // object.
    if (object->m_pPrototype == nullptr) return object->IsExtensible();
    JS_GetProperty(object, &d, name);
    if (!IsPresent(&d) || IsAccessorPair(&d)) return object->IsExtensible();
    // An inherited read-only data property blocks the write, although it would have created a
    // separate property on this object.
    return (d.flags & JS_ATTR_WRITABLE) != 0;
}

// Writes in one of three ways: over an own data property, through the nearest setter, or by
// creating a new own property. A refused write is silent unless throwFlag is set.
void JS_Object_Put(ZoObjectBase* object, const RValue* value, const char* name, bool throwFlag) {
    using namespace js_object_detail;
    if (!JS_Object_CanPut(object, name)) {
        if (throwFlag) JSThrowTypeError("NoMessage");
        return;
    }
    RValue d;
    JS_GetOwnProperty(object, &d, name);
    if (d.Kind() != VALUE_UNSET && !IsAccessorPair(&d)) {
        RValue next = *value;
        // An assignment changes the value and keeps the attributes the property already has.
        next.flags = d.flags;
        // These two classes have their own write routines, which take over in place of the general
        // definition.
        if (HasClass(object, "Array")) JS_Array_PutProperty(object, &next, name);
        else if (HasClass(object, "Arguments")) JS_Arguments_PutProperty(object, &next, name);
        else JS_DefineOwnProperty(object, name, &next, throwFlag);
        return;
    }
    for (ZoObjectBase* o = object; o != nullptr; o = o->m_pPrototype) {
        JS_GetOwnProperty(o, &d, name);
        if (d.Kind() == VALUE_UNSET) continue;
        if (IsAccessorPair(&d)) {
            // The setter runs on the object being written to, not on the prototype that holds the
            // pair.
            JS_CallValue(object, value, &d);
            return;
        }
        // The nearest holder is a data property on a prototype. It stays as it is, and the new own
        // property below will hide it.
        break;
    }
    RValue next = *value;
    // A property born from an assignment gets the full attribute set, whatever flags the value
    // carried.
    next.flags = JS_ATTR_ALL;
    JS_DefineOwnProperty(object, name, &next, throwFlag);
}

int32_t JS_DefineOwnProperty(ZoObjectBase* object, const char* name, RValue* descriptor, bool throwFlag) {
    for (ZoObjectBase* o = object; o != nullptr; o = o->m_pPrototype) {
        // The nearest hook replaces the standard rules but still receives the object the call
        // began with.
        if (o->m_defineProperty != nullptr) return o->m_defineProperty(object, name, descriptor, throwFlag);
    }
    return JS_Object_DefineOwnProperty(object, name, descriptor, throwFlag);
}

// The standard rules for creating or redefining an own property. Each refusal comes before the
// cell is touched, so a rejected definition leaves the old property as it was.
int32_t JS_Object_DefineOwnProperty(ZoObjectBase* object, const char* name, RValue* desc, bool throwFlag) {
    using namespace js_object_detail;
    RValue cur;
    JS_GetOwnProperty(object, &cur, name);
    if (!IsPresent(&cur)) {
        // Adding a property needs an extensible object; changing one does not.
        if (!object->IsExtensible()) return Reject(throwFlag);
        RValue* cell = object->SlotCell(Variable_FindOrAddSlot(object, name));
        StoreCell(cell, desc, desc->flags);
        return JS_DEFINE_DONE;
    }
    if (desc->Kind() == VALUE_UNSET) return JS_DEFINE_DONE;
    const uint32_t curBits = cur.flags & JS_ATTR_ALL;
    const uint32_t descBits = desc->flags & JS_ATTR_ALL;
    // Repeating a definition unchanged succeeds here even on a fixed property. Pairs are compared
    // by identity, so two different pairs with the same functions go on to the checks below.
    if (cur.Kind() == desc->Kind() && JS_SameValue(&cur, desc) && curBits == descBits) return JS_DEFINE_DONE;
    const bool curConfigurable = (curBits & JS_ATTR_CONFIGURABLE) != 0;
    // A property that is not configurable can neither become configurable again nor turn from
    // hidden to enumerable.
    if (!curConfigurable) {
        if ((descBits & JS_ATTR_CONFIGURABLE) != 0) return Reject(throwFlag);
        if ((descBits & JS_ATTR_ENUMERABLE) != 0 && (curBits & JS_ATTR_ENUMERABLE) == 0) return Reject(throwFlag);
    }
    const bool curAccessor = IsAccessorPair(&cur);
    const bool descAccessor = IsAccessorPair(desc);
    uint32_t bits = descBits;
    RValue source = *desc;
    if (curAccessor != descAccessor) {
        if (!curConfigurable) return Reject(throwFlag);
        // Switching between data and accessor cannot add an enumerable or configurable bit the
        // property lacked. If it is configurable only and the descriptor asks for both, the inner
        // mask is the enumerable bit, and the result stays configurable only.
        bits = descBits & ~(~curBits & (JS_ATTR_ENUMERABLE | JS_ATTR_CONFIGURABLE));
    } else if (!curAccessor) {
        // A fixed read-only property accepts nothing but its present value. While it is still
        // writable, a new value passes.
        if (!curConfigurable && (curBits & JS_ATTR_WRITABLE) == 0) {
            if ((descBits & JS_ATTR_WRITABLE) != 0 || cur.Kind() != desc->Kind() || !JS_SameValue(&cur, desc))
                return Reject(throwFlag);
        }
    } else {
        // Both accessors: a fixed property keeps its functions; the pair given
        // replaces only the functions it names.
        if (!curConfigurable) {
            for (int32_t id = JS_SLOT_GETTER; id <= JS_SLOT_SETTER; ++id) {
                RValue given = PairSlot(desc->pObj, id);
                RValue held = PairSlot(cur.pObj, id);
                if (given.Kind() == VALUE_UNSET) continue;
                // Anything but a stored function counts as null, so an explicitly undefined getter
                // agrees with a slot that was never filled.
                const ZoObjectBase* a = given.Kind() == VALUE_ACCESSOR ? given.pObj : nullptr;
                const ZoObjectBase* b = held.Kind() == VALUE_ACCESSOR ? held.pObj : nullptr;
                if (a != b) return Reject(throwFlag);
            }
        }
        // The merged pair goes into a local copy, and the caller's descriptor keeps its own pair.
        source.pObj = MergePairs(cur.pObj, desc->pObj);
    }
    RValue* cell = object->SlotCell(Variable_FindOrAddSlot(object, name));
    StoreCell(cell, &source, bits);
    return JS_DEFINE_DONE;
}

void JS_Object_Delete(ZoObjectBase* object, RValue* result, const char* name, bool strict) {
    using namespace js_object_detail;
    // Deleting a property that does not exist counts as success, so the result starts out true.
    RValue_SetBool(result, true);
    // Numbered elements of these classes live in a separate store object and not under their
    // names, so they need their own path.
    if (AllDigits(name) && IsElementClass(object)) {
        RValue store = JS_Absent();
        if (object->m_slotMap != nullptr) {
            RValue* cell = object->m_slotMap->Find(JS_SLOT_ELEMENTS);
            if (cell != nullptr) store = *cell;
        }
        const unsigned long long i = std::strtoull(name, nullptr, 10);
        // The length limit runs before the index is trusted: ten digits make at most 9999999999,
        // which fits 64 bits. An index at or past the end of the store, such as "5" with five
        // slots, gives false.
        if (store.Kind() != VALUE_OBJECT || store.pObj == nullptr || std::strlen(name) > 10 ||
            i >= static_cast<unsigned long long>(store.pObj->m_numSlots)) {
            RValue_SetBool(result, false);
            return;
        }
        RValue* element = store.pObj->SlotCell(static_cast<int32_t>(i));
        // The element turns into undefined and the store keeps its size, so later elements do not
        // move.
        RValue_Release(element);
        *element = RValue_MakeUndefined();
        return;
    }
    const int32_t id = Variable_FindSlot(object, name);
    if (id < 0) return;
    RValue* cell = object->SlotCell(id);
    if (cell->Kind() == VALUE_UNSET) return;
    if ((cell->flags & JS_ATTR_CONFIGURABLE) != 0) {
        // The cell stays in place with the absent marker, and the next definition of the name can
        // fill it again.
        RValue_Release(cell);
        *cell = JS_Absent();
        return;
    }
    if (strict) JSThrowTypeError("Trying to delete a non-configurable variable in a strict mode script.");
    RValue_SetBool(result, false);
}

void JS_DeleteProperty(ZoObjectBase* object, RValue* result, const char* name, bool strict) {
    // A hook on the object or its prototypes replaces the standard deletion entirely.
    TDeletePropertyHook hook = js_object_detail::InheritedHook(object, &ZoObjectBase::m_deleteProperty);
    if (hook != nullptr) hook(object, result, name, strict);
    else JS_Object_Delete(object, result, name, strict);
}

bool JS_SameValue(const RValue* a, const RValue* b) {
    const uint32_t ka = a->Kind(), kb = b->Kind();
    // Different kinds are unequal even for the same number: the int32 1 does not match the real
    // 1.0.
    if (ka != kb || ka > VALUE_NULL) return false;
    switch (ka) {
        case VALUE_REAL: return a->val == b->val;
        case VALUE_INT32: return a->v32 == b->v32;
        case VALUE_INT64: return a->v64 == b->v64;
        case VALUE_STRING: {
            const char* sa = RValue_GetString(a);
            const char* sb = RValue_GetString(b);
            // A null string pointer compares as the empty text.
            return std::strcmp(sa ? sa : "", sb ? sb : "") == 0;
        }
        case VALUE_UNDEFINED:
        case VALUE_NULL: return true;
        // Objects are equal by identity, not by content.
        case VALUE_OBJECT: return a->pObj == b->pObj;
        default: return false;
    }
}

bool JS_IsAccessorDescriptor(const RValue* v) { return js_object_detail::IsAccessorPair(v); }
// A descriptor holding undefined is still a data descriptor; only the unset kind is generic.
bool JS_IsDataDescriptor(const RValue* v) { return v->Kind() != VALUE_UNSET && !js_object_detail::IsAccessorPair(v); }
bool JS_IsGenericDescriptor(const RValue* v) { return v->Kind() == VALUE_UNSET; }

// Builds a descriptor from a script object. Returns 0 on success and 1 on failure, when the output
// may be partly filled and must not be used. Fields are looked up along the prototype chain, so
// inherited ones count.
int32_t JS_ToPropertyDescriptor(RValue* desc, const RValue* objectValue) {
    using namespace js_object_detail;
    if (objectValue->Kind() != VALUE_OBJECT || objectValue->pObj == nullptr) return 1;
    ZoObjectBase* o = objectValue->pObj;
    *desc = RValue_MakeUndefined();
    bool data = false;
    uint32_t bits = 0;
    RValue field;
    if (JS_HasProperty(o, "value")) {
        JS_GetProperty(o, &field, "value");
        *desc = field;
        data = true;
    }
    if (JS_HasProperty(o, "enumerable")) {
        JS_GetProperty(o, &field, "enumerable");
        // A missing field leaves its bit clear, so attributes are off unless asked for.
        if (JS_ToBoolean(&field)) bits |= JS_ATTR_ENUMERABLE;
    }
    if (JS_HasProperty(o, "configurable")) {
        JS_GetProperty(o, &field, "configurable");
        if (JS_ToBoolean(&field)) bits |= JS_ATTR_CONFIGURABLE;
    }
    if (JS_HasProperty(o, "writable")) {
        JS_GetProperty(o, &field, "writable");
        data = true;
        if (JS_ToBoolean(&field)) bits |= JS_ATTR_WRITABLE;
    }
    // Set after the value was copied, because that copy brought the flags of the field along.
    desc->flags = bits;
    const char* names[2] = {"get", "set"};
    for (int32_t id = JS_SLOT_GETTER; id <= JS_SLOT_SETTER; ++id) {
        if (!JS_HasProperty(o, names[id])) {
            if (id == JS_SLOT_SETTER) return 0;
            continue;
        }
        JS_GetProperty(o, &field, names[id]);
        if (!JS_IsCallable(&field) && field.Kind() != VALUE_UNDEFINED) return 1;
        // Functions cannot be combined with a value or a writable field: { value: 1, get: f }
        // fails here.
        if (data) return 1;
        // The first function found creates the pair, and a setter after a getter joins the same
        // one.
        if (!IsAccessorPair(desc)) {
            desc->pObj = JS_NewAccessorPair();
            desc->kind = VALUE_OBJECT;
            desc->flags = bits;
        }
        // An undefined field is stored as a null function, which records that it was named.
        SetPairSlot(desc->pObj, id, field.Kind() == VALUE_OBJECT ? field.pObj : nullptr);
    }
    return 0;
}

// The reverse of JS_ToPropertyDescriptor. The output is overwritten before the descriptor is read,
// so the two must be different values.
void JS_FromPropertyDescriptor(RValue* out, const RValue* desc) {
    using namespace js_object_detail;
    if (desc->Kind() == VALUE_UNSET || desc->Kind() == VALUE_UNDEFINED) {
        *out = RValue_MakeUndefined();
        return;
    }
    JS_StandardObject(out);
    ZoObjectBase* r = out->pObj;
    auto define = [r](const char* name, RValue v) {
        // The parameter is a copy, so the fields of the result become fully open without
        // disturbing the attribute bits in the descriptor, which are still read below.
        v.flags = JS_ATTR_ALL;
        JS_DefineOwnProperty(r, name, &v, false);
    };
    auto asObject = [](const RValue& s) {
        RValue v = RValue_MakeUndefined();
        // Pair slots hold functions under an internal kind, so they are turned into plain object
        // values before a script sees them. An empty slot becomes undefined.
        if (s.Kind() == VALUE_ACCESSOR && s.pObj != nullptr) {
            v.pObj = s.pObj;
            v.kind = VALUE_OBJECT;
        }
        return v;
    };
    if (IsAccessorPair(desc)) {
        define("get", asObject(PairSlot(desc->pObj, JS_SLOT_GETTER)));
        define("set", asObject(PairSlot(desc->pObj, JS_SLOT_SETTER)));
    } else {
        define("value", *desc);
        define("writable", RValue_MakeBool((desc->flags & JS_ATTR_WRITABLE) != 0));
    }
    define("enumerable", RValue_MakeBool((desc->flags & JS_ATTR_ENUMERABLE) != 0));
    define("configurable", RValue_MakeBool((desc->flags & JS_ATTR_CONFIGURABLE) != 0));
}
