// Array objects: element store, "length", element reads and writes, the
// constructor and Array.isArray.
#include "objectlib/js_array.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/memory_manager.h"
#include "objectlib/js_array_methods.h"
#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_error.h"
#include "objectlib/js_object.h"
#include "script/vm/arguments.h"
#include "script/vm/context_stack.h"
#include "script/vm/variable_names.h"

namespace js_array_detail {

// Implements script arrays as objects that keep their elements in a separate store object, while
// other named properties stay on the array itself. Reads, puts and definitions by name first test
// for an index: index names go to the store, the rest to the generic object code. The store's slot
// count is the length and its capacity may be larger, so "length" is an accessor pair over that
// count. Element writes to an Array go through JS_Array_SetElement, which grows the store up to
// the dense limit. JS_Array_Init must run before arrays are made, because JS_NewArrayObject reads
// the prototype it sets.
constexpr uint32_t kElementBits = JS_ATTR_WRITABLE | JS_ATTR_CONFIGURABLE;
constexpr uint32_t kMaxIndex = 2147483647u;

bool HasClass(const ZoObjectBase* o, const char* name) {
    return o != nullptr && o->m_class != nullptr && std::strcmp(o->m_class, name) == 0;
}

void SetObjectCell(ZoObjectBase* o, int32_t id, ZoObjectBase* target, uint32_t bits) {
    RValue* cell = o->FindOrAllocSlot(id);
    RValue_Release(cell);
    cell->pObj = target;
    cell->flags = bits;
    cell->kind = VALUE_OBJECT;
}

// Does not look at the class, so it also serves arguments objects; JS_ArrayStore adds the check
// for Array. Null means there is no store.
ZoObjectBase* StoreOf(ZoObjectBase* o) {
    if (o == nullptr || o->m_slotMap == nullptr) return nullptr;
    RValue* cell = o->m_slotMap->Find(JS_SLOT_ELEMENTS);
    if (cell == nullptr || cell->Kind() != VALUE_OBJECT) return nullptr;
    return cell->pObj;
}

// Resizes the store's cell block to exactly `cells` cells; new cells get `kind`.
bool Resize(ZoObjectBase* store, uint32_t cells, uint32_t kind) {
    const uint32_t old = store->m_slots != nullptr ? store->m_capacity : 0;
    // At least one cell is requested even for an empty store, while the recorded capacity is still
    // 0. Shrinking drops the cut cells without releasing them, so the caller has to do that first,
    // as JS_Array_SetLength does.
    auto* block = static_cast<RValue*>(MemReAlloc(store->m_slots, sizeof(RValue) * (cells > 0 ? cells : 1)));
    if (block == nullptr) return false;
    for (uint32_t i = old; i < cells; ++i) {
        block[i].v64 = 0;
        block[i].flags = 0;
        block[i].kind = kind;
    }
    store->m_slots = block;
    store->m_capacity = cells;
    return true;
}

// An element's index from a key value: reals truncate and wrap modulo 2^32.
uint32_t KeyIndex(const RValue* key) {
    if (key->Kind() == VALUE_REAL) {
        const double d = key->val;
        if (!std::isfinite(d)) return 0;
        // For example, -1 gives 4294967295 and 4294967297.5 gives 1; NaN and the infinities were
        // already answered with 0.
        const double t = std::fmod(std::trunc(d), 4294967296.0);
        return static_cast<uint32_t>(static_cast<int64_t>(t < 0 ? t + 4294967296.0 : t));
    }
    return static_cast<uint32_t>(ZoGetInt32(key, 0));
}

// The element cell of an Array for an index, lent; absent past the count.
RValue LentElement(ZoObjectBase* store, uint32_t index) {
    if (store == nullptr || index >= static_cast<uint32_t>(store->m_numSlots)) return RValue_MakeUndefined();
    // Hands out the cell without taking a copy, so a caller that wants to keep the value must copy
    // it, as JS_Array_GetElement does.
    return *store->SlotCell(static_cast<int32_t>(index));
}

void ThrowLength() { JSThrowRangeError("Invalid array length"); }

}  // namespace js_array_detail

bool JS_IsArrayObject(const ZoObjectBase* object) { return js_array_detail::HasClass(object, "Array"); }

ZoObjectBase* JS_ArrayStore(ZoObjectBase* object) {
    return JS_IsArrayObject(object) ? js_array_detail::StoreOf(object) : nullptr;
}

bool JS_ArrayIndexName(const char* name, uint32_t* index) {
    if (name == nullptr) return false;
    uint64_t value = 0;
    for (const char* p = name; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        // Checked after each digit, so value cannot overflow however long the name is. Leading
        // zeros are accepted: "007" is index 7, while "2147483648" counts as an ordinary property
        // name.
        if (value > js_array_detail::kMaxIndex) return false;
    }
    *index = static_cast<uint32_t>(value);
    return true;
}

bool JS_NewArrayObject(RValue* result, uint32_t n) {
    using namespace js_array_detail;
    if (n > JS_ARRAY_MAX_DENSE) return false;
    RValue v;
    JS_StandardObject(&v);
    ZoObjectBase* a = v.pObj;
    // Matched by the pop near the end; the only early return comes before this push, so the stack
    // stays balanced.
    ContextStack_Push(a);
    a->m_pPrototype = g_JSLibrary.arrayPrototype;
    a->m_class = "Array";
    a->m_getOwnProperty = JS_Array_GetOwnProperty;
    a->m_defineProperty = JS_Array_DefineOwnProperty;
    a->AddObject("length", JS_NewFunctionAccessor(JS_Array_GetLength, JS_Array_SetLength), kElementBits);
    ZoObjectBase* inner = AllocateObject(static_cast<uint32_t>(Variable_InstanceNameCount()), VALUE_UNSET, false);
    inner->AddObject("constructor", a, kElementBits);
    inner->m_pPrototype = g_JSLibrary.objectPrototype;
    SetObjectCell(a, JS_SLOT_PROTOTYPE, inner, 0);
    ZoObjectBase* store = AllocateObject(n, VALUE_UNSET, true);
    store->m_numSlots = static_cast<int32_t>(n);
    SetObjectCell(a, JS_SLOT_ELEMENTS, store, 0);
    ContextStack_Pop();
    RValue_Release(result);
    *result = v;
    return true;
}

bool JS_Array_SetElement(ZoObjectBase* store, uint32_t index, const RValue* value) {
    using namespace js_array_detail;
    if (store == nullptr || index >= JS_ARRAY_MAX_DENSE) return false;
    const uint32_t capacity = store->m_slots != nullptr ? store->m_capacity : 0;
    if (index >= capacity) {
        // Grows by half, or straight to the needed size if that is larger: at capacity 10, index
        // 10 gives 15 cells and index 40 gives 41. The limit cannot cut this below index + 1,
        // because index is already known to be under it.
        const uint32_t grown = std::min<uint32_t>(std::max<uint32_t>(capacity * 3 / 2, index + 1), JS_ARRAY_MAX_DENSE);
        if (!Resize(store, grown, VALUE_UNSET)) return false;
    }
    const uint32_t count = static_cast<uint32_t>(store->m_numSlots);
    if (index >= count) {
        // Absent cells skipped by the write become undefined: with a count of 2, writing index 5
        // fills cells 2, 3 and 4 and makes the count 6.
        for (uint32_t i = count; i < index; ++i) {
            if (store->m_slots[i].Kind() == VALUE_UNSET) store->m_slots[i] = RValue_MakeUndefined();
        }
        store->m_numSlots = static_cast<int32_t>(index + 1);
    }
    ContextStack_Push(store);
    RValue copy;
    // Copied before the old cell is released, so that value may be the very cell being replaced.
    copy.CopyFrom(*value);
    RValue* cell = &store->m_slots[index];
    RValue_Release(cell);
    *cell = copy;
    cell->flags = kElementBits;
    ContextStack_Pop();
    return true;
}

bool JS_Array_GetElement(const RValue* object, const RValue* key, RValue* result) {
    using namespace js_array_detail;
    if (object->Kind() != VALUE_OBJECT || object->pObj == nullptr) return false;
    ZoObjectBase* o = object->pObj;
    // Objects other than Arrays are looked up by the key's string; if nothing is found, the answer
    // is false and result is untouched. For an Array the answer is true even past the count, where
    // result becomes undefined.
    if (!JS_IsArrayObject(o)) {
        const char* name = RValue_GetString(key);
        RValue* cell = name != nullptr ? o->FindSlotByName(name) : nullptr;
        if (cell == nullptr || cell->Kind() == VALUE_UNSET) return false;
        RValue_Release(result);
        result->CopyFrom(*cell);
        return true;
    }
    RValue_Release(result);
    if (key->Kind() == VALUE_UNDEFINED) {
        *result = RValue_MakeUndefined();
        return true;
    }
    const RValue element = LentElement(StoreOf(o), KeyIndex(key));
    result->CopyFrom(element);
    return true;
}

bool JS_Array_GetOwnProperty(ZoObjectBase* object, RValue* out, const char* name) {
    uint32_t index = 0;
    if (JS_IsArrayObject(object) && JS_ArrayIndexName(name, &index)) {
        // Lent, as every own-property read is.
        *out = js_array_detail::LentElement(js_array_detail::StoreOf(object), index);
        // An absent element inside the count is reported as no property.
        return out->Kind() != VALUE_UNSET;
    }
    return JS_Object_GetOwnProperty(object, out, name);
}

int32_t JS_Array_DefineOwnProperty(ZoObjectBase* object, const char* name, RValue* descriptor, bool throwFlag) {
    uint32_t index = 0;
    ZoObjectBase* store = JS_ArrayStore(object);
    if (store == nullptr || !JS_ArrayIndexName(name, &index))
        return JS_Object_DefineOwnProperty(object, name, descriptor, throwFlag);
    // The descriptor itself serves as the value to store. Index 16777216 equals the dense limit,
    // so it is the first one refused with a RangeError.
    if (!JS_Array_SetElement(store, index, descriptor)) {
        js_array_detail::ThrowLength();
        return JS_DEFINE_REJECTED;
    }
    return JS_DEFINE_DONE;
}

void JS_Array_PutProperty(ZoObjectBase* object, const RValue* value, const char* name) {
    uint32_t index = 0;
    ZoObjectBase* store = JS_ArrayStore(object);
    if (store != nullptr && JS_ArrayIndexName(name, &index)) {
        if (!JS_Array_SetElement(store, index, value)) js_array_detail::ThrowLength();
        return;
    }
    RValue v = *value;
    JS_DefineOwnProperty(object, name, &v, false);
}

void JS_Arguments_PutProperty(ZoObjectBase* object, const RValue* value, const char* name) {
    using namespace js_array_detail;
    uint32_t index = 0;
    // Looked up without the class check, because JS_ArrayStore answers null for anything but an
    // Array.
    ZoObjectBase* store = StoreOf(object);
    // Only cells the store already has are replaced; it never grows here.
    if (store != nullptr && JS_ArrayIndexName(name, &index) && index < static_cast<uint32_t>(store->m_numSlots)) {
        RValue* cell = store->SlotCell(static_cast<int32_t>(index));
        RValue copy;
        copy.CopyFrom(*value);
        RValue_Release(cell);
        *cell = copy;
        // Takes the attribute bits from value, whereas JS_Array_SetElement replaces them with its
        // fixed pair.
        cell->flags = value->flags;
        return;
    }
    RValue v = *value;
    JS_DefineOwnProperty(object, name, &v, false);
}

void JS_Array_SetLength(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_array_detail;
    ZoObjectBase* store = JS_ArrayStore(JS_ThisObject());
    if (store == nullptr) return;
    RValue none = RValue_MakeUndefined();
    const uint32_t n = ZoGetUint32(argc > 0 ? args : &none, 0);
    if (n > JS_ARRAY_MAX_DENSE) {
        ThrowLength();
        return;
    }
    const uint32_t capacity = store->m_slots != nullptr ? store->m_capacity : 0;
    // Runs to the capacity, not just the count, and must come before Resize, which would drop the
    // cells unreleased. With capacity 15, a new length of 3 releases cells 3 to 14 and cuts the
    // block to 3.
    for (uint32_t i = n; i < capacity; ++i) {
        RValue_Release(&store->m_slots[i]);
        store->m_slots[i] = JS_Absent();
    }
    // Afterwards the capacity equals the length, so the next append has to grow the store again.
    if (n != capacity && !Resize(store, n, VALUE_UNDEFINED)) {
        ThrowLength();
        return;
    }
    store->m_numSlots = static_cast<int32_t>(n);
}

void JS_Array_GetLength(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    ZoObjectBase* store = JS_ArrayStore(JS_ThisObject());
    RValue_SetReal(result, store != nullptr ? static_cast<double>(static_cast<uint32_t>(store->m_numSlots)) : 0.0);
}

void JS_Array_Construct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    using namespace js_array_detail;
    RValue a = RValue_MakeUndefined();
    // One numeric argument is a length, anything else is a list of elements: 3 gives three absent
    // elements, the string "3" gives an array holding that string.
    if (argc == 1) {
        const uint32_t kind = args[0].Kind();
        bool isLength = true;
        int64_t n = 0;
        if (kind == VALUE_INT32 || kind == VALUE_INT64) {
            n = ZoGetInt64(args, 0);
            // Negative numbers and those of 2^32 or more both have high bits set, so one test
            // catches them.
            if ((static_cast<uint64_t>(n) >> 32) != 0) n = -1;
        } else if (kind == VALUE_REAL) {
            const double d = args[0].val;
            // Only whole values in the 32-bit range count as lengths: 2.5 becomes -1, and so does
            // NaN, because its comparisons fail.
            n = (d >= 0.0 && d <= 4294967295.0 && std::trunc(d) == d) ? static_cast<int64_t>(d) : -1;
        } else {
            isLength = false;
        }
        if (isLength) {
            if (n < 0) {
                JSThrowRangeError("NoMessage");
                return;
            }
            // The dense limit is a second, lower bound: 16777216 is accepted, while 16777217
            // passes the checks above and is refused here.
            if (!JS_NewArrayObject(&a, static_cast<uint32_t>(n))) {
                ThrowLength();
                return;
            }
            RValue_Release(result);
            *result = a;
            return;
        }
    }
    // argc is a call's argument count: far below the dense limit.
    if (!JS_NewArrayObject(&a, static_cast<uint32_t>(std::max(argc, 0)))) {
        ThrowLength();
        return;
    }
    ZoObjectBase* store = StoreOf(a.pObj);
    // The count is already argc, so these writes replace existing elements and never extend the
    // array.
    for (int32_t i = 0; i < argc; ++i) JS_Array_SetElement(store, static_cast<uint32_t>(i), &args[i]);
    RValue_Release(result);
    *result = a;
}

void JS_Array_isArray(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue_SetBool(result, argc > 0 && args[0].Kind() == VALUE_OBJECT && JS_IsArrayObject(args[0].pObj));
}

void JS_Array_Init() {
    using namespace js_array_detail;
    RValue v;
    JS_StandardObject(&v);
    ZoObjectBase* proto = v.pObj;
    ContextStack_Push(proto);
    // Because this name is not "Array", JS_IsArrayObject is false for the prototype, and index
    // names on it are handled as ordinary properties.
    proto->m_class = "[[Array]]";
    g_JSLibrary.arrayPrototype = proto;
    struct Row {
        const char* name;
        TNativeFunction function;
        int32_t length;
    };
    const Row methods[] = {
        {"toString", JS_ArrayProto_ToString, 0}, {"toLocaleString", JS_ArrayProto_ToLocaleString, 0},
        {"join", JS_ArrayProto_Join, 0},         {"concat", JS_ArrayProto_Concat, 1},
        {"push", JS_ArrayProto_Push, 1},         {"pop", JS_ArrayProto_Pop, 0},
        {"reverse", JS_ArrayProto_Reverse, 0},   {"shift", JS_ArrayProto_Shift, 0},
        {"unshift", JS_ArrayProto_Unshift, 1},   {"slice", JS_ArrayProto_Slice, 2},
        {"splice", JS_ArrayProto_Splice, 2},     {"sort", JS_ArrayProto_Sort, 1},
        {"indexOf", JS_Array_IndexOf, 1},        {"lastIndexOf", JS_Array_LastIndexOf, 1},
        {"every", JS_ArrayProto_Every, 1},       {"some", JS_ArrayProto_Some, 1},
        {"forEach", JS_ArrayProto_ForEach, 1},   {"map", JS_ArrayProto_Map, 1},
        {"filter", JS_ArrayProto_Filter, 1},     {"reduce", JS_ArrayProto_Reduce, 1},
        {"reduceRight", JS_ArrayProto_ReduceRight, 1},
    };
    for (const Row& m : methods) proto->AddObject(m.name, JS_NewNativeFunction(m.function, m.length), kElementBits);
    CScriptRef* ctor = JS_NewNativeFunction(JS_Array_Construct, 0);
    // The same function serves as call and construct hook, so both forms build a new array.
    ctor->m_pConstruct = JS_Array_Construct;
    ctor->AddObject("isArray", JS_NewNativeFunction(JS_Array_isArray, 0), 0);
    // Constructor and prototype point at each other, and both links carry neither the writable nor
    // the configurable bit.
    SetObjectCell(ctor, JS_SLOT_PROTOTYPE, proto, 0);
    proto->AddObject("constructor", ctor, 0);
    ContextStack_Pop();
    JS_AddGlobal("Array", ctor);
}
